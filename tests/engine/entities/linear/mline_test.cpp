// The multiline: creators, element placement (checked against shapely's offset lines), corners, caps and
// joints, vertex editing, grips, transforms and offset.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/selection.h"
#include "entities/linear/polyline.h"
#include "mline_test_support.h"
#include "support/point_checks.h"
#include "support/scratch_path.h"

namespace undo_test {
namespace {

namespace fs = std::filesystem;

TEST_F(MlineTest, CreatorsTakeTheDrawingsSettings) {
    VzDbMline* bare = VzDbMline::Create(model);
    EXPECT_EQ(bare->justification, 1);
    EXPECT_EQ(bare->scale, 1.0);
    EXPECT_EQ(bare->fit, 0);
    EXPECT_EQ(bare->VertexCount(), 0);
    EXPECT_EQ(bare->GetStyle(), nullptr);
    EXPECT_EQ(std::u16string(bare->GetTypeName()), u"MLine");
    delete bare;

    VzDbMlineStyle* style = Style({0.5, -0.5});
    drawing.MlineStyles().SetCurrent(style);
    drawing.units.mlineScale = 12.5;
    drawing.units.mlineJustification = 2;
    VzDbMline* m = model->AddMline(6, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetStyle(), style);
    EXPECT_EQ(m->scale, 12.5);
    EXPECT_EQ(m->justification, 2);
    EXPECT_EQ(m->fit, 6);
    EXPECT_TRUE(m->IsClosed());
    EXPECT_TRUE(m->flags & kEntClosed);
    EXPECT_TRUE(log.events.empty());  // silent
    // The style is counted while the multiline refers to it.
    EXPECT_EQ(style->RefCount(), 1u);
    m->SetStyle(drawing.MlineStyles().FindStandard());
    EXPECT_EQ(style->RefCount(), 0u);
}

TEST_F(MlineTest, JustificationPlacesTheElements) {
    struct Case {
        int32_t justification;
        double first, last;  // y of the first (offset +1) and last (offset -1) element along +x
    };
    const Case cases[] = {{0, 0.0, -4.0}, {1, 2.0, -2.0}, {2, 4.0, 0.0}, {7, 2.0, -2.0}};
    VzDbMlineStyle* style = Style({1.0, -1.0});
    for (const Case& c : cases) {
        VzDbMline* m = Mline(style, {{0, 0}, {10, 0}});
        m->scale = 2.0;
        m->justification = c.justification;  // 7 only from a file: acts as 1
        const auto runs = Runs(*m);
        ASSERT_EQ(runs.size(), 2u) << c.justification;
        for (const CGePoint& p : runs[0])
            EXPECT_DOUBLE_EQ(p.y, c.first) << c.justification;
        for (const CGePoint& p : runs[1])
            EXPECT_DOUBLE_EQ(p.y, c.last) << c.justification;
    }
}

// The elements of a polygonal path are its mitred offset lines: shapely computes them independently.
TEST_F(MlineTest, ElementsMatchShapelysMitredOffsetLines) {
    const std::vector<CGePoint> path = {{0, 0}, {10, 0}, {14, 6}, {8, 12}, {20, 14}};
    VzDbMlineStyle* style = Style({-1.5, 2.0});
    VzDbMline* m = Mline(style, {});
    for (const CGePoint& p : path)
        m->AddVertex(p);
    const auto runs = Runs(*m);
    ASSERT_EQ(runs.size(), 2u);

    const fs::path dir = ScratchPath("vz_mline_shapely");
    fs::create_directories(dir);
    std::ostringstream script;
    script.precision(17);
    script << "from shapely.geometry import LineString\nP=[";
    for (const CGePoint& p : path)
        script << "(" << p.x << "," << p.y << "),";
    script << "]\nwith open(r'" << (dir / "out.txt").string() << "','w') as f:\n"
           << "  for side,d in (('left',2.0),('right',1.5)):\n"
           << "    c=list(LineString(P).parallel_offset(d,side,join_style=2,mitre_limit=10.0).coords)\n"
           << "    if (c[0][0]-P[0][0])**2+(c[0][1]-P[0][1])**2 > (c[-1][0]-P[0][0])**2+(c[-1][1]-P[0][1])**2: c.reverse()\n"
           << "    f.write(' '.join('%.17g %.17g'%q for q in c)+'\\n')\n";
    std::ofstream(dir / "check.py") << script.str();
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + (dir / "check.py").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "out.txt");
    for (size_t element = 0; element < 2; ++element) {
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        std::istringstream values(line);
        std::vector<CGePoint> expected;
        CGePoint p;
        while (values >> p.x >> p.y)
            expected.push_back(p);
        // Style order is largest offset first: the left line (+2.0 offset, d = -2) is element 0.
        ASSERT_EQ(expected.size(), runs[element].size()) << element;
        for (size_t k = 0; k < expected.size(); ++k)
            ExpectPointNear(runs[element][k], expected[k], 1e-9, "element point");
    }
    fs::remove_all(dir);
}

TEST_F(MlineTest, SharpCornersAreLimited) {
    VzDbMlineStyle* style = Style({1.0, -1.0});
    struct Case {
        double turnDegrees;
        double expectedDistance;  // of the corner point of the right element from the corner
    };
    // Turning back by 179 degrees: the factor 1/sin(0.5 deg) is above 100, the incoming segment's normal
    // stands. By 170 degrees: 1/sin(5 deg) is about 11.5, limited to 10.
    const Case cases[] = {{179.0, 1.0}, {170.0, 10.0}, {90.0, std::sqrt(2.0)}};
    for (const Case& c : cases) {
        const double a = -c.turnDegrees * std::numbers::pi / 180.0;  // a right turn
        VzDbMline* m = Mline(style, {{-10, 0}, {0, 0}, {10 * std::cos(a), 10 * std::sin(a)}});
        const auto runs = Runs(*m);
        ASSERT_EQ(runs.size(), 2u);
        const CGePoint corner = runs[1][1];
        EXPECT_NEAR(std::hypot(corner.x, corner.y), c.expectedDistance, 1e-9) << c.turnDegrees;
        if (c.turnDegrees == 179.0)
            ExpectPointNear(corner, CGePoint{0, -1}, 1e-12, "normal of the incoming segment");
    }
}

TEST_F(MlineTest, CapsAndJoints) {
    const uint32_t all = kVzMlineStyleStartLine | kVzMlineStyleStartArc | kVzMlineStyleEndLine |
                         kVzMlineStyleEndArc | kVzMlineStyleJoints;
    VzDbMline* open = Mline(Style({1.0, -1.0}, all), {{0, 0}, {10, 0}, {10, 10}});
    auto runs = Runs(*open);
    // Two elements, start line, start arc, end line, end arc, one joint (the middle point).
    ASSERT_EQ(runs.size(), 7u);
    ExpectPointNear(runs[2][0], CGePoint{0, 1}, 1e-12, "start line");
    ExpectPointNear(runs[2][1], CGePoint{0, -1}, 1e-12, "start line");
    double minX = 0.0;
    for (const CGePoint& p : runs[3])
        minX = std::min(minX, p.x);
    EXPECT_NEAR(minX, -1.0, 1e-9);  // the start half-circle bulges back beyond the path's start
    ExpectPointNear(runs[3].front(), CGePoint{0, 1}, 1e-9, "start arc");
    ExpectPointNear(runs[3].back(), CGePoint{0, -1}, 1e-9, "start arc");
    double maxY = 0.0;
    for (const CGePoint& p : runs[5])
        maxY = std::max(maxY, p.y);
    EXPECT_NEAR(maxY, 11.0, 1e-9);  // the end half-circle bulges beyond the path's end
    ExpectPointNear(runs[6][0], CGePoint{9, 1}, 1e-12, "joint, left element");
    ExpectPointNear(runs[6][1], CGePoint{11, -1}, 1e-12, "joint, right element");

    // Closed: no caps, a joint at every path point, the first one included.
    VzDbMline* closed = Mline(Style({1.0, -1.0}, all), {{0, 0}, {10, 0}, {10, 10}}, true);
    runs = Runs(*closed);
    ASSERT_EQ(runs.size(), 5u);

    // Equal offsets: the round caps have radius 0 and are left out; the line caps stay.
    VzDbMline* flat = Mline(Style({0.5, 0.5}, all), {{0, 0}, {10, 0}});
    EXPECT_EQ(Runs(*flat).size(), 4u);

    // Without a style nothing is drawn.
    VzDbMline* none = Mline(nullptr, {{0, 0}, {10, 0}});
    EXPECT_TRUE(Runs(*none).empty());
}

TEST_F(MlineTest, ExtentsLengthAndArea) {
    VzDbMline* m = Mline(Style({1.0, -1.0}), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    EXPECT_DOUBLE_EQ(m->extents.x1, -1.0);
    EXPECT_DOUBLE_EQ(m->extents.y2, 11.0);
    EXPECT_NEAR(m->length, 4 * 12.0 + 4 * 8.0, 1e-9);
    EXPECT_NEAR(m->area, 144.0 + 64.0, 1e-9);  // the two runs turn the same way: their areas add
    m->AddVertex(CGePoint{-5, 5});
    EXPECT_EQ(m->length, 0.0);
    EXPECT_EQ(m->area, 0.0);
    EXPECT_TRUE(m->IsChanged());

    CGeLine pick{11.5, 4.5, 12.5, 5.5};
    EXPECT_FALSE(m->HitTest(pick, 1, 0));
    pick = CGeLine{10.5, 4.5, 11.5, 5.5};
    EXPECT_TRUE(m->HitTest(pick, 1, 0));
    pick = CGeLine{20, 20, 30, 30};
    EXPECT_FALSE(m->HitTest(pick, 1, 1));
    pick = CGeLine{-10, -10, 30, 30};
    EXPECT_TRUE(m->HitTest(pick, 0, 0));  // the whole multiline inside
}

TEST_F(MlineTest, SetFitDeleteAndReverse) {
    VzDbMlineStyle* style = Style({1.0, -1.0});
    VzDbMline* m = Mline(style, {{0, 0}, {10, 0}, {10, 10}}, false, 5);
    m->VertexAt(0)->bulge = 0.5;
    struct Step {
        int32_t kind;
        bool result;
        double bulgeAfter;
    };
    const Step steps[] = {{5, false, 0.5}, {99, false, 0.5}, {6, true, 0.5}, {0, true, 0.0}};
    for (const Step& s : steps) {
        EXPECT_EQ(m->SetFit(s.kind), s.result) << s.kind;
        EXPECT_EQ(m->VertexAt(0)->bulge, s.bulgeAfter) << s.kind;
    }
    m->VertexAt(0)->bulge = 0.5;
    EXPECT_TRUE(m->SetFit(5));
    EXPECT_EQ(m->VertexAt(0)->bulge, 0.5);  // kept by the curve kinds

    VzDbMline* two = Mline(style, {{0, 0}, {5, 0}}, true);
    EXPECT_TRUE(two->DeleteVertex(two->FirstVertex()));
    EXPECT_FALSE(two->IsClosed());
    EXPECT_EQ(two->VertexCount(), 1);
    EXPECT_FALSE(two->DeleteVertex(two->FirstVertex()));  // the only vertex, current
    EXPECT_EQ(two->VertexCount(), 1);
    VzVertex stranger;
    EXPECT_FALSE(two->DeleteVertex(&stranger));

    // Reverse keeps every arc, the closing one included.
    VzDbMline* r = Mline(style, {{0, 0}, {10, 0}, {10, 10}}, true);
    r->VertexAt(0)->bulge = 0.25;
    r->VertexAt(2)->bulge = -0.75;  // the closing arc
    r->Reverse();
    ASSERT_EQ(r->VertexCount(), 3);
    ExpectPointNear(r->VertexAt(0)->Point(), CGePoint{10, 10}, 0, "reversed");
    EXPECT_EQ(r->VertexAt(0)->bulge, 0.0);   // old segment 1 -> 2 was straight
    EXPECT_EQ(r->VertexAt(1)->bulge, -0.25);  // old segment 0 -> 1 reversed
    EXPECT_EQ(r->VertexAt(2)->bulge, 0.75);   // the closing arc reversed
    EXPECT_EQ(r->current, r->VertexAt(2));
}

TEST_F(MlineTest, GripsAndGripMoves) {
    VzDbMline* m = Mline(Style({1.0, -1.0}), {{0, 0}, {10, 0}, {10, 10}});
    m->VertexAt(1)->bulge = 1.0;  // a half circle from (10, 0) to (10, 10), bulging to the right (+x)
    VzGrip g;
    EXPECT_TRUE(m->GetGrip(2, g));
    ASSERT_TRUE(m->GetGrip(3, g));
    ExpectPointNear(g.point, CGePoint{15, 5}, 1e-9, "arc midpoint");
    EXPECT_FALSE(m->GetGrip(4, g));
    EXPECT_EQ(m->GetGripCount(), 4);
    m->SetFit(6);
    EXPECT_FALSE(m->GetGrip(3, g));
    m->SetFit(0);
    m->VertexAt(1)->bulge = 1.0;

    drawing.undo.BeginGroup();
    ASSERT_TRUE(m->MoveGrip(3, CGePoint{10, 5}));  // onto the chord: straight again
    drawing.undo.EndGroup();
    EXPECT_EQ(m->VertexAt(1)->bulge, 0.0);
    EXPECT_EQ(PropEvents(), (std::vector<int32_t>{kPropVertexBulge}));
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_EQ(m->VertexAt(1)->bulge, 1.0);
    ASSERT_TRUE(drawing.undo.Redo(model));
    EXPECT_EQ(m->VertexAt(1)->bulge, 0.0);

    drawing.undo.BeginGroup();
    ASSERT_TRUE(m->MoveGrip(0, CGePoint{-2, 3}));
    drawing.undo.EndGroup();
    ExpectPointNear(m->VertexAt(0)->Point(), CGePoint{-2, 3}, 0, "moved");
    ASSERT_TRUE(drawing.undo.Undo(model));
    ExpectPointNear(m->VertexAt(0)->Point(), CGePoint{0, 0}, 0, "undone");
    ASSERT_TRUE(drawing.undo.Redo(model));
    ExpectPointNear(m->VertexAt(0)->Point(), CGePoint{-2, 3}, 0, "redone");
    EXPECT_FALSE(m->MoveGrip(9, CGePoint{0, 0}));
}

TEST_F(MlineTest, TransformsKeepBulgesAndAddVertexNearStaysOnTheSegment) {
    VzDbMline* m = Mline(Style({1.0, -1.0}), {{0, 0}, {6, 0}, {6, 8}});
    m->VertexAt(1)->bulge = 0.4;
    m->Scale(CGePoint{0, 0}, 2.0, -1.0);
    EXPECT_EQ(m->VertexAt(1)->bulge, 0.4);
    ExpectPointNear(m->VertexAt(2)->Point(), CGePoint{12, -8}, 0, "scaled");
    m->Mirror(0, 5, 1, 5);
    EXPECT_EQ(m->VertexAt(1)->bulge, -0.4);
    ExpectPointNear(m->VertexAt(2)->Point(), CGePoint{12, 18}, 0, "mirrored");
    m->Rotate(CGePoint{0, 10}, std::numbers::pi / 2);
    ExpectPointNear(m->VertexAt(0)->Point(), CGePoint{0, 10}, 1e-12, "rotated");

    VzDbMline* n = Mline(Style({1.0, -1.0}), {{0, 0}, {6, 0}});
    VzVertex* v = n->AddVertexNear(n->FirstVertex(), 0.1, true);  // 5 units wanted, 3 allowed
    ASSERT_NE(v, nullptr);
    ExpectPointNear(v->Point(), CGePoint{3, 0}, 1e-12, "half the segment");
    EXPECT_EQ(n->VertexAt(1), v);
    v = n->AddVertexNear(n->LastVertex(), 0.1, true);  // extends the open end
    ExpectPointNear(v->Point(), CGePoint{11, 0}, 1e-12, "beyond the end");
    v = n->AddVertexNear(n->FirstVertex(), 0.1, false);  // before the open start
    ExpectPointNear(v->Point(), CGePoint{-5, 0}, 1e-12, "before the start");
    EXPECT_EQ(n->FirstVertex(), v);
    EXPECT_EQ(n->AddVertexNear(nullptr, 0.1, true), nullptr);
}

TEST_F(MlineTest, OffsetMovesThePathSideways) {
    VzDbMlineStyle* style = Style({1.0, -1.0});
    VzDbMline* m = Mline(style, {{0, 0}, {10, 0}, {10, 10}});
    m->scale = 3.0;
    m->justification = 0;
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(m->Offset(2.0, count, first));
    ASSERT_EQ(count, 1);
    ASSERT_EQ(first->type, kEntTypeMline);
    auto* o = static_cast<VzDbMline*>(first);
    EXPECT_EQ(o->GetStyle(), style);
    EXPECT_EQ(o->scale, 3.0);
    EXPECT_EQ(o->justification, 0);
    ASSERT_EQ(o->VertexCount(), 3);
    // Right of the travel: below the first segment and outside the left turn.
    ExpectPointNear(o->VertexAt(0)->Point(), CGePoint{0, -2}, 1e-12, "start");
    ExpectPointNear(o->VertexAt(1)->Point(), CGePoint{12, -2}, 1e-12, "corner");
    ExpectPointNear(o->VertexAt(2)->Point(), CGePoint{12, 10}, 1e-12, "end");
    size_t added = 0;
    for (const LoggedEvent& e : log.events)
        added += e.id == VZ_EVENT_ADDENTITY ? 1 : 0;
    EXPECT_EQ(added, 1u);  // announced once
    EXPECT_TRUE(PropEvents().empty());

    // A half circle after a straight run: the offset arc is concentric, its bulge the same.
    VzDbMline* arc = Mline(style, {{0, 0}, {10, 0}, {10, 10}});
    arc->VertexAt(1)->bulge = 1.0;
    ASSERT_TRUE(arc->Offset(-1.0, count, first));
    auto* oa = static_cast<VzDbMline*>(first);
    ExpectPointNear(oa->VertexAt(1)->Point(), CGePoint{10, 1}, 1e-12, "arc start");
    ExpectPointNear(oa->VertexAt(2)->Point(), CGePoint{10, 9}, 1e-12, "arc end");
    EXPECT_EQ(oa->VertexAt(1)->bulge, 1.0);

    VzDbMline* one = Mline(style, {{0, 0}});
    EXPECT_FALSE(one->Offset(1.0, count, first));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(m->Explode(count, first));
}

}  // namespace
}  // namespace undo_test
