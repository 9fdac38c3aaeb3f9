// The clip rectangle exports: adding with a key, dividing the model space into a grid, deleting, clearing,
// walking, the active one, and saving what lies inside the active one (checked against shapely).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../database/event_log.h"
#include "api_fixture.h"
#include "engine/foundation/text_test_python.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/polyline.h"
#include "foundation/utf_convert.h"
#include "support/temp_folder.h"

namespace {

class ClipRectsApiTest : public ApiTest {
protected:
    HANDLE D() { return drawing.get(); }

    VzDbClipRect* Key(int key) { return static_cast<VzDbClipRect*>(vzCRectsGetWithID(D(), key)); }

    // The keys of the live clip rectangles in walk order.
    std::vector<int> Walk() {
        std::vector<int> keys;
        for (HANDLE r = vzCRectsGetFirst(D()); r; r = vzCRectsGetNext(D(), r))
            keys.push_back(static_cast<VzDbClipRect*>(r)->GetNumber());
        return keys;
    }

    // A path in the test's own scratch folder.
    std::filesystem::path TempFile(const std::string& name) {
        if (!scratch_)
            scratch_.emplace("vz_crects_");
        return scratch_->Path() / name;
    }

private:
    std::optional<TempFolder> scratch_;
};

TEST_F(ClipRectsApiTest, AddTakesTheLowerLeftCornerSizeAndKey) {
    drawing->undo.BeginGroup();  // so that additions are recorded
    struct Case {
        int key;
        double x, y, w, h;
        BOOL expect;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {5, 10, 20, 4, 2, 1},       // made: centre (12, 21)
        {5, 0, 0, 1, 1, 0},         // the key is taken
        {6, 0, 0, 0, 1, 0},         // width 0
        {6, 0, 0, 1, -1, 0},        // negative height
        {6, 0, 0, 1e-6, 1, 0},      // a width the rectangle cannot take
        {6, nan, 0, 1, 1, 0},       // not a number
        {6, 0, 0, INFINITY, 1, 0},  // not finite
        {-3, -1, -1, 2, 2, 1},      // any key, negative ones too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(vzCRectsAdd(D(), c.key, c.x, c.y, c.w, c.h), c.expect);
        EXPECT_EQ(vzGetErrorCode(), 0u);
    }
    VzDbClipRect* r = Key(5);
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->GetCenter().x, 12.0);
    EXPECT_DOUBLE_EQ(r->GetCenter().y, 21.0);
    EXPECT_DOUBLE_EQ(r->GetWidth(), 4.0);
    EXPECT_DOUBLE_EQ(r->GetHeight(), 2.0);
    EXPECT_DOUBLE_EQ(r->GetAngle(), 0.0);
    EXPECT_EQ(Walk(), (std::vector<int>{5, -3}));
    // The addition is announced once, with its key already set.
    EXPECT_EQ(AddRecords(r), 1u);

    // An erased rectangle frees its key.
    ASSERT_EQ(vzEntErase(r, 1), 1);
    EXPECT_EQ(vzCRectsAdd(D(), 5, 0, 0, 1, 1), 1);
    EXPECT_EQ(Walk(), (std::vector<int>{-3, 5}));

    // The main handle must be a drawing.
    EXPECT_EQ(vzCRectsAdd(line, 9, 0, 0, 1, 1), 0);
    EXPECT_EQ(vzGetErrorCode(), 1u);
    EXPECT_EQ(vzCRectsAdd(nullptr, 9, 0, 0, 1, 1), 0);
    EXPECT_EQ(vzGetErrorCode(), 1u);
}

TEST_F(ClipRectsApiTest, TheAddedEventAlreadyShowsTheKey) {
    undo_test::EventLog log;
    std::vector<int> heard;
    log.action = [&](VzEventRecord& r) {
        if (r.entity && r.entity->type == kEntTypeClipRect)
            heard.push_back(static_cast<VzDbClipRect*>(r.entity)->GetNumber());
    };
    log.Listen({VZ_EVENT_ADDENTITY});
    EXPECT_EQ(vzCRectsAdd(D(), 42, 0, 0, 1, 1), 1);
    EXPECT_EQ(vzCRectsAdd(D(), 3, 0, 0, 1, 1), 1);
    SetEventProc(VZ_EVENT_ADDENTITY, nullptr, 0, nullptr);
    EXPECT_EQ(heard, (std::vector<int>{42, 3}));
}

TEST_F(ClipRectsApiTest, DivideFillsTheExtentsRowByRowFromTheBottom) {
    drawing->undo.BeginGroup();  // so that additions are recorded
    // The model space holds the line (0, 0)-(3, 4): its extents are divided. A key above them numbers on.
    ASSERT_EQ(vzCRectsAdd(D(), 7, 50, 50, 1, 1), 1);
    ASSERT_EQ(vzCRectsDivide(D(), 3, 2, 0), 6);
    EXPECT_EQ(Walk(), (std::vector<int>{7, 8, 9, 10, 11, 12, 13}));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        VzDbClipRect* r = Key(8 + i);
        ASSERT_NE(r, nullptr);
        const int row = i / 3, col = i % 3;
        EXPECT_NEAR(r->GetCenter().x, (col + 0.5) * 1.0, 1e-12);
        EXPECT_NEAR(r->GetCenter().y, (row + 0.5) * 2.0, 1e-12);
        EXPECT_NEAR(r->GetWidth(), 1.0, 1e-12);
        EXPECT_NEAR(r->GetHeight(), 2.0, 1e-12);
        EXPECT_EQ(r->GetAngle(), 0.0);
        EXPECT_EQ(AddRecords(r), 1u);  // each reported as added
    }

    // The old ones deleted first (the active one among them); the extents are the line's once more, not
    // grown by the rectangles, which do not count for them.
    ASSERT_EQ(vzCRectsActive(D(), Key(7)), 1);
    ASSERT_EQ(vzCRectsDivide(D(), 1, 2, 1), 2);
    EXPECT_EQ(Walk(), (std::vector<int>{1, 2}));
    EXPECT_EQ(vzCRectsGetActive(D()), nullptr);
    EXPECT_NEAR(Key(2)->GetCenter().y, 3.0, 1e-12);
    EXPECT_NEAR(Key(2)->GetWidth(), 3.0, 1e-12);

    // An empty model space is divided as 0..100 both ways.
    ASSERT_EQ(vzBlockDeleteEnt(ms, line), 1);
    line = nullptr;
    ASSERT_EQ(vzCRectsDivide(D(), 2, 2, 1), 4);
    EXPECT_NEAR(Key(4)->GetCenter().x, 75.0, 1e-12);
    EXPECT_NEAR(Key(4)->GetCenter().y, 75.0, 1e-12);
    EXPECT_NEAR(Key(4)->GetWidth(), 50.0, 1e-12);

    // No cells: nothing done, the old ones stay.
    for (auto [cols, rows] : {std::pair{0, 3}, {3, 0}, {-1, 2}}) {
        EXPECT_EQ(vzCRectsDivide(D(), cols, rows, 1), 0);
        EXPECT_EQ(vzGetErrorCode(), 0u);
    }
    EXPECT_EQ(Walk().size(), 4u);
    EXPECT_EQ(vzCRectsDivide(ms, 2, 2, 0), 0);
    EXPECT_EQ(vzGetErrorCode(), 1u);
}

TEST_F(ClipRectsApiTest, DeleteClearAndTheActiveOne) {
    for (int k = 1; k <= 4; ++k)
        ASSERT_EQ(vzCRectsAdd(D(), k, k * 10.0, 0, 5, 5), 1);
    VzDbClipRect* two = Key(2);
    ASSERT_EQ(vzCRectsActive(D(), two), 1);
    EXPECT_EQ(vzCRectsGetActive(D()), two);

    // Deleting the active one leaves the drawing without one; its handle is then gone.
    ASSERT_EQ(vzCRectsDelete(D(), two), 1);
    EXPECT_EQ(vzCRectsGetActive(D()), nullptr);
    EXPECT_EQ(vzCRectsDelete(D(), two), 0);
    EXPECT_EQ(vzCRectsDelete(D(), line), 0);   // not a clip rectangle
    EXPECT_EQ(vzCRectsDelete(D(), nullptr), 0);
    EXPECT_EQ(Walk(), (std::vector<int>{1, 3, 4}));

    // The walk passes over erased ones; clearing deletes the live ones only.
    VzDbClipRect* three = Key(3);
    ASSERT_EQ(vzEntErase(three, 1), 1);
    EXPECT_EQ(Walk(), (std::vector<int>{1, 4}));
    EXPECT_EQ(vzCRectsGetWithID(D(), 3), nullptr);
    EXPECT_EQ(vzCRectsGetNext(D(), three), Key(4));  // from an erased one the walk goes on
    const size_t before = ms->EntityCount();
    ASSERT_EQ(vzCRectsClear(D()), 1);
    EXPECT_EQ(ms->EntityCount(), before - 2);
    EXPECT_TRUE(ms->IsMember(three));
    EXPECT_TRUE(ms->IsMember(line));
    EXPECT_EQ(vzCRectsGetFirst(D()), nullptr);
    EXPECT_EQ(vzCRectsClear(D()), 1);  // nothing left: still 1
    EXPECT_EQ(vzCRectsClear(line), 0);
    EXPECT_EQ(vzGetErrorCode(), 1u);
}

TEST_F(ClipRectsApiTest, OnlyTheDrawingsOwnLiveRectanglesCanBeActive) {
    ASSERT_EQ(vzCRectsAdd(D(), 1, 0, 0, 5, 5), 1);
    ASSERT_EQ(vzCRectsAdd(D(), 2, 0, 0, 5, 5), 1);
    VzDrawing other;
    other.ResetToDefaults();
    VzDbClipRect* foreign = other.ModelSpace()->AddClipRect(CGePoint{0, 0}, 1, 1, 0);
    ASSERT_NE(foreign, nullptr);

    struct Case {
        const char* what;
        HANDLE rect;
        BOOL expect;
        HANDLE active;  // afterwards
    };
    HANDLE erased = Key(2);
    ASSERT_EQ(vzEntErase(erased, 1), 1);
    const Case cases[] = {
        {"own", Key(1), 1, Key(1)},
        {"a line", line, 0, Key(1)},
        {"another drawing's", foreign, 0, Key(1)},
        {"an erased one", erased, 0, Key(1)},
        {"none", nullptr, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(vzCRectsActive(D(), c.rect), c.expect);
        EXPECT_EQ(vzCRectsGetActive(D()), c.active);
        EXPECT_EQ(vzGetErrorCode(), 0u);
    }
    EXPECT_EQ(vzCRectsGetNext(D(), foreign), nullptr);
    EXPECT_EQ(vzCRectsDelete(D(), foreign), 0);
    EXPECT_TRUE(other.ModelSpace()->IsMember(foreign));
    EXPECT_EQ(vzCRectsActive(line, nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 1u);
    EXPECT_EQ(vzCRectsGetFirst(line), nullptr);
    EXPECT_EQ(vzCRectsGetActive(nullptr), nullptr);
    EXPECT_EQ(vzCRectsGetWithID(line, 1), nullptr);
}

// ---- saving the inside of the active rectangle ----

std::string Num(double v) { return PyNum(v); }

// The polylines of a drawing's model space as python lists of points.
std::string PolylinesOf(const VzDrawing& d, size_t& count) {
    std::string s = "[";
    count = 0;
    const VzDbBlock* model = d.ModelSpace();
    for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e)) {
        if (e->type != kEntTypePolyline)
            continue;
        CGePolyline pts;
        if (!static_cast<VzDbPolyline*>(e)->GetPoints(pts, false, true))
            continue;
        s += "[";
        for (const CGeVertex* v = pts.First(); v; v = v->Next())
            s += "(" + Num(v->x) + "," + Num(v->y) + "),";
        s += "],";
        ++count;
    }
    return s + "]";
}

TEST_F(ClipRectsApiTest, SaveWritesTheClippedGeometryAsPolylines) {
    // Lines and a closed rectangle across a turned clip rectangle; one line wholly inside, one outside.
    ms->AddLine(CGePoint{-10, 1}, CGePoint{20, 3})->Update();
    ms->AddLine(CGePoint{4, -8}, CGePoint{6, 12})->Update();
    ms->AddLine(CGePoint{4.5, 4.5}, CGePoint{5.5, 5})->Update();
    ms->AddLine(CGePoint{40, 40}, CGePoint{50, 41})->Update();
    ASSERT_NE(vzBlockAddRect(ms, 7, 2, 6, 3, 0.4, 0), nullptr);
    const double cx = 5, cy = 4, w = 8, h = 5, angle = 0.5;
    VzDbClipRect* rect = ms->AddClipRect(CGePoint{cx, cy}, w, h, angle);
    ASSERT_NE(rect, nullptr);
    // Not saved without an active rectangle.
    const std::filesystem::path file = TempFile("inside.vzd");
    const std::u16string name = FromUtf8(file.string());
    EXPECT_EQ(vzCRectsSave(D(), nullptr, name.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(vzCRectsActive(D(), rect), 1);
    ASSERT_EQ(vzCRectsSave(D(), line /* not used */, name.c_str()), 1);
    EXPECT_EQ(vzGetErrorCode(), 0u);

    VzDrawing back;
    std::u16string error;
    ASSERT_TRUE(back.LoadFile(name, &error, nullptr, false));
    size_t count = 0;
    const std::string pieces = PolylinesOf(back, count);
    EXPECT_GE(count, 5u);

    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    // shapely cuts the model geometry (the fixture's line among it) with the turned rectangle.
    const std::string script =
        "from shapely.geometry import LineString, MultiLineString, Polygon\n"
        "from shapely import affinity\n"
        "from shapely.ops import unary_union\n"
        "box = affinity.rotate(Polygon([(" + Num(cx - w / 2) + "," + Num(cy - h / 2) + "),(" + Num(cx + w / 2) + "," +
        Num(cy - h / 2) + "),(" + Num(cx + w / 2) + "," + Num(cy + h / 2) + "),(" + Num(cx - w / 2) + "," +
        Num(cy + h / 2) + ")]), " + Num(angle) + ", origin=(" + Num(cx) + "," + Num(cy) + "), use_radians=True)\n"
        "src = [LineString([(0,0),(3,4)]), LineString([(-10,1),(20,3)]), LineString([(4,-8),(6,12)]),\n"
        "       LineString([(4.5,4.5),(5.5,5)]), LineString([(40,40),(50,41)]),\n"
        "       affinity.rotate(Polygon([(4,0.5),(10,0.5),(10,3.5),(4,3.5)]), 0.4, origin=(7,2), use_radians=True).exterior]\n"
        "want = unary_union([g.intersection(box) for g in src])\n"
        "got = unary_union([LineString(p) for p in " + pieces + "])\n"
        "print(want.length)\n"
        "print(got.length)\n"
        "print(want.hausdorff_distance(got))\n"
        "print(max(box.exterior.distance(LineString(p)) if not box.contains(LineString(p)) else 0 for p in " + pieces +
        "))\n";
    const auto out = RunSystemPython(script);
    ASSERT_TRUE(out.has_value()) << script;
    const std::vector<double> v = ParseNumbers(*out);
    ASSERT_EQ(v.size(), 4u) << *out;
    EXPECT_GT(v[0], 10.0);  // a real cut, not an empty one
    EXPECT_NEAR(v[1], v[0], 1e-7);
    EXPECT_LT(v[2], 1e-7);
    EXPECT_LT(v[3], 1e-7);
}

TEST_F(ClipRectsApiTest, SaveRefusesNothingInsideAndBadNamesWithoutWritingAFile) {
    VzDbClipRect* empty = ms->AddClipRect(CGePoint{500, 500}, 2, 2, 0);
    VzDbClipRect* full = ms->AddClipRect(CGePoint{1, 1}, 4, 4, 0);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(full, nullptr);
    const std::filesystem::path dir = TempFile("sub");
    std::filesystem::create_directories(dir);
    struct Case {
        const char* what;
        VzDbClipRect* active;
        std::u16string name;
        uint32_t code;
    };
    const std::u16string good = FromUtf8((dir / "a.vzd").string());
    const Case cases[] = {
        {"nothing inside", empty, good, 0},
        {"no name", full, u"", 4},
        {"a name too long", full, FromUtf8((dir / std::string(300, 'x')).string()) + u".vzd", 4},
        {"a folder that is not there", full, FromUtf8((dir / "none" / "a.vzd").string()), 6},
        {"no writer for the extension", full, FromUtf8((dir / "a.dxf").string()), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vzCRectsActive(D(), c.active), 1);
        EXPECT_EQ(vzCRectsSave(D(), nullptr, c.name.c_str()), 0);
        EXPECT_EQ(vzGetErrorCode(), c.code);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_EQ(vzCRectsSave(D(), nullptr, nullptr), 0);
    EXPECT_EQ(vzCRectsSave(line, nullptr, good.c_str()), 0);
    EXPECT_EQ(vzGetErrorCode(), 1u);
    // The active rectangle erased: nothing to save.
    ASSERT_EQ(vzEntErase(full, 1), 1);
    EXPECT_EQ(vzCRectsSave(D(), nullptr, good.c_str()), 0);
    ASSERT_EQ(vzEntErase(full, 0), 1);
    EXPECT_EQ(vzCRectsSave(D(), nullptr, good.c_str()), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "a.vzd"));
}

}  // namespace
