// Points arrays as the view draws them: a marker at every point inside the visible rectangle in the
// entity's colour, every 11th or 101st point only when zoomed out beyond the array's view limits, each
// point's z written above it when zoomed in to its text limit, the count of points drawn kept on the entity;
// and the view's pick finding the array by a point under the cursor.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/selection_settings.h"
#include "entities/linear/pt_array.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace render_pt_array_test {

constexpr COLORREF kBack = 0x202020;
constexpr COLORREF kRed = 0x00C000;  // the array's colour (a green no marker of the view uses)
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kSize = 200;

class PtArrayRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        VzWindow::PointDisplaySettings() = VzWindow::PointDisplay{};
        VzWindow::RenderOptionSettings() = VzWindow::RenderOptions{};
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
        view_.Settings().foregroundColor = kWhite;
        view_.SetBackgroundColor(kBack);
        file_ = std::filesystem::temp_directory_path() / ("vz_ptarr_render_" + std::to_string(::getpid()) + ".txt");
        // 20 x 20 points 10 apart from (5, 5); z = 100 + column.
        std::ofstream out(file_);
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
                out << 5 + 10 * i << " " << 5 + 10 * j << " " << 100 + i << "\n";
        out.close();
        array_ = static_cast<VzDbPtArray*>(NewEntityOfType(model_, kEntTypePtArray));
        ASSERT_NE(array_, nullptr);
        ASSERT_TRUE(array_->LoadFile(FromUtf8(file_.string())));
        array_->color = kRed;
        model_->UpdateExtents(nullptr);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
        VzWindow::PointDisplaySettings() = VzWindow::PointDisplay{};
        EngineSelSettings().Reset();
    }
    void Render(const std::string& picture = {}) {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
        view_.RenderView(dc, VzWindow::kRenderMain);
        if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"); dir && !picture.empty())
            picture_.SavePng(FromUtf8(std::string(dir) + "/" + picture + ".png"));
    }
    COLORREF At(double x, double y, int dx = 0, int dy = 0) const {
        const VzPixelPoint p = view_.DrawingToPixel(x, y);
        return picture_.PixelColor(p.x + dx, p.y + dy);
    }
    int Count(COLORREF color) const { return CountColor(picture_, color, 0, 0, kSize, kSize); }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzWindow view_;
    VzBitmap picture_;
    std::filesystem::path file_;
    VzDbPtArray* array_ = nullptr;
};

TEST_F(PtArrayRenderTest, EveryPointInViewIsMarkedInTheEntitysColour) {
    Render("pt_array_all");
    EXPECT_EQ(array_->VisibleCount(), 400);
    EXPECT_EQ(At(5, 5), kRed);
    EXPECT_EQ(At(195, 105), kRed);
    EXPECT_EQ(At(10, 10), kBack);
    EXPECT_EQ(Count(kRed), 400);
    // Zoomed in on a quarter: only the points inside it are drawn.
    view_.ZoomCenterScale(50, 50, 0.5);
    Render();
    EXPECT_EQ(array_->VisibleCount(), 100);
    EXPECT_EQ(Count(kRed), 100);
}

TEST_F(PtArrayRenderTest, ZoomedOutBeyondTheLimitsOnlyEvery11thOr101stPointIsDrawn) {
    struct Case {
        double limit10, limit100;
        int drawn;
    };
    // One unit a pixel: above a limit of 0.5, below one of 2.
    const Case cases[] = {
        {0.5, 0, 37},   // 400 points: the 1st, 12th, ... 397th
        {0.25, 0.5, 4},  // the 1st, 102nd, 203rd, 304th
        {2, 0, 400},
        {0, 0.5, 4},  // the hundredth limit thins alone too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit10) + " " + std::to_string(c.limit100));
        ASSERT_TRUE(array_->SetViewLimit100(0));
        ASSERT_TRUE(array_->SetViewLimit10(c.limit10));
        ASSERT_TRUE(array_->SetViewLimit100(c.limit100));
        Render();
        EXPECT_EQ(array_->VisibleCount(), c.drawn);
        EXPECT_EQ(Count(kRed), c.drawn);
    }
}

TEST_F(PtArrayRenderTest, ZoomedInToTheTextLimitEachPointShowsItsHeight) {
    view_.ZoomCenterScale(50, 50, 0.25);
    Render();
    const int plain = Count(kRed);
    array_->SetTextViewLimit(0.2);  // below 0.25 units a pixel: no labels yet
    Render();
    EXPECT_EQ(Count(kRed), plain);
    array_->SetTextViewLimit(0.25);
    Render("pt_array_labels");
    EXPECT_GT(Count(kRed), plain + 50) << "the labels' pixels";
    // The label stands above its point, clear of it.
    const VzPixelPoint p = view_.DrawingToPixel(45, 45);
    EXPECT_GT(CountColor(picture_, kRed, p.x - 12, p.y - 20, p.x + 12, p.y - 3), 5);
    EXPECT_EQ(CountColor(picture_, kRed, p.x - 12, p.y + 2, p.x + 12, p.y + 12), 0);
}

TEST_F(PtArrayRenderTest, TheViewsPickFindsTheArrayByAPointUnderTheCursor) {
    const double r = 0.5;
    EXPECT_EQ(model_->PickEntByPoint(CGeLine{45 - r, 45 - r, 45 + r, 45 + r}, 0.0, false), array_);
    EXPECT_EQ(model_->PickEntByPoint(CGeLine{50 - r, 50 - r, 50 + r, 50 + r}, 0.0, false), nullptr);
}

}  // namespace render_pt_array_test
