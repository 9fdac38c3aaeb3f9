// The indexes of a table follow every change: the sorted index, the names (without regard to case), the
// numbered names a new record takes, and adding records one by one stays linear in the table's size.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/image_table.h"
#include "database/layer.h"
#include "database/symbol_table.h"
#include "database/text_style.h"
#include "foundation/number_text.h"
#include "foundation/text_case.h"
#include "tables_fixture.h"
#include "support/cpu_time.h"

namespace {

class SymbolTableIndexTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
    }

    // What sorting the whole list gives: larger order values first, then names, then list order.
    static std::vector<VzDbTableRecord*> SortedByWalk(const VzDbSymbolTable& t) {
        std::vector<VzDbTableRecord*> out;
        for (VzDbTableRecord* r = t.First(); r; r = t.Next(r))
            out.push_back(r);
        std::stable_sort(out.begin(), out.end(), [](const VzDbTableRecord* a, const VzDbTableRecord* b) {
            return CompareRecordOrderDesc(a, b) < 0;
        });
        return out;
    }
    // The first record of the name in list order, as a walk finds it.
    static VzDbTableRecord* FindByWalk(const VzDbSymbolTable& t, std::u16string_view name) {
        for (VzDbTableRecord* r = t.First(); r; r = t.Next(r))
            if (EqualsNoCase(r->GetName(), name))
                return r;
        return nullptr;
    }
    static std::vector<std::u16string> Names(const std::vector<VzDbTableRecord*>& records) {
        std::vector<std::u16string> out;
        for (const VzDbTableRecord* r : records)
            out.push_back(r->GetName());
        return out;
    }

    std::unique_ptr<VzDrawing> drawing;
};

// Random changes of every kind, with reads in between: after each step the sorted index is what sorting
// the list gives, and every name is found as a walk finds it. Few distinct names and order values, so that
// names equal without regard to case, unnamed records and equal order values (ties kept in list order)
// come up often.
TEST_F(SymbolTableIndexTest, IndexesFollowEveryChange) {
    VzDbImageTable& t = drawing->Images();
    const std::vector<std::u16string> names{u"",  u"a",     u"A",    u"b",    u"Beta",
                                            u"BETA", u"Ärger", u"äRGER", u"zeta", u"Layer1"};
    std::mt19937 rng(20240611);
    auto pick = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
    std::vector<VzDbTableRecord*> records;
    for (int step = 0; step < 3000; ++step) {
        const size_t action = records.empty() ? 0 : pick(10);
        VzDbTableRecord* r = records.empty() ? nullptr : records[pick(records.size())];
        switch (action) {
        case 0:
        case 1:
        case 2: {  // the usual add: append, then name (and sometimes an order value)
            VzDbTableRecord* added = t.AppendNew(new VzDbImage(drawing.get()));
            added->SetName(names[pick(names.size())]);
            if (pick(3) == 0)
                added->SetOrder(static_cast<int32_t>(pick(4)) - 1);
            records.push_back(added);
            break;
        }
        case 3: r->SetName(names[pick(names.size())]); break;
        case 4: r->SetOrder(static_cast<int32_t>(pick(4)) - 1); break;
        case 5:
            ASSERT_TRUE(t.Remove(r));
            std::erase(records, r);
            break;
        case 6: t.MoveToHead(r); break;
        case 7: t.SortByOrder(); break;
        case 8:
            r->SaveSnapshot(true);
            r->SetName(names[pick(names.size())]);
            r->SetOrder(7);
            r->RestoreSnapshot();
            break;
        default: r->SetDeleted(pick(2) == 0); break;
        }
        if (pick(4) == 0 || step % 500 == 499) {
            ASSERT_EQ(t.SortedIndex(), SortedByWalk(t)) << "step " << step;
            for (const std::u16string& name : names) {
                ASSERT_EQ(t.FindByName(name), FindByWalk(t, name)) << "step " << step;
                ASSERT_EQ(t.IsNameTaken(name), FindByWalk(t, name) != nullptr) << "step " << step;
            }
        }
    }
    for (VzDbTableRecord* r : records)
        EXPECT_TRUE(t.IsMember(r));
    EXPECT_EQ(t.Count(), records.size());
}

// Records added since the last read are merged in after the records equal to them: the order is the one a
// sort of the whole list gives, not the order of adding.
TEST_F(SymbolTableIndexTest, AddedRecordsAreMergedInPlace) {
    VzDbImageTable& t = drawing->Images();
    auto add = [&](std::u16string_view name, int32_t order) {
        VzDbTableRecord* r = t.AppendNew(new VzDbImage(drawing.get()));
        r->SetName(name);
        r->SetOrder(order);
        return r;
    };
    add(u"m", 0);
    add(u"c", 5);
    EXPECT_EQ(Names(t.SortedIndex()), (std::vector<std::u16string>{u"c", u"m"}));
    VzDbTableRecord* first = add(u"x", 0);
    add(u"A", 5);
    add(u"b", 0);
    VzDbTableRecord* second = add(u"X", 0);  // equal to "x" without regard to case: after it, as in the list
    EXPECT_EQ(Names(t.SortedIndex()), (std::vector<std::u16string>{u"A", u"c", u"b", u"m", u"x", u"X"}));
    // A change of a record already in the index sorts it afresh.
    first->SetOrder(9);
    EXPECT_EQ(Names(t.SortedIndex()), (std::vector<std::u16string>{u"x", u"A", u"c", u"b", u"m", u"X"}));
    EXPECT_EQ(t.FindByName(u"X"), first);  // the first of the name in list order
    t.MoveToHead(second);                   // "X" now comes before "x" in the list...
    first->SetOrder(0);                 // ...and so among the equal ones in the index
    EXPECT_EQ(Names(t.SortedIndex()), (std::vector<std::u16string>{u"A", u"c", u"b", u"m", u"X", u"x"}));
    EXPECT_EQ(t.FindByName(u"x"), second);
}

// New layers without a name take the first free "Layer n"; a number freed by a rename or a deletion is
// taken again, and a name equal without regard to case counts as taken.
TEST_F(SymbolTableIndexTest, NumberedNamesTakeTheFirstFreeNumber) {
    drawing->ResetToDefaults();
    VzDbLayerTable& layers = drawing->Layers();
    auto addUnnamed = [&] {
        VzDbLayer* l = layers.Add(u"", 1, nullptr, 0);
        return l ? l->GetName() : std::u16string(u"<none>");
    };
    EXPECT_EQ(addUnnamed(), u"Layer1");
    ASSERT_NE(layers.Add(u"LAYER3", 1, nullptr, 0), nullptr);
    EXPECT_EQ(addUnnamed(), u"Layer2");
    EXPECT_EQ(addUnnamed(), u"Layer4");
    EXPECT_EQ(addUnnamed(), u"Layer5");
    ASSERT_TRUE(layers.Rename(layers.FindLayer(u"Layer2"), u"Walls"));
    EXPECT_EQ(addUnnamed(), u"Layer2");
    ASSERT_TRUE(layers.Delete(layers.FindLayer(u"layer3")));
    EXPECT_EQ(addUnnamed(), u"Layer3");
    ASSERT_TRUE(layers.FindLayer(u"Layer1")->SetName(u"Doors"));  // a rename past the table's checks
    EXPECT_EQ(addUnnamed(), u"Layer1");
    EXPECT_EQ(addUnnamed(), u"Layer6");
    for (int n = 7; n <= 299; ++n)
        ASSERT_EQ(addUnnamed(), u"Layer" + IntToText(n));
    EXPECT_EQ(addUnnamed(), u"<none>");  // all of 1 .. 299 taken
    ASSERT_TRUE(layers.Delete(layers.FindLayer(u"Layer150")));
    EXPECT_EQ(addUnnamed(), u"Layer150");
    EXPECT_EQ(addUnnamed(), u"<none>");
}

// Adding layers, text styles and blocks one by one, each with a name of its own, costs in step with their
// number (a walk of the table per check and a sort of it per layer took minutes for 20,000). Every record
// is then found by its name and the names are taken.
TEST_F(SymbolTableIndexTest, AddingRecordsOneByOneIsNotQuadratic) {
    std::vector<std::u16string> names;
    std::vector<VzDbTableRecord*> layers, styles, blocks;
    // Processor seconds of adding `count` of each kind to an empty drawing.
    const auto add = [&](int count) {
        drawing->ResetToDefaults();
        names.clear();
        layers.clear();
        styles.clear();
        blocks.clear();
        for (int i = 0; i < count; ++i)
            names.push_back(u"Name " + IntToText((i * 7919) % count));
        return cpu_time::SecondsOf([&] {
            for (const std::u16string& name : names) {
                layers.push_back(drawing->Layers().Add(name, 1, nullptr, 0));
                styles.push_back(drawing->TextStyles().Add(name, u"simplex", false));
                blocks.push_back(drawing->Blocks().FindOrAdd(name, nullptr));
            }
        });
    };
    // Eight times the records: about eight times as long, where a walk per check costs sixty-four times.
    // Processor time, the best of interleaved turns; the large turn comes last, its records are checked.
    const cpu_time::Turns t = cpu_time::InTurns([&] { return add(1250); }, [&] { return add(10000); });
    EXPECT_LT(t.Ratio(), 30.0) << t.small << " s for 1,250 of each, " << t.large << " s for 10,000";
    for (size_t i = 0; i < names.size(); i += 97) {
        const std::u16string upper = u"NAME " + names[i].substr(5);
        EXPECT_EQ(drawing->Layers().FindByName(upper), layers[i]);
        EXPECT_EQ(drawing->TextStyles().FindByName(names[i]), styles[i]);
        EXPECT_EQ(drawing->Blocks().FindByName(names[i]), blocks[i]);
        EXPECT_EQ(drawing->Layers().Add(names[i], 1, nullptr, 0), nullptr);  // taken
    }
    EXPECT_EQ(drawing->Layers().Count(), size_t{10000} + 1);  // and layer "0"
}

// The layer table's sorted index after many layers are added one by one: what sorting the list gives.
TEST_F(SymbolTableIndexTest, SortedIndexOfManyAddedLayers) {
    drawing->ResetToDefaults();
    VzDbLayerTable& layers = drawing->Layers();
    std::mt19937 rng(5);
    for (int i = 0; i < 5000; ++i) {
        VzDbLayer* l = layers.Add(u"L" + IntToText(static_cast<int32_t>(rng() % 100000)), 1, nullptr, 0);
        if (l && i % 7 == 0)
            l->SetOrder(static_cast<int32_t>(rng() % 5));
        if (i % 1000 == 999)
            ASSERT_EQ(layers.SortedIndex(), SortedByWalk(layers));
    }
    EXPECT_EQ(layers.SortedIndex(), SortedByWalk(layers));
    EXPECT_EQ(layers.SortedIndex().size(), layers.Count());
}

}  // namespace
