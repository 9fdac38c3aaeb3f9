// Entities as point chains for exporters: what is exported, clipping to the drawing's clip rectangle (checked
// against shapely), fill lines, parts of texts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "database/entity_create.h"
#include "database/entity_outline.h"
#include "database/filling.h"
#include "db_entity_fixture.h"
#include "engine/foundation/text_test_python.h"
#include "entities/linear/circle.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/polygon_list.h"

namespace {

using Points = std::vector<CGePoint>;

// An entity that draws in parts, as a text does one part per character: part k is the unit square moved
// by (2k, 0). With a wanted character among its parts it leaves the other parts empty. It can also publish
// a rotation and draw a marked run into the main buffer.
class PartsEntity : public VzDbEntity {
public:
    PartsEntity(VzDbBlock* owner, int16_t type, int partCount) : VzDbEntity(owner, 0, type), parts(partCount) {
        SetExtents(CGeLine{0.0, 0.0, 2.0 * partCount, 1.0});
    }

    void Draw(VzDrawBuffer& buffer) override {
        ExportState().fillRotation = rotation;
        if (markedRun) {
            const CGePoint seg[2] = {{0, 0}, {1, 1}};
            buffer.AddPoints(seg, 2, kRunItemMark);
        }
        if (parts == 0) {
            buffer.AddPoints(Square(0).data(), 4, kRunClosed);
            return;
        }
        const int64_t wanted = ExportState().wantedCharacter;
        for (int k = 0; k < parts; ++k) {
            VzDrawBuffer* part = NextDrawPart();
            if (!part && !restIntoBuffer)
                break;
            if (wanted >= 0 && wanted < parts && wanted != k)
                continue;
            (part ? *part : buffer).AddPoints(Square(k).data(), 4, kRunClosed);
        }
    }

    static Points Square(int k) { return {{2.0 * k, 0}, {2.0 * k + 1, 0}, {2.0 * k + 1, 1}, {2.0 * k, 1}}; }

    int parts = 0;
    bool restIntoBuffer = false;  // past the parts, draws into the buffer given, as a long multi-line text
    double rotation = 0.0;
    bool markedRun = false;
};

Points ItemPoints(const CItemPline& item) {
    Points out;
    for (const CGeVertex* v = item.First(); v; v = v->Next())
        out.push_back(v->Point());
    return out;
}

std::vector<Points> ExportedItems() {
    std::vector<Points> out;
    for (const CItemPline* it = FirstPolygonItem(ExportState().exportList); it; it = NextPolygonItem(it)) {
        EXPECT_FALSE(it->IsClosed());
        out.push_back(ItemPoints(*it));
    }
    return out;
}

void ExpectPoint(const CGePoint& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

std::string PyPoints(const Points& pts) {
    std::string s = "[";
    for (const CGePoint& p : pts)
        s += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
    return s + "]";
}

class EntityOutlineTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        ResetExportState();
    }
    void TearDown() override {
        ResetExportState();
        DbEntityTest::TearDown();
    }

    VzDbPolyline* Pline(const Points& pts, bool closed) {
        auto* pl = static_cast<VzDbPolyline*>(NewEntityOfType(ms, kEntTypePolyline));
        EXPECT_NE(pl, nullptr);
        for (const CGePoint& p : pts)
            pl->LinkVertex(new VzVertex(pl, p, 0.0, 0.0, 0.0));
        if (closed) {
            pl->plineFlags |= kPlineClosed;
            pl->SetClosedFlag(true);
        }
        pl->Update();
        return pl;
    }

    void SetClip(double cx, double cy, double w, double h, double angle) {
        VzDbClipRect* rect = ms->NewClipRect();
        ASSERT_NE(rect, nullptr);
        rect->SetRect(CGePoint{cx, cy}, w, h, angle);
        drawing->SetCurrentClipRect(rect);
    }

    // A fill style with the first family on (spacing, angle), the second off.
    VzDbFilling* FillStyle(double spacing, double angle, bool rotateWithEntity) {
        VzDbFilling* f = drawing->Fillings().Add(u"", 3);
        EXPECT_NE(f, nullptr);
        f->familyOn = {1, 0};
        f->spacing = {spacing, 0.0};
        f->angle = {angle, 0.0};
        f->offset = {0.0, 0.0};
        f->rotateWithEntity = rotateWithEntity ? 1 : 0;
        return f;
    }
};

TEST_F(EntityOutlineTest, NothingSelectedOrNoBlockGivesAnEmptyListAndResetsTheCursors) {
    VzDbLine* line = AddLine(0, 0, 1, 0);
    ASSERT_EQ(EntityToPolylines(line, -1, kExportOutlines, false), 1u);
    ExportState().itemStarted = true;
    ExportState().currentItem = FirstPolygonItem(ExportState().exportList);

    struct Case {
        uint32_t flags;
        bool ownerless;
    } cases[] = {{0, false}, {4, false}, {kExportOutlines, true}};
    for (const Case& c : cases) {
        PartsEntity loose(ms, kEntTypeCustom, 0);
        if (c.ownerless)
            loose.owner = nullptr;
        VzDbEntity* e = c.ownerless ? static_cast<VzDbEntity*>(&loose) : line;
        EXPECT_EQ(EntityToPolylines(e, -1, c.flags, false), 0u) << c.flags;
        EXPECT_TRUE(ExportState().exportList.IsEmpty());
        EXPECT_EQ(ExportState().currentItem, nullptr);
        EXPECT_FALSE(ExportState().itemStarted);
    }
    EXPECT_EQ(EntityToPolylines(nullptr, -1, kExportOutlines, false), 0u);
}

TEST_F(EntityOutlineTest, ClosedShapesExportOpenedWithTheirFirstPointRepeated) {
    VzDbPolyline* square = Pline({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
    ASSERT_EQ(EntityToPolylines(square, -1, kExportOutlines, false), 1u);
    std::vector<Points> items = ExportedItems();
    ASSERT_EQ(items[0].size(), 5u);
    ExpectPoint(items[0].front(), 0, 0);
    ExpectPoint(items[0].back(), 0, 0);

    VzDbCircle* circle = ms->AddCircle(CGePoint{10, 10}, 2.0);
    ASSERT_NE(circle, nullptr);
    circle->Update();
    ASSERT_EQ(EntityToPolylines(circle, -1, kExportOutlines, false), 1u);
    items = ExportedItems();
    ASSERT_GT(items[0].size(), 8u);
    ExpectPoint(items[0].back(), items[0].front().x, items[0].front().y);
    for (const CGePoint& p : items[0])
        EXPECT_NEAR(std::hypot(p.x - 10, p.y - 10), 2.0, 1e-9);
}

TEST_F(EntityOutlineTest, AxisParallelClipRectangleOfTheDrawing) {
    SetClip(0, 0, 10, 10, 0);
    struct Case {
        CGeLine line;
        std::vector<Points> expected;
    } cases[] = {
        {{-20, 0, 20, 0}, {{{-5, 0}, {5, 0}}}},
        {{100, 100, 200, 100}, {}},
        {{-2, -1, 3, 4}, {{{-2, -1}, {3, 4}}}},    // inside: kept whole
        {{-5, -5, 5, 5}, {{{-5, -5}, {5, 5}}}},    // corner to corner: the border counts as inside
        {{0, -20, 0, 3}, {{{0, -5}, {0, 3}}}},
    };
    for (const Case& c : cases) {
        VzDbLine* line = AddLine(c.line.x1, c.line.y1, c.line.x2, c.line.y2);
        EXPECT_EQ(EntityToPolylines(line, -1, kExportOutlines, false), c.expected.size());
        const std::vector<Points> items = ExportedItems();
        ASSERT_EQ(items.size(), c.expected.size());
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_EQ(items[i].size(), c.expected[i].size());
            for (size_t j = 0; j < items[i].size(); ++j)
                ExpectPoint(items[i][j], c.expected[i][j].x, c.expected[i][j].y);
        }
    }
}

// Clipped outlines against shapely's intersection of the shape with the (rotated) rectangle; with the
// rectangle's frame kept, the same pieces turned by minus the angle about the centre.
TEST_F(EntityOutlineTest, ClippedOutlinesMatchShapely) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    struct Case {
        Points pts;
        bool closed;
        VzExportClip clip;
    } cases[] = {
        {{{-10, -2}, {10, -2}, {10, 2}, {-10, 2}}, true, {{0, 0}, 8, 8, 0.0}},
        {{{-10, -2}, {10, -2}, {10, 2}, {-10, 2}}, true, {{1, 0.5}, 8, 6, 0.6}},
        {{{-6, 0}, {-3, 5}, {0, -5}, {3, 5}, {6, 0}}, false, {{0, 0}, 7, 4, std::numbers::pi / 4}},
        {{{-6, -6}, {6, 6}}, false, {{0, 0}, 4, 2, 2.5}},
        {{{2, 2}, {3, 2}, {3, 3}}, false, {{0, 0}, 20, 20, 1.0}},  // wholly inside a turned rectangle
    };
    std::string script =
        "from shapely.geometry import LineString, MultiLineString, LinearRing, box\n"
        "from shapely.affinity import rotate\n"
        "from shapely.ops import linemerge\n"
        "def check(pts, closed, cx, cy, w, h, a, ours, kept):\n"
        "    shape = LinearRing(pts) if closed else LineString(pts)\n"
        "    frame = rotate(box(cx-w/2, cy-h/2, cx+w/2, cy+h/2), a, origin=(cx, cy), use_radians=True)\n"
        "    theirs = shape.intersection(frame)\n"
        "    if theirs.geom_type != 'LineString': theirs = linemerge(theirs)\n"
        "    n = 1 if theirs.geom_type == 'LineString' else len(theirs.geoms)\n"
        "    mine = MultiLineString(ours)\n"
        "    back = rotate(MultiLineString(kept), a, origin=(cx, cy), use_radians=True)\n"
        "    print(n, len(ours), repr(theirs.length), repr(mine.length),\n"
        "          repr(mine.hausdorff_distance(theirs)), repr(back.hausdorff_distance(mine)))\n";
    for (const Case& c : cases) {
        VzDbPolyline* pl = Pline(c.pts, c.closed);
        EntityToPolylinesClipped(pl, -1, kExportOutlines, false, &c.clip);
        const std::vector<Points> ours = ExportedItems();
        EntityToPolylinesClipped(pl, -1, kExportOutlines, true, &c.clip);
        const std::vector<Points> kept = ExportedItems();
        ASSERT_FALSE(ours.empty());
        std::string a = "[", b = "[";
        for (const Points& p : ours)
            a += PyPoints(p) + ",";
        for (const Points& p : kept)
            b += PyPoints(p) + ",";
        script += "check(" + PyPoints(c.pts) + "," + (c.closed ? "True" : "False") + "," + PyNum(c.clip.centre.x) +
                  "," + PyNum(c.clip.centre.y) + "," + PyNum(c.clip.width) + "," + PyNum(c.clip.height) + "," +
                  PyNum(c.clip.angle) + "," + a + "]," + b + "])\n";
    }
    const std::string out = RunSystemPython(script).value_or("");
    const std::vector<double> v = ParseNumbers(out);
    ASSERT_EQ(v.size(), 6 * std::size(cases)) << out;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const double* r = &v[6 * i];
        EXPECT_EQ(r[0], r[1]) << "case " << i << ": piece count";
        EXPECT_NEAR(r[2], r[3], 1e-9) << "case " << i << ": length";
        EXPECT_LT(r[4], 1e-9) << "case " << i << ": distance to shapely's pieces";
        EXPECT_LT(r[5], 1e-9) << "case " << i << ": kept frame differs by more than the turn";
    }
}

TEST_F(EntityOutlineTest, FillLinesOfAClosedPolylineWithoutOutline) {
    VzDbPolyline* square = Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    square->SetFilling(FillStyle(1.0, 0.0, true));
    const size_t n = EntityToPolylines(square, -1, kExportFillLines, false);
    ASSERT_EQ(n, 9u);
    const std::vector<Points> items = ExportedItems();
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(items[i].size(), 2u);
        EXPECT_NEAR(items[i][0].y, items[i][1].y, 1e-12);
        EXPECT_NEAR(std::fabs(items[i][0].x - items[i][1].x), 10.0, 1e-9);
        if (i > 0)
            EXPECT_NEAR(std::fabs(items[i][0].y - items[i - 1][0].y), 1.0, 1e-9);
    }
    // Both: the outline first, then the lines.
    EXPECT_EQ(EntityToPolylines(square, -1, kExportOutlines | kExportFillLines, false), 10u);
    EXPECT_EQ(ExportedItems()[0].size(), 5u);
    // Without a fill style there is nothing to fill.
    VzDbPolyline* plain = Pline({{0, 0}, {10, 0}, {10, 10}}, true);
    EXPECT_EQ(EntityToPolylines(plain, -1, kExportFillLines, false), 0u);
}

// Fill lines take the rotation the entity published when the style turns with it; they are not clipped and
// stay in the drawing's frame unless the rectangle's frame is kept.
TEST_F(EntityOutlineTest, FillLinesRotationAndClipFrame) {
    VzDbPolyline* square = Pline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    square->SetFilling(FillStyle(1.0, 0.0, true));
    PartsEntity turned(ms, kEntTypeCustom, 0);
    turned.rotation = std::numbers::pi / 2;
    turned.SetFilling(FillStyle(0.25, 0.0, true));
    ASSERT_EQ(EntityToPolylines(&turned, -1, kExportFillLines, false), 3u);
    for (const Points& p : ExportedItems())
        EXPECT_NEAR(p[0].x, p[1].x, 1e-12);  // vertical
    turned.SetFilling(FillStyle(0.25, 0.0, false));
    ASSERT_EQ(EntityToPolylines(&turned, -1, kExportFillLines, false), 3u);
    for (const Points& p : ExportedItems())
        EXPECT_NEAR(p[0].y, p[1].y, 1e-12);  // horizontal
    turned.SetFilling(nullptr);

    const VzExportClip clip{{5, 5}, 4, 4, std::numbers::pi / 2};
    ASSERT_EQ(EntityToPolylinesClipped(square, -1, kExportFillLines, false, &clip), 9u);
    for (const Points& p : ExportedItems()) {
        EXPECT_NEAR(p[0].y, p[1].y, 1e-12);
        EXPECT_NEAR(std::fabs(p[0].x - p[1].x), 10.0, 1e-9);
    }
    ASSERT_EQ(EntityToPolylinesClipped(square, -1, kExportFillLines, true, &clip), 9u);
    for (const Points& p : ExportedItems()) {
        EXPECT_NEAR(p[0].x, p[1].x, 1e-9);  // turned by minus a quarter about (5, 5)
        EXPECT_NEAR(std::fabs(p[0].y - p[1].y), 10.0, 1e-9);
    }
}

TEST_F(EntityOutlineTest, CharacterPartsOfTextsAndOtherEntities) {
    struct Case {
        int16_t type;
        int parts;
        int64_t index;
        std::vector<int> expected;  // the squares exported, in order
    } cases[] = {
        {kEntTypeText, 5, 2, {2}},
        {kEntTypeArcText, 5, 0, {0}},
        {kEntTypeText, 5, 7, {0, 1, 2, 3, 4}},
        {kEntTypeText, 5, -1, {0, 1, 2, 3, 4}},
        {kEntTypeCustom, 3, 1, {0, 1, 2}},  // not a text: the index picks nothing
        {kEntTypeCustom, 0, 0, {0}},        // no parts: the main buffer
    };
    for (const Case& c : cases) {
        PartsEntity e(ms, c.type, c.parts);
        ASSERT_EQ(EntityToPolylines(&e, c.index, kExportOutlines, false), c.expected.size());
        const std::vector<Points> items = ExportedItems();
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_EQ(items[i].size(), 5u);
            ExpectPoint(items[i][0], 2.0 * c.expected[i], 0);
        }
        EXPECT_EQ(ExportState().wantedCharacter, -1);
        EXPECT_EQ(NextDrawPart(), nullptr);  // parts are handed out only while an export draws
    }
}

// Marked runs are not exported. An entity of more parts than are held at once is exported whole, its parts in
// order (each full row of parts taken into the list as it goes on); asked for one character, it is given the
// parts held at once, and a character among them is exported alone.
TEST_F(EntityOutlineTest, MarkedRunsAreNotExportedAndPartsBeyondTheRowAre) {
    PartsEntity marked(ms, kEntTypeCustom, 0);
    marked.markedRun = true;
    EXPECT_EQ(EntityToPolylines(&marked, -1, kExportOutlines, false), 1u);
    EXPECT_EQ(ExportedItems()[0].size(), 5u);

    for (const int parts : {static_cast<int>(kMaxDrawParts), static_cast<int>(kMaxDrawParts) + 1, 1234}) {
        SCOPED_TRACE(parts);
        PartsEntity many(ms, kEntTypeText, parts);
        ASSERT_EQ(EntityToPolylines(&many, -1, kExportOutlines, false), static_cast<size_t>(parts));
        const std::vector<Points> items = ExportedItems();
        for (size_t i = 0; i < items.size(); ++i)
            ExpectPoint(items[i][0], 2.0 * static_cast<double>(i), 0);
        EXPECT_EQ(ExportState().takeParts, nullptr);
    }
    PartsEntity many(ms, kEntTypeText, 600);
    EXPECT_EQ(EntityToPolylines(&many, 499, kExportOutlines, false), 1u);
    ExpectPoint(ExportedItems()[0][0], 998, 0);
}

// An entity that draws past the parts into the buffer it was given (a multi-line text of more characters
// than there are parts) is exported whole: its parts, then the rest, in drawing order.
TEST_F(EntityOutlineTest, WhatAnEntityDrawsPastItsPartsIsExportedToo) {
    PartsEntity many(ms, kEntTypeMText, 600);
    many.restIntoBuffer = true;
    ASSERT_EQ(EntityToPolylines(&many, -1, kExportOutlines, false), 600u);
    const std::vector<Points> items = ExportedItems();
    for (size_t i = 0; i < items.size(); ++i)
        ExpectPoint(items[i][0], 2.0 * static_cast<double>(i), 0);
    // Within the parts, nothing more than the parts.
    PartsEntity few(ms, kEntTypeMText, 20);
    few.restIntoBuffer = true;
    EXPECT_EQ(EntityToPolylines(&few, -1, kExportOutlines, false), 20u);
}

// Several parts under a turned clip rectangle: every part ends in the drawing's frame, turned back once.
TEST_F(EntityOutlineTest, PartsUnderATurnedClipAreTurnedBackOnce) {
    PartsEntity e(ms, kEntTypeText, 4);
    const VzExportClip clip{{4, 0.5}, 20, 20, 0.7};
    ASSERT_EQ(EntityToPolylinesClipped(&e, -1, kExportOutlines, false, &clip), 4u);
    const std::vector<Points> items = ExportedItems();
    for (int k = 0; k < 4; ++k) {
        const Points square = PartsEntity::Square(k);
        ASSERT_EQ(items[k].size(), 5u);
        for (int j = 0; j < 4; ++j)
            ExpectPoint(items[k][j], square[j].x, square[j].y);
    }
    // A clip rectangle that the entity's box does not reach: nothing is drawn.
    const VzExportClip away{{50, 50}, 4, 4, 0.7};
    EXPECT_EQ(EntityToPolylinesClipped(&e, -1, kExportOutlines, false, &away), 0u);
    const VzExportClip broken{{0, 0}, NAN, 4, 0.0};
    EXPECT_EQ(EntityToPolylinesClipped(&e, -1, kExportOutlines, false, &broken), 0u);
}

}  // namespace
