/*
 * Builds, tests, clips, changes and stores axis-parallel boxes held in a CGeLine, with x1, y1 as
 * the lower bounds and x2, y2 as the upper ones. The tests and the clipping rely on that order
 * without checking it; NormaliseBox restores it, for instance after a quarter turn or a scaling by
 * a negative factor, which exchange corners. Crossing tests first look for computed edge crossings
 * and fall back on the sides of the box corners, while clipping moves the segment's ends onto the
 * borders one axis at a time. Setters that refuse a value return false and leave the box as it
 * was. No state is kept between calls.
 */
#include "foundation/geometry/ge_box.h"

#include <algorithm>
#include <cmath>

#include "foundation/vz_stream.h"

namespace {
// Box fields under their box names.
double Xmin(const CGeLine& b) { return b.x1; }
double Ymin(const CGeLine& b) { return b.y1; }
double Xmax(const CGeLine& b) { return b.x2; }
double Ymax(const CGeLine& b) { return b.y2; }

// The border counts as inside here, unlike in PointStrictlyInsideBox; a NaN coordinate is never
// inside.
bool InClosedBox(const CGeLine& box, const CGePoint& p)
{
    return p.x >= Xmin(box) && p.x <= Xmax(box) && p.y >= Ymin(box) && p.y <= Ymax(box);
}

// Both ends strictly beyond one and the same border.
bool WhollyBeyondABorder(const CGeLine& box, const CGePoint& p, const CGePoint& q)
{
    return (p.x < Xmin(box) && q.x < Xmin(box)) || (p.x > Xmax(box) && q.x > Xmax(box)) ||
           (p.y < Ymin(box) && q.y < Ymin(box)) || (p.y > Ymax(box) && q.y > Ymax(box));
}

// Whether an oblique segment whose interval overlaps the box's meets its border, decided by the sides of
// the segment's line on which the box corners lie rather than by computed crossing points.
bool ObliqueSegmentMeetsBorder(const CGeLine& box, const CGeLine& seg)
{
    if (std::max(seg.x1, seg.x2) < Xmin(box) || std::min(seg.x1, seg.x2) > Xmax(box) ||
        std::max(seg.y1, seg.y2) < Ymin(box) || std::min(seg.y1, seg.y2) > Ymax(box))
        return false;
    // The box is convex, so two ends strictly inside keep the whole segment off the border.
    if (PointStrictlyInsideBox(box, seg.Start()) && PointStrictlyInsideBox(box, seg.End()))
        return false;
    const double dx = seg.x2 - seg.x1;
    const double dy = seg.y2 - seg.y1;
    bool left = false;
    bool right = false;
    for (const double cx : {Xmin(box), Xmax(box)}) {
        for (const double cy : {Ymin(box), Ymax(box)}) {
            // Cross product of the segment's direction with the way to the corner: positive to its
            // left, negative to its right. Zero sets both flags, so a line that only touches a
            // corner still counts: for the box 0..10 and the segment (-5,5) to (5,-5), corner
            // (0,0) gives 10 * -5 + 10 * 5 = 0.
            const double side = dx * (cy - seg.y1) - dy * (cx - seg.x1);
            if (side >= 0.0)
                left = true;
            if (side <= 0.0)
                right = true;
        }
    }
    return left && right;
}

// Moves p along the line p-q onto x = c (p.x and q.x lie on different sides of c).
void MoveToX(CGePoint& p, const CGePoint& q, double c)
{
    // The y must be worked out before p.x is overwritten, as the formula needs the old x. Storing
    // c itself afterwards puts the point exactly on the border, so later comparisons with c are
    // not upset by rounding.
    p.y += (c - p.x) * (q.y - p.y) / (q.x - p.x);
    p.x = c;
}

// Moves p along the line p-q onto y = c (p.y and q.y lie on different sides of c).
void MoveToY(CGePoint& p, const CGePoint& q, double c)
{
    p.x += (c - p.y) * (q.x - p.x) / (q.y - p.y);
    p.y = c;
}

// Brings the outside point onto the border along the segment from the inside point: its y first, then its x.
void BringOntoBorder(const CGeLine& box, const CGePoint& inside, CGePoint& outside)
{
    // The second move starts from the result of the first and stays on the same line. With the box
    // 0..10, inside (5,5) and outside (25,15), the y move gives (15,10), still too far right, and
    // the x move then gives (10,7.5).
    if (outside.y > Ymax(box))
        MoveToY(outside, inside, Ymax(box));
    else if (outside.y < Ymin(box))
        MoveToY(outside, inside, Ymin(box));
    if (outside.x > Xmax(box))
        MoveToX(outside, inside, Xmax(box));
    else if (outside.x < Xmin(box))
        MoveToX(outside, inside, Xmin(box));
}

// Cuts the part of p-q below x = c (keepAbove) or above it; false when all of it lies there.
bool CutAtX(CGePoint& p, CGePoint& q, double c, bool keepAbove)
{
    // Strict comparison: an end exactly on x = c is kept. When just one end is away the two x
    // differ, so the division in MoveToX is never by zero.
    const auto away = [c, keepAbove](const CGePoint& r) { return keepAbove ? r.x < c : r.x > c; };
    if (away(p) && away(q))
        return false;
    if (away(p))
        MoveToX(p, q, c);
    else if (away(q))
        MoveToX(q, p, c);
    return true;
}

// The same cut for y = c: an end on the line stays, and false means both ends lie beyond it.
bool CutAtY(CGePoint& p, CGePoint& q, double c, bool keepAbove)
{
    const auto away = [c, keepAbove](const CGePoint& r) { return keepAbove ? r.y < c : r.y > c; };
    if (away(p) && away(q))
        return false;
    if (away(p))
        MoveToY(p, q, c);
    else if (away(q))
        MoveToY(q, p, c);
    return true;
}
}  // namespace

// The box must already hold something, as its present bounds take part. A NaN coordinate leaves
// its bound unchanged, because std::min and std::max return their first argument when the
// comparison fails; the argument order matters.
void BoxTakeIn(CGeLine& box, const CGePoint& p)
{
    box.x1 = std::min(box.x1, p.x);
    box.y1 = std::min(box.y1, p.y);
    box.x2 = std::max(box.x2, p.x);
    box.y2 = std::max(box.y2, p.y);
}

void BoxMerge(CGeLine& into, const CGeLine& box)
{
    into.x1 = std::min(into.x1, box.x1);
    into.y1 = std::min(into.y1, box.y1);
    into.x2 = std::max(into.x2, box.x2);
    into.y2 = std::max(into.y2, box.y2);
}

// The caller sets first to true before its loop. The first box is taken over whole, so whatever
// was in `into` does not enter the union; if first is still true at the end, no box was gathered.
void BoxGather(CGeLine& into, const CGeLine& box, bool& first)
{
    if (first) {
        into = box;
        first = false;
    } else {
        BoxMerge(into, box);
    }
}

void PointsExtents(const CGePoint* points, size_t n, CGeLine& box)
{
    box = CGeLine{};
    if (n == 0)
        return;
    // Starting from the first point rather than from the default box keeps foreign coordinates
    // out: (3,4) and (1,9) give 1, 4, 3, 9. With n = 0 the points are not read.
    box = CGeLine{points[0].x, points[0].y, points[0].x, points[0].y};
    for (size_t i = 1; i < n; ++i)
        BoxTakeIn(box, points[i]);
}

void TriangleExtents(CGeLine& box, const CGePoint& a, const CGePoint& b, const CGePoint& c)
{
    const CGePoint corners[3] = {a, b, c};
    PointsExtents(corners, 3, box);
}

// Horizontal and vertical segments are tested against the closed box, so one lying wholly inside
// counts as crossing. An oblique segment must reach the border; one strictly inside gives false.
bool BoxCrossesSegment(const CGeLine& box, const CGeLine& seg)
{
    const double dx = seg.x2 - seg.x1;
    const double dy = seg.y2 - seg.y1;
    if (std::isnan(dx) || std::isnan(dy))
        return false;
    const double sxLo = std::min(seg.x1, seg.x2);
    const double sxHi = std::max(seg.x1, seg.x2);
    const double syLo = std::min(seg.y1, seg.y2);
    const double syHi = std::max(seg.y1, seg.y2);

    // Exact zero is what matters here: past this and the dx test both differences are non-zero, so
    // the divisions below are defined. A segment of no length also ends here and counts when its
    // point lies in the closed box.
    if (dy == 0.0) {
        if (!(seg.y1 >= Ymin(box) && seg.y1 <= Ymax(box)))
            return false;
        return sxLo <= Xmax(box) && sxHi >= Xmin(box);
    }
    if (dx == 0.0) {
        if (!(seg.x1 >= Xmin(box) && seg.x1 <= Xmax(box)))
            return false;
        return syLo <= Ymax(box) && syHi >= Ymin(box);
    }
    // Oblique: the first edge of the box the segment reaches decides, edges ymin, ymax, xmin, xmax in turn.
    for (const double ey : {Ymin(box), Ymax(box)}) {
        // Only an edge within the segment's own y range is tried, so the crossing lies on the
        // segment and not on its extension. For the box 0..10 and (-2,4) to (6,12), ymin is passed
        // over and ymax gives x = -2 + 6 * 8 / 8 = 4, a hit.
        if (ey >= syLo && ey <= syHi) {
            const double x = seg.x1 + (ey - seg.y1) * dx / dy;
            if (x >= Xmin(box) && x <= Xmax(box))
                return true;
        }
    }
    for (const double ex : {Xmin(box), Xmax(box)}) {
        if (ex >= sxLo && ex <= sxHi) {
            const double y = seg.y1 + (ex - seg.x1) * dy / dx;
            if (y >= Ymin(box) && y <= Ymax(box))
                return true;
        }
    }
    // A segment that runs exactly through two corners can have every edge crossing rounded just outside its
    // edge. It meets the border when it meets the closed box without lying strictly inside it.
    return ObliqueSegmentMeetsBorder(box, seg);
}

bool SegmentCrossesBox(const CGeLine& seg, const CGeLine& box) { return BoxCrossesSegment(box, seg); }

// Returns 0 when nothing is left, 1 when both ends were inside, 2 when only the start was moved, 3
// when only the end was moved and 4 when both ends lay outside but the segment passes through. The
// outputs are written only for a non-zero result. Clipping in place, with start as outStart and
// end as outEnd, works because moved ends are worked out in local copies.
int ClipSegmentToBox(const CGeLine& box, const CGePoint& start, const CGePoint& end, CGePoint& outStart,
                     CGePoint& outEnd)
{
    // Tested explicitly because std::min and std::max can drop a NaN and let the interval test
    // below succeed.
    if (std::isnan(start.x) || std::isnan(start.y) || std::isnan(end.x) || std::isnan(end.y))
        return 0;
    const bool xMeets = std::max(start.x, end.x) >= Xmin(box) && std::min(start.x, end.x) <= Xmax(box);
    const bool yMeets = std::max(start.y, end.y) >= Ymin(box) && std::min(start.y, end.y) <= Ymax(box);
    if (!xMeets || !yMeets)
        return 0;

    const bool startIn = InClosedBox(box, start);
    const bool endIn = InClosedBox(box, end);
    if (startIn && endIn) {
        outStart = start;
        outEnd = end;
        return 1;
    }
    if (startIn) {
        CGePoint e = end;
        BringOntoBorder(box, start, e);
        outStart = start;
        outEnd = e;
        return 3;
    }
    if (endIn) {
        CGePoint s = start;
        BringOntoBorder(box, end, s);
        outStart = s;
        outEnd = end;
        return 2;
    }

    // Overlapping intervals do not prove a hit when both ends are outside. With the box 0..10,
    // (-6,8) to (2,16) overlaps on both axes, but the cut at xmin moves p to (0,14), both ends are
    // then above ymax, and the result is 0. By contrast (-5,5) to (15,5) becomes (0,5) to (10,5)
    // with result 4.
    CGePoint p = start;
    CGePoint q = end;
    if (!CutAtX(p, q, Xmin(box), true) || WhollyBeyondABorder(box, p, q))
        return 0;
    if (!CutAtX(p, q, Xmax(box), false) || WhollyBeyondABorder(box, p, q))
        return 0;
    if (!CutAtY(p, q, Ymin(box), true) || WhollyBeyondABorder(box, p, q))
        return 0;
    if (!CutAtY(p, q, Ymax(box), false) || WhollyBeyondABorder(box, p, q))
        return 0;
    outStart = p;
    outEnd = q;
    return 4;
}

// Tests the pieces only, by the rules of BoxCrossesSegment, so a closed chain that surrounds the
// box without touching it gives false. Fewer than two points form no piece and also give false.
bool BoxCrossesPointChain(const CGeLine& box, const CGePoint* points, size_t n, bool closed)
{
    for (size_t i = 1; i < n; ++i)
        if (BoxCrossesSegment(box, CGeLine{points[i - 1].x, points[i - 1].y, points[i].x, points[i].y}))
            return true;
    if (closed && n > 1)
        return BoxCrossesSegment(box, CGeLine{points[n - 1].x, points[n - 1].y, points[0].x, points[0].y});
    return false;
}

bool PointStrictlyInsideBox(const CGeLine& box, const CGePoint& p)
{
    return p.x > Xmin(box) && p.x < Xmax(box) && p.y > Ymin(box) && p.y < Ymax(box);
}

// Each inner coordinate is held against both outer bounds, so the inner box may have its corners
// exchanged; the outer one may not. A shared edge gives false.
bool BoxStrictlyContainsBox(const CGeLine& outer, const CGeLine& inner)
{
    return inner.x1 > outer.x1 && inner.x1 < outer.x2 && inner.x2 > outer.x1 && inner.x2 < outer.x2 &&
           inner.y1 > outer.y1 && inner.y1 < outer.y2 && inner.y2 > outer.y1 && inner.y2 < outer.y2;
}

// A point on the grown border counts as outside: for the box 0..10 and margin 2, x = 12 is outside
// and 11.9 is not. Negating the inside test makes a NaN point outside too.
bool PointOutsideGrownBox(const CGeLine& box, const CGePoint& p, double margin)
{
    const bool inside = p.x > Xmin(box) - margin && p.x < Xmax(box) + margin && p.y > Ymin(box) - margin &&
                        p.y < Ymax(box) + margin;
    return !inside;
}

void NormaliseBox(CGeLine& box)
{
    if (box.x1 > box.x2)
        std::swap(box.x1, box.x2);
    if (box.y1 > box.y2)
        std::swap(box.y1, box.y2);
}

void NormalisedBox(const CGeLine& box, CGeLine& out)
{
    CGeLine b = box;
    NormaliseBox(b);
    out = b;
}

// Zero, negative and NaN factors are refused. The box 0..10 with factor 1.5 has centre 5 and half
// size 7.5, giving -2.5..12.5.
bool ScaleBoxAboutCentre(CGeLine& box, double factor)
{
    if (!(factor > 0.0))
        return false;
    const double cx = (box.x1 + box.x2) / 2.0;
    const double cy = (box.y1 + box.y2) / 2.0;
    const double hw = (box.x2 - box.x1) / 2.0 * factor;
    const double hh = (box.y2 - box.y1) / 2.0 * factor;
    box = CGeLine{cx - hw, cy - hh, cx + hw, cy + hh};
    return true;
}

// The copy is made before the factor is checked, so on false out holds the unscaled box.
bool ScaledBoxCopy(const CGeLine& box, CGeLine& out, double factor)
{
    out = box;
    return ScaleBoxAboutCentre(out, factor);
}

// A negative factor exchanges the bounds: x from 1 to 3 scaled by -1 about 0 becomes x1 = -1, x2 =
// -3. NormaliseBox is needed before such a box is tested.
void ScaleBoxAbout(CGeLine& box, const CGePoint& p, double sx, double sy)
{
    box.x1 = p.x + (box.x1 - p.x) * sx;
    box.x2 = p.x + (box.x2 - p.x) * sx;
    box.y1 = p.y + (box.y1 - p.y) * sy;
    box.y2 = p.y + (box.y2 - p.y) * sy;
}

void BoxFromCentre(CGeLine& box, const CGePoint& centre, double width, double height)
{
    box = CGeLine{centre.x - width / 2.0, centre.y - height / 2.0, centre.x + width / 2.0, centre.y + height / 2.0};
}

// h is half the side, so the square measures 2h each way, whereas BoxFromCentre takes full sizes.
void SquareBoxAround(CGeLine& box, const CGePoint& centre, double h)
{
    box = CGeLine{centre.x - h, centre.y - h, centre.x + h, centre.y + h};
}

void MoveBox(CGeLine& box, double dx, double dy)
{
    box.x1 += dx;
    box.x2 += dx;
    box.y1 += dy;
    box.y2 += dy;
}

void MoveBoxCentreTo(CGeLine& box, const CGePoint& p)
{
    MoveBox(box, p.x - (box.x1 + box.x2) / 2.0, p.y - (box.y1 + box.y2) / 2.0);
}

// Without aboutCentre x1 stays and x2 moves. For x from 2 to 6 and size 10 that gives 2..12, and
// about the centre -1..9.
bool SetBoxWidth(CGeLine& box, double size, bool aboutCentre)
{
    if (!(size > 0.0))
        return false;
    if (aboutCentre) {
        const double cx = (box.x1 + box.x2) / 2.0;
        box.x1 = cx - size / 2.0;
        box.x2 = cx + size / 2.0;
    } else {
        box.x2 = box.x1 + size;
    }
    return true;
}

// Works as SetBoxWidth does, with y1 as the bound that stays when aboutCentre is false.
bool SetBoxHeight(CGeLine& box, double size, bool aboutCentre)
{
    if (!(size > 0.0))
        return false;
    if (aboutCentre) {
        const double cy = (box.y1 + box.y2) / 2.0;
        box.y1 = cy - size / 2.0;
        box.y2 = cy + size / 2.0;
    } else {
        box.y2 = box.y1 + size;
    }
    return true;
}

// With keepSize the whole box moves; otherwise only the lower bound does, and it must stay
// strictly below x2.
bool SetBoxXmin(CGeLine& box, double value, bool keepSize)
{
    if (keepSize) {
        // Moving has no ordering test to refuse NaN, so it is caught here; in the other branch the
        // negated comparison does that.
        if (std::isnan(value))
            return false;
        MoveBox(box, value - box.x1, 0.0);
        // Adding value - x1 to x1 can round to a neighbour of value, so the bound is set exactly.
        box.x1 = value;
        return true;
    }
    if (!(value < box.x2))
        return false;
    box.x1 = value;
    return true;
}

bool SetBoxYmin(CGeLine& box, double value, bool keepSize)
{
    if (keepSize) {
        if (std::isnan(value))
            return false;
        MoveBox(box, 0.0, value - box.y1);
        box.y1 = value;
        return true;
    }
    if (!(value < box.y2))
        return false;
    box.y1 = value;
    return true;
}

// The new bound must be strictly above x1, so the width cannot become zero or negative, and NaN is
// refused.
bool SetBoxXmax(CGeLine& box, double value)
{
    if (!(value > box.x1))
        return false;
    box.x2 = value;
    return true;
}

bool SetBoxYmax(CGeLine& box, double value)
{
    if (!(value > box.y1))
        return false;
    box.y2 = value;
    return true;
}

// Moves the left side in by a and the right side in by b, provided more than `least` remains. For
// 0..10 with a = 2 and b = 3 the width left is 5: refused when least is 5, accepted as 2..7 when
// it is 4.
bool ShrinkBoxX(CGeLine& box, double a, double b, double least)
{
    const double lo = box.x1 + a;
    const double hi = box.x2 - b;
    if (!(hi - lo > least))
        return false;
    box.x1 = lo;
    box.x2 = hi;
    return true;
}

double BoxAspect(const CGeLine& box)
{
    const double h = box.y2 - box.y1;
    // A height that is zero, negative or NaN gives a large finite ratio instead of a division by
    // zero.
    if (!(h > 0.0))
        return 1e9;
    return (box.x2 - box.x1) / h;
}

double BoxDiagonal(const CGeLine& box)
{
    const double w = box.x2 - box.x1;
    const double h = box.y2 - box.y1;
    return std::sqrt(w * w + h * h);
}

// Carries the two stored corners round the centre as points, so an ordered box comes back with x1
// above x2: 0, 0, 4, 2 becomes 3, -1, 1, 3. Call NormaliseBox before using it in tests. The sizes
// are taken with their signs, so repeated turns go on correctly without normalising.
void RotateBoxQuarterCcw(CGeLine& box)
{
    const double cx = (box.x1 + box.x2) / 2.0;
    const double cy = (box.y1 + box.y2) / 2.0;
    const double w = box.x2 - box.x1;
    const double h = box.y2 - box.y1;
    box = CGeLine{cx + h / 2.0, cy - w / 2.0, cx - h / 2.0, cy + w / 2.0};
}

// Undoes RotateBoxQuarterCcw up to rounding. An ordered box comes back with y1 above y2: 0, 0, 4,
// 2 becomes 1, 3, 3, -1.
void RotateBoxQuarterCw(CGeLine& box)
{
    const double cx = (box.x1 + box.x2) / 2.0;
    const double cy = (box.y1 + box.y2) / 2.0;
    const double w = box.x2 - box.x1;
    const double h = box.y2 - box.y1;
    box = CGeLine{cx - h / 2.0, cy + w / 2.0, cx + h / 2.0, cy - w / 2.0};
}

// For an ordered box the corners run clockwise with y pointing up, starting at the lower left.
void BoxToCornerPoints(const CGeLine& box, CGePoint out[4])
{
    out[0] = CGePoint{box.x1, box.y1};
    out[1] = CGePoint{box.x1, box.y2};
    out[2] = CGePoint{box.x2, box.y2};
    out[3] = CGePoint{box.x2, box.y1};
}

// Even places hold the corners in the order of BoxToCornerPoints, and each odd place the middle of
// the side between its neighbours, the last one closing back to the first.
void BoxToEightPoints(const CGeLine& box, CGePoint out[8])
{
    const double cx = (box.x1 + box.x2) / 2.0;
    const double cy = (box.y1 + box.y2) / 2.0;
    out[0] = CGePoint{box.x1, box.y1};
    out[1] = CGePoint{box.x1, cy};
    out[2] = CGePoint{box.x1, box.y2};
    out[3] = CGePoint{cx, box.y2};
    out[4] = CGePoint{box.x2, box.y2};
    out[5] = CGePoint{box.x2, cy};
    out[6] = CGePoint{box.x2, box.y1};
    out[7] = CGePoint{cx, box.y1};
}

// The order x1, y1, x2, y2 must match ReadBox. The result reflects the stream's error flag, so an
// error already set before the call also gives false.
bool WriteBox(const CGeLine& box, VzStream& stream)
{
    const double values[4] = {box.x1, box.y1, box.x2, box.y2};
    for (const double v : values)
        StreamWrite(stream, &v, sizeof v);
    return !stream.error;
}

bool ReadBox(CGeLine& box, VzStream& stream)
{
    // Read into a local first, so a stream that fails part way leaves the caller's box untouched.
    // The corners are taken as stored, without putting them in order.
    CGeLine read;
    read.x1 = StreamReadDouble(stream);
    read.y1 = StreamReadDouble(stream);
    read.x2 = StreamReadDouble(stream);
    read.y2 = StreamReadDouble(stream);
    if (stream.error)
        return false;
    box = read;
    return true;
}
