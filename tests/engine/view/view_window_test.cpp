// The host's view windows through the window exports: creation in a host widget, handle checks and error
// codes, sizing, coordinates, painting, and many views opened and closed in a row.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "api/vizenta.h"
#include "foundation/live_registry.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

class ViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        host_ = TestMakeHostWidget(400, 300);
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override {
        if (host_)
            TestDestroyHostWidget(host_);
    }
    static VzWindow& View(HANDLE h) { return *VzWindow::FromHandle(h); }
    HWND host_ = nullptr;
};

TEST_F(ViewWindowTest, CreatedViewIsAChildWithDefaultPlacementAndExtentsShown) {
    HANDLE h = vzCreateWindow(host_, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    int w = 0, ht = 0;
    ASSERT_TRUE(vzGetClientSize(View(h).Window(), &w, &ht));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(ht, 240);
    // The default extents 0..100 plus 1% fill the 240 pixels of height.
    EXPECT_NEAR(View(h).UnitsPerPixel(), 101.0 / 240, 1e-12);
    EXPECT_TRUE(vzDeleteWindow(h));
}

TEST_F(ViewWindowTest, CreationWithoutALiveParentFails) {
    int dummy = 0;
    EXPECT_EQ(vzCreateWindow(nullptr, 0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzCreateWindow(&dummy, 0), nullptr);
}

// Every window export refuses a null, foreign, deleted or orphaned handle with error code 1, and
// accepts a live one with error code 0.
TEST_F(ViewWindowTest, EveryExportChecksTheHandle) {
    double x = 0, y = 0;
    int px = 0, py = 0;
    const std::pair<const char*, std::function<int(HANDLE)>> exports[] = {
        {"vzWndResize", [](HANDLE h) { return vzWndResize(h, 0, 0, 200, 100); }},
        {"vzWndRedraw", [](HANDLE h) { return vzWndRedraw(h); }},
        {"vzWndSetExtents", [](HANDLE h) { return vzWndSetExtents(h, 0, 0, 10, 10); }},
        {"vzWndZoomRect", [](HANDLE h) { return vzWndZoomRect(h, 0, 0, 10, 10); }},
        {"vzWndZoomScale", [](HANDLE h) { return vzWndZoomScale(h, 2); }},
        {"vzWndZoomMove", [](HANDLE h) { return vzWndZoomMove(h, 1, 1); }},
        {"vzWndZoomPos", [](HANDLE h) { return vzWndZoomPos(h, 1, 1, 0.5); }},
        {"vzWndCoordToDrw", [&](HANDLE h) { return vzWndCoordToDrw(h, 1, 1, &x, &y); }},
        {"vzCoordWndToDrw", [&](HANDLE h) { return vzCoordWndToDrw(h, 1, 1, &x, &y); }},
        {"vzWndCoordFromDrw", [&](HANDLE h) { return vzWndCoordFromDrw(h, 1, 1, &px, &py); }},
        {"vzCoordDrwToWnd", [&](HANDLE h) { return vzCoordDrwToWnd(h, 1, 1, &px, &py); }},
    };
    HANDLE live = vzCreateWindow(host_, 0);
    ASSERT_NE(live, nullptr);
    HANDLE deleted = vzCreateWindow(host_, 0);
    ASSERT_TRUE(vzDeleteWindow(deleted));
    HWND otherHost = TestMakeHostWidget(100, 100);
    HANDLE orphan = vzCreateWindow(otherHost, 0);
    ASSERT_NE(orphan, nullptr);
    TestDestroyHostWidget(otherHost);  // takes the view's system window with it
    int foreign[16] = {};
    const std::pair<const char*, HANDLE> bad[] = {
        {"null", nullptr}, {"deleted", deleted}, {"orphan", orphan}, {"foreign", foreign}, {"host", host_}};
    for (const auto& [name, call] : exports) {
        for (const auto& [what, h] : bad) {
            EXPECT_EQ(call(h), 0) << name << " " << what;
            EXPECT_EQ(vzGetErrorCode(), 1) << name << " " << what;
        }
        EXPECT_EQ(call(live), 1) << name;
        EXPECT_EQ(vzGetErrorCode(), 0) << name;
    }
    // Deleting needs only an intact view; a second delete is refused.
    EXPECT_TRUE(vzDeleteWindow(orphan));
    EXPECT_FALSE(vzDeleteWindow(orphan));
    EXPECT_FALSE(vzDeleteWindow(foreign));
    EXPECT_TRUE(vzDeleteWindow(live));
}

TEST_F(ViewWindowTest, ResizeRefitsAndRefusesTinyClients) {
    HANDLE h = vzCreateWindow(host_, 0);
    ASSERT_TRUE(vzWndZoomRect(h, 0, 0, 100, 100));
    ASSERT_TRUE(vzWndResize(h, 0, 0, 400, 200));
    EXPECT_EQ(View(h).state().clientWidth, 400u);
    EXPECT_NEAR(View(h).UnitsPerPixel(), 0.5, 1e-12);
    EXPECT_NEAR(View(h).Visible().CenterX(), 50, 1e-9);
    // A client of 5 pixels is not a view: the window moves but the mapping stays as it was.
    EXPECT_TRUE(vzWndResize(h, 0, 0, 5, 5));
    EXPECT_EQ(View(h).state().clientWidth, 400u);
    EXPECT_TRUE(vzDeleteWindow(h));
}

TEST_F(ViewWindowTest, CoordinatesRoundTripThroughTheExports) {
    HANDLE h = vzCreateWindow(host_, 0);
    ASSERT_TRUE(vzWndResize(h, 0, 0, 200, 100));
    ASSERT_TRUE(vzWndZoomRect(h, 1e7, -1e7, 1e7 + 200, -1e7 + 100));
    double x = 0, y = 0;
    ASSERT_TRUE(vzWndCoordToDrw(h, 0, 0, &x, &y));
    EXPECT_DOUBLE_EQ(x, 1e7);
    EXPECT_DOUBLE_EQ(y, -1e7 + 100);
    const struct { double dx; int px; } cases[] = {{2.5, 3}, {2.4, 2}, {-2.7, -3}, {-0.2, 0}};
    for (const auto& c : cases) {
        int px = 0, py = 0;
        ASSERT_TRUE(vzWndCoordFromDrw(h, 1e7 + c.dx, -1e7 + 100, &px, &py));
        EXPECT_EQ(px, c.px) << c.dx;
        EXPECT_EQ(py, 0);
    }
    EXPECT_FALSE(vzWndCoordToDrw(h, 0, 0, nullptr, &y));
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_TRUE(vzDeleteWindow(h));
}

TEST_F(ViewWindowTest, PaintFillsTheBackgroundAndRepaintsAfterAZoom) {
    HANDLE h = vzCreateWindow(host_, 0);
    VzWindow& v = View(h);
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(v.Window(), picture));
    const uint64_t before = v.PaintCount();
    EXPECT_GE(before, 1u);
    EXPECT_EQ(picture.PixelColor(10, 10), VzWindow::kDefaultBackground);
    EXPECT_EQ(picture.PixelColor(319, 239), VzWindow::kDefaultBackground);
    ASSERT_TRUE(vzWndZoomScale(h, 2));
    ASSERT_TRUE(GrabWindow(v.Window(), picture));
    EXPECT_GT(v.PaintCount(), before);
    SaveScreenshot(host_, "view_window_plain");
    EXPECT_TRUE(vzDeleteWindow(h));
}

// Under the address sanitizer freed memory waits in its quarantine, so resident memory says nothing
// there; its leak check covers that build instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasureResidentMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMeasureResidentMemory = false;
#else
constexpr bool kMeasureResidentMemory = true;
#endif
#else
constexpr bool kMeasureResidentMemory = true;
#endif

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Opening and closing a thousand views leaves no objects, windows or memory behind.
TEST_F(ViewWindowTest, AThousandViewsInARowLeaveNothingBehind) {
    auto cycle = [&](int n) {
        for (int i = 0; i < n; ++i) {
            HANDLE h = vzCreateWindow(host_, VzWindow::kStyleHScroll | VzWindow::kStyleVScroll);
            ASSERT_NE(h, nullptr);
            ASSERT_TRUE(vzWndResize(h, 0, 0, 300, 200));
            VzBitmap picture;
            ASSERT_TRUE(GrabWindow(View(h).Window(), picture));
            ASSERT_TRUE(vzDeleteWindow(h));
        }
        PumpWindowMessages(host_);
    };
    cycle(100);  // warm up caches and pools
    const size_t objects = LiveObjects().Count();
    const long rss = ResidentKilobytes();
    // Under the sanitizers, which keep memory of their own, only the count of live objects is checked: a
    // view that leaves one behind shows after a hundred views as after a thousand.
    cycle(kMeasureResidentMemory ? 1000 : 100);
    EXPECT_EQ(LiveObjects().Count(), objects);
    if (kMeasureResidentMemory)
        EXPECT_LT(ResidentKilobytes() - rss, 8 * 1024) << "resident memory grew";
}

}  // namespace
