// The progress box: its size and place, what it shows, when it repaints, and that it ignores the mouse.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/progress_box.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "progress_test_support.h"
#include "support/command_output.h"

namespace {

constexpr uint32_t kBackground = VzBitmap::FromColor(RGB(200, 200, 200));
constexpr uint32_t kTroughLine = VzBitmap::FromColor(RGB(128, 0, 0));
constexpr uint32_t kTroughFill = VzBitmap::FromColor(RGB(190, 190, 190));
constexpr uint32_t kBar = VzBitmap::FromColor(RGB(128, 255, 255));

// The box's repaint decisions as they are meant: the whole percentage, computed in floating point, must
// grow beyond the one shown.
struct ReferenceBox {
    int64_t low = 0, count = 1, position = 0, last = 0;
    void SetRange(int64_t a, int64_t b) {
        low = std::min(a, b);
        count = std::max(a, b) - low + 1;
        position = low;
        last = 0;
    }
    bool Step() {
        ++position;
        const int64_t p = static_cast<int64_t>(static_cast<double>(position - low) * 100.0 /
                                               static_cast<double>(count) + 0.5);
        if (p <= last)
            return false;
        last = p;
        return true;
    }
};

}  // namespace

class ProgressBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = MakeProgressTestOwner(100, 80, 600, 400);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override {
        box.Close();
        DestroyWindow(owner);
    }

    // The client area as the box painted it last.
    const VzBitmap& Shown() const {
        const VzBitmap* buffer = WindowBackBuffer(box.Window());
        EXPECT_NE(buffer, nullptr);
        static const VzBitmap empty;
        return buffer ? *buffer : empty;
    }
    // The right edge (exclusive) of the bar, 0 when there is none, on its top row (the number covers its
    // middle).
    int BarRight() const {
        const VzBitmap& b = Shown();
        const int y = b.Height() - 30;
        int right = 0;
        for (int x = 12; x < b.Width() - 11; ++x)
            if (b.Pixel(x, y) == kBar)
                right = x + 1;
        return right;
    }

    HWND owner = nullptr;
    VzProgressBox box;
};

TEST_F(ProgressBoxTest, SizeIsClampedAndTheBoxIsCentredOnItsOwner) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {100, 600, 150, 500}, {2000, 20, 1000, 50}, {300, 90, 300, 90}, {151, 51, 151, 51}, {-5, 0, 150, 50},
        {301, 91, 301, 91},  // odd differences: the halves round down
    };
    const VzRect around = WindowRectOf(owner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ASSERT_TRUE(box.Open(owner, c.width, c.height, u"Sizes"));
        EXPECT_EQ(box.Width(), c.expectedWidth);
        EXPECT_EQ(box.Height(), c.expectedHeight);
        const VzRect r = WindowRectOf(box.Window());
        EXPECT_EQ(r.Width(), c.expectedWidth);
        EXPECT_EQ(r.Height(), c.expectedHeight);
        // Centred on the owner (a box wider than its owner would stand partly off the screen, where the
        // window system may move it).
        if (c.expectedWidth <= around.Width()) {
            EXPECT_EQ(r.left, around.left + FloorHalf(around.Width() - c.expectedWidth + 1));
            EXPECT_EQ(r.top, around.top + FloorHalf(around.Height() - c.expectedHeight + 1));
        }
        EXPECT_EQ(GetWindowText(box.Window()), u"Sizes");
        EXPECT_TRUE(box.Close());
    }
}

TEST_F(ProgressBoxTest, ARangeSteppedFromItsStartReaches99PercentAndAFullBar) {
    ASSERT_TRUE(box.Open(owner, 300, 90, u"Steps"));
    box.SetRange(0, 100);
    EXPECT_EQ(box.Count(), 101);
    EXPECT_EQ(box.NumberText(), u"0%");
    EXPECT_EQ(BarRight(), 0);
    const int w = ClientRectOf(box.Window()).Width();
    for (int i = 0; i < 50; ++i)
        box.Step();
    EXPECT_EQ(box.NumberText(), u"50%");  // 50 * 100 / 101 + 0.5 = 50.0
    EXPECT_EQ(BarRight(), static_cast<int>(0.5 * (w - 23) + 0.5) + 12);
    while (box.Position() < 99)
        box.Step();
    EXPECT_EQ(box.LastPercent(), 98);
    EXPECT_EQ(BarRight(), static_cast<int>(0.98 * (w - 23) + 0.5) + 12);
    box.Step();
    EXPECT_EQ(box.Position(), 100);
    EXPECT_EQ(box.NumberText(), u"99%");
    EXPECT_EQ(BarRight(), w - 12);  // full from 99 on
}

TEST_F(ProgressBoxTest, RepaintsExactlyOncePerWholePercentage) {
    ASSERT_TRUE(box.Open(owner, 300, 90, u"Count"));
    const uint64_t atOpen = box.RepaintCount();
    EXPECT_EQ(atOpen, 1u);
    box.SetRange(0, 10'000'000);
    int grew = 0;
    for (int i = 0; i < 10'000'000; ++i)
        grew += box.Step() ? 1 : 0;
    EXPECT_EQ(grew, 100);
    EXPECT_EQ(box.NumberText(), u"100%");
    // 0 % shown by SetRange, then 1 % .. 100 %.
    EXPECT_EQ(box.RepaintCount() - atOpen, 101u);
}

TEST_F(ProgressBoxTest, StepRepaintsExactlyWhenTheFloatingPointPercentageGrows) {
    ASSERT_TRUE(box.Open(owner, 300, 90, u"Reference"));
    struct Case {
        int64_t a, b;
        int steps;
    };
    const Case cases[] = {
        {0, 100, 150},       {0, 99, 120},          {0, 1, 10},          {7, 8, 5},
        {-50, 7, 200},       {100, 0, 130},         {3, 1000, 1100},     {0, 299999, 300000},
        {0, 2, 400},  // far past the range end: the percentage keeps growing
        {-2147483647 - 1, 2147483647, 1000000}, {5, 123457, 130000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        SCOPED_TRACE(c.b);
        ReferenceBox reference;
        reference.SetRange(c.a, c.b);
        box.SetRange(c.a, c.b);
        int mismatches = 0;
        for (int i = 0; i < c.steps; ++i) {
            const uint64_t before = box.RepaintCount();
            const bool grew = box.Step();
            const bool expected = reference.Step();
            if (grew != expected || box.RepaintCount() - before != (expected ? 1u : 0u))
                ++mismatches;
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(box.LastPercent(), reference.last);
        EXPECT_EQ(box.Position(), reference.position);
    }
}

TEST_F(ProgressBoxTest, SetPosMovesInsideTheRangeOnly) {
    ASSERT_TRUE(box.Open(owner, 300, 90, u"Positions"));
    box.SetRange(10, 20);
    uint64_t paints = box.RepaintCount();

    // The low end right after SetRange: the percentage stays 0, so nothing is painted.
    EXPECT_FALSE(box.SetPos(10));
    EXPECT_EQ(box.RepaintCount(), paints);
    EXPECT_EQ(box.NumberText(), u"0%");
    EXPECT_EQ(BarRight(), 0);

    // The high end and below the low end are refused, with a repaint.
    EXPECT_FALSE(box.SetPos(20));
    EXPECT_EQ(box.RepaintCount(), ++paints);
    EXPECT_FALSE(box.SetPos(9));
    EXPECT_EQ(box.RepaintCount(), ++paints);
    EXPECT_EQ(box.Position(), 10);

    EXPECT_TRUE(box.SetPos(15));  // 5 * 100 / 11 + 0.5 = 45.9
    EXPECT_EQ(box.Position(), 15);
    EXPECT_EQ(box.NumberText(), u"45%");
    EXPECT_EQ(box.RepaintCount(), ++paints);

    // Back to a lower position: set, without a repaint.
    EXPECT_FALSE(box.SetPos(12));
    EXPECT_EQ(box.Position(), 12);
    EXPECT_EQ(box.RepaintCount(), paints);
    EXPECT_EQ(box.NumberText(), u"45%");
    // Stepping on from there repaints only past 45 %.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(box.Step());
    EXPECT_TRUE(box.Step());  // 16: 54 %
}

TEST_F(ProgressBoxTest, EqualEndsCountStepsWithTheMultiplier) {
    ASSERT_TRUE(box.Open(owner, 300, 90, u"Counting"));
    box.SetRange(5, 5);
    EXPECT_TRUE(box.CountMode());
    EXPECT_EQ(box.NumberText(), u"0");
    EXPECT_EQ(BarRight(), 0);
    const uint64_t paints = box.RepaintCount();
    for (const char16_t* shown : {u"5", u"10", u"15"}) {
        EXPECT_TRUE(box.Step());
        EXPECT_EQ(box.NumberText(), shown);
    }
    EXPECT_EQ(box.RepaintCount(), paints + 3);
    // Equal ends of 0 or less keep the multiplier; different ends leave count mode.
    box.SetRange(0, 0);
    box.Step();
    EXPECT_EQ(box.NumberText(), u"5");
    box.SetRange(-3, -3);
    EXPECT_EQ(box.Multiplier(), 5);
    // SetPos works in count mode too, also backwards, and repaints every time.
    box.Step();
    box.Step();
    EXPECT_TRUE(box.SetPos(0));
    EXPECT_EQ(box.NumberText(), u"0");
    box.SetRange(0, 10);
    EXPECT_FALSE(box.CountMode());
    EXPECT_EQ(box.NumberText(), u"0%");
    // A multiplier too large for the count stops at the largest number rather than wrapping.
    box.SetRange(int64_t{1} << 59, int64_t{1} << 59);
    for (int i = 0; i < 20; ++i)
        box.Step();
    EXPECT_EQ(box.NumberText(), u"9223372036854775807");
}

TEST_F(ProgressBoxTest, PaintsTheColoursAndPlacesOfItsParts) {
    ASSERT_TRUE(box.Open(owner, 300, 90, u"Colours"));
    box.SetRange(0, 99);
    const VzBitmap& b = Shown();
    const int w = b.Width();
    const int h = b.Height();
    ASSERT_GT(w, 40);
    EXPECT_EQ(b.Pixel(2, 2), kBackground);
    EXPECT_EQ(b.Pixel(w - 3, h - 3), kBackground);
    // The trough: outline pixels l .. r-1 and t .. b-1 of (10, h-32)-(w-10, h-10), filled inside.
    EXPECT_EQ(b.Pixel(10, h - 32), kTroughLine);
    EXPECT_EQ(b.Pixel(w - 11, h - 11), kTroughLine);
    EXPECT_EQ(b.Pixel(w - 10, h - 11), kBackground);
    EXPECT_EQ(b.Pixel(11, h - 31), kTroughFill);
    // No text: the top band is background only.
    for (int y = 0; y < h - 34; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(b.Pixel(x, y), kBackground) << x << "," << y;

    box.SetText(u"Working on it");
    int black = 0, red = 0;
    const VzBitmap& c = Shown();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF px = c.PixelColor(x, y);
            black += px == RGB(0, 0, 0) && y >= 8 && y < h - 34 ? 1 : 0;
            red += GetRValue(px) > 150 && GetGValue(px) < 80 && y > h - 32 && y < h - 10 ? 1 : 0;
        }
    EXPECT_GT(black, 20);  // the text line
    EXPECT_GT(red, 5);     // the number in the trough
    box.SetText(std::u16string(100, u'w'));
    EXPECT_EQ(box.Text().size(), 80u);
}

TEST_F(ProgressBoxTest, RepaintsOfTheTroughAloneLeaveWhatAWholePaintingShows) {
    ASSERT_TRUE(box.Open(owner, 300, 90, u"Partial"));
    box.SetText(u"Some text");
    box.SetRange(0, 20);
    for (int i = 0; i < 15; ++i)
        box.Step();
    box.SetRange(3, 3);
    box.Step();
    box.SetRange(0, 20);
    ASSERT_TRUE(box.SetPos(7));
    const VzBitmap stepped = Shown();
    box.SetText(u"Some text");  // a whole painting of the same state
    const VzBitmap& whole = Shown();
    ASSERT_EQ(stepped.Width(), whole.Width());
    int differing = 0;
    for (int y = 0; y < whole.Height(); ++y)
        for (int x = 0; x < whole.Width(); ++x)
            differing += stepped.Pixel(x, y) != whole.Pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(ProgressBoxTest, TheMouseDoesNothing) {
    ASSERT_TRUE(box.Open(owner, 300, 90, u"Mouse"));
    box.SetRange(0, 10);
    EXPECT_EQ(SendMessage(box.Window(), WM_NCHITTEST, 0, MAKELPARAM(20, 20)), HTNOWHERE);
    const VzRect before = WindowRectOf(box.Window());
    const uint64_t paints = box.RepaintCount();
    for (uint32_t m : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP})
        TestMouse(box.Window(), m, 30, 20, 0);
    TestWheel(box.Window(), 30, 20, WHEEL_DELTA);
    TestClose(box.Window());  // the caption's close box does not close it either
    ASSERT_TRUE(box.IsOpen());
    EXPECT_TRUE(IsWindow(box.Window()));
    const VzRect after = WindowRectOf(box.Window());
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(box.RepaintCount(), paints);
    EXPECT_EQ(box.Position(), 0);
}

TEST_F(ProgressBoxTest, CloseGivesTheFocusBackOnceAndCloseAfterCloseIsRefused) {
    SetFocus(owner);
    ProcessPendingEvents();
    ASSERT_EQ(GetFocus(), owner);
    ASSERT_TRUE(box.Open(owner, 300, 90, u"Focus"));
    ProcessPendingEvents();
    box.SetText(u"text");
    EXPECT_TRUE(box.Close());
    EXPECT_FALSE(IsWindow(box.Window()));
    EXPECT_TRUE(box.Text().empty());
    ProcessPendingEvents();  // the owner's activation arrives through the event queue
    EXPECT_EQ(GetFocus(), owner);

    HWND other = MakeProgressTestOwner(10, 10, 200, 100);
    for (int i = 0; i < 20 && GetFocus() != other; ++i) {
        SetFocus(other);
        ProcessPendingEvents();
    }
    ASSERT_EQ(GetFocus(), other);
    EXPECT_FALSE(box.Close());
    ProcessPendingEvents();
    EXPECT_EQ(GetFocus(), other);
    DestroyWindow(other);
}

TEST_F(ProgressBoxTest, WithoutAWindowValuesAreKeptUntilTheNextOpen) {
    EXPECT_FALSE(box.Step());
    EXPECT_EQ(box.Position(), 0);
    box.SetRange(10, 30);
    box.SetText(u"waiting");
    EXPECT_FALSE(box.SetPos(20));
    EXPECT_EQ(box.Position(), 19);  // value - 1: the step that would follow needs a window
    EXPECT_EQ(box.Text(), u"waiting");
    EXPECT_EQ(box.RepaintCount(), 0u);

    ASSERT_TRUE(box.Open(owner, 300, 90, u"Reset"));
    EXPECT_EQ(box.Low(), 0);
    EXPECT_EQ(box.High(), 1);
    EXPECT_EQ(box.Position(), 0);
    EXPECT_TRUE(box.Text().empty());
    // Opening an open box fails and changes nothing.
    box.SetRange(0, 50);
    EXPECT_FALSE(box.Open(owner, 500, 200, u"Again"));
    EXPECT_EQ(box.High(), 50);
    EXPECT_EQ(box.Width(), 300);
}

TEST_F(ProgressBoxTest, OpenDefaultFollowsItsOwnSetOwner) {
    box.SetOwner(owner);
    ASSERT_TRUE(box.OpenDefault(u"Default"));
    const VzRect around = WindowRectOf(owner);
    VzRect r = WindowRectOf(box.Window());
    EXPECT_EQ(r.Width(), 300);
    EXPECT_EQ(r.Height(), 90);
    EXPECT_EQ(r.left, around.left + FloorHalf(around.Width() - 300 + 1));
    box.Close();

    // Open forgot the owner: the next OpenDefault is centred on the screen.
    ASSERT_TRUE(box.OpenDefault(u"Default"));
    r = WindowRectOf(box.Window());
    EXPECT_EQ(r.left, FloorHalf(GetSystemMetrics(SM_CXSCREEN) - 300 + 1));
    EXPECT_EQ(r.top, FloorHalf(GetSystemMetrics(SM_CYSCREEN) - 90 + 1));
}

TEST_F(ProgressBoxTest, DestroyingTheOwnerClosesTheBox) {
    ASSERT_TRUE(box.Open(owner, 300, 90, u"Owned"));
    HWND window = box.Window();
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(box.IsOpen());
    EXPECT_FALSE(box.Step());
    EXPECT_FALSE(box.Close());
    owner = nullptr;
}

// The first window of a process makes the application; the box must be centred on the screen that
// application knows, so the test runs itself again in a new process, where no application exists yet.
TEST(ProgressBoxFirstWindowTest, TheFirstBoxOfAProcessIsCentredOnTheScreen) {
    if (!std::getenv("VZ_PROGRESS_FRESH_PROCESS")) {
        const std::string command =
            "VZ_PROGRESS_FRESH_PROCESS=1 QT_QPA_PLATFORM=offscreen /proc/" + std::to_string(::getpid()) +
            "/exe --gtest_filter=ProgressBoxFirstWindowTest.* 2>&1";
        int status = -1;
        const std::string out = CommandOutput(command, &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        return;
    }
    ASSERT_FALSE(GuiApplicationExists());
    VzProgressBox box;
    ASSERT_TRUE(box.Open(nullptr, 300, 90, u"First"));
    const VzRect r = WindowRectOf(box.Window());
    EXPECT_EQ(r.left, FloorHalf(GetSystemMetrics(SM_CXSCREEN) - 300 + 1));
    EXPECT_EQ(r.top, FloorHalf(GetSystemMetrics(SM_CYSCREEN) - 90 + 1));
    box.Close();
}
