/*
 * Appends numbered words to a list while keeping its counter and current-word pointer in step, and
 * orders words by their text.
 */
#include "foundation/word_list.h"

int CStrWord::Compare(const CStrWord& other) const {
    const int order = text.compare(other.text);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CompareWords(const CQyObject* a, const CQyObject* b) {
    // Subtracting the two tests orders nulls without dereferencing them: null against a word gives
    // 0 - 1 = -1, two nulls give 0.
    if (!a || !b)
        return (a != nullptr) - (b != nullptr);
    return static_cast<const CStrWord*>(a)->Compare(*static_cast<const CStrWord*>(b));
}

bool CQyWordList::SetCurrentWord(CStrWord* word) {
    if (word && !Contains(word))
        return false;
    current = word;
    return true;
}

void CountedListInit(CQyWordList& list) { CountedListClear(list); }

int64_t AddWord(CQyWordList& list, std::u16string_view text, int64_t number) {
    ++list.count;
    if (number <= 0)
        number = list.count;
    list.Append(new CStrWord(text, number));
    return list.count;
}

void CountedListClear(CQyWordList& list) {
    list.Clear();
    list.count = 0;
    list.current = nullptr;
}
