/*
 * Builds line, point and polyline items that can be linked into a CQyList, and measures, moves and
 * copies whole lists of them. The list functions walk from GetFirst through GetNextItem and cast
 * each object without a check, so a list must hold only the item type its function expects.
 * Appending allocates a new item and returns it already linked. The box functions at the end work
 * on the four corners of a box, since after a turn any corner may be the outermost one, and take
 * the extents of the moved corners.
 */
#include "foundation/geometry/item_list.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry/ge_box.h"
#include "foundation/transform_chain.h"

// ---- items ----

CItemLine::CItemLine(const CGePoint& start, const CGePoint& end, uint64_t value)
    : CGeLine{start.x, start.y, end.x, end.y}, value(value) {}

CItemLine::CItemLine(const CGeLine& segment, uint64_t value) : CGeLine(segment), value(value) {}

CItemPoint::CItemPoint(double x, double y, double z) : CGePoint{x, y}, z(z) {}

CItemPoint::CItemPoint(const CGePoint& p) : CGePoint(p) {}

// The CQyObject part starts afresh instead of being copied, so the new item does not claim the
// original's place in a list.
CItemPoint::CItemPoint(const CItemPoint& other)
    : CQyObject(), CGePoint{other.x, other.y}, spare(other.spare), z(other.z) {}

CItemPline::CItemPline(uint64_t userValue) : CQyObject(0, 0, kPolygonItemTag), userValue(userValue) {}

CItemPline::CItemPline(const CGePoint* points, size_t n, bool closedFlag, uint64_t userValue)
    : CQyObject(0, 0, kPolygonItemTag), userValue(userValue) {
    SetFromPoints(points, n, closedFlag);
}

CItemPline::CItemPline(const CGePolyline& polyline, uint64_t userValue)
    : CQyObject(0, 0, kPolygonItemTag), userValue(userValue) {
    CopyFrom(polyline);
}

// As with points, the object part is new and carries the polygon tag. Both user values are taken
// over here, and CopyFrom brings the polyline itself.
CItemPline::CItemPline(const CItemPline& other)
    : CQyObject(0, 0, kPolygonItemTag), userValue(other.userValue), secondValue(other.secondValue) {
    CopyFrom(other);
}

CItemPline::CItemPline(double x1, double y1, double x2, double y2) : CQyObject(0, 0, kPolygonItemTag) {
    AddVertex(CGePoint{x1, y1});
    AddVertex(CGePoint{x2, y2});
}

CItemPline::~CItemPline() = default;  // the polyline deletes its vertices

// ---- item lists ----

CItemLine* AppendLineItem(CQyList& list, const CGeLine& segment, uint64_t value) {
    CItemLine* item = new CItemLine(segment, value);
    list.Append(item);
    return item;
}

CItemLine* AppendLineItem(CQyList& list, const CGePoint& start, const CGePoint& end, uint64_t value) {
    CItemLine* item = new CItemLine(start, end, value);
    list.Append(item);
    return item;
}

// The list receives a copy, so the argument may be a temporary or an item that already sits in
// another list.
CItemPoint* AppendPointItem(CQyList& list, const CItemPoint& item) {
    CItemPoint* copy = new CItemPoint(item);
    list.Append(copy);
    return copy;
}

size_t CopyLineList(CQyList& destination, const CQyList& source) {
    if (&destination == &source)
        return 0;  // copying a list onto its own tail would never end
    // Lines are added behind those the destination already holds; it is not cleared first. The
    // value of each line travels with it.
    size_t copied = 0;
    for (const CQyObject* o = source.GetFirst(); o; o = o->GetNextItem()) {
        const auto* line = static_cast<const CItemLine*>(o);
        AppendLineItem(destination, static_cast<const CGeLine&>(*line), line->value);
        ++copied;
    }
    return copied;
}

void LineListExtents(const CQyList& list, CGeLine& box) {
    const CQyObject* o = list.GetFirst();
    if (!o) {
        // An empty list gives a box of zeros, which cannot be told from the box of a single point
        // at the origin.
        box = CGeLine{};
        return;
    }
    const auto* first = static_cast<const CItemLine*>(o);
    // The box starts as the first line's start point. Starting from zeros would pull the origin
    // into the result.
    box = CGeLine{first->x1, first->y1, first->x1, first->y1};
    BoxTakeIn(box, first->End());
    for (o = o->GetNextItem(); o; o = o->GetNextItem()) {
        const auto* line = static_cast<const CItemLine*>(o);
        BoxTakeIn(box, line->Start());
        BoxTakeIn(box, line->End());
    }
}

namespace {
void RotateAboutOrigin(double& x, double& y, double c, double s) {
    // Both results are worked out before either is stored, because y needs the old x. With c = 0
    // and s = 1 the point (1, 0) becomes (0, 1).
    const double rx = x * c - y * s;
    const double ry = x * s + y * c;
    x = rx;
    y = ry;
}
}  // namespace

// The angle is in radians and the turn is about the origin, not the middle of the list. To turn
// about another point, shift the lines there and back.
void RotateLineList(CQyList& list, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (CQyObject* o = list.GetFirst(); o; o = o->GetNextItem()) {
        auto* line = static_cast<CItemLine*>(o);
        RotateAboutOrigin(line->x1, line->y1, c, s);
        RotateAboutOrigin(line->x2, line->y2, c, s);
    }
}

// Only x and y move, here and in RotatePointList; z keeps its value.
void TranslatePointList(CQyList& list, double dx, double dy) {
    for (CQyObject* o = list.GetFirst(); o; o = o->GetNextItem()) {
        auto* point = static_cast<CItemPoint*>(o);
        point->x += dx;
        point->y += dy;
    }
}

void RotatePointList(CQyList& list, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (CQyObject* o = list.GetFirst(); o; o = o->GetNextItem()) {
        auto* point = static_cast<CItemPoint*>(o);
        RotateAboutOrigin(point->x, point->y, c, s);
    }
}

// The values are compared rather than subtracted, since a difference such as 0.4 would become 0
// when returned as int. A NaN on either side gives 0.
int ComparePointZ(const CQyObject* a, const CQyObject* b) {
    const double za = static_cast<const CItemPoint*>(a)->z;
    const double zb = static_cast<const CItemPoint*>(b)->z;
    if (za < zb)
        return -1;
    if (za > zb)
        return 1;
    return 0;
}

void AddBoxEdgeLines(const CGeLine& box, CQyList& list) {
    CGePoint corners[4];
    BoxToCornerPoints(box, corners);
    // The remainder closes the ring: for i = 3 the edge runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        AppendLineItem(list, corners[i], corners[(i + 1) % 4], 0);
}

void BoxToPolyline(const CGeLine& box, CGePolyline& polyline) {
    polyline.Clear();
    CGePoint corners[4];
    BoxToCornerPoints(box, corners);
    for (const CGePoint& p : corners)
        polyline.AddVertex(p);
    // The closed flag supplies the fourth edge, so the first corner is not added a second time.
    polyline.closed = 1;
}

// ---- boxes of transformed boxes ----

void RotatedBoxExtents(CGeLine& box, double angle) {
    CGePolyline corners;
    BoxToPolyline(box, corners);
    // The centre is read from box before GetExtents overwrites it. A box from (0, 0) to (4, 2)
    // turned by a quarter has centre (2, 1) and ends as (1, -1) to (3, 3).
    corners.Rotate(CGePoint{(box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0}, angle);
    corners.GetExtents(box);
}

void TransformBoxByChain(const CGeLine& box, const TransformLink* first, CGeLine& out) {
    // The corners are copied out first and box is not read again, so out may be the same object as
    // box.
    CGePoint corners[4];
    BoxToCornerPoints(box, corners);
    for (CGePoint& p : corners)
        MapThroughChain(first, p.x, p.y);
    PointsExtents(corners, 4, out);
}

bool FirstSegmentInBox(const CGeLine& box, const CGePolyline& polyline, CGeVertex** first, CGeVertex** second) {
    return polyline.FirstSegmentInBox(box, first, second);
}
