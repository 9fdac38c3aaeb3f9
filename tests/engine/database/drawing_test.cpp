/*
 * Checks the drawing object itself: the state it is constructed in, the default records a reset
 * makes, how it is emptied and destroyed, and the setters of its own values. The fixture notes the
 * number of live objects before it makes a drawing, so that tests can tell whether clearing or
 * destroying it left anything behind. Tests about events start a HostLog listening before they
 * make the change, and those about undo make it between BeginGroup() and EndGroup(). Several tests
 * reuse one drawing for a series of values, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/layout_page.h"
#include "entities/linear/line.h"
#include "database/undo.h"
#include "tables_fixture.h"

namespace {

class DrawingTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // Taken before the drawing exists: after a full clear the count is one higher, and after
        // its destruction it is back at this number.
        liveBefore = LiveObjects().Count();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
    }

    // Asks for the model space at each call instead of keeping a pointer, so it can also be used
    // after a reset.
    VzDbLine* Line() { return drawing->ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{1, 1}); }

    // Every id of the drawing's records and entities.
    std::vector<uint64_t> AllIds() const {
        std::vector<uint64_t> ids;
        // Kind 7 is left out because TableOfKind() returns null for it, and the loop calls First()
        // on the result unchecked.
        for (int32_t kind : {1, 2, 3, 4, 5, 6, 8, 9, 10}) {
            const VzDbSymbolTable* t = drawing->TableOfKind(kind);
            for (VzDbTableRecord* r = t->First(); r; r = t->Next(r))
                ids.push_back(r->key);
        }
        // Entities are in no symbol table and have to be collected block by block; they draw their
        // ids from the same counter as the records.
        for (VzDbBlock* b = drawing->Blocks().FirstBlock(); b; b = drawing->Blocks().NextBlock(b))
            for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
                ids.push_back(e->key);
        return ids;
    }

    size_t liveBefore = 0;
    std::unique_ptr<VzDrawing> drawing;
};

TEST_F(DrawingTest, NewDrawingIsInitialisedWithoutRecords) {
    // Constructed but not reset: the settings have their defaults, while the tables are empty and
    // there is no model space to draw in yet.
    VzDrawing fresh;
    EXPECT_EQ(fresh.tag, kVzDrawingTag);
    EXPECT_TRUE(LiveObjects().IsLive(&fresh, VzLiveKind::Drawing));
    EXPECT_NE(fresh.identifier, 0u);
    EXPECT_EQ(fresh.ModelSpace(), nullptr);
    EXPECT_TRUE(fresh.Layers().IsEmpty());
    EXPECT_EQ(fresh.nextId, 0u);
    EXPECT_EQ(fresh.units.circleResolution, 128);
    EXPECT_EQ(fresh.units.paperBackColor, 0xA9A9A9u);
    EXPECT_EQ(fresh.colorChoiceCount, 12);
    EXPECT_EQ(fresh.ptrack.angleCount, 8);
    EXPECT_EQ(fresh.grid.boldColor, 0x402084u);
    EXPECT_EQ(fresh.rectSnap.layoutColor, 0xDCDCDCu);
    EXPECT_EQ(fresh.extentsWithOffLayers, 1);
    EXPECT_TRUE(fresh.undo.IsRecording());
    for (int32_t kind : {1, 2, 3, 4, 5, 6, 8, 9, 10})
        EXPECT_EQ(fresh.TableOfKind(kind)->Kind(), kind);
    EXPECT_EQ(fresh.TableOfKind(7), nullptr);
}

TEST_F(DrawingTest, ResetCreatesTheDefaultRecords) {
    VzDrawing& d = *drawing;
    VzDbBlock* model = d.ModelSpace();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(d.Blocks().Count(), 1u);
    EXPECT_EQ(model->GetName(), u"*Model_Space");

    EXPECT_EQ(d.Linetypes().Count(), 3u);
    EXPECT_EQ(d.Linetypes().GetCurrent(), d.Linetypes().FindByLayer());

    ASSERT_EQ(d.Layers().Count(), 1u);
    VzDbLayer* zero = d.Layers().FirstLayer();
    EXPECT_EQ(zero->GetName(), u"0");
    EXPECT_TRUE(zero->IsDefault());
    EXPECT_TRUE(zero->IsOn());
    EXPECT_FALSE(zero->IsLocked());
    EXPECT_EQ(zero->color, kVzColorForeground);
    EXPECT_EQ(zero->lineWeight, -3);
    EXPECT_EQ(zero->GetLinetype(), d.Linetypes().FindContinuous());
    EXPECT_EQ(d.Layers().GetCurrent(), zero);

    ASSERT_EQ(d.TextStyles().Count(), 1u);
    VzDbTextStyle* standard = d.TextStyles().FindDefaultStyle();
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->GetName(), u"Standard");
    EXPECT_EQ(standard->fontName, u"simplex");

    ASSERT_EQ(d.PointStyles().Count(), 1u);
    VzDbPntStyle* ps = d.PointStyles().FirstStyle();
    EXPECT_EQ(ps->GetName(), u"Standard");
    EXPECT_EQ(ps->GetTextStyle(), standard);
    // The style takes its mode and size from the drawing's units, so these compare with the units
    // and not with fixed numbers.
    EXPECT_EQ(ps->mode, d.units.pointDisplayMode);
    EXPECT_EQ(ps->size, d.units.pointDisplaySize);
    EXPECT_EQ(d.PointStyles().GetCurrent(), ps);

    ASSERT_EQ(d.Fillings().Count(), 2u);
    EXPECT_TRUE(d.Fillings().FirstFilling()->IsNone());
    // The order counts as well: the filling for none comes first and the default one second.
    EXPECT_TRUE(static_cast<VzDbFilling*>(d.Fillings().Next(d.Fillings().First()))->IsDefault());

    ASSERT_EQ(d.DimStyles().Count(), 1u);
    EXPECT_TRUE(d.DimStyles().First()->IsDefault());
    ASSERT_EQ(d.MlineStyles().Count(), 1u);
    VzDbMlineStyle* ml = d.MlineStyles().FindStandard();
    ASSERT_NE(ml, nullptr);
    EXPECT_EQ(ml->LineCount(), 2);
    EXPECT_EQ(ml->GetLineAt(1).linetype, d.Linetypes().FindContinuous());

    // Every object has its own id between 1 and next id.
    const std::vector<uint64_t> ids = AllIds();
    // A set drops duplicates and sorts, so equal sizes prove the ids distinct, and its two ends
    // are the smallest and the largest id.
    const std::set<uint64_t> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), ids.size());
    EXPECT_EQ(*distinct.begin(), 1u);
    EXPECT_EQ(*distinct.rbegin(), d.nextId);
    // Making the default records does not count as a change by the user.
    EXPECT_EQ(d.changed, 0);
}

TEST_F(DrawingTest, ResetRunsWithEventsOffAndPutsTheSwitchBack) {
    HostLog log;
    log.Listen(VZ_EVENT_LAYERTABLE);
    drawing->ResetToDefaults();
    EXPECT_EQ(log.Count(VZ_EVENT_LAYERTABLE), 0u);
    EXPECT_TRUE(EventsEnabled());
    // The second round starts with events off. A reset that simply switched them on at its end
    // would pass the first round and fail here.
    SetEventsEnabled(false);
    drawing->ResetToDefaults();
    EXPECT_FALSE(EventsEnabled());
}

// The description, line weight scale, units and grid survive a reset; the file name, user values,
// current colour and current line weight go back to their defaults.
TEST_F(DrawingTest, ResetKeepsTheSettingsItDoesNotOwn) {
    drawing->SetDescription(u"kept");
    drawing->lwScale = 0.7;
    drawing->units.circleResolution = 256;
    drawing->grid.snap = 1;
    drawing->SetFileName(u"plan");
    drawing->userInts[3] = 5;
    drawing->color = 3;
    drawing->lineWeight = 100;
    drawing->ResetToDefaults();
    EXPECT_EQ(drawing->GetDescription(), u"kept");
    EXPECT_EQ(drawing->lwScale, 0.7);
    EXPECT_EQ(drawing->units.circleResolution, 256);
    EXPECT_EQ(drawing->grid.snap, 1);
    EXPECT_TRUE(drawing->GetFileName().empty());
    EXPECT_EQ(drawing->userInts[3], 0);
    EXPECT_EQ(drawing->color, 0x80000100u);
    EXPECT_EQ(drawing->lineWeight, -1);
}

TEST_F(DrawingTest, DefaultRecordsAreMadeExactlyOnce) {
    // A layer "0" and a text style "standard" that something outside the drawing still holds survive the
    // reset's emptying; the reset makes neither a second time.
    VzDbLayer* zero = drawing->Layers().FirstLayer();
    VzDbTextStyle* style = drawing->TextStyles().FindDefaultStyle();
    // Spelled with a small s, so the reset must recognise its default style whatever the case of
    // the name, or it would add a second one.
    style->SetName(u"standard");
    zero->AddRef();
    style->AddRef();
    drawing->ResetToDefaults();
    EXPECT_EQ(drawing->Layers().Count(), 1u);
    EXPECT_EQ(drawing->Layers().FirstLayer(), zero);
    EXPECT_EQ(drawing->TextStyles().Count(), 1u);
    EXPECT_EQ(drawing->TextStyles().First(), style);
    // Gives back the two references taken above; a record that still has one counts as in use and
    // is not freed.
    zero->ReleaseRef();
    style->ReleaseRef();

    // Null here means that the default record already exists and nothing was added.
    EXPECT_EQ(drawing->Layers().AddDefault(), nullptr);
    EXPECT_EQ(drawing->TextStyles().AddDefault(), nullptr);
    EXPECT_EQ(drawing->PointStyles().AddStandard(), nullptr);
}

TEST_F(DrawingTest, ClearFreesEntitiesThroughTheBlockAndForgetsTheirUndoRecords) {
    VzDbBlock* model = drawing->ModelSpace();
    drawing->undo.BeginGroup();
    for (int i = 0; i < 5; ++i)
        model->AnnounceEntity(Line());
    drawing->undo.EndGroup();
    // Without records at this point, finding the undo list empty after the clear would prove
    // nothing.
    ASSERT_GT(drawing->undo.Records().Count(), 0u);
    // A selected entity makes sure the clear also copes with a selection that refers to what it
    // frees.
    model->selection.Add(model->FirstEntity());
    HostLog log;
    log.Listen(VZ_EVENT_LAYERTABLE);

    // With false the entities stay; with true, below, every table is emptied, the model space
    // included.
    drawing->Clear(false);
    EXPECT_EQ(model->EntityCount(), 5u);

    drawing->Clear(true);
    for (int32_t kind : {1, 2, 3, 4, 5, 6, 8, 9, 10})
        EXPECT_TRUE(drawing->TableOfKind(kind)->IsEmpty()) << kind;
    EXPECT_EQ(drawing->nextId, 0u);
    EXPECT_EQ(drawing->activeLayout, nullptr);
    EXPECT_TRUE(drawing->undo.Records().IsEmpty());
    EXPECT_FALSE(drawing->undo.Undo(nullptr));
    // The log has run since before both calls, so the two clears together report the layer table
    // once.
    EXPECT_EQ(log.Count(VZ_EVENT_LAYERTABLE), 1u);
    EXPECT_EQ(LiveObjects().Count(), liveBefore + 1);  // the drawing alone
}

TEST_F(DrawingTest, RecordsInUseByEntitiesAreNotFreed) {
    VzDbLayer* walls = drawing->Layers().Add(u"Walls", 1, nullptr, 0);
    VzDbLine* line = Line();
    line->SetLayer(walls);
    EXPECT_EQ(walls->RefCount(), 1u);
    EXPECT_FALSE(drawing->Layers().Remove(walls));

    line->SetErased(true);  // erased but undoable: still in use
    EXPECT_FALSE(drawing->Layers().Remove(walls));
    // A deletion mark does not override the reference: the purge passes over the layer and reports
    // 0 records freed.
    walls->SetDeleted(true);
    EXPECT_EQ(drawing->Layers().PurgeDeleted(), 0u);
    EXPECT_TRUE(LiveObjects().IsLive(walls, VzLiveKind::TableRecord));

    // Destroying the line, unlike erasing it, gives up its reference to the layer, and the same
    // Remove() that failed twice now succeeds.
    ASSERT_TRUE(drawing->ModelSpace()->DestroyEntity(line));
    EXPECT_EQ(walls->RefCount(), 0u);
    EXPECT_TRUE(drawing->Layers().Remove(walls));
    // The layer is freed by now; its pointer may be looked up in the registry but not read
    // through.
    EXPECT_FALSE(LiveObjects().IsLive(walls));
}

TEST_F(DrawingTest, DestroyingADrawingFreesEverything) {
    drawing->Blocks().AddLayout(u"");
    VzDbBlock* door = drawing->Blocks().FindOrAdd(u"Door", nullptr);
    for (int i = 0; i < 10; ++i)
        door->AddLine(CGePoint{0, 0}, CGePoint{1, double(i)});
    // Makes a record of one table refer to a record of another, so the destruction has to release
    // such links as well.
    drawing->PointStyles().FirstStyle()->SetBlock(door);
    drawing->undo.BeginGroup();
    drawing->ModelSpace()->AnnounceEntity(Line());
    drawing->undo.EndGroup();
    drawing.reset();
    EXPECT_EQ(LiveObjects().Count(), liveBefore);
}

TEST_F(DrawingTest, ComputeNextId) {
    const uint64_t start = drawing->nextId;
    // A given id raises the counter only when it is larger: the current value itself and 1 are
    // both refused.
    EXPECT_FALSE(drawing->ComputeNextId(start));
    EXPECT_FALSE(drawing->ComputeNextId(1));
    EXPECT_TRUE(drawing->ComputeNextId(start + 10));
    EXPECT_EQ(drawing->nextId, start + 10);

    // With 0: the largest id in use, records and entities compared unsigned.
    VzDbLine* line = Line();
    const uint64_t lineId = line->key;
    drawing->nextId = 0;
    ASSERT_TRUE(drawing->ComputeNextId(0));
    EXPECT_EQ(drawing->nextId, lineId);
    // The top bit is set, so a signed comparison would take this id for a negative number and keep
    // the line's id as the largest.
    drawing->MlineStyles().First()->SetId(0x8000000000000001ull);
    ASSERT_TRUE(drawing->ComputeNextId(0));
    EXPECT_EQ(drawing->nextId, 0x8000000000000001ull);
}

TEST_F(DrawingTest, FileNames) {
    struct Case {
        std::u16string given;
        std::u16string expected;
    };
    const std::u16string long300(300, u'a');
    // 246 letters and ".txt" make exactly 250 characters, so the cut to 250 drops the 50 letters c
    // and leaves a name that ends in its own extension.
    std::u16string dotted = std::u16string(246, u'b') + u".txt" + std::u16string(50, u'c');
    // A name without an extension gets ".vzd", and a dot at its end is not doubled. Dots in a
    // directory do not count, behind either kind of slash. The cut to 250 comes before the
    // extension is added, so 300 letters end up as 254 characters. An empty name stays empty.
    const Case cases[] = {
        {u"plan", u"plan.vzd"},
        {u"plan.", u"plan.vzd"},
        {u"plan.dxf", u"plan.dxf"},
        {u"", u""},
        {u"/home/u.v/plan", u"/home/u.v/plan.vzd"},
        {u"C:\\dir.old\\plan", u"C:\\dir.old\\plan.vzd"},
        {long300, std::u16string(250, u'a') + u".vzd"},
        {dotted, dotted.substr(0, 250)},
    };
    for (const Case& c : cases) {
        drawing->SetFileName(c.given);
        EXPECT_EQ(drawing->GetFileName(), c.expected) << c.given.size();
    }
    drawing->SetFileName(static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(drawing->GetFileName().empty());
}

TEST_F(DrawingTest, DescriptionAndUserValues) {
    drawing->SetDescription(u"site plan");
    EXPECT_TRUE(drawing->HasDescription());
    drawing->SetDescription(u"");
    EXPECT_FALSE(drawing->HasDescription());
    drawing->SetDescription(u"x");
    drawing->SetDescription(static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(drawing->GetDescription().empty());

    drawing->SetUserText(0, u"first");
    // The valid indices are 0 to 9: a write outside them is ignored, and a read at 10 gives an
    // empty text.
    drawing->SetUserText(10, u"ignored");
    drawing->SetUserText(-1, u"ignored");
    EXPECT_EQ(drawing->GetUserText(0), u"first");
    EXPECT_TRUE(drawing->GetUserText(10).empty());
    drawing->userDoubles[9] = 1.5;
    ASSERT_TRUE(drawing->SetXDataSize(16));
    // Drops the extra data block and also empties the user texts and numbers.
    drawing->ClearXData();
    EXPECT_TRUE(drawing->GetUserText(0).empty());
    EXPECT_EQ(drawing->userDoubles[9], 0.0);
    EXPECT_EQ(drawing->XData(), nullptr);
    EXPECT_EQ(drawing->XDataSize(), 0);
}

TEST_F(DrawingTest, ExtraDataSizes) {
    // The largest size accepted. The last byte is read to show that the block is zeroed to its
    // end.
    ASSERT_TRUE(drawing->SetXDataSize(256000000));
    EXPECT_EQ(drawing->XDataSize(), 256000000);
    EXPECT_EQ(drawing->XData()[255999999], 0);
    for (int64_t size : {int64_t{0}, int64_t{256000001}, int64_t{-5}}) {
        // Gives the refused size something to lose: the call returns false and the earlier 8 bytes
        // are gone as well. Zero is among the refused sizes.
        ASSERT_TRUE(drawing->SetXDataSize(8));
        EXPECT_FALSE(drawing->SetXDataSize(size)) << size;
        EXPECT_EQ(drawing->XData(), nullptr);
        EXPECT_EQ(drawing->XDataSize(), 0);
    }
}

TEST_F(DrawingTest, LineWeightsAndBarcodeTypes) {
    struct Case {
        int32_t value;
        int32_t stored;
    };
    drawing->SetLineWeight(250);
    // Widths in thousandths of a millimetre up to 32.5 mm: 0.35 mm is 350.
    for (const Case& c : {Case{0, 0}, Case{300, 300}, Case{350, 350}, Case{-1, -1}, Case{-3, -3}, Case{-4, -3},
                          Case{-2, -2}, Case{32500, 32500}, Case{32501, 32500}, Case{-5, 32500}}) {
        // The cases run in order on one drawing, and some depend on the one before: -4 leaves the
        // -3 stored just before it, and -5 leaves 32500. Moving a case can change what it should
        // expect.
        drawing->SetLineWeight(c.value);
        EXPECT_EQ(drawing->lineWeight, c.stored) << c.value;
    }
    for (int32_t code = -1; code <= 30; ++code) {
        const bool valid = code == 0 || code == 1 || code == 6 || code == 7 || code == 8 || code == 9 ||
                           (code >= 21 && code <= 24);
        // A value that is no valid code, set again in each round, so a refused code can be seen to
        // leave the field untouched.
        drawing->barcodeType = 99;
        EXPECT_EQ(drawing->SetBarcodeType(code), valid) << code;
        EXPECT_EQ(drawing->barcodeType, valid ? code : 99);
    }
}

TEST_F(DrawingTest, LineWeightScaleReportsAndRecordsChanges) {
    HostLog log;
    log.Listen(VZ_EVENT_DRWPROP);
    drawing->undo.BeginGroup();
    EXPECT_TRUE(drawing->SetLwScale(0.5));
    EXPECT_EQ(drawing->lwScale, 0.5);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].int1, VZ_PROP_DRW_LWSCALE);
    // The event carries the old scale first, here the default 0.2, and then the new one.
    EXPECT_EQ(log.entries[0].float1, 0.2);
    EXPECT_EQ(log.entries[0].float2, 0.5);
    EXPECT_EQ(drawing->changed, 1);
    // The value already set, zero, a negative number, NaN and infinity are all turned down. They
    // still run inside the undo group, so a record made by any of them would show in the count
    // below.
    for (double ignored : {0.5, 0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(drawing->SetLwScale(ignored)) << ignored;
    drawing->undo.EndGroup();
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(drawing->lwScale, 0.5);
    // Counts the records of a property change: one for the accepted scale and none for the five
    // refused.
    size_t kind10 = 0;
    for (const CQyObject* r = drawing->undo.Records().GetFirst(); r; r = r->GetNextItem())
        kind10 += r->type == kUndoDrwProp ? 1 : 0;
    EXPECT_EQ(kind10, 1u);
}

TEST_F(DrawingTest, ClearSelectionsUnselectsAndReportsEachBlock) {
    VzDbBlock* model = drawing->ModelSpace();
    VzDbLine* a = Line();
    Line();
    ASSERT_TRUE(model->selection.Add(a));
    HostLog log;
    log.Listen(VZ_EVENT_SELECT);
    drawing->ClearSelections();
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(model->selection.Count(), 0u);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].block, model);
    // The second line was never selected, so the one event names `a`.
    EXPECT_EQ(log.entries[0].entity, a);
    EXPECT_EQ(log.entries[0].int1, 1);
    drawing->ClearSelections();
    EXPECT_EQ(log.entries.size(), 1u);  // nothing selected: no event
}

TEST_F(DrawingTest, SolidBarcodesChangeOnlyOnAChange) {
    EXPECT_EQ(drawing->solidBarcodes, 1);
    drawing->SetSolidBarcodes(false);
    EXPECT_EQ(drawing->solidBarcodes, 0);
    drawing->SetSolidBarcodes(false);
    EXPECT_EQ(drawing->solidBarcodes, 0);
}

TEST_F(DrawingTest, PolarAngleTable) {
    VzPtrackPrm& p = drawing->ptrack;
    p.increment = 0.08726646259971647;  // 5 degrees
    p.BuildAngles();
    // 72 steps of 5 degrees make a full turn, which would repeat angle 0. In floating point the
    // angle at index 72 stays just below the turn, so it is kept, and indices 0 to 72 make 73
    // angles.
    EXPECT_EQ(p.angleCount, 73);
    EXPECT_LT(p.angles[72], 6.283185307179586);
    p.increment = M_PI / 4;
    p.extraOn = 1;
    // Already in the table as its second angle, so it is not entered twice and the count stays at
    // 8.
    p.extraAngles[0] = M_PI / 4;
    p.extraCount = 1;
    p.BuildAngles();
    EXPECT_EQ(p.angleCount, 8);
    p.extraAngles[0] = 0.1;
    p.BuildAngles();
    ASSERT_EQ(p.angleCount, 9);
    // The extra angle is sorted in, between 0 and a quarter of pi, and not appended.
    EXPECT_EQ(p.angles[1], 0.1);
    for (double bad : {0.0, -1.0, std::nan("")}) {
        p.increment = bad;
        // extraCount is still 1 here, so this switch alone keeps the extra angle out. An increment
        // that is zero, negative or NaN then leaves a table of one angle.
        p.extraOn = 0;
        p.BuildAngles();
        EXPECT_EQ(p.angleCount, 1) << bad;
    }
    p.Reset();
    EXPECT_EQ(p.angleCount, 8);
}

}  // namespace
