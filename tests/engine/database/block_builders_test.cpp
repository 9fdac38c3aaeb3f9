// Entities built from other entities: clip-rectangle grids, polylines split at self-intersections, shapes
// gathered from curves, multi-part polylines and hatch shapes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "database/block_table.h"
#include "entities/block_ops/entity_queries.h"
#include "db_entity_fixture.h"
#include "entities/linear/circle.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/point.h"
#include "entities/linear/polyline.h"
#include "entities/linear/shape.h"
#include "foundation/geometry/polyline.h"

namespace {

// Runs the block's builder calls and compares what they leave behind: entities in list order, ids
// used up, events fired and geometry. Expected geometry is either worked out by hand or computed
// by shapely in a Python process: Coords and Num print doubles into a script, Shapely runs it
// through a pipe and reads the numbers back. The builders also read a shape mark and a break count
// that live outside the drawing, so the fixture resets both before each test. Tests of refused
// requests compare counts, and in some cases the next id, before and after, since a refusal must
// leave no trace.
std::string Num(double v) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so Python works on exactly the test's numbers. It adds no terminating zero, which is why the
    // string is built from the two pointers.
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// Runs a python expression with shapely and returns the numbers it prints (one per line).
std::vector<double> Shapely(const std::string& script) {
    // The shell sees the script inside double quotes. Line breaks pass through to Python, but a
    // double quote, dollar sign or backtick in the script would be taken by the shell, so the
    // scripts quote with apostrophes.
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " -c \"" + script + "\"";
    std::vector<double> out;
    FILE* pipe = ::popen(command.c_str(), "r");
    // A pipe that cannot be opened gives an empty vector; the callers notice it because they
    // assert the number of results before using them.
    if (!pipe)
        return out;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        double v = 0.0;
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // Lines that do not begin with a number are dropped, so a script that prints other text
        // yields fewer values instead of a wrong one.
        if (std::from_chars(text.data(), text.data() + text.size(), v).ec == std::errc())
            out.push_back(v);
    }
    ::pclose(pipe);
    return out;
}

// Writes a Python list of tuples: the points 0,0 and 10,10 become [(0,0),(10,10),]. Python accepts
// the comma left after the last tuple.
std::string Coords(const std::vector<CGePoint>& pts) {
    std::string s = "[";
    for (const CGePoint& p : pts)
        s += "(" + Num(p.x) + "," + Num(p.y) + "),";
    return s + "]";
}

// Sum of the lengths of the member lines (or polylines) of a shape, and their count.
double MemberLength(const VzDbShape& shape) {
    double total = 0.0;
    for (const VzDbEntity* m = shape.FirstMember(); m; m = VzDbShape::NextMember(m)) {
        // Only line members add to the total. That fits the mode 1 hatches measured here; the mode
        // 2 hatch is checked by its member type instead.
        if (m->type == kEntTypeLine) {
            const auto* l = static_cast<const VzDbLine*>(m);
            total += std::hypot(l->End().x - l->Start().x, l->End().y - l->Start().y);
        }
    }
    return total;
}

}  // namespace

class BlockBuildersTest : public DbEntityTest {
protected:
    // The base fixture goes first, then the two shared states. Some tests also call this by hand
    // for each row of their table, so it has to be repeatable.
    void SetUp() override {
        DbEntityTest::SetUp();
        ShapeMarkState().Reset();
        CurveState().OldBreakCount = 0;
    }
    // An open polyline is filled vertex by vertex; for a closed one SetFromPoints is called with
    // the same points, because that call carries the closed flag. The result is checked for null
    // by the tests that go on to use it.
    VzDbPolyline* Pline(const std::vector<CGePoint>& pts, bool closed = false) {
        CGePolyline list;
        for (const CGePoint& p : pts)
            list.AddVertex(p);
        if (closed)
            list.SetFromPoints(pts.data(), pts.size(), true);
        return ms->AddPolylineFromPoints(list);
    }
    // Erased entities stay in the block's list and still count in EntityCount, so they are skipped
    // here unless liveOnly is false.
    size_t CountType(int16_t type, bool liveOnly = true) const {
        size_t n = 0;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            n += e->type == type && (!liveOnly || !e->IsErased()) ? 1 : 0;
        return n;
    }
};

// ---- clip rectangles ----

TEST_F(BlockBuildersTest, AddClipRectTakesGeometryAndAnnounces) {
    Listen(VZ_EVENT_ADDENTITY);
    VzDbClipRect* r = ms->AddClipRect(CGePoint{5, 6}, 20, 1e-6, 0.5);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetCenter().x, 5.0);
    EXPECT_EQ(r->GetCenter().y, 6.0);
    EXPECT_EQ(r->GetWidth(), 20.0);
    EXPECT_EQ(r->GetHeight(), 1.0);  // a height not above 1e-5 is not taken
    EXPECT_EQ(r->GetAngle(), 0.5);
    EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), 1u);

    VzDbBlock* layout = drawing->Blocks().AddLayout(u"");
    ASSERT_NE(layout, nullptr);
    // A layout takes no clip rectangles: the call returns null and its list stays empty.
    EXPECT_EQ(layout->AddClipRect(CGePoint{0, 0}, 1, 1, 0), nullptr);
    EXPECT_EQ(layout->EntityCount(), 0u);
}

TEST_F(BlockBuildersTest, DivideClipRectsCoversTheAreaRowByRow) {
    struct Case {
        const char* what;
        bool withLine;   // extents (10, 20)-(110, 80) instead of the empty default
        bool deleteOld;
        int32_t cols, rows;
    };
    const Case cases[] = {
        {"empty model space", false, false, 2, 3},
        {"over the extents", true, false, 4, 2},
        {"old ones deleted", false, true, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a drawing of its own: rectangles left by the row before would shift both
        // the list and the numbers checked below. TearDown at the end of the loop pairs with this
        // call.
        SetUp();
        VzDbClipRect* old = ms->NewClipRect();
        ASSERT_NE(old, nullptr);
        // Number 4 marks the old rectangle and sets the start of the numbering: new ones run from
        // 5 if it stays, from 1 if it is deleted.
        old->SetNumber(4);
        // Without drawn extents the division covers a square of 100 by 100 at the origin. The old
        // rectangle, which was given no geometry, does not change that.
        CGeLine area{0, 0, 100, 100};
        if (c.withLine) {
            AddLine(10, 20, 110, 80);
            ms->Update();
            area = CGeLine{10, 20, 110, 80};
        }
        // Events recorded so far are dropped, so the count below is that of the division alone:
        // one per new rectangle.
        fired.clear();
        Listen(VZ_EVENT_ADDENTITY);
        ASSERT_EQ(ms->DivideClipRects(c.cols, c.rows, c.deleteOld), c.cols * c.rows);
        EXPECT_EQ(CountFired(VZ_EVENT_ADDENTITY), size_t(c.cols * c.rows));
        // Every clip rectangle in list order; the old one (number 4) leads unless it was deleted.
        std::vector<VzDbClipRect*> made;
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            if (e->type == kEntTypeClipRect)
                made.push_back(static_cast<VzDbClipRect*>(e));
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.front()->GetNumber() == 4, !c.deleteOld);
        if (!c.deleteOld)
            made.erase(made.begin());
        ASSERT_EQ(made.size(), size_t(c.cols * c.rows));
        // Worked for 4 columns and 2 rows over (10, 20)-(110, 80): w is 25 and h is 30. Rectangle
        // 5 is in column 5 % 4 = 1 and row 5 / 4 = 1, so its centre is at 47.5, 65 and its number
        // is 10.
        const double w = (area.x2 - area.x1) / c.cols, h = (area.y2 - area.y1) / c.rows;
        double covered = 0.0;
        for (int32_t i = 0; i < c.cols * c.rows; ++i) {
            const VzDbClipRect* r = made[size_t(i)];
            EXPECT_EQ(r->GetNumber(), (c.deleteOld ? 1 : 5) + i);  // on from the highest number
            EXPECT_NEAR(r->GetCenter().x, area.x1 + (i % c.cols + 0.5) * w, 1e-9);
            EXPECT_NEAR(r->GetCenter().y, area.y1 + (i / c.cols + 0.5) * h, 1e-9);
            EXPECT_NEAR(r->GetWidth(), w, 1e-9);
            EXPECT_NEAR(r->GetHeight(), h, 1e-9);
            EXPECT_EQ(r->GetAngle(), 0.0);
            covered += r->GetArea();
        }
        // The areas must add up to the whole area; together with the centres and sizes checked
        // above, this means the cells neither overlap nor leave gaps.
        EXPECT_NEAR(covered, (area.x2 - area.x1) * (area.y2 - area.y1), 1e-6);
        TearDown();
    }
}

TEST_F(BlockBuildersTest, DivideClipRectsRefusesLayoutsAndEmptyGrids) {
    VzDbBlock* layout = drawing->Blocks().AddLayout(u"");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->DivideClipRects(2, 3, false), 0);
    EXPECT_EQ(layout->EntityCount(), 0u);
    // Zero and negative counts are refused, and so is a grid whose cell count does not fit: 100000
    // times 100000 is 10 to the 10th, above the int32_t limit of 2147483647.
    for (auto [c, r] : {std::pair{0, 3}, std::pair{2, -1}, std::pair{100000, 100000}}) {
        EXPECT_EQ(ms->DivideClipRects(c, r, true), 0);
        EXPECT_EQ(ms->EntityCount(), 0u);
    }
}

// ---- polylines split at their self-intersections ----

TEST_F(BlockBuildersTest, SplitPlineBySIMatchesShapelyNoding) {
    const std::vector<CGePoint> pts{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {3, -2}, {8, 12}};
    VzDbPolyline* source = Pline(pts);
    ASSERT_NE(source, nullptr);
    // Taken after the source was added, so that the growth of the block equals the number of
    // pieces.
    const size_t before = ms->EntityCount();
    VzDbPolyline* first = ms->SplitPlineBySI(source);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ms->NextEntity(source), first);  // the pieces follow at the end of the block
    EXPECT_EQ(source->VertexCount(), 6);
    EXPECT_FALSE(source->IsErased());

    size_t pieces = 0;
    double length = 0.0;
    // Nothing comes after the source but its pieces, so walking from the first one to the end of
    // the list visits them all.
    for (VzDbEntity* e = first; e; e = ms->NextEntity(e)) {
        ASSERT_EQ(e->type, kEntTypePolyline);
        auto* pl = static_cast<VzDbPolyline*>(e);
        EXPECT_TRUE(pl->IsPendingAdd());  // its caller ends it
        EXPECT_EQ(pl->fit, 0);
        length += pl->GetLength();
        ++pieces;
    }
    EXPECT_EQ(ms->EntityCount(), before + pieces);
    // shapely nodes the line string at its crossings; each piece here is one straight stretch of those.
    const std::vector<double> expect = Shapely(
        "from shapely.geometry import LineString\nfrom shapely.ops import unary_union\n"
        "u=unary_union(LineString(" + Coords(pts) + "))\nprint(sum(len(g.coords)-1 for g in u.geoms))\nprint(u.length)");
    ASSERT_EQ(expect.size(), 2u);
    // Shapely's noded parts may still bend at vertices that are no crossings. The script therefore
    // adds up coordinates less one for each part, which counts straight stretches as the split
    // does.
    EXPECT_EQ(double(pieces), expect[0]);
    EXPECT_NEAR(length, expect[1], 1e-9);
}

TEST_F(BlockBuildersTest, SplitPlineBySIAddsNothingWithoutPieces) {
    VzDbPolyline* tri = Pline({{0, 0}, {10, 0}, {5, 5}});  // 2 segments: nothing to split
    // The next id is compared as well as the entity count: a call that yields no pieces must not
    // use up ids.
    const uint64_t nextId = drawing->nextId;
    EXPECT_EQ(ms->SplitPlineBySI(tri), nullptr);
    EXPECT_EQ(ms->SplitPlineBySI(nullptr), nullptr);
    EXPECT_EQ(ms->EntityCount(), 1u);
    EXPECT_EQ(drawing->nextId, nextId);
}

// ---- shapes from the selection and from the mark ----

TEST_F(BlockBuildersTest, AddShapeFromSelCopiesCurvesAndErasesWhenAsked) {
    for (bool erase : {false, true}) {
        SCOPED_TRACE(erase);
        SetUp();
        VzDbLine* line = AddLine(0, 0, 10, 0);
        line->color = 0x123456;
        line->SetXDataText(u"tag");
        VzDbCircle* circle = ms->AddCircle(CGePoint{20, 0}, 5);
        VzDbClipRect* rect = ms->AddClipRect(CGePoint{0, 0}, 4, 4, 0);
        // The block's own order is line, circle, rectangle. Selecting in another order lets the
        // first member show which of the two the shape follows.
        for (VzDbEntity* e : {static_cast<VzDbEntity*>(circle), static_cast<VzDbEntity*>(rect),
                              static_cast<VzDbEntity*>(line)})
            ms->SelectEntity(e, true);
        VzDbShape* shape = ms->AddShapeFromSel(erase);
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->MemberCount(), 2u);
        EXPECT_EQ(shape->FirstMember()->type, kEntTypeCircle);  // selection order
        // The member is a copy that takes the line's colour and its text data along; the original
        // stays in the block, erased or not as asked.
        const VzDbEntity* copy = VzDbShape::NextMember(shape->FirstMember());
        EXPECT_EQ(copy->type, kEntTypeLine);
        EXPECT_EQ(copy->color, 0x123456u);
        EXPECT_TRUE(copy->HasXDataText());
        EXPECT_EQ(line->IsErased(), erase);
        EXPECT_EQ(circle->IsErased(), erase);
        // A clip rectangle is no curve, so it is neither copied nor erased even though it was
        // selected.
        EXPECT_FALSE(rect->IsErased());
        // With erasing, the whole selection is emptied, including the rectangle that stays alive;
        // without it, all three entities remain selected.
        EXPECT_EQ(ms->selection.Count(), erase ? 0u : 3u);
        // Base point at the centre of the extents (-0, -5)-(25, 5), direction handle 100 to the right.
        EXPECT_NEAR(shape->BasePoint().x, 12.5, 1e-9);
        EXPECT_NEAR(shape->BasePoint().y, 0.0, 1e-9);
        EXPECT_NEAR(shape->DirectionPoint().x, 112.5, 1e-9);
        TearDown();
    }
}

TEST_F(BlockBuildersTest, AddShapeFromSelWithoutCurvesGivesTheIdBack) {
    EXPECT_EQ(ms->AddShapeFromSel(true), nullptr);  // nothing selected
    VzDbPoint* point = ms->AddPoint(CGePoint{1, 1});
    ms->SelectEntity(point, true);
    // A point gives the shape no member. The refused call must leave the id counter, the entity
    // count and the point's selection as they were.
    const uint64_t nextId = drawing->nextId;
    const size_t count = ms->EntityCount();
    EXPECT_EQ(ms->AddShapeFromSel(true), nullptr);
    EXPECT_EQ(drawing->nextId, nextId);
    EXPECT_EQ(ms->EntityCount(), count);
    EXPECT_FALSE(point->IsErased());
    EXPECT_TRUE(point->IsSelected());
}

TEST_F(BlockBuildersTest, AddShapeFromMarkedGathersWhatFollowsTheMark) {
    VzDbLine* before = AddLine(0, 0, 1, 0);
    // Gathering starts after the marked entity, so the first line itself is not taken.
    SetShapeMark(before);
    AddLine(0, 0, 0, 5);
    ms->AddCircle(CGePoint{3, 3}, 1);
    VzDbPoint* point = ms->AddPoint(CGePoint{9, 9});
    // Unlike AddShapeFromSel, this takes the curves out of the block: four entities less two
    // members plus the shape leave three.
    VzDbShape* shape = ms->AddShapeFromMarked();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->MemberCount(), 2u);
    // The gathered curves left the block; the marked line and the point stay.
    EXPECT_EQ(ms->EntityCount(), 3u);
    EXPECT_EQ(ms->FirstEntity(), before);
    EXPECT_EQ(ms->NextEntity(before), point);
    EXPECT_EQ(ms->LastEntity(), shape);
    EXPECT_NEAR(shape->BasePoint().x, 2.0, 1e-9);  // extents (-0, 0)-(4, 5)
    EXPECT_NEAR(shape->BasePoint().y, 2.5, 1e-9);

    // No mark: from the first entity; the mark is the last entity: nothing.
    ShapeMarkState().Reset();
    VzDbShape* all = ms->AddShapeFromMarked();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->MemberCount(), 1u);  // the marked line; shapes and points are no members
    // Nothing follows a mark on the last entity, so there is nothing to gather and the block is
    // unchanged.
    SetShapeMark(ms->LastEntity());
    const size_t count = ms->EntityCount();
    EXPECT_EQ(ms->AddShapeFromMarked(), nullptr);
    EXPECT_EQ(ms->EntityCount(), count);
}

TEST_F(BlockBuildersTest, AddShapeFromMarkedRefusesAMarkThatLeftTheBlock) {
    VzDbLine* marked = AddLine(0, 0, 1, 0);
    SetShapeMark(marked);
    AddLine(0, 0, 0, 5);
    ASSERT_TRUE(ms->DestroyEntity(marked));
    // Had the lost mark been treated like no mark, the search would have started at the first
    // entity and gathered the second line. Null shows that the two cases are kept apart.
    EXPECT_EQ(ms->AddShapeFromMarked(), nullptr);
    EXPECT_EQ(ms->EntityCount(), 1u);
    // The mark outlives the drawing, so it is cleared here for tests that do not use this fixture.
    ShapeMarkState().Reset();
}

// ---- multi-part polylines ----

TEST_F(BlockBuildersTest, SplitMultipartPolylineKeepsShortPartsAsPolylines) {
    // Parts of 4, 2 and 5 vertices; bit 0 ends each part.
    std::vector<CGePoint> pts;
    // x equals the vertex index, which lets the checks below tell the parts apart: they cover
    // vertices 0 to 3, 4 to 5 and 6 to 10.
    for (int i = 0; i < 11; ++i)
        pts.push_back(CGePoint{double(i), double(i * i % 7)});
    VzDbPolyline* source = Pline(pts);
    ASSERT_NE(source, nullptr);
    source->color = 0xABCDEF;
    int index = 0;
    for (VzVertex* v = source->FirstVertex(); v; v = v->Next(), ++index)
        if (index == 3 || index == 5 || index == 10)
            v->flags |= VzVertex::kFlagBreak;

    // The break flags are already set at this point, yet nothing is split: the count must be above
    // one before the flags are looked at.
    CurveState().OldBreakCount = 1;  // the reader saw one part only
    EXPECT_EQ(ms->SplitMultipartPolyline(source), nullptr);
    EXPECT_EQ(ms->EntityCount(), 1u);

    // The count only opens the way. It is 4 here while the flags make three parts, and the result
    // follows the flags.
    CurveState().OldBreakCount = 4;
    VzDbShape* shape = ms->SplitMultipartPolyline(source);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(source->IsErased());
    EXPECT_EQ(shape->color, 0xABCDEFu);
    ASSERT_EQ(shape->MemberCount(), 2u);
    const auto* firstPart = static_cast<const VzDbPolyline*>(shape->FirstMember());
    const auto* lastPart = static_cast<const VzDbPolyline*>(shape->LastMember());
    EXPECT_EQ(firstPart->VertexCount(), 4);
    EXPECT_EQ(lastPart->VertexCount(), 5);
    EXPECT_EQ(lastPart->FirstVertex()->x, 6.0);
    // The flag marks the end of a part within a longer polyline; once each part is a polyline of
    // its own, no vertex may carry it.
    for (const auto* part : {firstPart, lastPart})
        for (const VzVertex* v = part->FirstVertex(); v; v = v->Next())
            EXPECT_EQ(v->flags & VzVertex::kFlagBreak, 0);
    // Left in the block: the erased source, the shape and the 2-vertex part; no working polyline.
    ASSERT_EQ(ms->EntityCount(), 3u);
    // The erased source is not counted, so the one live polyline is the part of 2 vertices, too
    // short to become a member.
    ASSERT_EQ(CountType(kEntTypePolyline), 1u);
    const auto* shortPart = static_cast<const VzDbPolyline*>(ms->LastEntity());
    EXPECT_EQ(shortPart->VertexCount(), 2);
    EXPECT_EQ(shortPart->FirstVertex()->x, 4.0);
    EXPECT_NEAR(shape->DirectionPoint().x - shape->BasePoint().x, 100.0, 1e-12);
}

// ---- hatching a shape ----

TEST_F(BlockBuildersTest, HatchToShapeFillsTheClosedMembers) {
    // An L-shaped outline; the hatch length at the step and angle is checked against shapely.
    const std::vector<CGePoint> outline{{0, 0}, {20, 0}, {20, 8}, {8, 8}, {8, 16}, {0, 16}};
    VzDbPolyline* pl = Pline(outline, true);
    ASSERT_NE(pl, nullptr);
    ASSERT_TRUE(pl->IsClosed());
    ms->SelectEntity(pl, true);
    // The outline is copied into the shape and the original erased. It still counts as an entity,
    // so the loop below takes its count afresh for each case.
    VzDbShape* source = ms->AddShapeFromSel(true);
    ASSERT_NE(source, nullptr);

    struct Case {
        double step, angle;
    };
    for (const Case c : {Case{1.0, 0.0}, Case{0.7, 0.6}}) {
        SCOPED_TRACE(c.angle);
        const uint64_t nextId = drawing->nextId;
        const size_t count = ms->EntityCount();
        VzDbShape* hatch = ms->HatchToShape(source, c.step, c.angle, 1);
        ASSERT_NE(hatch, nullptr);
        // Only the shape stayed in the block; the working lines gave their ids back.
        EXPECT_EQ(ms->EntityCount(), count + 1);
        EXPECT_EQ(drawing->nextId, nextId + 1);
        // Scan lines at step/2 + k*step across the direction of the hatch, clipped by shapely.
        const std::vector<double> expect = Shapely(
            "import math\nfrom shapely.geometry import Polygon, LineString\nfrom shapely import affinity\n"
            "p=Polygon(" + Coords(outline) + ")\na=" + Num(c.angle) + "\ns=" + Num(c.step) + "\n"
            "r=affinity.rotate(p,-a,origin=(0,0),use_radians=True)\nx0,y0,x1,y1=r.bounds\n"
            "t=0.0\nn=0\ny=y0+s/2\n"
            "while y<y1:\n  g=r.intersection(LineString([(x0-1,y),(x1+1,y)]))\n"
            "  t+=g.length\n  n+=0 if g.is_empty else len(getattr(g,'geoms',[g]))\n  y+=s\n"
            "print(n)\nprint(t)");
        ASSERT_EQ(expect.size(), 2u);
        // Step 1 at angle 0 gives 16 scan lines from y 0.5 to 15.5: eight of length 20 below the
        // step of the L and eight of length 8 above it, 224 in total. At an angle one scan line
        // can be cut into several stretches, and each of them is a member.
        EXPECT_EQ(double(hatch->MemberCount()), expect[0]);
        EXPECT_NEAR(MemberLength(*hatch), expect[1], 1e-6);
    }

    // Mode 2 builds polyline members, while those of mode 1 are single lines.
    VzDbShape* zigzag = ms->HatchToShape(source, 2.0, 0.0, 2);
    ASSERT_NE(zigzag, nullptr);
    ASSERT_GE(zigzag->MemberCount(), 1u);
    EXPECT_EQ(zigzag->FirstMember()->type, kEntTypePolyline);
}

TEST_F(BlockBuildersTest, HatchToShapeRefusesBadRequests) {
    VzDbLine* open = AddLine(0, 0, 10, 0);
    ms->SelectEntity(open, true);
    VzDbShape* openShape = ms->AddShapeFromSel(false);
    // AddShapeFromSel(false) keeps the selection, so without this the open line would end up in
    // the disc's shape too.
    ms->Unselect();
    ms->SelectEntity(ms->AddCircle(CGePoint{0, 0}, 5), true);
    VzDbShape* disc = ms->AddShapeFromSel(false);
    ASSERT_NE(openShape, nullptr);
    ASSERT_NE(disc, nullptr);
    const size_t count = ms->EntityCount();
    struct Case {
        const char* what;
        VzDbShape* shape;
        double step;
        int32_t mode;
    };
    // The open line encloses nothing to fill. NaN needs a row of its own because it compares false
    // with everything, so a check for step <= 0 alone would let it pass. The disc is 10 high, and
    // with a step of 50 the first scan line would lie 25 above its lower edge, outside it.
    const Case cases[] = {
        {"no shape", nullptr, 1.0, 1},
        {"open member only", openShape, 1.0, 1},
        {"unknown mode", disc, 1.0, 3},
        {"zero step", disc, 0.0, 1},
        {"step not a number", disc, std::nan(""), 2},
        {"step wider than the area", disc, 50.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ms->HatchToShape(c.shape, c.step, 0.0, c.mode), nullptr);
        EXPECT_EQ(ms->EntityCount(), count);
    }
}
