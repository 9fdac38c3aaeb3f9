// The view windows' properties through the exported property functions with a real view: accepted and
// refused values, read-only and unknown ids, refused handles, the geometry the view reports, the cursor and
// cross-hair pair, the host's slots, the events some writes fire and the background picture.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/api_entity_state.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_settings.h"
#include "view/view_window.h"
#include "hosted_view_test.h"

namespace view_props_test {

using namespace vzapi;

// Checks what a view's property functions accept, refuse and read back, using a real view of 200
// by 100 pixels. The fixture makes the view and resets the shared settings before and after a
// test; the tests then write and read properties by handle and id, and compare some results with
// what the view object itself reports. Range checks run as tables on one view, so the order of the
// rows matters. Events reach a plain callback that has no link to the fixture, which is why the
// fired ids collect in this namespace-level list, emptied in SetUp.
std::vector<int> g_propEvents;  // ids of the events the view fired, in order

// Keeps just the id, so tests can compare which events came, how often and in what order, but not
// what the event records carried.
void RecordEvent(void* event) { g_propEvents.push_back(static_cast<VzEventRecord*>(event)->id); }

class ViewPropsTest : public HostedViewTest {
protected:
    // The global settings are reset before the view is made, so that a view taking values from
    // them at creation starts from the defaults and not from what an earlier test left behind.
    void SetUp() override {
        g_propEvents.clear();
        EngineViewGlobals().Reset();
        MakeView(400, 300, 0);
        // The position 7, 9 differs from zero and between its axes, so the position reads in
        // GeometryReadsFollowTheView can't pass by returning 0 or by swapping x and y.
        ASSERT_TRUE(vzWndResize(h_, 7, 9, 200, 100));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));  // one unit per pixel
    }
    void TearDown() override {
        // Some writes reach beyond the view under test: the pan threshold, for one, is shared by
        // the views. Without this reset such a value would leak into later tests of the same
        // process.
        EngineViewGlobals().Reset();
        // Writing a view's linetype range also sets the range of views made later.
        VzWindow::ResetLinetypeRangeDefaults();
        HostedViewTest::TearDown();
    }
};

// Selects which typed pair of functions a table row uses. The type is part of the request, not a
// detail: VZ_PROP_WND_PTRACKDIST, for example, takes a switch as Bool and a distance as Float, and
// refuses an Int.
enum class Kind { Bool, Int, Float };

// One write and the read that follows it. The value is a double for each kind so that a single
// table can hold them; 32-bit integers fit in a double exactly. For a refused row, stored is the
// value the property had before the write.
struct PutCase {
    int id;
    Kind kind;
    double value;
    bool accepted;
    double stored;  // what the read gives afterwards
};

// Sends the row through the function of its kind. A Bool row counts any nonzero value as true, and
// an Int row drops a fraction, so Int rows should hold whole numbers.
BOOL Put(HANDLE h, const PutCase& c) {
    switch (c.kind) {
    case Kind::Bool: return vzPropPutBool(h, c.id, c.value != 0);
    case Kind::Int: return vzPropPutInt(h, c.id, static_cast<int>(c.value));
    default: return vzPropPutFloat(h, c.id, c.value);
    }
}

// Widens the result to double, which loses nothing for 32-bit integers, so the caller can compare
// the three kinds in the same way.
double Get(HANDLE h, int id, Kind kind) {
    switch (kind) {
    case Kind::Bool: return vzPropGetBool(h, id);
    case Kind::Int: return vzPropGetInt(h, id);
    default: return vzPropGetFloat(h, id);
    }
}

// Each case runs on the view as the cases before it left it, so a refusal shows the earlier value.
TEST_F(ViewPropsTest, WritesKeepToTheirRanges) {
    // Both angles are in radians, rounded to ten decimals. The second lies about 5e-12 above a
    // true right angle and must still be accepted, so an upper limit compared strictly against
    // pi/2 would fail its row.
    constexpr double k5Degrees = 0.0872664626, k90Degrees = 1.5707963268;
    // Rows for one id build on each other, so inserting or moving one can change what later rows
    // must read. The font height goes to 20, then -20, and the four refused values after that
    // still read -20. The linetype limits depend on each other as well: 2998 is refused as a
    // maximum only because the minimum has just become 1499, and 2 x 1499 = 2998 must be exceeded.
    const PutCase cases[] = {
        {VZ_PROP_WND_MEASLINEW, Kind::Int, 11, false, 2},
        {VZ_PROP_WND_MEASLINEW, Kind::Int, 4, true, 4},
        {VZ_PROP_WND_MEASLINEW, Kind::Int, -1, false, 4},
        {VZ_PROP_WND_MEASFONTH, Kind::Int, 20, true, 20},
        {VZ_PROP_WND_MEASFONTH, Kind::Int, -20, true, -20},
        {VZ_PROP_WND_MEASFONTH, Kind::Int, 0, false, -20},
        {VZ_PROP_WND_MEASFONTH, Kind::Int, 4, false, -20},
        {VZ_PROP_WND_MEASFONTH, Kind::Int, 51, false, -20},
        {VZ_PROP_WND_MEASFONTH, Kind::Int, -51, false, -20},
        {VZ_PROP_WND_CROSSSIZE, Kind::Int, 2, false, 100},
        {VZ_PROP_WND_CROSSSIZE, Kind::Int, -5, true, -5},
        {VZ_PROP_WND_CROSSSIZE, Kind::Int, -4, false, -5},
        {VZ_PROP_WND_CROSSSIZE, Kind::Int, -1001, false, -5},
        {VZ_PROP_WND_CROSSSIZE, Kind::Int, 100, true, 100},
        {VZ_PROP_WND_CROSSSIZE, Kind::Int, 101, false, 100},
        {VZ_PROP_WND_PTRACKANGLE, Kind::Float, k5Degrees, true, k5Degrees},
        {VZ_PROP_WND_PTRACKANGLE, Kind::Float, k90Degrees, true, k90Degrees},
        {VZ_PROP_WND_PTRACKANGLE, Kind::Float, 0.08, false, k90Degrees},
        {VZ_PROP_WND_PTRACKANGLE, Kind::Float, 1.6, false, k90Degrees},
        {VZ_PROP_WND_LWMODE, Kind::Int, 3, false, 2},
        {VZ_PROP_WND_LWMODE, Kind::Int, 0, true, 0},
        {VZ_PROP_WND_LWSCALE, Kind::Float, 0, false, 0.2},
        {VZ_PROP_WND_LWSCALE, Kind::Float, 0.5, true, 0.5},
        {VZ_PROP_WND_KEYSTEP, Kind::Float, 0, false, 0.1},
        {VZ_PROP_WND_KEYSTEP, Kind::Float, 2.5, true, 2.5},
        {VZ_PROP_WND_KEYSTEP, Kind::Float, INFINITY, false, 2.5},
        {VZ_PROP_WND_KEYANGLE, Kind::Float, 0.8, false, 0.017453292519943295},
        {VZ_PROP_WND_KEYANGLE, Kind::Float, 0.78539816339744831, true, 0.78539816339744831},
        {VZ_PROP_WND_KEYSCALE, Kind::Float, 1, false, 1.1},
        {VZ_PROP_WND_KEYSCALE, Kind::Float, 2, true, 2},
        {VZ_PROP_WND_KEYSCALE, Kind::Float, 2.01, false, 2},
        {VZ_PROP_WND_PANTHRESHOLD, Kind::Int, 21, false, 3},
        {VZ_PROP_WND_PANTHRESHOLD, Kind::Int, 0, true, 0},
        {VZ_PROP_WND_LTMIN, Kind::Int, 1500, false, 10},  // not below half of 3000
        {VZ_PROP_WND_LTMIN, Kind::Int, 0, false, 10},
        {VZ_PROP_WND_LTMIN, Kind::Int, 1499, true, 1499},
        {VZ_PROP_WND_LTMAX, Kind::Int, 2998, false, 3000},  // not above twice 1499
        {VZ_PROP_WND_LTMAX, Kind::Int, 2999, true, 2999},
        {VZ_PROP_WND_GRIDDX, Kind::Float, 0, false, 1},
        {VZ_PROP_WND_GRIDDX, Kind::Float, 2.5, true, 2.5},
        {VZ_PROP_WND_GRIDDX, Kind::Float, 2.5, true, 2.5},  // the same value again is still a good value
        {VZ_PROP_WND_GRIDDY, Kind::Float, -1, false, 1},
        {VZ_PROP_WND_GRIDBOLDX, Kind::Int, 4, false, 10},
        {VZ_PROP_WND_GRIDBOLDY, Kind::Int, 101, false, 10},
        {VZ_PROP_WND_GRIDBOLDY, Kind::Int, 100, true, 100},
        {VZ_PROP_WND_GRIDX0, Kind::Float, NAN, false, 0},
        {VZ_PROP_WND_GRIDX0, Kind::Float, -7.5, true, -7.5},
        {VZ_PROP_WND_LIMRIGHT, Kind::Float, 0, false, 100},  // equal to the left edge
        {VZ_PROP_WND_LIMWIDTH, Kind::Float, 0, false, 100},
        {VZ_PROP_WND_LIMHEIGHT, Kind::Float, 40, true, 40},
        {VZ_PROP_WND_USERDATA, Kind::Int, -5, true, -5},
        {VZ_PROP_WND_BGCOLOR, Kind::Int, 0x123456, true, 0x123456},
        {VZ_PROP_WND_CURCOLOR, Kind::Int, 0xABCDEF, true, 0xABCDEF},
        {VZ_PROP_WND_MEASLINECOLOR, Kind::Int, 7, true, 7},
        {VZ_PROP_WND_SNAPMENU, Kind::Bool, 0, true, 0},
        {VZ_PROP_WND_PANNOFILL, Kind::Bool, 0, true, 0},
        {VZ_PROP_WND_INT3, Kind::Int, -7, true, -7},
        {VZ_PROP_WND_DBL5, Kind::Float, 2.5, true, 2.5},
        {VZ_PROP_WND_EDITMODE, Kind::Bool, 0, true, 0},
        {VZ_PROP_WND_LOCKED, Kind::Bool, 1, true, 1},
        {VZ_PROP_WND_PAINTONLY, Kind::Bool, 1, true, 1},
    };
    for (const PutCase& c : cases) {
        // Many rows share an id, so the trace gives the value too; the id alone would not tell
        // which row failed.
        SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.value);
        EXPECT_EQ(Put(h_, c), c.accepted ? 1 : 0);
        // Read after refused writes as well, which catches a write that returns 0 but has changed
        // the value anyway.
        EXPECT_DOUBLE_EQ(Get(h_, c.id, c.kind), c.stored);
    }
    // Asks the view object directly, so that a property which merely stored the number without
    // switching the view would not pass.
    EXPECT_EQ(View().InputMode(), VzWindow::kInputPaintOnly);
    EXPECT_TRUE(View().IsLocked());
    EXPECT_EQ(View().BackgroundColor(), 0x123456u);
    // The linetype range also became the default of new views.
    HANDLE second = vzCreateWindow(host_, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(vzPropGetInt(second, VZ_PROP_WND_LTMIN), 1499);
    EXPECT_EQ(vzPropGetInt(second, VZ_PROP_WND_LTMAX), 2999);
    EXPECT_EQ(vzPropGetInt(second, VZ_PROP_WND_PANTHRESHOLD), 0);  // shared by every view
    // The first view was set to 4 by the table, so reading 2 here shows that the new view did not
    // pick up its neighbour's line width.
    EXPECT_EQ(vzPropGetInt(second, VZ_PROP_WND_MEASLINEW), 2);     // the view's own
    vzDeleteWindow(second);
}

// The user value is kept as 64 bits (the integer sign-extended); the read gives its low 32 bits.
TEST_F(ViewPropsTest, UserValueIsSignExtended) {
    ASSERT_TRUE(vzPropPutInt(h_, VZ_PROP_WND_USERDATA, -2));
    // A zero-extended -2 would show here as 4294967294; the 32-bit read below gives -2 in either
    // case and could not tell the difference.
    EXPECT_EQ(View().HostInteger(), -2);
    EXPECT_EQ(vzPropGetInt(h_, VZ_PROP_WND_USERDATA), -2);
}

// Two groups of ids with different reads: a read-only id keeps giving its value, an unknown one
// gives 0. Both must refuse the three numeric writes.
TEST_F(ViewPropsTest, ReadOnlyAndUnknownIdsAreRefused) {
    std::vector<int> readOnly;
    // The pixel size lies inside this range but can be written, as GeometryReadsFollowTheView
    // does. Ids 316 to 319 take edits as rows of the property panel, yet are refused by the
    // property functions.
    for (int id = 302; id <= 319; ++id)
        if (id != VZ_PROP_WND_PIXELSIZE)
            readOnly.push_back(id);
    for (int id : {323, 324, 325, 326, 358, 367, 368, 369, 431, 432, 433, 434})
        readOnly.push_back(id);
    for (int id : readOnly) {
        SCOPED_TRACE(id);
        const double before = vzPropGetFloat(h_, id);
        // The three types are tried one after another because an id may take one type and refuse
        // another; a single refused write would not prove the id read-only.
        EXPECT_FALSE(vzPropPutInt(h_, id, 3));
        EXPECT_FALSE(vzPropPutFloat(h_, id, 3.0));
        EXPECT_FALSE(vzPropPutBool(h_, id, 1));
        EXPECT_EQ(vzPropGetFloat(h_, id), before);
    }
    // Gaps in the numbering. 353 and 354 are among them although the property panel has rows with
    // these ids: the panel and the property functions do not share one set of ids.
    std::vector<int> unknown = {322, 327, 328, 329, 342, 343, 344, 347, 348, 349, 353, 354, 415, 416, 421, 422, 423, 429, 430};
    for (int id = 392; id <= 399; ++id)
        unknown.push_back(id);
    for (int id = 405; id <= 409; ++id)
        unknown.push_back(id);
    for (int id = 435; id <= 469; ++id)
        unknown.push_back(id);
    for (int id : unknown) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(vzPropPutInt(h_, id, 1));
        EXPECT_FALSE(vzPropPutBool(h_, id, 1));
        EXPECT_FALSE(vzPropPutFloat(h_, id, 1.0));
        // Zero is also a valid value of many properties, so a caller can't recognise an unknown id
        // from the read alone; the refused write is the clear sign.
        EXPECT_EQ(vzPropGetInt(h_, id), 0);
    }
}

// Covers three ways for a handle not to be a view: a live engine object of another type, the
// address of something that is no engine object, and a view already deleted. Writes must return 0
// and reads give 0 for each of them.
TEST_F(ViewPropsTest, OtherHandlesAreRefused) {
    HANDLE drawing = vzCreateDrawing();
    ASSERT_NE(drawing, nullptr);
    int notAView = 0;
    HANDLE closed = vzCreateWindow(host_, 0);
    // The handle variable keeps its old value after the delete on purpose; the loop below passes
    // it on as a stale handle.
    ASSERT_TRUE(vzDeleteWindow(closed));
    for (HANDLE bad : {drawing, static_cast<HANDLE>(&notAView), closed}) {
        EXPECT_FALSE(vzPropPutInt(bad, VZ_PROP_WND_MEASLINEW, 4));
        EXPECT_FALSE(vzPropPutInt(bad, VZ_PROP_WND_INT0, 4));
        EXPECT_EQ(vzPropGetInt(bad, VZ_PROP_WND_WIDTH), 0);
        EXPECT_FALSE(vzPropGetBool(bad, VZ_PROP_WND_CROSSHAIR));
    }
    // The good view still reads its default 2, so none of the refused writes of 4 landed on it by
    // mistake.
    EXPECT_EQ(vzPropGetInt(h_, VZ_PROP_WND_MEASLINEW), 2);
    vzDeleteDrawing(drawing);
}

TEST_F(ViewPropsTest, GeometryReadsFollowTheView) {
    struct Read {
        int id;
        double value;
    };
    // Taken from the settings instead of a fixed number, so the test holds if the default pick box
    // size changes.
    const double pickBox = EngineSelSettings().pickBoxSize;  // pixels, at one unit per pixel
    // With one unit per pixel, pixel sizes and drawing units give the same numbers: the centre is
    // (0 + 200) / 2 = 100 across and (0 + 100) / 2 = 50 up. The pick box limits read as minus and
    // plus the whole setting, not half of it.
    const Read reads[] = {
        {VZ_PROP_WND_WIDTH, 200}, {VZ_PROP_WND_HEIGHT, 100}, {VZ_PROP_WND_PIXELSIZE, 1},
        {VZ_PROP_WND_PICKBOX, pickBox}, {VZ_PROP_WND_XMIN, 0}, {VZ_PROP_WND_YMIN, 0},
        {VZ_PROP_WND_XMAX, 200}, {VZ_PROP_WND_YMAX, 100}, {VZ_PROP_WND_XCEN, 100},
        {VZ_PROP_WND_YCEN, 50}, {VZ_PROP_WND_VIEWW, 200}, {VZ_PROP_WND_VIEWH, 100},
        {VZ_PROP_WND_POSX, 7}, {VZ_PROP_WND_POSY, 9}, {VZ_PROP_WND_POSW, 200}, {VZ_PROP_WND_POSH, 100},
        {VZ_PROP_WND_PICKXMIN, -pickBox}, {VZ_PROP_WND_PICKYMAX, pickBox},
        {VZ_PROP_WND_BASEX, 0}, {VZ_PROP_WND_BASEVALID, 0},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.id);
        // Decides by the numeric order of the ids which reads are integers. A new row for a
        // fractional property with an id of VZ_PROP_WND_POSX or above would be read as an integer
        // and lose its fraction.
        const bool integer = r.id == VZ_PROP_WND_WIDTH || r.id == VZ_PROP_WND_HEIGHT || r.id >= VZ_PROP_WND_POSX;
        if (integer)
            EXPECT_EQ(vzPropGetInt(h_, r.id), static_cast<int>(r.value));
        else
            EXPECT_NEAR(vzPropGetFloat(h_, r.id), r.value, 1e-9);
    }
    EXPECT_EQ(vzPropGetHandle(h_, VZ_PROP_WND_HWND), View().Window());
    // No block is displayed in this view, so both the block and the drawing read as null.
    EXPECT_EQ(vzPropGetHandle(h_, VZ_PROP_WND_BLOCK), nullptr);
    EXPECT_EQ(vzPropGetHandle(h_, VZ_PROP_WND_DRAWING), nullptr);
    EXPECT_EQ(vzPropGetInt(h_, VZ_PROP_WND_COMMAND), 0);
    EXPECT_EQ(vzPropGetHandle(h_, VZ_PROP_WND_COMMAND), nullptr);

    // Half a unit per pixel: the view zooms in about its centre.
    ASSERT_TRUE(vzPropPutFloat(h_, VZ_PROP_WND_PIXELSIZE, 0.5));
    // Set to 1 after the pixel size was written, so the 0.5 found below can only come from the
    // read in between: reading the pixel size also updates the grip pixel size.
    ApiEntityState().gripPixelSize = 1.0;
    EXPECT_NEAR(vzPropGetFloat(h_, VZ_PROP_WND_PIXELSIZE), 0.5, 1e-12);
    EXPECT_NEAR(ApiEntityState().gripPixelSize, 0.5, 1e-12);  // where vzEntGetGrip places its markers
    // 200 pixels at 0.5 units each show 100 units. The centre stays at 100, so the view now runs
    // from 50 to 150 across.
    EXPECT_NEAR(vzPropGetFloat(h_, VZ_PROP_WND_VIEWW), 100, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(h_, VZ_PROP_WND_XCEN), 100, 1e-9);
    for (double bad : {0.0, -1.0, double(NAN), double(INFINITY)})
        EXPECT_FALSE(vzPropPutFloat(h_, VZ_PROP_WND_PIXELSIZE, bad));
    EXPECT_NEAR(vzPropGetFloat(h_, VZ_PROP_WND_PIXELSIZE), 0.5, 1e-12);
}

// One of the view's own cursor and the cross-hair always stays.
TEST_F(ViewPropsTest, CursorAndCrossHairNeverBothGo) {
    struct Step {
        int id;
        bool value;
        bool accepted;
    };
    // Both start switched on. With the cross-hair off, the cursor is the last one left and can't
    // be turned off; once the cross-hair is back, the cursor may go, and then it is the cross-hair
    // that must stay. The last step leaves both on again.
    const Step steps[] = {
        {VZ_PROP_WND_CROSSHAIR, false, true},  {VZ_PROP_WND_CURSOR, false, false},
        {VZ_PROP_WND_CROSSHAIR, true, true},   {VZ_PROP_WND_CURSOR, false, true},
        {VZ_PROP_WND_CROSSHAIR, false, false}, {VZ_PROP_WND_CURSOR, true, true},
    };
    for (const Step& s : steps)
        EXPECT_EQ(vzPropPutBool(h_, s.id, s.value), s.accepted ? 1 : 0) << s.id << " " << s.value;
    EXPECT_TRUE(vzPropGetBool(h_, VZ_PROP_WND_CURSOR));
    EXPECT_TRUE(vzPropGetBool(h_, VZ_PROP_WND_CROSSHAIR));

    // As a handle: a cursor choice; 9..19 are reserved.
    EXPECT_FALSE(vzPropPutHandle(h_, VZ_PROP_WND_CURSOR, reinterpret_cast<HANDLE>(12)));
    // The small number travels in the handle argument itself and is not a pointer to anything.
    EXPECT_TRUE(vzPropPutHandle(h_, VZ_PROP_WND_CURSOR, reinterpret_cast<HANDLE>(5)));
    // The read gives the cursor itself (here the platform's cursor of choice 5).
    EXPECT_NE(vzPropGetHandle(h_, VZ_PROP_WND_CURSOR), nullptr);
    // HANDLE is a pointer to non-const data, so the view's cursor first becomes a const void
    // pointer and then loses its const; only the addresses are compared.
    EXPECT_EQ(vzPropGetHandle(h_, VZ_PROP_WND_CURSOR), static_cast<HANDLE>(const_cast<void*>(
                                                            static_cast<const void*>(View().ChosenCursor()))));
    EXPECT_TRUE(vzPropGetBool(h_, VZ_PROP_WND_CURSOR));
}

TEST_F(ViewPropsTest, StringSlotsKeepACopy) {
    EXPECT_TRUE(vzPropPutStr(h_, VZ_PROP_WND_STR3, u"abc"));
    EXPECT_EQ(std::u16string(vzPropGetStr(h_, VZ_PROP_WND_STR3)), u"abc");
    // A neighbouring slot is still empty, so the write above went to its own slot only.
    EXPECT_EQ(std::u16string(vzPropGetStr(h_, VZ_PROP_WND_STR4)), u"");
    EXPECT_TRUE(vzPropPutStr(h_, VZ_PROP_WND_STR3, u""));
    EXPECT_EQ(std::u16string(vzPropGetStr(h_, VZ_PROP_WND_STR3)), u"");
    EXPECT_TRUE(vzPropPutStr(h_, VZ_PROP_WND_STR9, u"last"));
    // Reading by index shows that the last string property maps to slot 9.
    EXPECT_EQ(View().GetStringSlot(9), u"last");
}

// Without a displayed block the view works on its own drawing aids.
TEST_F(ViewPropsTest, DrawingAidsOfAViewWithoutADrawing) {
    // The left edge moved past the right one takes the right edge along: the width stays 100.
    ASSERT_TRUE(vzPropPutFloat(h_, VZ_PROP_WND_LIMLEFT, 250));
    // The left edge goes to 250 and the width of 100 is kept, so the right edge moves to 250 + 100
    // = 350.
    EXPECT_EQ(vzPropGetFloat(h_, VZ_PROP_WND_LIMRIGHT), 350);
    EXPECT_EQ(vzPropGetFloat(h_, VZ_PROP_WND_LIMWIDTH), 100);
    // A right edge equal to the left one would leave a width of 0. Unlike the left edge, the right
    // one does not push its opposite along; the write is refused.
    EXPECT_FALSE(vzPropPutFloat(h_, VZ_PROP_WND_LIMRIGHT, 250));

    ASSERT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_PTRACKDIST, true));
    // A distance of 0 is a good value and not a refusal, but afterwards the switch turned on just
    // above reads as off.
    ASSERT_TRUE(vzPropPutFloat(h_, VZ_PROP_WND_PTRACKDIST, 0.0));
    EXPECT_EQ(vzPropGetFloat(h_, VZ_PROP_WND_PTRACKDIST), 0.0);
    EXPECT_FALSE(vzPropGetBool(h_, VZ_PROP_WND_PTRACKDIST));
    EXPECT_FALSE(vzPropPutInt(h_, VZ_PROP_WND_PTRACKDIST, 1));

    ASSERT_TRUE(vzPropPutInt(h_, VZ_PROP_WND_OSNAP, 6));
    // The switch and the modes share an id and are kept apart by type: turning snapping on must
    // leave the modes at 6 and not overwrite them with 1.
    ASSERT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_OSNAP, true));
    EXPECT_EQ(vzPropGetInt(h_, VZ_PROP_WND_OSNAP), 6);
    EXPECT_TRUE(vzPropGetBool(h_, VZ_PROP_WND_OSNAP));
    EXPECT_EQ(View().Settings().ownAids.osnap.modes, 6);
}

TEST_F(ViewPropsTest, SwitchesThatTellTheHost) {
    // The leading :: names the global constants, which keeps same-named ones from vzapi out of the
    // lookup.
    ASSERT_NE(vzEventSetProc(::VZ_EVENT_ORTHO, &RecordEvent, 0, nullptr), nullptr);
    ASSERT_NE(vzEventSetProc(::VZ_EVENT_MAGNIFIER, &RecordEvent, 0, nullptr), nullptr);
    EXPECT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_ORTHO, true));
    EXPECT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_ORTHO, true));  // no change, no event
    EXPECT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_MAGNIFIER, true));
    EXPECT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_ORTHO, false));
    // Four writes but three events: the second write of true changed nothing. The order shows that
    // each event was fired by its own write.
    EXPECT_EQ(g_propEvents, (std::vector<int>{int(::VZ_EVENT_ORTHO), int(::VZ_EVENT_MAGNIFIER), int(::VZ_EVENT_ORTHO)}));
    EXPECT_TRUE(vzPropGetBool(h_, VZ_PROP_WND_MAGNIFIER));
    EXPECT_FALSE(vzPropGetBool(h_, VZ_PROP_WND_ORTHO));

    // The rulers take room from the client area.
    const int width = vzPropGetInt(h_, VZ_PROP_WND_WIDTH);
    EXPECT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_RULERS, true));
    EXPECT_TRUE(vzPropGetBool(h_, VZ_PROP_WND_RULERS));
    EXPECT_EQ(vzPropGetInt(h_, VZ_PROP_WND_WIDTH), width - VzWindow::kRulerSize);
}

// What the host switches through the properties shows once the view paints: the background colour and
// the rulers' frames.
TEST_F(ViewPropsTest, SwitchedColoursAndRulersShowOnScreen) {
    // Fits the 400 by 300 host with room to spare: 10 + 360 = 370 across and 10 + 260 = 270 down.
    ASSERT_TRUE(vzWndResize(h_, 10, 10, 360, 260));
    // The three bytes of the colour differ, so swapping the red and blue parts would give 0x604020
    // and fail the pixel checks.
    ASSERT_TRUE(vzPropPutInt(h_, VZ_PROP_WND_BGCOLOR, 0x204060));
    ASSERT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_RULERS, true));
    VzBitmap view, left;
    ASSERT_TRUE(GrabWindow(View().Window(), view));
    // The left ruler is a window of its own beside the view, so it needs a separate grab.
    ASSERT_TRUE(GrabWindow(View().FrameWindow(VzWindow::kFrameLeft), left));
    EXPECT_EQ(view.PixelColor(5, 5), 0x204060u);
    // The opposite corner from the first sample, taken from the grabbed size because the rulers
    // have made the view smaller than 360 by 260.
    EXPECT_EQ(view.PixelColor(view.Width() - 1, view.Height() - 1), 0x204060u);
    EXPECT_EQ(view.Width(), 360 - VzWindow::kRulerSize);
    EXPECT_EQ(left.Width(), VzWindow::kRulerSize);
    // Leaves a picture for a person to look at; no check depends on it.
    SaveScreenshot(host_, "view_props_colour_rulers");
}

// A 2 x 2 24-bit picture.
void WriteSmallBmp(const std::filesystem::path& path) {
    const uint8_t header[54] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                                1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Rows of a 24-bit BMP are padded to a multiple of four bytes: 2 pixels x 3 bytes = 6, padded
    // to 8, so two rows take 16 bytes.
    const uint8_t rows[16] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    // Binary mode matters on Windows, where text mode would put an extra byte before each byte of
    // value 10. The stream closes when the function returns, so the file is complete before the
    // view loads it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(rows), sizeof rows);
}

TEST_F(ViewPropsTest, BackgroundPictureLoadsOrClearsItsName) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vz_view_props_bk";
    // Does not fail when the folder is still there from a run that stopped before the clean-up at
    // the end.
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "back.bmp";
    WriteSmallBmp(file);
    const std::u16string name = FromUtf8(file.string());

    // Showing without a picture stays hidden.
    EXPECT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_BKIMAGE, true));
    // The write reported success all the same, so a host has to read the switch back to learn
    // whether a picture really shows.
    EXPECT_FALSE(vzPropGetBool(h_, VZ_PROP_WND_BKIMAGE));

    ASSERT_TRUE(vzPropPutStr(h_, VZ_PROP_WND_BKIMAGE, name.c_str()));
    EXPECT_EQ(std::u16string(vzPropGetStr(h_, VZ_PROP_WND_BKIMAGE)), name);
    EXPECT_TRUE(vzPropPutBool(h_, VZ_PROP_WND_BKIMAGE, true));
    EXPECT_TRUE(vzPropGetBool(h_, VZ_PROP_WND_BKIMAGE));

    // A file that does not load, and a name the path rule refuses: the name goes, the picture is hidden.
    for (const char16_t* bad : {u"/nonexistent/folder/none.bmp", u".hidden/x.bmp"}) {
        // A failed load does not fall back to the picture loaded before: the good name is lost as
        // well, and the host must set it again.
        EXPECT_FALSE(vzPropPutStr(h_, VZ_PROP_WND_BKIMAGE, bad));
        EXPECT_EQ(std::u16string(vzPropGetStr(h_, VZ_PROP_WND_BKIMAGE)), u"");
        EXPECT_FALSE(vzPropGetBool(h_, VZ_PROP_WND_BKIMAGE));
        // Loads the good picture again, so that the next bad name also has a name to clear;
        // otherwise its empty read would prove nothing.
        ASSERT_TRUE(vzPropPutStr(h_, VZ_PROP_WND_BKIMAGE, name.c_str()));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace view_props_test
