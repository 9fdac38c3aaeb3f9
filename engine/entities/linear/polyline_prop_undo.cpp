// Announcing a polyline property change once, keeping the whole change for undo in one state record, and
// replaying the kind-11 records of the polyline's own and vertex properties.
#include <cmath>
#include <cstring>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/undo.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_change.h"

namespace {

constexpr uint32_t kEntityStateBits = kEntClosed | kEntFilled;

bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The fixed part of a packed side, in the order Pack writes it.
struct PackedHeader {
    uint32_t plineFlags;
    uint32_t entityBits;
    uint32_t fillColor;
    int32_t fit;
    int32_t vertexCount;
    int32_t entryCount;
    double width;
    double startAngle;
    double endAngle;
    double roundRadius;
    double elevation;
    double closeX;
    double closeY;
    double closeZ;
};

struct PackedEntry {
    int32_t index;
    int32_t field;
    double value;
};

double& FieldOf(VzVertex& v, int32_t field) {
    switch (static_cast<VzVertexField>(field)) {
    case VzVertexField::StartWidth: return v.startWidth;
    case VzVertexField::EndWidth: return v.endWidth;
    case VzVertexField::Z: return v.z;
    case VzVertexField::Bulge:
    default: return v.bulge;
    }
}

// The state record that an announced record of the polyline carries right after it, or null.
const CUndoEntPropVar* StateRecordAfter(const CUndoEntPropVar& announced, const VzDbPolyline* pl) {
    const CQyObject* next = announced.GetNextItem();
    if (!next || next->type != kUndoEntProp)
        return nullptr;
    const auto* state = static_cast<const CUndoEntPropVar*>(next);
    if (!state->IsText() || state->entity != pl || state->propId != VzDbPolyline::kPropUndoState)
        return nullptr;
    return state;
}

}  // namespace

// ---- one side of a change ----

VzPlineStateSide VzPlineStateSide::Capture(const VzDbPolyline& pl) {
    VzPlineStateSide s;
    s.plineFlags = pl.plineFlags;
    s.entityBits = pl.flags & kEntityStateBits;
    s.fillColor = pl.fillColor;
    s.fit = pl.fit;
    s.vertexCount = pl.vertexCount;
    s.width = pl.width;
    s.startAngle = pl.startAngle;
    s.endAngle = pl.endAngle;
    s.roundRadius = pl.roundRadius;
    s.elevation = pl.elevation;
    return s;
}

bool VzPlineStateSide::SameFields(const VzPlineStateSide& o) const {
    return plineFlags == o.plineFlags && entityBits == o.entityBits && fillColor == o.fillColor && fit == o.fit &&
           vertexCount == o.vertexCount && SameValue(width, o.width) && SameValue(startAngle, o.startAngle) &&
           SameValue(endAngle, o.endAngle) && SameValue(roundRadius, o.roundRadius) &&
           SameValue(elevation, o.elevation);
}

std::u16string VzPlineStateSide::Pack() const {
    const PackedHeader h{plineFlags, entityBits, fillColor, fit, vertexCount, static_cast<int32_t>(entries.size()),
                         width,      startAngle, endAngle,  roundRadius, elevation, closeX, closeY, closeZ};
    const size_t bytes = sizeof h + entries.size() * sizeof(PackedEntry);
    std::u16string text((bytes + 1) / 2, u'\0');
    auto* out = reinterpret_cast<unsigned char*>(text.data());
    std::memcpy(out, &h, sizeof h);
    size_t pos = sizeof h;
    for (const Entry& e : entries) {
        const PackedEntry p{e.index, e.field, e.value};
        std::memcpy(out + pos, &p, sizeof p);
        pos += sizeof p;
    }
    return text;
}

bool VzPlineStateSide::Unpack(std::u16string_view text) {
    const size_t bytes = text.size() * 2;
    if (bytes < sizeof(PackedHeader))
        return false;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    PackedHeader h;
    std::memcpy(&h, in, sizeof h);
    if (h.entryCount < 0 || static_cast<size_t>(h.entryCount) > (bytes - sizeof h) / sizeof(PackedEntry))
        return false;
    plineFlags = h.plineFlags;
    entityBits = h.entityBits;
    fillColor = h.fillColor;
    fit = h.fit;
    vertexCount = h.vertexCount;
    width = h.width;
    startAngle = h.startAngle;
    endAngle = h.endAngle;
    roundRadius = h.roundRadius;
    elevation = h.elevation;
    closeX = h.closeX;
    closeY = h.closeY;
    closeZ = h.closeZ;
    entries.resize(static_cast<size_t>(h.entryCount));
    size_t pos = sizeof h;
    for (Entry& e : entries) {
        PackedEntry p;
        std::memcpy(&p, in + pos, sizeof p);
        pos += sizeof p;
        e = Entry{p.index, p.field, p.value};
    }
    return true;
}

void VzPlineStateSide::ApplyTo(VzDbPolyline& pl) const {
    // A change adds or removes at most the closing vertex at the end of the list.
    if (vertexCount == pl.vertexCount + 1) {
        auto* v = new VzVertex(&pl, CGePoint{closeX, closeY}, 0.0, 0.0, 0.0);
        v->z = closeZ;
        if (!pl.LinkVertex(v))
            delete v;
    } else if (vertexCount + 1 == pl.vertexCount && pl.LastVertex() && pl.LastVertex()->x == closeX &&
               pl.LastVertex()->y == closeY) {
        pl.UnlinkVertex(pl.LastVertex());
    }
    pl.plineFlags = plineFlags;
    pl.flags = (pl.flags & ~kEntityStateBits) | (entityBits & kEntityStateBits);
    pl.fillColor = fillColor;
    pl.fit = fit;
    pl.width = width;
    pl.startAngle = startAngle;
    pl.endAngle = endAngle;
    pl.roundRadius = roundRadius;
    pl.elevation = elevation;
    if (!entries.empty()) {
        // The entries are in vertex order: one walk from the first entry's vertex.
        int64_t index = entries.front().index;
        VzVertex* v = pl.VertexAt(index);
        for (const Entry& e : entries) {
            while (v && index < e.index) {
                v = v->Next();
                ++index;
            }
            if (!v || index != e.index)
                break;
            FieldOf(*v, e.field) = e.value;
        }
    }
    pl.FinishGeometryChange();
}

// ---- the change ----

VzPlineChange::VzPlineChange(VzDbPolyline& pl) : pl_(pl), before_(VzPlineStateSide::Capture(pl)) {}

void VzPlineChange::Vertex(int64_t index, VzVertexField field, double oldValue, double newValue) {
    const auto i = static_cast<int32_t>(index);
    before_.entries.push_back({i, static_cast<int32_t>(field), oldValue});
    after_.entries.push_back({i, static_cast<int32_t>(field), newValue});
}

void VzPlineChange::ClosingVertex(const CGePoint& p, double z) {
    closing_ = true;
    after_.closeX = before_.closeX = p.x;
    after_.closeY = before_.closeY = p.y;
    after_.closeZ = before_.closeZ = z;
}

bool VzPlineChange::AnnounceInt(int32_t id, int32_t oldValue, int32_t newValue) {
    return Finish(id, Kind::Int, oldValue, newValue, 0);
}

bool VzPlineChange::AnnounceBool(int32_t id, bool oldValue, bool newValue) {
    return Finish(id, Kind::Bool, oldValue ? 1.0 : 0.0, newValue ? 1.0 : 0.0, 0);
}

bool VzPlineChange::AnnounceDouble(int32_t id, double oldValue, double newValue, int32_t index) {
    return Finish(id, Kind::Double, oldValue, newValue, index);
}

bool VzPlineChange::Finish(int32_t id, Kind kind, double oldValue, double newValue, int32_t index) {
    std::vector<VzPlineStateSide::Entry> entries = std::move(after_.entries);
    after_ = VzPlineStateSide::Capture(pl_);
    after_.entries = std::move(entries);
    after_.closeX = before_.closeX;
    after_.closeY = before_.closeY;
    after_.closeZ = before_.closeZ;
    if (!closing_ && after_.entries.empty() && after_.SameFields(before_))
        return false;
    // Marked first: a host that reads the length or the area from inside its procedure gets fresh values.
    pl_.FinishGeometryChange();
    if (pl_.NotificationsSuppressed())
        return true;
    VzDrawing* drawing = pl_.GetDrawing();
    bool alive = true;
    switch (kind) {
    case Kind::Int:
        alive = NotifyEntPropInt(drawing, &pl_, id, static_cast<int32_t>(oldValue), static_cast<int32_t>(newValue));
        break;
    case Kind::Bool:
        alive = NotifyEntPropBool(drawing, &pl_, id, oldValue != 0.0, newValue != 0.0);
        break;
    case Kind::Double:
        alive = NotifyEntPropDouble(drawing, &pl_, id, oldValue, newValue, index);
        break;
    }
    // The host may have freed the polyline or its drawing from inside its procedure.
    if (!alive || !drawing || !drawing->undo.IsCollecting())
        return true;
    // The state record belongs right after the announced record the notifier appended.
    const CQyObject* last = drawing->undo.Records().GetLast();
    if (!last || last->type != kUndoEntProp)
        return true;
    const auto* announced = static_cast<const CUndoEntPropVar*>(last);
    if (announced->IsText() || announced->entity != &pl_ || announced->propId != id)
        return true;
    drawing->undo.AddEntPropText(&pl_, VzDbPolyline::kPropUndoState, before_.Pack(), after_.Pack());
    return true;
}

// ---- replay ----

bool VzDbPolyline::ReplayPropertyUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.propId == kPropUndoState)
        return r.IsText();  // replayed together with the announced record before it
    if (r.IsText())
        return false;

    if (const CUndoEntPropVar* state = StateRecordAfter(r, this)) {
        VzPlineStateSide side;
        if (!side.Unpack(state->Text(redo)))
            return false;
        side.ApplyTo(*this);
        if (NotificationsSuppressed())
            return true;
        // Announced again, from the value it had to the value it has now.
        VzDrawing* drawing = GetDrawing();
        switch (r.valueKind) {
        case VzUndoValueKind::Int:
            NotifyEntPropInt(drawing, this, r.propId, r.Value(!redo).AsInt(), r.Value(redo).AsInt());
            break;
        case VzUndoValueKind::Int64:
            NotifyEntPropInt64(drawing, this, r.propId, r.Value(!redo).AsInt64(), r.Value(redo).AsInt64());
            break;
        case VzUndoValueKind::Bool:
            NotifyEntPropBool(drawing, this, r.propId, r.Value(!redo).AsBool(), r.Value(redo).AsBool());
            break;
        case VzUndoValueKind::Double:
        case VzUndoValueKind::Text:
            NotifyEntPropDouble(drawing, this, r.propId, r.Value(!redo).AsDouble(), r.Value(redo).AsDouble(),
                                r.index);
            break;
        }
        return true;
    }

    // Records without a state record: the vertex values announced by the editing setters, the grips and
    // the transforms, and own properties announced elsewhere. They go back through the setters.
    const double value = r.DoubleValue(redo);
    const bool on = r.IntValue(redo) != 0;
    if (r.propId >= kPropVertexX && r.propId <= kPropVertexArcRadius) {
        // The vertex becomes current: the records of one edit that touched many vertices (a transform
        // reports each of them) then find theirs a step away instead of walking from an end each time.
        if (!SetCurrentIndex(r.index))
            return false;
        VzVertex* v = current;
        switch (r.propId) {
        case kPropVertexX: SetVertexX(value, v, r.index); return true;
        case kPropVertexY: SetVertexY(value, v, r.index); return true;
        case kPropVertexZ: SetVertexZ(value, v, r.index); return true;
        case kPropVertexRadius:
        case kPropVertexWeight:
        case kPropVertexBulge: SetVertexBulge(value, v, r.index); return true;
        case kPropVertexStartWidth: SetVertexStartWidth(v, value); return true;
        case kPropVertexEndWidth: SetVertexEndWidth(v, value); return true;
        default: return false;
        }
    }
    switch (r.propId) {
    case kPropPlineFit: SetFit(static_cast<int32_t>(r.IntValue(redo))); return true;
    case kPropPlineClosed: SetClosed(on); return true;
    case kPropPlineWidth: SetWidth(value); return true;
    case kPropPlineElevation: SetZ(value); return true;
    case kPropPlineRoundRadius:
        if (r.valueKind == VzUndoValueKind::Bool)
            SetConstRadius(on);
        else
            SetRoundRadius(value);
        return true;
    case kPropPlineChamfer: SetChamfer(on); return true;
    case kPropPlineHasStartAngle: SetHasStartAngle(on); return true;
    case kPropPlineStartAngle: SetStartAngle(value); return true;
    case kPropPlineHasEndAngle: SetHasEndAngle(on); return true;
    case kPropPlineEndAngle: SetEndAngle(value); return true;
    case kPropPlineMasking: SetMasking(on); return true;
    default: return false;
    }
}
