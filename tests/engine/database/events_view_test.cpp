// Events reported by view windows: the fields each routine fills, and what the host's answer does.

#include <gtest/gtest.h>

#include <limits>

#include "database/events_view.h"
#include "event_log.h"

namespace undo_test {
namespace {

// The window and device context are opaque handles here: the addresses of two ints stand for them,
// and the tests compare those addresses without reading through them.
class ViewEventsTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    int windowObject = 0;
    void* window = &windowObject;
    int dcObject = 0;
    void* dc = &dcObject;

    // The numeric fields all differ, so a value that lands in the wrong slot shows up. The doubles
    // are exact in binary, which lets the tests compare them with plain equality. With shift set
    // and ctrl clear, the two key slots read 1 and 0.
    VzViewPointer Pointer() const {
        VzViewPointer p;
        p.window = window;
        p.drawing = const_cast<VzDrawing*>(&drawing);
        p.block = model;
        p.x = 12.5;
        p.y = -3.25;
        p.unitsPerPixel = 0.5;
        p.pixelX = 40;
        p.pixelY = 70;
        p.shift = true;
        p.ctrl = false;
        return p;
    }
};

// What one mouse event should report. float3 is the expected floats[2]: 105 carries the pointer's
// unitsPerPixel of 0.5 there, the other rows carry 0.
struct MouseCase {
    int32_t id;
    bool hasDrawing;
    double float3;
};

TEST_F(ViewEventsTest, MouseEventsCarryThePointerAsTheirRowsSay) {
    EventLog log;
    // 111 is listened to as well, so its silence further down comes from FireMouseEvent refusing
    // the id and not from a missing listener.
    log.Listen({105, 106, 107, 108, 109, 110, 111});
    const MouseCase cases[] = {
        {105, true, 0.5}, {106, true, 0.0}, {107, true, 0.0}, {108, false, 0.0}, {109, true, 0.0}, {110, true, 0.0},
    };
    for (const MouseCase& c : cases) {
        log.events.clear();
        EXPECT_EQ(FireMouseEvent(c.id, Pointer()), 0) << c.id;
        ASSERT_EQ(log.events.size(), 1u) << c.id;
        const LoggedEvent& e = log.events[0];
        EXPECT_EQ(e.id, c.id);
        EXPECT_EQ(e.window, window);
        // Event 108 drops the drawing even though Pointer() supplies one; its block is still
        // reported.
        EXPECT_EQ(e.drawing, c.hasDrawing ? &drawing : nullptr) << c.id;
        EXPECT_EQ(e.block, model);
        EXPECT_EQ(e.floats, (std::array<double, 6>{12.5, -3.25, c.float3, 0, 0, 0})) << c.id;
        EXPECT_EQ(e.ints, (std::array<int32_t, 6>{40, 70, 1, 0, 0, 0})) << c.id;
    }
    // Ids that are no mouse event fire nothing, the key event among them.
    log.events.clear();
    EXPECT_EQ(FireMouseEvent(104, Pointer()), 0);
    EXPECT_EQ(FireMouseEvent(111, Pointer()), 0);
    EXPECT_TRUE(log.events.empty());

    // The key event puts the two key arguments first and shift and ctrl after them, which moves
    // the pixel position from slots 0 and 1 to slots 4 and 5.
    EXPECT_EQ(FireKeyDown(Pointer(), 0x41, 0x1E0001), 0);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].ints, (std::array<int32_t, 6>{0x41, 0x1E0001, 1, 0, 40, 70}));
    EXPECT_EQ(log.events[0].floats[0], 12.5);
}

TEST_F(ViewEventsTest, AnswersAreReadWhereTheEventReadsThem) {
    EventLog log;
    // Every heard event is answered with 7, so each result below shows whether and how that
    // routine reads the answer.
    log.action = [](VzEventRecord&) { SetEventReturnCode(7); };
    log.Listen({106, 102, 161});
    EXPECT_EQ(FireMouseEvent(106, Pointer()), 7);
    // Paint reports the drawing only with a block.
    EXPECT_EQ(FirePaint(window, &drawing, nullptr, dc, 1), 7);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[1].drawing, nullptr);
    EXPECT_EQ(log.events[1].ints[0], 1);
    // This routine reduces the answer to a bool: 7 becomes true. The four coordinates fill the
    // first four floats, and the two flags become ints 0 and 1.
    EXPECT_TRUE(FireSelPoint(window, {0, 1, 2, 3}, false, true));
    EXPECT_EQ(log.events[2].floats, (std::array<double, 6>{0, 1, 2, 3, 0, 0}));
    EXPECT_EQ(log.events[2].ints, (std::array<int32_t, 6>{0, 1, 0, 0, 0, 0}));

    // Without a procedure, or with events off, nothing is called and the answer is 0.
    SetEventReturnCode(9);
    EXPECT_EQ(FireMouseEvent(107, Pointer()), 0);
    EXPECT_EQ(EventReturnCode(), 0);
    // The scope lasts to the end of the test, so the count stays at the three events logged above:
    // mouse, paint and selection point.
    VzEventsOffScope off;
    EXPECT_EQ(FireMouseEvent(106, Pointer()), 0);
    EXPECT_FALSE(FireSelPoint(window, {}, false, false));
    EXPECT_EQ(log.events.size(), 3u);
}

TEST_F(ViewEventsTest, SnapAnswerReplacesThePointUnlessItIsNotANumber) {
    struct Case {
        int32_t answer;
        double hostX, hostY;
        bool skipsSnapping;
        double x, y;  // the point afterwards
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // A nonzero answer skips snapping even when the host's point is unusable. The point is taken
    // or refused as a whole: with NaN and 200, y stays 2 although 200 alone would be valid.
    // Infinity is refused like NaN.
    const Case cases[] = {
        {1, 100.0, 200.0, true, 100.0, 200.0},
        {0, 100.0, 200.0, false, 1.0, 2.0},
        {1, kNaN, 200.0, true, 1.0, 2.0},
        {2, std::numeric_limits<double>::infinity(), 0.0, true, 1.0, 2.0},
    };
    for (const Case& c : cases) {
        EventLog log;
        log.action = [&](VzEventRecord& r) {
            // The record starts from the x and y passed to FireSnap, not from the pointer's own
            // 12.5 and -3.25.
            EXPECT_EQ(r.floats[0], 1.0);
            EXPECT_EQ(r.floats[2], 2.5);  // the tolerance
            EXPECT_EQ(r.ints[2], 1);      // a click
            r.floats[0] = c.hostX;
            r.floats[1] = c.hostY;
            SetEventReturnCode(c.answer);
        };
        log.Listen({VZ_EVENT_SNAP});
        double x = 1.0, y = 2.0;
        EXPECT_EQ(FireSnap(Pointer(), 2.5, true, x, y), c.skipsSnapping);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(ViewEventsTest, TabAndAboutAnswers) {
    // Without a procedure a tab does not become current, and the view shows its own about box.
    EXPECT_FALSE(FireWndTab(window, 5));
    EXPECT_FALSE(FireAbout(window, &drawing));

    int32_t answer = 0;
    EventLog log;
    log.action = [&](VzEventRecord&) { SetEventReturnCode(answer); };
    log.Listen({VZ_EVENT_WNDTAB, VZ_EVENT_ABOUT});
    EXPECT_FALSE(FireWndTab(window, 0x1'0000'0005ull));
    EXPECT_EQ(log.events.back().ints[0], 5);  // the low 32 bits
    answer = 1;
    // All 32 low bits set read as -1 in the signed slot, and the tab is still accepted because the
    // host answered 1.
    EXPECT_TRUE(FireWndTab(window, 0xFFFF'FFFFull));
    EXPECT_EQ(log.events.back().ints[0], -1);
    answer = 0;
    EXPECT_TRUE(FireAbout(window, &drawing));  // the host took the gesture, whatever it answered
    {
        VzEventsOffScope off;
        EXPECT_FALSE(FireAbout(window, &drawing));
        EXPECT_FALSE(FireWndTab(window, 1));
    }
    EXPECT_EQ(log.events.size(), 3u);
}

TEST_F(ViewEventsTest, OverlayEventsCarryTheirDeviceContext) {
    VzDbLine* owner = Line(0, 0, 1, 1);
    EventLog log;
    log.Listen({VZ_EVENT_WAITPOINT, VZ_EVENT_DRAWIMAGE, VZ_EVENT_GRIPDRAW});
    std::vector<void*> dcs;
    log.action = [&](VzEventRecord& r) {
        // The device context is picked up from the record while the event is running, then
        // compared for all three events at the end.
        dcs.push_back(r.dc);
        SetEventReturnCode(r.id == VZ_EVENT_GRIPDRAW ? 1 : 0);
    };
    FireWaitPoint(Pointer(), dc);
    // The seven image values are split by type: 3, 4, 800 and 600 go to ints 0 to 3 and the final
    // 2 to slot 5, with slot 4 left at 0, while 50.5 and 20.25 become the first two floats.
    FireDrawImage(window, &drawing, model, owner, dc, {3, 4, 50.5, 20.25, 800, 600, 2});
    // The answer of 1 makes this return true. The position and the three further coordinates run
    // on in floats 0 to 4, and no block is reported.
    EXPECT_TRUE(FireGripDraw(window, dc, owner, 10.0, 11.0, {1.0, 2.0, 3.0}, 6, 2));
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(dcs, (std::vector<void*>{dc, dc, dc}));
    EXPECT_EQ(log.events[0].floats, (std::array<double, 6>{12.5, -3.25, 0.5, 0, 0, 0}));
    EXPECT_EQ(log.events[0].ints, (std::array<int32_t, 6>{40, 70, 1, 0, 0, 0}));
    EXPECT_EQ(log.events[1].entity, owner);
    EXPECT_EQ(log.events[1].ints, (std::array<int32_t, 6>{3, 4, 800, 600, 0, 2}));
    EXPECT_EQ(log.events[1].floats, (std::array<double, 6>{50.5, 20.25, 0, 0, 0, 0}));
    EXPECT_EQ(log.events[2].window, window);
    EXPECT_EQ(log.events[2].block, nullptr);
    EXPECT_EQ(log.events[2].floats, (std::array<double, 6>{10, 11, 1, 2, 3, 0}));
    EXPECT_EQ(log.events[2].ints, (std::array<int32_t, 6>{6, 2, 0, 0, 0, 0}));
}

TEST_F(ViewEventsTest, HelpIsDeliveredWhileEventsAreOff) {
    EventLog log;
    log.Listen({VZ_EVENT_DGHELP, VZ_EVENT_HOVER, VZ_EVENT_RULERS});
    SetEventsEnabled(false);
    // Hover obeys the switch and logs nothing, which leaves help as the first of the two logged
    // events and rulers as the second.
    FireHover(window);
    FireHelpEvent(window, 4711);
    EXPECT_FALSE(EventsEnabled());  // put back
    SetEventsEnabled(true);
    FireRulers(window, true, false);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].id, VZ_EVENT_DGHELP);
    EXPECT_EQ(log.events[0].window, window);
    EXPECT_EQ(log.events[0].ints[0], 4711);
    EXPECT_EQ(log.events[1].ints, (std::array<int32_t, 6>{320, 0, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace undo_test
