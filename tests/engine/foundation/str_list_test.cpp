/*
 * Checks that a StrListState is read with StrListFirst, then StrListNext until it returns false,
 * and that StrListCurrent answers "?" whenever no item is current.
 */
#include "foundation/str_list.h"

#include <gtest/gtest.h>

#include <string>

TEST(StrList, ReadsItemByItemAndAnswersQuestionMarkWithoutItem) {
    StrListState list;
    EXPECT_FALSE(StrListFirst(list));
    EXPECT_EQ(StrListCurrent(list), u"?");
    EXPECT_FALSE(StrListNext(list));

    list.items.Append(new CQyStr(u"first"));
    list.items.Append(new CQyStr(u"second"));
    EXPECT_FALSE(StrListNext(list));  // no current item yet
    ASSERT_TRUE(StrListFirst(list));
    EXPECT_EQ(StrListCurrent(list), u"first");
    ASSERT_TRUE(StrListNext(list));
    EXPECT_EQ(StrListCurrent(list), u"second");
    EXPECT_FALSE(StrListNext(list));
    EXPECT_EQ(StrListCurrent(list), u"?");
    EXPECT_FALSE(StrListNext(list));

    // Makes an item current again, so that clearing has a position to drop as well as items.
    ASSERT_TRUE(StrListFirst(list));
    StrListClear(list);
    EXPECT_EQ(list.current, nullptr);
    EXPECT_TRUE(list.items.IsEmpty());
    EXPECT_EQ(StrListCurrent(list), u"?");
}

TEST(StrList, EngineListStartsEmptyAndResets) {
    StrListState& list = EngineStrList();
    // The list is obtained by reference and may hold items from earlier use, so the test empties
    // it before relying on its state.
    list.Reset();
    EXPECT_FALSE(StrListFirst(list));
    list.items.Append(new CQyStr(u"x"));
    StrListFirst(list);
    list.Reset();
    EXPECT_TRUE(list.items.IsEmpty());
    EXPECT_EQ(StrListCurrent(list), u"?");
}
