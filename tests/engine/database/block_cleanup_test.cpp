/*
 * Checks the calls that clean up, transform or clip a whole block, by reading the segments and
 * erased flags of the lines they leave. Overlap removal is tested with a table of line pairs,
 * through undo, and by running its grid search and its all-pairs scan on equal drawings. Clipping
 * is compared with lengths that shapely computes in a Python process, exchanged through files in a
 * temporary directory. Lines are updated as they are added, so their extents are current before a
 * call under test runs.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "database/entity_create.h"
#include "database/layer.h"
#include "database/undo.h"
#include "db_entity_fixture.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/polygon_list.h"

namespace {

namespace fs = std::filesystem;

class BlockCleanupTest : public DbEntityTest {
protected:
    VzDbLine* Line(double x1, double y1, double x2, double y2) {
        VzDbLine* l = AddLine(x1, y1, x2, y2);
        l->Update();
        return l;
    }
    // Returns the lines in list order, so two blocks filled alike can be compared index by index.
    std::vector<VzDbLine*> LiveLines(VzDbBlock* block) const {
        std::vector<VzDbLine*> out;
        for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e))
            if (e->type == kEntTypeLine && !e->IsErased())
                out.push_back(static_cast<VzDbLine*>(e));
        return out;
    }
};

// The rules behind the rows: a line lying within the other is erased, and of two identical lines
// the later one goes. When they overlap in part, the first stays whole and the second is cut to
// what lies beyond it, keeping its direction: 15 to 5 against 0 to 10 becomes 15 to 10. Such a cut
// counts as extended. An offset of 0.001 is within the tolerance of 0.01, one of 0.5 is not.
TEST_F(BlockCleanupTest, OverlappingLinesTable) {
    struct Case {
        const char* name;
        CGeLine a, b;
        double tol;
        size_t erased, extended;
        bool aLive, bLive;
        CGeLine aAfter, bAfter;
    } cases[] = {
        {"identical", {0, 0, 10, 0}, {0, 0, 10, 0}, 0.01, 1, 0, true, false, {0, 0, 10, 0}, {}},
        {"B inside A", {0, 0, 10, 0}, {2, 0.001, 7, 0}, 0.01, 1, 0, true, false, {0, 0, 10, 0}, {}},
        {"A inside B", {2, 0, 7, 0}, {10, 0, -1, 0}, 0.01, 1, 0, false, true, {}, {10, 0, -1, 0}},
        {"beyond A's end", {0, 0, 10, 0}, {5, 0, 15, 0}, 0.01, 0, 1, true, true, {0, 0, 10, 0}, {10, 0, 15, 0}},
        {"beyond A's end, reversed", {0, 0, 10, 0}, {15, 0, 5, 0}, 0.01, 0, 1, true, true, {0, 0, 10, 0}, {15, 0, 10, 0}},
        {"beyond A's start", {0, 0, 10, 0}, {-5, 0, 5, 0}, 0.01, 0, 1, true, true, {0, 0, 10, 0}, {-5, 0, 0, 0}},
        {"diagonal overlap", {0, 0, 3, 4}, {1.5, 2, 6, 8}, 1e-6, 0, 1, true, true, {0, 0, 3, 4}, {3, 4, 6, 8}},
        {"parallel at 0.5", {0, 0, 10, 0}, {0, 0.5, 10, 0.5}, 0.01, 0, 0, true, true, {0, 0, 10, 0}, {0, 0.5, 10, 0.5}},
        {"collinear, apart", {0, 0, 10, 0}, {11, 0, 15, 0}, 0.01, 0, 0, true, true, {0, 0, 10, 0}, {11, 0, 15, 0}},
        {"crossing", {0, 0, 10, 0}, {5, -5, 5, 5}, 0.01, 0, 0, true, true, {0, 0, 10, 0}, {5, -5, 5, 5}},
    };
    for (const Case& c : cases) {
        ms->DestroyAllEntities();
        VzDbLine* a = Line(c.a.x1, c.a.y1, c.a.x2, c.a.y2);
        VzDbLine* b = Line(c.b.x1, c.b.y1, c.b.x2, c.b.y2);
        // Both start at 99 so that rows expecting zero prove that the call writes its results even
        // when it changes nothing.
        size_t erased = 99, extended = 99;
        EXPECT_EQ(ms->DeleteOverlappingLines(c.tol, erased, extended), c.erased + c.extended > 0) << c.name;
        EXPECT_EQ(erased, c.erased) << c.name;
        EXPECT_EQ(extended, c.extended) << c.name;
        EXPECT_EQ(!a->IsErased(), c.aLive) << c.name;
        EXPECT_EQ(!b->IsErased(), c.bLive) << c.name;
        // Ends are compared in order, so a line whose direction was turned round does not pass.
        auto same = [](const CGeLine& x, const CGeLine& y) {
            return std::fabs(x.x1 - y.x1) < 1e-12 && std::fabs(x.y1 - y.y1) < 1e-12 && std::fabs(x.x2 - y.x2) < 1e-12 &&
                   std::fabs(x.y2 - y.y2) < 1e-12;
        };
        // An erased line has no expected segment in the table, so only live ones are compared.
        if (c.aLive) {
            EXPECT_TRUE(same(a->seg, c.aAfter)) << c.name;
        }
        if (c.bLive) {
            EXPECT_TRUE(same(b->seg, c.bAfter)) << c.name;
        }
    }
}

TEST_F(BlockCleanupTest, OverlappingLinesAreUndoable) {
    VzDbLine* a = Line(0, 0, 10, 0);
    VzDbLine* b = Line(5, 0, 15, 0);
    VzDbLine* c = Line(0, 0, 10, 0);
    // The erasing of c and the clipping of b fall into one group, so a single Undo has to bring
    // back both.
    drawing->undo.BeginGroup();
    size_t erased = 0, extended = 0;
    ASSERT_TRUE(ms->DeleteOverlappingLines(0.01, erased, extended));
    drawing->undo.EndGroup();
    ASSERT_TRUE(c->IsErased());
    ASSERT_EQ(b->seg.x1, 10.0);  // clipped to what lies beyond the first line
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_FALSE(a->IsErased());
    EXPECT_FALSE(c->IsErased());
    EXPECT_EQ(b->seg.x1, 5.0);
}

// Many lines on a few shared lines (so that many overlap), more than the grid threshold: the grid and
// the all-pairs scan must leave the same lines.
TEST_F(BlockCleanupTest, OverlappingLinesGridAgreesWithAllPairs) {
    VzDrawing second;
    second.ResetToDefaults();
    VzDbBlock* other = second.ModelSpace();
    // The fixed seed repeats the same lines in every run. Both drawings get each line in the same
    // order, which matters because the earlier line of an overlapping pair takes precedence.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> carrier(0, 39);
    std::uniform_real_distribution<double> along(0.0, 1000.0);
    std::uniform_real_distribution<double> len(1.0, 30.0);
    for (int i = 0; i < 4000; ++i) {
        // Carriers 0 to 19 are horizontal, 20 to 29 diagonal and 30 to 39 vertical. About 100
        // lines of length 1 and more fall on each, within 1000 units, so overlaps are plentiful.
        const int k = carrier(rng);
        const double t = along(rng), l = len(rng);
        CGePoint p, q;
        if (k < 20) {  // horizontal carriers
            p = {t, k * 50.0};
            q = {t + l, k * 50.0};
        } else if (k < 30) {  // diagonal carriers
            p = {t, t + (k - 25) * 80.0};
            q = {t + l, t + l + (k - 25) * 80.0};
        } else {  // vertical carriers
            p = {(k - 30) * 97.0, t};
            q = {(k - 30) * 97.0, t + l};
        }
        // Half of the lines run backwards, so the result must not depend on direction.
        if (rng() % 2)
            std::swap(p, q);
        ms->AddLine(p, q)->Update();
        other->AddLine(p, q)->Update();
    }
    ms->Update();
    other->Update();
    // 4000 lines exceed the limit of 3000, so this block uses the grid; SIZE_MAX can never be
    // exceeded and keeps the other on the all-pairs scan.
    ms->overlapGridAbove = 3000;
    other->overlapGridAbove = SIZE_MAX;
    size_t e1 = 0, x1 = 0, e2 = 0, x2 = 0;
    ms->DeleteOverlappingLines(1e-6, e1, x1);
    other->DeleteOverlappingLines(1e-6, e2, x2);
    // Guards against an empty comparison: two searches that both found nothing would agree as
    // well.
    EXPECT_GT(e1, 100u);
    EXPECT_GT(x1, 100u);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(x1, x2);
    const auto l1 = LiveLines(ms), l2 = LiveLines(other);
    ASSERT_EQ(l1.size(), l2.size());
    for (size_t i = 0; i < l1.size(); ++i) {
        // Equality is exact, without tolerance: both searches must clip the same lines against the
        // same partners in the same order.
        ASSERT_EQ(l1[i]->seg.x1, l2[i]->seg.x1) << i;
        ASSERT_EQ(l1[i]->seg.y1, l2[i]->seg.y1) << i;
        ASSERT_EQ(l1[i]->seg.x2, l2[i]->seg.x2) << i;
        ASSERT_EQ(l1[i]->seg.y2, l2[i]->seg.y2) << i;
    }
}

TEST_F(BlockCleanupTest, EraseShortCurves) {
    VzDbLayer* off = drawing->Layers().Add(u"Off", 1, nullptr, 0);
    off->flags |= kVzLayerOff;
    VzDbLine* tiny = Line(0, 0, 0.1, 0.1);
    VzDbLine* longer = Line(0, 0, 3, 4);  // diagonal 5
    VzDbLine* hidden = Line(0, 0, 0.1, 0);
    hidden->SetHiddenFlag(true);
    VzDbLine* onOff = Line(0, 0, 0.1, 0);
    onOff->SetLayer(off);
    auto* pl = static_cast<VzDbPolyline*>(NewEntityOfType(ms, kEntTypePolyline));
    pl->AddVertex(CGePoint{0, 0});
    pl->AddVertex(CGePoint{0.2, 0});
    pl->Update();
    VzDbLine* tiny2 = Line(5, 5, 5.1, 5);

    // The limit itself is not shorter: a line of length 5 stays at 5.0 and goes only above it.
    EXPECT_FALSE(longer->IsShorterThan(5.0));
    EXPECT_TRUE(longer->IsShorterThan(5.0000001));
    ms->SelectEntity(tiny2, true);
    ms->SelectEntity(longer, true);
    // With true only selected entities are considered. tiny2 is 0.1 long and goes, the selected
    // line of length 5 stays, and tiny stays because it is not selected.
    EXPECT_EQ(ms->EraseShortCurves(1.0, true), 1u);
    EXPECT_TRUE(tiny2->IsErased());
    EXPECT_FALSE(tiny->IsErased());
    EXPECT_EQ(ms->EraseShortCurves(1.0, false), 2u);  // tiny and the polyline
    EXPECT_TRUE(tiny->IsErased());
    EXPECT_TRUE(pl->IsErased());
    // Hidden entities and those on a layer that is off are left alone, although both lines are
    // only 0.1 long.
    EXPECT_FALSE(hidden->IsErased());
    EXPECT_FALSE(onOff->IsErased());
    EXPECT_FALSE(longer->IsErased());
}

TEST_F(BlockCleanupTest, WholeBlockTransformsRecordNothing) {
    VzDbLine* l = Line(1, 2, 3, 2);
    VzDbLine* gone = Line(1, 1, 2, 2);
    gone->SetErased(true);
    drawing->undo.BeginGroup();
    // Counted inside an open group, where changes would be recorded if these calls recorded any;
    // the count must be the same after all four transforms.
    const size_t records = drawing->undo.Records().Count();
    Listen(VZ_EVENT_ENTPROP);
    ms->MoveEntities(CGePoint{10, 0});
    EXPECT_EQ(l->seg.x1, 11.0);
    EXPECT_EQ(gone->seg.x1, 1.0);  // erased entities stay
    EXPECT_TRUE(l->IsChanged());
    ms->ScaleEntities(CGePoint{0, 0}, 2, 3);
    EXPECT_EQ(l->seg.x1, 22.0);
    EXPECT_EQ(l->seg.y1, 6.0);
    // A factor of zero or below refuses the whole call, so x is not doubled by the valid factor 2
    // in the second one either.
    ms->ScaleEntities(CGePoint{0, 0}, 0, 3);  // refused
    ms->ScaleEntities(CGePoint{0, 0}, 2, -1);
    EXPECT_EQ(l->seg.x1, 22.0);
    // A quarter turn takes x, y to -y, x, so 22, 6 becomes -6, 22.
    ms->RotateEntities(CGePoint{0, 0}, std::acos(-1.0) / 2);
    EXPECT_NEAR(l->seg.x1, -6.0, 1e-12);
    EXPECT_NEAR(l->seg.y1, 22.0, 1e-12);
    ms->MirrorEntities(CGeLine{0, 0, 0, 1});  // about the y axis
    EXPECT_NEAR(l->seg.x1, 6.0, 1e-12);
    EXPECT_NEAR(l->seg.y1, 22.0, 1e-12);
    EXPECT_EQ(drawing->undo.Records().Count(), records);
    EXPECT_EQ(CountFired(VZ_EVENT_ENTPROP), 0u);
    drawing->undo.EndGroup();
    // The transforms only mark the line as changed; Update clears that mark and brings the extents
    // in line with the moved segment.
    ms->Update();
    EXPECT_FALSE(l->IsChanged());
    EXPECT_NEAR(l->extents.x1, 6.0, 1e-12);
}

// Clipping to a turned rectangle, checked against shapely.
TEST_F(BlockCleanupTest, ClipToRectMatchesShapely) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> pos(-50.0, 150.0);
    std::vector<CGeLine> segments;
    for (int i = 0; i < 300; ++i) {
        const CGeLine s{pos(rng), pos(rng), pos(rng), pos(rng)};
        segments.push_back(s);
        Line(s.x1, s.y1, s.x2, s.y2);
    }
    auto* pl = static_cast<VzDbPolyline*>(NewEntityOfType(ms, kEntTypePolyline));
    for (CGePoint p : {CGePoint{10, 10}, CGePoint{90, 15}, CGePoint{60, 80}})
        pl->AddVertex(p);
    pl->SetClosed(true);
    pl->Update();
    ms->Update();
    const CGeLine box{20, 30, 80, 60};
    const double angles[] = {0.0, 0.5, -1.2};

    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("vz_clip_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The stream lives in its own block so that it is flushed and closed before Python opens
        // the file.
        std::ofstream in(dir / "in.txt");
        auto put = [&](double v) {
            char buffer[32];
            in << std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr) << ' ';
        };
        for (const CGeLine& s : segments) {
            put(s.x1), put(s.y1), put(s.x2), put(s.y2);
            in << '\n';
        }
        // The closed triangle goes in as its three sides, the last one back to the start, since
        // the script clips single segments.
        put(10), put(10), put(90), put(15), in << '\n';
        put(90), put(15), put(60), put(80), in << '\n';
        put(60), put(80), put(10), put(10), in << '\n';
    }
    std::ofstream(dir / "check.py") <<
        "import sys\n"
        "from shapely.geometry import LineString, box\n"
        "from shapely import affinity\n"
        "segs=[list(map(float,l.split())) for l in open(sys.argv[1]) if l.strip()]\n"
        "out=open(sys.argv[2],'w')\n"
        "for a in map(float, sys.argv[3:]):\n"
        "  r=affinity.rotate(box(20,30,80,60), a, origin=(50,45), use_radians=True)\n"
        "  out.write(repr(sum(LineString([(s[0],s[1]),(s[2],s[3])]).intersection(r).length for s in segs))+'\\n')\n";
    std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + (dir / "check.py").string() + "' '" +
                          (dir / "in.txt").string() + "' '" + (dir / "out.txt").string() + "'";
    // The script writes one result line for each angle in the order of its arguments; the loop
    // that reads them relies on that order.
    for (double a : angles) {
        char buffer[32];
        command += " " + std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, a).ptr);
    }
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream result(dir / "out.txt");
    for (double a : angles) {
        std::string line;
        ASSERT_TRUE(std::getline(result, line));
        double expected = 0.0;
        std::from_chars(line.data(), line.data() + line.size(), expected);
        PolygonList out;
        const size_t n = ms->ClipToRect(out, &box, a);
        EXPECT_GT(n, 10u) << a;
        // Only the total length is compared, so the order of the clipped pieces and the way they
        // are joined do not matter.
        EXPECT_NEAR(PolygonListLength(out), expected, 1e-7) << a;
        // Every point lies in the turned rectangle.
        const double c = std::cos(-a), s = std::sin(-a);
        for (CItemPline* p = FirstPolygonItem(out); p; p = NextPolygonItem(p)) {
            for (CGeVertex* v = p->First(); v; v = static_cast<CGeVertex*>(v->GetNextItem())) {
                const double dx = v->x - 50, dy = v->y - 45;
                EXPECT_LE(std::fabs(dx * c - dy * s), 30 + 1e-9);
                EXPECT_LE(std::fabs(dx * s + dy * c), 15 + 1e-9);
            }
        }
    }
    fs::remove_all(dir);
}

}  // namespace
