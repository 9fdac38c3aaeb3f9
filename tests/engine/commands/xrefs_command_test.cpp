// The external references manager opened from a view: by its command id and by its typed command word, for
// the drawing the view shows; deleting a reference there erases its placements in that drawing, and the
// view's undo gives them back.

#include <string>

#include "command_view_fixture.h"
#include "database/external_drawings.h"
#include "database/undo.h"
#include "database/xref_entity.h"
#include "dialogs/grid_window.h"
#include "dialogs/xrefs_dialog.h"
#include "platform/dialog.h"
#include "platform/menu.h"

namespace xrefs_command_test {

class XrefsCommandTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        InitXrefDrwList();
    }
    void TearDown() override {
        CommandViewTest::TearDown();
        InitXrefDrwList();
    }
};

TEST_F(XrefsCommandTest, OpensForTheViewsDrawingAndDeletesItsPlacements) {
    VzDbXref* a = ms_->AddXref(u"/nowhere/Plan RDC.vzd", CGePoint{10, 10}, 1, 1, 0);
    VzDbXref* b = ms_->AddXref(u"/nowhere/Plan RDC.vzd", CGePoint{60, 10}, 1, 1, 0);
    ms_->AddLine(CGePoint{0, 0}, CGePoint{5, 5});
    ms_->Update();

    // By id, closed with Escape.
    std::u16string caption, status;
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.templateId, kXrefsDialogId);
        caption = GetWindowText(m.window);
        char16_t buffer[64] = {};
        XrefsDialogGrid().GetRow(0)->GetCellText(&XrefsDialogGrid(), kXrefColStatus, buffer, 63);
        status = buffer;
        TestKey(m.window, VK_ESCAPE);
        EXPECT_FALSE(IsDialogRunning(m.window));
        return 0;
    });
    vzWndExeCommand(h_, 517, 0);
    EXPECT_EQ(caption, u"External References  (1)");
    EXPECT_EQ(status, u"Not found");
    EXPECT_EQ(VzTestResponder::Pending(), 0u);

    // By its word: Delete from the context menu, confirmed.
    std::u16string report;
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        VzTestResponder::Expect(VzModalKind::PopupMenu, [](VzModal&) -> intptr_t { return kXrefMenuDelete; });
        VzTestResponder::Expect(VzModalKind::MessageBox, [](VzModal&) -> intptr_t { return IDYES; });
        VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& box) -> intptr_t {
            report = box.text;
            return IDOK;
        });
        CQyGridWnd& grid = XrefsDialogGrid();
        const VzRect cell = grid.CellRect(0, 0);
        TestMouse(grid.ListWindow(), WM_RBUTTONDOWN, cell.left + 5, cell.top + 5, MK_RBUTTON);
        TestClose(m.window);
        return 0;
    });
    Type(u"XREFS");
    Refocus();
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(report, u"2 Xref entities have been deleted");
    EXPECT_TRUE(a->IsErased());
    EXPECT_TRUE(b->IsErased());
    EXPECT_EQ(EntityCount(), 1u);
    EXPECT_EQ(EngineXrefState().list.Count(), 0u);

    // One undo step of the view gives both placements back, with their drawing's record.
    EXPECT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_FALSE(a->IsErased());
    EXPECT_FALSE(b->IsErased());
    ASSERT_NE(a->GetXrefDrw(), nullptr);
    EXPECT_EQ(a->GetXrefDrw(), b->GetXrefDrw());
    EXPECT_EQ(a->GetXrefDrw()->RefCount(), 2u);
}

}  // namespace xrefs_command_test
