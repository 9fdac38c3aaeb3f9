#include "foundation/geometry/hatch_scan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/qy_list.h"

CGeHatchParams::CGeHatchParams(double spacing, double angle, double margin)
    : spacing(spacing), angle(angle), margin(margin) {}

void CGeHatchParams::Clear() { *this = CGeHatchParams(); }

namespace {

// Scan lines stop this far above (or below) the highest point less the end margin, depending on whether an
// end margin is in force.
constexpr double kEndSlack = 9.7e-5;
constexpr double kEndMarginThreshold = 1.94e-4;

// Crossings of horizontal lines with a fixed set of segments, asked for at rising heights. Segments enter an
// active set when the line reaches their lower end and leave it once it reaches their upper end, so that
// each line looks only at the segments spanning it.
class ScanCrossings {
public:
    explicit ScanCrossings(const std::vector<CGeLine>& segments) : segs(segments) {
        for (size_t i = 0; i < segs.size(); ++i)
            if (segs[i].y1 != segs[i].y2)  // horizontal segments never cross
                byLow.push_back(i);
        std::sort(byLow.begin(), byLow.end(), [&](size_t a, size_t b) { return Low(a) < Low(b); });
    }

    // The crossings of the line at height y, sorted by x, at most kHatchMaxCrossings of them (those of the
    // earliest segments; the excess is dropped) and rounded down to an even number.
    void At(double y, std::vector<double>& xs) {
        if (y < lastY) {  // heights only rise in a scan; start over otherwise
            nextLow = 0;
            active.clear();
        }
        lastY = y;
        while (nextLow < byLow.size() && Low(byLow[nextLow]) <= y)
            active.push_back(byLow[nextLow++]);
        found.clear();
        for (size_t k = 0; k < active.size();) {
            const CGeLine& s = segs[active[k]];
            if (std::max(s.y1, s.y2) <= y) {  // passed for good
                active[k] = active.back();
                active.pop_back();
                continue;
            }
            found.push_back({CrossingX(s, y), active[k]});
            ++k;
        }
        if (found.size() > kHatchMaxCrossings) {
            std::nth_element(found.begin(), found.begin() + kHatchMaxCrossings, found.end(),
                             [](const Found& a, const Found& b) { return a.segment < b.segment; });
            found.resize(kHatchMaxCrossings);
        }
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.x < b.x || (a.x == b.x && a.segment < b.segment);
        });
        const size_t even = found.size() & ~size_t{1};
        xs.clear();
        for (size_t i = 0; i < even; ++i)
            xs.push_back(found[i].x);
    }

private:
    struct Found {
        double x;
        size_t segment;
    };

    double Low(size_t i) const { return std::min(segs[i].y1, segs[i].y2); }

    // x where the segment meets height y (taken exactly at an end the line passes through).
    static double CrossingX(const CGeLine& s, double y) {
        if (y == s.y1)
            return s.x1;
        if (y == s.y2)
            return s.x2;
        const double t = (y - s.y1) / (s.y2 - s.y1);
        return s.x1 + t * (s.x2 - s.x1);
    }

    const std::vector<CGeLine>& segs;
    std::vector<size_t> byLow;
    size_t nextLow = 0;
    std::vector<size_t> active;
    std::vector<Found> found;
    double lastY = -std::numeric_limits<double>::infinity();
};

// Collects the hatch lines of one call, up to the line limit.
struct LineSink {
    CQyList& lines;
    size_t count = 0;

    bool Full() const { return count >= kHatchMaxLines; }
    void Add(double xa, double xb, double y) {
        AppendLineItem(lines, CGePoint{xa, y}, CGePoint{xb, y}, 0);
        ++count;
    }
};

// A hatch line from a to b (either order) with the trims applied at the smaller-x and larger-x ends.
void TrimmedEnds(double a, double b, const CGeHatchParams& p, double& ta, double& tb) {
    if (a <= b) {
        ta = a + p.leftTrim;
        tb = b - p.rightTrim;
    } else {
        ta = a - p.rightTrim;
        tb = b + p.leftTrim;
    }
}

// Plain hatching of one scan line: the crossings paired in the line's direction.
void PlainScanLine(const std::vector<double>& xs, bool increasing, double y, const CGeHatchParams& p,
                   LineSink& sink) {
    const size_t n = xs.size();
    const double trims = p.leftTrim + p.rightTrim;
    for (size_t i = 0; i + 1 < n && !sink.Full(); i += 2) {
        const double a = increasing ? xs[i] : xs[n - 1 - i];
        const double b = increasing ? xs[i + 1] : xs[n - 2 - i];
        const double len = std::fabs(b - a);
        if (!(len > 0.0) || !(len - trims > 0.0))
            continue;
        double ta = 0.0, tb = 0.0;
        TrimmedEnds(a, b, p, ta, tb);
        sink.Add(ta, tb, y);
    }
}

// One end of an inside interval of one of the three lines: +1 where the line enters the area (in x
// order), -1 where it leaves it.
struct Event {
    double x;
    int mark;
};

// Hatching with a margin R for one scan line: the spans where the scan line (pulled in by R at the ends of
// each of its inside intervals) and both offset lines at y + R and y - R are inside the area.
void MarginScanLine(const std::vector<double>& scan, const std::vector<double>& upper,
                    const std::vector<double>& lower, bool increasing, double y, const CGeHatchParams& p,
                    std::vector<Event>& events, LineSink& sink) {
    const double r = p.margin;
    events.clear();
    for (size_t i = 0; i < scan.size(); ++i)
        events.push_back(i % 2 == 0 ? Event{scan[i] + r, 1} : Event{scan[i] - r, -1});
    for (const std::vector<double>* line : {&upper, &lower})
        for (size_t i = 0; i < line->size(); ++i)
            events.push_back(Event{(*line)[i], i % 2 == 0 ? 1 : -1});
    if (events.size() < 6)
        return;
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.x < b.x; });

    const double trims = p.leftTrim + p.rightTrim;
    int depth = 0;
    double spanStart = 0.0;
    const size_t n = events.size();
    for (size_t k = 0; k < n && !sink.Full(); ++k) {
        const Event& e = events[increasing ? k : n - 1 - k];
        // Read in the sweep direction, an interval's right end is where a leftward sweep enters it.
        const int step = increasing ? e.mark : -e.mark;
        if (step > 0) {
            if (++depth == 3)
                spanStart = e.x;
            continue;
        }
        if (depth-- != 3)
            continue;
        const double len = std::fabs(e.x - spanStart);
        if (!(len > r / 2.0) || !(len - trims > r / 2.0))
            continue;
        double ta = 0.0, tb = 0.0;
        TrimmedEnds(spanStart, e.x, p, ta, tb);
        sink.Add(ta, tb, y);
    }
}

bool AllFinite(const CGeHatchParams& p) {
    for (double v : {p.spacing, p.angle, p.margin, p.leftTrim, p.rightTrim, p.firstOffset, p.endMargin})
        if (!std::isfinite(v))
            return false;
    return true;
}

// The scan of HatchPolygons over segments already in the rotated frame.
size_t HatchSegments(const CGeHatchParams& p, const std::vector<CGeLine>& segs, CQyList& lines,
                     bool rotateBack) {
    lines.Clear();
    if (!AllFinite(p) || !(p.spacing > 0.0) || p.margin < 0.0 || segs.empty())
        return 0;
    CGeLine box{segs[0].x1, segs[0].y1, segs[0].x1, segs[0].y1};
    for (const CGeLine& s : segs) {
        if (!std::isfinite(s.x1) || !std::isfinite(s.y1) || !std::isfinite(s.x2) || !std::isfinite(s.y2))
            return 0;
        BoxTakeIn(box, s.Start());
        BoxTakeIn(box, s.End());
    }

    double y = p.firstOffset > 0.0 ? box.y1 + p.firstOffset : box.y1 + p.spacing;
    if (p.firstOffset == 0.0)
        y += p.margin;
    const double yEnd = p.endMargin > kEndMarginThreshold ? box.y2 - p.endMargin + kEndSlack
                                                          : box.y2 - p.endMargin - kEndSlack;
    // Above the highest point a scan line meets nothing, so the scan can end there as well.
    const double yStop = std::min(yEnd, box.y2);
    // The number of scan lines is known before scanning: refuse a spacing that would make an absurd number
    // of them, or that is too small to move the line at these coordinates at all.
    double scanLines = 1.0;
    if (y <= yStop) {
        scanLines = std::floor((yStop - y) / p.spacing) + 1.0;
        const double big = std::max(std::fabs(y), std::fabs(yStop)) + p.margin;
        if (!(scanLines <= static_cast<double>(kHatchMaxScanLines)) || big + p.spacing == big)
            return 0;
    }
    // One more than computed, for the rounding of y += spacing.
    const size_t maxScanLines = static_cast<size_t>(scanLines) + 1;

    LineSink sink{lines};
    ScanCrossings scan(segs);
    std::vector<double> xs;
    if (p.margin == 0.0) {
        for (size_t k = 0; k < maxScanLines && !sink.Full(); ++k, y += p.spacing) {
            if (k > 0 && y > yEnd)
                break;
            scan.At(y, xs);
            PlainScanLine(xs, k % 2 == 0, y, p, sink);
        }
    } else {
        ScanCrossings upperScan(segs);
        ScanCrossings lowerScan(segs);
        std::vector<double> upper;
        std::vector<double> lower;
        std::vector<Event> events;
        for (size_t k = 0; k < maxScanLines && !sink.Full(); ++k, y += p.spacing) {
            if (k > 0 && y > yEnd)
                break;
            scan.At(y, xs);
            upperScan.At(y + p.margin, upper);
            lowerScan.At(y - p.margin, lower);
            MarginScanLine(xs, upper, lower, k % 2 == 1, y, p, events, sink);
        }
    }
    if (sink.count > 0 && p.angle != 0.0 && rotateBack)
        RotateLineList(lines, p.angle);
    return sink.count;
}

}  // namespace

std::vector<CGeLine> LineListSegments(const CQyList& list) {
    std::vector<CGeLine> segs;
    for (const CQyObject* o = list.GetFirst(); o; o = o->GetNextItem())
        if (const auto* item = dynamic_cast<const CItemLine*>(o))
            segs.push_back(static_cast<const CGeLine&>(*item));
    return segs;
}

size_t HatchPolygons(const CGeHatchParams& params, const CQyList& boundary, CQyList& lines, bool rotateBack) {
    // The segments are copied first, so the boundary may even be the output list.
    const std::vector<CGeLine> segs = LineListSegments(boundary);
    return HatchSegments(params, segs, lines, rotateBack);
}

size_t GenerateHatchLines(const CGeHatchParams& params, const VzDrawBuffer& buffer, CQyList& lines,
                          CQyList* boundaryOut) {
    CQyList boundary;
    const uint64_t total = std::min<uint64_t>(buffer.pointCount, buffer.points.size());
    const uint64_t runs = std::min<uint64_t>(buffer.runCount, buffer.runLengths.size());
    for (uint64_t r = 0, start = 0; r < runs; ++r) {
        // The points of each run follow those of the previous one, skipped runs included.
        const uint64_t n = std::min<uint64_t>(buffer.runLengths[r], total - start);
        const CGePoint* pts = buffer.points.data() + start;
        start += n;
        if (!(buffer.runFlags[r] & kRunClosed) || n < 2)
            continue;
        for (uint64_t i = 1; i < n; ++i)
            AppendLineItem(boundary, pts[i - 1], pts[i], 0);
        AppendLineItem(boundary, pts[n - 1], pts[0], 0);
    }
    if (params.angle != 0.0)
        RotateLineList(boundary, -params.angle);
    if (boundaryOut)
        CopyLineList(*boundaryOut, boundary);
    return HatchSegments(params, LineListSegments(boundary), lines, boundaryOut == nullptr);
}

size_t HatchPolygonList(const CGeHatchParams& params, const PolygonList& polygons, CQyList& lines) {
    CQyList boundary;
    PolygonListToLineList(polygons, boundary);
    if (params.angle != 0.0)
        RotateLineList(boundary, -params.angle);
    return HatchSegments(params, LineListSegments(boundary), lines, true);
}
