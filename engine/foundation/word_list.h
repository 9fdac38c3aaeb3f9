#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

// One word of a line; its root key holds the word's number.
class CStrWord : public CQyObject {
public:
    CStrWord(std::u16string_view text, int64_t number)
        : CQyObject(static_cast<uint64_t>(number)), text(text) {}

    const std::u16string& GetText() const { return text; }
    void SetText(std::u16string_view newText) { text.assign(newText); }
    int64_t GetNumber() const { return static_cast<int64_t>(key); }

    // Code unit by code unit, the first difference deciding; a text that ends first is the smaller.
    // -1, 0 or 1.
    int Compare(const CStrWord& other) const;

private:
    std::u16string text;
};

// The same as a comparison for CQyList::Sort (and CQyWordList::Sort); a null word sorts first.
int CompareWords(const CQyObject* a, const CQyObject* b);

// The words of a line as numbered items, with the number of words added since the last clearing and a
// current word for reading word by word. Words are added with AddWord and removed only all together, so
// the current word is always null or one of the list's words.
class CQyWordList : private CQyList {
public:
    using CQyList::Count;
    using CQyList::FindById;
    using CQyList::IsEmpty;
    using CQyList::Sort;

    CStrWord* GetFirst() const { return static_cast<CStrWord*>(CQyList::GetFirst()); }
    CStrWord* GetLast() const { return static_cast<CStrWord*>(CQyList::GetLast()); }
    CStrWord* GetNext(const CStrWord* word) const { return static_cast<CStrWord*>(CQyList::GetNext(word)); }
    CStrWord* GetPrev(const CStrWord* word) const {
        return word ? static_cast<CStrWord*>(word->GetPrevItem()) : nullptr;
    }

    CStrWord* CurrentWord() const { return current; }
    // Makes a word of this list (or null) the current word; false, changing nothing, for another pointer.
    bool SetCurrentWord(CStrWord* word);

    int64_t count = 0;  // words added since the last clearing

private:
    friend void CountedListInit(CQyWordList& list);
    friend int64_t AddWord(CQyWordList& list, std::u16string_view text, int64_t number);
    friend void CountedListClear(CQyWordList& list);

    CStrWord* current = nullptr;
};

// Empties the list: no words, count 0, no current word.
void CountedListInit(CQyWordList& list);
// Counts a new word and appends it; a number of 0 or below is replaced by the new count. Returns the count.
int64_t AddWord(CQyWordList& list, std::u16string_view text, int64_t number);
// Deletes all words; count 0, no current word.
void CountedListClear(CQyWordList& list);
