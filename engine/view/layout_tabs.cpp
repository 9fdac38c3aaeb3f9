/*
 * Sets up a tab strip with fixed colours and translated button tips, and passes selection and
 * right clicks on to an owner, which may be null. The other overrides answer false or do nothing.
 */
#include "view/layout_tabs.h"

#include "foundation/lang_table.h"

CWndTabs::CWndTabs(VzLayoutTabsOwner* owner) : owner_(owner) {
    const VzLangTable& texts = EngineLangTable();
    SetButtonTips(texts.Lookup(u"LTT_SCROLLLEFT"), texts.Lookup(u"LTT_SCROLLRIGHT"), texts.Lookup(u"LTT_FCLOSE"));
    SetMetrics();
    SetFrames(false, true);
    ShowCloseButton(true);
    SetColor(kBackground, RGB(255, 255, 255));
    SetColor(kTabFill, RGB(247, 240, 233));
    SetColor(kTabOutline, RGB(40, 40, 40));
    SetColor(kCurrentFill, RGB(240, 240, 240));
}

// Covers the three colours the constructor leaves unset, so neither overwrites the other's.
void CWndTabs::SetFrameColors(COLORREF text, COLORREF currentOutline, COLORREF currentText) {
    SetColor(kTabText, text);
    SetColor(kCurrentOutline, currentOutline);
    SetColor(kCurrentText, currentText);
}

bool CWndTabs::AddTabFor(uint64_t id, std::u16string_view text, std::u16string_view tooltip, void* data) {
    // Tested before the tab is created, so a duplicate id allocates nothing.
    if (FindTab(id))
        return false;
    return AddTab(new CQyBaseTab(id, text, tooltip, data));
}

bool CWndTabs::SelectTabById(uint64_t id) {
    CQyBaseTab* tab = FindTab(id);
    if (!tab)
        return false;
    SetCurrentTab(tab);
    Layout();
    return true;
}

void CWndTabs::OnTabRemoved(CQyBaseTab*) {}

bool CWndTabs::CanCloseTab(CQyBaseTab*) { return false; }

// Without an owner the answer is false, so after DetachOwner each selection asked about here is
// refused.
bool CWndTabs::CanSelectTab(CQyBaseTab* tab) { return owner_ && owner_->OnTabSelecting(tab); }

bool CWndTabs::OnCloseButton(CQyBaseTab*) { return false; }

void CWndTabs::OnTabRightClick(CQyBaseTab*, VzPoint) {
    if (owner_)
        owner_->OnTabRightClick();
}

void CWndTabs::OnCommand(int) {}
