#pragma once

// The layout tabs along the bottom edge of a view: the tab strip set up as views show it, which hands the
// strip's questions to its owner view. Tabs cannot be closed; selecting a tab is the view's decision (it
// shows the block the tab stands for, or asks its host), and a right click is the view's too.

#include <cstdint>
#include <string_view>

#include "view/tab_strip.h"

// What the view answers for its layout tabs.
class VzLayoutTabsOwner {
public:
    // May the tab become current? The view shows the tab's block and answers whether it switched; it may
    // rebuild the tabs meanwhile.
    virtual bool OnTabSelecting(CQyBaseTab* tab) = 0;
    // A right click on the strip (the view opens its layouts manager).
    virtual bool OnTabRightClick() = 0;

protected:
    ~VzLayoutTabsOwner() = default;
};

class CWndTabs : public CQyCtrlTabs {
public:
    // The view's appearance: no outer frame, the base line framed, the close button shown, top margin 5
    // (strip height 28), its colours and the button tips of the engine's language.
    explicit CWndTabs(VzLayoutTabsOwner* owner);

    // Stops handing questions to the owner (an owner that goes away while the strip lives on).
    void DetachOwner() { owner_ = nullptr; }

    // The view's frame colours for the tab texts, the current tab's outline with the base line, and the
    // current tab's text.
    void SetFrameColors(COLORREF text, COLORREF currentOutline, COLORREF currentText);

    // Appends a tab for `id` (texts cut to 64 and 256 characters) and measures it. False when a tab with
    // the id is there already (the strip is left as it was).
    bool AddTabFor(uint64_t id, std::u16string_view text, std::u16string_view tooltip, void* data);
    // Makes the tab with the id current, without asking the owner, and lays the strip out. False when no
    // tab has the id.
    bool SelectTabById(uint64_t id);

    void OnTabRemoved(CQyBaseTab* tab) override;
    bool CanCloseTab(CQyBaseTab* tab) override;
    bool CanSelectTab(CQyBaseTab* tab) override;
    bool OnCloseButton(CQyBaseTab* tab) override;
    void OnTabRightClick(CQyBaseTab* tab, VzPoint screenPoint) override;
    void OnCommand(int command) override;

private:
    VzLayoutTabsOwner* owner_;
};
