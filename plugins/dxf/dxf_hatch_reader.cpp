// The HATCH reader: the pattern settings and each boundary path rebuilt as one point loop for the engine's
// hatch: points joined by straight segments or, where a point carries a bulge, by circular arcs. Line edges
// give their end points, circular arc edges their points with the arc's bulge; elliptic arc and spline edges
// are kept as read, in their place among the points, and drawn as points along them when the hatch is made
// (DxfHatchLoop::Outline).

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
// Longest pattern name kept, in characters.
constexpr size_t kMaxPatternName = 254;
constexpr double kRadian = 0.0174532925199433;  // one degree
// Pattern lines and dashes a line kept: far more than any pattern has, few enough that a damaged count
// cannot make the record huge.
constexpr size_t kMaxPatternLines = 10000;
constexpr size_t kMaxPatternDashes = 1000;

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
    DxfHatchCurve spline;       // the spline edge being read
    int64_t sourceRefs = 0;     // 330 groups still to come as the path's source boundary objects
    DxfHatchPatternLine* patternLine = nullptr;  // the pattern line whose groups come, after its 53

    // The last point the outline reaches: its last point, or the last point of a curve after it.
    bool hasLast = false;
    double lastX = 0.0, lastY = 0.0;

    bool IsLast(double px, double py) const { return hasLast && DxfHatchSamePoint(lastX, lastY, px, py); }
    void Reach(double px, double py) {
        hasLast = true;
        lastX = px;
        lastY = py;
    }
    // The bulge of the outline's last point, which may be a curve's.
    void SetLastBulge(double bulge) {
        if (!outline.m_curves.empty() && outline.m_curves.back().m_at == outline.m_points.size())
            outline.m_curves.back().m_endBulge = bulge;
        else
            outline.m_points.back().bulge = bulge;
    }
    void ResetOutline() {
        outline = DxfHatchLoop{};
        hasLast = false;
    }
    void AddPoint(double px, double py, double bulge) {
        if (IsLast(px, py))
            return;
        outline.m_points.push_back({px, py, bulge});
        Reach(px, py);
    }
    // An elliptic arc or spline edge, kept as read in its place. Its points are drawn here once to find the
    // last one the outline then reaches (the same points Outline draws); an edge that adds no point to the
    // outline is dropped.
    void AddCurve(DxfHatchCurve&& edge) {
        bool adds = false;
        for (const auto& p : edge.Points()) {
            if (IsLast(p[0], p[1]))
                continue;
            Reach(p[0], p[1]);
            adds = true;
        }
        if (!adds)
            return;
        edge.ShrinkToFit();
        outline.m_curves.push_back({outline.m_points.size(), 0.0, std::move(edge)});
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
            if (IsLast(px, py)) {
                if (i < pieces)
                    SetLastBulge(b);
                continue;
            }
            outline.m_points.push_back({px, py, b});
            Reach(px, py);
        }
    }
    // An elliptic arc edge (radius holds the ratio of the minor to the major axis, x2 and y2 the end of the
    // major axis from the centre).
    void AddEllipticArc(bool counterClockwise) {
        DxfHatchCurve edge;
        edge.m_kind = DxfHatchCurve::kEllipticArc;
        edge.m_x = x;
        edge.m_y = y;
        edge.m_majorX = x2;
        edge.m_majorY = y2;
        edge.m_ratio = radius;
        edge.m_startAngle = startAngle;
        edge.m_endAngle = endAngle;
        edge.m_counterClockwise = counterClockwise;
        AddCurve(std::move(edge));
    }
    // The end of a spline edge: the edge kept, then counted.
    void EndSplineEdge() {
        splinePending = false;
        spline.m_kind = DxfHatchCurve::kSpline;
        AddCurve(std::move(spline));
        spline = DxfHatchCurve{};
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
        outline.m_curves.shrink_to_fit();
        loops.push_back(std::move(outline));
        ResetOutline();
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
                    spline.m_controls.push_back({x, 0.0});
                break;
            case 11:
                x2 = g.Real();
                if (splinePending)
                    spline.m_fits.push_back({x2, 0.0});
                break;
            case 20:
                y = g.Real();
                if (splinePending && !spline.m_controls.empty())
                    spline.m_controls.back()[1] = y;
                if (polylineMode && !bulgeFlag) {
                    AddPoint(x, y, 0.0);
                    CountVertex();
                }
                break;
            case 21:
                y2 = g.Real();
                if (splinePending && !spline.m_fits.empty())
                    spline.m_fits.back()[1] = y2;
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
                    spline.m_knots.push_back(radius);
                break;
            case 94:
                if (splinePending)
                    spline.m_degree = g.Int();
                break;
            case 50: startAngle = g.Real(); break;
            case 51: endAngle = g.Real(); break;
            case 41: e.m_patternScale = g.Real(); break;
            case 42:
                if (bulgeFlag) {
                    AddPoint(x, y, g.Real());
                    CountVertex();
                } else if (splinePending) {
                    spline.m_weights.push_back(g.Real());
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
                    spline.m_rational = g.Int() != 0;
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
                    ResetOutline();
                } else {
                    expectedEdges = g.Int();
                    edgeCounter = 0;
                    edgeType = 0;
                }
                break;
            case 97: sourceRefs = g.Int(); break;
            case 53:  // a pattern line starts with its angle
                if (e.m_patternDefs.size() < kMaxPatternLines) {
                    e.m_patternDefs.emplace_back();
                    e.m_patternDefs.back().m_angle = g.Real();
                    patternLine = &e.m_patternDefs.back();
                } else {
                    patternLine = nullptr;
                }
                break;
            case 43:
            case 44:
                if (patternLine)
                    patternLine->m_base[g.m_code - 43] = g.Real();
                break;
            case 45:
            case 46:
                if (patternLine)
                    patternLine->m_offset[g.m_code - 45] = g.Real();
                break;
            case 49:
                if (patternLine && patternLine->m_dashes.size() < kMaxPatternDashes)
                    patternLine->m_dashes.push_back(g.Real());
                break;
            default: break;  // elevation z, dash count (79: the 49 groups are counted), seed count, gradient, spline edge data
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
