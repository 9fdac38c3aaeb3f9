// The layout tabs of a view: one tab per sheet of the drawing shown (model space and the layouts not
// marked deleted), clicks on them switch the block the view shows and tell the host, and a view without a
// drawing lets its host manage the tabs and decide each switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/vizenta.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events.h"
#include "dialogs/layouts_manager.h"
#include "foundation/live_registry.h"
#include "gui_support/screenshots.h"
#include "hosted_view_test.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "view/view_window.h"

namespace view_tabs_test {

struct Heard {
    int32_t id;
    void* window;
    VzDrawing* drawing;
    VzDbBlock* block;
    int32_t int1;
};
std::vector<Heard> g_heard;
int32_t g_answer = 0;                // the return code the procedure gives
HANDLE g_deleteOn112 = nullptr;      // a view the procedure deletes when it hears of a new block

void Record(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    g_heard.push_back({r->id, r->window, r->drawing, r->block, r->ints[0]});
    if (g_answer)
        vzEventReturnCode(g_answer);
    if (r->id == VZ_EVENT_VIEWBLOCK && g_deleteOn112) {
        HANDLE h = g_deleteOn112;
        g_deleteOn112 = nullptr;
        EXPECT_TRUE(vzDeleteWindow(h));
    }
}

std::vector<int32_t> IdsOf(int32_t wanted1, int32_t wanted2) {
    std::vector<int32_t> ids;
    for (const Heard& h : g_heard)
        if (h.id == wanted1 || h.id == wanted2)
            ids.push_back(h.id);
    return ids;
}

class ViewTabsTest : public HostedViewTest {
protected:
    static void SetUpTestSuite() { SetDefaultTexts(); }
    void SetUp() override {
        g_heard.clear();
        g_answer = 0;
        g_deleteOn112 = nullptr;
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_NE(model_->AddLine({0, 0}, {200, 100}), nullptr);
        sheetA_ = drawing_.Blocks().AddLayout(u"Sheet A");
        hidden_ = drawing_.Blocks().AddLayout(u"Hidden");
        ASSERT_NE(sheetA_, nullptr);
        ASSERT_NE(hidden_, nullptr);
        hidden_->flags |= kVzRecFlagDeleted;  // the top bit of the flag word: no tab
        MakeView(600, 400, VzWindow::kStyleLayoutTabs);
    }
    CWndTabs& Tabs() { return *View().Tabs(); }
    void Listen() {
        for (int id : {VZ_EVENT_VIEWBLOCK, VZ_EVENT_LAYERTABLE, VZ_EVENT_WNDTAB, VZ_EVENT_WNDVIEW})
            ASSERT_NE(vzEventSetProc(id, &Record, 0, nullptr), nullptr);
    }
    // A left click in the middle of the tab with the id.
    void ClickTab(CWndTabs& tabs, uint64_t id) {
        const CQyBaseTab* tab = tabs.FindTab(id);
        ASSERT_NE(tab, nullptr);
        const int x = (tab->left + tab->right) / 2 - tabs.ScrollOffset(), y = 12;
        HWND w = tabs.Window();
        ASSERT_TRUE(TestMouse(w, WM_MOUSEMOVE, x, y));
        ASSERT_TRUE(TestMouse(w, WM_LBUTTONDOWN, x, y, MK_LBUTTON));
        ASSERT_TRUE(TestMouse(w, WM_LBUTTONUP, x, y));
    }
    std::vector<std::u16string> Captions() {
        std::vector<std::u16string> out;
        for (CQyBaseTab* t = Tabs().FirstTab(); t; t = Tabs().NextTab(t))
            out.push_back(t->GetCaption());
        return out;
    }
    uint64_t CurrentId() { return Tabs().CurrentTab() ? Tabs().CurrentTab()->GetId() : 0; }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzDbBlock* sheetA_ = nullptr;
    VzDbBlock* hidden_ = nullptr;
};

TEST_F(ViewTabsTest, TheStripShowsOneTabPerSheetAlongTheBottomEdge) {
    ASSERT_NE(View().Tabs(), nullptr);
    EXPECT_EQ(Tabs().TabCount(), 0u);  // nothing shown yet
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"Model", u"Sheet A"}));
    EXPECT_EQ(CurrentId(), model_->key);
    // A view that stops showing the drawing drops its tabs with it.
    ASSERT_TRUE(vzWndSetBlock(h_, nullptr));
    EXPECT_EQ(Tabs().TabCount(), 0u);
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    // The strip sits right under the view, across the whole placement, down to its bottom edge.
    VzRect strip, view;
    ASSERT_TRUE(GetWindowRect(Tabs().Window(), &strip));
    ASSERT_TRUE(GetWindowRect(View().Window(), &view));
    EXPECT_EQ(strip.top, view.bottom);
    EXPECT_EQ(strip.Height(), VzWindow::kTabStripHeight);
    EXPECT_EQ(strip.Width(), 600);
    // It follows every resize.
    ASSERT_TRUE(vzWndResize(h_, 10, 20, 500, 300));
    ASSERT_TRUE(GetWindowRect(Tabs().Window(), &strip));
    ASSERT_TRUE(GetWindowRect(View().Window(), &view));
    EXPECT_EQ(strip.top, view.bottom);
    EXPECT_EQ(strip.Width(), 500);
    VzPoint bottomLeft{strip.left, strip.bottom};
    ASSERT_TRUE(ScreenToClient(host_, &bottomLeft));
    EXPECT_EQ(bottomLeft.x, 10);
    EXPECT_EQ(bottomLeft.y, 320);
}

TEST_F(ViewTabsTest, ClickingATabShowsItsBlockAndTellsTheHost) {
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    Listen();
    ClickTab(Tabs(), sheetA_->key);
    EXPECT_EQ(View().DisplayedBlock(), sheetA_);
    EXPECT_EQ(CurrentId(), sheetA_->key);
    // The view tells the host of the new block, then of the drawing's layers; it names view, drawing, block.
    EXPECT_EQ(IdsOf(VZ_EVENT_VIEWBLOCK, VZ_EVENT_LAYERTABLE),
              (std::vector<int32_t>{VZ_EVENT_VIEWBLOCK, VZ_EVENT_LAYERTABLE}));
    for (const Heard& e : g_heard) {
        if (e.id == VZ_EVENT_VIEWBLOCK) {
            EXPECT_EQ(e.window, h_);
            EXPECT_EQ(e.drawing, &drawing_);
            EXPECT_EQ(e.block, sheetA_);
        }
        if (e.id == VZ_EVENT_LAYERTABLE) {
            EXPECT_EQ(e.drawing, &drawing_);
        }
    }
    // The tab of the block shown changes nothing.
    g_heard.clear();
    ClickTab(Tabs(), sheetA_->key);
    EXPECT_EQ(View().DisplayedBlock(), sheetA_);
    EXPECT_TRUE(IdsOf(VZ_EVENT_VIEWBLOCK, VZ_EVENT_LAYERTABLE).empty());
    // And back to model space.
    ClickTab(Tabs(), model_->key);
    EXPECT_EQ(View().DisplayedBlock(), model_);
    EXPECT_EQ(CurrentId(), model_->key);
    EXPECT_EQ(Tabs().TabCount(), 2u);
}

TEST_F(ViewTabsTest, EachBlockKeepsItsOwnView) {
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    const VzDRect whole = View().Visible();
    ASSERT_TRUE(vzWndZoomRect(h_, 10, 10, 30, 20));
    const VzDRect zoomed = View().Visible();
    ASSERT_NE(zoomed, whole);
    ClickTab(Tabs(), sheetA_->key);
    EXPECT_NE(View().Visible(), zoomed);
    ClickTab(Tabs(), model_->key);
    EXPECT_EQ(View().Visible(), zoomed);
}

TEST_F(ViewTabsTest, TabsRefusedOrCutAsTheHostGivesThem) {
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    // A second tab with an id that is there already: refused, the strip as it was.
    EXPECT_FALSE(vzWndTabAdd(h_, int(model_->key), u"Again", u"", nullptr));
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(Tabs().TabCount(), 2u);
    // A text of 80 characters shows its first 64.
    const std::u16string longText(80, u'x');
    EXPECT_TRUE(vzWndTabAdd(h_, 77, longText.c_str(), nullptr, sheetA_));
    EXPECT_EQ(Tabs().FindTab(77)->GetCaption(), longText.substr(0, 64));
    EXPECT_TRUE(vzWndTabSelect(h_, 77));
    EXPECT_EQ(CurrentId(), 77u);
    EXPECT_FALSE(vzWndTabSelect(h_, 78));
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_TRUE(vzWndTabClear(h_));
    EXPECT_EQ(Tabs().TabCount(), 0u);
    EXPECT_EQ(Tabs().CurrentTab(), nullptr);
}

TEST_F(ViewTabsTest, NoTabsWhileABlockDefinitionIsEdited) {
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    bool found = false;
    VzDbBlock* door = drawing_.Blocks().FindOrAdd(u"Door", &found);
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(View().OpenBlockEdit(door));
    EXPECT_EQ(Tabs().TabCount(), 0u);
    ASSERT_TRUE(View().CloseBlockEdit());
    EXPECT_EQ(View().DisplayedBlock(), model_);
    EXPECT_EQ(Tabs().TabCount(), 2u);
}

TEST_F(ViewTabsTest, ARightClickRunsTheLayoutsManagerAndRebuildsTheTabs) {
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    ASSERT_NE(drawing_.Blocks().AddLayout(u"Sheet C"), nullptr);
    EXPECT_EQ(Tabs().TabCount(), 2u);
    HWND w = Tabs().Window();
    // The manager adds a layout; its tab follows once the manager is closed.
    std::u16string caption;
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        caption = m.caption;
        TestClick(m.window, kLayoutsNewId);
        TestClick(m.window, 901);
        return 0;
    });
    ASSERT_TRUE(TestMouse(w, WM_RBUTTONDOWN, 30, 12, MK_RBUTTON));
    ASSERT_TRUE(TestMouse(w, WM_RBUTTONUP, 30, 12));
    EXPECT_EQ(caption.substr(0, 7), u"Layouts");
    const VzDbBlock* added = nullptr;
    for (const VzDbBlock* b = drawing_.Blocks().FirstLayout(true); b; b = drawing_.Blocks().NextLayout(b))
        added = b;
    ASSERT_TRUE(added && added->page);
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"Model", u"Sheet A", u"Sheet C", added->page->GetName()}));
    EXPECT_EQ(View().DisplayedBlock(), model_);
}

// A view without a drawing: the host adds the tabs and decides each switch in the tab event.
TEST_F(ViewTabsTest, AHostManagedViewSwitchesOnlyWhenTheHostSaysSo) {
    ASSERT_TRUE(vzWndTabAdd(h_, 1, u"One", u"first", nullptr));
    ASSERT_TRUE(vzWndTabAdd(h_, 2, u"Two", u"second", nullptr));
    ASSERT_TRUE(vzWndTabSelect(h_, 1));
    struct Case {
        bool procedure;
        int32_t answer;
        uint64_t current;
    };
    const Case cases[] = {{false, 0, 1}, {true, 0, 1}, {true, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EngineEventState().Reset();
        g_heard.clear();
        ASSERT_TRUE(vzWndTabSelect(h_, 1));
        if (c.procedure)
            Listen();
        g_answer = c.answer;
        ClickTab(Tabs(), 2);
        EXPECT_EQ(CurrentId(), c.current);
        EXPECT_EQ(View().DisplayedBlock(), nullptr);
        if (c.procedure) {
            ASSERT_EQ(IdsOf(VZ_EVENT_WNDTAB, 0).size(), 1u);
            EXPECT_EQ(g_heard.back().window, h_);
            EXPECT_EQ(g_heard.back().int1, 2);
        }
    }
}

// The host deletes the view while it hears of the block a tab click showed: the click ends safely (the
// strip outlives its own notification) and the handle is refused afterwards.
TEST_F(ViewTabsTest, DeletingTheViewFromATabSwitchIsSafe) {
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    Listen();
    const size_t objects = LiveObjects().Count();
    g_deleteOn112 = h_;
    CWndTabs& tabs = Tabs();
    ClickTab(tabs, sheetA_->key);
    PumpWindowMessages(host_);
    EXPECT_FALSE(vzWndRedraw(h_));
    EXPECT_LT(LiveObjects().Count(), objects);
    h_ = nullptr;
    // The parked strip goes with the next view.
    HANDLE other = vzCreateWindow(host_, VzWindow::kStyleLayoutTabs);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(vzDeleteWindow(other));
}

// A drawing freed while a view shows it: the view shows nothing from then on, its tabs are gone.
TEST_F(ViewTabsTest, AViewOutlivesTheDrawingItShows) {
    auto* other = new VzDrawing();
    other->ResetToDefaults();
    ASSERT_TRUE(vzWndSetBlock(h_, other->ModelSpace()));
    EXPECT_EQ(Tabs().TabCount(), 1u);
    delete other;
    EXPECT_TRUE(vzWndRedraw(h_));
    EXPECT_EQ(View().DisplayedBlock(), nullptr);
    EXPECT_EQ(View().Drawing(), nullptr);
    EXPECT_EQ(Tabs().TabCount(), 0u);
}

TEST_F(ViewTabsTest, AViewWithTabsAndRulersLooksRight) {
    ASSERT_TRUE(View().ShowRulers(true));
    ASSERT_NE(drawing_.Blocks().AddLayout(u"Sheet B (print)"), nullptr);
    ASSERT_TRUE(vzWndSetBlock(h_, model_));
    ClickTab(Tabs(), sheetA_->key);
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 600, 400));
    VzBitmap strip;
    ASSERT_TRUE(GrabWindow(Tabs().Window(), strip));
    // The strip's base line meets the view: its top row is the frame colour, not the background.
    EXPECT_NE(strip.PixelColor(300, 0), VzWindow::kDefaultBackground);
    SaveScreenshot(host_, "view_tabs");
}

}  // namespace view_tabs_test
