/*
 * Checks how a drawing's tables of images, layers, linetypes and styles keep ids, names, the
 * current record and the sorted index in step with changes to their records. The fixture makes a
 * fresh drawing for each test; the tests fill its tables, change records directly or through the
 * table, and then ask the table again. Image records stand in for the rules that tables share,
 * while the later tests turn to numbered names, default records and renaming in particular tables.
 * Some calls take their text from the engine-wide exchange object, which has to be filled before
 * the call that reads it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/filling.h"
#include "database/image_table.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/mline_style.h"
#include "database/prop_exchange.h"
#include "database/symbol_table.h"
#include "database/text_style.h"
#include "tables_fixture.h"

namespace {

class SymbolTableTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
    }

    // An image record named so, appended with the next id.
    VzDbTableRecord* AddImage(std::u16string_view name, int32_t order = 0) {
        // The table takes over the new record, and frees it if it refuses it. Name and order are
        // set after appending, so the table has to follow changes to a record it already holds.
        VzDbTableRecord* r = drawing->Images().AppendNew(new VzDbImage(drawing.get()));
        r->SetName(name);
        r->SetOrder(order);
        return r;
    }

    std::vector<std::u16string> Names(const std::vector<VzDbTableRecord*>& records) const {
        std::vector<std::u16string> out;
        for (const VzDbTableRecord* r : records)
            out.push_back(r->GetName());
        return out;
    }

    std::vector<std::u16string> ListNames(const VzDbSymbolTable& t) const {
        std::vector<std::u16string> out;
        for (VzDbTableRecord* r = t.First(); r; r = t.Next(r))
            out.push_back(r->GetName());
        return out;
    }

    std::unique_ptr<VzDrawing> drawing;
};

TEST_F(SymbolTableTest, AppendGivesIdsFromTheDrawingAndAFirstCurrentRecord) {
    VzDbImageTable& t = drawing->Images();
    // The counter holds the last id given, not the next free one: from 40 the two records get 41
    // and 42, and the counter ends at 42.
    drawing->nextId = 40;
    VzDbTableRecord* a = AddImage(u"a");
    VzDbTableRecord* b = AddImage(u"b");
    EXPECT_EQ(a->key, 41u);
    EXPECT_EQ(b->key, 42u);
    EXPECT_EQ(drawing->nextId, 42u);
    EXPECT_EQ(t.GetCurrent(), a);
    EXPECT_EQ(t.FindRecordById(42), b);
    EXPECT_EQ(t.FindRecordById(7), nullptr);

    // A record of another kind is refused (and freed).
    EXPECT_EQ(t.AppendNew(new VzDbLinetype(drawing.get())), nullptr);
    EXPECT_EQ(t.Count(), 2u);
}

TEST_F(SymbolTableTest, NamesAreFoundWithoutRegardToCase) {
    VzDbTableRecord* a = AddImage(u"Façade");
    AddImage(u"ΣIGMA");
    EXPECT_EQ(drawing->Images().FindByName(u"FAÇADE"), a);
    EXPECT_NE(drawing->Images().FindByName(u"σigma"), nullptr);
    // Case is folded but accents are kept: a plain "c" does not match "ç".
    EXPECT_EQ(drawing->Images().FindByName(u"facade"), nullptr);
    EXPECT_TRUE(drawing->Images().IsNameTaken(u"façade"));
    // The record passed here is left out of the check, so its own name does not count as taken.
    EXPECT_FALSE(drawing->Images().IsNameTaken(u"façade", a));
}

TEST_F(SymbolTableTest, IdIndexFollowsIdChanges) {
    VzDbTableRecord* a = AddImage(u"a");
    AddImage(u"b");
    const uint64_t old = a->key;
    // The text is read as hexadecimal, so "FF00" becomes 65280. The id index has to drop the old
    // key as well as take the new one.
    EnginePropExchange().SetText(u"FF00");
    ASSERT_TRUE(a->PutProp(VZ_PROP_TREC_ID, kVzPropText));
    EXPECT_EQ(drawing->Images().FindRecordById(0xFF00), a);
    EXPECT_EQ(drawing->Images().FindRecordById(old), nullptr);
    // A duplicate id answers with the first record in list order, as a walk would.
    VzDbTableRecord* c = AddImage(u"c");
    // An id already in use is accepted. Both records must stay known to the index, so that c
    // answers once a is removed.
    c->SetId(0xFF00);
    EXPECT_EQ(drawing->Images().FindRecordById(0xFF00), a);
    ASSERT_TRUE(drawing->Images().Remove(a));
    EXPECT_EQ(drawing->Images().FindRecordById(0xFF00), c);
}

TEST_F(SymbolTableTest, CurrentRecordIsAlwaysAMember) {
    VzDbImageTable& t = drawing->Images();
    VzDbTableRecord* a = AddImage(u"a");
    VzDbTableRecord* b = AddImage(u"b");
    VzDrawing other;
    // Of the right kind but held by another drawing's table, so the refusals below rest on
    // membership and not on the kind.
    VzDbTableRecord* foreign = other.Images().AppendNew(new VzDbImage(&other));
    EXPECT_FALSE(t.SetCurrent(nullptr));
    EXPECT_FALSE(t.SetCurrent(foreign));
    EXPECT_EQ(t.GetCurrent(), a);
    EXPECT_TRUE(t.SetCurrentById(b->key));
    EXPECT_EQ(t.GetCurrent(), b);
    EXPECT_FALSE(t.SetCurrentById(12345));
    // Without an argument the name comes from the exchange text, and "A" finds the record "a".
    EnginePropExchange().SetText(u"A");
    EXPECT_TRUE(t.SetCurrentByName());
    EXPECT_EQ(t.GetCurrent(), a);
    EXPECT_FALSE(t.SetCurrentByName(u"zz"));

    // Removing the current record makes the first remaining one current.
    ASSERT_TRUE(t.Remove(a));
    EXPECT_EQ(t.GetCurrent(), b);
    EXPECT_FALSE(t.Remove(foreign));
    EXPECT_FALSE(t.Remove(nullptr));
}

TEST_F(SymbolTableTest, ReferencedRecordsAreNeverFreed) {
    VzDbImageTable& t = drawing->Images();
    VzDbTableRecord* a = AddImage(u"a");
    VzDbTableRecord* b = AddImage(u"b");
    a->AddRef();
    EXPECT_FALSE(t.Remove(a));
    EXPECT_TRUE(LiveObjects().IsLive(a));

    // Both records are marked, but a still has its reference, so the purge frees b alone and
    // returns 1.
    a->SetDeleted(true);
    b->SetDeleted(true);
    t.SetCurrent(b);
    EXPECT_EQ(t.PurgeDeleted(), 1u);
    EXPECT_EQ(t.GetCurrent(), nullptr);  // the deleted current record went
    EXPECT_EQ(t.First(), a);

    AddImage(u"c");
    // The result is the number of records that had to be kept: 1 while a is referenced, 0 after
    // the release below.
    EXPECT_EQ(t.Clear(), 1u);  // a is kept
    EXPECT_EQ(t.Count(), 1u);
    EXPECT_EQ(t.GetCurrent(), nullptr);
    EXPECT_TRUE(LiveObjects().IsLive(a));

    a->ReleaseRef();
    EXPECT_EQ(t.Clear(), 0u);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_FALSE(LiveObjects().IsLive(a));
}

TEST_F(SymbolTableTest, AssignRecordRefMovesTheReference) {
    VzDbTableRecord* a = AddImage(u"a");
    VzDbTableRecord* b = AddImage(u"b");
    VzDbTableRecord* field = nullptr;
    AssignRecordRef(field, a);
    // Assigning the record already held must not count it twice: the count stays at 1.
    AssignRecordRef(field, a);
    EXPECT_EQ(a->RefCount(), 1u);
    AssignRecordRef(field, b);
    EXPECT_EQ(a->RefCount(), 0u);
    EXPECT_EQ(b->RefCount(), 1u);
    AssignRecordRef(field, static_cast<VzDbTableRecord*>(nullptr));
    EXPECT_EQ(b->RefCount(), 0u);
}

TEST_F(SymbolTableTest, SortedIndexOrdersByOrderValueThenName) {
    // Added out of order on purpose. In the index -1 counts as 4294967295 and leads, then come 20,
    // the two 15s by name without regard to case, and 10.
    AddImage(u"low", 10);
    AddImage(u"high", 20);
    AddImage(u"beta", 15);
    AddImage(u"Alpha", 15);
    AddImage(u"negative", -1);  // compared unsigned: the largest
    EXPECT_EQ(Names(drawing->Images().SortedIndex()),
              (std::vector<std::u16string>{u"negative", u"high", u"Alpha", u"beta", u"low"}));

    // Sorting the list is not the same as the index: it runs upwards with -1 as the smallest, and
    // the two 15s stay in the order they were added, beta before Alpha.
    drawing->Images().SortByOrder();
    EXPECT_EQ(ListNames(drawing->Images()),
              (std::vector<std::u16string>{u"negative", u"low", u"beta", u"Alpha", u"high"}));

    // The index never keeps a removed record.
    drawing->Images().Remove(drawing->Images().FindByName(u"high"));
    EXPECT_EQ(drawing->Images().SortedIndex().size(), 4u);
    VzDbImageTable empty(drawing.get());
    EXPECT_TRUE(empty.SortedIndex().empty());
}

TEST_F(SymbolTableTest, RenumberIdsOnlyWithAMarkedRecord) {
    VzDbTableRecord* a = AddImage(u"a");
    VzDbTableRecord* b = AddImage(u"b");
    VzDbTableRecord* c = AddImage(u"c");
    a->SetId(500);
    b->SetId(501);
    c->SetId(502);
    // Set above the ids in use, so that new ids start at 601 and can be told from the old ones.
    drawing->nextId = 600;
    EXPECT_FALSE(drawing->Images().RenumberIds());
    EXPECT_EQ(a->key, 500u);
    EXPECT_EQ(c->key, 502u);
    EXPECT_EQ(drawing->nextId, 600u);

    // One marked record is enough to renumber the table. It keeps its own id and loses the mark,
    // while the others take new ids in list order: a gets 601 and c gets 602.
    b->extraInts[4] = VzDbTableRecord::kKeepIdMark;
    EXPECT_TRUE(drawing->Images().RenumberIds());
    EXPECT_EQ(a->key, 601u);
    EXPECT_EQ(b->key, 501u);
    EXPECT_EQ(b->extraInts[4], 0);
    EXPECT_EQ(c->key, 602u);
    EXPECT_EQ(drawing->Images().FindRecordById(602), c);
}

TEST_F(SymbolTableTest, UnnamedStylesTakeTheFirstFreeNumber) {
    VzDbDimStyleTable& dims = drawing->DimStyles();
    EXPECT_EQ(dims.Add(u"")->GetName(), u"Style1");
    // A name given by the caller uses up its number whatever its case, so the next unnamed style
    // skips 2 and becomes Style3.
    EXPECT_EQ(dims.Add(u"style2")->GetName(), u"style2");
    EXPECT_EQ(dims.Add(u"")->GetName(), u"Style3");
    EXPECT_EQ(dims.Add(u"STYLE1"), nullptr);
    // Fills the numbers 4 to 99. With 1 to 3 in use already, no number is left and the next
    // unnamed style is refused.
    for (int i = 4; i <= 99; ++i)
        ASSERT_NE(dims.Add(u""), nullptr) << i;
    EXPECT_EQ(dims.Add(u""), nullptr);
    EXPECT_EQ(dims.Count(), 99u);

    // Numbering is separate in each table, so these start at 1 although the dimension styles have
    // used up theirs.
    EXPECT_EQ(drawing->MlineStyles().Add(u"")->GetName(), u"Style1");
    EXPECT_EQ(drawing->TextStyles().Add(u"", u"", false)->GetName(), u"Style1");
    EXPECT_EQ(drawing->Fillings().Add(u"", 0)->GetName(), u"HatchStyle1");
}

TEST_F(SymbolTableTest, DimensionStyleRenameRules) {
    // Needed before AddStandard, which points the new dimension style at the first text style.
    drawing->TextStyles().AddDefault();
    VzDbDimStyle* standard = drawing->DimStyles().AddStandard();
    VzDbDimStyle* other = drawing->DimStyles().Add(u"Other");
    ASSERT_TRUE(standard && other);
    EXPECT_TRUE(standard->IsDefault());
    EXPECT_EQ(standard->GetTextStyle(), drawing->TextStyles().First());
    EXPECT_FALSE(drawing->DimStyles().Rename(standard, u"Renamed"));
    EXPECT_FALSE(drawing->DimStyles().Rename(other, u"standard"));
    // An empty new name counts as success and leaves the old name in place.
    EXPECT_TRUE(drawing->DimStyles().Rename(other, u""));
    EXPECT_EQ(other->GetName(), u"Other");
    EXPECT_TRUE(drawing->DimStyles().Rename(other, u"Fine"));
    EXPECT_EQ(other->GetName(), u"Fine");
}

TEST_F(SymbolTableTest, LayerNamesAndRenaming) {
    VzDbLayerTable& layers = drawing->Layers();
    // The layers below are added with a null linetype and fall back to the continuous one, which
    // must exist by then. Each of the three holds a reference to it, hence the count of 3.
    drawing->Linetypes().AddDefaults();
    HostLog log;
    log.Listen(VZ_EVENT_LAYERTABLE);
    layers.Add(u"Layer1", 1, nullptr, 0);
    layers.Add(u"layer2", 2, nullptr, 0);
    VzDbLayer* third = layers.Add(u"", 3, nullptr, 0);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetName(), u"Layer3");
    EXPECT_EQ(third->GetLinetype(), drawing->Linetypes().FindContinuous());
    EXPECT_EQ(drawing->Linetypes().FindContinuous()->RefCount(), 3u);
    EXPECT_EQ(layers.Add(u"LAYER1", 1, nullptr, 0), nullptr);

    log.entries.clear();
    EXPECT_FALSE(layers.Rename(third, u"Layer3"));  // its own name counts
    EXPECT_FALSE(layers.Rename(third, u"LAYER2"));
    EXPECT_TRUE(log.entries.empty());
    // An empty name changes nothing, yet it succeeds and fires the event once, unlike the refused
    // renames above.
    EXPECT_TRUE(layers.Rename(third, u""));
    EXPECT_EQ(third->GetName(), u"Layer3");
    ASSERT_EQ(log.Count(VZ_EVENT_LAYERTABLE), 1u);
    EXPECT_EQ(log.entries[0].int1, 0);
    EXPECT_EQ(log.entries[0].drawing, drawing.get());

    VzDbLayer* zero = layers.AddDefault();
    ASSERT_NE(zero, nullptr);
    EXPECT_TRUE(zero->IsDefault());
    EXPECT_EQ(layers.AddDefault(), nullptr);
    EXPECT_FALSE(layers.Rename(zero, u"Zero"));

    // Switching a layer fires the event even when nothing changes.
    log.entries.clear();
    zero->SetVisible(true);
    zero->SetVisible(false);
    EXPECT_FALSE(zero->IsOn());
    ASSERT_EQ(log.entries.size(), 2u);
    // For a switch the event carries the property id, where a rename sends 0.
    EXPECT_EQ(log.entries[1].int1, VZ_PROP_LAYER_VISIBLE);
}

TEST_F(SymbolTableTest, LinetypeDefaultsAndImageNames) {
    VzDbLinetypeTable& lts = drawing->Linetypes();
    // Put in beforehand to show that AddDefaults adds just what is absent: it finds this record
    // without regard to case, leaves its spelling alone and brings the count to 3, not 4.
    lts.Add(u"byblock");
    VzDbLinetype* byLayer = lts.AddDefaults();
    ASSERT_NE(byLayer, nullptr);
    EXPECT_EQ(lts.Count(), 3u);
    EXPECT_EQ(lts.GetCurrent(), byLayer);
    EXPECT_EQ(lts.FindContinuous()->GetDescription(), u"Continuous solid line");
    EXPECT_EQ(lts.FindByBlock()->GetName(), u"byblock");
    EXPECT_EQ(lts.AddDefaults(), nullptr);
    EXPECT_EQ(lts.Count(), 3u);

    VzDbImageTable& images = drawing->Images();
    // A number is added even though "photo" itself is free. The call does not reserve its answer;
    // it moves on to "photo_02" once a record has taken "photo_01".
    EXPECT_EQ(images.MakeUniqueName(u"photo"), u"photo_01");
    AddImage(u"photo_01");
    EXPECT_EQ(images.MakeUniqueName(u"photo"), u"photo_02");
}

}  // namespace
