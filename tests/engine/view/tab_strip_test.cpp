// The tab strip: tabs and their measuring, layout and scrolling, the owner's answers to clicks, the
// close and scroll buttons under synthesized mouse input, and what the strip paints.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/tooltip.h"
#include "platform/window.h"
#include "view/tab_strip.h"

namespace {

// An owner that records what the strip asks and answers as the test sets.
class RecordingStrip : public CQyCtrlTabs {
public:
    // The tab is still readable here, so its key can be taken; the strip passes tabs to this hook
    // in list order when it clears itself, which the tests compare against.
    void OnTabRemoved(CQyBaseTab* tab) override { removed.push_back(tab->GetId()); }
    bool CanCloseTab(CQyBaseTab* tab) override {
        closeAsked.push_back(tab->GetId());
        return allowClose;
    }
    // Asked when a click, a right press or a close hands the current place to another tab.
    // SelectTab with false as second argument doesn't come through here, so tests can set a
    // starting tab without adding to selectAsked.
    bool CanSelectTab(CQyBaseTab* tab) override {
        selectAsked.push_back(tab->GetId());
        if (rebuildOnSelect) {
            // As the view does when it shows another block: every tab is made anew and the owner picks the
            // current one itself.
            const uint64_t key = tab->GetId();
            // The key was copied before this call, and from here on the argument isn't touched
            // again: the tab it points to has left the strip, and its successor is looked up by
            // key.
            ClearTabs();
            for (uint64_t k = 1; k <= 3; ++k)
                AddTab(new CQyBaseTab(k, u"Rebuilt", u""));
            SetCurrentTab(FindTab(key));
            Layout();
        }
        // After a rebuild the answer is still yes, so the strip is told to go on although the tab
        // it asked about is gone. The test then checks that it keeps the tab set here.
        return allowSelect;
    }
    // True means the owner dealt with the click and the strip closes nothing. With false the strip
    // goes on to CanCloseTab and, if that agrees, removes the current tab.
    bool OnCloseButton(CQyBaseTab*) override {
        ++closeButtonCalls;
        return closeHandled;
    }
    void OnTabRightClick(CQyBaseTab* tab, VzPoint screen) override {
        // A null tab is recorded as 0, which can't be mistaken for a tab because the keys in these
        // tests start at 1.
        rightClicks.push_back(tab ? tab->GetId() : 0);
        rightClickPoint = screen;
    }
    void OnCommand(int command) override { commands.push_back(command); }

    // By default the owner agrees to everything and handles nothing itself, so a test sets just
    // the answer it is about.
    bool allowClose = true;
    bool allowSelect = true;
    bool closeHandled = false;
    bool rebuildOnSelect = false;
    int closeButtonCalls = 0;
    std::vector<uint64_t> removed, closeAsked, selectAsked, rightClicks;
    std::vector<int> commands;
    VzPoint rightClickPoint;
};

// Gives 0 when no tab is current; the tests' keys start at 1, so 0 is free to mean none.
uint64_t CurrentKey(const CQyCtrlTabs& strip) { return strip.CurrentTab() ? strip.CurrentTab()->GetId() : 0; }

class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        host_ = TestMakeHostWidget(400, 100);
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override {
        // The host goes first and takes the strip's window with it; strip_ is a member and is
        // destroyed after TearDown, so the strip outlives its window here. A test that destroys
        // the host itself must set host_ to null, or it would be destroyed twice.
        if (host_)
            TestDestroyHostWidget(host_);
    }
    // A strip as the view sets it up, with the given tabs; widths are set by hand so that positions are
    // exact whatever fonts the machine has.
    void MakeStrip(int width, const std::vector<int>& widths) {
        strip_.SetMetrics();
        strip_.SetFrames(false, true);
        ASSERT_NE(strip_.Create(0, 10, width, host_), nullptr);
        for (size_t i = 0; i < widths.size(); ++i) {
            // Keys run from 1 and captions from "Tab A". The tests hand tabs over with new and
            // don't delete them afterwards.
            auto* tab = new CQyBaseTab(i + 1, u"Tab " + std::u16string(1, char16_t(u'A' + i)), u"Tip");
            ASSERT_TRUE(strip_.AddTab(tab));
            // Must come after AddTab, which measures the caption and would overwrite these values,
            // and before Layout, which turns widths into positions. The current tab is 10 wider:
            // with widths 40, 40, 40 and tab 2 current, tab 2 spans 40 to 90 and tab 3 starts at
            // 90.
            tab->width = widths[i];
            tab->currentWidth = widths[i] + 10;
        }
        strip_.Layout();
    }
    // The helpers with ASSERT_ macros return void because those macros need it; XOf and Painted
    // return values and so use none.
    void Move(int x, int y) { ASSERT_TRUE(TestMouse(strip_.Window(), WM_MOUSEMOVE, x, y)); }
    void Click(int x, int y) {
        Move(x, y);
        ASSERT_TRUE(TestMouse(strip_.Window(), WM_LBUTTONDOWN, x, y, MK_LBUTTON));
        // The release carries no MK_LBUTTON, since the flags tell which buttons are down after the
        // event.
        ASSERT_TRUE(TestMouse(strip_.Window(), WM_LBUTTONUP, x, y));
    }
    // A window x inside the tab with the key.
    int XOf(uint64_t key) {
        const CQyBaseTab* tab = strip_.FindTab(key);
        // left and right are positions in the whole row of tabs; subtracting the scroll offset
        // gives the window position. At the starting offset of -13, a first tab from 0 to 40 has
        // its middle at 20 + 13 = 33. Call it again after a selection or scroll, as both can move
        // the tabs.
        return (tab->left + tab->right) / 2 - strip_.ScrollOffset();
    }
    int MidY() const { return strip_.TopMargin() + strip_.TabHeight() / 2; }
    VzBitmap Painted() {
        // Asks for a full repaint first, so that colours, selection or hover changed just before
        // are in the picture.
        InvalidateRect(strip_.Window(), nullptr, false);
        VzBitmap picture;
        EXPECT_TRUE(GrabWindow(strip_.Window(), picture));
        return picture;
    }

    HWND host_ = nullptr;
    RecordingStrip strip_;
};

// Captions are held to 64 characters and tooltips to 256. SetTexts and SetTooltip treat an empty
// text differently: SetTexts keeps the old caption, SetTooltip really clears the tooltip. SetTexts
// also puts the width back to 0, so the tab has to be measured again before it is laid out.
TEST(TabItemTest, TextsAreCutAndEmptyTextsKeepTheOldOnes) {
    CQyBaseTab tab(7, std::u16string(80, u'x'), std::u16string(300, u'y'));
    EXPECT_EQ(tab.GetCaption().size(), 64u);
    EXPECT_EQ(tab.GetTooltip().size(), 256u);
    tab.width = 40;
    tab.SetTexts(u"", u"New tip");
    EXPECT_EQ(tab.GetCaption(), std::u16string(64, u'x'));
    EXPECT_EQ(tab.GetTooltip(), u"New tip");
    EXPECT_EQ(tab.width, 0);
    tab.SetTooltip(u"");
    EXPECT_EQ(tab.GetTooltip(), u"");
}

// A tab carries two widths, one for its ordinary look and one for the bold text it has while
// current. The text sizes depend on the machine's fonts, so the checks compare widths with each
// other and with the padding instead of expecting exact numbers.
TEST(TabItemTest, MeasureCountsTheModifiedMarkAndGivesNothingWithoutCaption) {
    ASSERT_TRUE(EnsureGuiApplication());
    CQyBaseTab none(1, u"", u"tip");
    none.Measure(u"Tahoma", 13, 3);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.currentWidth, 0);

    CQyBaseTab tab(2, u"Layout1", u"");
    tab.Measure(u"Tahoma", 13, 3);
    // The padding: (13 * 10) / 8 = 16 around ordinary text, (13 * 10) / 7 + 3 = 21 around the bold text.
    EXPECT_GT(tab.width, 16);
    EXPECT_GT(tab.currentWidth, tab.width);
    const int plain = tab.width;
    tab.modified = true;
    EXPECT_EQ(tab.DisplayText(), u"Layout1*");
    // Setting the flag changes the displayed text at once, but the width is taken anew here to
    // include the asterisk.
    tab.Measure(u"Tahoma", 13, 3);
    EXPECT_GT(tab.width, plain);
}

TEST_F(TabStripTest, CreateGivesAChildOfTheStripHeightAndTheButtonsAtTheRightEnd) {
    MakeStrip(300, {});
    HWND window = strip_.Window();
    EXPECT_EQ(strip_.Create(0, 0, 50, host_), window) << "a second Create returns the window it has";
    EXPECT_EQ(GetParent(window), host_);
    VzRect r;
    ASSERT_TRUE(GetClientRect(window, &r));
    EXPECT_EQ(r.Width(), 300);
    EXPECT_EQ(r.Height(), 28);
    // The right 50 pixels belong to the buttons: 300 - 50 = 250, and after the resize 200 - 50 =
    // 150. The boxes are placed from the right end too, the close box 18 pixels from it: 282 in a
    // strip of 300, 182 in one of 200.
    EXPECT_EQ(strip_.TabAreaWidth(), 250);
    EXPECT_EQ(strip_.ScrollOffset(), -13);
    // (28 - 5 - 15) / 2 + 5 = 9
    EXPECT_EQ(strip_.ButtonBox(CQyCtrlTabs::kScrollLeft).left, 254);
    EXPECT_EQ(strip_.ButtonBox(CQyCtrlTabs::kScrollRight).left, 267);
    EXPECT_EQ(strip_.ButtonBox(CQyCtrlTabs::kClose).left, 282);
    EXPECT_EQ(strip_.ButtonBox(CQyCtrlTabs::kClose).top, 9);
    strip_.Resize(0, 0, 200);
    EXPECT_EQ(strip_.TabAreaWidth(), 150);
    EXPECT_EQ(strip_.ButtonBox(CQyCtrlTabs::kClose).left, 182);
    // Index 6 is the last colour the strip accepts; 7 and -1 are refused instead of being written
    // outside the range.
    EXPECT_FALSE(strip_.SetColor(7, 0));
    EXPECT_FALSE(strip_.SetColor(-1, 0));
    EXPECT_TRUE(strip_.SetColor(6, RGB(1, 2, 3)));
    EXPECT_EQ(strip_.GetColor(6), RGB(1, 2, 3));
}

// Membership goes by the tab object, not by its key. The stranger below has key 1 like a listed
// tab, yet HasTab and SelectTab refuse it, while FindTab searches by key.
TEST_F(TabStripTest, AddFindAndRefuseTabsAlreadyListed) {
    MakeStrip(300, {30, 30});
    CQyBaseTab* first = strip_.FindTab(1);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(strip_.AddTab(first));
    EXPECT_FALSE(strip_.AddTab(nullptr));
    EXPECT_EQ(strip_.TabCount(), 2u);
    EXPECT_EQ(strip_.FindTab(9), nullptr);
    CQyBaseTab stranger(1, u"x", u"");
    EXPECT_FALSE(strip_.HasTab(&stranger));
    EXPECT_FALSE(strip_.SelectTab(&stranger, false));
}

TEST_F(TabStripTest, LayoutScrollsTheCurrentTabIntoTheArea) {
    // Ten tabs of 40 pixels in a tab area of 150.
    MakeStrip(200, std::vector<int>(10, 40));
    struct Case {
        uint64_t key;
        int expectedOffset;
    };
    // Beyond the right end: its right edge ends 15 pixels inside the area (right - offset = 135).
    // Left of the area: its left edge starts 13 pixels from the strip's left edge.
    // Inside the area: the offset stays.
    const Case cases[] = {
        {8, 7 * 40 + 50 - 135},  // tab 8: left 280, right 330 (current width 50)
        {3, 80 - 13},            // tab 3: left 80
        {4, 80 - 13},            // tab 4 (left 120, right 170) lies inside after the last move
        {1, -13},                // the first tab: offset back to its start
    };
    // The order of the cases matters, as each starts from the offset the one before left. Tab 8
    // gives 330 - 135 = 195, from where tab 3 lies off to the left and pulls the offset to 67. Tab
    // 4 then shows from 53 to 103, inside the area, so nothing moves.
    for (const Case& c : cases) {
        ASSERT_TRUE(strip_.SelectTab(strip_.FindTab(c.key), false));
        EXPECT_EQ(strip_.ScrollOffset(), c.expectedOffset) << "tab " << c.key;
        const CQyBaseTab* tab = strip_.CurrentTab();
        // Tab 8 meets this limit exactly: 330 - 195 = 135 = 150 - 15.
        EXPECT_LE(tab->right - strip_.ScrollOffset(), strip_.TabAreaWidth() - 15);
        EXPECT_GE(tab->left - strip_.ScrollOffset(), -0);
    }
    // One tab is current here, so the row is 10 pixels longer than the ten ordinary widths.
    EXPECT_EQ(strip_.TotalWidth(), 10 * 40 + 10);
}

// The timer messages are sent straight to the window, so no real time passes and the count of
// ticks is exact. No tab is current, so the row is 400 wide, and its end is reached at offset 400
// - 150 = 250.
TEST_F(TabStripTest, HeldScrollRightSpeedsUpAndStopsAtTheEnd) {
    MakeStrip(200, std::vector<int>(10, 40));  // total 400, area 150
    HWND w = strip_.Window();
    std::vector<int> offsets;
    for (int tick = 0; tick < 40; ++tick) {
        SendMessage(w, WM_TIMER, CQyCtrlTabs::kScrollRightTimer, 0);
        offsets.push_back(strip_.ScrollOffset());
    }
    // Steps 1, 2, 3 ...: offsets -12, -10, -7, -3, 2 ...
    EXPECT_EQ(offsets[0], -12);
    EXPECT_EQ(offsets[1], -10);
    EXPECT_EQ(offsets[2], -7);
    EXPECT_EQ(offsets[3], -3);
    // It stops once the last tab's right edge reached the area's end; the last step may pass it.
    EXPECT_GE(offsets.back(), 400 - 150);
    EXPECT_FALSE(strip_.CanScrollRight());
    // A step is at most 50, so the last one can't carry the offset 50 or more past the end. With
    // steps growing by one, 22 ticks add 253 and reach 240; the 23rd adds 23 and ends at 263.
    EXPECT_LT(offsets.back(), 400 - 150 + 50);
    // Scrolling back never goes below -13.
    for (int tick = 0; tick < 40; ++tick)
        SendMessage(w, WM_TIMER, CQyCtrlTabs::kScrollLeftTimer, 0);
    // Forty ticks are more than enough for the way back, and their sum need not hit -13 exactly,
    // so the offset has to be held at that value.
    EXPECT_EQ(strip_.ScrollOffset(), -13);
    EXPECT_FALSE(strip_.CanScrollLeft());
}

TEST_F(TabStripTest, TheScrollStepStopsGrowingAtFifty) {
    // The row must be long enough that its end doesn't stop the scrolling first. Two hundred tabs
    // make 8000 pixels, with the end at 7850, while 60 ticks cover 1275 for steps 1 to 50 and 500
    // for ten more at 50, reaching 1762.
    MakeStrip(200, std::vector<int>(200, 40));
    for (int tick = 0; tick < 60; ++tick)
        SendMessage(strip_.Window(), WM_TIMER, CQyCtrlTabs::kScrollRightTimer, 0);
    EXPECT_EQ(strip_.ScrollStep(), 50);
    const int before = strip_.ScrollOffset();
    SendMessage(strip_.Window(), WM_TIMER, CQyCtrlTabs::kScrollRightTimer, 0);
    EXPECT_EQ(strip_.ScrollOffset() - before, 50);
}

// Here the timer is real: the press starts it and takes the mouse capture, and its ticks arrive
// while events are pumped.
TEST_F(TabStripTest, PressingAndReleasingScrollRightRunsTheTimerUntilTheRelease) {
    MakeStrip(200, std::vector<int>(10, 40));
    HWND w = strip_.Window();
    const VzRect box = strip_.ButtonBox(CQyCtrlTabs::kScrollRight);
    Move(box.left + 4, box.top + 4);
    ASSERT_EQ(strip_.HoveredButton(), CQyCtrlTabs::kScrollRight);
    EXPECT_EQ(CQyCtrlTabs::TooltipText(), u"Scroll right");
    ASSERT_TRUE(TestMouse(w, WM_LBUTTONDOWN, box.left + 4, box.top + 4, MK_LBUTTON));
    // The wait ends as soon as the strip has scrolled; the long deadline only keeps a busy machine's delays
    // from failing the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Starting from -13, five ticks (1 + 2 + 3 + 4 + 5 = 15) bring the offset to 2 and end the
    // loop.
    while (strip_.ScrollOffset() < 0 && std::chrono::steady_clock::now() < deadline)
        ProcessPendingEvents();
    EXPECT_GE(strip_.ScrollOffset(), 0) << "the held button scrolls by its timer";
    // Released outside the strip: the capture still brings the release, which stops the scrolling.
    ASSERT_TRUE(TestMouse(w, WM_LBUTTONUP, box.left + 4, 60));
    // The release puts the step back to 1, so the next press starts slowly again.
    EXPECT_EQ(strip_.ScrollStep(), 1);
    const int stopped = strip_.ScrollOffset();
    // A timer left running would tick during these rounds and move the offset.
    for (int i = 0; i < 20; ++i)
        ProcessPendingEvents();
    EXPECT_EQ(strip_.ScrollOffset(), stopped);
    EXPECT_NE(GetCapture(), w);
}

// Two tabs of 30 take 60 of the 250 pixels, so there is nothing to scroll and the scroll boxes
// don't even count as hovered. The close box stays active, including its top left pixel.
TEST_F(TabStripTest, WithAllTabsFittingTheScrollBoxesDoNothing) {
    MakeStrip(300, {30, 30});
    ASSERT_FALSE(strip_.Overflows());
    for (int button : {CQyCtrlTabs::kScrollLeft, CQyCtrlTabs::kScrollRight}) {
        const VzRect box = strip_.ButtonBox(button);
        Move(box.left + 4, box.top + 4);
        EXPECT_EQ(strip_.HoveredButton(), CQyCtrlTabs::kNoButton);
        ASSERT_TRUE(TestMouse(strip_.Window(), WM_LBUTTONDOWN, box.left + 4, box.top + 4, MK_LBUTTON));
        ASSERT_TRUE(TestMouse(strip_.Window(), WM_LBUTTONUP, box.left + 4, box.top + 4));
        EXPECT_EQ(strip_.ScrollOffset(), -13);
    }
    const VzRect close = strip_.ButtonBox(CQyCtrlTabs::kClose);
    Move(close.left, close.top);
    EXPECT_EQ(strip_.HoveredButton(), CQyCtrlTabs::kClose);
    EXPECT_EQ(CQyCtrlTabs::TooltipText(), u"Close");
    // The first tab starts at window x 13, so x 10 lies on neither a tab nor a button; moving
    // there must clear the hovered button.
    Move(10, MidY());
    EXPECT_EQ(strip_.HoveredButton(), CQyCtrlTabs::kNoButton);
}

TEST_F(TabStripTest, ClickingATabAsksTheOwnerAndHoveringLoadsItsTooltip) {
    MakeStrip(300, {40, 40, 40});
    ASSERT_TRUE(strip_.SelectTab(strip_.FindTab(1), false));
    strip_.FindTab(2)->SetTooltip(u"Second layout");

    Move(XOf(2), MidY());
    EXPECT_TRUE(strip_.FindTab(2)->hover);
    EXPECT_EQ(CQyCtrlTabs::TooltipText(), u"Second layout");

    strip_.allowSelect = false;
    Click(XOf(2), MidY());
    // Just the click is recorded; the direct selection of tab 1 above didn't ask.
    EXPECT_EQ(strip_.selectAsked, (std::vector<uint64_t>{2}));
    EXPECT_EQ(CurrentKey(strip_), 1u) << "the owner refused";

    strip_.allowSelect = true;
    Click(XOf(3), MidY());
    EXPECT_EQ(CurrentKey(strip_), 3u);

    // A click on the current tab does nothing, not even ask.
    strip_.selectAsked.clear();
    Click(XOf(3), MidY());
    EXPECT_TRUE(strip_.selectAsked.empty());
    EXPECT_EQ(CurrentKey(strip_), 3u);
}

// The strip holds the clicked tab while it asks, and the owner replaces every tab during that
// question. The strip must notice this and not make the old tab current after the answer.
TEST_F(TabStripTest, AnOwnerThatRebuildsTheTabsWhileAnsweringKeepsItsOwnChoice) {
    MakeStrip(300, {40, 40, 40});
    ASSERT_TRUE(strip_.SelectTab(strip_.FindTab(1), false));
    strip_.rebuildOnSelect = true;
    Click(XOf(2), MidY());
    ASSERT_EQ(strip_.TabCount(), 3u);
    EXPECT_EQ(strip_.FindTab(1)->GetCaption(), u"Rebuilt");
    EXPECT_EQ(CurrentKey(strip_), 2u);
    // Compares by object: the current tab must be one of the rebuilt ones, which a matching key
    // alone wouldn't show.
    EXPECT_TRUE(strip_.HasTab(strip_.CurrentTab()));
    // The three original tabs were reported once, by the owner's ClearTabs; the strip removed none
    // of the new ones.
    EXPECT_EQ(strip_.removed, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(TabStripTest, TheCloseButtonFollowsTheOwnersAnswers) {
    struct Case {
        const char* name;
        bool handled;
        bool allowClose;
        uint64_t currentBefore;
        std::vector<uint64_t> keysAfter;
        uint64_t currentAfter;
    };
    // The heir is the tab after the closed one, or the one before it when the last is closed:
    // closing 2 of 1, 2, 3 leaves 3 current, closing 3 leaves 2.
    const Case cases[] = {
        {"handled by the owner", true, true, 2, {1, 2, 3}, 2},
        {"close refused", false, false, 2, {1, 2, 3}, 2},
        {"closed, the next takes over", false, true, 2, {1, 3}, 3},
        {"the last closed, the previous takes over", false, true, 3, {1, 2}, 2},
    };
    MakeStrip(300, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStrip& strip = strip_;
        // Earlier cases may have removed a tab, so each starts with a new set of three. Their
        // measured widths don't matter, as the close box is placed from the strip's right end.
        strip.ClearTabs();
        for (uint64_t k = 1; k <= 3; ++k)
            strip.AddTab(new CQyBaseTab(k, u"T", u""));
        strip.SelectTab(strip.FindTab(c.currentBefore), false);
        strip.closeHandled = c.handled;
        strip.allowClose = c.allowClose;
        const VzRect close = strip.ButtonBox(CQyCtrlTabs::kClose);
        Click(close.left + 5, close.top + 5);
        std::vector<uint64_t> keys;
        for (CQyBaseTab* t = strip.FirstTab(); t; t = strip.NextTab(t))
            keys.push_back(t->GetId());
        EXPECT_EQ(keys, c.keysAfter);
        EXPECT_EQ(CurrentKey(strip), c.currentAfter);
    }
    // The owner hears of the button in all four cases, before it is settled whether a tab may
    // close.
    EXPECT_EQ(strip_.closeButtonCalls, 4);
}

TEST_F(TabStripTest, RemoveTabHandsOverOrLeavesNoCurrentTab) {
    MakeStrip(300, {40, 40});
    // A null argument stands for the current tab, and the call fails when there is none.
    EXPECT_FALSE(strip_.RemoveTab(nullptr)) << "no current tab to remove";
    strip_.SelectTab(strip_.FindTab(1), false);
    strip_.allowSelect = false;
    EXPECT_TRUE(strip_.RemoveTab(nullptr));
    EXPECT_EQ(strip_.TabCount(), 1u);
    // The removal itself stands even though the heir is refused: tab 1 is gone, tab 2 remains and
    // no tab is current.
    EXPECT_EQ(strip_.CurrentTab(), nullptr) << "the owner refused the heir";
    strip_.allowClose = false;
    EXPECT_FALSE(strip_.RemoveTab(strip_.FindTab(2)));
    EXPECT_EQ(strip_.TabCount(), 1u);
}

// The press selects and the release reports, with the point converted to screen coordinates. The
// strip remembers the press, so a second release without one isn't passed on.
TEST_F(TabStripTest, ARightClickSelectsTheTabAndTellsTheOwnerWhereItEnded) {
    MakeStrip(300, {40, 40, 40});
    strip_.SelectTab(strip_.FindTab(1), false);
    HWND w = strip_.Window();
    const int x = XOf(3), y = MidY();
    Move(x, y);
    ASSERT_TRUE(TestMouse(w, WM_RBUTTONDOWN, x, y));
    EXPECT_EQ(CurrentKey(strip_), 3u);
    ASSERT_TRUE(TestMouse(w, WM_RBUTTONUP, x, y));
    EXPECT_EQ(strip_.rightClicks, (std::vector<uint64_t>{3}));
    VzPoint expected{x, y};
    ClientToScreen(w, &expected);
    EXPECT_EQ(strip_.rightClickPoint.x, expected.x);
    EXPECT_EQ(strip_.rightClickPoint.y, expected.y);
    // A release without a press on the strip tells nothing.
    ASSERT_TRUE(TestMouse(w, WM_RBUTTONUP, x, y));
    EXPECT_EQ(strip_.rightClicks.size(), 1u);

    // The command number is the low word of wParam and reaches the owner unchanged.
    SendMessage(w, WM_COMMAND, MAKEWPARAM(516, 0), 0);
    EXPECT_EQ(strip_.commands, (std::vector<int>{516}));
}

TEST_F(TabStripTest, ClearTabsTellsTheOwnerOfEachAndLeavesNoCurrentTab) {
    MakeStrip(300, {40, 40});
    strip_.SelectTab(strip_.FindTab(2), false);
    strip_.ClearTabs();
    EXPECT_EQ(strip_.removed, (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(strip_.TabCount(), 0u);
    EXPECT_EQ(strip_.CurrentTab(), nullptr);
    // Window x 30 was inside the first tab, which spanned 13 to 53, so a leftover hit area or tab
    // pointer would show up here.
    Click(30, MidY());  // nothing to hit
}

TEST_F(TabStripTest, PaintShowsCardsBaseLineCurrentTabAndButtons) {
    MakeStrip(300, {60, 60, 60});
    // The fills differ from the white background and from the black base line, so each pixel read
    // below tells which part was painted there.
    strip_.SetColor(CQyCtrlTabs::kTabFill, RGB(247, 240, 233));
    strip_.SetColor(CQyCtrlTabs::kTabOutline, RGB(40, 40, 40));
    strip_.SetColor(CQyCtrlTabs::kCurrentFill, RGB(240, 240, 240));
    strip_.SelectTab(strip_.FindTab(2), false);
    const VzBitmap picture = Painted();
    ASSERT_EQ(picture.Width(), 300);
    ASSERT_EQ(picture.Height(), 28);
    // Converts a stored bitmap pixel to a COLORREF, so that it can be compared with RGB values.
    auto at = [&](int x, int y) { return VzBitmap::ToColor(picture.Row(y)[x]); };
    const CQyBaseTab* first = strip_.FindTab(1);
    const int off = strip_.ScrollOffset();
    EXPECT_EQ(at(5, 10), RGB(255, 255, 255)) << "left of the first card: background";
    EXPECT_EQ(at(first->left - off + 10, 12), RGB(247, 240, 233)) << "inside an ordinary card";
    EXPECT_EQ(at(XOf(2), 2), RGB(240, 240, 240)) << "the margin band above the base line";
    EXPECT_EQ(at(5, 5), RGB(0, 0, 0)) << "the base line";
    EXPECT_EQ(at(299, 20), RGB(0, 0, 0)) << "the base line's frame on the right edge";
    // The current card reaches below the ordinary ones: tab height + 3 from the base line.
    const int currentMid = XOf(2);
    // Row 23 lies between the two lower edges: the current card still fills it, while the ordinary
    // card has ended and the background shows.
    EXPECT_EQ(at(currentMid - 20, 23), RGB(240, 240, 240));
    EXPECT_EQ(at(first->left - off + 10, 23), RGB(255, 255, 255));
    // The close glyph's first set pixel: row 1, bit 7 at (box x + 3, box y + 3).
    const VzRect close = strip_.ButtonBox(CQyCtrlTabs::kClose);
    EXPECT_EQ(at(close.left + 3, close.top + 3), RGB(0, 0, 0));
    EXPECT_EQ(at(close.left + 3, close.top + 2), RGB(255, 255, 255));
    SaveScreenshot(strip_.Window(), "tab_strip");
}

TEST_F(TabStripTest, HoverColourLightensOrDarkensTheFill) {
    MakeStrip(300, {60});
    struct Case {
        COLORREF fill, hover;
    };
    // Lightening adds 10, 12 and 13 to red, green and blue, each held at 255: (247, 240, 233)
    // gives (255, 252, 246). Darkening takes off 11, 12 and 13: (250, 250, 250) gives (239, 238,
    // 237). Green decides which is used; 243 is the highest value that can take its 12 without
    // passing 255.
    const Case cases[] = {
        {RGB(245, 241, 211), RGB(255, 253, 224)},
        {RGB(247, 240, 233), RGB(255, 252, 246)},
        {RGB(250, 250, 250), RGB(239, 238, 237)},  // near white: darkened
        {RGB(250, 240, 250), RGB(255, 252, 255)},  // green not above 243: lightened and capped
    };
    for (const Case& c : cases) {
        strip_.SetColor(CQyCtrlTabs::kTabFill, c.fill);
        Move(XOf(1), MidY());
        ASSERT_TRUE(strip_.FindTab(1)->hover);
        const VzBitmap picture = Painted();
        // Read 20 pixels left of the card's middle, 10 inside its left edge, because the check
        // holds just where the caption doesn't cover the fill.
        EXPECT_EQ(VzBitmap::ToColor(picture.Row(12)[XOf(1) - 20]), c.hover);
    }
}

TEST_F(TabStripTest, TheStripOutlivesItsWindowAndTheWindowItsHeldTimer) {
    auto* strip = new RecordingStrip();
    strip->SetMetrics();
    ASSERT_NE(strip->Create(0, 0, 200, host_), nullptr);
    // Every tab measures more than its padding of 16, so ten exceed the area of 150 whatever the
    // font. Without that overflow the scroll box would ignore the press and no timer would run.
    for (uint64_t k = 1; k <= 10; ++k)
        strip->AddTab(new CQyBaseTab(k, u"Layout", u""));
    const VzRect box = strip->ButtonBox(CQyCtrlTabs::kScrollRight);
    ASSERT_TRUE(TestMouse(strip->Window(), WM_MOUSEMOVE, box.left + 2, box.top + 2));
    ASSERT_TRUE(TestMouse(strip->Window(), WM_LBUTTONDOWN, box.left + 2, box.top + 2, MK_LBUTTON));
    HWND window = strip->Window();
    delete strip;  // with its timer running
    EXPECT_FALSE(IsWindow(window));
    // Any tick still queued for the deleted strip would be delivered here.
    ProcessPendingEvents();

    // The opposite order: the host destroys the strip's window while the strip lives on. The strip
    // must then report no window, and still accept a resize and a selection.
    RecordingStrip orphan;
    ASSERT_NE(orphan.Create(0, 0, 200, host_), nullptr);
    orphan.AddTab(new CQyBaseTab(1, u"Model", u""));
    TestDestroyHostWidget(host_);
    // Keeps TearDown from destroying the host a second time.
    host_ = nullptr;
    EXPECT_EQ(orphan.Window(), nullptr);
    orphan.Resize(0, 0, 100);
    EXPECT_TRUE(orphan.SelectTab(orphan.FindTab(1), true));
}

}  // namespace

namespace {

// The view's strip as a user sees it: measured captions, a modified layout, more tabs than fit and the
// pointer on the scroll-right button (saved for people to look at when screenshots are asked for).
TEST_F(TabStripTest, AnOverflowingStripWithMeasuredCaptions) {
    strip_.SetMetrics();
    strip_.SetFrames(false, true);
    strip_.SetColor(CQyCtrlTabs::kTabFill, RGB(247, 240, 233));
    strip_.SetColor(CQyCtrlTabs::kTabOutline, RGB(40, 40, 40));
    strip_.SetColor(CQyCtrlTabs::kCurrentFill, RGB(240, 240, 240));
    ASSERT_NE(strip_.Create(0, 10, 360, host_), nullptr);
    const char16_t* names[] = {u"Model", u"Ground floor", u"First floor", u"Roof plan", u"Sections", u"Details"};
    for (uint64_t k = 0; k < 6; ++k) {
        auto* tab = new CQyBaseTab(k + 1, names[k], u"");
        // Set before AddTab, which measures the tab, so that the width of "First floor*" includes
        // the asterisk.
        tab->modified = k == 2;
        ASSERT_TRUE(strip_.AddTab(tab));
        EXPECT_GT(tab->width, 16) << "measured with its caption";
    }
    ASSERT_TRUE(strip_.SelectTab(strip_.FindTab(3), false));
    // Needed for the hover below, since a scroll box in a strip without overflow doesn't react.
    ASSERT_TRUE(strip_.Overflows());
    const VzRect box = strip_.ButtonBox(CQyCtrlTabs::kScrollRight);
    Move(box.left + 3, box.top + 3);
    EXPECT_EQ(strip_.HoveredButton(), CQyCtrlTabs::kScrollRight);
    // The button boxes are 15 pixels high, so the row read next, top + 14, is the last one of the
    // box.
    const VzBitmap picture = Painted();
    // The raised frame of the hovered button: its bottom edge black.
    EXPECT_EQ(VzBitmap::ToColor(picture.Row(box.top + 14)[box.left + 5]), RGB(0, 0, 0));
    SaveScreenshot(strip_.Window(), "tab_strip_overflow");
}

}  // namespace

namespace {

// Pumps events until the tooltip shows `text` or a minute passed (a deadline only a hang reaches: the
// tooltip shows after a rest of about a second).
bool ToolTipShows(const std::u16string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // Waiting has to go through the event loop, because the strip's tooltip comes up while
        // events are handled; a plain sleep would hold it back.
        ProcessPendingEvents();
        if (ShownToolTipText() == text)
            return true;
    }
    return false;
}

TEST_F(TabStripTest, TheTooltipShowsAfterARestAndFollowsThePointer) {
    MakeStrip(300, {60, 60});
    strip_.FindTab(1)->SetTooltip(u"Model space");
    // MakeStrip gives every tab the tooltip "Tip", so this one has to be cleared to have a tab
    // without any.
    strip_.FindTab(2)->SetTooltip(u"");
    Move(XOf(1), MidY());
    EXPECT_FALSE(CQyCtrlTabs::TooltipShown()) << "not before the delay";
    ASSERT_TRUE(ToolTipShows(u"Model space"));
    EXPECT_TRUE(CQyCtrlTabs::TooltipShown());
    // Once shown it changes at once for the next part under the pointer.
    const VzRect close = strip_.ButtonBox(CQyCtrlTabs::kClose);
    Move(close.left + 2, close.top + 2);
    // Read without pumping events in between, so the change must happen within the mouse move
    // itself.
    EXPECT_EQ(ShownToolTipText(), u"Close");
    // A tab without a tooltip hides it; so does the pointer leaving the strip.
    Move(XOf(2), MidY());
    EXPECT_FALSE(CQyCtrlTabs::TooltipShown());
    Move(XOf(1), MidY());
    // Once hidden, the tooltip needs a new rest before it shows again, so the test waits as it did
    // the first time.
    ASSERT_TRUE(ToolTipShows(u"Model space"));
    SendMessage(strip_.Window(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(CQyCtrlTabs::TooltipShown());
    EXPECT_EQ(ShownToolTipText(), u"");
}

}  // namespace

namespace {

TEST_F(TabStripTest, TabsPointingUpStandOnABaseLineNearTheBottom) {
    // The direction is set before the strip's window is created and its tabs are laid out.
    strip_.SetTabsPointUp(true);
    MakeStrip(300, {60, 60});
    // The ordinary fill is left as it is, so the card check below also covers its default,
    // RGB(245, 241, 211).
    strip_.SetColor(CQyCtrlTabs::kCurrentFill, RGB(240, 240, 240));
    strip_.SelectTab(strip_.FindTab(1), false);
    const VzBitmap picture = Painted();
    auto at = [&](int x, int y) { return VzBitmap::ToColor(picture.Row(y)[x]); };
    const int h = strip_.StripHeight();
    // The picture of the downward strip turned over: with a height of 28 the base line is at row
    // 22, the margin band lies below it, and the cards rise from it. At row 4 the current card is
    // still filled while the ordinary one has already ended.
    EXPECT_EQ(at(5, h - 5 - 1), RGB(0, 0, 0)) << "the base line";
    EXPECT_EQ(at(XOf(2), h - 2), RGB(240, 240, 240)) << "the margin band below it";
    EXPECT_EQ(at(XOf(2), 12), RGB(245, 241, 211)) << "an ordinary card above it";
    EXPECT_EQ(at(XOf(2), 4), RGB(255, 255, 255)) << "above the ordinary card's free edge";
    EXPECT_EQ(at(XOf(1) - 15, 4), RGB(240, 240, 240)) << "the current card reaches higher";
    SaveScreenshot(strip_.Window(), "tab_strip_up");
}

}  // namespace
