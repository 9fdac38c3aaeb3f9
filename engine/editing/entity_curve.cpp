// What the intersection operations see of each entity kind.

#include "editing/entity_curve.h"

#include <vector>

#include "database/entity.h"
#include "entities/linear/arc.h"
#include "entities/linear/bezier.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/road_plan.h"
#include "entities/linear/spiral.h"
#include "entities/linear/xline.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// Rounded rectangle corners: segments per full turn.
constexpr int kRectCornerSegments = 128;
// Curves drawn for intersections: steps per Bezier segment, per spiral turn, per fitted multiline piece.
constexpr int32_t kDrawnCurveSegments = 128;

CGePolyline& NewList(EntityCurve& out) {
    out.lists.push_back(std::make_unique<CGePolyline>());
    return *out.lists.back();
}

// The drawing buffer the drawn kinds draw into: allocated once, reused (intersections run one at a time).
VzDrawBuffer& DrawnBuffer() {
    static VzDrawBuffer buffer;
    if (buffer.pointCapacity == 0)
        buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    return buffer;
}

// The runs the entity draws, at a fixed fine resolution and without any view, one list each.
void DrawnLists(const VzDbEntity& entity, EntityCurve& out) {
    // Drawing only writes into the buffer; a changed entity first brings its derived data up to date, as
    // any drawing of it does.
    auto& drawable = const_cast<VzDbEntity&>(entity);
    if (drawable.IsChanged())
        drawable.Update();
    VzDrawBuffer& buffer = DrawnBuffer();
    buffer.Reset();
    buffer.chain = nullptr;
    buffer.scale = 0.0;
    buffer.segmentCount = kDrawnCurveSegments;
    buffer.coarse = false;
    buffer.noPattern = true;
    buffer.viewBox = nullptr;
    drawable.Draw(buffer);
    for (uint64_t run = 0; run < buffer.runCount; ++run) {
        const uint64_t n = buffer.RunPointCount(run);
        if (n < 2)
            continue;
        CGePolyline& list = NewList(out);
        list.AppendBufferRun(&buffer.points[buffer.RunStart(run)], n, -1.0);
        if ((buffer.runFlags[run] & kRunClosed) != 0)
            list.AppendFirstVertex();
        if (list.Count() < 2)
            out.lists.pop_back();
    }
    buffer.Reset();
}

void RoadAlignmentList(const VzDbRPlan& plan, EntityCurve& out) {
    std::vector<CGePoint> points;
    plan.CollectAlignment(points);
    if (points.size() >= 2)
        NewList(out).SetFromPoints(points.data(), points.size(), false);
}

}  // namespace

bool MakeEntityCurve(const VzDbEntity& e, EntityCurve& out) {
    out = EntityCurve{};
    bool made = false;
    switch (e.type) {
    case kEntTypeLine:
        if (const auto* line = dynamic_cast<const VzDbLine*>(&e)) {
            out.kind = EntityCurve::kSegment;
            out.extendable = true;
            out.segment = line->seg;
            made = true;
        }
        break;
    case kEntTypeXline:
        if (const auto* x = dynamic_cast<const VzDbXline*>(&e)) {
            out.kind = EntityCurve::kXline;
            out.xline = x->geom;
            made = true;
        }
        break;
    case kEntTypeCircle:
        if (const auto* c = dynamic_cast<const VzDbCircle*>(&e)) {
            out.kind = EntityCurve::kCircle;
            out.circle = c->circle;
            made = true;
        }
        break;
    case kEntTypeArc:
        if (const auto* arc = dynamic_cast<const VzDbArc*>(&e)) {
            out.kind = EntityCurve::kArc;
            out.extendable = true;
            out.arc = arc->Geometry();
            made = true;
        }
        break;
    case kEntTypeEllipse:
        if (const auto* ellipse = dynamic_cast<const VzDbEllipse*>(&e)) {
            out.kind = EntityCurve::kEllipse;
            out.extendable = true;
            out.ellipse = static_cast<const CGeEllipse&>(*ellipse);
            made = true;
        }
        break;
    case kEntTypePolyline:
        if (const auto* pl = dynamic_cast<const VzDbPolyline*>(&e)) {
            out.kind = EntityCurve::kLists;
            out.extendable = true;
            // No points (no vertices): an empty list, which meets nothing.
            pl->GetPoints(NewList(out), true, true);
            made = true;
        }
        break;
    case kEntTypeRect:
        if (const auto* rect = dynamic_cast<const VzDbRect*>(&e)) {
            out.kind = EntityCurve::kLists;
            out.extendable = true;
            out.isRect = true;
            rect->GetOutlineList(NewList(out), kRectCornerSegments);
            made = true;
        }
        break;
    case kEntTypeBezier:
    case kEntTypeMline:
    case kEntTypeSpiral:
        out.kind = EntityCurve::kLists;
        DrawnLists(e, out);
        made = true;
        break;
    case kEntTypeRPlan:
        if (const auto* plan = dynamic_cast<const VzDbRPlan*>(&e)) {
            out.kind = EntityCurve::kLists;
            RoadAlignmentList(*plan, out);
            made = true;
        }
        break;
    default:
        break;
    }
    if (!made)
        out = EntityCurve{};
    return made;
}
