/*
 * Checks the drawing-aid records: the grid, object snap, polar tracking and sheet rectangle
 * setters, and the property functions layered over them. A typical test calls setters, then
 * compares the answer, the stored fields and the events gathered in the log. Some records belong
 * to a drawing and others stand alone, which decides what drawing and window their events carry.
 * The event state, property exchange and default aids are engine-wide, so values left there by one
 * test would reach the next unless they are reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/events.h"
#include "database/prop_exchange.h"
#include "event_log.h"
#include "foundation/geometry/curve_util.h"

namespace {

using undo_test::EventLog;

using gecurve::kPi;

class DrawingAidsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineEventState().Reset();
        EnginePropExchange().Reset();
        EngineDrawingAids().Reset();
        drawing = std::make_unique<VzDrawing>();
        // Listening starts once the drawing exists, so nothing its construction might announce
        // gets into a test's event counts.
        log.Listen({VZ_EVENT_GRID, VZ_EVENT_OSNAP, VZ_EVENT_PTRACK});
        EngineEventState().currentWindow = &fakeWindow;
    }
    void TearDown() override {
        // The event state outlives the fixture but was given the address of its member fakeWindow,
        // so the reset runs here, while that member still exists.
        EngineEventState().Reset();
        EnginePropExchange().Reset();
        EngineDrawingAids().Reset();
    }

    std::unique_ptr<VzDrawing> drawing;
    EventLog log;
    // Only the address matters: it is what events of an owned record are expected to carry as
    // their window.
    int fakeWindow = 0;
};

TEST_F(DrawingAidsTest, GridSettersStoreAndAnnounceOnlyRealChanges) {
    VzGridPrm& g = drawing->grid;
    struct Case {
        const char* what;
        std::function<bool()> set;
        // The answer does not tell whether the value changed: step x answers false for 0.0 and for
        // its present value, while step y and the bold steps answer true for a value they ignore.
        bool result;   // what the setter answers (setters without a result answer true here)
        int32_t prop;  // 0: no event
    };
    // The cases share one grid and run in order, so several depend on earlier ones: "snap again"
    // is silent because "snap" has just set the same value. Bold x ignores 4 and 101 but takes 5,
    // and bold y takes 100, so both ends of 5 to 100 are good values.
    const std::vector<Case> cases = {
        {"step x unchanged", [&] { return g.SetStepX(1.0); }, false, 0},
        {"step x zero", [&] { return g.SetStepX(0.0); }, false, 0},
        {"step x NaN", [&] { return g.SetStepX(std::nan("")); }, false, 0},
        {"step x", [&] { return g.SetStepX(2.5); }, true, VZ_WPROP_GRID_STEPX},
        {"step y zero", [&] { return g.SetStepY(0.0); }, true, 0},
        {"step y", [&] { return g.SetStepY(3.0); }, true, VZ_WPROP_GRID_STEPY},
        {"bold x 4", [&] { return g.SetBoldStepX(4); }, true, 0},
        {"bold x 101", [&] { return g.SetBoldStepX(101); }, true, 0},
        {"bold x 5", [&] { return g.SetBoldStepX(5); }, true, VZ_WPROP_GRID_BOLDX},
        {"bold y 100", [&] { return g.SetBoldStepY(100); }, true, VZ_WPROP_GRID_BOLDY},
        {"snap", [&] { g.SetSnap(true); return true; }, true, VZ_WPROP_GRID_SNAP},
        {"snap again", [&] { g.SetSnap(true); return true; }, true, 0},
        {"show", [&] { g.SetShow(true); return true; }, true, VZ_WPROP_GRID_SHOW},
        {"origin x", [&] { g.SetOriginX(-4.0); return true; }, true, VZ_WPROP_GRID_ORIGINX},
        {"origin y", [&] { g.SetOriginY(7.0); return true; }, true, VZ_WPROP_GRID_ORIGINY},
        {"colour", [&] { g.SetLineColor(0x123456); return true; }, true, VZ_WPROP_GRID_COLOR},
        {"colour again", [&] { g.SetLineColor(0x123456); return true; }, true, 0},
        {"dotted", [&] { g.SetLineDotted(true); return true; }, true, VZ_WPROP_GRID_DOTTED},
        {"bold colour", [&] { g.SetBoldColor(1); return true; }, true, VZ_WPROP_GRID_BOLDCOLOR},
        {"bold dotted", [&] { g.SetBoldDotted(true); return true; }, true, VZ_WPROP_GRID_BOLDDOTTED},
    };
    for (const Case& c : cases) {
        // Clearing first means the count below covers this case's setter alone.
        log.events.clear();
        EXPECT_EQ(c.set(), c.result) << c.what;
        if (c.prop == 0) {
            EXPECT_TRUE(log.events.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(log.events.size(), 1u) << c.what;
        EXPECT_EQ(log.events[0].id, VZ_EVENT_GRID);
        EXPECT_EQ(log.events[0].ints[0], c.prop) << c.what;
        EXPECT_EQ(log.events[0].drawing, drawing.get());
        EXPECT_EQ(log.events[0].window, &fakeWindow);
    }
    EXPECT_EQ(g.stepX, 2.5);
    EXPECT_EQ(g.stepY, 3.0);
    EXPECT_EQ(g.boldStepX, 5);
    EXPECT_EQ(g.boldStepY, 100);
}

// The fixture has set a current window, yet the event carries none: the window is reported only
// for a record that has an owning drawing.
TEST_F(DrawingAidsTest, ARecordWithoutOwnerFiresWithoutWindowOrDrawing) {
    VzGridPrm g;
    g.SetShow(true);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].window, nullptr);
    EXPECT_EQ(log.events[0].drawing, nullptr);
}

TEST_F(DrawingAidsTest, ApplyDefaultsCopiesTheEngineGridThroughTheSetters) {
    VzGridPrm& d = EngineDrawingAids().grid;
    // Writing the fields directly bypasses the setters, so preparing the defaults raises no events
    // that would mix with those of ApplyDefaults.
    d.stepX = 5.0;
    d.boldStepY = 20;
    d.show = 1;
    drawing->grid.ApplyDefaults();
    EXPECT_EQ(drawing->grid.stepX, 5.0);
    EXPECT_EQ(drawing->grid.boldStepY, 20);
    std::vector<int32_t> props;
    for (const auto& e : log.Of(VZ_EVENT_GRID))
        props.push_back(e.ints[0]);
    // Events come in the order ApplyDefaults copies, show before step x before bold y, not the
    // order assigned above. Fields that already match the defaults stay silent.
    EXPECT_EQ(props, (std::vector<int32_t>{VZ_WPROP_GRID_SHOW, VZ_WPROP_GRID_STEPX, VZ_WPROP_GRID_BOLDY}));
}

TEST_F(DrawingAidsTest, PolarAngleTables) {
    VzPtrackPrm p;
    EXPECT_EQ(p.angleCount, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(p.angles[static_cast<size_t>(i)], i * kPi / 4, 1e-12);

    EXPECT_TRUE(p.SetIncrement(0.08726646259971647));  // 5 degrees
    p.BuildAngles();
    // 72 steps of 5 degrees make a full turn, so entries 0 to 71 would cover it. Rounding leaves
    // the next multiple just under 2 pi, and it is kept as a 73rd entry almost equal to a full
    // turn.
    EXPECT_EQ(p.angleCount, 73);
    EXPECT_LT(p.angles[72], 6.283185307179586);
    EXPECT_GT(p.angles[72], 6.283185307179586 - 1e-9);

    EXPECT_TRUE(p.SetIncrement(kPi / 2));
    p.BuildAngles();
    ASSERT_EQ(p.angleCount, 4);
    EXPECT_EQ(p.angles[3], 3 * kPi / 2);

    // Each value lies 0.001 outside an accepted end, 5 degrees or a quarter turn. A refusal keeps
    // the last good increment.
    EXPECT_FALSE(p.SetIncrement(0.08626646259971647));
    EXPECT_FALSE(p.SetIncrement(1.5717963267948964));
    EXPECT_FALSE(p.SetIncrement(std::nan("")));
    EXPECT_EQ(p.increment, kPi / 2);
}

TEST_F(DrawingAidsTest, ExtraAnglesJoinTheTableOnceAndAreBounded) {
    VzPtrackPrm p;
    p.SetExtraOn(true);
    int32_t error = -1;
    // The angle is stored as an extra, but the table already has that value, so its count stays 8.
    // Success leaves the error variable untouched, hence the -1.
    EXPECT_TRUE(p.AddAngle(0.7853981633974483, &error));  // equals the multiple pi/4
    EXPECT_EQ(error, -1);
    EXPECT_EQ(p.angleCount, 8);
    EXPECT_TRUE(p.AddAngle(0.1));
    ASSERT_EQ(p.angleCount, 9);
    EXPECT_EQ(p.angles[1], 0.1);
    // Code 1 means the angle is already among the extras. Matching a multiple of the increment, as
    // pi/4 did, is no such clash.
    EXPECT_FALSE(p.AddAngle(0.1, &error));
    EXPECT_EQ(error, 1);
    EXPECT_FALSE(p.AddAngle(0.1));  // no place for the code: nothing written, still refused

    // Two extras exist already, so this fills the remaining places. The assertion also ends the
    // loop: if an add failed, extraCount would never reach the limit.
    for (int i = 0; p.extraCount < VzPtrackPrm::kMaxExtraAngles; ++i)
        ASSERT_TRUE(p.AddAngle(1.0 + i * 0.01));
    EXPECT_FALSE(p.AddAngle(5.5, &error));
    EXPECT_EQ(error, 2);
    EXPECT_LE(p.angleCount, VzPtrackPrm::kMaxAngles);
    EXPECT_TRUE(std::is_sorted(p.angles.begin(), p.angles.begin() + p.angleCount));

    // Extras are kept in ascending order, not in order of adding: 0.1 came second but sits at
    // index 0, and removing it moves pi/4 there.
    EXPECT_EQ(p.GetAngle(0), 0.1);
    EXPECT_TRUE(p.RemoveAngle(0));
    EXPECT_EQ(p.GetAngle(0), 0.7853981633974483);
    EXPECT_FALSE(p.RemoveAngle(p.extraCount));
    EXPECT_FALSE(p.RemoveAngle(-1));
    // A bad index answers 0.0, which a caller cannot tell from a stored angle of zero.
    EXPECT_EQ(p.GetAngle(99), 0.0);
}

TEST_F(DrawingAidsTest, PolarSwitchDistanceStepAndPointPairs) {
    VzPtrackPrm& p = drawing->ptrack;
    const CGePoint a{1, 2}, b{3, 4};
    EXPECT_TRUE(p.SetReferencePair(&a, &b));
    // Null points take the active pair away, and false here reports that no pair is set. The saved
    // copy survives until tracking is switched off.
    EXPECT_FALSE(p.SetReferencePair(nullptr, nullptr));
    CGePoint s, e;
    EXPECT_FALSE(p.GetReferencePair(s, e));
    EXPECT_EQ(p.savedSet, 1);
    EXPECT_EQ(p.savedEnd.y, 4.0);

    p.SetOn(true);
    p.SetOn(false);
    EXPECT_EQ(p.savedSet, 0);
    p.SetOn(false);
    const auto events = log.Of(VZ_EVENT_PTRACK);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].ints[0], 1);
    EXPECT_EQ(events[1].ints[0], 0);

    p.SetDistanceOn(true);
    EXPECT_FALSE(p.SetDistanceStep(-1.0));
    EXPECT_TRUE(p.SetDistanceStep(2.0));
    EXPECT_EQ(p.distanceOn, 1);
    // Zero is accepted and also switches distance tracking off, whereas the negative step above is
    // refused and leaves it on.
    EXPECT_TRUE(p.SetDistanceStep(0.0));
    EXPECT_EQ(p.distanceOn, 0);
}

TEST_F(DrawingAidsTest, ObjectSnapModesOverrideAndEvents) {
    VzOsnapPrm& o = drawing->osnap;
    EXPECT_FALSE(o.IsAnyActive());
    o.SetOverride(kVzOsnapEnd);
    EXPECT_TRUE(o.IsModeActive(kVzOsnapEnd));  // snap is off, the override still holds
    EXPECT_FALSE(o.IsModeActive(kVzOsnapMid));
    EXPECT_TRUE(o.IsAnyActive());
    // An override of none differs from having no override: it holds every mode off until it is
    // cleared. Overrides are temporary and raise no events.
    o.SetOverride(kVzOsnapNone);
    EXPECT_FALSE(o.IsModeActive(kVzOsnapEnd));
    EXPECT_FALSE(o.IsAnyActive());
    o.ClearOverride();
    EXPECT_TRUE(log.events.empty());

    o.SetEnd(true);
    o.SetEnd(true);
    o.SetOn(true);
    EXPECT_TRUE(o.IsModeActive(kVzOsnapEnd));
    EXPECT_FALSE(o.IsModeActive(kVzOsnapMid));
    auto events = log.Of(VZ_EVENT_OSNAP);
    ASSERT_EQ(events.size(), 2u);
    // The first integer is the on switch and the second the mode mask, so setting a mode while
    // snap is off reports 0 with the end mode.
    EXPECT_EQ(events[0].ints[0], 0);
    EXPECT_EQ(events[0].ints[1], kVzOsnapEnd);
    EXPECT_EQ(events[1].ints[0], 1);

    log.events.clear();
    VzOsnapPrm& d = EngineDrawingAids().osnap;
    d.SetOverride(kVzOsnapMid);
    d.SelectAll();
    EXPECT_EQ(d.modes, kVzOsnapAllModes);
    // Selecting all modes also drops the pending override.
    EXPECT_EQ(d.override_, 0);
    d.SelectAll();  // no change, no event
    d.optionValues = {1.5, 2.5};
    o.CopyFrom(d);
    EXPECT_EQ(o.modes, kVzOsnapAllModes);
    EXPECT_EQ(o.on, 0);
    EXPECT_EQ(o.optionValues[1], 2.5);
    d.ClearAll();
    events = log.Of(VZ_EVENT_OSNAP);
    // One event each from the first SelectAll, CopyFrom and ClearAll. CopyFrom changes the switch,
    // the modes and the option values, yet announces them once.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].drawing, nullptr);  // the default set has no owner
    EXPECT_EQ(events[1].drawing, drawing.get());
    EXPECT_EQ(events[1].ints[1], kVzOsnapAllModes);
    EXPECT_EQ(events[2].ints[1], 0);
}

TEST_F(DrawingAidsTest, SheetEdgesKeepAPositiveRectangle) {
    VzSheetPrm s;
    s.SetLeft(150.0);
    EXPECT_EQ(s.left, 150.0);
    // A left edge beyond the right one pushes the right edge along, to 100 past the new left,
    // instead of being refused. The right edge itself must lie strictly beyond the left: 150
    // fails, 151 passes.
    EXPECT_EQ(s.right, 250.0);
    EXPECT_FALSE(s.SetRight(150.0));
    EXPECT_TRUE(s.SetRight(151.0));
    EXPECT_FALSE(s.SetWidth(0.0));
    EXPECT_TRUE(s.SetHeight(20.0));
    EXPECT_EQ(s.top, 20.0);
    s.SetBottom(-5.0);  // below the top: the top stays
    EXPECT_EQ(s.top, 20.0);
    EXPECT_FALSE(s.SetTop(-5.0));
    s.SetLeft(std::nan(""));
    EXPECT_EQ(s.left, 150.0);
}

TEST_F(DrawingAidsTest, WindowPropertiesGoThroughTheSetters) {
    VzDrawing& d = *drawing;
    VzPropExchange& x = EnginePropExchange();
    // Values travel through the shared exchange, not the arguments: a test fills the field
    // matching the kind before put, and get leaves its result in the same object.
    auto put = [&](int32_t id, int32_t kind) { return PutDrawingAidProp(d.grid, d.osnap, d.ptrack, d.rectSnap, id, kind); };
    auto get = [&](int32_t id) { return GetDrawingAidProp(d.grid, d.osnap, d.ptrack, d.rectSnap, id); };

    x.doubleValue = kPi / 2;
    EXPECT_TRUE(put(VZ_WPROP_PTRACK_ANGLE, kVzPropDouble));
    EXPECT_EQ(d.ptrack.angleCount, 4);  // the table is rebuilt
    x.doubleValue = 0.01;
    EXPECT_FALSE(put(VZ_WPROP_PTRACK_ANGLE, kVzPropDouble));

    // One id carries two values: the integer kind writes the mode mask, the boolean kind the on
    // switch, and neither write disturbs the other.
    x.intValue = kVzOsnapMid | kVzOsnapCenter;
    EXPECT_TRUE(put(VZ_WPROP_OSNAP, kVzPropInt));
    x.boolValue = true;
    EXPECT_TRUE(put(VZ_WPROP_OSNAP, kVzPropBool));
    ASSERT_TRUE(get(VZ_WPROP_OSNAP));
    EXPECT_TRUE(x.boolValue);
    EXPECT_EQ(x.intValue, kVzOsnapMid | kVzOsnapCenter);

    // The write's answer is not the setter's own. It is false for a bold step of 4 or a step y of
    // 0.0, where the setters answer true, and true for an unchanged step x, where the setter
    // answers false.
    x.doubleValue = 0.0;
    EXPECT_FALSE(put(VZ_WPROP_GRID_STEPX, kVzPropDouble));
    x.intValue = 4;
    EXPECT_FALSE(put(VZ_WPROP_GRID_BOLDX, kVzPropInt));  // out of range: the write reports the refusal
    EXPECT_EQ(d.grid.boldStepX, 10);
    x.doubleValue = 0.0;
    EXPECT_FALSE(put(VZ_WPROP_GRID_STEPY, kVzPropDouble));
    EXPECT_EQ(d.grid.stepY, 1.0);
    x.doubleValue = d.grid.stepX;
    EXPECT_TRUE(put(VZ_WPROP_GRID_STEPX, kVzPropDouble));  // the value it has is still a good value
    x.doubleValue = std::nan("");
    EXPECT_FALSE(put(VZ_WPROP_GRID_ORIGINX, kVzPropDouble));
    EXPECT_FALSE(put(VZ_WPROP_SHEET_LEFT, kVzPropDouble));

    x.doubleValue = 40.0;
    EXPECT_TRUE(put(VZ_WPROP_SHEET_WIDTH, kVzPropDouble));
    ASSERT_TRUE(get(VZ_WPROP_SHEET_RIGHT));
    EXPECT_EQ(x.doubleValue, 40.0);
    x.doubleValue = -1.0;
    EXPECT_FALSE(put(VZ_WPROP_SHEET_HEIGHT, kVzPropDouble));
    EXPECT_FALSE(get(392));
    EXPECT_FALSE(put(369, kVzPropInt));
}

}  // namespace
