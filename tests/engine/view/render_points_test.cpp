// Entities the view marks itself in the render pass: points by their own settings or their style (marker,
// block), points inside block references, rectangle grid nodes, external references without their
// drawing; and the pass's engine-wide looks: stored extents outlined, fill style lines over closed
// outlines, coarser curves while the view pans.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/external_drawings.h"
#include "database/filling.h"
#include "database/point_style.h"
#include "database/selection_settings.h"
#include "database/xref_entity.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/point.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/polyline.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace render_points_test {

constexpr COLORREF kBack = 0x202020;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kSize = 200;

void SavePicture(const VzBitmap& picture, const std::string& name) {
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        picture.SavePng(FromUtf8(std::string(dir) + "/" + name + ".png"));
}

// A window-less view of 200 x 200 pixels at one unit a pixel around (100, 100), model space shown.
class PointsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        VzWindow::PointDisplaySettings() = VzWindow::PointDisplay{};
        VzWindow::PointDisplaySettings().negativeInPixels = true;
        VzWindow::RenderOptionSettings() = VzWindow::RenderOptions{};
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
        view_.Settings().foregroundColor = kWhite;
        view_.SetBackgroundColor(kBack);
    }
    void TearDown() override {
        VzWindow::PointDisplaySettings() = VzWindow::PointDisplay{};
        VzWindow::RenderOptionSettings() = VzWindow::RenderOptions{};
    }
    void Render() {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
        view_.RenderView(dc, VzWindow::kRenderMain);
    }
    // The colour `dx`, `dy` pixels off the pixel of the drawing point (y down).
    COLORREF At(double x, double y, int dx = 0, int dy = 0) const {
        const VzPixelPoint p = view_.DrawingToPixel(x, y);
        return picture_.PixelColor(p.x + dx, p.y + dy);
    }
    // Edges included.
    int CountIn(COLORREF color, int x0, int y0, int x1, int y1) const {
        return CountColor(picture_, color, x0, y0, x1 + 1, y1 + 1);
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzWindow view_;
    VzBitmap picture_;
};

// Marker shapes by the point's own mode and size, or by its style's, which wins over the point's.
TEST_F(PointsFixture, PointMarkersFollowTheStyleOrThePointsOwnSettings) {
    struct Offset {
        int dx, dy;
    };
    struct Case {
        const char* what;
        std::function<void(VzDbPoint&)> set;
        std::vector<Offset> on, off;  // pixels off the point's pixel drawn in its colour, and left alone
    };
    const Case cases[] = {
        {"own plus and circle, 10 pixels",
         [](VzDbPoint& p) {
             p.SetMode(kPntCircle | 2);
             p.SetSize(-10);
         },
         {{0, 0}, {3, 0}, {0, -3}, {5, 0}}, {{2, 2}}},
        {"own cross", [](VzDbPoint& p) { p.SetMode(3), p.SetSize(-10); }, {{2, 2}, {-2, -2}}, {{3, 0}, {0, 3}}},
        {"style square with cross wins over the point's plus",
         [this](VzDbPoint& p) {
             p.SetMode(2), p.SetSize(-10);
             VzDbPntStyle* style = drawing_.PointStyles().AddDefault(u"Box", kPntSquare | 3, -10);
             ASSERT_NE(style, nullptr);
             ASSERT_TRUE(p.SetStyle(style));
         },
         {{2, 2}, {5, 1}, {-5, -1}}, {{3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model_->DestroyAllEntities();
        if (drawing_.PointStyles().CountLive() == 0)
            drawing_.PointStyles().AddStandard();
        VzDbPoint* point = model_->AddPoint2({100, 100}, 0, -10);
        ASSERT_NE(point, nullptr);
        point->color = kRed;
        c.set(*point);
        Render();
        for (const Offset& o : c.on)
            EXPECT_EQ(At(100, 100, o.dx, o.dy), kRed) << o.dx << ", " << o.dy;
        for (const Offset& o : c.off)
            EXPECT_EQ(At(100, 100, o.dx, o.dy), kBack) << o.dx << ", " << o.dy;
    }
}

// A gallery of markers for people to look at: one point per display mode and fill, in a row each.
TEST_F(PointsFixture, MarkerGallery) {
    if (drawing_.PointStyles().CountLive() == 0)
        drawing_.PointStyles().AddStandard();
    const int32_t modes[] = {0,
                             2,
                             3,
                             4,
                             kPntCircle,
                             kPntCircle | 2,
                             kPntSquare | 3,
                             kPntRhombus | 4,
                             kPntCircle | kPntFilled | 1,
                             kPntSquare | kPntFilled | 1,
                             kPntRhombus | kPntFilled | 1,
                             kPntCircle | kPntSquare | 2,
                             10000,
                             10001};
    std::vector<CGePoint> at;
    for (size_t i = 0; i < std::size(modes); ++i) {
        const CGePoint p{20.0 + 40.0 * double(i % 5), 170.0 - 50.0 * double(i / 5)};
        VzDbPntStyle* style = drawing_.PointStyles().AddDefault(u"", modes[i], -14);
        ASSERT_NE(style, nullptr);
        VzDbPoint* point = model_->AddPoint2(p, 0, -1);
        point->color = i % 2 ? kRed : 0x00C0FF;
        ASSERT_TRUE(point->SetStyle(style));
        at.push_back(p);
    }
    Render();
    SavePicture(picture_, "point_style_gallery");
    for (size_t i = 0; i < at.size(); ++i) {
        const VzPixelPoint p = view_.DrawingToPixel(at[i].x, at[i].y);
        EXPECT_LT(CountIn(kBack, p.x - 8, p.y - 8, p.x + 8, p.y + 8), 17 * 17) << "mode " << modes[i];
    }
}

// A style's block stands at the point scaled by the style and turned by the point; its ByBlock entities
// take the point's colour. A point in a block reference lands where the reference places it.
TEST_F(PointsFixture, StyleBlocksAndNestedPointsArePlacedThroughTheirChains) {
    if (drawing_.PointStyles().CountLive() == 0)
        drawing_.PointStyles().AddStandard();
    bool found = false;
    VzDbBlock* mark = drawing_.Blocks().FindOrAdd(u"Mark", &found);
    ASSERT_NE(mark, nullptr);
    VzDbLine* arm = mark->AddLine({0, 0}, {10, 0});
    arm->color = kColorByBlock;
    VzDbPntStyle* style = drawing_.PointStyles().Add(u"Flag", mark, 3.0, nullptr, 1.0, 1.0);
    ASSERT_NE(style, nullptr);
    style->SetMode(1);  // no marker of its own
    VzDbPoint* point = model_->AddPoint2({60, 60}, 0, -10);
    point->color = kRed;
    ASSERT_TRUE(point->SetStyle(style));
    ASSERT_TRUE(point->SetBlockAngle(std::numbers::pi / 2));

    VzDbBlock* holder = drawing_.Blocks().FindOrAdd(u"Holder", &found);
    VzDbPoint* inner = holder->AddPoint2({10, 0}, 2, -10);  // a plus, no style
    inner->color = 0x00FF00;
    // A styled point inside the reference: its block hangs off the point where the reference puts it,
    // (-20, 10) -> (100, 120), turned half round and scaled by the style and the reference: to (40, 120).
    VzDbPoint* styled = holder->AddPoint2({-20, 10}, 0, -10);
    styled->color = 0xFF00FF;
    ASSERT_TRUE(styled->SetStyle(style));
    ASSERT_TRUE(styled->SetBlockAngle(std::numbers::pi));
    ASSERT_NE(model_->AddBlockRef(holder, {140, 100}, 2, 2, 0), nullptr);
    Render();
    SavePicture(picture_, "point_style_block_and_nested_point");
    // The arm, 10 units long times 3, turned a quarter: straight up from the point.
    EXPECT_EQ(At(60, 75), kRed);
    EXPECT_EQ(At(60, 88), kRed);
    EXPECT_EQ(At(75, 60), kBack);
    EXPECT_EQ(At(60, 60, 0, 0), kRed);
    // The nested point at (140 + 2 * 10, 100).
    EXPECT_EQ(At(160, 100, 3, 0), 0x00FF00u);
    EXPECT_EQ(At(150, 100, 3, 0), kBack);
    EXPECT_EQ(At(70, 120), 0xFF00FFu);
    EXPECT_EQ(At(45, 120), 0xFF00FFu);
    EXPECT_EQ(At(130, 120), kBack);
}

// A style block that holds a point of that very style would place itself without end: the nesting stops
// and the render finishes.
TEST_F(PointsFixture, AStyleBlockShowingItsOwnStyleEnds) {
    if (drawing_.PointStyles().CountLive() == 0)
        drawing_.PointStyles().AddStandard();
    bool found = false;
    VzDbBlock* mark = drawing_.Blocks().FindOrAdd(u"Loop", &found);
    VzDbPntStyle* style = drawing_.PointStyles().Add(u"Loop", mark, 0.5, nullptr, 1.0, 1.0);
    ASSERT_NE(style, nullptr);
    style->SetMode(2);
    style->SetSize(-6);
    VzDbPoint* self = mark->AddPoint2({4, 0}, 0, -1);
    ASSERT_TRUE(self->SetStyle(style));
    VzDbPoint* point = model_->AddPoint2({100, 100}, 0, -1);
    point->color = kRed;
    ASSERT_TRUE(point->SetStyle(style));
    Render();
    EXPECT_EQ(At(100, 100), kRed);
    EXPECT_EQ(At(102, 100), kRed) << "the first nested point, half of 4 units to the right";
}

TEST_F(PointsFixture, RectangleGridNodesShowAsSmallCirclesWhenItsGridIsOn) {
    VzDbRect* rect = model_->AddRect({100, 100}, 120, 80, 0, 0, 0);  // 40..160 x 60..140
    ASSERT_NE(rect, nullptr);
    rect->color = kRed;
    ASSERT_TRUE(rect->SetGridColumns(3));
    ASSERT_TRUE(rect->SetGridRows(2));
    Render();
    EXPECT_EQ(At(80, 100), kBack) << "grid off";
    rect->SetGridOn(true);
    Render();
    SavePicture(picture_, "rectangle_grid_nodes");
    for (const CGePoint& node : {CGePoint{80, 100}, CGePoint{120, 100}}) {
        EXPECT_EQ(At(node.x, node.y), kRed);
        EXPECT_EQ(At(node.x, node.y, 1, 0), kRed) << "the 3-pixel circle";
        EXPECT_EQ(At(node.x, node.y, 3, 0), kBack);
    }
}

TEST_F(PointsFixture, AnExternalReferenceWithoutItsDrawingShowsAMarkerAndXref) {
    VzWindow::PointDisplaySettings().negativeInPixels = false;  // the marker counts in pixels all the same
    VzDbXref* xref = model_->AddXref(u"/nonexistent/elsewhere.vzd", {60, 60}, 1, 1, 0);
    ASSERT_NE(xref, nullptr);
    ASSERT_EQ(xref->GetModelSpace(), nullptr);
    xref->color = kRed;
    Render();
    SavePicture(picture_, "xref_not_loaded");
    EXPECT_FALSE(VzWindow::PointDisplaySettings().negativeInPixels) << "the setting is back as it was";
    EXPECT_EQ(At(60, 60, 4, 0), kRed);
    EXPECT_EQ(At(60, 60, 0, -4), kRed);
    EXPECT_EQ(At(60, 60, 5, 0), kBack);
    const VzPixelPoint p = view_.DrawingToPixel(60, 60);
    // "XREF" in the foreground colour, starting 4 pixels right of the point, its baseline 4 pixels above.
    EXPECT_GT(CountIn(kWhite, p.x + 4, p.y - 20, p.x + 50, p.y - 4), 15);
    EXPECT_EQ(CountIn(kWhite, p.x - 20, p.y - 20, p.x + 3, p.y + 20), 0);
    EXPECT_EQ(CountIn(kWhite, p.x, p.y - 3, p.x + 50, p.y + 20), 0);
}

// The drawing reader of the external reference test below: a file "line W H" reads as a drawing whose
// model space holds a line from (0, 0) to (W, H).
bool ReadLineDrawing(VzDrawing& d, std::u16string_view path, std::u16string& error) {
    std::ifstream in(ToNativePath(path));
    std::string word;
    double w = 0, h = 0;
    if (!(in >> word >> w >> h) || word != "line") {
        error = u"not a drawing";
        return false;
    }
    d.ResetToDefaults();
    d.ModelSpace()->AddLine({0, 0}, {w, h})->color = 0x00FF00;
    d.ModelSpace()->Update();
    return true;
}

// A loaded external drawing is placed by the reference: scaled, turned and moved to its insertion point.
TEST_F(PointsFixture, ALoadedExternalDrawingIsPlacedByTheReference) {
    InitXrefDrwList();
    EngineBlockImportServices().loadDrawing = &ReadLineDrawing;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vz_render_xref_" + std::to_string(::getpid()) + ".vzd");
    std::ofstream(file) << "line 50 0\n";
    VzDbXref* xref = model_->AddXref(FromUtf8(file.string()), {40, 100}, 2, 1, 0);
    ASSERT_NE(xref, nullptr);
    ReloadXrefs();
    ASSERT_NE(xref->GetModelSpace(), nullptr);
    xref->Update();
    Render();
    EXPECT_EQ(At(90, 100), 0x00FF00u);
    EXPECT_EQ(At(135, 100), 0x00FF00u) << "50 units times 2";
    EXPECT_EQ(At(150, 100), kBack);
    xref->SetAngle(std::numbers::pi / 2);
    xref->Update();
    Render();
    SavePicture(picture_, "xref_loaded_turned");
    EXPECT_EQ(At(40, 180), 0x00FF00u);
    EXPECT_EQ(At(90, 100), kBack);
    model_->DestroyAllEntities();
    InitXrefDrwList();
    EngineBlockImportServices().Reset();
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

TEST_F(PointsFixture, StoredExtentsAreOutlinedWhileTheEngineShowsThem) {
    VzDbLine* line = model_->AddLine({40, 40}, {160, 100});
    line->color = kRed;
    const int row = view_.DrawingToPixel(0, 40).y;
    const int x0 = view_.DrawingToPixel(60, 0).x, x1 = view_.DrawingToPixel(150, 0).x;
    Render();
    EXPECT_EQ(CountIn(0xFFC800, 0, 0, kSize - 1, kSize - 1), 0);
    VzWindow::RenderOptionSettings().showExtents = true;
    Render();
    SavePicture(picture_, "entity_extents_shown");
    const int dots = CountIn(0xFFC800, x0, row, x1, row);
    EXPECT_GT(dots, (x1 - x0) / 4) << "the box's bottom edge, dotted";
    EXPECT_LT(dots, x1 - x0);
    EXPECT_GT(CountIn(0xFFC800, view_.DrawingToPixel(160, 0).x, 0, view_.DrawingToPixel(160, 0).x, kSize - 1), 10);
}

// The fill style's line families over a closed outline: level lines at the style's spacing from the lowest
// point, turned with a rotated rectangle when the style turns with the entity.
TEST_F(PointsFixture, FillStyleLinesCoverClosedOutlines) {
    VzDbFilling* filling = drawing_.Fillings().Add(u"Lines", kVzFillUser);
    ASSERT_NE(filling, nullptr);
    ASSERT_TRUE(filling->SetSpacing(20, 0));
    ASSERT_TRUE(filling->SetAngle(0, 0));
    filling->SetFamilyOn(true, 0);
    filling->SetFamilyOn(false, 1);
    CGePolyline square;
    const CGePoint corners[4] = {{40, 40}, {160, 40}, {160, 160}, {40, 160}};
    square.SetFromPoints(corners, 4, true);
    VzDbPolyline* outline = model_->AddPolylineFromPoints(square);
    ASSERT_NE(outline, nullptr);
    outline->color = kRed;
    ASSERT_TRUE(outline->SetFilling(filling));
    Render();
    SavePicture(picture_, "filling_lines_square");
    for (double y : {60.0, 80.0, 140.0})
        EXPECT_EQ(At(100, y), kRed) << y;
    EXPECT_EQ(At(100, 70), kBack);
    EXPECT_EQ(At(100, 50), kBack);

    // A rectangle turned by 30 degrees: lines that turn with it cross a level row; lines that do not, never.
    model_->DestroyAllEntities();
    VzDbRect* rect = model_->AddRect({100, 100}, 120, 120, std::numbers::pi / 6, 0, 0);
    ASSERT_NE(rect, nullptr);
    rect->color = kRed;
    ASSERT_TRUE(rect->SetFilling(filling));
    const int row = view_.DrawingToPixel(0, 100).y;
    const int x0 = view_.DrawingToPixel(60, 0).x, x1 = view_.DrawingToPixel(140, 0).x;
    filling->SetRotateWithEntity(true);
    Render();
    SavePicture(picture_, "filling_lines_turned_rectangle");
    EXPECT_GE(CountIn(kRed, x0, row, x1, row), 2);
    filling->SetRotateWithEntity(false);
    Render();
    EXPECT_EQ(CountIn(kRed, x0, row, x1, row), 0);

    // A damaged style with no spacing draws the outline and no lines.
    filling->spacing[0] = 0.0;
    Render();
    EXPECT_EQ(At(100, 100), kBack);
}

// While the view is drag-panned, curves are made for a three times coarser scale when the engine asks
// for it; otherwise panning leaves an unfilled circle as it is.
TEST(RenderPanning, CoarseCurvesWhilePanningOnlyWhenAsked) {
    ASSERT_TRUE(EnsureGuiApplication());
    VzWindow::RenderOptionSettings() = VzWindow::RenderOptions{};
    VzDrawing drawing;
    drawing.ResetToDefaults();
    VzDbCircle* circle = drawing.ModelSpace()->AddCircle({100, 100}, 90);
    ASSERT_NE(circle, nullptr);
    circle->color = kRed;
    HWND host = TestMakeHostWidget(400, 300);
    ASSERT_NE(host, nullptr);
    auto* view = new VzWindow();
    ASSERT_TRUE(view->Open(host, 0, 0, 0, 400, 300));
    ASSERT_TRUE(view->SetBlock(drawing.ModelSpace(), true));
    view->ZoomCenterScale(100, 100, 0.5);
    auto render = [&] {
        VzBitmap picture(400, 300);
        VzDC dc(picture);
        dc.FillSolidRect(VzRect{0, 0, 400, 300}, kBack);
        view->RenderView(dc, VzWindow::kRenderMain);
        return picture;
    };
    auto differing = [](const VzBitmap& a, const VzBitmap& b) {
        int n = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                n += a.PixelColor(x, y) != b.PixelColor(x, y);
        return n;
    };
    const VzBitmap still = render();
    ASSERT_TRUE(TestMouse(view->Window(), WM_MBUTTONDOWN, 100, 50, MK_MBUTTON));
    ASSERT_TRUE(view->IsPanning());
    const VzBitmap plain = render();
    VzWindow::RenderOptionSettings().panCoarse = true;
    const VzBitmap coarse = render();
    ReleaseCapture();
    VzWindow::RenderOptionSettings() = VzWindow::RenderOptions{};
    EXPECT_EQ(differing(still, plain), 0);
    EXPECT_GT(differing(still, coarse), 20);
    VzWindow::Delete(view);
    TestDestroyHostWidget(host);
}

}  // namespace render_points_test
