// The block a view shows: binding it through vzWndSetBlock, what the view takes from it, moving between
// sheets, and opening and closing block definitions for editing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/external_drawings.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/point.h"
#include "entities/linear/shape.h"
#include "hosted_view_test.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "view/view_window.h"

namespace {

std::vector<int32_t> g_ids;

// The ids of the events a view fired (the block's own extents event names no window) and of 303.
void RecordId(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    if (r->window || r->id == VZ_EVENT_LAYERTABLE)
        g_ids.push_back(r->id);
}

class ViewBlockTest : public HostedViewTest {
protected:
    static void SetUpTestSuite() { SetDefaultTexts(); }
    void SetUp() override {
        g_ids.clear();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_NE(model_->AddLine({0, 0}, {400, 300}), nullptr);
        layout1_ = drawing_.Blocks().AddLayout(u"One");
        layout2_ = drawing_.Blocks().AddLayout(u"Two");
        bool found = false;
        door_ = drawing_.Blocks().FindOrAdd(u"Door", &found);
        window_ = drawing_.Blocks().FindOrAdd(u"Window", &found);
        ASSERT_TRUE(layout1_ && layout2_ && door_ && window_);
        ASSERT_NE(door_->AddLine({0, 0}, {1, 2}), nullptr);
        MakeView(400, 300, 0);
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzDbBlock* layout1_ = nullptr;
    VzDbBlock* layout2_ = nullptr;
    VzDbBlock* door_ = nullptr;
    VzDbBlock* window_ = nullptr;
};

TEST_F(ViewBlockTest, SetBlockTakesABlockOrADrawingsCurrentBlock) {
    VzDrawing fresh;  // its model space is the current block
    fresh.ResetToDefaults();
    VzDrawing bare;
    bare.ResetToDefaults();
    bare.Blocks().ClearCurrent();
    VzDrawing withCurrent;
    withCurrent.ResetToDefaults();
    bool found = false;
    VzDbBlock* current = withCurrent.Blocks().FindOrAdd(u"Current", &found);
    ASSERT_TRUE(withCurrent.SetCurBlock(current));
    struct Case {
        const char* what;
        HANDLE object;
        BOOL result;
        int error;
        VzDbBlock* shown;  // after the call; the view shows the layout before each case
    };
    const Case cases[] = {
        {"model space", model_, 1, 0, model_},
        {"a block definition", door_, 1, 0, door_},
        {"drawing with a current block", &withCurrent, 1, 0, current},
        {"drawing without one", &bare, 1, 0, nullptr},
        {"fresh drawing", &fresh, 1, 0, fresh.ModelSpace()},
        {"null", nullptr, 1, 0, nullptr},
        {"an entity", model_->FirstEntity(), 0, 1, layout1_},
        {"something else", &found, 0, 1, layout1_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(vzWndSetBlock(h_, layout1_));
        EXPECT_EQ(vzWndSetBlock(h_, c.object), c.result);
        EXPECT_EQ(vzGetErrorCode(), c.error);
        EXPECT_EQ(View().DisplayedBlock(), c.shown);
        EXPECT_EQ(View().Drawing(), c.shown ? c.shown->GetDrawing() : nullptr);
    }
    ASSERT_TRUE(vzWndSetBlock(h_, nullptr));
}

TEST_F(ViewBlockTest, SetBlockOnABadWindowSaysSoInABox) {
    std::vector<std::u16string> boxes;
    for (int i = 0; i < 2; ++i)
        VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) {
            boxes.push_back(m.caption + u"|" + m.text);
            EXPECT_EQ(m.type & 0xF, uint32_t(MB_OK));
            return intptr_t(IDOK);
        });
    EXPECT_FALSE(vzWndSetBlock(nullptr, model_));
    EXPECT_EQ(vzGetErrorCode(), 1);
    HANDLE gone = vzCreateWindow(host_, 0);
    ASSERT_TRUE(vzDeleteWindow(gone));
    EXPECT_FALSE(vzWndSetBlock(gone, model_));
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(boxes, (std::vector<std::u16string>(2, u"ERROR|hVzWnd invalid")));
}

TEST_F(ViewBlockTest, ANewBlockIsAnnouncedTheSameOneOnlyRefreshed) {
    for (int id : {VZ_EVENT_VIEWBLOCK, VZ_EVENT_LAYERTABLE, VZ_EVENT_EXTENTS, VZ_EVENT_WNDVIEW})
        ASSERT_NE(vzEventSetProc(id, &RecordId, 0, nullptr), nullptr);
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    // The extents (refresh and the block's own), the view shown, then the block and the drawing's layers.
    EXPECT_EQ(g_ids, (std::vector<int32_t>{VZ_EVENT_EXTENTS, VZ_EVENT_EXTENTS, VZ_EVENT_WNDVIEW, VZ_EVENT_VIEWBLOCK,
                                           VZ_EVENT_LAYERTABLE}));
    g_ids.clear();
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    EXPECT_EQ(g_ids, (std::vector<int32_t>{VZ_EVENT_EXTENTS}));
    g_ids.clear();
    ASSERT_TRUE(vzWndSetBlock(h_, nullptr));
    EXPECT_EQ(g_ids, (std::vector<int32_t>{VZ_EVENT_WNDVIEW}));
}

TEST_F(ViewBlockTest, TheViewTakesExtentsAndPageFromTheBlock) {
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    EXPECT_EQ(View().state().extents, (VzDRect{0, 0, 400, 300}));
    EXPECT_TRUE(View().state().page.IsZero());
    // An empty block shows 0..100; a layout's page box is its paper.
    ASSERT_TRUE(vzWndSetBlock(h_, layout1_));
    const CGeLine paper = layout1_->page->GetPaperRect();
    EXPECT_EQ(View().state().page, (VzDRect{paper.x1, paper.y1, paper.x2, paper.y2}));
    // Each sheet shows on its drawing's background colour.
    EXPECT_EQ(View().BackgroundColor(), drawing_.units.paperBackColor);
    drawing_.units.modelBackColor = 0x203040;
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    EXPECT_EQ(View().BackgroundColor(), 0x203040u);
    ASSERT_TRUE(vzWndSetBlock(h_, layout1_));
    ASSERT_TRUE(vzWndSetBlock(h_, window_));
    EXPECT_EQ(View().state().extents, (VzDRect{0, 0, 100, 100}));
    // An entity added behind the view's back is taken in by the next repaint.
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    ASSERT_NE(model_->AddLine({-50, 0}, {0, 0}), nullptr);
    ASSERT_TRUE(vzWndRedraw(h_));
    EXPECT_EQ(View().state().extents, (VzDRect{-50, 0, 400, 300}));
}

// The colours, line-weight display and page record a sheet brings with it, read through the view's
// properties as a host sees them.
TEST_F(ViewBlockTest, EachSheetBringsItsDrawingsColoursLineWeightsAndPage) {
    drawing_.units.modelCursorColor = 0x010203;
    drawing_.units.modelForeColor = 0x040506;
    drawing_.units.paperCursorColor = 0x0A0B0C;
    drawing_.units.paperForeColor = 0x0D0E0F;
    drawing_.units.paperSheetColor = 0x112233;
    drawing_.lwDisplay = 1;
    drawing_.lwScale = 0.5;
    ASSERT_TRUE(layout1_->page->paper.SetById(kVzPaperA4));
    layout1_->page->paper.SetLandscape(1);
    struct Case {
        VzDbBlock* block;
        uint32_t cursor, foreground;
    } cases[] = {{layout1_, 0x0A0B0C, 0x0D0E0F}, {model_, 0x010203, 0x040506}};
    for (const Case& c : cases) {
        ASSERT_TRUE(vzWndSetBlock(h_, c.block));
        EXPECT_EQ(uint32_t(vzPropGetInt(h_, vzapi::VZ_PROP_WND_CURCOLOR)), c.cursor);
        EXPECT_EQ(uint32_t(vzPropGetInt(h_, vzapi::VZ_PROP_WND_FGCOLOR)), c.foreground);
        EXPECT_EQ(vzPropGetInt(h_, vzapi::VZ_PROP_WND_LWMODE), 1);
        EXPECT_DOUBLE_EQ(vzPropGetFloat(h_, vzapi::VZ_PROP_WND_LWSCALE), 0.5);
    }
    ASSERT_TRUE(vzWndSetBlock(h_, layout1_));
    EXPECT_EQ(View().paperColor_, 0x112233u);
    EXPECT_EQ(View().paperOutlineColor_, 0x112233u);
    EXPECT_TRUE(View().Page().paper.IsLandscape());
    // A translucent fill anywhere in the drawing makes the view draw translucently.
    EXPECT_FALSE(vzPropGetBool(h_, vzapi::VZ_PROP_WND_TRANSLUCENT));
    VzDbEntity* filled = door_->AddCircle({0, 0}, 1);
    ASSERT_NE(filled, nullptr);
    filled->flags |= kEntClosed | kEntFilled;
    filled->fillAlpha = 128;
    ASSERT_TRUE(vzWndRedraw(h_));
    EXPECT_TRUE(vzPropGetBool(h_, vzapi::VZ_PROP_WND_TRANSLUCENT));
    // A drawing value out of range leaves the view's own.
    drawing_.lwDisplay = 7;
    ASSERT_TRUE(vzWndRedraw(h_));
    EXPECT_EQ(vzPropGetInt(h_, vzapi::VZ_PROP_WND_LWMODE), 1);
}

// Model space with its limits on refits the view while it is refreshed; the view it comes back to is still
// the one it had, not the one on screen when it was chosen.
TEST_F(ViewBlockTest, ABlockComesBackWithItsOwnViewAlsoWithLimits) {
    drawing_.limits = {0, 0, 400, 300};
    drawing_.limitsOn = 1;
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    ASSERT_TRUE(vzWndZoomRect(h_, 100, 100, 140, 130));
    const VzDRect zoomed = View().Visible();
    ASSERT_TRUE(vzWndSetBlock(h_, layout1_));
    const VzDRect sheet = View().Visible();
    ASSERT_NE(sheet, zoomed);
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    EXPECT_EQ(View().Visible(), zoomed);
    ASSERT_TRUE(vzWndSetBlock(h_, layout1_));
    EXPECT_EQ(View().Visible(), sheet);
}

// A view that shows a block checks the external drawings on a timer while there are any; a view that
// shows nothing does not.
TEST_F(ViewBlockTest, TheExternalDrawingsTimerRunsOnlyWithABlockAndExternalDrawings) {
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    EXPECT_FALSE(KillTimer(View().Window(), VzWindow::kTimerXrefCheck));  // no external drawings
    ASSERT_NE(FindOrAddXrefDrw(u"elsewhere.vzd"), nullptr);
    ASSERT_TRUE(vzWndSetBlock(h_, layout1_));
    ASSERT_TRUE(vzWndSetBlock(h_, nullptr));
    EXPECT_FALSE(KillTimer(View().Window(), VzWindow::kTimerXrefCheck));
    ASSERT_TRUE(vzWndSetBlock(h_, layout1_));
    EXPECT_TRUE(KillTimer(View().Window(), VzWindow::kTimerXrefCheck));
    InitXrefDrwList();
}

TEST_F(ViewBlockTest, NextAndPreviousLayoutWalkTheSheets) {
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    EXPECT_TRUE(View().ShowNextLayout());
    EXPECT_EQ(View().DisplayedBlock(), layout1_);
    EXPECT_TRUE(View().ShowNextLayout());
    EXPECT_EQ(View().DisplayedBlock(), layout2_);
    const VzDRect before = View().Visible();
    EXPECT_FALSE(View().ShowNextLayout());
    EXPECT_EQ(View().DisplayedBlock(), layout2_);
    EXPECT_EQ(View().Visible(), before);
    EXPECT_TRUE(View().ShowPrevLayout());
    EXPECT_EQ(View().DisplayedBlock(), layout1_);
    EXPECT_TRUE(View().ShowModelSpace());
    EXPECT_EQ(View().DisplayedBlock(), model_);
    EXPECT_FALSE(View().ShowModelSpace());
    // The same through the view's commands (menus, accelerators).
    SendMessage(View().Window(), WM_COMMAND, 53, 0);
    EXPECT_EQ(View().DisplayedBlock(), layout1_);
    SendMessage(View().Window(), WM_COMMAND, 55, 0);
    EXPECT_EQ(View().DisplayedBlock(), model_);
    ASSERT_TRUE(View().OpenBlockEdit(door_));
    EXPECT_FALSE(View().ShowNextLayout());
    EXPECT_FALSE(View().ShowPrevLayout());
    EXPECT_FALSE(View().ShowModelSpace());
    SendMessage(View().Window(), WM_COMMAND, 439, 0);
    EXPECT_EQ(View().DisplayedBlock(), model_);
}

TEST_F(ViewBlockTest, NestedEditsCloseBackToTheFirstBlock) {
    ASSERT_TRUE(vzWndSetBlock(h_, layout1_));
    EXPECT_FALSE(View().CloseBlockEdit());  // nothing edited
    EXPECT_FALSE(View().OpenBlockEdit(layout2_));  // sheets are shown, not edited
    ASSERT_TRUE(View().OpenBlockEdit(door_));
    EXPECT_TRUE(View().IsEditingBlock());
    ASSERT_TRUE(View().OpenBlockEdit(window_));
    EXPECT_EQ(View().BlockBeforeEdit(), layout1_);
    ASSERT_TRUE(View().CloseBlockEdit());
    EXPECT_EQ(View().DisplayedBlock(), layout1_);
    EXPECT_FALSE(View().IsEditingBlock());
    EXPECT_EQ(View().BlockBeforeEdit(), nullptr);
    EXPECT_FALSE(View().CloseBlockEdit());
    // A block definition shown directly closes to model space.
    ASSERT_TRUE(vzWndSetBlock(h_, door_));
    ASSERT_TRUE(View().CloseBlockEdit());
    EXPECT_EQ(View().DisplayedBlock(), model_);
}

// The base point of an edited block moved by (10, 0): answering No keeps every reference's drawing where
// it was on the sheet (the insertion moves by the move, turned and scaled as the reference is); Yes leaves
// the references alone.
TEST_F(ViewBlockTest, AMovedBasePointMovesTheReferencesWhenTheUserSaysNo) {
    VzDbBlockRef* plain = model_->AddBlockRef(door_, {100, 50}, 1, 1, 0);
    VzDbBlockRef* turned = layout1_->AddBlockRef(door_, {0, 0}, 2, 2, 3.14159265358979323846 / 2);
    ASSERT_TRUE(plain && turned);
    struct Case {
        int answer;
        CGePoint plainAt, turnedAt;
    };
    const Case cases[] = {{IDYES, {100, 50}, {0, 0}}, {IDNO, {110, 50}, {0, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        plain->Move({100 - plain->Position().x, 50 - plain->Position().y});
        turned->Move({-turned->Position().x, -turned->Position().y});
        door_->SetBasePoint({0, 0});
        ASSERT_TRUE(vzWndSetBlock(h_, model_));
        ASSERT_TRUE(View().OpenBlockEdit(door_));
        door_->SetBasePoint({10, 0});
        std::u16string asked;
        VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) {
            asked = m.text;
            return intptr_t(c.answer);
        });
        ASSERT_TRUE(View().CloseBlockEdit());
        EXPECT_NE(asked.find(u"basepoint"), std::u16string::npos);
        EXPECT_EQ(View().DisplayedBlock(), model_);
        EXPECT_NEAR(plain->Position().x, c.plainAt.x, 1e-9);
        EXPECT_NEAR(plain->Position().y, c.plainAt.y, 1e-9);
        EXPECT_NEAR(turned->Position().x, c.turnedAt.x, 1e-9);
        EXPECT_NEAR(turned->Position().y, c.turnedAt.y, 1e-9);
    }
    // A base point that did not move asks nothing.
    ASSERT_TRUE(View().OpenBlockEdit(door_));
    ASSERT_TRUE(View().CloseBlockEdit());
}

// A shape's members are edited in a block of their own: closing keeps the curves (a line, a circle), drops
// what a shape cannot hold (a point) and removes the block, so the next shape edit can begin.
TEST_F(ViewBlockTest, ShapeEditingKeepsTheCurvesAndRemovesItsBlock) {
    VzDbEntity* line = model_->AddLine({0, 0}, {10, 0});
    VzDbEntity* circle = model_->AddCircle({5, 5}, 2);
    ASSERT_TRUE(line && circle);
    ASSERT_TRUE(model_->SelectEntity(line, true));
    ASSERT_TRUE(model_->SelectEntity(circle, true));
    VzDbShape* shape = model_->AddShapeFromSel(true);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->MemberCount(), 2u);
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    const size_t blocks = drawing_.Blocks().Count();
    ASSERT_TRUE(View().OpenShapeEdit(shape));
    VzDbBlock* members = View().DisplayedBlock();
    EXPECT_EQ(members->GetName(), u"_Shape_tmp_block_");
    EXPECT_EQ(members->LiveEntityCount(), 2u);
    EXPECT_FALSE(View().OpenShapeEdit(shape));  // one shape at a time
    ASSERT_NE(members->AddPoint({3, 3}), nullptr);
    ASSERT_TRUE(View().CloseBlockEdit());
    EXPECT_EQ(View().DisplayedBlock(), model_);
    EXPECT_EQ(shape->MemberCount(), 2u);
    EXPECT_EQ(drawing_.Blocks().Count(), blocks);
    ASSERT_TRUE(View().OpenShapeEdit(shape));
    ASSERT_TRUE(View().CloseBlockEdit());
}

TEST_F(ViewBlockTest, ZoomSelectionShowsTheSelectionWithRoomAround) {
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    EXPECT_FALSE(View().ZoomSelection());
    VzDbEntity* box = model_->AddLine({100, 100}, {120, 110});
    ASSERT_TRUE(vzWndRedraw(h_));  // the view brings the new line up to date
    ASSERT_TRUE(model_->SelectEntity(box, true));
    ASSERT_TRUE(View().ZoomSelection());
    const VzDRect v = View().Visible();
    EXPECT_GE(v.Width(), 30 - 1e-9);
    EXPECT_GE(v.Height(), 15 - 1e-9);
    EXPECT_NEAR(v.CenterX(), 110, 1e-6);
    EXPECT_NEAR(v.CenterY(), 105, 1e-6);
}

TEST_F(ViewBlockTest, NoOtherBlockWhileTheClipRectangleModeIsOn) {
    ASSERT_TRUE(vzWndSetBlock(h_, layout1_));
    View().SetClipRectMode(true);
    EXPECT_EQ(View().DisplayedBlock(), model_);  // the mode works on model space
    EXPECT_FALSE(View().SetBlock(layout2_, true));
    EXPECT_EQ(View().DisplayedBlock(), model_);
    EXPECT_TRUE(View().SetBlock(nullptr, true));  // showing nothing ends the mode
    EXPECT_FALSE(View().ClipRectMode());
}

}  // namespace
