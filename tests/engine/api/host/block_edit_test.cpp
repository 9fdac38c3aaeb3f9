// Changing a whole block through the exports: transforms, update, purge, clear, deleting and copying
// entities, joining, the page and the saved view.

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "host_samples.h"

namespace {

// Runs the exports that change a whole block against the fixture's model space and checks what
// comes back, the error code, and the geometry or entity list left behind. The result and the
// error code are separate signals: a call can answer 1 with error 1, or 0 with error 0, so tests
// often assert both. Erased entities act as probes, because erasing only marks an entity while
// purge, clear and delete take it out of the block's list. The closing test passes wrong block
// handles to a table of these exports and expects an untouched model space.
constexpr int kPropBlockViewX1 = 4839;
constexpr int kPropBlockViewY1 = 4840;
constexpr int kPropBlockViewX2 = 4841;
constexpr int kPropBlockViewY2 = 4842;
constexpr int kPropBlockPaperId = 4854;
constexpr int kPropBlockPaperW = 4856;
constexpr int kPropBlockPaperH = 4857;

class BlockEditTest : public HostTest {};

}  // namespace

TEST_F(BlockEditTest, WholeBlockTransformsMoveOnlyLiveEntities) {
    HANDLE a = vzBlockAddLine(model, 1, 0, 2, 0);
    HANDLE gone = vzBlockAddLine(model, 1, 0, 2, 0);
    vzEntErase(gone, 1);

    // Each transform starts from the result of the one before, so an early failure also upsets the
    // later expectations. The move by (1, 2) takes (1, 0)-(2, 0) to (2, 2)-(3, 2), and the next
    // call takes it back.
    EXPECT_EQ(vzBlockMove(model, 1, 2, true), 1);
    ExpectLine(a, 2, 2, 3, 2);
    EXPECT_EQ(vzBlockMove(model, -1, -2, false), 1);
    ExpectLine(a, 1, 0, 2, 0);
    // The angle is in radians: half a turn about the origin sends x = 1 to -1 and x = 2 to -2.
    EXPECT_EQ(vzBlockRotate(model, 0, 0, std::numbers::pi, true), 1);
    ExpectLine(a, -1, 0, -2, 0);
    EXPECT_EQ(vzBlockScale(model, 0, 0, 2, true), 1);
    ExpectLine(a, -2, 0, -4, 0);
    EXPECT_EQ(vzBlockMirror(model, 0, 0, 0, 1, 1), 1);  // about the y axis
    ExpectLine(a, 2, 0, 4, 0);

    // Factors not above 0 and angle 0 change nothing.
    EXPECT_EQ(vzBlockScale(model, 0, 0, 0, true), 1);
    EXPECT_EQ(vzBlockScale(model, 0, 0, -1, true), 1);
    // NaN compares false with everything, so a guard written as "factor <= 0" would let it
    // through; the rule has to be "not above 0".
    EXPECT_EQ(vzBlockScale(model, 0, 0, std::nan(""), true), 1);
    // The centre (5, 5) lies off the line, so any real turn would show in its coordinates.
    EXPECT_EQ(vzBlockRotate(model, 5, 5, 0, true), 1);
    ExpectLine(a, 2, 0, 4, 0);

    // The erased line still answers with the coordinates it was created with, which shows that the
    // transforms above passed it by.
    ExpectLine(gone, 1, 0, 2, 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(BlockEditTest, MoveWithUpdateRecomputesTheEntityBox) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 1);
    EXPECT_EQ(vzBlockMove(model, 10, 0, true), 1);
    // The box is read with no separate update call in between, so the move itself, given true as
    // its last argument, must have refreshed it: 0..1 becomes 10..11.
    EXPECT_NEAR(vzPropGetFloat(a, VZ_PROP_ENT_XMIN), 10, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(a, VZ_PROP_ENT_XMAX), 11, 1e-9);
}

TEST_F(BlockEditTest, UpdateReportsAMissingEntityButStillUpdates) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 1);
    EXPECT_EQ(vzBlockUpdate(model, 1, a), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // A missing entity sets the error code but does not fail the call; only the wrong block
    // further down turns the answer to 0.
    EXPECT_EQ(vzBlockUpdate(model, 1, nullptr), 1);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockUpdate(model, 0, drawing), 1);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockUpdate(nullptr, 1, a), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(BlockEditTest, PurgeDeletesOnlyErasedEntities) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 1);
    HANDLE b = vzBlockAddLine(model, 0, 0, 2, 2);
    // The id is read before the purge, because b must not be used as an entity once it is deleted.
    const int bId = vzPropGetInt(b, VZ_PROP_ENT_ID);
    vzEntErase(b, 1);
    ASSERT_EQ(EntityCount(model), 1);  // live entities
    // AllEntities counts erased entities too: 2 here against 1 live shows that b stays in the list
    // until the purge.
    ASSERT_EQ(AllEntities(model).size(), 2u);
    EXPECT_EQ(vzBlockPurge(model), 1);
    EXPECT_EQ(AllEntities(model), std::vector<HANDLE>{a});
    EXPECT_EQ(vzBlockGetEntByID(model, bId), nullptr);
}

TEST_F(BlockEditTest, ClearEmptiesTheBlockOrOneLayer) {
    HANDLE layerA = vzDrwAddLayer(drawing, u"A", u"", nullptr, -1);
    ASSERT_NE(layerA, nullptr);
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 1);
    HANDLE b = vzBlockAddLine(model, 0, 0, 2, 2);
    HANDLE c = vzBlockAddCircle(model, 0, 0, 2, 0);
    ASSERT_EQ(vzPropPutHandle(b, VZ_PROP_ENT_LAYER, layerA), 1);
    ASSERT_EQ(vzPropPutHandle(c, VZ_PROP_ENT_LAYER, layerA), 1);
    // An erased entity on the layer must go as well, and a selected one must leave the selection,
    // or the selection walk would hand out a deleted entity.
    vzEntErase(c, 1);
    vzBlockSelectEnt(model, b, 1);

    EXPECT_EQ(vzBlockClear(model, layerA), 1);
    EXPECT_EQ(AllEntities(model), std::vector<HANDLE>{a});
    EXPECT_EQ(vzBlockGetFirstSel(model), nullptr);

    // A second argument that is not a layer counts as none: everything goes.
    vzBlockAddLine(model, 5, 5, 6, 6);
    EXPECT_EQ(vzBlockClear(model, a), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_TRUE(AllEntities(model).empty());
}

TEST_F(BlockEditTest, DeleteEntDeletesOnlyMembersAndAlwaysAnswersOne) {
    HANDLE def = vzDrwAddBlock(drawing, u"Def", 0, 0);
    HANDLE inDef = vzBlockAddLine(def, 0, 0, 1, 0);
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 1);
    HANDLE b = vzBlockAddLine(model, 0, 0, 2, 2);
    vzBlockSelectEnt(model, a, 1);
    vzBlockSelectEnt(model, b, 1);
    EXPECT_EQ(vzBlockGetFirstSel(model), a);

    EXPECT_EQ(vzBlockDeleteEnt(model, a), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(AllEntities(model), std::vector<HANDLE>{b});
    // The selection forgot it.
    EXPECT_EQ(vzBlockGetFirstSel(model), b);
    EXPECT_EQ(vzBlockGetNextSel(model), nullptr);
    // An entity of another block stays where it is; a freed one is refused.
    EXPECT_EQ(vzBlockDeleteEnt(model, inDef), 1);
    EXPECT_EQ(EntityCount(def), 1);
    // Here a is a stale handle, already deleted above. It is turned down quietly, with answer 1
    // and no error.
    EXPECT_EQ(vzBlockDeleteEnt(model, a), 1);
    EXPECT_EQ(vzBlockDeleteEnt(model, nullptr), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // A wrong block is reported, and the answer is still 1.
    EXPECT_EQ(vzBlockDeleteEnt(nullptr, b), 1);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockDeleteEnt(b, b), 1);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(AllEntities(model), std::vector<HANDLE>{b});
}

TEST_F(BlockEditTest, DeletedEntityLeavesNothingForUndoToFollow) {
    // The group records the adding of a line that is deleted afterwards, so the undo history must
    // not keep a reference to it.
    vzDrwUndoRecord(drawing, 0);  // opens a group
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 1);
    vzDrwUndoRecord(drawing, 1);  // closes it
    EXPECT_EQ(vzBlockDeleteEnt(model, a), 1);
    // Both values of the second argument are tried, and neither may bring the line back.
    vzDrwUndo(drawing, 0);
    vzDrwUndo(drawing, 1);
    EXPECT_TRUE(AllEntities(model).empty());
}

TEST_F(BlockEditTest, CopyLayerCopiesEveryEntityOfOneLayerOntoAnother) {
    HANDLE layer0 = vzPropGetHandle(drawing, VZ_PROP_DRW_LAYER0);
    HANDLE layerB = vzDrwAddLayer(drawing, u"B", u"", nullptr, -1);
    ASSERT_TRUE(layer0 && layerB);
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 1);
    HANDLE gone = vzBlockAddLine(model, 0, 0, 2, 2);
    vzEntErase(gone, 1);
    // A key other than 0 on the source makes it visible that the copy starts again with key 0.
    ASSERT_EQ(vzPropPutInt(a, VZ_PROP_ENT_KEY, 9), 1);

    // Equal layers, a target that is no layer and a missing source each copy nothing and answer 0.
    EXPECT_EQ(vzBlockCopyLayer(model, layer0, layer0), 0);
    EXPECT_EQ(vzBlockCopyLayer(model, layer0, a), 0);
    EXPECT_EQ(vzBlockCopyLayer(model, nullptr, layerB), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // The answer counts the erased line too, hence 2.
    EXPECT_EQ(vzBlockCopyLayer(model, layer0, layerB), 2);
    const std::vector<HANDLE> all = AllEntities(model);
    ASSERT_EQ(all.size(), 4u);
    // Copies are appended in source order, so all[2] comes from all[0] and all[3] from all[1]; i -
    // 2 finds the source.
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(vzPropGetHandle(all[i], VZ_PROP_ENT_LAYER), layerB);
        EXPECT_EQ(vzPropGetInt(all[i], VZ_PROP_ENT_KEY), 0);
        EXPECT_NE(vzPropGetInt(all[i], VZ_PROP_ENT_ID), vzPropGetInt(all[i - 2], VZ_PROP_ENT_ID));
    }
    EXPECT_TRUE(IsErased(all[3]));
    ExpectLine(all[2], 0, 0, 1, 1);
}

TEST_F(BlockEditTest, JoinAllMakesOnePolylineOfAChain) {
    // The ends meet exactly, at (4, 0), (4, 3) and (0, 0), so a tolerance of 1e-6 is enough.
    HANDLE a = vzBlockAddLine(model, 0, 0, 4, 0);
    HANDLE b = vzBlockAddLine(model, 4, 0, 4, 3);
    HANDLE c = vzBlockAddLine(model, 4, 3, 0, 0);
    HANDLE joined = vzBlockJoinAll(model, 1e-6);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined, vzBlockGetLastEnt(model));
    EXPECT_EQ(vzPropGetInt(joined, VZ_PROP_ENT_TYPE), 102);
    // The sources are erased rather than deleted, so their handles can still be asked.
    EXPECT_TRUE(IsErased(a));
    EXPECT_TRUE(IsErased(b));
    EXPECT_TRUE(IsErased(c));
    // Nothing left to join.
    EXPECT_EQ(vzBlockJoinAll(model, 1e-6), nullptr);
}

TEST_F(BlockEditTest, RepEllipseNeedsAnEllipse) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 4, 0);
    // Starting from 5 tells a written 0 from an untouched value: a line in a good block sets 0, a
    // wrong block leaves 5.
    int kind = 5;
    EXPECT_EQ(vzBlockRepEllipse(model, a, &kind), nullptr);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzBlockRepEllipse(model, nullptr, nullptr), nullptr);
    kind = 5;
    EXPECT_EQ(vzBlockRepEllipse(nullptr, a, &kind), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(kind, 5);
    EXPECT_FALSE(IsErased(a));
}

TEST_F(BlockEditTest, PaperSizeOnlyForALayout) {
    EXPECT_EQ(vzBlockSetPaperSize(model, 4, 0, 0, 0), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    HANDLE layout = vzDrwAddBlockPaper(drawing, u"Sheet", 0, 0, 420, 297);
    ASSERT_NE(layout, nullptr);
    // The size is read back instead of assumed, so the check is only that it does not change.
    const double w = vzPropGetFloat(layout, kPropBlockPaperW);
    const double h = vzPropGetFloat(layout, kPropBlockPaperH);
    // The user size keeps the page's width and height.
    EXPECT_EQ(vzBlockSetPaperSize(layout, 100, 0, 0, 0), 1);
    EXPECT_EQ(vzPropGetInt(layout, kPropBlockPaperId), 100);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(layout, kPropBlockPaperW), w);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(layout, kPropBlockPaperH), h);
    // Width and height above 0.99 win over the id.
    EXPECT_EQ(vzBlockSetPaperSize(layout, 4, 0, 300, 200), 1);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(layout, kPropBlockPaperW), 300);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(layout, kPropBlockPaperH), 200);
    // An id the table does not hold fails.
    EXPECT_EQ(vzBlockSetPaperSize(layout, 9999, 0, 0, 0), 0);
    EXPECT_EQ(vzBlockSetPaperSize(layout, 0, 0, 0, 0), 0);
}

TEST_F(BlockEditTest, ViewRectangleFromCentreOrCorners) {
    // Centre and full size: 10 ± 4/2 gives 8 and 12, 20 ± 6/2 gives 17 and 23.
    EXPECT_EQ(vzBlockSetViewRect(model, 10, 20, 4, 6), 1);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(model, kPropBlockViewX1), 8);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(model, kPropBlockViewY1), 17);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(model, kPropBlockViewX2), 12);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(model, kPropBlockViewY2), 23);
    // Corners may come in any order and are sorted per axis: x 5 and -3 are stored as -3 and 5,
    // while y -1 and 7 already fit.
    EXPECT_EQ(vzBlockSetViewRect2(model, 5, -1, -3, 7), 1);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(model, kPropBlockViewX1), -3);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(model, kPropBlockViewY1), -1);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(model, kPropBlockViewX2), 5);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(model, kPropBlockViewY2), 7);
}

TEST_F(BlockEditTest, EveryEditExportRefusesAWrongBlock) {
    HANDLE a = vzBlockAddLine(model, 0, 0, 1, 0);
    HANDLE layer0 = vzPropGetHandle(drawing, VZ_PROP_DRW_LAYER0);
    HANDLE layerB = vzDrwAddLayer(drawing, u"B", u"", nullptr, -1);
    int kind = 0;
    // Returning double gives number and handle results one type; a handle becomes 0 when null, so
    // 0 means refused for every entry.
    const std::vector<std::function<double(HANDLE)>> calls = {
        [](HANDLE b) { return vzBlockMove(b, 1, 1, true); },
        [](HANDLE b) { return vzBlockRotate(b, 0, 0, 1, true); },
        [](HANDLE b) { return vzBlockScale(b, 0, 0, 2, true); },
        [](HANDLE b) { return vzBlockMirror(b, 0, 0, 1, 1, 1); },
        [&](HANDLE b) { return vzBlockUpdate(b, 1, a); },
        [](HANDLE b) { return vzBlockPurge(b); },
        [](HANDLE b) { return vzBlockClear(b, nullptr); },
        [&](HANDLE b) { return vzBlockCopyLayer(b, layer0, layerB); },
        [](HANDLE b) { return double(vzBlockJoinAll(b, 1) != nullptr); },
        [&](HANDLE b) { return double(vzBlockRepEllipse(b, a, &kind) != nullptr); },
        [](HANDLE b) { return vzBlockSetPaperSize(b, 100, 0, 0, 0); },
        [](HANDLE b) { return vzBlockSetViewRect(b, 0, 0, 1, 1); },
        [](HANDLE b) { return vzBlockSetViewRect2(b, 0, 0, 1, 1); },
    };
    HANDLE other = vzCreateDrawing();
    // The handle is taken before its drawing is deleted, which gives a value that once named a
    // real block.
    HANDLE freedModel = vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL);
    vzDeleteDrawing(other);
    for (HANDLE wrong : {HANDLE{nullptr}, freedModel, a, drawing, layer0}) {
        for (size_t i = 0; i < calls.size(); ++i) {
            // A valid call first, so that the error code read below comes from the call under test
            // and not from the previous refusal.
            vzBlockGetFirstEnt(model);
            EXPECT_EQ(calls[i](wrong), 0) << "call " << i;
            EXPECT_EQ(vzGetErrorCode(), 1) << "call " << i;
        }
    }
    EXPECT_EQ(AllEntities(model), std::vector<HANDLE>{a});
    ExpectLine(a, 0, 0, 1, 0);
}
