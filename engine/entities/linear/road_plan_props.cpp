// The property side of the road plan: its own rows, values through the property exchange, their texts,
// the mark setters and the undo replay of its values.
#include <cmath>
#include <iterator>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/undo.h"
#include "database/value_text.h"
#include "entities/linear/road_plan.h"
#include "foundation/number_text.h"

namespace {

// Serves the road plan's properties as rows, numbers and texts, and takes changes back from the
// property exchange, from text or from an undo record. Ids below 5100 go to the base entity in the
// four methods that read or write by id; the rest are handled here, and the per-vertex ones are
// answered for the current vertex. Numbers travel through the shared exchange object, where
// PutProp also finds its input. Edits and undo replay of the mark settings meet in the same two
// setters, which store the value, mark the road plan changed and report last.
constexpr VzPropRowSpec kRoadPlanRows[VzDbRPlan::kOwnRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_RPLAN", 0},
    {kPropRPlanLength, VZ_EDIT_VALUE, u"PROP_RPLAN_LEN", VZ_ROW_READONLY},
    {kPropRPlanMarkArcs, VZ_EDIT_TOGGLE, u"PROP_RPLAN_MARKARC", 0},
    {kPropRPlanMarkSize, VZ_EDIT_VALUE, u"PROP_RPLAN_MARKSIZE", 0},
    {kPropRPlanVertexCount, VZ_EDIT_VALUE, u"PROP_RPLAN_NVERS", VZ_ROW_READONLY},
    {0, VZ_EDIT_HEADING, u"PROP_RPLAN_VER", 0},
    {kPropRPlanCurrentIndex, VZ_EDIT_VALUE, u"PROP_RPLAN_IVER", 0},
    {kPropRPlanVertexX, VZ_EDIT_VALUE, u"PROP_RPLAN_X", VZ_ROW_READONLY},
    {kPropRPlanVertexY, VZ_EDIT_VALUE, u"PROP_RPLAN_Y", VZ_ROW_READONLY},
    {kPropRPlanTurnAngle, VZ_EDIT_VALUE, u"PROP_RPLAN_ANGLE", VZ_ROW_READONLY},
    {kPropRPlanDirection, VZ_EDIT_VALUE, u"PROP_RPLAN_DIRANG", VZ_ROW_READONLY},
    {kPropRPlanRadius, VZ_EDIT_VALUE, u"PROP_RPLAN_R", VZ_ROW_READONLY},
    {kPropRPlanTransition1, VZ_EDIT_VALUE, u"PROP_RPLAN_L1", VZ_ROW_READONLY},
    {kPropRPlanArcLength, VZ_EDIT_VALUE, u"PROP_RPLAN_ARCLEN", VZ_ROW_READONLY},
    {kPropRPlanTransition2, VZ_EDIT_VALUE, u"PROP_RPLAN_L2", VZ_ROW_READONLY},
    {kPropRPlanTransAngle1, VZ_EDIT_VALUE, u"PROP_RPLAN_ANGL1", VZ_ROW_READONLY},
    {kPropRPlanArcAngle, VZ_EDIT_VALUE, u"PROP_RPLAN_ANGARC", VZ_ROW_READONLY},
    {kPropRPlanTransAngle2, VZ_EDIT_VALUE, u"PROP_RPLAN_ANGL2", VZ_ROW_READONLY},
    {kPropRPlanBisector, VZ_EDIT_VALUE, u"PROP_RPLAN_BISEC", VZ_ROW_READONLY},
    {kPropRPlanLineBefore, VZ_EDIT_VALUE, u"PROP_RPLAN_LINE1", VZ_ROW_READONLY},
    {kPropRPlanTangent1, VZ_EDIT_VALUE, u"PROP_RPLAN_T1", VZ_ROW_READONLY},
    {kPropRPlanTangent2, VZ_EDIT_VALUE, u"PROP_RPLAN_T2", VZ_ROW_READONLY},
    {kPropRPlanLineAfter, VZ_EDIT_VALUE, u"PROP_RPLAN_LINE2", VZ_ROW_READONLY},
    {kPropRPlanStartChainage, VZ_EDIT_VALUE, u"PROP_RPLAN_DIST1", VZ_ROW_READONLY},
    {kPropRPlanCurveLength, VZ_EDIT_VALUE, u"PROP_RPLAN_CURVLEN", VZ_ROW_READONLY},
    {kPropRPlanEndChainage, VZ_EDIT_VALUE, u"PROP_RPLAN_DIST2", VZ_ROW_READONLY},
};

// Relies on the numeric order of the ids: a per-vertex id outside these two bounds would be
// refused by both GetProp and GetPropText before the vertex is asked.
bool IsVertexId(int32_t id) { return id >= kPropRPlanVertexX && id <= kPropRPlanEndChainage; }

// The turn angle is missing here because GetPropText formats it, with its side, before it consults
// this test.
bool IsAngleId(int32_t id) {
    return id == kPropRPlanDirection || id == kPropRPlanTransAngle1 || id == kPropRPlanArcAngle ||
           id == kPropRPlanTransAngle2;
}

}  // namespace

bool VzDbRPlan::GetPropRow(int index, VzPropItem& row) const {
    return SetRowFromTable(kRoadPlanRows, kOwnRowCount, index, row);
}

// The value is left in the shared exchange and the result only tells whether the id was answered,
// so a caller must read the exchange before the next property call overwrites it.
bool VzDbRPlan::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropRPlanLength: x.doubleValue = totalLength; return true;
    case kPropRPlanMarkArcs: x.SetBool(markArcs != 0); return true;
    case kPropRPlanMarkSize: x.doubleValue = markSize; return true;
    case kPropRPlanVertexCount: x.intValue = vertexCount; return true;
    case kPropRPlanCurrentIndex: x.intValue = GetCurrentIndex(); return true;
    default: break;
    }
    // Without a current vertex the per-vertex ids fail; they don't read as 0.
    if (!IsVertexId(id) || !current)
        return false;
    // The road plan answers 0 where the vertex lacks the neighbour a value needs.
    if ((id == kPropRPlanDirection || id == kPropRPlanLineAfter) && !current->Next()) {
        x.doubleValue = 0.0;
        return true;
    }
    // The first vertex has no line before it, just as the last has no direction or line after it.
    if (id == kPropRPlanLineBefore && !current->Prev()) {
        x.doubleValue = 0.0;
        return true;
    }
    return current->GetProp(id);
}

// For the two mark settings true means that the id was accepted, even if the setter found nothing
// to change; for the current index the result is that of SetCurrentVertex.
bool VzDbRPlan::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropRPlanMarkArcs: SetMarkArcs(x.FlagOf(kind)); return true;
    case kPropRPlanMarkSize: SetMarkSize(x.NumberOf(kind)); return true;
    case kPropRPlanCurrentIndex: return SetCurrentVertex(x.IntOf(kind));
    default: return false;
    }
}

bool VzDbRPlan::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case kPropRPlanLength: out = FormatLengthText(drawing, totalLength); return true;
    case kPropRPlanMarkArcs: out = markArcs ? u"1" : u"0"; return true;
    case kPropRPlanMarkSize: out = FormatLengthText(drawing, markSize); return true;
    case kPropRPlanVertexCount: out = IntToText(vertexCount); return true;
    case kPropRPlanCurrentIndex: out = IntToText(GetCurrentIndex()); return true;
    default: break;
    }
    if (!IsVertexId(id) || !current)
        return false;
    // The sign becomes a word: a turn of -0.5 gives the text for 0.5 followed by " Right", a
    // positive one gets " Left", and exactly 0 gets no side.
    if (id == kPropRPlanTurnAngle) {
        const double t = current->GetTurnAngle();
        out = FormatAngleText(drawing, std::fabs(t));
        if (t != 0.0)
            out += t > 0.0 ? u" Left" : u" Right";
        return true;
    }
    double value = 0.0;
    if ((id == kPropRPlanDirection || id == kPropRPlanLineAfter) && !current->Next())
        value = 0.0;
    else if (id == kPropRPlanLineBefore && !current->Prev())
        value = 0.0;
    else {
        VzPropExchange& x = EnginePropExchange();
        // The vertex answers through the shared exchange, so its number is saved and put back;
        // otherwise asking for a text would overwrite a value that a caller still holds there.
        const double saved = x.doubleValue;
        current->GetProp(id);
        value = x.doubleValue;
        x.doubleValue = saved;
    }
    out = IsAngleId(id) ? FormatAngleText(drawing, value) : FormatLengthText(drawing, value);
    return true;
}

bool VzDbRPlan::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    // The setters mark the road plan changed before they report, and nothing may touch it after a report.
    case kPropRPlanMarkArcs: SetMarkArcs(TextToInt64(text) != 0); return true;
    case kPropRPlanMarkSize: SetMarkSize(TextToDouble(text)); return true;
    case kPropRPlanCurrentIndex: {
        const int64_t index = TextToInt64(text);
        // The range is checked on the 64-bit number, before the cast to int could wrap a huge
        // input into a valid index. With 3 vertices, 2 is accepted and 3 leaves the current vertex
        // as it was.
        if (index >= 0 && index < vertexCount)
            SetCurrentVertex(static_cast<int>(index));
        break;
    }
    default: return false;
    }
    MarkChanged();
    return true;
}

// ---- the mark settings ----

bool VzDbRPlan::SetMarkArcs(bool on) {
    // Reduced to 0 or 1 so that the comparison with the stored byte is exact.
    const uint8_t value = on ? 1 : 0;
    if (markArcs == value)
        return false;
    markArcs = value;
    MarkChanged();
    // The early return leaves only real switches, so the old value is simply the opposite of the
    // new one.
    ReportChanges(VzPropChanges().Bool(kPropRPlanMarkArcs, !on, on));
    return true;
}

bool VzDbRPlan::SetMarkSize(double size) {
    // NaN needs its own test because it compares unequal to everything, itself included, and would
    // pass as a new size each time.
    if (markSize == size || std::isnan(size))
        return false;
    const double old = markSize;
    markSize = size;
    MarkChanged();
    ReportChanges(VzPropChanges().Double(kPropRPlanMarkSize, old, size));
    return true;
}

// ---- undo ----

bool VzDbRPlan::StoreVertexValue(int index, int32_t id, double value) {
    // The index comes from the undo record, so the vertex is looked up afresh, and nothing is
    // stored if it isn't found.
    VzRPlanRec* v = VertexAt(index);
    if (!v || !std::isfinite(value))
        return false;
    // The slot lets the five stored values share one path for comparing, writing and reporting; an
    // id that is not a stored vertex field is refused.
    double* slot = nullptr;
    switch (id) {
    case kPropRPlanVertexX: slot = &v->x; break;
    case kPropRPlanVertexY: slot = &v->y; break;
    case kPropRPlanRadius: slot = &v->radius; break;
    case kPropRPlanTransition1: slot = &v->transition1; break;
    case kPropRPlanTransition2: slot = &v->transition2; break;
    default: return false;
    }
    if (*slot == value)
        return false;
    // Read before the write through the slot, as the report needs both values.
    const double old = *slot;
    // A replay puts back a state the road plan held, so no fit check applies here.
    *slot = value;
    MarkChanged();
    ReportChanges(VzPropChanges().Double(id, old, value, index));
    return true;
}

// Replay uses the same setters as an edit, so it marks and reports the change in the same way, and
// it returns false if the value is already in place.
bool VzDbRPlan::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    // The cast holds only because the record type was checked above.
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    switch (r.propId) {
    case kPropRPlanMarkArcs: return SetMarkArcs(r.IntValue(redo) != 0);
    case kPropRPlanMarkSize: return SetMarkSize(r.DoubleValue(redo));
    // Only a vertex's stored inputs are replayed; the record names the vertex by index, so the
    // current vertex plays no part.
    case kPropRPlanVertexX:
    case kPropRPlanVertexY:
    case kPropRPlanRadius:
    case kPropRPlanTransition1:
    case kPropRPlanTransition2: return StoreVertexValue(r.index, r.propId, r.DoubleValue(redo));
    default: return false;
    }
}
