#pragma once

#include <string>
#include <string_view>

#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

// A text item of a list: one owned UTF-16 text.
class CQyStr : public CQyObject {
public:
    explicit CQyStr(std::u16string_view text) : text(text) {}
    const std::u16string& GetText() const { return text; }
    void SetText(std::u16string_view newText) { text.assign(newText); }

private:
    std::u16string text;
};

// The engine's string list, read item by item through the exported string iteration. It has a reading
// cursor of its own, separate from the list's cursor; change the items only through StrListClear so that
// the reading cursor never points at a deleted item.
struct StrListState {
    CQyList items;
    CQyStr* current = nullptr;
    void Reset();
};

StrListState& EngineStrList();

// Deletes all items and clears the reading cursor.
void StrListClear(StrListState& list);
// Puts the reading cursor on the first item; false when the list is empty.
bool StrListFirst(StrListState& list);
// Advances the reading cursor; false, with no current item, at the end.
bool StrListNext(StrListState& list);
// The current item's text, or "?" when there is none.
std::u16string_view StrListCurrent(const StrListState& list);
