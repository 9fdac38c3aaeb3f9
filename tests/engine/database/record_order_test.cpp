// The order value comparisons of table records: ascending for a table's list, descending with names for
// the table dialogs' arrays.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/layer.h"
#include "database/symbol_table.h"
#include "database/table_record.h"

namespace {

// Checks the signed ascending and unsigned descending comparisons of order values, first by direct
// calls, then through a layer table's SortByOrder and SortedIndex. The fixture resets its drawing
// before each test, and the records are layers living in that drawing, handled through borrowed
// pointers. The sorts turn a three-way result into a strict order by testing it for less than
// zero.
class RecordOrderTest : public ::testing::Test {
protected:
    void SetUp() override { drawing.ResetToDefaults(); }
    VzDbTableRecord* Layer(std::u16string_view name, int32_t order) {
        VzDbLayer* layer = drawing.Layers().Add(name, 0x80000001u, nullptr, -3);
        layer->SetOrder(order);
        return layer;
    }
    static std::vector<int32_t> Orders(const std::vector<VzDbTableRecord*>& records) {
        std::vector<int32_t> out;
        for (const VzDbTableRecord* r : records)
            out.push_back(r->Order());
        return out;
    }
    VzDrawing drawing;
};

TEST_F(RecordOrderTest, AscendingAndDescending) {
    std::vector<VzDbTableRecord*> records = {Layer(u"a", 10), Layer(u"b", 20), Layer(u"c", 5)};
    std::sort(records.begin(), records.end(),
              [](const VzDbTableRecord* a, const VzDbTableRecord* b) { return CompareRecordOrder(a, b) < 0; });
    EXPECT_EQ(Orders(records), (std::vector<int32_t>{5, 10, 20}));
    std::sort(records.begin(), records.end(),
              [](const VzDbTableRecord* a, const VzDbTableRecord* b) { return CompareRecordOrderDesc(a, b) < 0; });
    EXPECT_EQ(Orders(records), (std::vector<int32_t>{20, 10, 5}));
    EXPECT_EQ(CompareRecordOrder(records[0], records[1]), 1);
    EXPECT_EQ(CompareRecordOrder(records[1], records[0]), -1);
    EXPECT_EQ(CompareRecordOrderDesc(records[0], records[1]), -1);
    EXPECT_EQ(CompareRecordOrderDesc(records[1], records[0]), 1);
}

TEST_F(RecordOrderTest, EqualValuesAndNegativeValues) {
    // By character code "ABD" would come before "abc"; without case, c precedes d and abc comes
    // first, so the pair tells the two rules apart.
    VzDbTableRecord* abd = Layer(u"ABD", 3);
    VzDbTableRecord* abc = Layer(u"abc", 3);
    EXPECT_EQ(CompareRecordOrder(abc, abd), 0);
    EXPECT_LT(CompareRecordOrderDesc(abc, abd), 0);  // names without regard to case
    EXPECT_GT(CompareRecordOrderDesc(abd, abc), 0);
    EXPECT_EQ(CompareRecordOrderDesc(abc, abc), 0);

    VzDbTableRecord* negative = Layer(u"n", -1);
    VzDbTableRecord* big = Layer(u"z", 2000000000);
    EXPECT_EQ(CompareRecordOrder(negative, big), -1);   // signed: lower
    // Taken as unsigned, -1 is 4294967295, which is above 2000000000.
    EXPECT_EQ(CompareRecordOrderDesc(negative, big), -1);  // unsigned: higher, so first
}

TEST_F(RecordOrderTest, TablesSortWithThem) {
    VzDbLayerTable& layers = drawing.Layers();
    // Relies on the reset drawing having a layer "0"; the pointer is used unchecked.
    layers.FindLayer(u"0")->SetOrder(7);
    Layer(u"x", 30);
    Layer(u"Y", -4);
    Layer(u"w", 30);
    layers.SortByOrder();  // ascending, equal values in list order
    std::vector<std::u16string> names;
    for (const VzDbTableRecord* r = layers.First(); r; r = layers.Next(r))
        names.push_back(r->GetName());
    // The orders run -4, 7, 30, 30; x stays ahead of w because it was added first.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Y", u"0", u"x", u"w"}));
    names.clear();  // the sorted index: descending unsigned, equal values by name
    for (const VzDbTableRecord* r : layers.SortedIndex())
        names.push_back(r->GetName());
    // Unsigned, -4 is 4294967292 and leads; the two 30s follow by name, w before x, and 7 ends the
    // list.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Y", u"w", u"x", u"0"}));
}

}  // namespace
