// The host's status bar through vzCreateStatbar ... vzStatbarRedraw: handles, cells, texts, sizes and what
// the bar paints.

#include <gtest/gtest.h>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "dialogs/status_bar.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"

namespace {

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        host_ = TestMakeHostWidget(400, 200);
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override {
        if (host_)
            TestDestroyHostWidget(host_);
    }
    static VzStatusBar& Bar(HANDLE h) { return *VzStatusBar::FromHandle(h); }
    // Paints the bar now and returns the picture of its window as the screen shows it.
    static VzBitmap Painted(HANDLE h) {
        HWND window = Bar(h).Window();
        InvalidateRect(window, nullptr, false);
        VzBitmap picture;
        EXPECT_TRUE(GrabWindow(window, picture));
        return picture;
    }
    HWND host_ = nullptr;
};

TEST_F(StatusBarTest, CreateMakesAVisibleChildWithTheStartingValues) {
    HANDLE h = vzCreateStatbar(host_);
    ASSERT_NE(h, nullptr);
    const VzStatusBar& bar = Bar(h);
    EXPECT_EQ(*static_cast<const uint32_t*>(h), 0x69F46C96u);
    ASSERT_TRUE(IsWindow(bar.Window()));
    EXPECT_TRUE(IsWindowVisible(bar.Window()));
    EXPECT_EQ(GetParent(bar.Window()), host_);
    VzRect r;
    ASSERT_TRUE(GetClientRect(bar.Window(), &r));
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 100);
    EXPECT_EQ(bar.Width(), 100);
    EXPECT_EQ(bar.Height(), 23);
    EXPECT_EQ(bar.FrameColor(), 0xB48080u);
    EXPECT_EQ(bar.TextColor(), 0u);
    EXPECT_EQ(bar.BackgroundColor(), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(bar.Cells().empty());
    EXPECT_EQ(vzDeleteStatbar(h), 1);
}

TEST_F(StatusBarTest, BadHandlesAreRefusedWithoutTouchingTheErrorCode) {
    int standIn = 0x69F46C96;  // carries the tag but is no status bar
    HANDLE deleted = vzCreateStatbar(host_);
    ASSERT_NE(deleted, nullptr);
    HWND deletedWindow = Bar(deleted).Window();
    ASSERT_EQ(vzDeleteStatbar(deleted), 1);
    EXPECT_FALSE(IsWindow(deletedWindow));
    SetErrorCode(kVzErrLoad);
    for (HANDLE bad : {static_cast<HANDLE>(nullptr), static_cast<HANDLE>(&standIn), deleted}) {
        EXPECT_EQ(vzDeleteStatbar(bad), 0);
        EXPECT_EQ(vzStatbarResize(bad, 0, 0, 300, 20), 0);
        EXPECT_EQ(vzStatbarCell(bad, 1, 10), 0);
        EXPECT_EQ(vzStatbarText(bad, 1, u"x"), 0);
        EXPECT_EQ(vzStatbarRedraw(bad), 0);
    }
    EXPECT_EQ(ErrorCode(), kVzErrLoad);
    // A parent that is no window: no bar.
    EXPECT_EQ(vzCreateStatbar(nullptr), nullptr);
    EXPECT_EQ(vzCreateStatbar(reinterpret_cast<HWND>(&standIn)), nullptr);
    EXPECT_EQ(vzCreateStatbar(deletedWindow), nullptr);
    SetErrorCode(kVzErrNone);
}

TEST_F(StatusBarTest, CellWidthsComeFromTheNextCellAtTheFirstPaint) {
    struct Case {
        std::vector<int> lefts;
        std::vector<int> startLefts;  // after the minimum of 2
        std::vector<int> widths;      // after the first paint
    };
    const Case cases[] = {
        {{2, 150, 300}, {2, 150, 300}, {147, 149, 0}},
        {{0, 40}, {2, 40}, {37, 0}},
        {{-50, 1, 3}, {2, 2, 3}, {0, 0, 0}},          // touching edges leave no usable width
        {{10, 2500}, {10, 2500}, {0, 0}},            // too far apart: runs to the right edge
        {{300, 100}, {300, 100}, {0, 0}},            // out of order: no negative width
    };
    for (const Case& c : cases) {
        HANDLE h = vzCreateStatbar(host_);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(vzStatbarResize(h, 0, 0, 400, 22), 1);
        for (int left : c.lefts)
            ASSERT_EQ(vzStatbarCell(h, 1, left), 1);
        for (size_t i = 0; i < c.lefts.size(); ++i) {
            EXPECT_EQ(Bar(h).Cells()[i].left, c.startLefts[i]);
            EXPECT_EQ(Bar(h).Cells()[i].width, 0);
        }
        Painted(h);
        for (size_t i = 0; i < c.lefts.size(); ++i)
            EXPECT_EQ(Bar(h).Cells()[i].width, c.widths[i]) << "cell " << i << " of " << c.lefts[0];
        EXPECT_EQ(vzDeleteStatbar(h), 1);
    }
}

TEST_F(StatusBarTest, TextGoesToTheFirstCellOfTheId) {
    HANDLE h = vzCreateStatbar(host_);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(vzStatbarCell(h, 7, 2), 1);
    ASSERT_EQ(vzStatbarCell(h, 7, 100), 1);
    EXPECT_EQ(vzStatbarText(h, 7, u"Länge 12,5 m"), 1);
    EXPECT_EQ(Bar(h).Cells()[0].text, u"Länge 12,5 m");
    EXPECT_EQ(Bar(h).Cells()[1].text, u"");
    EXPECT_EQ(vzStatbarText(h, 8, u"nowhere"), 0);
    EXPECT_EQ(vzStatbarText(h, 7, nullptr), 1);  // no text
    EXPECT_EQ(Bar(h).Cells()[0].text, u"");
    EXPECT_EQ(vzDeleteStatbar(h), 1);
}

TEST_F(StatusBarTest, ResizeMovesTheWindowAndMendsATooSmallHeight) {
    HANDLE h = vzCreateStatbar(host_);
    ASSERT_NE(h, nullptr);
    HWND window = Bar(h).Window();
    EXPECT_EQ(vzStatbarResize(h, 0, 170, 380, 4), 1);
    VzRect r;
    ASSERT_TRUE(GetClientRect(window, &r));
    EXPECT_EQ(r.Width(), 380);
    EXPECT_EQ(r.Height(), 23);
    EXPECT_EQ(Bar(h).Width(), 380);
    EXPECT_EQ(Bar(h).Height(), 23);
    EXPECT_EQ(vzStatbarResize(h, 0, 170, 380, 6), 1);
    EXPECT_EQ(Bar(h).Height(), 6);
    EXPECT_EQ(vzStatbarRedraw(h), 1);

    // The host destroys its window first: the bar stays, its window is gone, a resize changes nothing.
    ASSERT_TRUE(TestDestroyHostWidget(host_));
    host_ = nullptr;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Bar(h).Window(), nullptr);
    EXPECT_EQ(vzStatbarResize(h, 0, 0, 200, 30), 1);
    EXPECT_EQ(Bar(h).Width(), 380);
    EXPECT_EQ(Bar(h).Height(), 6);
    EXPECT_EQ(vzStatbarRedraw(h), 1);
    EXPECT_EQ(vzDeleteStatbar(h), 1);
}

TEST_F(StatusBarTest, PaintDrawsFrameSeparatorsAndClippedTexts) {
    HANDLE h = vzCreateStatbar(host_);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(vzStatbarResize(h, 0, 0, 300, 23), 1);
    ASSERT_EQ(vzStatbarCell(h, 1, 2), 1);
    ASSERT_EQ(vzStatbarCell(h, 2, 60), 1);
    // A long text in the first cell is cut at its separator; the second cell runs to the right edge.
    ASSERT_EQ(vzStatbarText(h, 1, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), 1);
    ASSERT_EQ(vzStatbarText(h, 2, u"Ready"), 1);
    const VzBitmap picture = Painted(h);
    SaveScreenshot(host_, "status_bar");
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF frame = 0xB48080;
    // Frame corners and the separator of the first cell at 2 + 57 = 59.
    EXPECT_EQ(picture.PixelColor(1, 1), frame);
    EXPECT_EQ(picture.PixelColor(298, 1), frame);
    EXPECT_EQ(picture.PixelColor(298, 20), frame);
    EXPECT_EQ(picture.PixelColor(1, 20), frame);
    EXPECT_EQ(picture.PixelColor(59, 10), frame);
    EXPECT_EQ(picture.PixelColor(0, 0), face);
    EXPECT_EQ(picture.PixelColor(299, 22), face);
    EXPECT_EQ(picture.PixelColor(150, 21), face);
    // Text pixels: in the first cell up to its clip (x < 2 + 57 - 2), none between the clip and the
    // separator; the second cell's text is drawn.
    auto inkIn = [&](int x0, int x1) {
        int ink = 0;
        for (int y = 2; y < 21; ++y)
            for (int x = x0; x < x1; ++x)
                if (picture.PixelColor(x, y) != face && picture.PixelColor(x, y) != frame)
                    ++ink;
        return ink;
    };
    EXPECT_GT(inkIn(7, 57), 0);
    EXPECT_EQ(inkIn(57, 59), 0);
    EXPECT_EQ(inkIn(60, 65), 0);  // the second text starts at 60 + 5
    EXPECT_GT(inkIn(65, 120), 0);
    EXPECT_EQ(vzDeleteStatbar(h), 1);
}

}  // namespace
