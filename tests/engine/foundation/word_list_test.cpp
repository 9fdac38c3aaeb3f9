/*
 * Checks a word list that numbers its words as they are added and tracks one of them as current.
 * Two helpers walk the list from first to last through GetFirst and GetNext, so each whole-list
 * check covers order and content together. The tests go from adding to clearing, then to comparing
 * two words, and end with a sort that uses that same comparison. The list's own count is what
 * drives the numbering, so the clearing tests watch it along with the words.
 */
#include "foundation/word_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Collects the texts by following the links until GetNext returns null; an empty list gives an
// empty vector.
std::vector<std::u16string> Texts(const CQyWordList& list) {
    std::vector<std::u16string> texts;
    for (const CStrWord* w = list.GetFirst(); w; w = list.GetNext(w))
        texts.push_back(w->GetText());
    return texts;
}

std::vector<int64_t> Numbers(const CQyWordList& list) {
    std::vector<int64_t> numbers;
    for (const CStrWord* w = list.GetFirst(); w; w = list.GetNext(w))
        numbers.push_back(w->GetNumber());
    return numbers;
}

}  // namespace

TEST(WordList, AddWordCountsAndNumbers) {
    CQyWordList list;
    CountedListInit(list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(AddWord(list, u"a", 0), 1);
    EXPECT_EQ(AddWord(list, u"b", 10), 2);   // a given number is kept
    // The count has become 3 by then, so the word is numbered 3 and not -3, whatever the number 10
    // before it.
    EXPECT_EQ(AddWord(list, u"c", -3), 3);   // 0 or below: the new count
    EXPECT_EQ(AddWord(list, u"d", 0), 4);
    EXPECT_EQ(AddWord(list, u"e", 0), 5);    // count 4, number 0: the word is numbered 5
    EXPECT_EQ(Numbers(list), (std::vector<int64_t>{1, 10, 3, 4, 5}));
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"e"}));
    EXPECT_EQ(list.Count(), 5u);
    // The lookup goes by the word's number, not its position: 10 belongs to the second word.
    EXPECT_EQ(list.FindById(10), list.GetNext(list.GetFirst()));

    // Walked from the last word towards the first.
    std::u16string backwards;
    for (const CStrWord* w = list.GetLast(); w; w = list.GetPrev(w))
        backwards += w->GetText();
    EXPECT_EQ(backwards, u"edcba");
}

TEST(WordList, ClearingResetsCountAndCurrentWord) {
    CQyWordList list;
    AddWord(list, u"one", 0);
    AddWord(list, u"two", 0);
    EXPECT_TRUE(list.SetCurrentWord(list.GetLast()));
    EXPECT_EQ(list.CurrentWord(), list.GetLast());
    // This word was never linked into the list, so it is refused and the earlier current word
    // stays.
    CStrWord stranger(u"x", 1);
    EXPECT_FALSE(list.SetCurrentWord(&stranger));
    EXPECT_EQ(list.CurrentWord(), list.GetLast());

    CountedListClear(list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.CurrentWord(), nullptr);
    EXPECT_TRUE(list.IsEmpty());
    // Numbering starts over at 1, which shows that the count was reset together with the words.
    EXPECT_EQ(AddWord(list, u"again", 0), 1);
    EXPECT_EQ(list.GetFirst()->GetNumber(), 1);

    AddWord(list, u"more", 0);
    list.SetCurrentWord(list.GetFirst());
    // Init on a filled list has to empty it as well, not just set the count to zero.
    CountedListInit(list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.CurrentWord(), nullptr);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(WordList, CompareByCodeUnits) {
    struct Case {
        std::u16string a, b;
        int result;
    };
    const std::vector<Case> cases = {
        {u"abc", u"abc", 0},
        {u"", u"", 0},
        {u"abc", u"abd", -1},
        {u"abd", u"abc", 1},
        {u"ab", u"abc", -1},             // the text that ends first is smaller
        {u"abc", u"ab", 1},
        {u"", u"a", -1},
        {u"Z", u"a", -1},                // code units, not alphabetical order
        {u"\uFFFF", u"a", 1},            // unsigned units
        {u"\U0001F600", u"\uFFFD", -1},  // a surrogate unit (0xD83D) is below 0xFFFD
    };
    for (const Case& c : cases) {
        const CStrWord a(c.a, 1);
        const CStrWord b(c.b, 2);
        EXPECT_EQ(a.Compare(b), c.result);
        EXPECT_EQ(CompareWords(&a, &b), c.result);
    }
    const CStrWord w(u"w", 1);
    // A missing word sorts before a present one, whichever side it is on.
    EXPECT_EQ(CompareWords(nullptr, &w), -1);
    EXPECT_EQ(CompareWords(&w, nullptr), 1);
}

TEST(WordList, SortByWordsIsStable) {
    CQyWordList list;
    for (const char16_t* t : {u"pear", u"apple", u"fig", u"apple", u"Fig", u"pear"})
        AddWord(list, t, 0);
    // Capital F (0x46) comes before the small letters. The equal texts keep their order of adding:
    // the apples stay 2 then 4, the pears 1 then 6.
    list.Sort(CompareWords);
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"Fig", u"apple", u"apple", u"fig", u"pear", u"pear"}));
    EXPECT_EQ(Numbers(list), (std::vector<int64_t>{5, 2, 4, 3, 1, 6}));
}
