// The layout tabs along the bottom edge of a view: one tab for model space and one for each layout of the
// drawing shown. Clicking a tab shows its block; a view without a block (its host manages the tabs through
// the exports) asks the host instead. The strip lives as long as the view.

#include <algorithm>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events_view.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

// Strips whose view was deleted while one of the strip's own notifications ran: the strip still has to
// return from it, so it is freed later, outside any notification.
std::vector<std::unique_ptr<CWndTabs>>& RetiredStrips() {
    static std::vector<std::unique_ptr<CWndTabs>> strips;
    return strips;
}

// Strip notifications running in any view: retired strips are freed only when none runs.
int runningNotifications = 0;

// The layouts manager (run on a right click of the strip).
constexpr int32_t kLayoutsManagerCommand = 516;

// Colour 3 (tab text), 5 (the current tab's outline, the frame line) and 6 (the current tab's text).
constexpr COLORREF kTabTextColor = 0x000000;
constexpr COLORREF kCurrentTabTextColor = 0x000000;

}  // namespace

bool VzWindow::CreateTabs(HWND parent) {
    if (runningNotifications == 0)
        RetiredStrips().clear();
    if (!HasTabStrip())
        return true;
    tabs_ = std::make_unique<CWndTabs>(this);
    tabs_->SetFrameColors(kTabTextColor, kFrameLine, kCurrentTabTextColor);
    if (!tabs_->Create(placeX_, placeY_ + placeHeight_ - tabs_->StripHeight(), std::max(placeWidth_, 0), parent))
        return false;
    tabs_->Layout();
    return true;
}

void VzWindow::DestroyTabs() {
    if (!tabs_)
        return;
    if (tabCallbacks_ > 0) {
        // The strip is inside one of its notifications to this view: it lives on, hidden and without an
        // owner, until the next view is made.
        tabs_->DetachOwner();
        if (HWND w = tabs_->Window(); w && IsWindow(w))
            ShowWindow(w, SW_HIDE);
        RetiredStrips().push_back(std::move(tabs_));
        return;
    }
    tabs_.reset();
}

void VzWindow::OnTabStripPlaced(const VzRect& rect) {
    if (tabs_)
        tabs_->Resize(rect.left, rect.top, rect.Width());
}

void VzWindow::BeginTabNotification() {
    ++tabCallbacks_;
    ++runningNotifications;
}

void VzWindow::EndTabNotification() {
    // A host that deleted the view meanwhile: the view goes when the caller's hold ends, the strip must
    // outlive the notification it is in.
    if (deletePending_)
        DestroyTabs();
    --tabCallbacks_;
    --runningNotifications;
}

bool VzWindow::OnTabSelecting(CQyBaseTab* tab) {
    if (!tab)
        return false;
    InUse inUse(this);
    BeginTabNotification();
    bool result = false;
    if (VzDbBlock* shown = LiveBlock()) {
        VzDbBlock* block = drawing_->Blocks().FindBlockById(tab->GetId());
        result = block && block != shown && SetBlock(block, false);
    } else {
        result = FireWndTab(this, tab->GetId());
    }
    EndTabNotification();
    return result;
}

bool VzWindow::OnTabRightClick() {
    InUse inUse(this);
    BeginTabNotification();
    if (LiveBlock()) {
        OnCommand(kLayoutsManagerCommand);
        if (!deletePending_)
            RebuildTabs();
    }
    EndTabNotification();
    return false;
}

bool VzWindow::RebuildTabs() {
    VzDbBlock* shown = LiveBlock();
    if (!tabs_ || !shown)
        return false;
    ClearTabs();
    if (IsEditingBlock())
        return true;
    const VzDbBlockTable& blocks = drawing_->Blocks();
    for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b)) {
        if ((b->kind == kVzBlockModel || b->kind == kVzBlockLayout) && !b->IsDeleted())
            AddTab(b->key, b->GetDisplayName(), b->GetDescription(), b);
    }
    SelectTab(shown->key);
    return true;
}

bool VzWindow::SelectTab(uint64_t id) { return tabs_ && tabs_->SelectTabById(id); }

bool VzWindow::AddTab(uint64_t id, std::u16string_view text, std::u16string_view tooltip, VzDbBlock* block) {
    return tabs_ && tabs_->AddTabFor(id, text, tooltip, block);
}

void VzWindow::ClearTabs() {
    if (tabs_)
        tabs_->ClearTabs();
}
