// Activated viewports: the model frame and its handles, activation, point-in-frame, handle hits and the
// drags that write the view back into the viewport.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../../database/event_log.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "entities/layout/active_viewport.h"
#include "entities/layout/viewport.h"

namespace undo_test {
namespace {

using std::numbers::pi;

void ExpectAt(const CGePoint& got, const CGePoint& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

class ActiveViewportTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    ActiveViewportTest() { layout = drawing.Blocks().AddLayout(u""); }

    // 10 by 5 on paper, view centre (100, 50), scale 2, activated.
    VzActVport* Active(double angle = 0) {
        vp = layout->AddViewport(CGePoint{0, 0}, 10, 5, CGePoint{100, 50}, 2, angle);
        EXPECT_NE(vp, nullptr);
        SetViewportActive(model, vp, true);
        return FindActiveEntry(model, vp);
    }

    VzDbBlock* layout = nullptr;
    VzDbViewport* vp = nullptr;
};

TEST_F(ActiveViewportTest, FrameAndHandles) {
    VzActVport* e = Active();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(vp->IsActive());
    const CGePoint corners[4] = {{90, 45}, {90, 55}, {110, 55}, {110, 45}};
    for (int i = 0; i < 4; ++i)
        ExpectAt(e->Corner(i), corners[i], "corner");
    ExpectAt(e->RotationHandle(), CGePoint{105, 50}, "rotation handle");
    ExpectAt(e->Upright(), CGePoint{100, 51.25}, "upright mark");
    EXPECT_EQ(e->Box().x1, 90);
    EXPECT_EQ(e->Box().y2, 55);
    // Turning the view refreshes the frame: turned by -pi/2.
    vp->SetViewAngle(pi / 2);
    ExpectAt(e->RotationHandle(), CGePoint{100, 45}, "turned rotation handle");
    // The frame is the viewport's own model frame.
    CGePoint frame[4];
    vp->GetModelFramePolygon(frame);
    for (int i = 0; i < 4; ++i)
        ExpectAt(e->Corner(i), frame[i], "same as the model frame");
}

TEST_F(ActiveViewportTest, ActivationKeepsOneEntryPerViewport) {
    VzActVport* e = Active();
    SetViewportActive(model, vp, true);
    EXPECT_EQ(model->ActiveViewports().Count(), 1u);
    VzDbViewport* other = layout->AddViewport(CGePoint{20, 0}, 4, 4, CGePoint{0, 0}, 1, 0);
    SetViewportActive(model, other, false);  // not listed: nothing
    EXPECT_EQ(model->ActiveViewports().Count(), 1u);
    SetViewportActive(model, other, true);
    EXPECT_EQ(model->ActiveViewports().Count(), 2u);
    SetViewportActive(model, vp, false);
    EXPECT_FALSE(vp->IsActive());
    EXPECT_EQ(FindActiveEntry(model, vp), nullptr);
    (void)e;
    SetViewportActive(model, nullptr, false);
    EXPECT_FALSE(HasActiveViewports(model));
    EXPECT_FALSE(other->IsActive());
}

TEST_F(ActiveViewportTest, DragsWriteTheViewBack) {
    VzActVport* e = Active();
    // Corner 1 dragged to twice its distance from the centre doubles the scale.
    e->selected = 2;
    VzActVportPreview preview;
    ASSERT_TRUE(e->DragTo(CGePoint{80, 40}, &preview));
    EXPECT_EQ(vp->ViewScale(), 2);  // a preview changes nothing
    ExpectAt(preview.corners[0], CGePoint{80, 40}, "previewed corner");
    ASSERT_TRUE(e->DragTo(CGePoint{80, 40}));
    EXPECT_NEAR(vp->ViewScale(), 4, 1e-12);
    ExpectAt(e->Corner(0), CGePoint{80, 40}, "scaled corner");

    // With a fixed scale the same drag moves the frame and the view centre by the drag vector.
    vp->SetFixedScale(true);
    const CGePoint c0 = e->Corner(0);
    ASSERT_TRUE(e->DragTo(CGePoint{c0.x - 5, c0.y + 3}));
    EXPECT_NEAR(vp->ViewScale(), 4, 1e-12);
    ExpectAt(vp->ViewCenter(), CGePoint{95, 53}, "moved view centre");

    // The rotation handle dragged to the direction pi/4 sets the view angle to -pi/4.
    e->selected = 1;
    const CGePoint c = e->Centre();
    ASSERT_TRUE(e->DragTo(CGePoint{c.x + 3, c.y + 3}));
    EXPECT_NEAR(vp->ViewAngle(), -pi / 4, 1e-12);
    ExpectAt(e->RotationHandle(), CGePoint{c.x + 10 * std::cos(pi / 4), c.y + 10 * std::sin(pi / 4)}, "turned handle");

    e->selected = 0;
    ASSERT_TRUE(e->DragTo(CGePoint{0, 0}));
    ExpectAt(vp->ViewCenter(), CGePoint{0, 0}, "moved centre");
    e->selected = -1;
    EXPECT_FALSE(e->DragTo(CGePoint{1, 1}));
    e->selected = 6;
    EXPECT_FALSE(e->DragTo(CGePoint{1, 1}));
    // The scale drag onto the centre does nothing.
    vp->SetFixedScale(false);
    EXPECT_FALSE(e->ScaleTo(e->Centre()));
}

TEST_F(ActiveViewportTest, PointInFrameAndHandleHits) {
    VzActVport* e = Active();
    const double t = 0.1;
    struct Case {
        CGePoint p;
        bool inside;
    };
    for (const Case c : {Case{{100, 50}, true}, Case{{90.05, 50}, false}, Case{{90.2, 50}, true},
                         Case{{110, 45}, false}, Case{{89, 50}, false}, Case{{95, 45.0}, false}, Case{{95, 45.2}, true}})
        EXPECT_EQ(PointInActiveFrame(*e, c.p, t), c.inside) << c.p.x << ", " << c.p.y;
    EXPECT_EQ(FindActiveViewportAt(model, CGePoint{100, 50}, t), e);
    EXPECT_EQ(FindActiveViewportAt(model, CGePoint{0, 0}, t), nullptr);

    // A handle near: the point snaps to it and, with select, the handle is selected.
    CGePoint p{105.05, 49.97};
    ASSERT_TRUE(HitActiveHandle(model, p, t, true));
    ExpectAt(p, CGePoint{105, 50}, "snapped");
    EXPECT_EQ(e->selected, 1);
    EXPECT_EQ(GetDraggedEntry(model), e);
    // While an entry has a selected handle another hit snaps but selects nothing new.
    VzDbViewport* other = layout->AddViewport(CGePoint{20, 0}, 4, 4, CGePoint{0, 0}, 1, 0);
    SetViewportActive(model, other, true);
    VzActVport* second = FindActiveEntry(model, other);
    CGePoint q{0.02, -0.03};
    ASSERT_TRUE(HitActiveHandle(model, q, t, true));
    ExpectAt(q, CGePoint{0, 0}, "snapped to the other centre");
    EXPECT_EQ(second->selected, -1);
    CGePoint far{500, 500};
    EXPECT_FALSE(HitActiveHandle(model, far, t, true));
}

TEST_F(ActiveViewportTest, AFreedViewportLeavesNoDanglingEntry) {
    VzActVport* e = Active();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(layout->RemoveEntity(vp));  // freed without deactivation
    EXPECT_EQ(e->Viewport(), nullptr);
    e->selected = 0;
    EXPECT_FALSE(e->DragTo(CGePoint{1, 1}));
    CGePoint p{100, 50};
    EXPECT_FALSE(HitActiveHandle(model, p, 0.1, true));
    EXPECT_EQ(FindActiveViewportAt(model, CGePoint{100, 50}, 0.1), nullptr);
    SetViewportActive(model, nullptr, false);  // drops the entry without touching the freed viewport
    EXPECT_FALSE(HasActiveViewports(model));
}

}  // namespace
}  // namespace undo_test
