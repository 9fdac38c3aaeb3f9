/*
 * Steps a cursor through a list's texts; it starts null, so StrListNext yields nothing until
 * StrListFirst has run.
 */
#include "foundation/str_list.h"

namespace {
StrListState g_strListState;
}

void StrListState::Reset() { StrListClear(*this); }

StrListState& EngineStrList() { return g_strListState; }

void StrListClear(StrListState& list) {
    list.items.Clear();
    list.current = nullptr;
}

bool StrListFirst(StrListState& list) {
    list.current = static_cast<CQyStr*>(list.items.GetFirst());
    return list.current != nullptr;
}

bool StrListNext(StrListState& list) {
    // A null cursor stays null, so calls after the end keep returning false.
    if (list.current)
        list.current = static_cast<CQyStr*>(list.items.GetNext(list.current));
    return list.current != nullptr;
}

std::u16string_view StrListCurrent(const StrListState& list) {
    // The view borrows the item's text and is valid only while that text is unchanged.
    return list.current ? std::u16string_view(list.current->GetText()) : std::u16string_view(u"?");
}
