// Host grips (vzGripAdd, vzGripSet, vzGripClear) in a hosted view, dragged by the mouse; rubber-sheet
// grids shown by a view (vzGridSetView) and drawn from the host's paint event (vzPaint_DrawGrid).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/events.h"
#include "database/selection.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/test_responder.h"
#include "window_api_fixture.h"
#include "windowless_view.h"

namespace host_grips_grid_api_test {

// Checks the grip and grid calls against a live view: grips are looked up in the view after a
// call, grids are judged by the colour of pixels in a rendered bitmap. The event procedures are
// plain functions that get just an event pointer, so they share global records with the tests. A
// test resets its record, registers the procedures, enables events, sends mouse messages or
// renders, and then reads what was recorded. Return values and error codes are checked apart;
// presetting the code to 7 tells a call that clears it from one that leaves it alone.
constexpr double kPi = std::numbers::pi;
constexpr COLORREF kBack = 0x202020;
constexpr COLORREF kRed = 0x0080FF;  // orange: nothing else in the view has it
constexpr COLORREF kGreen = 0x80FF80;
constexpr COLORREF kBlue = 0xFF8000;

// An arbitrary non-null value that points to no object. Together with the integer key it
// identifies a grip.
HANDLE const kOwner = reinterpret_cast<HANDLE>(uintptr_t{0x5150});

class HostGripApiTest : public WindowApiTest {
protected:
    // Runs the pending events first and then the host's window messages, so that what earlier
    // calls queued is handled before a test looks at the result.
    void Settle() {
        ProcessPendingEvents();
        PumpWindowMessages(host_);
    }
};

struct AddCase {
    int kind;
    // For kinds 2 and 6 the cases mostly pass 9.0 as the value, which is no expected direction, so
    // a grip that stored it unchanged would fail.
    double x, y, value, baseX, baseY;
    bool accepted;
    double storedValue;  // the grip's value (kinds 2 and 6: the direction from the base point)
    double storedBaseX, storedBaseY;
};

TEST_F(HostGripApiTest, AddStoresTheDirectionOfDirectionalKinds) {
    // Directions run counter-clockwise from +x within one positive turn. From base (5, 5) the
    // point (3, 5) lies to the left, so pi is stored; (1, -1) from the origin gives 7/4 pi and not
    // -pi/4. Unknown kinds and coordinates that are not finite are refused.
    const std::vector<AddCase> cases = {
        {2, 1, 1, 9.0, 0, 0, true, kPi / 4, 0, 0},
        {2, 0, -1, 9.0, 0, 0, true, 3 * kPi / 2, 0, 0},
        {6, 3, 5, 9.0, 5, 5, true, kPi, 5, 5},
        {6, 4, 4, 9.0, 4, 4, true, 0, 4, 4},  // on its base point
        {2, 1, -1, 0.0, 0, 0, true, 7 * kPi / 4, 0, 0},
        {0, 10, 20, 0.7, 99, 99, true, 0.7, 10, 20},  // other kinds: the value given, the base at the grip
        {1, 10, 20, 2.5, 99, 99, true, 2.5, 10, 20},
        {5, 10, 20, -1.0, 99, 99, true, -1.0, 10, 20},
        {7, 10, 20, 0, 0, 0, false, 0, 0, 0},
        {-1, 10, 20, 0, 0, 0, false, 0, 0, 0},
        {0, NAN, 20, 0, 0, 0, false, 0, 0, 0},
        {2, 1, 1, 0, INFINITY, 0, false, 0, 0, 0},
    };
    // Counts up for refused cases too, so no two cases share a key.
    int key = 0;
    for (const AddCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.x << ", " << c.y);
        // A refused kind or coordinate still has to clear this code to 0; only the return value
        // tells of the refusal.
        SetErrorCode(7);
        const size_t before = View().HostGripCount();
        EXPECT_EQ(vzGripAdd(h_, kOwner, ++key, c.kind, c.x, c.y, c.value, c.baseX, c.baseY) != 0, c.accepted);
        EXPECT_EQ(ErrorCode(), 0u);
        ASSERT_EQ(View().HostGripCount(), before + (c.accepted ? 1 : 0));
        if (!c.accepted)
            continue;
        const VzGrip* g = View().FindHostGrip(kOwner, key);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g, View().HostGrip(View().HostGripCount() - 1));  // appended at the end
        EXPECT_EQ(g->kind, c.kind);
        EXPECT_EQ(g->point.x, c.x);
        // The largest direction here, 7/4 pi, has a rounding step of about 9e-16, so the tolerance
        // allows one such step.
        EXPECT_NEAR(g->value, c.storedValue, 1e-15);
        EXPECT_EQ(g->angle, g->value);
        EXPECT_EQ(g->basePoint.x, c.storedBaseX);
        EXPECT_EQ(g->basePoint.y, c.storedBaseY);
    }
    // A bad view handle: error code 1.
    int notAView = 0;
    // The second handle is a real address, but of an int: a handle that is not null must still be
    // recognised as no view.
    for (HANDLE h : {HANDLE{nullptr}, HANDLE(&notAView)}) {
        EXPECT_FALSE(vzGripAdd(h, kOwner, 1, 0, 1, 1, 0, 0, 0));
        EXPECT_EQ(ErrorCode(), 1u);
        EXPECT_FALSE(vzGripSet(h, kOwner, 1, 1, 1, 0, 0, 0));
        EXPECT_FALSE(vzGripClear(h));
        EXPECT_EQ(ErrorCode(), 1u);
    }
    EXPECT_TRUE(vzGripClear(h_));
    EXPECT_EQ(ErrorCode(), 0u);
    EXPECT_EQ(View().HostGripCount(), 0u);
}

// Gives three kinds the same arguments to show how each treats the base point. Kind 0 keeps its
// old base (10, 10), kind 1 moves its base to the new point (30, 40) and ignores the base passed,
// and kind 2 takes the base passed. From (30, 20) to (30, 40) is straight up, so kind 2 stores
// pi/2 and drops the 1.25.
TEST_F(HostGripApiTest, SetMovesTheGripByItsKind) {
    ASSERT_TRUE(vzGripAdd(h_, kOwner, 0, 0, 10, 10, 0.5, 0, 0));
    ASSERT_TRUE(vzGripAdd(h_, kOwner, 1, 1, 10, 10, 0.5, 0, 0));
    ASSERT_TRUE(vzGripAdd(h_, kOwner, 2, 2, 10, 10, 0.5, 0, 0));
    ASSERT_TRUE(vzGripAdd(h_, nullptr, 2, 0, 50, 50, 0, 0, 0));  // same key, other owner
    for (int key : {0, 1, 2})
        ASSERT_TRUE(vzGripSet(h_, kOwner, key, 30, 40, 1.25, 30, 20));
    const VzGrip* plain = View().FindHostGrip(kOwner, 0);
    EXPECT_EQ(plain->point.x, 30);
    EXPECT_EQ(plain->basePoint.x, 10);  // kept
    EXPECT_EQ(plain->value, 1.25);
    const VzGrip* rotation = View().FindHostGrip(kOwner, 1);
    EXPECT_EQ(rotation->basePoint.x, 30);  // carried along
    EXPECT_EQ(rotation->basePoint.y, 40);
    EXPECT_EQ(rotation->value, 1.25);
    const VzGrip* direction = View().FindHostGrip(kOwner, 2);
    EXPECT_EQ(direction->basePoint.y, 20);
    EXPECT_NEAR(direction->value, kPi / 2, 1e-15);
    // The grip with the same key under the null owner has not moved: lookup needs both owner and
    // key.
    EXPECT_EQ(View().FindHostGrip(nullptr, 2)->point.x, 50);
    SetErrorCode(7);
    // An unknown key gives false with error code 0, unlike a bad view handle, which gives 1.
    EXPECT_FALSE(vzGripSet(h_, kOwner, 3, 1, 1, 0, 0, 0));
    EXPECT_EQ(ErrorCode(), 0u);
}

// What the host hears while the user drags its grip.
struct GripHeard {
    int draws = 0;
    int drags = 0;
    int moves = 0;
    double moveX = 0, moveY = 0;
    HANDLE owner = nullptr;
    // No grip in the drag test has this key, so it shows that no move was heard.
    int key = -1;
};
GripHeard g_heard;

void OnGripDraw(void*) { ++g_heard.draws; }
void OnGripDrag(void*) { ++g_heard.drags; }
// The drop point is in the first two floats, the grip's owner in the entity field and its key in
// the first int. Owner and key are passed straight back to vzGripSet to find the same grip.
void OnGripMove(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    ++g_heard.moves;
    g_heard.moveX = r->floats[0];
    g_heard.moveY = r->floats[1];
    g_heard.owner = r->entity;
    g_heard.key = r->ints[0];
    // The host follows the drop with the grip itself, as a host does.
    vzGripSet(r->window, r->entity, r->ints[0], r->floats[0], r->floats[1], 0, 0, 0);
}

TEST_F(HostGripApiTest, AHostGripIsDrawnAndDraggedWithTheMouse) {
    g_heard = GripHeard{};
    ASSERT_NE(vzEventSetProc(VZ_EVENT_GRIPDRAW, &OnGripDraw, 0, nullptr), nullptr);
    ASSERT_NE(vzEventSetProc(VZ_EVENT_GRIPDRAG, &OnGripDrag, 0, nullptr), nullptr);
    ASSERT_NE(vzEventSetProc(VZ_EVENT_GRIPMOVE, &OnGripMove, 0, nullptr), nullptr);
    vzEventsEnable(1);
    Line(10, 20, 190, 20);
    ASSERT_TRUE(vzGripAdd(h_, kOwner, 4, 0, 100, 50, 0, 0, 0));
    View().SetBackgroundColor(kBack);
    View().Redraw();
    Settle();
    EXPECT_GT(g_heard.draws, 0);
    SaveScreenshot(Wnd(), "host_grip_before_drag");

    const VzPixelPoint grip = Pixel(100, 50);
    // The first click picks the grip up. The button is released at once, and the grip then follows
    // the mouse with no button held.
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, grip.x, grip.y));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, grip.x, grip.y, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, grip.x, grip.y));
    Settle();
    const VzPixelPoint drop = Pixel(150, 70);
    ASSERT_TRUE(TestMouse(Wnd(), WM_MOUSEMOVE, drop.x, drop.y));
    Settle();
    EXPECT_GT(g_heard.drags, 0);
    SaveScreenshot(Wnd(), "host_grip_dragging");
    // The second click drops the grip, which raises the move event.
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONDOWN, drop.x, drop.y, MK_LBUTTON));
    ASSERT_TRUE(TestMouse(Wnd(), WM_LBUTTONUP, drop.x, drop.y));
    Settle();
    SaveScreenshot(Wnd(), "host_grip_dropped");

    // Exactly one move: neither the click that picked the grip up nor the vzGripSet call inside
    // the handler may raise another.
    ASSERT_EQ(g_heard.moves, 1);
    EXPECT_EQ(g_heard.owner, kOwner);
    EXPECT_EQ(g_heard.key, 4);
    // Mouse positions are whole pixels, so the drop point can differ slightly from (150, 70).
    EXPECT_NEAR(g_heard.moveX, 150, 1.0);
    EXPECT_NEAR(g_heard.moveY, 70, 1.0);
    const VzGrip* g = View().FindHostGrip(kOwner, 4);
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->point.x, 150, 1.0);
    EXPECT_NEAR(g->point.y, 70, 1.0);
    EXPECT_EQ(g->picked, 0);
}

// ---- grids in a view ----------------------------------------------------------------------------------------

class GridViewApiTest : public WindowApiTest {
protected:
    // The base class has to run first, since the view is used right after it. The mesh has columns
    // at x 20, 60, 100, 140 and 180 and rows at y 10, 50 and 90; the pixel checks depend on these
    // positions.
    void SetUp() override {
        WindowApiTest::SetUp();
        View().SetBackgroundColor(kBack);
        grid_ = vzGridCreate();
        ASSERT_NE(grid_, nullptr);
        // 4 x 2 cells of 40 x 40 over (20, 10)-(180, 90).
        ASSERT_TRUE(vzGridSet(grid_, 20, 10, 160, 80, 4, 2));
    }
    // Detaches the grid before deleting it, and does both before the base class tears down. A test
    // that deletes the grid itself must set grid_ to null, or it would be deleted twice.
    void TearDown() override {
        if (h_)
            vzGridSetView(nullptr, 0, h_, 0, 0);
        if (grid_)
            vzGridDelete(grid_);
        WindowApiTest::TearDown();
    }
    // The view rendered into a picture of its client size.
    VzBitmap Rendered() {
        VzBitmap picture(200, 100);
        VzDC dc(picture);
        // Uses the view's own background colour, so a pixel that nothing was drawn on reads as
        // kBack.
        dc.FillSolidRect(VzRect{0, 0, 200, 100}, kBack);
        View().RenderView(dc, VzWindow::kRenderMain);
        return picture;
    }
    // Takes drawing coordinates and maps them with the view's current transform, so the picture
    // must have the size of the view's client area.
    COLORREF At(const VzBitmap& picture, double x, double y) {
        const VzPixelPoint p = View().DrawingToPixel(x, y);
        return picture.PixelColor(p.x, p.y);
    }
    HANDLE grid_ = nullptr;
};

TEST_F(GridViewApiTest, AttachedGridIsDrawnAtItsSourceOrDestinationNodes) {
    ASSERT_TRUE(vzGridSetDest(grid_, 1, 1, 70, 60));  // node (1, 1) from (60, 50)
    ASSERT_TRUE(vzGridUpdate(grid_));
    struct ModeCase {
        int mode;
        double lineX;  // the vertical mesh line through column 1 at y = 30
    };
    // Mode 1 draws source nodes, so column 1 stays at x 60. Mode 2 draws destination nodes: the
    // line then runs from (60, 10) to (70, 60) and at y 30 has reached 60 + 10 * 20 / 50 = 64.
    for (const ModeCase& c : {ModeCase{1, 60.0}, ModeCase{2, 64.0}}) {
        SCOPED_TRACE(c.mode);
        SetErrorCode(7);
        ASSERT_TRUE(vzGridSetView(grid_, c.mode, h_, kRed, kGreen));
        EXPECT_EQ(ErrorCode(), 0u);
        const VzBitmap picture = Rendered();
        EXPECT_EQ(At(picture, c.lineX, 30), kRed);
        EXPECT_EQ(At(picture, 140, 30), kRed);      // an unmoved line
        EXPECT_EQ(At(picture, 40, 30), kBack);      // inside a cell
        EXPECT_EQ(At(picture, 20, 30), kRed);       // the left edge
        // The three horizontal mesh lines, each 160 units long, give this bound; the vertical
        // lines come on top.
        EXPECT_GT(CountColor(picture, kRed, 0, 0, 200, 100), 160 * 3);
    }
    // The loop ended with mode 2, so the screenshot shows the destination nodes.
    View().Redraw();
    PumpWindowMessages(host_);
    SaveScreenshot(Wnd(), "grid_attached_destinations");

    // Refusals leave the view without a grid; a null grid detaches.
    EXPECT_FALSE(vzGridSetView(grid_, 0, h_, kRed, kGreen));
    // The grid attached by the loop is gone: a refused mode detaches what was there before.
    EXPECT_EQ(CountColor(Rendered(), kRed, 0, 0, 200, 100), 0);
    HANDLE quad = vzQuadCreate();
    // A valid handle of another object type is refused as well.
    EXPECT_FALSE(vzGridSetView(quad, 1, h_, kRed, kGreen));
    vzQuadDelete(quad);
    // Attached again so that the null grid in the next call has something to detach.
    ASSERT_TRUE(vzGridSetView(grid_, 1, h_, kRed, kGreen));
    EXPECT_TRUE(vzGridSetView(nullptr, 0, h_, 0, 0));
    EXPECT_EQ(CountColor(Rendered(), kRed, 0, 0, 200, 100), 0);
    int notAView = 0;
    EXPECT_FALSE(vzGridSetView(grid_, 1, &notAView, kRed, kGreen));
    EXPECT_EQ(ErrorCode(), 1u);

    // A grid deleted while attached is not followed.
    ASSERT_TRUE(vzGridSetView(grid_, 1, h_, kRed, kGreen));
    ASSERT_TRUE(vzGridDelete(grid_));
    // Keeps TearDown from deleting the grid a second time.
    grid_ = nullptr;
    EXPECT_EQ(CountColor(Rendered(), kRed, 0, 0, 200, 100), 0);
}

// The host draws a grid object from the paint event, over the block.
struct PaintGrid {
    HANDLE grid = nullptr;
    int drawn = 0;
    // Sum of the return values of vzPaint_DrawGrid. Compared with drawn, it tells a refused call
    // from a handler that never ran.
    int results = 0;
};
PaintGrid g_paintGrid;

void OnPaintGrid(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    // Events with another first int are passed over, so a single render counts as one drawing.
    if (r->ints[0] != 1)
        return;
    ++g_paintGrid.drawn;
    g_paintGrid.results += vzPaint_DrawGrid(r->window, g_paintGrid.grid, 0, kBlue, kGreen);
}

TEST_F(GridViewApiTest, PaintEventDrawsAGridObject) {
    g_paintGrid = PaintGrid{grid_, 0, 0};
    ASSERT_NE(vzEventSetProc(VZ_EVENT_PAINT, &OnPaintGrid, 0, nullptr), nullptr);
    vzEventsEnable(1);
    Line(10, 50, 190, 50);
    const VzBitmap picture = Rendered();
    EXPECT_EQ(g_paintGrid.drawn, 1);
    EXPECT_EQ(g_paintGrid.results, 1);
    // (100, 30) lies on column 2 and (40, 10) on the lowest row, while (40, 30) is in the middle
    // of a cell.
    EXPECT_EQ(At(picture, 100, 30), kBlue);
    EXPECT_EQ(At(picture, 40, 10), kBlue);
    EXPECT_EQ(At(picture, 40, 30), kBack);
    View().Redraw();
    PumpWindowMessages(host_);
    SaveScreenshot(Wnd(), "grid_paint_event");

    // Outside a paint, with a bad grid, or for a view that is not painting: 0, error code untouched.
    SetErrorCode(7);
    EXPECT_FALSE(vzPaint_DrawGrid(h_, grid_, 0, kBlue, kGreen));
    // Clears the counts, which the redraw on screen may have raised, and swaps in the address of a
    // struct that is no grid.
    g_paintGrid = PaintGrid{reinterpret_cast<HANDLE>(&g_paintGrid), 0, 0};
    EXPECT_EQ(CountColor(Rendered(), kBlue, 0, 0, 200, 100), 0);
    // The handler did run, so the missing blue comes from the refused handle and not from a missed
    // event.
    EXPECT_EQ(g_paintGrid.drawn, 1);
    EXPECT_EQ(g_paintGrid.results, 0);
    EXPECT_EQ(ErrorCode(), 7u);
}

}  // namespace host_grips_grid_api_test
