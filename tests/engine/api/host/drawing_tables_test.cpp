// Walking, finding, counting, sorting and deleting table records through the drawing exports.

#include <charconv>
#include <string>
#include <vector>

#include "host_fixture.h"

namespace {

// Collects the names in table order, so a test can compare a whole table at once. Each name is
// copied into its own string, and the list does not depend on the pointers the property call
// returned.
std::vector<std::u16string> Names(HANDLE d, int kind) {
    std::vector<std::u16string> out;
    for (HANDLE r = vzDrwGetFirstObject(d, kind); r; r = vzDrwGetNextObject(d, r))
        out.push_back(vzPropGetStr(r, VZ_PROP_TREC_NAME));
    return out;
}

// Shared by the tests that watch layer events. Each of them sets it to 0 just before the call it
// measures, so events from earlier setup do not count.
int gLayerEvents = 0;
void CountLayerEvent(void*) { ++gLayerEvents; }

}  // namespace

TEST_F(HostTest, NewDrawingCountsAndFirstRecords) {
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_LAYOUT), 1);  // the model space
    // The count includes the model space but the layout walk leaves it out, so a count of 1 goes
    // together with an empty walk.
    EXPECT_EQ(vzDrwGetFirstObject(drawing, VZ_TABLE_LAYOUT), nullptr);
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_BLOCK), 1);
    EXPECT_EQ(vzDrwGetFirstObject(drawing, VZ_TABLE_BLOCK), model);
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_LAYER), 1);
    EXPECT_EQ(Names(drawing, VZ_TABLE_LAYER), std::vector<std::u16string>{u"0"});
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_LINETYPE), 3);
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_FILLING), 2);
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_IMAGE), 0);
    EXPECT_EQ(vzDrwGetFirstObject(drawing, VZ_TABLE_IMAGE), nullptr);
    // Kinds the table functions do not serve.
    for (int kind : {0, 7, VZ_TABLE_MLINESTYLE, 12, -1}) {
        // A kind that is not served gives 0 or null and leaves the error code at 0, since the
        // drawing handle itself is good.
        EXPECT_EQ(vzDrwCountObjects(drawing, kind), 0) << kind;
        EXPECT_EQ(vzDrwGetFirstObject(drawing, kind), nullptr) << kind;
        EXPECT_EQ(vzDrwSortObjects(drawing, kind), 0) << kind;
        EXPECT_EQ(vzDrwGetObjectByName(drawing, kind, u"Standard"), nullptr) << kind;
        EXPECT_EQ(vzGetErrorCode(), 0);
    }
    // Such a style can be created and has a valid handle, yet its table is not served: the walk
    // ends at once and the deletion is refused.
    HANDLE mline = vzDrwAddMlineStyle(drawing, u"M");
    ASSERT_NE(mline, nullptr);
    EXPECT_EQ(vzDrwGetNextObject(drawing, mline), nullptr);
    EXPECT_EQ(vzDrwDeleteObject(drawing, mline), 0);
}

// The plain block is created between the two layouts, so a layout walk has to step over it while a
// block walk has to stop at it.
TEST_F(HostTest, LayoutWalkVisitsOnlyLayoutsAfterTheModelSpace) {
    HANDLE lay1 = vzDrwAddBlockPaper(drawing, u"Sheet A", 100, 0, 200, 100);
    HANDLE blk = vzDrwAddBlock(drawing, u"Door", 0, 0);
    HANDLE lay2 = vzDrwAddBlockPaper(drawing, u"Sheet B", 100, 1, 200, 100);
    ASSERT_TRUE(lay1 && blk && lay2);
    // Layouts and blocks share one table. The layout count is the model space and two sheets, 3 in
    // all; the block count adds "Door" and gives 4.
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_LAYOUT), 3);
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_BLOCK), 4);

    // vzDrwGetNextObject receives a record but no kind, so the latest vzDrwGetFirstObject call
    // decides how the walk goes on. After this one, lay1 leads to lay2; after the call for all
    // blocks further down, the same lay1 leads to blk. Do not mix two such walks on one drawing.
    EXPECT_EQ(vzDrwGetFirstObject(drawing, VZ_TABLE_LAYOUT), lay1);
    EXPECT_EQ(vzDrwGetNextObject(drawing, lay1), lay2);
    EXPECT_EQ(vzDrwGetNextObject(drawing, lay2), nullptr);
    EXPECT_EQ(vzDrwGetNextObject(drawing, model), lay1);  // the model space is a layout kind too
    EXPECT_EQ(vzDrwGetNextObject(drawing, blk), nullptr);  // a block definition ends a layout walk

    // All blocks, the flag cleared by the first call for kind 10.
    EXPECT_EQ(vzDrwGetFirstObject(drawing, VZ_TABLE_BLOCK), model);
    EXPECT_EQ(vzDrwGetNextObject(drawing, model), lay1);
    EXPECT_EQ(vzDrwGetNextObject(drawing, lay1), blk);
    EXPECT_EQ(vzDrwGetNextObject(drawing, blk), lay2);

    // Layouts are found by their layout name with case, blocks by name without.
    EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYOUT, u"Sheet B"), lay2);
    EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYOUT, u"sheet b"), nullptr);
    EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"DOOR"), blk);
    EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, nullptr), nullptr);
}

// A line is a live object but not a table record. Both functions refuse it and leave the error
// code at 0, because only a wrong drawing handle sets that code here.
TEST_F(HostTest, NextObjectWantsATableRecord) {
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 0);
    EXPECT_EQ(vzDrwGetNextObject(drawing, line), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzDrwGetNextObject(drawing, nullptr), nullptr);
    EXPECT_EQ(vzDrwDeleteObject(drawing, line), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(HostTest, RecordsAreFoundByIdAndHexId) {
    HANDLE layer = vzDrwAddLayer(drawing, u"Walls", nullptr, nullptr, 0);
    ASSERT_NE(layer, nullptr);
    const int id = vzPropGetInt(layer, VZ_PROP_TREC_ID);
    EXPECT_EQ(vzDrwGetObjectByID(drawing, VZ_TABLE_LAYER, id), layer);
    // The search stays within the table asked for: the id exists, but it belongs to a layer and
    // not to a linetype.
    EXPECT_EQ(vzDrwGetObjectByID(drawing, VZ_TABLE_LINETYPE, id), nullptr);
    EXPECT_EQ(vzDrwGetObjectByID(drawing, VZ_TABLE_LAYER, 0), nullptr);
    const int modelId = vzPropGetInt(model, VZ_PROP_TREC_ID);
    // The lookup by id does find the model space under the layout kind, although a layout walk
    // does not start with it.
    EXPECT_EQ(vzDrwGetObjectByID(drawing, VZ_TABLE_LAYOUT, modelId), model);  // 11 as 10
    char buf[20];
    // std::to_chars writes no terminator, so the text is built from the returned end pointer.
    const auto end = std::to_chars(buf, buf + sizeof buf, id, 16).ptr;
    const std::u16string hex(buf, end);
    EXPECT_EQ(vzDrwGetObjectByIDH(drawing, VZ_TABLE_LAYER, hex.c_str()), layer);
    EXPECT_EQ(vzDrwGetObjectByIDH(drawing, VZ_TABLE_LAYER, u""), nullptr);
    EXPECT_EQ(vzDrwGetObjectByIDH(drawing, VZ_TABLE_LAYER, nullptr), nullptr);
    EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"WALLS"), layer);
}

// kMark plays two parts. Stored in a record's INT4 value, it marks the record as one that keeps
// its id; passed as the id to vzDrwGetObjectByID, it starts the renumbering. That call returns
// null even when it has renumbered the table, so the test reads the ids back to see the effect.
TEST_F(HostTest, RenumberingKeepsMarkedIdsAndRenumbersTheRest) {
    constexpr int kMark = 349000349;
    HANDLE a = vzDrwAddLayer(drawing, u"A", nullptr, nullptr, 0);
    HANDLE b = vzDrwAddLayer(drawing, u"B", nullptr, nullptr, 0);
    HANDLE layer0 = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"0");
    ASSERT_TRUE(a && b && layer0);
    // The ids are saved before any renumbering, so later checks can tell a kept id from a new one.
    const int idA = vzPropGetInt(a, VZ_PROP_TREC_ID);
    const int idB = vzPropGetInt(b, VZ_PROP_TREC_ID);
    const int id0 = vzPropGetInt(layer0, VZ_PROP_TREC_ID);

    // No mark: nothing changes.
    EXPECT_EQ(vzDrwGetObjectByID(drawing, VZ_TABLE_LAYER, kMark), nullptr);
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_TREC_ID), idA);
    EXPECT_EQ(vzPropGetInt(layer0, VZ_PROP_TREC_ID), id0);

    // A point style kind is not renumbered even when marked.
    HANDLE ps = vzDrwGetFirstObject(drawing, VZ_TABLE_PNTSTYLE);
    ASSERT_NE(ps, nullptr);
    const int idPs = vzPropGetInt(ps, VZ_PROP_TREC_ID);
    ASSERT_EQ(vzPropPutInt(ps, VZ_PROP_TREC_INT4, kMark), 1);
    EXPECT_EQ(vzDrwGetObjectByID(drawing, VZ_TABLE_PNTSTYLE, kMark), nullptr);
    EXPECT_EQ(vzPropGetInt(ps, VZ_PROP_TREC_ID), idPs);
    // The mark is still there, which shows that the call did not process this table at all.
    EXPECT_EQ(vzPropGetInt(ps, VZ_PROP_TREC_INT4), kMark);

    // One marked layer keeps its id and loses the mark; the others get ids above every id given so far.
    HANDLE probe = vzDrwAddDimStyle(drawing, u"Probe");
    // The newest record carries the highest id given so far. It sits in the dimension style table,
    // so renumbering the layers leaves it alone.
    const int highest = vzPropGetInt(probe, VZ_PROP_TREC_ID);
    ASSERT_EQ(vzPropPutInt(a, VZ_PROP_TREC_INT4, kMark), 1);
    EXPECT_EQ(vzDrwGetObjectByID(drawing, VZ_TABLE_LAYER, kMark), nullptr);
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_TREC_ID), idA);
    // The mark works once: a record that should keep its id in a later renumbering has to be
    // marked again.
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_TREC_INT4), 0);
    EXPECT_GT(vzPropGetInt(b, VZ_PROP_TREC_ID), highest);
    EXPECT_GT(vzPropGetInt(layer0, VZ_PROP_TREC_ID), highest);
    EXPECT_NE(vzPropGetInt(b, VZ_PROP_TREC_ID), vzPropGetInt(layer0, VZ_PROP_TREC_ID));
    EXPECT_NE(vzPropGetInt(b, VZ_PROP_TREC_ID), idB);
    // The id index follows the new ids.
    EXPECT_EQ(vzDrwGetObjectByID(drawing, VZ_TABLE_LAYER, vzPropGetInt(b, VZ_PROP_TREC_ID)), b);
    // The old id must stop resolving, or a host that had stored it would go on reaching the layer
    // under an id it no longer has.
    EXPECT_EQ(vzDrwGetObjectByID(drawing, VZ_TABLE_LAYER, idB), nullptr);

    // Kind -1 walks the four style tables.
    HANDLE lt = vzDrwAddLinetype(drawing, u"Dash", u"A,1,-1");
    ASSERT_NE(lt, nullptr);
    const int idLt = vzPropGetInt(lt, VZ_PROP_TREC_ID);
    // The linetype table stands for the tables that kind -1 covers: the marked "Dash" keeps its
    // id, while the unmarked "Continuous" gets a new one.
    ASSERT_EQ(vzPropPutInt(lt, VZ_PROP_TREC_INT4, kMark), 1);
    HANDLE cont = vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, u"Continuous");
    const int idCont = vzPropGetInt(cont, VZ_PROP_TREC_ID);
    EXPECT_EQ(vzDrwGetObjectByID(drawing, -1, kMark), nullptr);
    EXPECT_EQ(vzPropGetInt(lt, VZ_PROP_TREC_ID), idLt);
    EXPECT_NE(vzPropGetInt(cont, VZ_PROP_TREC_ID), idCont);
}

TEST_F(HostTest, SortOrdersByOrderValueAndAnnouncesTheLayers) {
    HANDLE a = vzDrwAddLayer(drawing, u"A", nullptr, nullptr, 0);
    HANDLE b = vzDrwAddLayer(drawing, u"B", nullptr, nullptr, 0);
    HANDLE c = vzDrwAddLayer(drawing, u"C", nullptr, nullptr, 0);
    ASSERT_TRUE(a && b && c);
    // A gets 3 while B and C both get 1, so sorting must move A to the end and leave B before C,
    // as they were created. Layer "0" keeps its own order value and comes first.
    ASSERT_EQ(vzPropPutInt(a, VZ_PROP_TREC_ORDER, 3), 1);
    ASSERT_EQ(vzPropPutInt(b, VZ_PROP_TREC_ORDER, 1), 1);
    ASSERT_EQ(vzPropPutInt(c, VZ_PROP_TREC_ORDER, 1), 1);
    // The handler is set after the layers are added and given their order, so the single event
    // counted below comes from the sort.
    ASSERT_NE(vzEventSetProc(VZ_EVENT_LAYERTABLE, CountLayerEvent, 0, nullptr), nullptr);
    gLayerEvents = 0;
    EXPECT_EQ(vzDrwSortObjects(drawing, VZ_TABLE_LAYER), 1);
    EXPECT_EQ(gLayerEvents, 1);
    // Equal order values keep their order.
    EXPECT_EQ(Names(drawing, VZ_TABLE_LAYER), (std::vector<std::u16string>{u"0", u"B", u"C", u"A"}));
    gLayerEvents = 0;
    // Sorting another table must not raise the layer event.
    EXPECT_EQ(vzDrwSortObjects(drawing, VZ_TABLE_LINETYPE), 1);
    EXPECT_EQ(gLayerEvents, 0);
    // Setting a null procedure removes the handler, so it does not stay registered after the test.
    vzEventSetProc(VZ_EVENT_LAYERTABLE, nullptr, 0, nullptr);
}

TEST_F(HostTest, SortingBlocksKeepsTheModelSpaceFirst) {
    HANDLE x = vzDrwAddBlock(drawing, u"X", 0, 0);
    HANDLE y = vzDrwAddBlock(drawing, u"Y", 0, 0);
    ASSERT_TRUE(x && y);
    // The values 5 and -5 reverse the order of creation, so Y must come before X, but even the
    // negative value must not move Y ahead of the model space.
    ASSERT_EQ(vzPropPutInt(x, VZ_PROP_TREC_ORDER, 5), 1);
    ASSERT_EQ(vzPropPutInt(y, VZ_PROP_TREC_ORDER, -5), 1);
    EXPECT_EQ(vzDrwSortObjects(drawing, VZ_TABLE_LAYOUT), 1);  // 11 sorts the block table
    EXPECT_EQ(vzDrwGetFirstObject(drawing, VZ_TABLE_BLOCK), model);
    EXPECT_EQ(vzDrwGetNextObject(drawing, model), y);
    EXPECT_EQ(vzDrwGetNextObject(drawing, y), x);
}

// A block that a reference places (an erased one too, which undo may bring back) stays; the drawing still
// draws and saves.
TEST_F(HostTest, DeleteObjectKeepsABlockAReferencePlaces) {
    HANDLE door = vzDrwAddBlock(drawing, u"Porte", 0, 0);
    ASSERT_NE(vzBlockAddLine(door, 0, 0, 1, 0), nullptr);
    HANDLE ref = vzBlockAddBlockRef(model, door, 5, 5, 1, 0);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(vzDrwDeleteObject(drawing, door), 0);
    // The second argument switches the erased state: 1 erases the reference and 0 brings it back,
    // as used below.
    ASSERT_EQ(vzEntErase(ref, 1), 1);
    EXPECT_EQ(vzDrwDeleteObject(drawing, door), 0);
    EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"Porte"), door);
    ASSERT_EQ(vzEntErase(ref, 0), 1);
    // The restored reference still names its block, which would not hold if the block could be
    // deleted while the reference was erased.
    EXPECT_EQ(vzPropGetStr(ref, VZ_PROP_BLKREF_NAME), std::u16string(u"Porte"));
    // Once the reference is gone for good, so may the block.
    ASSERT_EQ(vzBlockDeleteEnt(model, ref), 1);
    EXPECT_EQ(vzDrwDeleteObject(drawing, door), 1);
    EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"Porte"), nullptr);
}

TEST_F(HostTest, DeleteObjectRemovesUnusedRecordsOnly) {
    HANDLE layer0 = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"0");
    // Layer "0", the model space and the "ByLayer" linetype belong to every new drawing here and
    // cannot be deleted.
    EXPECT_EQ(vzDrwDeleteObject(drawing, layer0), 0);
    EXPECT_EQ(vzDrwDeleteObject(drawing, model), 0);
    EXPECT_EQ(vzDrwDeleteObject(drawing, vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, u"ByLayer")), 0);
    // The walk goes on from f after trying to delete it. That works only because each deletion is
    // refused and f stays in the table.
    for (HANDLE f = vzDrwGetFirstObject(drawing, VZ_TABLE_FILLING); f; f = vzDrwGetNextObject(drawing, f))
        EXPECT_EQ(vzDrwDeleteObject(drawing, f), 0);  // the built-in fill styles stay
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_FILLING), 2);

    // A layer in use stays; once the user is gone it goes, and event 303 announces it.
    HANDLE used = vzDrwAddLayer(drawing, u"Used", nullptr, nullptr, 0);
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 0);
    ASSERT_EQ(vzPropPutHandle(line, VZ_PROP_ENT_LAYER, used), 1);
    EXPECT_EQ(vzDrwDeleteObject(drawing, used), 0);
    // Moving the line to layer "0" removes the last use of the layer, and the same deletion that
    // was refused above now succeeds.
    ASSERT_EQ(vzPropPutHandle(line, VZ_PROP_ENT_LAYER, layer0), 1);
    ASSERT_NE(vzEventSetProc(VZ_EVENT_LAYERTABLE, CountLayerEvent, 0, nullptr), nullptr);
    gLayerEvents = 0;
    EXPECT_EQ(vzDrwDeleteObject(drawing, used), 1);
    // The check asks for at least one event and does not fix how many a deletion raises.
    EXPECT_GE(gLayerEvents, 1);
    vzEventSetProc(VZ_EVENT_LAYERTABLE, nullptr, 0, nullptr);
    EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"Used"), nullptr);

    // Deleting the current layer makes the first one current.
    HANDLE cur = vzDrwAddLayer(drawing, u"Cur", nullptr, nullptr, 0);
    ASSERT_EQ(vzPropPutHandle(drawing, VZ_PROP_DRW_LAYER, cur), 1);
    EXPECT_EQ(vzDrwDeleteObject(drawing, cur), 1);
    EXPECT_EQ(vzPropGetHandle(drawing, VZ_PROP_DRW_LAYER), layer0);

    // Other kinds.
    HANDLE blk = vzDrwAddBlock(drawing, u"B", 0, 0);
    HANDLE fill = vzDrwAddFilling(drawing, u"");
    HANDLE ts = vzDrwAddTextStyle(drawing, u"T", u"simplex", 0);
    HANDLE lay = vzDrwAddBlockPaper(drawing, u"Sheet", 100, 0, 100, 100);
    for (HANDLE r : {blk, fill, ts, lay}) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(vzDrwDeleteObject(drawing, r), 1);
    }
    // The block and the sheet both came from the block table, so only the model space is left
    // there.
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_BLOCK), 1);
    EXPECT_EQ(vzDrwCountObjects(drawing, VZ_TABLE_FILLING), 2);
}

// Both drawings are live and both records are valid; only the pairing is wrong. The deletion is
// refused without setting the error code.
TEST_F(HostTest, DeleteObjectRefusesRecordsOfAnotherDrawing) {
    HANDLE other = vzCreateDrawing();
    ASSERT_NE(other, nullptr);
    HANDLE foreignLayer = vzDrwAddLayer(other, u"F", nullptr, nullptr, 0);
    HANDLE foreignBlock = vzDrwAddBlock(other, u"FB", 0, 0);
    ASSERT_TRUE(foreignLayer && foreignBlock);
    EXPECT_EQ(vzDrwDeleteObject(drawing, foreignLayer), 0);
    EXPECT_EQ(vzDrwDeleteObject(drawing, foreignBlock), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // The model space and "FB" are both still there, so the refused call did not touch the other
    // drawing.
    EXPECT_EQ(vzDrwCountObjects(other, VZ_TABLE_BLOCK), 2);
    // The drawing that owns the block can delete it, which shows that the earlier refusal was
    // about ownership and not about the block.
    EXPECT_EQ(vzDrwDeleteObject(other, foreignBlock), 1);
    EXPECT_EQ(vzDeleteDrawing(other), 1);
}
