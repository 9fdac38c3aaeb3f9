// Trim results against shapely: the entity split by its cutting edges, less the part nearest the pick.
// Straight edges and entities compare within 1e-7; circles and arcs are met by shapely on polygons of 1024
// chords per turn, so cases with one compare within 1e-3 (kept arcs also reach 0.0001 past their cuts).

#include <numbers>
#include <string>
#include <variant>

#include "edit_fixture.h"
#include "entities/linear/arc.h"
#include "entities/linear/ellipse.h"
#include "engine/foundation/text_test_python.h"

namespace {

using Points = std::vector<CGePoint>;

// A curve as both sides build it: a point chain (closed or not) or a circle.
struct Chain {
    // For a closed chain the first point is not repeated at the end; the script adds it when it
    // builds the ring.
    Points points;
    bool closed = false;
};
struct Circle {
    CGePoint centre;
    double radius = 0.0;
};
// A rectangle entity with sharp corners; shapely sees the ring of its corners.
struct Rect {
    CGePoint centre;
    // The angle is in radians and turns the rectangle about its centre.
    double width = 0.0, height = 0.0, angle = 0.0;

    Chain Corners() const {
        Chain out{{}, true};
        const double c = std::cos(angle), s = std::sin(angle);
        // Signs of the half width and half height, counter-clockwise from the lower left before
        // turning. With centre (0, 0), width 10, height 6 and angle 0 the corners are (-5, -3),
        // (5, -3), (5, 3) and (-5, 3).
        for (const auto& [u, v] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            const double x = u * width / 2, y = v * height / 2;
            out.points.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
        }
        return out;
    }
};
// An arc: centre, radius, start angle and signed sweep.
struct Arc {
    CGePoint centre;
    // Radians; the arc ends at start + sweep, and a negative sweep runs clockwise.
    double radius = 0.0, start = 0.0, sweep = 0.0;
};
// An ellipse: centre, radii, rotation, start angle and signed sweep (0: whole).
struct Ellipse {
    CGePoint centre;
    // The script replaces a sweep of 0 by a full turn and also treats the curve as closed then, so
    // 0 must not be used for an empty arc.
    double r1 = 0.0, r2 = 0.0, rotation = 0.0, start = 0.0, sweep = 0.0;
};
using Curve = std::variant<Chain, Circle, Rect, Arc, Ellipse>;

// Python accepts the comma after the last point, and an empty list comes out as "[]".
std::string PyPoints(const Points& pts) {
    std::string s = "[";
    for (const CGePoint& p : pts)
        s += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
    return s + "]";
}

// Writes a pair of kind and data, the form that curve() in the script takes apart. The order of
// the numbers must match the order in which it unpacks them.
std::string PyCurve(const Curve& c) {
    if (const auto* rect = std::get_if<Rect>(&c))
        return PyCurve(rect->Corners());
    if (const auto* chain = std::get_if<Chain>(&c))
        return std::string("('") + (chain->closed ? "ring" : "chain") + "'," + PyPoints(chain->points) + ")";
    if (const auto* arc = std::get_if<Arc>(&c))
        return "('arc',(" + PyNum(arc->centre.x) + "," + PyNum(arc->centre.y) + "," + PyNum(arc->radius) + "," +
               PyNum(arc->start) + "," + PyNum(arc->sweep) + "))";
    if (const auto* e = std::get_if<Ellipse>(&c))
        return "('ellipse',(" + PyNum(e->centre.x) + "," + PyNum(e->centre.y) + "," + PyNum(e->r1) + "," +
               PyNum(e->r2) + "," + PyNum(e->rotation) + "," + PyNum(e->start) + "," + PyNum(e->sweep) + "))";
    const auto& circle = std::get<Circle>(c);
    return "('circle',(" + PyNum(circle.centre.x) + "," + PyNum(circle.centre.y) + "," + PyNum(circle.radius) + "))";
}

// The points of a piece the engine made, curves sampled finely.
Points PiecePoints(const VzDbEntity& e) {
    Points out;
    if (const auto* line = dynamic_cast<const VzDbLine*>(&e)) {
        out = {line->Start(), line->End()};
    } else if (const auto* pl = dynamic_cast<const VzDbPolyline*>(&e)) {
        // Takes the vertices alone and joins them straight, which is exact here because the chains
        // of these tests have no bulges.
        for (const VzVertex* v = pl->FirstVertex(); v; v = static_cast<const VzVertex*>(v->GetNextItem()))
            out.push_back({v->x, v->y});
    } else if (const auto* arc = dynamic_cast<const VzDbArc*>(&e)) {
        // 512 chords for the whole sweep. Even on a full turn of radius 5 a chord is off the arc
        // by less than 0.0001, well within the 1e-3 allowed.
        constexpr int kSteps = 512;
        for (int i = 0; i <= kSteps; ++i) {
            const double a = arc->startAngle + arc->sweep * i / kSteps;
            out.push_back({arc->cx + arc->radius * std::cos(a), arc->cy + arc->radius * std::sin(a)});
        }
    } else if (const auto* el = dynamic_cast<const VzDbEllipse*>(&e)) {
        constexpr int kSteps = 512;
        for (int i = 0; i <= kSteps; ++i) {
            CGePoint p;
            // The engine's own function gives the point, so the sampling does not depend on how
            // the ellipse measures its angles.
            el->PointAtAngle(el->startAngle + el->sweep * i / kSteps, &p);
            out.push_back(p);
        }
    } else {
        // Marks the test as failed but lets it go on, with no points for this piece.
        ADD_FAILURE() << "piece of type " << e.type;
    }
    return out;
}

// curve() makes a line string of each shape, and check() splits the subject, drops the part
// nearest the pick and joins what is left on each side. Splitting a ring also breaks it at its
// first point, so the last and first parts are joined again unless a cut lies there. The square
// cut by x = 3 and y = 5 gives five parts, which become four. Fewer than two parts means nothing
// is kept. Each check prints the pieces expected, the pieces found and the worst distance, which
// stays 0 when the two counts differ.
const char* kShapelyCheck = R"(
from math import cos, sin, pi
from shapely.geometry import LineString, Point
from shapely.ops import split, unary_union
def curve(c):
    kind, d = c
    if kind == 'chain': return LineString(d)
    if kind == 'ring': return LineString(list(d) + [d[0]])
    if kind == 'arc':
        cx, cy, r, a0, sw = d
        n = max(16, int(abs(sw) / (2*pi) * 1024))
        return LineString([(cx + r*cos(a0 + sw*i/n), cy + r*sin(a0 + sw*i/n)) for i in range(n + 1)])
    if kind == 'ellipse':
        cx, cy, r1, r2, rot, a0, sw = d
        sw = sw or 2*pi
        n = max(16, int(abs(sw) / (2*pi) * 2048))
        def at(t):
            rho = r1*r2 / ((r2*cos(t))**2 + (r1*sin(t))**2) ** 0.5
            return (cx + rho*cos(t + rot), cy + rho*sin(t + rot))
        return LineString([at(a0 + sw*i/n) for i in range(n + 1)])
    cx, cy, r = d
    n = 1024
    return LineString([(cx + r*cos(2*pi*i/n), cy + r*sin(2*pi*i/n)) for i in range(n + 1)])
def check(subject, edges, pick, ours):
    s = curve(subject)
    closed = subject[0] in ('ring', 'circle') or (subject[0] == 'ellipse' and subject[1][6] == 0)
    cutter = unary_union([curve(e) for e in edges]) if edges else None
    parts = [p for p in (split(s, cutter).geoms if cutter is not None else [s]) if p.length > 1e-9]
    if closed and len(parts) > 1 and Point(s.coords[0]).distance(cutter) > 1e-9:
        parts = [LineString(list(parts[-1].coords) + list(parts[0].coords)[1:])] + parts[1:-1]
    kept = []
    if len(parts) >= 2:
        # The part nearest the pick goes; the parts on either side of it stay joined (on a ring, one run
        # round from after it to before it).
        near = min(range(len(parts)), key=lambda i: parts[i].distance(Point(pick)))
        runs = [parts[near + 1:] + parts[:near]] if closed else [parts[:near], parts[near + 1:]]
        for run in runs:
            if run:
                coords = list(run[0].coords)
                for p in run[1:]:
                    coords += list(p.coords)[1:]
                kept.append(LineString(coords))
    mine = [LineString(p) for p in ours]
    worst = 0.0
    if len(kept) == len(mine):
        for k in kept:
            m = min(mine, key=lambda m: m.hausdorff_distance(k))
            k0, k1, m0, m1 = (Point(k.coords[0]), Point(k.coords[-1]), Point(m.coords[0]), Point(m.coords[-1]))
            ends = max(min(k0.distance(m0) + k1.distance(m1), k0.distance(m1) + k1.distance(m0)),
                       abs(k.length - m.length))
            worst = max(worst, m.hausdorff_distance(k), ends)
    print(len(kept), len(mine), repr(worst))
)";

// One trim: the subject, its cutting edges, the pick, and the largest distance allowed between the
// engine's pieces and shapely's.
struct Case {
    const char* name;
    Curve subject;
    std::vector<Curve> edges;
    CGePoint pick;
    // Enough for straight shapes; cases with a curve give a wider value of their own.
    double tolerance = 1e-7;
};

class TrimShapelyTest : public EditTest {
protected:
    // The engine's counterpart of PyCurve: both must describe the same shape for each alternative
    // of Curve, or the comparison means nothing.
    VzDbEntity* Make(const Curve& c) {
        if (const auto* circle = std::get_if<Circle>(&c))
            return ms->AddCircle(circle->centre, circle->radius);
        if (const auto* e = std::get_if<Ellipse>(&c))
            return ms->AddEllipse(e->centre, e->r1, e->r2, e->rotation, e->start, e->sweep);
        if (const auto* a = std::get_if<Arc>(&c))
            return ms->AddArc(a->centre, a->radius, a->start, a->sweep);
        if (const auto* r = std::get_if<Rect>(&c))
            return ms->AddRect(r->centre, r->width, r->height, r->angle, 0.0, 0);
        const auto& chain = std::get<Chain>(c);
        // Two points make a line entity and more make a polyline, so the length of the chain
        // decides which kind of entity a case trims.
        if (chain.points.size() == 2 && !chain.closed)
            return Line(chain.points[0].x, chain.points[0].y, chain.points[1].x, chain.points[1].y);
        return Pline(chain.points, chain.closed);
    }

    // Runs every case through the engine and shapely; checks piece counts and distances.
    void RunCases(const std::vector<Case>& cases) {
        // Without Python the test fails rather than passes with nothing compared.
        if (!SystemPythonAvailable())
            GTEST_FAIL() << "no system python";
        // Each case adds one check() call to this text, so Python starts once for the whole list.
        std::string script = kShapelyCheck;
        for (const Case& c : cases) {
            // A new drawing for each case, so that the edges of one cannot cut the subject of the
            // next.
            SetUp();
            VzDbEntity* subject = Make(c.subject);
            ASSERT_NE(subject, nullptr) << c.name;
            for (const Curve& e : c.edges)
                Select(Make(e));
            // Taken after the subject and the edges exist, so only entities made by the trim count
            // as pieces.
            const uint64_t last = LastId();
            const bool trimmed = ms->TrimEntity(subject, c.pick);
            std::string ours = "[";
            // The order of the pieces does not matter: check() compares each kept run with the
            // closest of them, in either direction.
            for (VzDbEntity* piece : AddedAfter(last))
                ours += PyPoints(PiecePoints(*piece)) + ",";
            // The result and the subject must agree: erased after a trim, still there after a
            // refusal.
            EXPECT_EQ(trimmed, subject->IsErased()) << c.name;
            std::string edges = "[";
            for (const Curve& e : c.edges)
                edges += PyCurve(e) + ",";
            script += "check(" + PyCurve(c.subject) + "," + edges + "],(" + PyNum(c.pick.x) + "," +
                      PyNum(c.pick.y) + ")," + ours + "])\n";
            TearDown();
        }
        // If the script gives no result the text is empty, and the count below fails.
        const std::string out = RunSystemPython(script).value_or("");
        const std::vector<double> v = ParseNumbers(out);
        // Three numbers for each case. It has to stop here on a mismatch, as the loop indexes by
        // case: case 2 reads entries 6, 7 and 8.
        ASSERT_EQ(v.size(), 3 * cases.size()) << out;
        for (size_t i = 0; i < cases.size(); ++i) {
            // Compared on its own because the distance is 0 when the counts differ, and would then
            // pass.
            EXPECT_EQ(v[3 * i], v[3 * i + 1]) << cases[i].name << ": pieces kept";
            // The larger of the Hausdorff distance, the gap between the end points and the
            // difference in length, so a piece that is right in shape but too short is noticed.
            EXPECT_LE(v[3 * i + 2], cases[i].tolerance) << cases[i].name << ": distance to shapely's pieces";
        }
    }
};

TEST_F(TrimShapelyTest, StraightEntitiesAndCircleEdges) {
    // The ring starts at (0, 0), in the middle of the part between the cuts at (0, 5) and (3, 0).
    // The pick (0, 1) removes that part, and (10, 8) leaves it in the middle of the kept run.
    const Chain square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true};
    // The line y = 2 meets it at x = 1, 3, 5 and 7. The pick (4.5, 1) removes only 3 to 5, and the
    // cuts at 1 and 7 do not divide the kept pieces.
    const Chain zigzag{{{0, 0}, {2, 4}, {4, 0}, {6, 4}, {8, 0}}, false};
    // Some cases expect no piece at all: an edge that misses, and a closed shape cut at a single
    // point, which stays one part. There the trim has to refuse.
    const std::vector<Case> cases = {
        {"line crossed once, picked before", Chain{{{0, 0}, {10, 0}}}, {Chain{{{4, -1}, {4, 1}}}}, {1, 0}},
        {"line crossed once, picked after", Chain{{{0, 0}, {10, 0}}}, {Chain{{{4, -1}, {4, 1}}}}, {7, 0.1}},
        {"line crossed twice, picked between", Chain{{{0, 0}, {10, 3}}},
         {Chain{{{2, -5}, {3, 5}}}, Chain{{{7, -5}, {6, 5}}}}, {5, 1.5}},
        {"line touched by the apex of an edge", Chain{{{0, 0}, {10, 0}}},
         {Chain{{{3, 2}, {5, 0}, {7, 2}}}}, {8, 0}},
        {"line with an edge through its end, picked inside", Chain{{{0, 0}, {10, 0}}},
         {Chain{{{4, -1}, {4, 1}}}, Chain{{{10, -1}, {10, 1}}}}, {7, 0}},
        {"edge that does not meet", Chain{{{0, 0}, {10, 0}}}, {Chain{{{20, -1}, {20, 1}}}}, {5, 0}},
        {"line across a circle, picked inside", Chain{{{-10, 1}, {10, 2}}}, {Circle{{0, 0}, 5}}, {0, 1.5}, 1e-3},
        {"zigzag crossed by a line, picked in the middle", zigzag, {Chain{{{-1, 2}, {9, 2}}}}, {4.5, 1}},
        {"zigzag crossed through a vertex", zigzag, {Chain{{{4, -1}, {4, 5}}}}, {5, 2}},
        {"zigzag crossed by a circle", zigzag, {Circle{{4, 0}, 3}}, {3.6, 0.8}, 1e-3},
        {"closed polyline picked across its start", square, {Chain{{{3, -1}, {3, 11}}}, Chain{{{-1, 5}, {11, 5}}}},
         {0, 1}},
        {"closed polyline picked away from its start", square,
         {Chain{{{3, -1}, {3, 11}}}, Chain{{{-1, 5}, {11, 5}}}}, {10, 8}},
        {"closed polyline cut once", square, {Chain{{{3, -1}, {3, 1}}}}, {5, 0}},
        {"turned rectangle crossed twice", Rect{{1, 2}, 10, 6, 0.4}, {Chain{{{-10, 2.5}, {10, 1.5}}}}, {2, -1}},
        {"rectangle crossed by a circle", Rect{{0, 0}, 10, 6, 0.0}, {Circle{{5, 3}, 2}}, {3, -2.9}, 1e-3},
        {"closed polyline cut at its start", square, {Chain{{{-1, -1}, {1, 1}}}, Chain{{{5, -1}, {5, 1}}}}, {2, 0}},
    };
    RunCases(cases);
}

TEST_F(TrimShapelyTest, Circles) {
    // The circle starts at (6, 2), in direction 0. The line x = 5 cuts it at (5, 5) and (5, -1),
    // so the pick (6, 2) removes the arc through the start and the pick (-4, 2) keeps it. A
    // tangent, or an edge that only touches (6, 2), gives one cut and no pieces.
    const Circle circle{{1, 2}, 5};
    const std::vector<Case> cases = {
        {"circle crossed twice, picked above", circle, {Chain{{{-6, 3}, {8, 3}}}}, {1, 7}, 1e-3},
        {"circle crossed twice, picked below", circle, {Chain{{{-6, 3}, {8, 3}}}}, {1, -3}, 1e-3},
        {"circle cut across its start direction, picked there", circle, {Chain{{{5, -10}, {5, 10}}}}, {6, 2},
         1e-3},
        {"circle cut across its start direction, picked opposite", circle, {Chain{{{5, -10}, {5, 10}}}}, {-4, 2},
         1e-3},
        {"circle cut by two lines, picked between", circle,
         {Chain{{{-6, 3}, {8, 3}}}, Chain{{{-6, 1}, {8, 1}}}}, {6, 2}, 1e-3},
        {"circle cut by a circle", circle, {Circle{{6, 2}, 3}}, {6, 2}, 1e-3},
        {"circle touched by a tangent", circle, {Chain{{{-6, 7}, {8, 7}}}}, {1, 7}, 1e-3},
        {"circle cut once", circle, {Chain{{{6, 2}, {8, 2}}}}, {1, 7}, 1e-3},
    };
    RunCases(cases);
}

TEST_F(TrimShapelyTest, Arcs) {
    constexpr double kPi = std::numbers::pi;
    // The arcs across 0 run from 300 to 420 degrees and are cut at 360, at (4, 0). The clockwise
    // arc from 2.7 by -2.5 ends at 0.2, so it covers the same points as the one before it in the
    // other direction and must leave the same shapes.
    const std::vector<Case> cases = {
        {"arc across 0 degrees, picked at its end", Arc{{0, 0}, 4, 5 * kPi / 3, 2 * kPi / 3},
         {Chain{{{-5, 0}, {5, 0}}}}, {2, 3.4}, 1e-3},
        {"arc across 0 degrees, picked at its start", Arc{{0, 0}, 4, 5 * kPi / 3, 2 * kPi / 3},
         {Chain{{{-5, 0}, {5, 0}}}}, {2, -3.4}, 1e-3},
        {"arc cut twice, picked between", Arc{{0, 0}, 4, 0.2, 2.5},
         {Chain{{{2, -5}, {2, 5}}}, Chain{{{-2, -5}, {-2, 5}}}}, {0, 4}, 1e-3},
        {"clockwise arc cut twice, picked between", Arc{{0, 0}, 4, 2.7, -2.5},
         {Chain{{{2, -5}, {2, 5}}}, Chain{{{-2, -5}, {-2, 5}}}}, {0, 4}, 1e-3},
        {"arc cut at its end and inside", Arc{{0, 0}, 4, 0, kPi / 2},
         {Chain{{{-1, 4}, {1, 4}}}, Chain{{{2, 0}, {2, 5}}}}, {1, 3.8}, 1e-3},
        {"arc with an edge that misses it", Arc{{0, 0}, 4, 0, kPi / 2}, {Chain{{{-5, -1}, {5, -1}}}}, {3, 3},
         1e-3},
        {"arc cut by a circle", Arc{{0, 0}, 4, 0.5, 4.0}, {Circle{{-4, 0}, 2}}, {-3.9, 0.5}, 1e-3},
        {"polyline cut by an arc", Chain{{{-6, 0}, {6, 0}, {6, 3}}}, {Arc{{0, 0}, 4, -0.5, 4.0}}, {1, 0}, 1e-3},
    };
    RunCases(cases);
}

// Ellipses are met on 256 chords and their pieces reach 0.01 past each cut: within 0.03.
TEST_F(TrimShapelyTest, Ellipses) {
    constexpr double kPi = std::numbers::pi;
    // A sweep of 0 makes it whole. Its start direction is turned by 0.5 rad and lies near (6.27,
    // 3.88), which is why the case cut across the start is picked at (6.3, 3.9).
    const Ellipse whole{{1, 1}, 6, 3, 0.5, 0, 0};
    // In the clockwise case the rotation of 0.2 puts the arc between 1.4 and -1.0 rad, where x
    // stays above 0. Both cuts therefore come from the line x = 3, and the edge from (-1, -4) to
    // (0, 4) does not meet the arc.
    const std::vector<Case> cases = {
        {"whole ellipse crossed twice, picked on one side", whole, {Chain{{{-8, 2}, {8, 2}}}}, {1, 4}, 0.03},
        {"whole ellipse crossed twice, picked on the other", whole, {Chain{{{-8, 2}, {8, 2}}}}, {1, -1.5}, 0.03},
        {"whole ellipse cut across its start direction", whole, {Chain{{{5, -8}, {5, 8}}}}, {6.3, 3.9}, 0.03},
        {"whole ellipse cut once", whole, {Chain{{{6, 3}, {9, 3}}}}, {1, 4}, 0.03},
        {"elliptic arc cut once, picked before the cut", Ellipse{{0, 0}, 5, 2, 0, 0, kPi},
         {Chain{{{1, -3}, {1, 3}}}}, {4, 1.2}, 0.03},
        {"elliptic arc cut once, picked after the cut", Ellipse{{0, 0}, 5, 2, 0, 0, kPi},
         {Chain{{{1, -3}, {1, 3}}}}, {-4, 1.2}, 0.03},
        {"clockwise elliptic arc across 0 degrees, cut twice, picked between", Ellipse{{0, 0}, 5, 2, 0.2, 1.2, -2.4},
         {Chain{{{3, -4}, {3, 4}}}, Chain{{{-1, -4}, {0, 4}}}}, {5, 0.5}, 0.03},
        {"elliptic arc cut by a circle", Ellipse{{0, 0}, 5, 2, 0, 0.3, 4.0}, {Circle{{-5, 0}, 1.5}}, {-4.9, 0.5},
         0.03},
    };
    RunCases(cases);
}

}  // namespace
