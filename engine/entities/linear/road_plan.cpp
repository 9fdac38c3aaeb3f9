// The road plan's life cycle, vertex editing, copying, geometry record, grips and transforms.
#include "entities/linear/road_plan.h"

#include <cmath>
#include <cstring>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/selection.h"

namespace {

// Straights must keep at least this much beside the curves at their ends.
constexpr double kFitSlack = 0.00001;

bool FinitePoint(const CGePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

VzDbRPlan::VzDbRPlan(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeRPlan) {}

VzDbRPlan::~VzDbRPlan() = default;  // the list deletes the vertices, the overflow block frees itself

VzDbRPlan* VzDbRPlan::Create(VzDbBlock* owner) { return new VzDbRPlan(owner); }

// ---- vertex editing ----

VzRPlanRec* VzDbRPlan::LinkVertex(VzRPlanRec* vertex, VzRPlanRec* before) {
    // A copy made by AddVertexCopy arrives with the owner key of its source, so the key is set
    // again here, whichever way the vertex was made.
    vertex->SetOwner(this);
    vertices.InsertBefore(before, vertex);
    ++vertexCount;
    // Update is not run here: the old length no longer fits the vertices, and 0 stands in until
    // the next Update derives it.
    totalLength = 0.0;
    current = vertex;
    MarkChanged();
    return vertex;
}

VzRPlanRec* VzDbRPlan::AddVertex(const CGePoint& p, double radius, double transition1, double transition2) {
    return InsertVertex(nullptr, p, radius, transition1, transition2);
}

VzRPlanRec* VzDbRPlan::InsertVertex(VzRPlanRec* before, const CGePoint& p, double radius, double transition1,
                                    double transition2) {
    // Both refusals come before the allocation, so a rejected call has no vertex to free. The
    // membership test keeps a vertex of another road plan from being used as the insertion place.
    if (!FinitePoint(p) || (before && !vertices.Contains(before)))
        return nullptr;
    return LinkVertex(new VzRPlanRec(this, p, radius, transition1, transition2), before);
}

VzRPlanRec* VzDbRPlan::AddVertexCopy(const VzRPlanRec& vertex) {
    return LinkVertex(new VzRPlanRec(vertex), nullptr);
}

bool VzDbRPlan::DeleteVertex(VzRPlanRec* vertex) {
    // The membership is settled first, so that a foreign vertex leaves the current vertex alone.
    if (!vertex || !vertices.Contains(vertex) || vertexCount <= 1)
        return false;
    // The neighbours must be read while the vertex is still linked. At least two vertices exist at
    // this point, so one neighbour is there and the current vertex does not become null.
    if (current == vertex)
        current = vertex->Prev() ? vertex->Prev() : vertex->Next();
    vertices.Delete(vertex);
    --vertexCount;
    totalLength = 0.0;
    Update();
    // Joining the two neighbours directly changes their deflections and the straight between them.
    // The failed marks left by the first Update pick the curves to remove; the second derives
    // chainages and validity without them.
    if (!IsValid()) {
        ClearFailedCurves();
        Update();
    }
    MarkChanged();
    return true;
}

void VzDbRPlan::ClearVertices() {
    vertices.Clear();
    current = nullptr;
    vertexCount = 0;
    totalLength = 0.0;
    MarkChanged();
}

bool VzDbRPlan::MoveVertex(VzRPlanRec* vertex, const CGePoint& p) {
    if (!vertex || !FinitePoint(p) || !vertices.Contains(vertex))
        return false;
    // Linking a vertex only marks the road plan changed, so the validity may be out of date. It
    // has to be current before it is taken as the yardstick for this move.
    if (IsChanged())
        Update();
    const bool wasValid = IsValid();
    const CGePoint old = vertex->Point();
    vertex->SetPoint(p);
    Update();
    // A road plan that was already invalid (read so from a file) can still be mended by moving vertices.
    if (IsValid() || !wasValid) {
        MarkChanged();
        return true;
    }
    // Putting the point back is not enough: the trial Update has already rewritten curves,
    // chainages and marks along the alignment, so they are derived again from the old point.
    vertex->SetPoint(old);
    Update();
    return false;
}

bool VzDbRPlan::SetCurve(VzRPlanRec* vertex, double radius, double transition1, double transition2) {
    if (!vertex || !vertices.Contains(vertex) || !vertex->Prev() || !vertex->Next())
        return false;
    if (!std::isfinite(radius) || !std::isfinite(transition1) || !std::isfinite(transition2))
        return false;
    // The fit tests below read the neighbours' tangents from their curve records, which must match
    // the present vertices first.
    if (IsChanged())
        Update();
    const VzRPlanRec* p = vertex->Prev();
    const VzRPlanRec* n = vertex->Next();
    // A radius of 0 or less skips the fit tests, since a plain corner takes no length from the
    // straights.
    if (radius > 0.0) {
        const double t = vertex->GetTurnAngle();
        // The trial curve is built in a local record, so a refusal leaves the vertex as it was.
        // The sign of the turn angle gives the side, its absolute value the deflection.
        VzRPlanCurve scratch;
        if (!ComputeRoadCurve(scratch, t >= 0.0, std::fabs(t), radius, transition1, transition2))
            return false;
        const double d1 = PointDistance(vertex->Point(), p->Point());
        const double d2 = PointDistance(vertex->Point(), n->Point());
        // The previous vertex's exit tangent and the new entry tangent share one straight. With
        // 100 between the points and 40 already taken, a tangent of 59.9 fits and one of 60 does
        // not, as only 59.99999 is left. The negated comparison also refuses NaN.
        if (!(d1 - kFitSlack - p->curve.tangent2 > scratch.tangent1))
            return false;
        if (!(d2 - kFitSlack - n->curve.tangent1 > scratch.tangent2))
            return false;
    }
    // This empties the curve record, so the Update after it is needed to build the record again
    // from the new values.
    vertex->SetCurveValues(radius, transition1, transition2);
    Update();
    MarkChanged();
    return true;
}

bool VzDbRPlan::EditVertex(VzRPlanRec* vertex, const CGePoint& p, double radius, double transition1,
                           double transition2) {
    if (!vertex || !vertices.Contains(vertex))
        return false;
    const std::vector<VzRPlanVertexState> before = Snapshot();
    bool changed = false;
    // The move goes first, so the curve is tested against the new position. The two steps stand
    // alone: a refused move does not stop the curve change, and a refused curve does not take back
    // the move.
    if ((p.x != vertex->x || p.y != vertex->y) && MoveVertex(vertex, p))
        changed = true;
    if ((radius != vertex->radius || transition1 != vertex->transition1 || transition2 != vertex->transition2) &&
        SetCurve(vertex, radius, transition1, transition2))
        changed = true;
    // One report covers both steps. It comes last, and the result is held in a local, because a
    // listener may delete the road plan during the call.
    if (changed)
        ReportVertexChanges(before);
    return changed;
}

// Relies on the marks of the latest Update and does not recompute, so callers run Update again
// afterwards.
void VzDbRPlan::ClearFailedCurves() {
    for (VzRPlanRec* v = FirstVertex(); v; v = v->Next())
        if (v->failed)
            v->SetCurveValues(0.0, 0.0, 0.0);
}

bool VzDbRPlan::SetCurrentVertex(int index) {
    VzRPlanRec* v = VertexAt(index);
    if (!v)
        return false;
    current = v;
    return true;
}

int VzDbRPlan::IndexOfVertex(const VzRPlanRec* vertex) const {
    if (!vertex)
        return -1;
    int i = 0;
    for (const VzRPlanRec* v = FirstVertex(); v; v = v->Next(), ++i)
        if (v == vertex)
            return i;
    return -1;
}

VzRPlanRec* VzDbRPlan::VertexAt(int index) const {
    if (index < 0 || index >= vertexCount)
        return nullptr;
    VzRPlanRec* v = FirstVertex();
    for (int i = 0; v && i < index; ++i)
        v = v->Next();
    return v;
}

bool VzDbRPlan::FindVertexAt(const CGePoint& p, double tolerance, VzRPlanRec*& vertex) const {
    for (VzRPlanRec* v = FirstVertex(); v; v = v->Next()) {
        // The test is a square, not a circle: with tolerance 1, a vertex off by 0.9 in both x and
        // y is found although it lies about 1.27 away. The strict comparison finds nothing at
        // tolerance 0, and a miss leaves the output pointer untouched.
        if (std::fabs(v->x - p.x) < tolerance && std::fabs(v->y - p.y) < tolerance) {
            vertex = v;
            return true;
        }
    }
    return false;
}

// ---- copying ----

VzDbEntity* VzDbRPlan::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbRPlan* copy = Create(block);
    for (const VzRPlanRec* v = FirstVertex(); v; v = v->Next()) {
        auto* c = new VzRPlanRec(*v);
        c->SetOwner(copy);
        copy->vertices.Append(c);
        ++copy->vertexCount;
        // The last vertex ends up current in the copy, whichever one is current in the source.
        copy->current = c;
    }
    // Validity and total length are not carried over and still hold their initial 0, so the copy
    // is flagged as changed.
    copy->flags |= kEntChanged;
    copy->rplanFlags = rplanFlags;
    copy->markArcs = markArcs;
    copy->markSize = markSize;
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record ----

bool VzDbRPlan::GetGeom(void* out, size_t size) const {
    const size_t need = GetGeomSize();
    // A buffer too small for the record gets nothing: the record is kept privately until SetGeom.
    uint8_t* target = geomOverflow_.Target(out, size, need);
    if (!target)
        return false;
    size_t pos = 0;
    for (const VzRPlanRec* v = FirstVertex(); v && pos + kGeomVertexSize <= need; v = v->Next()) {
        const VzRPlanVertexState s = v->State();
        // The states lie back to back in list order with no count in front; a byte copy makes no
        // demand on the alignment of the caller's buffer.
        std::memcpy(target + pos, &s, kGeomVertexSize);
        pos += kGeomVertexSize;
    }
    return true;
}

bool VzDbRPlan::SetGeom(const void* record, size_t size) {
    const VzGeomOverflow::Record from = geomOverflow_.Source(record, size);
    const uint8_t* source = from.data;
    const size_t available = from.size;
    if (!source)
        return false;
    size_t pos = 0;
    // States are matched to vertices by position, and no vertex is added or removed, so the list
    // must have the same order and count as when the record was taken.
    for (VzRPlanRec* v = FirstVertex(); v && pos + kGeomVertexSize <= available; v = v->Next()) {
        VzRPlanVertexState s;
        std::memcpy(static_cast<void*>(&s), source + pos, kGeomVertexSize);
        v->SetState(s);
        pos += kGeomVertexSize;
    }
    // A short record is applied as far as it reaches: with two states for three vertices, the
    // first two are restored and the result is false. Surplus bytes at the end are ignored.
    return pos == GetGeomSize();
}

// ---- grips ----

bool VzDbRPlan::GetGrip(int index, VzGrip& out) const {
    const VzRPlanRec* v = VertexAt(index);
    if (!v)
        return false;
    out.entity = const_cast<VzDbRPlan*>(this);
    out.index = index;
    out.point = v->Point();
    out.basePoint = v->Point();
    out.kind = 0;
    return true;
}

bool VzDbRPlan::MoveGrip(int index, const CGePoint& p) {
    VzRPlanRec* v = VertexAt(index);
    if (!v)
        return false;
    const std::vector<VzRPlanVertexState> before = Snapshot();
    // A refused move has already been rolled back by MoveVertex, so there is nothing to report.
    if (MoveVertex(v, p))
        ReportVertexChanges(before);
    return true;
}

// ---- transforms ----

std::vector<VzRPlanVertexState> VzDbRPlan::Snapshot() const {
    std::vector<VzRPlanVertexState> out;
    out.reserve(static_cast<size_t>(vertexCount));
    for (const VzRPlanRec* v = FirstVertex(); v; v = v->Next())
        out.push_back(v->State());
    return out;
}

void VzDbRPlan::ReportVertexChanges(const std::vector<VzRPlanVertexState>& before) {
    // Marking comes before the quiet test, so a suppressed report still leaves the road plan
    // changed.
    MarkChanged();
    if (NotificationsSuppressed())
        return;
    VzPropChanges changes;
    int index = 0;
    for (const VzRPlanRec* v = FirstVertex(); v && static_cast<size_t>(index) < before.size();
         v = v->Next(), ++index) {
        const VzRPlanVertexState& b = before[static_cast<size_t>(index)];
        // Only the five input values are compared; chainages and curve records follow from them
        // through Update.
        changes.Double(kPropRPlanVertexX, b.x, v->x, index)
            .Double(kPropRPlanVertexY, b.y, v->y, index)
            .Double(kPropRPlanRadius, b.radius, v->radius, index)
            .Double(kPropRPlanTransition1, b.transition1, v->transition1, index)
            .Double(kPropRPlanTransition2, b.transition2, v->transition2, index);
    }
    ReportChanges(changes);
}

template <class Map>
void VzDbRPlan::TransformPoints(Map map) {
    if (!FirstVertex())
        return;
    const std::vector<VzRPlanVertexState> before = Snapshot();
    for (VzRPlanRec* v = FirstVertex(); v; v = v->Next())
        v->SetPoint(map(v->Point()));
    // Curves are not recomputed or checked for fit here. The maps passed in by Move, Rotate and
    // Mirror preserve distances, so tangents and straights keep their lengths.
    ReportVertexChanges(before);
}

void VzDbRPlan::Move(const CGePoint& d) {
    if ((d.x == 0.0 && d.y == 0.0) || !FinitePoint(d))
        return;
    TransformPoints([&](const CGePoint& p) { return CGePoint{p.x + d.x, p.y + d.y}; });
}

void VzDbRPlan::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0 || !std::isfinite(angle))
        return;
    const double c = std::cos(angle), s = std::sin(angle);
    TransformPoints([&](const CGePoint& p) {
        const double dx = p.x - base.x, dy = p.y - base.y;
        // Positive angles turn counter-clockwise: a quarter turn about (10, 0) takes (15, 0) to
        // (10, 5).
        return CGePoint{base.x + dx * c - dy * s, base.y + dx * s + dy * c};
    });
}

void VzDbRPlan::Mirror(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double len2 = dx * dx + dy * dy;
    // Two equal axis points give length 0 and no direction to mirror about; the negated test
    // catches NaN as well.
    if (!(len2 > 0.0) || !std::isfinite(len2))
        return;
    // The turns change side; the curves follow when the alignment is recomputed.
    TransformPoints([&](const CGePoint& p) {
        // The parameter places the foot of the point on the axis, and the image lies as far beyond
        // it. For the axis (0, 0) to (10, 0) and the point (3, 4), it is 0.3, the foot is (3, 0)
        // and the image (3, -4).
        const double t = ((p.x - x1) * dx + (p.y - y1) * dy) / len2;
        const double fx = x1 + t * dx, fy = y1 + t * dy;
        return CGePoint{2.0 * fx - p.x, 2.0 * fy - p.y};
    });
}

void VzDbRPlan::Scale(const CGePoint& base, double fx, double fy) {
    if ((fx == 1.0 && fy == 1.0) || !std::isfinite(fx) || !std::isfinite(fy) || fx == 0.0 || fy == 0.0)
        return;  // a zero factor would collapse the alignment: it keeps its geometry
    if (!FirstVertex())
        return;
    const std::vector<VzRPlanVertexState> before = Snapshot();
    // Curve lengths follow the mean factor; under a uniform scale that is the factor itself, and every
    // curve keeps its fit.
    const double f = std::sqrt(std::fabs(fx * fy));
    for (VzRPlanRec* v = FirstVertex(); v; v = v->Next()) {
        v->SetPoint(CGePoint{base.x + (v->x - base.x) * fx, base.y + (v->y - base.y) * fy});
        v->radius *= f;
        v->transition1 *= f;
        v->transition2 *= f;
    }
    // Magnitudes are compared, so factors 2 and -2 count as uniform: the deflections only change
    // side.
    if (std::fabs(fx) != std::fabs(fy)) {
        // Deflections change under a non-uniform scale: curves that no longer fit are removed.
        Update();
        if (!IsValid()) {
            ClearFailedCurves();
            Update();
        }
    }
    // Reporting after the removal lets the changes include curve values that were set to 0 for
    // lack of room.
    ReportVertexChanges(before);
}
