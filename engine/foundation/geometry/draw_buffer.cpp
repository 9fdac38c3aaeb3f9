#include "foundation/geometry/draw_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"
#include "foundation/transform_chain.h"

// ---- allocation and emptying ----

void VzDrawBuffer::Allocate(uint64_t pointCap, uint64_t runCap) {
    if (pointCap < kMinPointCapacity)
        pointCap = kDefaultPointCapacity;
    if (runCap == 0)
        runCap = kDefaultRunCapacity;
    Free();
    points.resize(pointCap + kSparePoints);
    runLengths.resize(runCap + kSpareRuns);
    runFlags.resize(runCap + kSpareRuns);
    pointCapacity = pointCap;
    runCapacity = runCap;
    Reset();
}

void VzDrawBuffer::Reset() {
    pointCount = 0;
    runCount = 0;
    viewWords[0] = 0;
    viewWords[1] = 0;
    // Only the sub-buffers a writer may have touched: emptying all 500 for every entity would cost more
    // than drawing most entities.
    const uint64_t touched = std::max<uint64_t>(subBuffersInUse, currentSubBuffer < 0 ? 0 : currentSubBuffer + 1);
    for (uint64_t i = 0; i < touched && i < subBuffers.size(); ++i)
        subBuffers[i].Reset();
    subBuffersInUse = 0;
    currentSubBuffer = -1;
}

void VzDrawBuffer::AllocateSubBuffers(size_t count, uint64_t subPointCap, uint64_t subRunCap) {
    std::vector<VzDrawBuffer>().swap(subBuffers);
    subBuffers.resize(count);
    for (VzDrawBuffer& sub : subBuffers)
        sub.Allocate(subPointCap, subRunCap);
    subBuffersInUse = 0;
    currentSubBuffer = -1;
}

size_t VzDrawBuffer::PointSetCount() const {
    return subBuffersInUse == 0 ? 1 : static_cast<size_t>(std::min<uint64_t>(subBuffersInUse, subBuffers.size()));
}

const VzDrawBuffer& VzDrawBuffer::PointSet(size_t index) const {
    return subBuffersInUse == 0 || index >= subBuffers.size() ? *this : subBuffers[index];
}

void VzDrawBuffer::Free() {
    // Released for real: a buffer that only dropped its pointers would keep the memory.
    decltype(points)().swap(points);
    decltype(runLengths)().swap(runLengths);
    decltype(runFlags)().swap(runFlags);
    pointCapacity = 0;
    runCapacity = 0;
    pointCount = 0;
    runCount = 0;
    std::vector<VzDrawBuffer>().swap(subBuffers);
    subBuffersInUse = 0;
    currentSubBuffer = -1;
}

void VzDrawBuffer::ClearHeader() {
    Free();
    for (uint64_t& w : viewWords)
        w = 0;
}

bool VzDrawBuffer::GrowFor(uint64_t n) {
    if (pointCapacity == 0 || n == 0 || runCount >= runCapacity || pointCount > pointCapacity)
        return false;
    // AddPoints takes a run only while it stays below the capacity.
    if (n < pointCapacity - pointCount)
        return true;
    const uint64_t capacity = std::max(2 * pointCapacity, pointCount + n + 1);
    points.resize(capacity + kSparePoints);
    pointCapacity = capacity;
    return true;
}

// ---- filling ----

bool VzDrawBuffer::HasRoomFor(uint64_t n) const {
    return runCount < runCapacity && pointCount <= pointCapacity && n <= pointCapacity - pointCount;
}

void VzDrawBuffer::PushRun(const CGePoint* pts, uint64_t n, uint8_t flag) {
    std::copy(pts, pts + n, points.begin() + static_cast<std::ptrdiff_t>(pointCount));
    pointCount += n;
    runLengths[runCount] = n;
    runFlags[runCount] = flag;
    ++runCount;
}

bool VzDrawBuffer::AddPoint(const CGePoint& p) {
    if (!HasRoomFor(1))
        return false;
    PushRun(&p, 1, 0);
    return true;
}

bool VzDrawBuffer::AddSegment(const CGePoint& p1, const CGePoint& p2) {
    if (!HasRoomFor(2))
        return false;
    const CGePoint pts[2] = {p1, p2};
    PushRun(pts, 2, 0);
    return true;
}

bool VzDrawBuffer::AddPoints(const CGePoint* pts, size_t n, uint8_t flag) {
    // A run that would reach the capacity is refused whole.
    if (!pts || n == 0 || !HasRoomFor(n) || pointCount + n >= pointCapacity)
        return false;
    PushRun(pts, n, flag);
    return true;
}

bool VzDrawBuffer::AddVertexList(const CGePolyline& polyline, uint8_t flag) {
    if (!HasRoomFor(1) || !polyline.First())
        return false;
    uint64_t n = 0;
    for (const CGeVertex* v = polyline.First(); v && pointCount + n < pointCapacity; v = v->Next())
        points[pointCount + n++] = v->Point();
    pointCount += n;
    runLengths[runCount] = n;
    runFlags[runCount] = flag;
    ++runCount;
    return true;
}

size_t VzDrawBuffer::AddPolygons(const PolygonList& polygons, uint32_t options) {
    const bool filledGroup = (options & kRunFilled) != 0;
    const uint8_t plainFlag = static_cast<uint8_t>(options & kRunClosed);
    size_t added = 0;
    uint64_t lastRun = 0;
    for (const CQyObject* o = polygons.GetFirst(); o; o = o->GetNextItem()) {
        if (runCount >= runCapacity || pointCount >= pointCapacity)
            break;
        if (!IsPolygonItem(o))
            continue;
        const auto* item = static_cast<const CItemPline*>(o);
        uint8_t flag = plainFlag;
        if (filledGroup)
            flag = static_cast<uint8_t>(kRunClosed | kRunFilled | (added == 0 ? kRunGroupFirst : 0));
        if (!AddVertexList(*item, flag))
            continue;  // an item without vertices makes no run
        lastRun = runCount - 1;
        ++added;
    }
    // The group's last flag goes on the run really added last, so that a group cut short by the
    // capacities is still closed for the painter.
    if (filledGroup && added > 0)
        runFlags[lastRun] = static_cast<uint8_t>(runFlags[lastRun] | kRunGroupLast);
    return added;
}

bool VzDrawBuffer::Append(const VzDrawBuffer& other) {
    if (&other == this)
        return false;
    const uint64_t otherPoints = std::min<uint64_t>(other.pointCount, other.points.size());
    const uint64_t otherRuns = std::min<uint64_t>(other.runCount, other.runLengths.size());
    if (pointCount > pointCapacity || otherPoints >= pointCapacity - pointCount)
        return false;
    if (runCount > runCapacity || otherRuns >= runCapacity - runCount)
        return false;
    std::copy(other.points.begin(), other.points.begin() + static_cast<std::ptrdiff_t>(otherPoints),
              points.begin() + static_cast<std::ptrdiff_t>(pointCount));
    std::copy(other.runLengths.begin(), other.runLengths.begin() + static_cast<std::ptrdiff_t>(otherRuns),
              runLengths.begin() + static_cast<std::ptrdiff_t>(runCount));
    std::copy(other.runFlags.begin(), other.runFlags.begin() + static_cast<std::ptrdiff_t>(otherRuns),
              runFlags.begin() + static_cast<std::ptrdiff_t>(runCount));
    pointCount += otherPoints;
    runCount += otherRuns;
    return true;
}

bool VzDrawBuffer::AddWideSegment(const CGePoint& p1, const CGePoint& p2, double width) {
    if (!(width > 0.0) || !HasRoomFor(4))
        return false;
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    const double len = std::hypot(dx, dy);
    // A zero-length segment takes the direction 0, so its normal is +y.
    const double nx = len > 0.0 ? -dy / len : 0.0;
    const double ny = len > 0.0 ? dx / len : 1.0;
    const double ox = nx * width / 2.0;
    const double oy = ny * width / 2.0;
    const CGePoint quad[4] = {{p1.x - ox, p1.y - oy}, {p1.x + ox, p1.y + oy}, {p2.x + ox, p2.y + oy},
                              {p2.x - ox, p2.y - oy}};
    PushRun(quad, 4, kRunWideOutline);
    return true;
}

namespace {

// Offset of a wide polyline at one vertex for a half width of 1: the unit direction scaled by the miter
// factor. Ends of an open polyline take the perpendicular of their segment; other vertices the bisector of
// the corner, the factor 1 / cos(|alpha/2 - pi/2|) limited to 10, falling back to the perpendicular of the
// incoming segment when the corner is too sharp for that (factor above 100, or a zero cosine).
CGePoint WideOffsetDirection(const CGePoint* pts, size_t n, size_t i, bool closed) {
    auto perpendicular = [](const CGePoint& from, const CGePoint& to) {
        const double a = VectorAngle(to.x - from.x, to.y - from.y) + std::numbers::pi / 2.0;
        return CGePoint{std::cos(a), std::sin(a)};
    };
    if (!closed && i == 0)
        return perpendicular(pts[0], pts[1]);
    if (!closed && i == n - 1)
        return perpendicular(pts[n - 2], pts[n - 1]);
    const CGePoint& prev = pts[i == 0 ? n - 1 : i - 1];
    const CGePoint& here = pts[i];
    const CGePoint& next = pts[i + 1 == n ? 0 : i + 1];
    const double toNext = VectorAngle(next.x - here.x, next.y - here.y);
    const double toPrev = VectorAngle(prev.x - here.x, prev.y - here.y);
    const double alpha = NormalizeAngle(toPrev - toNext);
    const double c = std::cos(std::fabs(alpha / 2.0 - std::numbers::pi / 2.0));
    double f = c != 0.0 ? 1.0 / c : 0.0;
    if (c == 0.0 || f > 100.0)
        return perpendicular(prev, here);
    if (f > 10.0)
        f = 10.0;
    const double dir = toNext + alpha / 2.0;
    return CGePoint{std::cos(dir) * f, std::sin(dir) * f};
}

// The outline of one wide segment, in drawing order: its start a moved both ways by ha along the offset
// direction oa, then its end b moved both ways by hb along ob.
std::array<CGePoint, 4> WideQuad(const CGePoint& a, const CGePoint& oa, double ha, const CGePoint& b,
                                 const CGePoint& ob, double hb) {
    return {CGePoint{a.x - oa.x * ha, a.y - oa.y * ha}, CGePoint{a.x + oa.x * ha, a.y + oa.y * ha},
            CGePoint{b.x + ob.x * hb, b.y + ob.y * hb}, CGePoint{b.x - ob.x * hb, b.y - ob.y * hb}};
}

// The shared points a wide polyline is drawn from, bounded by the buffer's capacity.
size_t SharedPolylineCount() {
    return std::min<size_t>(GeState().SharedPointCount, GeLibraryState::kSharedPointCapacity);
}

// True when the half width is to be drawn thin: a device scale is given and the half width spans fewer
// than two device steps through the chain.
bool IsThin(double halfWidth, const TransformLink* chain, double deviceScale) {
    return deviceScale > 0.0 &&
           LengthToDeviceSteps(halfWidth, chain, deviceScale) < VzDrawBuffer::kThinDeviceSteps;
}

}  // namespace

size_t VzDrawBuffer::AddWidePolyline(bool closed, double width, const TransformLink* chain, double deviceScale) {
    const size_t n = SharedPolylineCount();
    const CGePoint* pts = GeState().SharedPointBuffer;
    if (n < 2)
        return 0;
    const double half = width / 2.0;
    // No width (or no usable one) is drawn as the thin line itself.
    if (!(half > 0.0) || IsThin(half, chain, deviceScale))
        return AddPoints(pts, n, closed ? kRunClosed : 0) ? 1 : 0;
    const size_t segments = closed ? n : n - 1;
    size_t added = 0;
    CGePoint startOffset = WideOffsetDirection(pts, n, 0, closed);
    for (size_t s = 0; s < segments; ++s) {
        const size_t a = s;
        const size_t b = s + 1 == n ? 0 : s + 1;
        const CGePoint endOffset = WideOffsetDirection(pts, n, b, closed);
        const auto quad = WideQuad(pts[a], startOffset, half, pts[b], endOffset, half);
        if (!HasRoomFor(4))
            break;
        PushRun(quad.data(), 4, kRunWideOutline);
        ++added;
        startOffset = endOffset;
    }
    return added;
}

size_t VzDrawBuffer::AddWidePolylineTapered(bool closed, const double* widthPairs, size_t pairCount,
                                            const TransformLink* chain, double deviceScale) {
    const size_t n = SharedPolylineCount();
    const CGePoint* pts = GeState().SharedPointBuffer;
    if (n < 2 || !widthPairs || pairCount < n)
        return 0;
    // Half widths per point, incoming then outgoing; widths not above 0 (or not numbers) have none, and a
    // point whose two half widths are both thin collapses to itself.
    auto halfWidth = [&](size_t i, int which) {
        const double h = widthPairs[2 * i + static_cast<size_t>(which)] / 2.0;
        return h > 0.0 ? h : 0.0;
    };
    auto collapsed = [&](size_t i) {
        return IsThin(halfWidth(i, 0), chain, deviceScale) && IsThin(halfWidth(i, 1), chain, deviceScale);
    };
    const size_t segments = closed ? n : n - 1;
    size_t added = 0;
    for (size_t s = 0; s < segments; ++s) {
        const size_t a = s;
        const size_t b = s + 1 == n ? 0 : s + 1;
        const double ha = collapsed(a) ? 0.0 : halfWidth(a, 1);
        const double hb = collapsed(b) ? 0.0 : halfWidth(b, 0);
        if (ha == 0.0 && hb == 0.0) {
            if (!AddSegment(pts[a], pts[b]))
                break;
            ++added;
            continue;
        }
        const CGePoint oa = WideOffsetDirection(pts, n, a, closed);
        const CGePoint ob = WideOffsetDirection(pts, n, b, closed);
        const auto quad = WideQuad(pts[a], oa, ha, pts[b], ob, hb);
        if (!HasRoomFor(4))
            break;
        PushRun(quad.data(), 4, kRunWideOutline);
        ++added;
    }
    return added;
}

// ---- reading ----

namespace {

// Walks the runs that lie within the point count: fn(first point, number of points, flag).
template <typename Fn>
void ForEachRun(const VzDrawBuffer& b, Fn&& fn) {
    const uint64_t total = std::min<uint64_t>(b.pointCount, b.points.size());
    const uint64_t runs = std::min<uint64_t>(b.runCount, b.runLengths.size());
    uint64_t start = 0;
    for (uint64_t r = 0; r < runs && start < total; ++r) {
        const uint64_t n = std::min<uint64_t>(b.runLengths[r], total - start);
        if (!fn(b.points.data() + start, n, b.runFlags[r]))
            return;
        start += n;
    }
}

}  // namespace

uint64_t VzDrawBuffer::RunStart(uint64_t run) const {
    const uint64_t total = std::min<uint64_t>(pointCount, points.size());
    const uint64_t runs = std::min<uint64_t>({run, runCount, runLengths.size()});
    uint64_t start = 0;
    for (uint64_t r = 0; r < runs && start < total; ++r)
        start += std::min<uint64_t>(runLengths[r], total - start);
    return start;
}

uint64_t VzDrawBuffer::RunPointCount(uint64_t run) const {
    if (run >= runCount || run >= runLengths.size())
        return 0;
    const uint64_t total = std::min<uint64_t>(pointCount, points.size());
    const uint64_t start = RunStart(run);
    return std::min<uint64_t>(runLengths[run], total - start);
}

size_t VzDrawBuffer::AppendRunTo(CGePolyline& polyline, uint64_t run, double tolerance) const {
    const uint64_t n = RunPointCount(run);
    if (n == 0)
        return 0;
    return polyline.AppendBufferRun(points.data() + RunStart(run), n, tolerance);
}

bool VzDrawBuffer::FirstPoint(CGePoint& p) const {
    if (pointCount == 0 || points.empty())
        return false;
    p = points[0];
    return true;
}

bool VzDrawBuffer::LastPoint(CGePoint& p) const {
    const uint64_t total = std::min<uint64_t>(pointCount, points.size());
    if (total == 0)
        return false;
    p = points[total - 1];
    return true;
}

void VzDrawBuffer::GetExtents(CGeLine& box) const {
    const uint64_t total = std::min<uint64_t>(pointCount, points.size());
    PointsExtents(points.data(), static_cast<size_t>(total), box);
}

double VzDrawBuffer::Area() const {
    double total = 0.0;
    ForEachRun(*this, [&](const CGePoint* p, uint64_t n, uint8_t) {
        if (n > 2) {
            for (uint64_t i = 0; i < n; ++i) {
                const CGePoint& prev = p[i == 0 ? n - 1 : i - 1];
                const CGePoint& next = p[i + 1 == n ? 0 : i + 1];
                total += p[i].x * (prev.y - next.y);
            }
        }
        return true;
    });
    return std::fabs(total) / 2.0;
}

double VzDrawBuffer::Length() const {
    double total = 0.0;
    ForEachRun(*this, [&](const CGePoint* p, uint64_t n, uint8_t flag) {
        if (n >= 2) {
            for (uint64_t i = 1; i < n; ++i)
                total += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
            if (flag & kRunClosed)
                total += std::hypot(p[0].x - p[n - 1].x, p[0].y - p[n - 1].y);
        }
        return true;
    });
    return total;
}

int VzDrawBuffer::ContainsPoint(const CGePoint& p, bool parity, bool reportBoundary) const {
    const double tol = GeState().PointTolerance;
    int result = kDrawBufferOutside;
    bool boundaryHit = false;
    ForEachRun(*this, [&](const CGePoint* q, uint64_t n, uint8_t) {
        if (n <= 2)
            return true;
        bool inside = false;
        bool onBoundary = false;
        // Edges taken cyclically, the first from the last point to the first.
        for (uint64_t i = 0; i < n; ++i) {
            const CGePoint& s = q[i == 0 ? n - 1 : i - 1];
            const CGePoint& e = q[i];
            if (p.x > s.x && p.x > e.x)
                continue;
            // Each edge holds its lower end and not its upper one, so that a vertex level with the point
            // counts once where the boundary passes through and twice or not at all where it turns back.
            const bool straddles = (s.y <= p.y && p.y < e.y) || (e.y <= p.y && p.y < s.y);
            if (!straddles)
                continue;
            const double x = s.x == e.x ? s.x : s.x + (p.y - s.y) * (e.x - s.x) / (e.y - s.y);
            if (std::fabs(x - p.x) <= tol) {
                onBoundary = true;
                break;
            }
            if (x > p.x)
                inside = !inside;
        }
        if (onBoundary) {
            if (reportBoundary) {
                boundaryHit = true;
                return false;
            }
            return true;  // a run through the point does not contain it
        }
        if (inside) {
            if (!parity) {
                result = kDrawBufferInside;
                return false;
            }
            result = result == kDrawBufferInside ? kDrawBufferOutside : kDrawBufferInside;
        }
        return true;
    });
    return boundaryHit ? kDrawBufferOnBoundary : result;
}

bool VzDrawBuffer::CrossesBox(const CGeLine& box) const {
    bool hit = false;
    ForEachRun(*this, [&](const CGePoint* p, uint64_t n, uint8_t flag) {
        hit = BoxCrossesPointChain(box, p, static_cast<size_t>(n), (flag & kRunClosed) != 0);
        return !hit;
    });
    return hit;
}

// ---- transforming and converting ----

void VzDrawBuffer::Transform(const TransformLink* chain) {
    if (!chain)
        return;
    const uint64_t total = std::min<uint64_t>(pointCount, points.size());
    for (uint64_t i = 0; i < total; ++i)
        MapThroughChain(chain, points[i].x, points[i].y);
}

void VzDrawBuffer::Reverse() {
    const uint64_t total = std::min<uint64_t>(pointCount, points.size());
    const uint64_t runs = std::min<uint64_t>(runCount, runLengths.size());
    std::reverse(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(total));
    std::reverse(runLengths.begin(), runLengths.begin() + static_cast<std::ptrdiff_t>(runs));
    std::reverse(runFlags.begin(), runFlags.begin() + static_cast<std::ptrdiff_t>(runs));
}

size_t VzDrawBuffer::ToPolygonList(PolygonList& polygons) const {
    size_t runs = 0;
    // Every run makes an item, even one that the point count leaves without points.
    const uint64_t total = std::min<uint64_t>(pointCount, points.size());
    const uint64_t runTotal = std::min<uint64_t>(runCount, runLengths.size());
    uint64_t start = 0;
    for (uint64_t r = 0; r < runTotal; ++r) {
        const uint64_t n = std::min<uint64_t>(runLengths[r], total - start);
        auto* item = new CItemPline((runFlags[r] & kRunItemMark) ? 1 : 0);
        // The run's points as plain vertices under the repeat rule of AddVertex (PointTolerance).
        item->AppendBufferRun(points.data() + start, n, -1.0);
        item->closed = (runFlags[r] & kRunClosed) ? 1 : 0;
        polygons.Append(item);
        start += n;
        ++runs;
    }
    return runs;
}

int VzDrawBuffer::SegmentsPerTurn(int resolution, double radius, std::initializer_list<VzTurnDetail> detail) const {
    constexpr int kFinest = 512;
    if (segmentCount > 0)
        return segmentCount;
    if (segmentCount == 0 || scale == 0.0)
        return resolution;
    if (scale < 0.0)
        return kFinest;
    const uint64_t steps = LengthToDeviceSteps(radius, chain, scale);
    for (const VzTurnDetail& d : detail)
        if (steps <= d.upToSteps)
            return d.segments;
    return kFinest;
}
