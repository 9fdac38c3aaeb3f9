// The grips a view shows lie where their entities are, as the screen shows them: after a drop that the host
// follows by changing a selected entity of another view, and after the user's undo and redo of a drop
// while the host keeps the entity selected.

#include <gtest/gtest.h>

#include <string>

#include "command_view_fixture.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "service/hot_keys.h"
#include "view/view_window.h"

namespace grips_shown_test {

constexpr COLORREF kGripFill = 0xFF3F00;

// The host's follower: the line of the other view whose end follows the dragged line's end, and that view.
HANDLE g_follower = nullptr;
HANDLE g_followerView = nullptr;

void FollowGripMove(void* event) {
    const auto* r = static_cast<const VzEventRecord*>(event);
    HANDLE moved = r->entity;
    vzPropPutFloat(g_follower, vzapi::VZ_PROP_LINE_XEND, vzPropGetFloat(moved, vzapi::VZ_PROP_LINE_XEND));
    vzPropPutFloat(g_follower, vzapi::VZ_PROP_LINE_YEND, vzPropGetFloat(moved, vzapi::VZ_PROP_LINE_YEND));
    vzEntUpdate(g_follower);
    vzWndRedraw(g_followerView);
}

// The host's own selection: the entity it shows as current stays selected when the view drops it (as the
// program's list of entities selects it again).
HANDLE g_kept = nullptr;

void KeepSelected(void* event) {
    const auto* r = static_cast<const VzEventRecord*>(event);
    if (r->ints[0] == 0 && g_kept && !vzPropGetBool(g_kept, vzapi::VZ_PROP_ENT_SELECTED))
        vzBlockSelectEnt(r->block, g_kept, 1);
}

class GripsShownTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        EngineSelSettings().Reset();
        SetDefaultHotKeys(EngineHotKeys());
    }
    void TearDown() override {
        EngineEventState().Reset();
        g_follower = g_followerView = g_kept = nullptr;
        EngineHotKeys().Reset();
        if (h2_)
            vzDeleteWindow(h2_);
        other_.reset();
        CommandViewTest::TearDown();
    }
    void Settle() {
        ProcessPendingEvents();
        PumpWindowMessages(host_);
    }
    // The pixels of the grip fill colour within the square of a grip (half-size 4) at a drawing point, in
    // the picture of the view as the screen shows it.
    static int GripPixels(HANDLE view, double x, double y) {
        VzBitmap picture;
        EXPECT_TRUE(GrabWindow(VzWindow::FromHandle(view)->Window(), picture));
        int px = 0, py = 0;
        EXPECT_TRUE(vzWndCoordFromDrw(view, x, y, &px, &py));
        int n = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                n += picture.PixelColor(px + dx, py + dy) == kGripFill;
        return n;
    }
    // The end grip of a selected line dragged with the mouse from one drawing point to another.
    void DragGrip(double x0, double y0, double x1, double y1) {
        Click(x0, y0);
        ASSERT_EQ(view_->PickState(), 0) << "no grip drag started";
        MoveTo(x1, y1);
        Click(x1, y1);
        Settle();
    }
    // A second view beside the first, 200 x 100 pixels at one unit per pixel, showing a drawing of its own
    // or, with `same`, the first view's.
    void MakeOtherView(bool same = false) {
        other_ = std::make_unique<VzDrawing>();
        other_->ResetToDefaults();
        h2_ = vzCreateWindow(host_, 0);
        ASSERT_NE(h2_, nullptr);
        VzWindow::FromHandle(h2_)->SetBlock(same ? ms_ : other_->ModelSpace(), false);
        ASSERT_TRUE(vzWndResize(h2_, 200, 0, 200, 100));
        ASSERT_TRUE(vzWndZoomRect(h2_, 0, 0, 200, 100));
    }

    HANDLE h2_ = nullptr;
    std::unique_ptr<VzDrawing> other_;
};

// A grip shown: most of the 7 x 7 inside of its square in the fill colour (the cursor's cross-hair may run
// through it).
constexpr int kWholeSquare = 30;

// The user drags the end of a line; the host moves the end of a selected line of the other view with it:
// that view shows the grip at the new end and none where the end was.
TEST_F(GripsShownTest, AFollowerMovedByTheHostShowsItsGripsWhereItIs) {
    MakeOtherView();
    VzDbLine* dragged = ms_->AddLine({20, 50}, {100, 50});
    VzDbLine* follower = other_->ModelSpace()->AddLine({20, 50}, {100, 50});
    for (VzDbLine* l : {dragged, follower}) {
        l->Update();
        ASSERT_TRUE(l->owner->SelectEntity(l, true));
    }
    g_follower = follower;
    g_followerView = h2_;
    ASSERT_NE(vzEventSetProc(VZ_EVENT_GRIPMOVE, &FollowGripMove, 0, nullptr), nullptr);
    vzWndRedraw(h_);
    vzWndRedraw(h2_);
    Settle();
    ASSERT_GE(GripPixels(h2_, 100, 50), kWholeSquare);

    DragGrip(100, 50, 140, 80);
    ASSERT_DOUBLE_EQ(follower->End().x, 140);
    ASSERT_DOUBLE_EQ(follower->End().y, 80);
    SaveScreenshot(VzWindow::FromHandle(h2_)->Window(), "grips_follower_after_drop");
    EXPECT_EQ(GripPixels(h2_, 100, 50), 0) << "a grip square left where the end was";
    EXPECT_GE(GripPixels(h2_, 140, 80), kWholeSquare) << "no grip at the end";
    EXPECT_GE(GripPixels(h2_, 20, 50), kWholeSquare);
    // The dragged line's own view alike.
    EXPECT_EQ(GripPixels(h_, 100, 50), 0);
    EXPECT_GE(GripPixels(h_, 140, 80), kWholeSquare);
}

// The user drops the end of a line, then undoes and redoes the drop with the keys while the host keeps the
// line selected: after each step the view shows the end grip where the end is and none where it was.
TEST_F(GripsShownTest, UndoAndRedoOfADropShowTheGripsWhereTheEntityIs) {
    VzDbLine* line = ms_->AddLine({20, 50}, {100, 50});
    line->Update();
    ASSERT_TRUE(ms_->SelectEntity(line, true));
    g_kept = line;
    ASSERT_NE(vzEventSetProc(VZ_EVENT_SELECT, &KeepSelected, 0, nullptr), nullptr);
    vzWndRedraw(h_);
    Settle();
    DragGrip(100, 50, 140, 80);
    ASSERT_DOUBLE_EQ(line->End().x, 140);

    struct Step {
        const char* what;  // also the screenshot's name
        int key;           // Ctrl with this key
        double ex, ey;      // where the end is after the step
        double ox, oy;      // where it was before
    };
    const Step steps[] = {
        {"undone", 'Z', 100, 50, 140, 80},
        {"redone", 'Y', 140, 80, 100, 50},
        {"undone_again", 'Z', 100, 50, 140, 80},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(TestKey(Wnd(), s.key, 0, MK_CONTROL));
        Settle();
        ASSERT_DOUBLE_EQ(line->End().x, s.ex);
        ASSERT_DOUBLE_EQ(line->End().y, s.ey);
        ASSERT_TRUE(line->IsSelected());
        SaveScreenshot(Wnd(), std::string("grips_") + s.what);
        EXPECT_EQ(GripPixels(h_, s.ox, s.oy), 0) << "a grip square left where the end was";
        EXPECT_GE(GripPixels(h_, s.ex, s.ey), kWholeSquare) << "no grip at the end";
        EXPECT_GE(GripPixels(h_, 20, 50), kWholeSquare);
    }
}

// A drag in one view goes on while another view of the same drawing is painted (its preview changes the
// polyline for a moment each time): the drop moves the grip taken, and both views show it where it went.
TEST_F(GripsShownTest, ADragSurvivesAPaintOfAnotherViewOfTheDrawing) {
    MakeOtherView(true);
    VzDbPolyline* line = ms_->NewPolyline();
    ASSERT_NE(line, nullptr);
    line->AddVertex({20, 50});
    line->AddVertex({100, 50});
    line->MarkChanged();
    line->Update();
    ASSERT_TRUE(ms_->SelectEntity(line, true));
    const auto end = [&] { return line->GetVertex(1)->Point(); };
    vzWndRedraw(h_);
    vzWndRedraw(h2_);
    Settle();
    Click(100, 50);
    ASSERT_EQ(view_->PickState(), 0) << "no grip drag started";
    MoveTo(120, 65);
    // The other view painted while the drag goes on: the line has not moved yet.
    vzWndRedraw(h2_);
    Settle();
    EXPECT_GE(GripPixels(h2_, 100, 50), kWholeSquare);
    MoveTo(140, 80);
    Click(140, 80);
    vzWndRedraw(h2_);  // the host shows the edit in its other view
    Settle();
    EXPECT_DOUBLE_EQ(end().x, 140);
    EXPECT_DOUBLE_EQ(end().y, 80);
    for (HANDLE v : {h_, h2_}) {
        SCOPED_TRACE(v == h_ ? "the view of the drag" : "the other view");
        EXPECT_EQ(GripPixels(v, 100, 50), 0);
        EXPECT_GE(GripPixels(v, 140, 80), kWholeSquare);
    }
}

}  // namespace grips_shown_test
