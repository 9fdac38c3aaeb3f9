// The multiline's life cycle, vertex list, setters, copying and geometry record.
#include "entities/linear/mline.h"

#include <cmath>
#include <cstring>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/mline_style.h"
#include "database/notify.h"
#include "database/table_record.h"
#include "entities/linear/polyline.h"  // the vertex property ids

// ---- life cycle ----

VzDbMline::VzDbMline(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeMline) {}

// Assigning null gives the counted reference back; otherwise the style would go on counting a
// multiline that no longer exists.
VzDbMline::~VzDbMline() { AssignRecordRef(style_, static_cast<VzDbMlineStyle*>(nullptr)); }

VzDbMline* VzDbMline::Create(VzDbBlock* owner) { return new VzDbMline(owner); }

// ---- plain setters ----

void VzDbMline::SetStyle(VzDbMlineStyle* style) {
    AssignRecordRef(style_, style);
    MarkChanged();
}

bool VzDbMline::SetScale(double x) {
    // Written as a negation so that NaN is refused together with zero and negative values.
    if (!(x > 0.0) || !std::isfinite(x))
        return false;
    scale = x;
    return true;
}

bool VzDbMline::SetJustification(int32_t j) {
    if (j < kJustTop || j > kJustBottom)
        return false;
    justification = j;
    return true;
}

bool VzDbMline::SetFit(int32_t kind) {
    if (kind != kFitBulge && kind != kFitQuad && kind != kFitCubic && kind != kFitRound)
        return false;
    // Choosing the current kind again stops here, so it does not clear bulges that were edited
    // since.
    if (kind == fit)
        return false;
    fit = kind;
    // The quadratic and cubic kinds leave the stored bulges untouched.
    if (kind == kFitBulge || kind == kFitRound)
        for (VzVertex* v = FirstVertex(); v; v = v->Next())
            v->bulge = 0.0;
    MarkChanged();
    return true;
}

void VzDbMline::SetClosed(bool closed) {
    if (IsClosed() == closed)
        return;
    MarkChanged();
    // The closed state is held twice, in this bit and in the flag set by SetClosedFlag. IsClosed
    // reads the bit, so code that changes one must change the other, as DeleteVertex and
    // CopyToBlock do.
    mlineFlags = closed ? (mlineFlags | kMlineClosed) : (mlineFlags & ~kMlineClosed);
    SetClosedFlag(closed);
}

// ---- vertex list ----

VzVertex* VzDbMline::LinkVertex(VzVertex* vertex, VzVertex* before) {
    // A vertex copied from another multiline needs its new owner here, because PutVertexValues
    // skips vertices whose owner is not this one.
    vertex->SetOwner(this);
    // The vertex belongs to this call from the start: when the list refuses it, it is deleted, and
    // callers must not use their pointer after a null result.
    if (!vertices.InsertBefore(before, vertex)) {
        delete vertex;
        return nullptr;
    }
    ++vertexCount;
    // The cached measures no longer fit the path; they stay 0 until Update works them out again.
    length = 0.0;
    area = 0.0;
    current = vertex;
    MarkChanged();
    return vertex;
}

VzVertex* VzDbMline::AddVertex(const CGePoint& p, double bulge) {
    return LinkVertex(new VzVertex(this, p, bulge, 0.0, 0.0), nullptr);
}

VzVertex* VzDbMline::InsertVertex(VzVertex* before, const CGePoint& p, double bulge) {
    // Keeps out a position vertex of another multiline. Null passes and means the end of the list.
    if (before && IndexOf(before) < 0)
        return nullptr;
    return LinkVertex(new VzVertex(this, p, bulge, 0.0, 0.0), before);
}

bool VzDbMline::DeleteVertex(VzVertex* vertex) {
    if (!vertex || IndexOf(vertex) < 0)
        return false;
    if (vertex == current) {
        // The previous vertex is preferred: of a, b, c with b current, a takes over; with a
        // current, b does.
        VzVertex* other = vertex->Prev() ? vertex->Prev() : vertex->Next();
        if (!other)
            return false;  // the only vertex is kept while it is current
        current = other;
    }
    // Comes after current was redirected, so current does not point at the deleted vertex.
    vertices.Delete(vertex);
    --vertexCount;
    length = 0.0;
    area = 0.0;
    // One vertex cannot form a closed path, so going from 2 to 1 opens the multiline in both
    // places that hold the state.
    if (vertexCount < 2 && IsClosed()) {
        mlineFlags &= ~kMlineClosed;
        SetClosedFlag(false);
    }
    MarkChanged();
    return true;
}

void VzDbMline::ClearVertices() {
    vertices.Clear();
    vertexCount = 0;
    // Its vertex is gone with the list, and the pointer must be a member or null.
    current = nullptr;
}

VzVertex* VzDbMline::FindVertexAt(const CGePoint& p, double tolerance) const {
    // Tests a square, not a circle, in drawing order. With tolerance 0.5 around (1, 1), the vertex
    // (1.4, 1.4) is found although it is about 0.57 away, while (1.5, 1) is not; tolerance 0 finds
    // nothing.
    for (VzVertex* v = FirstVertex(); v; v = v->Next())
        if (std::fabs(v->x - p.x) < tolerance && std::fabs(v->y - p.y) < tolerance)
            return v;
    return nullptr;
}

VzVertex* VzDbMline::NextWrapped(const VzVertex* v) const { return WrappedNext(v, FirstVertex(), IsClosed()); }

VzVertex* VzDbMline::PrevWrapped(const VzVertex* v) const { return WrappedPrev(v, LastVertex(), IsClosed()); }

// ---- the path ----

VzFitInput VzDbMline::MakeFitInput(const CGeLine* viewBox) const {
    VzFitInput in;
    in.first = FirstVertex();
    in.last = LastVertex();
    // A negative count would turn into a huge number in the unsigned cast.
    in.count = static_cast<size_t>(vertexCount > 0 ? vertexCount : 0);
    in.closed = IsClosed();
    in.multiline = true;
    // Without a drawing both resolutions keep the defaults of VzFitInput.
    if (const VzDrawing* drawing = GetDrawing()) {
        in.circleResolution = drawing->units.circleResolution;
        in.splineResolution = drawing->units.splineResolution;
    }
    in.viewBox = viewBox;
    return in;
}

bool VzDbMline::RunFit(const VzFitRequest& request, VzFitSink& sink, const CGeLine* viewBox) const {
    if (fit != kFitBulge && fit != kFitQuad && fit != kFitCubic && fit != kFitRound)
        return false;
    return FitVertexList(fit, MakeFitInput(viewBox), request, sink);
}

double VzDbMline::ElementDistance(int32_t line) const {
    if (!style_)
        return 0.0;
    const VzDbMlineStyle::Line* l = style_->LineAt(line);
    if (!l)
        return 0.0;
    // With offset 2, style offsets from -5 to 5 and scale 2, the result is -4 for the zero
    // justification, (5 - 2) * 2 = 6 for top and (-5 - 2) * 2 = -14 for bottom. Top thus puts the
    // element of the largest offset on the path itself.
    double d = -l->offset;
    if (justification == kJustTop)
        d = style_->maxOffset - l->offset;
    else if (justification == kJustBottom)
        d = style_->minOffset - l->offset;
    return d * scale;
}

// ---- copying ----

VzDbEntity* VzDbMline::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = new VzDbMline(block);
    // Remembered for the event below: a copy gathered in the target list is not announced as
    // added.
    const bool collected = EntityState().CopyTargetList != nullptr;
    if (!PlaceEntityCopy(block, copy))
        return nullptr;
    // A style of another drawing is not referred to from here: ResolveRefs maps it by name.
    if (style_ && style_->GetDrawing() == copy->GetDrawing())
        copy->SetStyle(style_);
    // The fields are written directly, since the notifying setters would report each value of an
    // entity that is only being built.
    copy->justification = justification;
    copy->scale = scale;
    copy->fit = fit;
    copy->reserved = reserved;
    // LinkVertex resets the copy's length and area each time, so the cached measures have to be
    // copied after this loop.
    for (const VzVertex* v = FirstVertex(); v; v = v->Next())
        copy->LinkVertex(new VzVertex(*v), nullptr);
    // Takes over the whole flag word, including bits not interpreted here; the separate closed
    // flag is then brought in line.
    copy->mlineFlags = mlineFlags;
    copy->SetClosedFlag(IsClosed());
    copy->length = length;
    copy->area = area;
    copy->MarkChanged();
    if (!collected && owner)
        NotifyEntityAdded(GetDrawing(), copy, false);
    return copy;
}

void VzDbMline::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    // The type test has to precede the cast to a multiline below.
    if (!source || source->type != kEntTypeMline || !target)
        return;
    const VzDbMlineStyle* from = static_cast<const VzDbMline*>(source)->GetStyle();
    if (!from) {
        AssignRecordRef(style_, static_cast<VzDbMlineStyle*>(nullptr));
        return;
    }
    SetStyle(target->MlineStyles().FindOrCopy(from));
}

// ---- geometry record ----

bool VzDbMline::GetGeom(void* out, size_t size) const {
    const size_t need = GetGeomSize();
    // A buffer too small for the record gets nothing: the record is kept privately until SetGeom.
    uint8_t* target = geomOverflow_.Target(out, size, need);
    if (!target)
        return false;
    WriteVertexGeometry(FirstVertex(), target, need);
    return true;
}

bool VzDbMline::SetGeom(const void* record, size_t size) {
    const VzGeomOverflow::Record from = geomOverflow_.Source(record, size);
    const uint8_t* source = from.data;
    const size_t available = from.size;
    if (!source)
        return false;
    const size_t pos = ReadVertexGeometry(FirstVertex(), source, available);
    // True only when the reader used up exactly the size for the present vertex count, so a record
    // taken with more or fewer vertices does not pass as a match.
    return pos == GetGeomSize();
}

// ---- notifying setters ----

bool VzDbMline::PutStyle(VzDbMlineStyle* style) {
    if (!style || style == style_ || style->GetDrawing() != GetDrawing())
        return false;
    const int64_t oldId = style_ ? static_cast<int64_t>(style_->key) : 0;
    SetStyle(style);
    ReportChanges(VzPropChanges().Int64(kPropMlineStyle, oldId, static_cast<int64_t>(style->key)));
    return true;
}

bool VzDbMline::PutScale(double x) {
    const double old = scale;
    // The equality test runs first because SetScale would accept the same value and cause an empty
    // change.
    if (x == old || !SetScale(x))
        return false;
    // Needed here since SetScale and SetJustification do not mark the entity, unlike SetStyle,
    // SetFit and SetClosed.
    MarkChanged();
    ReportChanges(VzPropChanges().Double(kPropMlineScale, old, x));
    return true;
}

bool VzDbMline::PutJustification(int32_t j) {
    const int32_t old = justification;
    if (j == old || !SetJustification(j))
        return false;
    MarkChanged();
    ReportChanges(VzPropChanges().Int(kPropMlineJust, old, j));
    return true;
}

bool VzDbMline::PutFit(int32_t kind) {
    const int32_t old = fit;
    // Checked before the bulges are collected, so the SetFit call below cannot refuse the kind.
    if (kind == old || (kind != kFitBulge && kind != kFitQuad && kind != kFitCubic && kind != kFitRound))
        return false;
    // The bulges that the new kind clears are reported first, so that undo restores them after the kind.
    VzPropChanges changes;
    if (kind == kFitBulge || kind == kFitRound) {
        int32_t index = 0;
        for (const VzVertex* v = FirstVertex(); v; v = v->Next(), ++index)
            changes.Double(kPropVertexBulge, v->bulge, 0.0, index);
    }
    SetFit(kind);  // clears those bulges
    ReportChanges(changes.Int(kPropMlineFit, old, kind));
    return true;
}

bool VzDbMline::PutClosed(bool closed) {
    if (IsClosed() == closed)
        return false;
    SetClosed(closed);
    ReportChanges(VzPropChanges().Bool(kPropMlineClosed, !closed, closed));
    return true;
}

bool VzDbMline::PutVertexValues(std::initializer_list<VzMlineVertexValue> values) {
    VzPropChanges changes;
    for (const VzMlineVertexValue& v : values) {
        // A bad entry is skipped on its own and the rest still apply.
        if (!v.vertex || v.vertex->Owner() != this || !std::isfinite(v.value))
            continue;
        // Any id other than x or y ends up at the bulge, so callers must pass one of the three
        // vertex ids.
        double& slot = v.propId == kPropVertexX ? v.vertex->x : v.propId == kPropVertexY ? v.vertex->y : v.vertex->bulge;
        if (slot == v.value)
            continue;
        // Recorded before the slot is overwritten, while it still holds the old value. If the list
        // names one value twice, the steps chain: 1 to 2, then 2 to 3.
        changes.Double(v.propId, slot, v.value, static_cast<int32_t>(IndexOf(v.vertex)));
        slot = v.value;
    }
    if (changes.Empty())
        return false;
    MarkChanged();
    ReportChanges(changes);
    return true;
}

bool VzDbMline::PutVertexX(VzVertex* vertex, double value) { return PutVertexValues({{vertex, kPropVertexX, value}}); }

bool VzDbMline::PutVertexY(VzVertex* vertex, double value) { return PutVertexValues({{vertex, kPropVertexY, value}}); }

bool VzDbMline::PutVertexBulge(VzVertex* vertex, double value) {
    return PutVertexValues({{vertex, kPropVertexBulge, value}});
}
