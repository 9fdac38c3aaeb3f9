// The view's layout tabs: the strip as views show it, tabs by id, and the owner view's answers to clicks
// on tabs, on the close button and with the right button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_support/screenshots.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "service/default_texts.h"
#include "view/layout_tabs.h"

namespace {

// Stands in for the view: it switches to a tab only when told to, as a view does when it shows the tab's
// block (and refuses the block already shown).
class FakeView : public VzLayoutTabsOwner {
public:
    bool OnTabSelecting(CQyBaseTab* tab) override {
        asked.push_back(tab->GetId());
        return switches;
    }
    bool OnTabRightClick() override {
        ++rightClicks;
        return false;
    }
    bool switches = true;
    std::vector<uint64_t> asked;
    int rightClicks = 0;
};

class LayoutTabsTest : public ::testing::Test {
protected:
    // The strip takes its button tips from the language table when it is made, before SetUp.
    static void SetUpTestSuite() { SetDefaultTexts(); }
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        host_ = TestMakeHostWidget(400, 100);
        ASSERT_NE(host_, nullptr);
        ASSERT_NE(tabs_.Create(0, 40, 400, host_), nullptr);
        ASSERT_TRUE(tabs_.AddTabFor(1, u"Model", u"Model space", nullptr));
        ASSERT_TRUE(tabs_.AddTabFor(2, u"Layout1", u"", &view_));
        ASSERT_TRUE(tabs_.AddTabFor(3, u"Layout2", u"", nullptr));
        ASSERT_TRUE(tabs_.SelectTabById(1));
    }
    void TearDown() override {
        if (host_)
            TestDestroyHostWidget(host_);
    }
    void Click(uint32_t down, uint32_t up, int x, int y) {
        HWND w = tabs_.Window();
        ASSERT_TRUE(TestMouse(w, WM_MOUSEMOVE, x, y));
        ASSERT_TRUE(TestMouse(w, down, x, y, down == WM_LBUTTONDOWN ? MK_LBUTTON : 0));
        ASSERT_TRUE(TestMouse(w, up, x, y));
    }
    int XOf(uint64_t id) {
        const CQyBaseTab* tab = tabs_.FindTab(id);
        return (tab->left + tab->right) / 2 - tabs_.ScrollOffset();
    }
    static constexpr int kTabY = 12;

    FakeView view_;
    CWndTabs tabs_{&view_};
    HWND host_ = nullptr;
};

TEST_F(LayoutTabsTest, TheStripLooksAsViewsShowIt) {
    EXPECT_EQ(tabs_.StripHeight(), 28);
    EXPECT_EQ(tabs_.GetColor(CQyCtrlTabs::kTabFill), RGB(247, 240, 233));
    EXPECT_EQ(tabs_.GetColor(CQyCtrlTabs::kTabOutline), RGB(40, 40, 40));
    EXPECT_EQ(tabs_.GetColor(CQyCtrlTabs::kCurrentFill), RGB(240, 240, 240));
    tabs_.SetFrameColors(RGB(0, 0, 128), RGB(0, 0, 64), RGB(0, 0, 32));
    EXPECT_EQ(tabs_.GetColor(CQyCtrlTabs::kTabText), RGB(0, 0, 128));
    EXPECT_EQ(tabs_.GetColor(CQyCtrlTabs::kCurrentOutline), RGB(0, 0, 64));
    EXPECT_EQ(tabs_.GetColor(CQyCtrlTabs::kCurrentText), RGB(0, 0, 32));
    // The button tips come from the language table.
    const VzRect close = tabs_.ButtonBox(CQyCtrlTabs::kClose);
    ASSERT_TRUE(TestMouse(tabs_.Window(), WM_MOUSEMOVE, close.left + 2, close.top + 2));
    EXPECT_EQ(CQyCtrlTabs::TooltipText(), u"Close");
    tabs_.SetFrameColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0));
    SaveScreenshot(tabs_.Window(), "layout_tabs");
}

TEST_F(LayoutTabsTest, TabsByIdRefuseDuplicatesAndCutLongTexts) {
    EXPECT_FALSE(tabs_.AddTabFor(2, u"Other", u"", nullptr));
    ASSERT_EQ(tabs_.TabCount(), 3u);
    EXPECT_EQ(tabs_.FindTab(2)->GetCaption(), u"Layout1");
    EXPECT_EQ(tabs_.FindTab(2)->userData, &view_);

    ASSERT_TRUE(tabs_.AddTabFor(4, std::u16string(80, u'L'), std::u16string(300, u't'), nullptr));
    EXPECT_EQ(tabs_.FindTab(4)->GetCaption(), std::u16string(64, u'L'));
    EXPECT_EQ(tabs_.FindTab(4)->GetTooltip().size(), 256u);
    // A cut never leaves half of a character written as a surrogate pair.
    std::u16string pairs = std::u16string(63, u'a') + u"\U0001F600\U0001F600";
    ASSERT_TRUE(tabs_.AddTabFor(5, pairs, u"", nullptr));
    EXPECT_EQ(tabs_.FindTab(5)->GetCaption(), std::u16string(63, u'a'));

    EXPECT_FALSE(tabs_.SelectTabById(99));
    EXPECT_EQ(tabs_.CurrentTab()->GetId(), 1u);
    EXPECT_TRUE(tabs_.SelectTabById(3));
    EXPECT_EQ(tabs_.CurrentTab()->GetId(), 3u);
    EXPECT_TRUE(view_.asked.empty()) << "selecting by id is the view's own choice";
}

TEST_F(LayoutTabsTest, ClicksAskTheViewWhichDecides) {
    view_.switches = false;
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, XOf(2), kTabY);
    EXPECT_EQ(view_.asked, (std::vector<uint64_t>{2}));
    EXPECT_EQ(tabs_.CurrentTab()->GetId(), 1u) << "a view that does not switch keeps its tab";
    view_.switches = true;
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, XOf(2), kTabY);
    EXPECT_EQ(tabs_.CurrentTab()->GetId(), 2u);
    // A click on the tab already shown asks nothing.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, XOf(2), kTabY);
    EXPECT_EQ(view_.asked.size(), 2u);

    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, XOf(2), kTabY);
    EXPECT_EQ(view_.rightClicks, 1);
}

TEST_F(LayoutTabsTest, TheCloseButtonNeverRemovesATab) {
    const VzRect close = tabs_.ButtonBox(CQyCtrlTabs::kClose);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, close.left + 5, close.top + 5);
    EXPECT_EQ(tabs_.TabCount(), 3u);
    EXPECT_EQ(tabs_.CurrentTab()->GetId(), 1u);
    EXPECT_FALSE(tabs_.RemoveTab(nullptr));
    tabs_.ClearTabs();
    EXPECT_EQ(tabs_.TabCount(), 0u);
    EXPECT_EQ(tabs_.CurrentTab(), nullptr);
}

}  // namespace
