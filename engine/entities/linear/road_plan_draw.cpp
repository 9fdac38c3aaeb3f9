// Drawing and picking of the road plan.
#include <vector>

#include "entities/linear/road_plan.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"

// Draws the road plan into a point buffer and tests it against a pick box. Both methods bring a
// changed road plan up to date first, then work on the same points: the alignment as one chain,
// and, while markArcs is set, the markers as point pairs. Draw appends to what the buffer already
// holds and applies the buffer's transform chain last, to its own points. HitTest goes from cheap
// tests on the extents to exact crossings.
void VzDbRPlan::Draw(VzDrawBuffer& buffer) {
    if (IsChanged())
        Update();
    const uint64_t firstPoint = buffer.pointCount;
    std::vector<CGePoint> points;
    CollectAlignment(points);
    if (points.size() > 1 && buffer.runCount < buffer.runCapacity && buffer.runCount < buffer.runLengths.size()) {
        // One open run, cut at the point capacity.
        uint64_t room = buffer.pointCapacity > buffer.pointCount ? buffer.pointCapacity - buffer.pointCount : 0;
        if (buffer.points.size() < buffer.pointCount + room)
            room = buffer.points.size() > buffer.pointCount ? buffer.points.size() - buffer.pointCount : 0;
        // A full buffer shortens the run instead of dropping it: with capacity 100, 90 points used
        // and 25 to add, the first 10 are drawn.
        const uint64_t n = points.size() < room ? points.size() : room;
        if (n > 0) {
            for (uint64_t i = 0; i < n; ++i)
                buffer.points[buffer.pointCount + i] = points[i];
            buffer.runLengths[buffer.runCount] = n;
            buffer.runFlags[buffer.runCount] = 0;
            ++buffer.runCount;
            buffer.pointCount += n;
        }
    }
    if (markArcs) {
        std::vector<CGePoint> marks;
        CollectMarkers(marks);
        for (size_t i = 0; i + 1 < marks.size(); i += 2)
            if (!buffer.AddSegment(marks[i], marks[i + 1]))
                break;
    }
    if (buffer.chain)
        for (uint64_t i = firstPoint; i < buffer.pointCount; ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

bool VzDbRPlan::HitTest(const CGeLine& pick, int mode1, int mode2) {
    (void)mode1, (void)mode2;
    if (!FirstVertex())
        return false;
    if (IsChanged())
        Update();
    const CGeLine& e = extents;
    // A pick box that encloses the whole extents is a hit without looking at the geometry.
    if (pick.x1 <= e.x1 && pick.y1 <= e.y1 && pick.x2 >= e.x2 && pick.y2 >= e.y2)
        return true;
    if (e.x1 > pick.x2 || e.x2 < pick.x1 || e.y1 > pick.y2 || e.y2 < pick.y1)
        return false;
    std::vector<CGePoint> points;
    CollectAlignment(points);
    if (points.size() > 1 && BoxCrossesPointChain(pick, points.data(), points.size(), false))
        return true;
    if (!markArcs)
        return false;
    CollectMarkers(points);
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        if (BoxCrossesSegment(pick, CGeLine{points[i].x, points[i].y, points[i + 1].x, points[i + 1].y}))
            return true;
    return false;
}
