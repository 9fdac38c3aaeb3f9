// The whole-layer exports: copying a layer's drawing values and deleting a layer's entities.

#include <gtest/gtest.h>

#include <vector>

#include "../database/event_log.h"
#include "api_fixture.h"
#include "database/block_table.h"
#include "database/layer.h"
#include "database/linetype.h"

namespace {

// Checks the two exports that act on a whole layer, one copying drawing values between layers and
// one deleting a layer's entities. Layers are made directly in the drawing's table with NewLayer,
// and LineOn puts lines on them in a chosen block. The exports are then called with plain handles,
// and their effect is read from the layer's fields, the blocks' entity counts, the event log and
// the undo records. A second drawing serves in both tests to show what must not cross from one
// drawing to another.
class LayerOpsApiTest : public ApiTest {
protected:
    VzDbLayer* NewLayer(const char16_t* name, uint32_t color, VzDbLinetype* lt, int32_t weight) {
        return drawing->Layers().Add(name, color, lt, weight);
    }

    // AddLine takes no layer, so the line is made first and moved to the wanted layer afterwards.
    VzDbEntity* LineOn(VzDbBlock* block, VzDbLayer* layer) {
        VzDbLine* l = block->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
        l->SetLayer(layer);
        return l;
    }
};

TEST_F(LayerOpsApiTest, CopyPropsTakesTheDrawingValuesWithoutEventOrUndo) {
    VzDbLinetype* dashed = drawing->Linetypes().Add(u"Dash", u"A,1,-1");
    // Source and target differ in colour, linetype and weight, so a value that was not copied
    // shows up below.
    VzDbLayer* source = NewLayer(u"Source", 0x80000003u, dashed, 35);
    VzDbLayer* target = NewLayer(u"Target", 0x80000005u, drawing->Linetypes().FindLinetype(u"Continuous"), 0);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    source->fillColor = 0x00112233u;
    source->real1 = 1.5;
    source->real2 = -2.5;
    const uint32_t targetFlags = target->flags;

    undo_test::EventLog log;
    log.Listen({VZ_EVENT_LAYERTABLE, VZ_EVENT_ENTPROP});
    drawing->undo.BeginGroup();
    // Counted after the group is opened, so that only records added by the copy itself could
    // change the number.
    const size_t records = drawing->undo.Records().Count();
    ASSERT_EQ(vzLayerCopyProps(target, source), 1);
    EXPECT_EQ(target->color, 0x80000003u);
    EXPECT_EQ(target->fillColor, 0x00112233u);
    EXPECT_EQ(target->GetLinetype(), dashed);
    EXPECT_EQ(target->lineWeight, 35);
    EXPECT_EQ(target->real1, 1.5);
    EXPECT_EQ(target->real2, -2.5);
    EXPECT_EQ(target->GetName(), u"Target");  // the name and flags stay
    EXPECT_EQ(target->flags, targetFlags);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(drawing->undo.Records().Count(), records);
    drawing->undo.EndGroup();
    // Both listeners are removed here, so the copies below run without the log.
    SetEventProc(VZ_EVENT_LAYERTABLE, nullptr, 0, nullptr);
    SetEventProc(VZ_EVENT_ENTPROP, nullptr, 0, nullptr);

    // A layer of another drawing: the values, but never that drawing's linetype.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbLayer* far = other.Layers().Add(u"Far", 0x80000001u, other.Linetypes().Add(u"FarDash", u"A,2,-1"), 50);
    ASSERT_NE(far, nullptr);
    ASSERT_EQ(vzLayerCopyProps(target, far), 1);
    EXPECT_EQ(target->color, 0x80000001u);
    EXPECT_EQ(target->lineWeight, 50);
    // The dashed linetype is left from the first copy, while the colour and weight now come from
    // the other drawing's layer.
    EXPECT_EQ(target->GetLinetype(), dashed);

    struct Case {
        const char* what;
        HANDLE layer, source;
    };
    const Case refused[] = {
        {"the same layer", target, target},
        {"a source that is no layer", target, line},
        {"a target that is no layer", line, source},
        {"a linetype", target, dashed},
        {"null", nullptr, source},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(vzLayerCopyProps(c.layer, c.source), 0);
        EXPECT_EQ(vzGetErrorCode(), 0u);
    }
    // Still the colour taken from the other drawing's layer: the refused calls wrote nothing to
    // the target.
    EXPECT_EQ(target->color, 0x80000001u);
}

TEST_F(LayerOpsApiTest, ClearDeletesTheLayersEntitiesFromOneOrEveryBlock) {
    VzDbLayer* walls = NewLayer(u"Walls", 0x80000001u, nullptr, 0);
    VzDbLayer* doors = NewLayer(u"Doors", 0x80000002u, nullptr, 0);
    VzDbBlock* detail = static_cast<VzDbBlock*>(vzDrwAddBlock(drawing.get(), u"Detail", 0, 0));
    ASSERT_NE(detail, nullptr);
    // The counts are what remains after the clear. The model space starts with 4 lines and the
    // block with 3, and each holds 2 wall lines, so a cleared model space keeps 2 and a cleared
    // block keeps 1.
    struct Case {
        const char* what;
        HANDLE block;  // what is passed as the block
        size_t modelLeft, detailLeft;
    };
    // Each case starts from two wall lines and one door line in the model space and in the block, and one
    // more line on the current layer in the model space.
    const Case cases[] = {
        {"the model space only", ms, 2, 3},
        {"the block only", detail, 4, 1},
        {"null: every block", nullptr, 2, 1},
        {"no block: every block", walls, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ms->DestroyAllEntities();
        detail->DestroyAllEntities();
        // The entities were just destroyed, so the fixture's pointer to its line must not be used
        // again.
        line = nullptr;
        ms->AddLine(CGePoint{0, 0}, CGePoint{2, 2});
        VzDbEntity* door = nullptr;
        for (VzDbBlock* b : {ms, detail}) {
            LineOn(b, walls);
            LineOn(b, walls);
            // The loop ends with the block, so door finally points to the block's door line, which
            // is the one looked up after the clear.
            door = LineOn(b, doors);
        }
        ASSERT_EQ(vzLayerClear(walls, c.block), 1);
        EXPECT_EQ(ms->EntityCount(), c.modelLeft);
        EXPECT_EQ(detail->EntityCount(), c.detailLeft);
        EXPECT_TRUE(detail->IsMember(door));
    }
    // Another drawing's block deletes nothing.
    VzDrawing other;
    other.ResetToDefaults();
    LineOn(ms, walls);
    // The wall line just added gives a wrongly widened clear something to delete, which this count
    // would reveal.
    const size_t before = ms->EntityCount();
    // The call still returns 1. Unlike a handle that is no block, a block of another drawing does
    // not widen the clear to every block.
    EXPECT_EQ(vzLayerClear(walls, other.ModelSpace()), 1);
    EXPECT_EQ(ms->EntityCount(), before);
    // The layer argument alone decides the refusal: a block or null in its place gives 0 and
    // deletes nothing.
    EXPECT_EQ(vzLayerClear(ms, nullptr), 0);
    EXPECT_EQ(vzLayerClear(nullptr, ms), 0);
    EXPECT_EQ(ms->EntityCount(), before);
}

}  // namespace
