// Breaking round curves at points: circles and arcs into arcs, ellipses and elliptic arcs into elliptic
// arcs. The pieces meet where the break points fall on the curve and together run its whole length.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "database/block.h"
#include "database/break_edit.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/polyline.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The least sweep of a piece: an arc refuses anything smaller, and an elliptic arc this near nothing (or a
// whole turn) would be taken for a whole ellipse. Break places closer than this are one place.
constexpr double kLeastSweep = 1e-4;
// Segments of the outline on which a break point finds its place along an ellipse.
constexpr int kEllipseOutlineSegments = 512;

// A round curve as a break walks it: directions from its centre (measured from its first axis) starting at
// `start` and running `size` radians counter-clockwise (sign 1) or clockwise (sign -1). A ring has no ends:
// it starts at its first break point.
struct RoundRun {
    double start = 0.0;
    double size = kTwoPi;
    double sign = 1.0;
    bool ring = false;
};

// The angle from the run's start to a direction, in the running sense, in [0, 2pi).
double RunAngle(const RoundRun& run, double direction) {
    double m = std::fmod(run.sign * (direction - run.start), kTwoPi);
    if (m < 0.0)
        m += kTwoPi;
    return m < kTwoPi ? m : 0.0;
}

// The angles along the run where consecutive pieces meet, both ends included; fewer than 3 when no point
// lies inside the curve. A direction outside an arc's sweep counts as the nearer end (by angle), so it cuts
// nothing.
std::vector<double> RunCuts(const RoundRun& run, const std::vector<double>& directions) {
    std::vector<BreakPosition> positions;
    positions.push_back({CGePoint{}, 0.0});
    for (double direction : directions) {
        double m = RunAngle(run, direction);
        if (!run.ring && m > run.size)
            m = m - run.size < kTwoPi - m ? run.size : 0.0;
        positions.push_back({CGePoint{}, m});
    }
    positions.push_back({CGePoint{}, run.size});
    SortBreakPositions(positions, kLeastSweep);
    std::vector<double> cuts;
    for (const BreakPosition& p : positions)
        cuts.push_back(p.distance);
    return cuts;
}

// Makes one piece per pair of consecutive cuts through `add` (start direction, signed sweep).
template <typename AddPiece>
void AddRunPieces(const RoundRun& run, const std::vector<double>& cuts, AddPiece add) {
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        add(NormalizeAngle(run.start + run.sign * cuts[i]), run.sign * (cuts[i + 1] - cuts[i]));
}

// The direction (from the first axis) of the ellipse's point nearest to p, refined from a first guess taken
// on the outline: the nearest point lies within a few outline segments of it (their directions spread
// wider the flatter the ellipse), where the distance has one minimum, found by golden-section search.
double NearestEllipseDirection(const CGeEllipse& curve, const CGePoint& p, double guess) {
    const double flatness = std::max(curve.r1, curve.r2) / std::min(curve.r1, curve.r2);
    const double reach = std::min(2.0 * flatness * kTwoPi / kEllipseOutlineSegments, std::numbers::pi / 4.0);
    auto distance = [&](double theta) {
        CGePoint q;
        curve.PointAtAngle(theta, &q);
        return std::hypot(q.x - p.x, q.y - p.y);
    };
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = guess - reach, b = guess + reach;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = distance(c), fd = distance(d);
    for (int i = 0; i < 60 && b - a > 1e-12; ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = distance(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = distance(d);
        }
    }
    return (a + b) / 2.0;
}

// Breaks a circle or an arc of the given centre and radius into arcs along the run.
bool BreakIntoArcs(VzDbBlock& block, VzDbEntity& source, const CGePoint& centre, double radius, bool sector,
                   RoundRun run, const std::vector<CGePoint>& points) {
    if (points.empty() || !(radius > 0.0))
        return false;
    std::vector<double> directions;
    for (const CGePoint& p : points)
        directions.push_back(centre.AngleTo(p));
    if (run.ring)
        run.start = directions.front();
    const std::vector<double> cuts = RunCuts(run, directions);
    if (cuts.size() < 3)
        return false;
    BreakEdit edit(block, source);
    AddRunPieces(run, cuts, [&](double start, double sweep) {
        VzDbBlock* b = edit.Block();
        if (!b)
            return;
        CGeArc record;
        if (!record.Set(centre, radius, start, sweep))
            return;
        VzDbArc* arc = nullptr;
        {
            VzQuietSetterScope quiet(b);
            arc = b->AddArcFromRecord(record);
            // A sector's pieces are sectors: together they make up the same slice.
            if (arc && sector)
                arc->SetSector(true);
        }
        if (arc)
            edit.AdoptAnnounced(*arc);
    });
    return edit.Finish();
}

}  // namespace

bool VzDbBlock::BreakCircle(VzDbEntity& entity, const std::vector<CGePoint>& points) {
    auto* circle = dynamic_cast<VzDbCircle*>(&entity);
    if (!circle)
        return false;
    RoundRun run;
    run.ring = true;
    run.sign = circle->IsClockwise() ? -1.0 : 1.0;
    return BreakIntoArcs(*this, *circle, circle->circle.Centre(), circle->circle.radius, false, run, points);
}

bool VzDbBlock::BreakArc(VzDbEntity& entity, const std::vector<CGePoint>& points) {
    auto* arc = dynamic_cast<VzDbArc*>(&entity);
    if (!arc)
        return false;
    RoundRun run;
    run.start = arc->startAngle;
    run.sign = arc->sweep < 0.0 ? -1.0 : 1.0;
    run.size = std::min(std::fabs(arc->sweep), kTwoPi);
    return BreakIntoArcs(*this, *arc, arc->Centre(), arc->radius, arc->sector, run, points);
}

bool VzDbBlock::BreakEllipse(VzDbEntity& entity, const std::vector<CGePoint>& points) {
    auto* ellipse = dynamic_cast<VzDbEllipse*>(&entity);
    if (!ellipse || points.empty())
        return false;
    // The curve alone (a sector's lines through the centre are no place to cut), as an open point list. A
    // sector breaks into sectors that make up the same slice.
    CGeEllipse curve;
    curve.CopyFrom(*ellipse);
    const bool sector = curve.sector;
    curve.sector = false;
    CGePolyline outline;
    if (curve.ToVertexList(outline, kEllipseOutlineSegments) < 2)
        return false;
    if (outline.closed)
        outline.OpenExplicitly();
    // Each point's place: the direction, from the first axis, of its nearest point on the curve.
    const CGePoint centre = curve.Centre();
    std::vector<double> directions;
    for (const CGePoint& p : points) {
        CGePoint nearest = p;
        outline.DistToPoint(p, &nearest, nullptr);
        directions.push_back(NearestEllipseDirection(curve, p, centre.AngleTo(nearest) - curve.rotation));
    }
    const bool whole = curve.sweep == 0.0;
    RoundRun run;
    run.ring = whole;
    run.start = whole ? directions.front() : curve.startAngle;
    run.sign = curve.sweep < 0.0 ? -1.0 : 1.0;
    run.size = whole ? kTwoPi : std::min(std::fabs(curve.sweep), kTwoPi);
    const std::vector<double> cuts = RunCuts(run, directions);
    if (cuts.size() < 3)
        return false;
    BreakEdit edit(*this, *ellipse);
    AddRunPieces(run, cuts, [&](double start, double sweep) {
        VzDbBlock* b = edit.Block();
        if (!b)
            return;
        VzDbEllipse* piece = nullptr;
        {
            VzQuietSetterScope quiet(b);
            piece = b->AddEllipse(centre, curve.r1, curve.r2, curve.rotation, start, sweep);
            if (piece && sector)
                piece->SetSector(true);
        }
        if (piece)
            edit.AdoptAnnounced(*piece);
    });
    return edit.Finish();
}
