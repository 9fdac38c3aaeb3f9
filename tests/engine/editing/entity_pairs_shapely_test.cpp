// Intersections of random entity pairs against shapely's intersection of the same shapes.
//
// Shapes as shapely gets them: a line as its segment; a construction line as a segment 1e4 each way from
// its base point (a ray from the base point), which covers the whole test area; a circle as a ring of 20000
// segments, an arc as as many per turn; an ellipse as its 256-segment approximation, on which the
// intersections meet it; the point-list kinds (polylines, rectangles, the drawn kinds) as the very lists
// the intersections walk. Tolerance: a circle's or arc's ring lies within 30 * (1 - cos(pi / 20000)) < 4e-7 of the
// circle, which moves a crossing at an angle of 1 degree or more by less than 3e-5; points are compared
// within 1e-4, each side's repeats (a crossing at a vertex found by two segments) counted once.

#include <string>

#include "editing/entity_curve.h"
#include "engine/editing/pair_fixture.h"
#include "engine/foundation/text_test_python.h"

namespace {

class PairShapelyTest : public PairTest {
protected:
    static std::string PyPoint(const CGePoint& p) { return "[" + PyNum(p.x) + "," + PyNum(p.y) + "]"; }

    // The entity as JSON for the script's shape(): ["lists", [[points]...]], ["circle", cx, cy, r],
    // ["arc", cx, cy, r, start, sweep] or ["xline", x, y, angle, ray]. (The cases travel as one JSON text:
    // python compiles large literals far more slowly than it parses JSON.)
    static std::string PyShape(const VzDbEntity& e) {
        EntityCurve c;
        if (!MakeEntityCurve(e, c))
            return "null";
        switch (c.kind) {
        case EntityCurve::kSegment:
            return "[\"lists\",[[" + PyPoint(c.segment.Start()) + "," + PyPoint(c.segment.End()) + "]]]";
        case EntityCurve::kCircle:
            return "[\"circle\"," + PyNum(c.circle.cx) + "," + PyNum(c.circle.cy) + "," +
                   PyNum(c.circle.radius) + "]";
        case EntityCurve::kArc:
            return "[\"arc\"," + PyNum(c.arc.cx) + "," + PyNum(c.arc.cy) + "," + PyNum(c.arc.radius) + "," +
                   PyNum(c.arc.startAngle) + "," + PyNum(c.arc.sweep) + "]";
        case EntityCurve::kEllipse: {
            CGePolyline list;
            c.ellipse.ToVertexList(list, 256);
            std::string s = "[\"lists\",[[";
            for (const CGeVertex* v = list.First(); v; v = v->Next())
                s += (v == list.First() ? "" : ",") + PyPoint(CGePoint{v->x, v->y});
            if (list.IsClosed() && list.First())
                s += "," + PyPoint(CGePoint{list.First()->x, list.First()->y});
            return s + "]]]";
        }
        case EntityCurve::kXline:
            return "[\"xline\"," + PyNum(c.xline.x) + "," + PyNum(c.xline.y) + "," + PyNum(c.xline.angle) +
                   "," + (c.xline.ray ? "true" : "false") + "]";
        case EntityCurve::kLists: {
            std::string s = "[\"lists\",[";
            for (const auto& list : c.lists) {
                s += list == c.lists.front() ? "[" : ",[";
                for (const CGeVertex* v = list->First(); v; v = v->Next())
                    s += (v == list->First() ? "" : ",") + PyPoint(CGePoint{v->x, v->y});
                s += "]";
            }
            return s + "]]";
        }
        default:
            return "null";
        }
    }
};

const char* const kScript = R"PY(
import json, math
from shapely.geometry import LineString, MultiLineString, Point
TOL = 1e-4
def shape(d):
    kind = d[0]
    if kind == 'lists':
        return MultiLineString([l for l in d[1] if len(l) >= 2])
    if kind == 'circle':
        cx, cy, r = d[1:]
        n = 20000
        pts = [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]
        return LineString(pts + [pts[0]])
    if kind == 'arc':
        cx, cy, r, start, sweep = d[1:]
        n = max(2, math.ceil(20000 * abs(sweep) / (2 * math.pi)))
        return LineString([(cx + r * math.cos(start + sweep * i / n), cy + r * math.sin(start + sweep * i / n))
                           for i in range(n + 1)])
    x, y, a, ray = d[1:]
    h = 1e4
    s = 0.0 if ray else h
    return LineString([(x - s * math.cos(a), y - s * math.sin(a)), (x + h * math.cos(a), y + h * math.sin(a))])
def points(g):
    if g.is_empty:
        return []
    if g.geom_type == 'Point':
        return [(g.x, g.y)]
    if hasattr(g, 'geoms'):
        out = []
        for part in g.geoms:
            out += points(part)
        return out
    return [('overlap',)]
def distinct(pts):
    out = []
    for p in pts:
        if not any(abs(p[0] - q[0]) <= 1e-6 and abs(p[1] - q[1]) <= 1e-6 for q in out):
            out.append(p)
    return out
def near(p, pts):
    return any(abs(p[0] - q[0]) <= TOL and abs(p[1] - q[1]) <= TOL for q in pts)
def check(i, a, b, ours):
    theirs = points(shape(a).intersection(shape(b)))
    if any(len(p) != 2 for p in theirs):
        print(i, 'overlap')
        return
    theirs = distinct(theirs)
    ours = distinct(ours)
    bad = [p for p in theirs if not near(p, ours)] + [p for p in ours if not near(p, theirs)]
    print(i, 'ok' if not bad else 'bad', len(ours), len(theirs), bad[:4])
)PY";

TEST_F(PairShapelyTest, RandomPairsMeetWhereShapelySays) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    const std::vector<PairKind> kinds = AllPairKinds();
    std::string cases;
    std::vector<std::string> names;
    size_t withPoints = 0;
    for (PairKind ka : kinds) {
        for (PairKind kb : kinds) {
            for (int c = 0; c < 2; ++c) {
                VzDbEntity* a = Random(ka);
                VzDbEntity* b = Random(kb);
                ASSERT_TRUE(a && b);
                const std::vector<CGePoint> ours = Meet(*a, *b, 0);
                withPoints += ours.empty() ? 0 : 1;
                std::string list;
                for (const CGePoint& p : ours)
                    list += (list.empty() ? "" : ",") + PyPoint(p);
                cases += std::string(cases.empty() ? "" : ",\n") + "[" + std::to_string(names.size()) + "," +
                         PyShape(*a) + "," + PyShape(*b) + ",[" + list + "]]";
                names.push_back(std::string(PairKindName(ka)) + " x " + PairKindName(kb));
                a->SetErased(true);
                b->SetErased(true);
            }
        }
    }
    // Random shapes in one square cross often enough that a good part of the cases compare points.
    EXPECT_GT(withPoints, names.size() / 4);
    const std::string script =
        std::string(kScript) + "for c in json.loads(r'''[" + cases + "]'''):\n    check(*c)\n";
    const std::string out = RunSystemPython(script).value_or("");
    size_t checked = 0;
    size_t pos = 0;
    while (pos < out.size()) {
        const size_t end = std::min(out.find('\n', pos), out.size());
        const std::string line = out.substr(pos, end - pos);
        pos = end + 1;
        const size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        const size_t index = static_cast<size_t>(ToDouble(line.substr(0, space)));
        ASSERT_LT(index, names.size()) << line;
        ++checked;
        EXPECT_EQ(line.substr(space + 1, 2), "ok") << names[index] << ": " << line;
    }
    EXPECT_EQ(checked, names.size()) << out;
}

}  // namespace
