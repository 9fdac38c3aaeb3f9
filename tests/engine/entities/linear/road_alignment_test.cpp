// The road plan's alignment: curves, chainages and validity from the vertices, points at a chainage checked
// against an independent numeric integration of the heading, projection, straights, the drawn points and
// markers, and the text export.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/utf_convert.h"
#include "road_plan_test_support.h"
#include "support/scratch_path.h"

namespace road_test {
namespace {

using std::numbers::pi;

TEST_F(RoadPlanTest, CurvesChainagesAndValidityFollowTheVertices) {
    struct Case {
        const char* name;
        std::vector<VertexSpec> spec;
        bool valid;
        std::vector<int> failed;  // the failed mark of every vertex
        double t1, t2, curveLength, start, end, total, bisector;  // of vertex 1 (NaN: not checked)
    };
    const double nan = std::nan("");
    const double sq = std::sqrt(2.0) - 1.0;
    const Case cases[] = {
        {"quarter turn, no transitions", {{0, 0}, {100, 0, 50}, {100, 100}}, true, {0, 0, 0},
         50, 50, 25 * pi, 50, 50 + 25 * pi, 100 + 25 * pi, 50 * sq},
        {"quarter turn with transitions", {{0, 0}, {100, 0, 50, 20, 20}, {100, 100}}, true, {0, 0, 0},
         nan, nan, 40 + 50 * (pi / 2 - 0.4), nan, nan, nan, nan},
        {"transitions longer than the turn", {{0, 0}, {100, 0, 50, 80, 80}, {100, 100}}, false, {0, 1, 0},
         0, 0, 0, 100, 100, 200, 0},
        {"straight on: no curve", {{0, 0}, {100, 0, 50}, {250, 0}}, true, {0, 0, 0}, 0, 0, 0, 100, 100, 250, 0},
        {"curves overlapping on the straight between them",
         {{0, 0}, {100, 0, 80}, {100, 60, 80}, {0, 60}}, false, {0, 1, 1, 0}, nan, nan, nan, nan, nan, nan, nan},
        {"end vertices keep their values but carry no curve", {{0, 0, 50, 10, 10}, {100, 0, 0}, {100, 100, 50}},
         true, {0, 0, 0}, 0, 0, 0, 100, 100, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbRPlan* r = model->NewRPlan();
        for (const VertexSpec& v : c.spec)
            r->AddVertex(CGePoint{v.x, v.y}, v.r, v.l1, v.l2);
        r->Update();
        EXPECT_EQ(r->IsValid(), c.valid);
        std::vector<int> failed;
        for (const VzRPlanRec* v = r->FirstVertex(); v; v = v->Next())
            failed.push_back(v->failed);
        EXPECT_EQ(failed, c.failed);
        const VzRPlanRec* v1 = r->VertexAt(1);
        const auto check = [](double expected, double got, const char* what) {
            if (!std::isnan(expected)) {
                EXPECT_NEAR(got, expected, 1e-9) << what;
            }
        };
        check(c.t1, v1->curve.tangent1, "T1");
        check(c.t2, v1->curve.tangent2, "T2");
        check(c.curveLength, v1->curve.curveLength, "curve length");
        check(c.start, v1->startChainage, "start chainage");
        check(c.end, v1->endChainage, "end chainage");
        check(c.total, r->TotalLength(), "total");
        check(c.bisector, v1->curve.external, "bisector");
        // The chainage of the last vertex is the total length.
        EXPECT_EQ(r->LastVertex()->startChainage, r->TotalLength());
        EXPECT_EQ(r->LastVertex()->endChainage, r->TotalLength());
    }
}

// The alignment as an independent reader computes it: the heading runs constant on the straights, grows
// with the square of the length on a clothoid and linearly on the arc; scipy integrates cos and sin of it.
// The tangent lengths come from the integrated displacement of each curve (TS + D = ST), so nothing of the
// engine's curve formulas is reused.
struct Reference {
    std::vector<double> starts, ends;  // chainages of TS and ST per vertex
    double total = 0.0;
    std::vector<double> xs, ys, headings;  // at the query chainages
};

Reference IntegrateReference(const std::vector<VertexSpec>& vertices, const std::vector<double>& queries) {
    std::ostringstream script;
    script.precision(17);
    script << "import math\nfrom scipy.integrate import quad\nV=[";
    for (const VertexSpec& v : vertices)
        script << "(" << v.x << "," << v.y << "," << v.r << "," << v.l1 << "," << v.l2 << "),";
    script << "]\nQ=[";
    for (double q : queries)
        script << q << ",";
    script << R"(]
n=len(V)
def ang(a,b): return math.atan2(b[1]-a[1],b[0]-a[0])
curves={}
for i in range(1,n-1):
    x,y,R,L1,L2=V[i]
    ti=ang(V[i-1],V[i]); to=ang(V[i],V[i+1])
    d=(to-ti+math.pi)%(2*math.pi)-math.pi
    if R<=0 or abs(d)<1e-15: continue
    sg=1.0 if d>0 else -1.0
    D=abs(d); La=R*(D-L1/(2*R)-L2/(2*R)); L=L1+La+L2
    def th(s,ti=ti,to=to,sg=sg,R=R,L1=L1,L2=L2,L=L):
        if s<=L1: return ti+sg*s*s/(2*R*L1) if L1>0 else ti
        if s<=L1+(L-L1-L2): return ti+sg*(L1/(2*R)+(s-L1)/R)
        u=L-s; return to-sg*u*u/(2*R*L2)
    def disp(s,th=th,L1=L1,L=L,L2=L2):
        br=[b for b in (L1,L-L2) if 0<b<s]
        pts=[0.0]+br+[s]; X=Y=0.0
        for a,b in zip(pts,pts[1:]):
            X+=quad(lambda t:math.cos(th(t)),a,b,epsabs=1e-11,epsrel=1e-12,limit=200)[0]
            Y+=quad(lambda t:math.sin(th(t)),a,b,epsabs=1e-11,epsrel=1e-12,limit=200)[0]
        return X,Y
    DX,DY=disp(L)
    a1,b1=math.cos(ti),math.sin(ti); a2,b2=math.cos(to),math.sin(to)
    det=a1*b2-a2*b1
    T1=(DX*b2-DY*a2)/det; T2=(a1*DY-b1*DX)/det
    curves[i]=dict(T1=T1,T2=T2,L=L,th=th,disp=disp,ti=ti,ts=(x-T1*a1,y-T1*b1),st=(x+T2*a2,y+T2*b2))
start=[0.0]*n; end=[0.0]*n; tot=0.0
for i in range(1,n):
    T2p=curves[i-1]['T2'] if i-1 in curves else 0.0
    T1q=curves[i]['T1'] if i in curves else 0.0
    tot+=math.dist(V[i-1][:2],V[i][:2])-T2p-T1q
    start[i]=tot
    if i in curves: tot+=curves[i]['L']
    end[i]=tot
print(repr(tot))
for i in range(n): print(repr(start[i]),repr(end[i]))
for q in Q:
    for i in range(1,n):
        a=end[i-1]
        b0=curves[i-1]['st'] if i-1 in curves else V[i-1][:2]
        e0=curves[i]['ts'] if i in curves else V[i][:2]
        if a-1e-12<=q<=start[i]:
            f=(q-a)/max(start[i]-a,1e-300); t=ang(V[i-1],V[i])
            print(repr(b0[0]+(e0[0]-b0[0])*f),repr(b0[1]+(e0[1]-b0[1])*f),repr(t)); break
        if i in curves and start[i]<q<=end[i]:
            c=curves[i]; s=q-start[i]; X,Y=c['disp'](s)
            print(repr(c['ts'][0]+X),repr(c['ts'][1]+Y),repr(c['th'](s))); break
)";
    const std::string path = ScratchPath("road_reference.py").string();
    {
        std::ofstream f(path);
        f << script.str();
    }
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " " + path;
    Reference ref;
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe)
        return ref;
    std::string out;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        out.append(chunk, got);
    EXPECT_EQ(pclose(pipe), 0) << out;
    std::filesystem::remove(path);
    std::vector<double> values;
    const char* cursor = out.data();
    const char* end = out.data() + out.size();
    while (cursor < end) {
        while (cursor < end && (*cursor == ' ' || *cursor == '\n'))
            ++cursor;
        if (cursor == end)
            break;
        double v = 0.0;
        const auto r = std::from_chars(cursor, end, v);
        if (r.ec != std::errc{}) {
            ADD_FAILURE() << "unreadable output: " << out;
            return ref;
        }
        values.push_back(v);
        cursor = r.ptr;
    }
    const size_t n = vertices.size();
    if (values.size() != 1 + 2 * n + 3 * queries.size()) {
        ADD_FAILURE() << "unexpected output: " << out;
        return ref;
    }
    ref.total = values[0];
    for (size_t i = 0; i < n; ++i) {
        ref.starts.push_back(values[1 + 2 * i]);
        ref.ends.push_back(values[2 + 2 * i]);
    }
    for (size_t k = 0; k < queries.size(); ++k) {
        ref.xs.push_back(values[1 + 2 * n + 3 * k]);
        ref.ys.push_back(values[2 + 2 * n + 3 * k]);
        ref.headings.push_back(values[3 + 2 * n + 3 * k]);
    }
    return ref;
}

TEST_F(RoadPlanTest, ChainagesAndPointsMatchANumericIntegrationOfTheHeading) {
    // Left and right turns, symmetric and unsymmetric transitions, a plain corner and a curve without
    // transitions.
    const std::vector<VertexSpec> spec = {
        {10, -5}, {420, 30, 180, 60, 90}, {700, 410, 150, 0, 0}, {1150, 380}, {1500, 720, 200, 120, 40},
        {1900, 700, 0}, {2300, 1100, 90, 35, 35}, {2500, 900}};
    VzDbRPlan* r = model->NewRPlan();
    for (const VertexSpec& v : spec)
        r->AddVertex(CGePoint{v.x, v.y}, v.r, v.l1, v.l2);
    r->Update();
    ASSERT_TRUE(r->IsValid());

    std::vector<double> queries;
    for (int k = 0; k <= 90; ++k)
        queries.push_back(r->TotalLength() * k / 90.0);
    // Points just inside each transition and arc.
    for (const VzRPlanRec* v = r->FirstVertex(); v; v = v->Next())
        if (v->curve.radius > 0.0)
            for (double f : {0.013, 0.37, 0.5, 0.81, 0.997})
                queries.push_back(v->startChainage + f * v->curve.curveLength);

    const Reference ref = IntegrateReference(spec, queries);
    ASSERT_EQ(ref.xs.size(), queries.size());
    EXPECT_NEAR(r->TotalLength(), ref.total, 1e-7);
    size_t i = 0;
    for (const VzRPlanRec* v = r->FirstVertex(); v; v = v->Next(), ++i) {
        EXPECT_NEAR(v->startChainage, ref.starts[i], 1e-7) << "vertex " << i;
        EXPECT_NEAR(v->endChainage, ref.ends[i], 1e-7) << "vertex " << i;
    }
    for (size_t k = 0; k < queries.size(); ++k) {
        CGePoint p;
        double direction = 0.0;
        int side = 9;
        ASSERT_TRUE(r->GetPointAtDist(queries[k], p, direction, side)) << queries[k];
        EXPECT_NEAR(p.x, ref.xs[k], 1e-7) << "chainage " << queries[k];
        EXPECT_NEAR(p.y, ref.ys[k], 1e-7) << "chainage " << queries[k];
        const double turn = std::remainder(direction - ref.headings[k], 2 * pi);
        EXPECT_NEAR(turn, 0.0, 1e-4) << "chainage " << queries[k];
    }
}

TEST_F(RoadPlanTest, PointAtChainageAtTheEndsAndBeyond) {
    VzDbRPlan* r = Plan({{0, 0}, {100, 0, 50, 20, 20}, {100, 100}});
    CGePoint p;
    double dir = -1.0;
    int side = 9;
    ASSERT_TRUE(r->GetPointAtDist(0.0, p, dir, side));
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(dir, 0.0);
    EXPECT_EQ(side, kRPlanSideStraight);
    ASSERT_TRUE(r->GetPointAtDist(r->TotalLength(), p, dir, side));
    EXPECT_NEAR(p.x, 100.0, 1e-9);
    EXPECT_NEAR(p.y, 100.0, 1e-9);
    EXPECT_NEAR(dir, pi / 2, 1e-12);
    EXPECT_EQ(side, kRPlanSideStraight);
    const VzRPlanRec* v = r->VertexAt(1);
    ASSERT_TRUE(r->GetPointAtDist((v->startChainage + v->endChainage) / 2, p, dir, side));
    EXPECT_EQ(side, kRPlanSideLeft);
    EXPECT_FALSE(r->GetPointAtDist(r->TotalLength() + 1.0, p, dir, side));
    EXPECT_FALSE(r->GetPointAtDist(-0.5, p, dir, side));
    EXPECT_FALSE(r->GetPointAtDist(std::nan(""), p, dir, side));

    // A right turn reports its side.
    VzDbRPlan* right = Plan({{0, 0}, {100, 0, 50}, {100, -100}});
    ASSERT_TRUE(right->GetPointAtDist(60.0, p, dir, side));
    EXPECT_EQ(side, kRPlanSideRight);
}

TEST_F(RoadPlanTest, ProjectionAndStraightUnderAPoint) {
    VzDbRPlan* r = Plan({{0, 0}, {100, 0, 50}, {100, 100}});
    CGePoint nearest;
    double chainage = 0.0, distance = 0.0;
    // On the first straight, 3 units to its left.
    ASSERT_TRUE(r->GetDistance(CGePoint{20, 3}, nearest, chainage, distance));
    EXPECT_NEAR(nearest.x, 20.0, 1e-9);
    EXPECT_NEAR(nearest.y, 0.0, 1e-9);
    EXPECT_NEAR(chainage, 20.0, 1e-9);
    EXPECT_NEAR(distance, 3.0, 1e-9);
    // The arc's centre lies at (50, 50): the point (50 + 30 cos 45, ...) projects onto the arc's middle.
    // The drawn polyline has a chord per degree: the nearest point may lie along either chord next to the
    // middle (each 0.87 long), measured along the chords.
    const double c = std::cos(pi / 4);
    ASSERT_TRUE(r->GetDistance(CGePoint{50 + 30 * c, 50 - 30 * c}, nearest, chainage, distance));
    EXPECT_NEAR(distance, 20.0, 0.01);
    EXPECT_NEAR(chainage, 50 + 12.5 * pi, 0.5);

    VzRPlanRec* vertex = nullptr;
    CGePoint foot{-1, -1};
    ASSERT_TRUE(r->FindStraightAt(CGePoint{30, 0.5}, 1.0, vertex, foot));
    EXPECT_EQ(vertex, r->FirstVertex());
    EXPECT_NEAR(foot.x, 30.0, 1e-12);
    EXPECT_NEAR(foot.y, 0.0, 1e-12);
    // Over the curve's tangent part, too far off, and at the very start: none.
    const CGePoint misses[] = {{70, 0}, {30, 2}, {0.005, 0}};
    for (const CGePoint& p : misses) {
        EXPECT_FALSE(r->FindStraightAt(p, 1.0, vertex, foot)) << p.x << "," << p.y;
        EXPECT_EQ(foot.x, 0.0);
        EXPECT_EQ(foot.y, 0.0);
    }
    // The second straight runs from ST (100, 50) up to the last vertex.
    ASSERT_TRUE(r->FindStraightAt(CGePoint{100.2, 75}, 1.0, vertex, foot));
    EXPECT_EQ(vertex, r->VertexAt(1));
}

TEST_F(RoadPlanTest, DrawnPointsFollowTheTurnAndMarkersSitAtTheMainPoints) {
    struct Case {
        const char* name;
        double x2, y2;     // the last vertex: sets the turn at (100, 0)
        size_t points;     // alignment points: first vertex, TS, the arc's points, last vertex
    };
    const Case cases[] = {
        {"quarter turn", 100, 100, 1 + 1 + 90 + 1},
        {"2 degrees", 100 + 100 * std::cos(pi / 90), 100 * std::sin(pi / 90), 1 + 1 + 3 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbRPlan* r = Plan({{0, 0}, {100, 0, 50}, {c.x2, c.y2}});
        r->SetMarkArcs(false);
        VzDrawBuffer buffer;
        buffer.Allocate(1000, 100);
        r->Draw(buffer);
        ASSERT_EQ(buffer.runCount, 1u);
        EXPECT_EQ(buffer.runLengths[0], c.points);
        EXPECT_EQ(buffer.runFlags[0], 0);
    }

    // Markers of a left turn heading east, size 15: at TS a 15-unit tick to the north and 3 units to the
    // south, with a 3-unit bar centred 3 units south of TS; at SC a 7.5-unit tick towards the inside.
    VzDbRPlan* r = Plan({{-100, 0}, {100, 0, 50, 20, 20}, {100, 200}});
    std::vector<CGePoint> marks;
    r->CollectMarkers(marks);
    ASSERT_EQ(marks.size(), 4u + 2u + 2u + 4u);
    const double ts = -r->VertexAt(1)->curve.tangent1 + 100;
    const CGePoint expected[] = {{ts, 15}, {ts, -3}, {ts - 1.5, -3}, {ts + 1.5, -3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(marks[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(marks[i].y, expected[i].y, 1e-9) << i;
    }
    EXPECT_NEAR(PointDistance(marks[4], marks[5]), 7.5, 1e-9);
    EXPECT_GT(marks[4].y, marks[5].y);  // from inside the curve to SC
    VzDrawBuffer buffer;
    buffer.Allocate(1000, 100);
    r->Draw(buffer);
    EXPECT_EQ(buffer.runCount, 1u + 6u);

    // Two vertices: one straight run of two points and no markers; a full buffer takes nothing.
    VzDbRPlan* line = Plan({{0, 0}, {10, 0}});
    VzDrawBuffer small;
    small.Allocate(1000, 100);
    line->Draw(small);
    ASSERT_EQ(small.runCount, 1u);
    EXPECT_EQ(small.runLengths[0], 2u);
    VzDrawBuffer none;
    r->Draw(none);
    EXPECT_EQ(none.runCount, 0u);
    EXPECT_EQ(none.pointCount, 0u);
}

TEST_F(RoadPlanTest, HitTestMeetsTheCurveNotTheCorner) {
    VzDbRPlan* r = Plan({{0, 0}, {100, 0, 50}, {100, 100}});
    r->SetMarkArcs(false);
    const double c = std::cos(pi / 4);
    const CGePoint onArc{50 + 50 * c, 50 - 50 * c};
    EXPECT_TRUE(r->HitTest(CGeLine{onArc.x - 0.5, onArc.y - 0.5, onArc.x + 0.5, onArc.y + 0.5}, 1, 0));
    EXPECT_FALSE(r->HitTest(CGeLine{99, -1, 101, 1}, 1, 0));  // the corner the curve cuts off
    EXPECT_TRUE(r->HitTest(CGeLine{-1, -1, 101, 101}, 1, 0));  // the whole road plan
    EXPECT_FALSE(r->HitTest(CGeLine{200, 200, 210, 210}, 1, 0));
}

TEST_F(RoadPlanTest, TextExportWritesTheVertexTable) {
    const auto folder = ScratchPath("road_csv_test");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto path = folder / "plan.csv";
    const auto read = [&path] {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };

    VzDbRPlan* one = Plan({{1234.5, 10}});
    ASSERT_TRUE(one->WriteCsv(FromUtf8(path.string())));
    EXPECT_EQ(read(), "1234.500, 10.000, 0.000, 0.000, 0.000\r\n");

    // The file is replaced whole; negative values and rounding at the third decimal.
    VzDbRPlan* r = Plan({{-0.0004, 2.0 / 3.0}, {100, 0, 50, 20.25, 12.0625}, {100, 100}});
    ASSERT_TRUE(r->WriteCsv(FromUtf8(path.string())));
    EXPECT_EQ(read(),
              "-0.000, 0.667, 0.000, 0.000, 0.000\r\n"
              "100.000, 0.000, 50.000, 20.250, 12.062\r\n"
              "100.000, 100.000, 0.000, 0.000, 0.000\r\n");
    // The text is what python's "%0.3f" makes of the same numbers.
    std::string expected;
    {
        const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) +
                                    " -c 'import sys; sys.stdout.write(\"%0.3f, %0.3f\" % (-0.0004, 12.0625))'";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char chunk[256];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            expected.append(chunk, got);
        ASSERT_EQ(pclose(pipe), 0);
    }
    EXPECT_EQ(expected, "-0.000, 12.062");

    // A folder that does not exist: false, and nothing is left behind.
    EXPECT_FALSE(r->WriteCsv(FromUtf8((folder / "missing" / "plan.csv").string())));
    EXPECT_FALSE(r->WriteCsv(u""));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace road_test
