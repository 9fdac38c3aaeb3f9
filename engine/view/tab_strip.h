#pragma once

// The engine's tab strip: a row of tabs drawn as cards with cut corners hanging from a base line (or
// standing on it), the current tab in bold on top of the others, two scroll buttons and a close button at
// the right end. The strip owns its tabs and asks its owner, through six virtual operations, before a tab
// becomes current or is closed; the view derives its layout tabs from it.
//
// Coordinates: each tab has a left and right x in the strip's "tab space", where the first tab starts at
// 0; the scroll offset maps tab space to the window (window x = tab x - offset). The offset starts at -13,
// so the first tab sits 13 pixels from the strip's left edge, and never goes below -13.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/qy_list.h"
#include "foundation/qy_object.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

// One tab. Its key is the owner's identifier for the tab (the view uses the block's object id).
class CQyBaseTab : public CQyObject {
public:
    static constexpr size_t kMaxCaption = 64;
    static constexpr size_t kMaxTooltip = 256;

    // Texts longer than their limits are cut.
    CQyBaseTab(uint64_t key, std::u16string_view caption, std::u16string_view tooltip, void* userData = nullptr);

    const std::u16string& GetCaption() const { return caption_; }
    const std::u16string& GetTooltip() const { return tooltip_; }
    // Replaces caption and tooltip (an empty text keeps the old one) and forgets the measured widths.
    void SetTexts(std::u16string_view caption, std::u16string_view tooltip);
    void SetTooltip(std::u16string_view tooltip);
    // The text as the strip shows it: the caption with "*" appended while the tab is modified.
    std::u16string DisplayText() const;

    // Measures both widths with the face at height `fontHeight`; `extra` widens the current form. A tab
    // without caption measures 0 and takes no room.
    void Measure(std::u16string_view face, int fontHeight, int extra);

    int32_t width = 0;         // ordinary width
    int32_t currentWidth = 0;  // width while current (bold text, wider card)
    int32_t left = 0;          // in tab space, set by the strip's layout
    int32_t right = 0;
    bool modified = false;     // shown with "*" appended; measure again after changing it
    bool hover = false;
    void* userData = nullptr;  // the owner's pointer (the view keeps the block)

private:
    std::u16string caption_;
    std::u16string tooltip_;
};

class CQyCtrlTabs {
public:
    // Colour indexes for SetColor.
    enum ColorIndex : int {
        kBackground = 0,
        kTabFill = 1,
        kTabOutline = 2,
        kTabText = 3,
        kCurrentFill = 4,
        kCurrentOutline = 5,  // also the base line
        kCurrentText = 6,
        kColorCount = 7,
    };
    // Buttons at the right end; kNoButton when the pointer is over none.
    enum Button : int { kNoButton = -1, kScrollLeft = 0, kScrollRight = 1, kClose = 2 };
    // Timers of the held scroll buttons.
    static constexpr uintptr_t kScrollLeftTimer = 101;
    static constexpr uintptr_t kScrollRightTimer = 102;
    // The tooltip shows this long after the pointer came to rest on a tab or a button.
    static constexpr uintptr_t kTooltipTimer = 103;
    static constexpr unsigned kTooltipDelay = 500;
    static constexpr int kMinOffset = -13;
    static constexpr int kMaxScrollStep = 50;
    static constexpr int kButtonAreaWidth = 50;
    static constexpr int kButtonBoxWidth = 13;
    static constexpr int kButtonBoxHeight = 14;
    static constexpr size_t kMaxButtonTip = 31;
    static constexpr size_t kMaxFontFace = 31;

    CQyCtrlTabs();
    virtual ~CQyCtrlTabs();  // destroys the window and deletes the tabs
    CQyCtrlTabs(const CQyCtrlTabs&) = delete;
    CQyCtrlTabs& operator=(const CQyCtrlTabs&) = delete;

    // ---- The owner's answers, in slot order ----
    // Called for each tab when all tabs are cleared.
    virtual void OnTabRemoved(CQyBaseTab* tab) = 0;
    // May the tab be removed?
    virtual bool CanCloseTab(CQyBaseTab* tab) = 0;
    // May the tab become current? The owner may change the strip's tabs while answering (the view rebuilds
    // them when it shows another block); the strip checks its tabs again afterwards.
    virtual bool CanSelectTab(CQyBaseTab* tab) = 0;
    // The close button was pressed on the current tab (may be null): true when the owner handled it.
    virtual bool OnCloseButton(CQyBaseTab* tab) = 0;
    // A right click ended on the strip: the current tab (may be null) and the pointer on the screen.
    virtual void OnTabRightClick(CQyBaseTab* tab, VzPoint screenPoint) = 0;
    // A WM_COMMAND reached the strip's window; `command` is its low word.
    virtual void OnCommand(int command) = 0;

    // ---- Window ----
    // Makes the strip's window, a visible child of `parent` at (x, y), `width` wide and StripHeight() high.
    // Returns the existing window when there is one; null when it cannot be made.
    HWND Create(int x, int y, int width, HWND parent);
    HWND Window() const { return window_; }
    // Moves the strip, keeps its width and places the buttons at its right end.
    void Resize(int x, int y, int width);

    // ---- Appearance (before or after Create) ----
    void SetButtonTips(std::u16string_view scrollLeft, std::u16string_view scrollRight, std::u16string_view close);
    // False for an index outside 0..6.
    bool SetColor(int index, COLORREF color);
    COLORREF GetColor(int index) const;
    // The view's layout: top margin 5 with the other values at their defaults (strip height 28).
    void SetMetrics();
    void SetFrames(bool outerFrame, bool baseLineFrame);
    void SetTabsPointUp(bool up);
    void ShowCloseButton(bool show);

    // ---- Tabs ----
    // Appends a tab (the strip owns it from then on) and measures it. False for null or a tab already listed.
    bool AddTab(CQyBaseTab* tab);
    // Makes a listed tab current (asking the owner first when `askOwner`) and lays the strip out.
    bool SelectTab(CQyBaseTab* tab, bool askOwner);
    // Removes and deletes a tab (null: the current one) when the owner allows; a removed current tab hands
    // over to the next tab (the previous for the last one), with the owner asked. False when refused.
    bool RemoveTab(CQyBaseTab* tab);
    // OnTabRemoved for every tab, then deletes them all; no tab is current.
    void ClearTabs();
    CQyBaseTab* FindTab(uint64_t key) const;
    bool HasTab(const CQyBaseTab* tab) const;
    CQyBaseTab* CurrentTab() const { return current_; }
    // Makes a listed tab current without asking anyone (the owner's own choice); call Layout after it.
    bool SetCurrentTab(CQyBaseTab* tab);
    CQyBaseTab* FirstTab() const { return static_cast<CQyBaseTab*>(tabs_.GetFirst()); }
    CQyBaseTab* NextTab(const CQyBaseTab* tab) const { return static_cast<CQyBaseTab*>(tabs_.GetNext(tab)); }
    size_t TabCount() const { return tabs_.Count(); }
    // Places the tabs in tab space and scrolls the current one into view; asks for a repaint.
    void Layout();

    // ---- State, for owners and tests ----
    int TopMargin() const { return topMargin_; }
    int TabHeight() const { return tabHeight_; }
    int StripHeight() const { return topMargin_ + tabHeight_ + lowerMargin1_ + lowerMargin2_; }
    int StripWidth() const { return stripWidth_; }
    int TabAreaWidth() const { return tabAreaWidth_; }
    int ScrollOffset() const { return offset_; }
    int TotalWidth() const { return totalWidth_; }
    int ScrollStep() const { return scrollStep_; }
    int HoveredButton() const { return hoveredButton_; }
    bool CanScrollLeft() const { return offset_ >= kMinOffset + 1; }
    bool CanScrollRight() const { return tabAreaWidth_ < totalWidth_ - offset_; }
    bool Overflows() const { return CanScrollLeft() || CanScrollRight(); }
    // The box of a button in strip coordinates.
    VzRect ButtonBox(int button) const;
    // The tab under strip x, null when none.
    CQyBaseTab* TabAt(int x) const;
    // The text the strip's tooltip shows now (shared by every strip of the process), and whether it shows.
    static const std::u16string& TooltipText();
    static bool TooltipShown();

    // Draws the whole strip as its window shows it.
    void Paint(VzDC& dc);

private:
    static intptr_t WindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void OnMouseMove(int x, int y);
    void OnMouseLeave();
    void OnLeftDown(int x, int y);
    void OnLeftUp();
    void OnScrollTimer(uintptr_t id);
    void PressCloseButton();
    void StopScrolling();
    // Loads the text for the part under the pointer: a shown tooltip changes at once, a hidden one shows
    // after the delay; an empty text hides it.
    void UpdateTooltip(std::u16string_view text);
    void ShowTooltipNow();
    void HideTooltip();
    void Invalidate();
    VzFontSpec TabFont(bool bold) const;
    COLORREF HoverColor() const;
    void PaintTab(VzDC& dc, const CQyBaseTab& tab, bool current);
    void PaintButtons(VzDC& dc);

    HWND window_ = nullptr;
    bool outerFrame_ = true;
    bool baseLineFrame_ = true;
    int topMargin_ = 0;
    int tabHeight_ = 17;
    int lowerMargin1_ = 3;  // also the extra length and width of the current tab
    int lowerMargin2_ = 3;
    int textOffset_ = 1;
    int currentTextOffset_ = 3;
    int fontHeight_ = 13;
    int stripWidth_ = 0;
    int offset_ = kMinOffset;
    int tabAreaWidth_ = -kButtonAreaWidth;
    int totalWidth_ = 0;
    bool tabsPointUp_ = false;
    std::u16string fontFace_ = u"Tahoma";
    CQyBaseTab* tooltipTab_ = nullptr;  // the tab whose tooltip text is loaded
    VzPoint pointer_;                   // the last pointer position, strip coordinates
    VzPoint buttonPos_[3] = {};
    int hoveredButton_ = kNoButton;
    bool buttonPressed_ = false;
    int scrollStep_ = 1;
    std::u16string buttonTips_[3] = {u"Scroll left", u"Scroll right", u"Close"};
    bool rightButtonDown_ = false;
    bool closeButtonShown_ = true;
    CQyList tabs_;
    CQyBaseTab* current_ = nullptr;
    // Counts the tabs removed: an owner that rebuilds the tabs while answering may get new tabs at the
    // addresses of the old ones, so the tab asked about is known gone by this count, not by its address.
    uint64_t removals_ = 0;
    COLORREF colors_[kColorCount] = {RGB(255, 255, 255), RGB(245, 241, 211), RGB(0, 0, 0), RGB(0, 0, 0),
                                     RGB(200, 200, 200), RGB(0, 0, 0),       RGB(0, 0, 0)};
};
