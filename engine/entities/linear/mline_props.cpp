// The property side of the multiline: its rows for each fit kind, its values through the property exchange,
// their texts in the property window (the current vertex and the segment it starts included), and the
// replay of its undo records. Ids 1, 11, 20 and 21 exist only as rows and texts.
#include <cmath>
#include <iterator>

#include "database/drawing.h"
#include "database/mline_style.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/table_record.h"
#include "database/undo.h"
#include "database/value_text.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex_values.h"
#include "foundation/geometry/fillet.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"

namespace {

// These ids lie below 5100, where ids otherwise go to the base entity. GetPropText and SetPropText
// let them through with IsRowOnlyId; GetProp and PutProp do not, so there they take the base
// route.
enum : int32_t {
    kRowCurrentIndex = 1,
    kRowSegment = 11,
    kRowTangentLength = 20,
    kRowBisector = 21,
};

// Being below 5100, this id is answered by the base entity in all four property methods; here it
// only supplies the row.
constexpr int32_t kElevationId = 5051;
constexpr int kAreaDecimals = 5;

constexpr VzPropRowSpec Heading(std::u16string_view key) { return VzPropRowSpec{0, VZ_EDIT_HEADING, key, 0}; }
constexpr VzPropRowSpec Value(int32_t id, std::u16string_view key, uint32_t flags = 0) {
    return VzPropRowSpec{id, VZ_EDIT_VALUE, key, flags};
}

// Shown first for every fit kind. GetPropRow finds rows by position across the tables, so the
// order here is the order of the rows.
constexpr VzPropRowSpec kCommonRows[] = {
    Heading(u"PROP_MLINE"),
    VzPropRowSpec{kPropMlineStyle, VZ_EDIT_LIST, u"PROP_MLINE_STYLE", 0},
    VzPropRowSpec{kPropMlineJust, VZ_EDIT_TOGGLE, u"PROP_MLINE_JUST", 0},
    Value(kPropMlineScale, u"PROP_MLINE_SCALE"),
    VzPropRowSpec{kPropMlineClosed, VZ_EDIT_TOGGLE, u"PROP_PLINE_CLOSED", 0},
    Value(kElevationId, u"PROP_Z"),
    Value(kPropMlineLength, u"PROP_LENGTH", VZ_ROW_READONLY),
    Value(kPropMlineArea, u"PROP_AREA", VZ_ROW_READONLY),
    VzPropRowSpec{kPropMlineFit, VZ_EDIT_LIST, u"PROP_PLINE_FIT", VZ_ROW_REBUILD},
};

constexpr VzPropRowSpec kVertexRows[] = {
    Value(kPropMlineVertexCount, u"PROP_PLINE_NVERS", VZ_ROW_READONLY),
    Heading(u"PROP_PLINE_VER"),
    Value(kRowCurrentIndex, u"PROP_PLINE_IVER"),
    Value(kPropVertexX, u"PROP_PLINE_VERX"),
    Value(kPropVertexY, u"PROP_PLINE_VERY"),
};

constexpr VzPropRowSpec kBulgeRows[] = {
    Value(kPropVertexBulge, u"PROP_PLINE_BULGE"),
    Heading(u"PROP_PLINE_SEGMENT"),
    Value(kRowSegment, u"PROP_PLINE_SEGVERS", VZ_ROW_READONLY),
    Value(kPropVertexSegDx, u"PROP_PLINE_SEGDX"),
    Value(kPropVertexSegDy, u"PROP_PLINE_SEGDY"),
    Value(kPropVertexSegAngle, u"PROP_PLINE_SEGANG"),
    Value(kPropVertexSegLength, u"PROP_PLINE_SEGLEN"),
    Value(kPropVertexArcAngle, u"PROP_PLINE_SEGARCANG"),
    Value(kPropVertexArcHeight, u"PROP_PLINE_SEGARCH"),
    Value(kPropVertexArcLength, u"PROP_PLINE_SEGARCLEN", VZ_ROW_READONLY),
    Value(kPropVertexArcRadius, u"PROP_PLINE_SEGARCRAD", VZ_ROW_READONLY),
};

// Three views of the same corner: the radius is the stored value, and the other two are worked out
// from it and turned back into a radius when typed.
constexpr VzPropRowSpec kRoundRows[] = {
    Value(kPropVertexRadius, u"PROP_PLINE_RADIUS"),
    Value(kRowTangentLength, u"PROP_PLINE_RADTANG"),
    Value(kRowBisector, u"PROP_PLINE_RADBISS"),
};

constexpr int32_t kFitChoices[] = {kFitBulge, kFitQuad, kFitCubic, kFitRound};
constexpr int kCommonCount = static_cast<int>(std::size(kCommonRows));
constexpr int kVertexCount = static_cast<int>(std::size(kVertexRows));

// The vertex and segment ids the multiline answers as texts.
bool IsMlineVertexId(int32_t id) {
    return id == kPropVertexX || id == kPropVertexY || id == kPropVertexRadius || id == kPropVertexBulge ||
           IsSegmentId(id);
}

// A new row-only id below 5100 has to be added here too, or its texts would go to the base entity.
bool IsRowOnlyId(int32_t id) {
    return id == kRowCurrentIndex || id == kRowSegment || id == kRowTangentLength || id == kRowBisector;
}

}  // namespace

// ---- rows ----

int VzDbMline::GetOwnPropRowCount() const {
    // The totals are written out by hand and must match the tables: 9 common and 5 vertex rows
    // make 14, the 11 bulge rows bring it to 25, and the 3 round rows bring 14 to 17. An unknown
    // fit kind has no rows.
    switch (fit) {
    case kFitBulge: return 25;
    case kFitQuad:
    case kFitCubic: return 14;
    case kFitRound: return 17;
    default: return 0;
    }
}

bool VzDbMline::GetPropRow(int index, VzPropItem& row) const {
    // This bound also protects the table lookups below. The quad and cubic fits stop at 14 rows
    // and so never reach the last branch, which is left to the round fit.
    if (index < 0 || index >= GetOwnPropRowCount())
        return false;
    VzPropRowSpec spec{};
    if (index < kCommonCount) {
        spec = kCommonRows[index];
    } else if (index < kCommonCount + kVertexCount) {
        spec = kVertexRows[index - kCommonCount];
    } else if (fit == kFitBulge) {
        spec = kBulgeRows[index - kCommonCount - kVertexCount];
    } else {
        spec = kRoundRows[index - kCommonCount - kVertexCount];
        // The corner rows are read-only when the corners are fixed or the vertex is an end of an open path.
        const bool end = current && !IsClosed() && (current == FirstVertex() || current == LastVertex());
        // The flag is set on the local copy of the spec, so the constant table keeps its own
        // flags. Without a current vertex, only the fixed corners make these rows read-only.
        if ((mlineFlags & kMlineFixedCorners) || end)
            spec.flags |= VZ_ROW_READONLY;
    }
    SetRowFromTable(&spec, 1, 0, row);
    switch (spec.id) {
    case kPropMlineStyle:
        AddRecordChoices(row, GetDrawing(), kVzRecMlineStyle, false);
        row.SortChoices(GetDrawing());
        break;
    case kPropMlineJust: {
        const VzLangTable& lang = EngineLangTable();
        row.SetChoiceTexts(lang.Lookup(u"MLINE_TOP"), lang.Lookup(u"MLINE_ZERO"), lang.Lookup(u"MLINE_BOTTOM"));
        break;
    }
    case kPropMlineFit:
        for (int32_t kind : kFitChoices)
            row.AddChoice(kind);
        break;
    default:
        break;
    }
    return true;
}

// ---- values ----

bool VzDbMline::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    // The answer goes into the field of the engine's exchange object that suits its type, and the
    // caller must read that same field. The return value tells whether the id was known.
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropMlineStyle: x.handle = GetStyle(); return true;
    case kPropMlineJust: x.intValue = justification; return true;
    case kPropMlineScale: x.doubleValue = scale; return true;
    case kPropMlineVertexCount: x.intValue = vertexCount; return true;
    case kPropMlineClosed: x.SetBool(IsClosed()); return true;
    case kPropMlineFit: x.intValue = fit; return true;
    case kPropMlineLength:
        UpdateIfChanged();  // the measures follow the vertices, which only mark the multiline changed
        x.doubleValue = length;
        return true;
    case kPropMlineArea:
        UpdateIfChanged();
        x.doubleValue = area;
        return true;
    default: return false;
    }
}

bool VzDbMline::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    // Here the caller has filled the exchange object beforehand, and kind says which of its fields
    // holds the value.
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropMlineStyle: {
        VzDbMlineStyle* style = nullptr;
        VzDrawing* drawing = GetDrawing();
        if (kind == kVzPropHandle && x.handle) {
            // Only a multiline style record of this drawing's table is taken; the handle is compared with
            // the table's records before anything is read through it.
            if (drawing)
                for (VzDbMlineStyle* s = drawing->MlineStyles().FirstStyle(); s && !style;
                     s = drawing->MlineStyles().NextStyle(s))
                    if (static_cast<void*>(s) == x.handle)
                        style = s;
        } else if (kind == kVzPropText && drawing) {
            style = drawing->MlineStyles().FindStyle(x.text);
        }
        // A handle that is not in the table, an unknown name, or any other kind of value ends here
        // with the present style kept.
        if (!style)
            return false;
        PutStyle(style);
        return true;
    }
    case kPropMlineJust: {
        const int32_t j = x.IntOf(kind);
        if (j < kJustTop || j > kJustBottom)
            return false;
        PutJustification(j);
        return true;
    }
    case kPropMlineScale: {
        const double s = x.NumberOf(kind);
        // The comparison is negated so that NaN is refused together with zero and negative scales.
        if (!(s > 0.0))
            return false;
        PutScale(s);
        return true;
    }
    case kPropMlineClosed:
        PutClosed(x.FlagOf(kind));
        return true;
    case kPropMlineFit:
        return PutFit(x.IntOf(kind));
    default:
        return false;
    }
}

// ---- texts ----

namespace {

// The segment values need the segment's end vertex, which for the last vertex of a closed multiline is the
// first one: the shared vertex routines see it through a two-vertex list of copies.
struct SegmentCopy {
    CQyList list;
    VzVertex* start = nullptr;
    // The start must be appended before the end, because End() relies on the list order. Working
    // on copies also means that the shared routines cannot change the multiline's own vertices.
    SegmentCopy(const VzVertex& v, const VzVertex& end) {
        start = static_cast<VzVertex*>(list.Append(new VzVertex(v)));
        list.Append(new VzVertex(end));
    }
    VzVertex* End() const { return start->Next(); }
};

}  // namespace

bool VzDbMline::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100 && !IsRowOnlyId(id))
        return VzDbEntity::GetPropText(id, out);
    out.clear();
    const VzDrawing* drawing = GetDrawing();
    // At the last vertex of an open multiline there is no next vertex, and at the first no
    // previous one. A closed multiline wraps round, so the cases below test these pointers rather
    // than the index.
    const VzVertex* next = current ? NextWrapped(current) : nullptr;
    const VzVertex* prev = current ? PrevWrapped(current) : nullptr;
    const int64_t index = IndexOf(current);
    switch (id) {
    case kRowCurrentIndex: out = IntToText(static_cast<int32_t>(index)); return true;
    case kRowSegment:
        // In a closed triangle, vertex 0 shows "0 - 1" and vertex 2 shows "2 - 0". The last vertex
        // of an open path starts no segment, so its text stays empty.
        if (next)
            out = IntToText(static_cast<int32_t>(index)) + u" - " +
                  IntToText(next == FirstVertex() ? 0 : static_cast<int32_t>(index + 1));
        return true;
    case kRowTangentLength:
    case kRowBisector: {
        // A corner needs a neighbour on both sides, so the ends of an open path show an empty
        // text.
        if (!prev || !next)
            return true;
        double tangent = 0.0, bisector = 0.0;
        // For the round fit the bulge field holds the corner radius. Without a radius, both
        // measures are shown as 0.
        if (current->bulge > 0.0)
            FilletTangentAndDistance(prev->Point(), current->Point(), next->Point(), current->bulge, &tangent,
                                     &bisector);
        out = FormatLengthText(drawing, id == kRowTangentLength ? tangent : bisector);
        return true;
    }
    // The style is given as its serial number, which SetPropText looks up first when the text
    // comes back.
    case kPropMlineStyle: out = GetStyle() ? IntToText(static_cast<int32_t>(GetStyle()->Serial())) : u""; return true;
    case kPropMlineJust: out = IntToText(justification); return true;
    case kPropMlineVertexCount: out = IntToText(vertexCount); return true;
    case kPropMlineClosed: out = IsClosed() ? u"1" : u"0"; return true;
    case kPropMlineFit: out = IntToText(fit); return true;
    case kPropMlineScale: out = FormatLengthText(drawing, scale); return true;
    case kPropMlineLength: out = FormatLengthText(drawing, length); return true;
    case kPropMlineArea: out = FormatNumber(area, kAreaDecimals, false, false); return true;
    default: break;
    }
    if (!IsMlineVertexId(id))
        return false;
    // The id is known but there is no vertex to describe, so the text is empty and the call still
    // succeeds.
    if (!current)
        return true;
    double value = 0.0;
    if (IsSegmentId(id)) {
        if (!next)
            return true;
        const SegmentCopy seg(*current, *next);
        GetVertexNumber(*seg.start, id, value);
        // The multiline's arc height is signed like the arc's sweep (negative for a clockwise arc), so
        // that the text typed back picks the same side.
        if (id == kPropVertexArcHeight && current->bulge < 0.0)
            value = -value;
    } else {
        // Plain vertex values need no neighbour, so the vertex itself is read without making
        // copies.
        GetVertexNumber(*current, id, value);
    }
    if (id == kPropVertexSegAngle)
        out = FormatAngleText(drawing, value);
    else if (id == kPropVertexArcAngle)
        out = FormatAngleText(drawing, value, false);
    else
        out = FormatLengthText(drawing, value);
    return true;
}

bool VzDbMline::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100 && !IsRowOnlyId(id))
        return VzDbEntity::SetPropText(id, text);
    VzDrawing* drawing = GetDrawing();
    switch (id) {
    case kRowCurrentIndex:
        // An index that finds no vertex leaves the current one as it was, and the text still
        // counts as handled. Indices start at 0, as in the texts shown.
        if (VzVertex* v = VertexAt(TextToInt64(text)))
            current = v;
        return true;
    case kRowSegment:
    case kPropMlineVertexCount:
    case kPropMlineLength:
    case kPropMlineArea:
        return true;  // shown, not typed into
    case kRowTangentLength:
    case kRowBisector: {
        VzVertex* v = current;
        const VzVertex* prev = v ? PrevWrapped(v) : nullptr;
        const VzVertex* next = v ? NextWrapped(v) : nullptr;
        if (!prev || !next)
            return true;
        const double value = TextToDouble(text);
        double radius = 0.0;
        // Zero or a negative value leaves the radius at 0, which makes the corner sharp. Otherwise
        // the typed measure is turned into the radius that gives it at this corner, because only
        // the radius is stored.
        if (value > 0.0)
            radius = id == kRowTangentLength
                         ? FilletRadiusFromTangent(prev->Point(), v->Point(), next->Point(), value)
                         : FilletRadiusFromDistance(prev->Point(), v->Point(), next->Point(), value);
        PutVertexBulge(v, radius);
        return true;
    }
    case kPropMlineStyle: {
        if (!drawing)
            return false;
        auto* style = static_cast<VzDbMlineStyle*>(drawing->MlineStyles().FindBySerial(
            static_cast<uint64_t>(TextToInt64(text))));
        // The serial lookup may return nothing or a record of another kind, and then the text is
        // taken as a style name. Serials win: "7" picks the multiline style with serial 7 before a
        // style named "7".
        if (!style || style->Kind() != kVzRecMlineStyle)
            style = drawing->MlineStyles().FindStyle(text);
        return style ? (PutStyle(style), true) : false;
    }
    case kPropMlineJust: {
        const int64_t j = TextToInt64(text);
        // The range is checked on the 64-bit number before it is narrowed, so a large value cannot
        // wrap round into a valid one.
        return j >= kJustTop && j <= kJustBottom ? (PutJustification(static_cast<int32_t>(j)), true) : false;
    }
    case kPropMlineScale: {
        const double s = TextToDouble(text);
        return s > 0.0 ? (PutScale(s), true) : false;
    }
    case kPropMlineClosed: PutClosed(TextToInt64(text) != 0); return true;
    case kPropMlineFit: {
        const int64_t kind = TextToInt64(text);
        // Without the range test a number such as 4294967301 would be narrowed to 5 and taken as a
        // fit kind.
        return kind >= INT32_MIN && kind <= INT32_MAX && PutFit(static_cast<int32_t>(kind));
    }
    default: break;
    }
    if (!IsMlineVertexId(id))
        return false;
    if (!current)
        return true;
    const double value = (id == kPropVertexSegAngle || id == kPropVertexArcAngle) ? ParseAngleText(drawing, text)
                                                                                   : TextToDouble(text);
    // Stops infinity and NaN here, before they can reach the coordinates or bulges.
    if (!std::isfinite(value))
        return false;
    switch (id) {
    case kPropVertexX: PutVertexX(current, value); return true;
    case kPropVertexY: PutVertexY(current, value); return true;
    // Radius and bulge share one field of the vertex, and the fit kind decides how it is read.
    case kPropVertexRadius:
    case kPropVertexBulge: PutVertexBulge(current, value); return true;
    default: break;
    }
    // Segment values: worked out on copies by the shared vertex routines, then applied with events.
    VzVertex* next = NextWrapped(current);
    // The last vertex of an open multiline starts no segment, so the typed value is accepted
    // without effect.
    if (!next)
        return true;
    const double chord = PointDistance(current->Point(), next->Point());
    switch (id) {
    case kPropVertexSegLength:
        // Only a length above 0 moves the segment's end; the start vertex never moves.
        if (!(value > 0.0))
            return false;
        break;
    case kPropVertexArcHeight:
        // A signed height: its sign picks the side the arc bulges to.
        if (value != 0.0 && !(chord > 0.0))
            return false;
        // The bulge is the arc height over half the chord. With a chord of 10, a height of 2 gives
        // 0.4, -2 gives -0.4 on the other side, and 5 gives 1, a half circle.
        PutVertexBulge(current, value == 0.0 ? 0.0 : value / (chord / 2.0));
        return true;
    default:
        break;
    }
    SegmentCopy seg(*current, *next);
    // If the routine refuses the value, only the copies have been touched and the multiline stays
    // as it was.
    if (!PutVertexNumber(*seg.start, id, value))
        return false;
    // The changes to both ends go through in one call. The end vertex's bulge is left out because
    // it belongs to the segment after this one. In a closed multiline the end can be the first
    // vertex.
    PutVertexValues({{current, kPropVertexX, seg.start->x},
                     {current, kPropVertexY, seg.start->y},
                     {current, kPropVertexBulge, seg.start->bulge},
                     {next, kPropVertexX, seg.End()->x},
                     {next, kPropVertexY, seg.End()->y}});
    return true;
}

// ---- undo ----

bool VzDbMline::ReplayProperty(const CUndoEntityRecord& record, bool redo) {
    // The cast relies on ReplayUndo, which passes on only records of type kUndoEntProp.
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    switch (r.propId) {
    case kPropMlineStyle: {
        VzDrawing* drawing = GetDrawing();
        // The record holds the style's object id rather than a pointer, so the style is looked up
        // again. If the drawing has no such style, the replay fails and the multiline keeps the
        // one it has.
        auto* style = drawing ? static_cast<VzDbMlineStyle*>(drawing->MlineStyles().FindRecordById(
                                    static_cast<uint64_t>(r.IntValue(redo))))
                              : nullptr;
        if (style)
            SetStyle(style);
        return style != nullptr;
    }
    // Replay goes through the Set routines and direct writes, not through the Put routines that
    // the property edits above use.
    case kPropMlineJust: return SetJustification(static_cast<int32_t>(r.IntValue(redo)));
    case kPropMlineScale: return SetScale(r.DoubleValue(redo));
    case kPropMlineClosed: SetClosed(r.IntValue(redo) != 0); return true;
    case kPropMlineFit: SetFit(static_cast<int32_t>(r.IntValue(redo))); return true;
    case kPropVertexX:
    case kPropVertexY:
    case kPropVertexBulge: {
        // Vertices are recorded by position, so the index fits only if the vertex list is in the
        // state it had when the record was made. Records must therefore be replayed in order.
        VzVertex* v = VertexAt(r.index);
        if (!v)
            return false;
        const double value = r.DoubleValue(redo);
        (r.propId == kPropVertexX ? v->x : r.propId == kPropVertexY ? v->y : v->bulge) = value;
        MarkChanged();
        return true;
    }
    default:
        return false;
    }
}

bool VzDbMline::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type == kUndoEntProp)
        return ReplayProperty(record, redo);
    if (record.type != kUndoPlineVer)
        return false;
    const auto& r = static_cast<const CUndoPlineVer&>(record);
    // Undoing a deletion inserts just as redoing an addition does: added with redo and deleted
    // with undo insert, and the other two pairs remove.
    const bool insert = (r.mode == CUndoPlineVer::kAdded) == redo;
    switch (r.mode) {
    case CUndoPlineVer::kAdded:
    case CUndoPlineVer::kDeleted: {
        if (r.index < 0)
            return false;
        if (insert) {
            // The new vertex goes in front of the one now at that index, which gives it back its
            // old position. The z value is set afterwards because InsertVertex takes only the
            // point and the bulge.
            VzVertex* v = InsertVertex(VertexAt(r.index), CGePoint{r.x, r.y}, r.hasData ? r.data.bulge : 0.0);
            if (v && r.hasData)
                v->z = r.data.z;
            return v != nullptr;
        }
        VzVertex* v = VertexAt(r.index);
        if (!v)
            return false;
        // The current vertex must move off this one before the delete, or it would point at a
        // removed vertex. The previous vertex is preferred, then the next; if this was the only
        // one, current becomes null.
        if (v == current)
            current = v->Prev() ? v->Prev() : v->Next();
        vertices.Delete(v);
        // The vertex is taken straight out of the list, so the count has to be lowered by hand to
        // stay in step with it.
        --vertexCount;
        // The old measures no longer fit the vertices. They stay 0 until the next Update, which
        // the change mark below asks for.
        length = area = 0.0;
        MarkChanged();
        return true;
    }
    case CUndoPlineVer::kReversed:
        // Reversing twice brings back the vertex order, so undo and redo make the same call.
        Reverse();
        return true;
    default:
        return false;
    }
}
