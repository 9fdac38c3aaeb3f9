// The HATCH reader: the pattern settings and each boundary path rebuilt as one point loop for the engine's
// hatch: points joined by straight segments or, where a point carries a bulge, by circular arcs. Line edges
// give their end points, circular arc edges their points with the arc's bulge, elliptic arc and spline edges
// points along them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dxf_entities.h"
#include "dxf_entity_read_loop.h"
#include "dxf_reader.h"

namespace dxf_hatch_reader {

// Where the path counters stand when no path is being counted; they are compared for equality only.
constexpr int64_t kIdleCounter = 100000;
// A point this close to the outline's last one, in x and in y, is not added again.
constexpr double kSamePoint = 1e-7;
// Longest pattern name kept, in characters.
constexpr size_t kMaxPatternName = 254;
constexpr double kRadian = 0.0174532925199433;  // one degree
constexpr double kPi = 3.14159265358979323846;
// Points of a whole ellipse drawn as an elliptic arc edge (fewer for a part of it).
constexpr int kEllipseSteps = 128;
// Most points drawn along one spline edge, and the highest degree drawn (the files' splines stay far below).
constexpr size_t kMaxSplineSamples = 4096;
constexpr size_t kMaxSplineDegree = 25;
// How far the straight segments drawn along a spline edge may stray from the curve, as a share of the
// edge's size (the larger side of its control points' box): half a thousandth keeps the outline true to a
// pixel of a symbol shown two thousand pixels wide, with a few points for a gentle span and none wasted on a
// straight one. Each span gets from 1 to kMaxSpanSteps segments.
constexpr double kSplineFlatness = 5e-4;
constexpr size_t kMaxSpanSteps = 64;

// The data of a spline edge, gathered as its groups come (each list grows by one group at a time).
struct SplineEdge {
    int degree = 0;
    bool rational = false;
    std::vector<double> knots;
    std::vector<std::array<double, 2>> controls;
    std::vector<double> weights;
    std::vector<std::array<double, 2>> fits;

    // Points along the curve: the B-spline of the control points when its knots and degree fit them, else
    // the fit points; none when neither is usable.
    std::vector<std::array<double, 2>> Points() const {
        const size_t n = controls.size();
        const size_t p = degree > 0 ? static_cast<size_t>(degree) : 0;
        bool usable = p >= 1 && p <= kMaxSplineDegree && n > p && knots.size() == n + p + 1 && knots[p] < knots[n];
        for (size_t i = 1; usable && i < knots.size(); ++i)
            usable = knots[i - 1] <= knots[i];
        const bool weighted = rational && weights.size() == n;
        for (size_t i = 0; weighted && usable && i < n; ++i)
            usable = weights[i] > 0.0;
        if (!usable)
            return fits.size() >= 2 ? fits : std::vector<std::array<double, 2>>{};
        // Segments of each span (knots[s] < knots[s + 1]) from the bound on a polynomial's deviation from its
        // chords: N segments stray at most p (p - 1) M / (8 N^2), M the largest second difference of the
        // span's control points. A rational edge gets the most in every span: weights bend it past that bound.
        double minX = controls[0][0], maxX = minX, minY = controls[0][1], maxY = minY;
        for (const auto& c : controls) {
            minX = std::min(minX, c[0]);
            maxX = std::max(maxX, c[0]);
            minY = std::min(minY, c[1]);
            maxY = std::max(maxY, c[1]);
        }
        const double tolerance = kSplineFlatness * std::max(maxX - minX, maxY - minY);
        std::vector<size_t> steps(n, 0);  // by span index, 0 for an empty span
        size_t total = 0;
        for (size_t s = p; s < n; ++s) {
            if (!(knots[s] < knots[s + 1]))
                continue;
            size_t count = kMaxSpanSteps;
            if (!weighted) {
                double m = 0.0;
                for (size_t i = s - p + 1; i < s; ++i)
                    m = std::max(m, std::hypot(controls[i - 1][0] - 2 * controls[i][0] + controls[i + 1][0],
                                               controls[i - 1][1] - 2 * controls[i][1] + controls[i + 1][1]));
                const double need = tolerance > 0.0 ? std::sqrt(static_cast<double>(p * (p - 1)) * m / (8 * tolerance)) : 1.0;
                count = need < static_cast<double>(kMaxSpanSteps) ? std::max<size_t>(1, static_cast<size_t>(std::ceil(need)))
                                                                   : kMaxSpanSteps;
            }
            steps[s] = count;
            total += count;
        }
        // Too many points for one edge: every span gets its share of the most.
        const double share = total > kMaxSplineSamples ? static_cast<double>(kMaxSplineSamples) / static_cast<double>(total) : 1.0;
        std::vector<std::array<double, 2>> out;
        out.reserve(std::min(total, kMaxSplineSamples + n) + 1);
        std::vector<std::array<double, 3>> d(p + 1);  // x w, y w, w
        auto at = [&](size_t span, double u) {
            for (size_t j = 0; j <= p; ++j) {
                const size_t i = span - p + j;
                const double w = weighted ? weights[i] : 1.0;
                d[j] = {controls[i][0] * w, controls[i][1] * w, w};
            }
            // de Boor's algorithm.
            for (size_t r = 1; r <= p; ++r)
                for (size_t j = p; j >= r; --j) {
                    const size_t i = span - p + j;
                    const double denom = knots[i + p + 1 - r] - knots[i];
                    const double alpha = denom > 0.0 ? (u - knots[i]) / denom : 0.0;
                    for (int c = 0; c < 3; ++c)
                        d[j][c] = (1.0 - alpha) * d[j - 1][c] + alpha * d[j][c];
                }
            out.push_back({d[p][0] / d[p][2], d[p][1] / d[p][2]});
        };
        size_t last = p;
        for (size_t s = p; s < n; ++s) {
            if (steps[s] == 0)
                continue;
            const size_t count = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(steps[s]) * share));
            for (size_t k = 0; k < count; ++k)
                at(s, knots[s] + (knots[s + 1] - knots[s]) * static_cast<double>(k) / static_cast<double>(count));
            last = s;
        }
        at(last, knots[n]);  // the end, on the last span
        return out;
    }
};

// The working values of one HATCH: the loops finished so far and the outline being built.
struct LoopBuilder {
    std::vector<DxfHatchLoop> loops;
    DxfHatchLoop outline;
    bool polylineMode = false;  // the current path is a polyline path (92 with bit value 2)
    int64_t expectedVertices = 0;
    int64_t vertexCounter = kIdleCounter;
    bool bulgeFlag = false;
    bool closedFlag = false;
    int64_t expectedEdges = 0;
    int64_t edgeCounter = kIdleCounter;
    int edgeType = 0;  // 1 line, 2 circular arc, 3 elliptic arc, 4 spline
    double x = 0.0, y = 0.0;    // last 10, 20
    double x2 = 0.0, y2 = 0.0;  // last 11, 21
    double radius = 0.0;        // last 40
    double startAngle = 0.0;    // last 50, degrees
    double endAngle = 0.0;      // last 51, degrees
    bool splinePending = false; // a spline edge without end tangent, counted where the next edge or path starts
    SplineEdge spline;          // the spline edge being read
    int64_t sourceRefs = 0;     // 330 groups still to come as the path's source boundary objects

    void AddPoint(double px, double py, double bulge) {
        if (!outline.m_points.empty()) {
            const DxfHatchLoop::Point& last = outline.m_points.back();
            if (std::fabs(last.x - px) <= kSamePoint && std::fabs(last.y - py) <= kSamePoint)
                return;
        }
        outline.m_points.push_back({px, py, bulge});
    }
    // An arc edge: its start point carrying the bulge of the arc to its end point (a point already at the
    // start takes the bulge), in pieces of at most half a turn. Angles are degrees; a clockwise arc has its
    // angles written negated.
    void AddArc(bool counterClockwise) {
        if (!(radius > 0.0))
            return;  // no arc: the outline goes straight on
        const double a0 = counterClockwise ? startAngle : -startAngle;
        double sweep = std::fmod((counterClockwise ? endAngle : -endAngle) - a0, 360.0);
        if (counterClockwise && sweep <= 0.0)
            sweep += 360.0;  // equal angles: the whole circle
        if (!counterClockwise && sweep >= 0.0)
            sweep -= 360.0;
        if (!std::isfinite(sweep))
            return;  // angles too large to take a difference of: no arc
        const int pieces = std::fabs(sweep) > 180.0 ? 2 : 1;
        const double piece = sweep / pieces;
        const double bulge = std::tan(piece * kRadian / 4.0);
        for (int i = 0; i <= pieces; ++i) {
            const double a = (a0 + piece * i) * kRadian;
            const double px = x + radius * std::cos(a);
            const double py = y + radius * std::sin(a);
            const double b = i < pieces ? bulge : 0.0;
            if (!outline.m_points.empty() && std::fabs(outline.m_points.back().x - px) <= kSamePoint &&
                std::fabs(outline.m_points.back().y - py) <= kSamePoint) {
                if (i < pieces)
                    outline.m_points.back().bulge = b;
                continue;
            }
            outline.m_points.push_back({px, py, b});
        }
    }
    // An elliptic arc edge as points along it (radius holds the ratio of the minor to the major axis, x2 and
    // y2 the end of the major axis from the centre). Its angles are directions seen from the centre, measured
    // from the major axis; a clockwise arc has them written negated.
    void AddEllipticArc(bool counterClockwise) {
        const double major = std::hypot(x2, y2);
        const double ratio = radius;
        if (!(major > 0.0) || !(ratio > 0.0))
            return;
        const double a0 = counterClockwise ? startAngle : -startAngle;
        double sweep = std::fmod((counterClockwise ? endAngle : -endAngle) - a0, 360.0);
        if (counterClockwise && sweep <= 0.0)
            sweep += 360.0;
        if (!counterClockwise && sweep >= 0.0)
            sweep -= 360.0;
        if (!std::isfinite(sweep))
            return;
        // The ellipse parameter of a direction.
        auto param = [ratio](double degrees) {
            const double a = degrees * kRadian;
            return std::atan2(std::sin(a) / ratio, std::cos(a));
        };
        const double t0 = param(a0);
        double tSweep = param(a0 + sweep) - t0;
        if (std::fabs(std::fabs(sweep) - 360.0) < 1e-12)
            tSweep = sweep > 0.0 ? 2.0 * kPi : -2.0 * kPi;
        else if (sweep > 0.0 && tSweep <= 0.0)
            tSweep += 2.0 * kPi;
        else if (sweep < 0.0 && tSweep >= 0.0)
            tSweep -= 2.0 * kPi;
        const double turns = std::fabs(tSweep) / (2.0 * kPi);
        const int steps = std::max(1, static_cast<int>(std::ceil(turns * kEllipseSteps - 1e-9)));
        const double ux = x2 / major, uy = y2 / major;  // the major axis direction
        for (int i = 0; i <= steps; ++i) {
            const double t = t0 + tSweep * i / steps;
            const double u = major * std::cos(t);
            const double v = major * ratio * std::sin(t);
            AddPoint(x + u * ux - v * uy, y + u * uy + v * ux, 0.0);
        }
    }
    // The end of a spline edge: its points, then the edge counted.
    void EndSplineEdge() {
        splinePending = false;
        for (const auto& point : spline.Points())
            AddPoint(point[0], point[1], 0.0);
        spline = SplineEdge{};
        CountEdge();
    }
    void CountPendingSpline() {
        if (splinePending)
            EndSplineEdge();
    }
    void FinishLoop(bool closed) {
        outline.m_closed = closed;
        // The record keeps the loop until the hatch is made: no room left over from the growth.
        outline.m_points.shrink_to_fit();
        loops.push_back(std::move(outline));
        outline = DxfHatchLoop{};
    }
    void CountVertex() {
        if (++vertexCounter == expectedVertices) {
            FinishLoop(closedFlag);
            bulgeFlag = false;
        }
    }
    void CountEdge() {
        if (++edgeCounter == expectedEdges) {
            FinishLoop(false);
            edgeCounter = kIdleCounter;
        }
    }

    // Takes a group that is not a common one into the record or the loops.
    void Take(const CDxfReader& r, const CDxfGroup& g, CDxfEntHatch& e) {
        switch (g.m_code) {
            case 2: {
                std::u16string name = r.GroupText(g);
                if (name.size() > kMaxPatternName)
                    name.resize(kMaxPatternName);
                e.m_pattern = std::move(name);
                break;
            }
            case 10:
                x = g.Real();
                if (splinePending)
                    spline.controls.push_back({x, 0.0});
                break;
            case 11:
                x2 = g.Real();
                if (splinePending)
                    spline.fits.push_back({x2, 0.0});
                break;
            case 20:
                y = g.Real();
                if (splinePending && !spline.controls.empty())
                    spline.controls.back()[1] = y;
                if (polylineMode && !bulgeFlag) {
                    AddPoint(x, y, 0.0);
                    CountVertex();
                }
                break;
            case 21:
                y2 = g.Real();
                if (splinePending && !spline.fits.empty())
                    spline.fits.back()[1] = y2;
                if (edgeType == 1) {
                    AddPoint(x, y, 0.0);
                    edgeType = 0;
                    AddPoint(x2, y2, 0.0);
                    CountEdge();
                }
                break;
            case 23:  // the end tangent of a spline edge, its last group
                edgeType = 0;
                if (splinePending)
                    EndSplineEdge();
                else
                    CountEdge();
                break;
            case 40:
                radius = g.Real();
                if (splinePending)
                    spline.knots.push_back(radius);
                break;
            case 94:
                if (splinePending)
                    spline.degree = g.Int();
                break;
            case 50: startAngle = g.Real(); break;
            case 51: endAngle = g.Real(); break;
            case 41: e.m_patternScale = g.Real(); break;
            case 42:
                if (bulgeFlag) {
                    AddPoint(x, y, g.Real());
                    CountVertex();
                } else if (splinePending) {
                    spline.weights.push_back(g.Real());
                }
                break;
            case 52: e.m_patternAngle = g.Real(); break;
            case 70: e.m_solid = g.Int() != 0; break;
            case 71: e.m_associative = g.Int() != 0; break;
            case 72:
                if (polylineMode) {
                    bulgeFlag = g.Int() != 0;
                } else {
                    CountPendingSpline();
                    edgeType = g.Int();
                    splinePending = edgeType == 4;
                }
                break;
            case 73:
                if (polylineMode) {
                    closedFlag = g.Int() != 0;
                } else if (splinePending) {
                    spline.rational = g.Int() != 0;
                } else if (edgeType == 2 || edgeType == 3) {  // the last group of an arc edge
                    if (edgeType == 2)
                        AddArc(g.Int() != 0);
                    else
                        AddEllipticArc(g.Int() != 0);
                    edgeType = 0;
                    CountEdge();
                }
                break;
            case 75:
                CountPendingSpline();
                e.m_hatchStyle = g.Int();
                break;
            case 76: e.m_patternType = g.Int(); break;
            case 77: e.m_patternDouble = g.Int() != 0; break;
            case 78: e.m_patternLines = g.Int(); break;
            case 91: e.m_loopCount = g.Int(); break;
            case 92:
                CountPendingSpline();
                // A new path: its 72 and 73 come before its 93 and say whether it has bulges and is closed.
                polylineMode = (g.Int() & 2) != 0;
                bulgeFlag = false;
                closedFlag = false;
                break;
            case 93:
                if (polylineMode) {
                    expectedVertices = g.Int();
                    vertexCounter = 0;
                    outline = DxfHatchLoop{};
                } else {
                    expectedEdges = g.Int();
                    edgeCounter = 0;
                    edgeType = 0;
                }
                break;
            case 97: sourceRefs = g.Int(); break;
            default: break;  // elevation z, pattern lines, seed count, gradient, spline edge data
        }
    }
};

}  // namespace dxf_hatch_reader

bool CDxfReader::ReadHatch() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntHatch>(*this);
    CDxfEntHatch& e = *record;
    dxf_hatch_reader::LoopBuilder builder;
    // The 330 groups right after a path's 97 name the objects the path was made from, not the owner block: the
    // owner stays what the hatch's own 330 said.
    auto sourceReference = [&](const CDxfGroup& g) {
        if (builder.sourceRefs <= 0)
            return false;
        if (g.m_code != 330) {
            builder.sourceRefs = 0;
            return false;
        }
        --builder.sourceRefs;
        return true;
    };
    if (!ReadGroupsFirst(*this, record.get(), sourceReference,
                         [&](const CDxfGroup& g) { builder.Take(*this, g, e); }))
        return false;
    // Points after the last finished loop (seed points, an unfinished path) are dropped.
    e.m_loops = std::move(builder.loops);
    StoreEntity(std::move(record));
    return true;
}
