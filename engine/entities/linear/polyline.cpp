// The polyline's life cycle, its vertex list primitives, copying, the geometry record and the measures.
#include "entities/linear/polyline.h"

#include <cmath>
#include <cstring>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/undo.h"
#include "entities/linear/polyline_walk.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

// ---- the vertex ----

VzVertex::VzVertex() : CQyObject(0, 0, kTag) {}

// The owner is stored in the object's key by SetOwner; z and flags keep the defaults of their
// declarations.
VzVertex::VzVertex(const VzDbEntity* owner, const CGePoint& p, double bulgeValue, double startW, double endW)
    : CQyObject(0, 0, kTag), x(p.x), y(p.y), bulge(bulgeValue), startWidth(startW), endWidth(endW) {
    SetOwner(owner);
}

// The base is built afresh from key and tag, not copied, so the new vertex does not take over the
// source's place in a list. The key still names the source's polyline until LinkVertex sets the
// new owner.
VzVertex::VzVertex(const VzVertex& other)
    : CQyObject(other.key, 0, kTag),
      x(other.x),
      y(other.y),
      z(other.z),
      bulge(other.bulge),
      flags(other.flags),
      startWidth(other.startWidth),
      endWidth(other.endWidth) {}

// The key holds the owner's address, so it is meaningful just within this run and must be set
// again when a vertex changes polylines.
VzDbEntity* VzVertex::Owner() const { return reinterpret_cast<VzDbEntity*>(static_cast<uintptr_t>(key)); }

void VzVertex::SetOwner(const VzDbEntity* owner) {
    key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(owner));
}

// ---- life cycle ----

VzDbPolyline::VzDbPolyline(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypePolyline) {}

VzDbPolyline::~VzDbPolyline() = default;  // the list deletes the vertices, the overflow block frees itself

VzDbPolyline* VzDbPolyline::Create(VzDbBlock* owner) { return new VzDbPolyline(owner); }

// ---- vertex list primitives ----

VzVertex* VzDbPolyline::LinkVertex(VzVertex* vertex, VzVertex* before) {
    if (!vertex)
        return nullptr;
    vertex->SetOwner(this);
    // When the list refuses the vertex, count, cached measures and current vertex stay as they
    // were.
    if (!vertices.InsertBefore(before, vertex))
        return nullptr;
    ++vertexCount;
    // Zero is no valid measure here, just a reset cache. CurrentLength and CurrentArea trust the
    // cache until the polyline is marked changed, so whoever links or unlinks a vertex must follow
    // with MarkChanged or Update.
    length = 0.0;
    area = 0.0;
    current = vertex;
    return vertex;
}

void VzDbPolyline::UnlinkVertex(VzVertex* vertex) {
    if (!vertex)
        return;
    // Has to come before the delete, while the vertex and its neighbours can still be read.
    // Deleting the single vertex leaves current null.
    if (current == vertex)
        current = vertex->Prev() ? vertex->Prev() : vertex->Next();
    // The vertex must belong to this list: the count goes down without a check, and GetGeomSize
    // and SetGeom rely on it matching the list.
    vertices.Delete(vertex);
    --vertexCount;
    length = 0.0;
    area = 0.0;
}

void VzDbPolyline::RecordVertexAdded(const VzVertex* vertex, int32_t index) {
    if (!vertex || underConstruction)
        return;
    VzDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->undo.IsCollecting())
        return;
    const VzUndoVertexData data = UndoDataOf(*vertex);
    drawing->undo.AddPlineVertex(this, index, vertex->x, vertex->y, &data);
}

VzVertex* VzDbPolyline::AddVertexCopy(const VzVertex& source) {
    VzVertex* v = LinkVertex(new VzVertex(source));
    if (!v)
        return nullptr;
    // LinkVertex has already appended and counted the vertex, so its index is the count less one:
    // the third vertex is recorded as 2.
    RecordVertexAdded(v, vertexCount - 1);
    MarkChanged();
    return v;
}

void VzDbPolyline::ReportVertexDouble(int32_t propId, double oldValue, double newValue, int32_t index) {
    ReportChanges(VzPropChanges().Double(propId, oldValue, newValue, index));
}

// The common end of a geometry edit. The changed mark comes first, so that anything the hatches
// measure on this polyline is computed anew and not taken from the cache.
void VzDbPolyline::FinishGeometryChange() {
    MarkChanged();
    if ((flags & kEntHatchBoundary) && owner)
        owner->UpdateAssocHatches(this);
}

VzVertex* VzDbPolyline::NextWrapped(const VzVertex* v) const { return WrappedNext(v, FirstVertex(), IsClosed()); }

VzVertex* VzDbPolyline::PrevWrapped(const VzVertex* v) const { return WrappedPrev(v, LastVertex(), IsClosed()); }

bool VzDbPolyline::HasAnyBulge() const {
    for (const VzVertex* v = FirstVertex(); v; v = v->Next())
        if (v->bulge != 0.0)
            return true;
    return false;
}

// ---- copying ----

VzDbEntity* VzDbPolyline::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = new VzDbPolyline(block);
    // Read before the copy is placed; a copy that went to a target list is not announced below.
    const bool collected = EntityState().CopyTargetList != nullptr;
    if (!PlaceEntityCopy(block, copy))
        return nullptr;
    // The vertices go first: each AddVertexCopy resets length and area through LinkVertex, so the
    // cached measures copied below would be lost in the other order.
    for (const VzVertex* v = FirstVertex(); v; v = v->Next())
        copy->AddVertexCopy(*v);
    copy->plineFlags = plineFlags;
    copy->width = width;
    copy->fit = fit;
    copy->startAngle = startAngle;
    copy->endAngle = endAngle;
    copy->roundRadius = roundRadius;
    copy->length = length;
    copy->area = area;
    copy->clockwise = clockwise;
    copy->SetClosedFlag(IsClosed());
    copy->MarkChanged();
    // Announced last, when vertices, flags and fields are complete.
    if (!collected && owner)
        NotifyEntityAdded(GetDrawing(), copy, false);
    return copy;
}

// ---- geometry record ----

size_t VzDbPolyline::GetGeomSize() const {
    // Three vertices of 24 bytes make 72; a fit spline adds 16 for its two tangent angles, 88 in
    // all.
    return kGeomVertexSize * static_cast<size_t>(vertexCount) + (fit == kFitSpline ? kGeomTangentSize : 0);
}

bool VzDbPolyline::GetGeom(void* out, size_t size) const {
    const size_t need = GetGeomSize();
    // A buffer too small for the record gets nothing: the record is kept privately until SetGeom.
    uint8_t* target = geomOverflow_.Target(out, size, need);
    if (!target)
        return false;
    const size_t pos = WriteVertexGeometry(FirstVertex(), target, need);
    // The tangent angles follow directly after the last vertex, at the position the vertex writer
    // stopped. They are copied bytewise because the caller's buffer need not be aligned for
    // doubles.
    if (fit == kFitSpline && pos + kGeomTangentSize <= need) {
        const double values[2] = {startAngle, endAngle};
        std::memcpy(target + pos, values, sizeof values);
    }
    return true;
}

bool VzDbPolyline::SetGeom(const void* record, size_t size) {
    const VzGeomOverflow::Record from = geomOverflow_.Source(record, size);
    const uint8_t* source = from.data;
    const size_t available = from.size;
    if (!source)
        return false;
    // Fills the vertices that exist and creates none, so the record must come from a polyline with
    // the same vertex count.
    const size_t pos = ReadVertexGeometry(FirstVertex(), source, available);
    // Complete means that every vertex was read: for three vertices pos must be 72. The tangent
    // angles are touched just in that case.
    const bool complete = pos == kGeomVertexSize * static_cast<size_t>(vertexCount);
    if (complete && fit == kFitSpline && pos + kGeomTangentSize <= available) {
        double values[2];
        std::memcpy(values, source + pos, sizeof values);
        startAngle = values[0];
        endAngle = values[1];
    }
    return complete;
}

// ---- measures ----

namespace {

// Shoelace sum over the vertices: x(i) * (y(i-1) - y(i+1)), indices cyclic. Positive for a clockwise order.
double VertexShoelace(const VzDbPolyline& pl) {
    // The sum is twice the area. The square (0,0), (1,0), (1,1), (0,1) runs counter-clockwise and
    // gives 0 - 1 - 1 + 0 = -2, so area 1. The closed flag is not asked: the last vertex is joined
    // to the first even for an open polyline.
    const VzVertex* first = pl.FirstVertex();
    const VzVertex* last = pl.LastVertex();
    if (!first || first == last)
        return 0.0;
    double sum = 0.0;
    for (const VzVertex* v = first; v; v = v->Next()) {
        const VzVertex* prev = v->Prev() ? v->Prev() : last;
        const VzVertex* next = v->Next() ? v->Next() : first;
        sum += v->x * (prev->y - next->y);
    }
    return sum;
}

}  // namespace

// A sum of exactly 0, as for vertices on one line, counts as not clockwise.
bool VzDbPolyline::VertexOutlineClockwise() const { return VertexShoelace(*this) > 0.0; }

double VzDbPolyline::ComputeLength() const {
    if (vertexCount < 2 || (fit != kFitBulge && fit != kFitRound))
        return 0.0;
    double total = 0.0;
    if (fit == kFitBulge) {
        ForEachBulgeSegment(*this, [&total](const VzVertex& v, const VzVertex& n, const CGeArc* arc) {
            // A null arc stands for a straight segment, measured as the distance between its ends.
            // The sweep carries the arc's direction in its sign, hence the absolute value.
            total += arc ? std::fabs(arc->sweep) * arc->radius : PointDistance(v.Point(), n.Point());
        });
        return total;
    }
    // Round corners: straight runs between the corners' tangent points plus the corner arcs (or chords).
    const bool chamfer = (plineFlags & kPlineChamfer) != 0;
    // The first callback gets the straight runs, the second the corners. A chamfered corner is its
    // chord; otherwise the arc is rebuilt from the tangent points and the corner bulge.
    WalkRoundOutline(
        *this, [&total](const CGePoint& a, const CGePoint& b) { total += PointDistance(a, b); },
        [&total, chamfer](const CGePoint& t1, const CGePoint& t2, double bulge) {
            CGeArc arc;
            if (chamfer)
                total += PointDistance(t1, t2);
            else if (RoundCornerArc(t1, t2, bulge, arc))
                total += arc.Length();
        });
    return total;
}

double VzDbPolyline::ComputeArea(bool& cw) const {
    // Set before the early return, so the caller gets a defined orientation for fewer than two
    // vertices as well.
    cw = false;
    if (vertexCount < 2)
        return 0.0;
    const double sum = VertexShoelace(*this);
    cw = sum > 0.0;
    double result = std::fabs(sum) / 2.0;
    if (fit == kFitRound) {
        const bool chamfer = (plineFlags & kPlineChamfer) != 0;
        for (const VzVertex* v = FirstVertex(); v; v = v->Next()) {
            CGePoint t1, t2;
            double bulge = 0.0;
            if (!GetRoundCorner(v, t1, bulge, t2))
                continue;
            const CGePoint mid{(t1.x + t2.x) / 2.0, (t1.y + t2.y) / 2.0};
            // Cuts off the triangle between the vertex and its tangent points; the line from the
            // vertex to the chord's midpoint is its height because both tangent points are equally
            // far from the vertex. With the vertex at (0,0) and tangent points (1,0) and (0,1)
            // that is 0.5.
            result -= 0.5 * PointDistance(t1, t2) * PointDistance(mid, v->Point());
            CGeArc arc;
            // A round corner gets back the piece between chord and arc. In the example above it is
            // pi/4 - 0.5, about 0.285, so the corner loses about 0.215 in total; a chamfer stays
            // at the full 0.5.
            if (!chamfer && RoundCornerArc(t1, t2, bulge, arc))
                result += arc.SegmentArea();
        }
    } else if (fit == kFitBulge) {
        // Each arc adds the area between it and its chord on its own side: a counter-clockwise arc (bulge
        // above 0) lies right of its chord, which is outside a counter-clockwise outline. Summed with the
        // signs of a signed area, every arc is added or taken away as the outline's orientation requires,
        // in one pass over the vertices.
        double signedArea = -sum / 2.0;  // counter-clockwise positive
        // Two vertices (0,0) and (2,0), both with bulge 1, have a shoelace sum of 0, and each half
        // circle adds pi/2: the result is pi, the full circle of radius 1.
        for (const VzVertex* v = FirstVertex(); v; v = v->Next()) {
            if (v->bulge == 0.0)
                continue;
            // The last vertex's bulge belongs to the segment back to the first, matching the
            // closed outline that the shoelace sum assumes.
            const VzVertex* n = v->Next() ? v->Next() : FirstVertex();
            CGeArc arc;
            if (n != v && arc.FromStartBulgeEnd(v->Point(), v->bulge, n->Point()))
                signedArea += v->bulge > 0.0 ? arc.SegmentArea() : -arc.SegmentArea();
        }
        result = std::fabs(signedArea);
    }
    return result;
}

double VzDbPolyline::CurrentLength() const {
    // The cache counts just while the polyline is unchanged. After an edit each call computes the
    // measures anew into locals, since a const method leaves the refresh to Update; call Update
    // before reading them repeatedly.
    if (!IsChanged())
        return length;
    double len = 0.0, ar = 0.0;
    bool cw = false;
    ComputeMeasures(len, ar, cw);
    return len;
}

double VzDbPolyline::CurrentArea() const {
    if (!IsChanged())
        return area;
    double len = 0.0, ar = 0.0;
    bool cw = false;
    ComputeMeasures(len, ar, cw);
    return ar;
}

bool VzDbPolyline::CurrentClockwise() const {
    if (!IsChanged())
        return clockwise != 0;
    // These two kinds take the orientation from ComputeArea without computing a length; the others
    // use the outline of their vertices.
    if (fit == kFitBulge || fit == kFitRound) {
        bool cw = false;
        ComputeArea(cw);
        return cw;
    }
    return VertexOutlineClockwise();
}

double VzDbPolyline::GetLength() const { return CurrentLength(); }

// ---- creating polylines for other operations ----

VzDbPolyline* AddPolylineToBlock(VzDbBlock* block, int32_t fitKind, bool closed, const VzDbPolyline* source) {
    VzDbPolyline* pl = block ? block->AddPolyline(fitKind, closed, source) : nullptr;
    if (pl)
        pl->MarkChanged();
    return pl;
}

VzDbPolyline* AddCurvePolyline(const VzDbEntity& source, const CGePoint* points, size_t count, bool closed,
                               const double* bulges, int32_t fit) {
    // Under construction: setting it up and linking its vertices record nothing of their own.
    VzDbPolyline* pl = AddPolylineToBlock(source.owner, fit, closed, nullptr);
    if (!pl)
        return nullptr;
    source.PassCommonTo(*pl);
    pl->SetClosedFlag(closed);
    // LinkVertex adds the vertices without undo records or changed marks. When given, bulges must
    // hold one value for each point.
    for (size_t i = 0; i < count; ++i)
        pl->LinkVertex(new VzVertex(pl, points[i], bulges ? bulges[i] : 0.0, 0.0, 0.0));
    // Finished: later edits of the polyline record their vertex undo as usual.
    pl->underConstruction = 0;
    // Linking reset the measures, so they and the extents are computed before the polyline is
    // announced.
    pl->Update();
    NotifyEntityAdded(source.GetDrawing(), pl, false);
    return pl;
}

