/*
 * Checks the operations that work on a whole drawing: the fix-up after loading, the recompute of
 * the blocks, the counting of record uses, the explosion of the model space and the properties
 * reached by number. The fixture gives each test a drawing just reset to its defaults, with its
 * model space in `ms`. A test fills or spoils that drawing through its tables and public fields,
 * runs the operation and then reads back the entities, tables and counters it left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/drawing_props.h"
#include "database/entity_create.h"
#include "database/layer.h"
#include "database/point_style.h"
#include "database/prop_exchange.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "tables_fixture.h"

namespace {

// An entity that never finishes its recompute, as one referring to blocks in a cycle would.
class StubbornEntity : public VzDbEntity {
public:
    explicit StubbornEntity(VzDbBlock* owner) : VzDbEntity(owner, 0, kEntTypeCustom) {}
    // Sets the extents but leaves the entity marked as changed, so each further pass over the
    // block finds it unfinished again.
    void Update() override { SetExtents(CGeLine{0, 0, 1, 1}); }
};

class DrawingOpsTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // This state is reached without a drawing, so it would otherwise carry over from one test
        // into the next.
        EntityState().Reset();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
    }
    void TearDown() override {
        drawing.reset();
        TablesTest::TearDown();
    }

    std::unique_ptr<VzDrawing> drawing;
    VzDbBlock* ms = nullptr;
};

// Searches the first colorChoiceCount entries; what the array holds behind them is not a choice
// and must not let a check pass.
bool HasChoice(const VzDrawing& d, uint32_t color) {
    return std::find(d.colorChoices.begin(), d.colorChoices.begin() + d.colorChoiceCount, color) !=
           d.colorChoices.begin() + d.colorChoiceCount;
}

}  // namespace

TEST_F(DrawingOpsTest, PostLoadFixesAReadDrawingUp) {
    VzDbBlockTable& blocks = drawing->Blocks();
    VzDbBlock* layout = blocks.AddLayout(u"");
    ASSERT_NE(layout, nullptr);
    VzDbBlock* empty = blocks.FindOrAdd(u"Empty", nullptr);
    VzDbBlock* full = blocks.FindOrAdd(u"Full", nullptr);
    full->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    // As a file could list them: the layout before the model space.
    blocks.MoveToTail(ms);
    ASSERT_EQ(blocks.FirstBlock(), layout);

    VzDbLine* red = ms->AddLine(CGePoint{0, 0}, CGePoint{10, 5});
    red->color = 0x000000FF;
    red->fillColor = 0x80000003;
    VzDbLine* marked = ms->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    marked->SetHatchBoundary(true);  // no hatch lists it
    // Made without a vertex, so it has nothing to draw and the fix-up is expected to erase it.
    auto* bare = static_cast<VzDbPolyline*>(NewEntityOfType(ms, kEntTypePolyline));
    ASSERT_NE(bare, nullptr);
    // With no current layer, no current block and an id counter of 0, PostLoad() has to work out
    // all three itself.
    drawing->Layers().ClearCurrent();
    drawing->Blocks().ClearCurrent();
    drawing->nextId = 0;

    ASSERT_TRUE(drawing->PostLoad(nullptr));
    EXPECT_EQ(blocks.FirstBlock(), ms);
    EXPECT_EQ(drawing->Layers().GetCurrent(), drawing->Layers().First());
    EXPECT_TRUE(bare->IsErased());
    EXPECT_FALSE(red->IsErased());
    EXPECT_EQ(marked->flags & kEntHatchBoundary, 0u);
    // Looked up by name, because the block went with the empty ones and `empty` must not be read
    // from here on.
    EXPECT_EQ(blocks.FindBlock(u"Empty"), nullptr);
    (void)empty;
    EXPECT_EQ(blocks.FindBlock(u"Full"), full);
    // The first block definition became current, and went with the empty blocks.
    EXPECT_EQ(blocks.GetCurrent(), nullptr);
    // The lines span (0,0) to (10,5) and (0,0) to (1,0), so together they end at 10 and 5.
    EXPECT_EQ(ms->extents.x2, 10.0);
    EXPECT_EQ(ms->extents.y2, 5.0);
    EXPECT_FALSE(red->IsChanged());
    EXPECT_TRUE(HasChoice(*drawing, 0x000000FF));
    EXPECT_TRUE(HasChoice(*drawing, 0x80000003));
    EXPECT_LE(drawing->colorChoiceCount, VzDrawing::kMaxColorChoices);
    // The counter restarts from the largest key in use. The erased polyline is among the
    // candidates, since it is still an object of the drawing.
    EXPECT_EQ(drawing->nextId, std::max({red->key, marked->key, bare->key, full->key, layout->key}));

    // Without a model space the drawing cannot be used.
    VzDrawing blank;
    EXPECT_FALSE(blank.PostLoad(nullptr));
}

TEST_F(DrawingOpsTest, UpdateAllBlocksGivesUpOnCycles) {
    ms->AddLine(CGePoint{-1, -2}, CGePoint{3, 4});
    drawing->UpdateAllBlocks();
    EXPECT_EQ(ms->extents.x1, -1.0);
    EXPECT_EQ(ms->extents.y2, 4.0);
    EXPECT_TRUE(ms->upToDate);

    auto* stubborn = new StubbornEntity(ms);
    ASSERT_NE(ms->AddEntity(stubborn), nullptr);
    // The line alone gave extents from -1 to 3 in x above; one entity that stays changed now keeps
    // the whole block from being up to date, and the call must still return.
    drawing->UpdateAllBlocks();
    EXPECT_TRUE(stubborn->IsChanged());
    EXPECT_FALSE(ms->upToDate);
    // The passes ran out: the extents stay empty.
    EXPECT_EQ(ms->extents.x1, 0.0);
    EXPECT_EQ(ms->extents.x2, 0.0);
}

TEST_F(DrawingOpsTest, CountRecordUse) {
    VzDbLayer* walls = drawing->Layers().Add(u"Walls", 0x80000001, nullptr, -3);
    ASSERT_NE(walls, nullptr);
    VzDbLine* a = ms->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    VzDbLine* b = ms->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    VzDbLine* c = ms->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    a->SetLayer(walls);
    b->SetLayer(walls);
    c->SetLayer(walls);
    c->flags |= kEntErased;  // erased entities do not count
    VzDbDimStyle* standard = static_cast<VzDbDimStyle*>(drawing->DimStyles().First());
    a->SetArrow(0, standard);
    a->SetArrow(1, standard);  // the same style at both ends counts once
    b->SetArrow(1, standard);
    // A stale count, to show that counting starts over: adding to it would give 101 instead of 2.
    walls->useCount = 99;

    drawing->CountRecordUse();
    EXPECT_EQ(walls->useCount, 2);
    // One use from `a`, whose two arrows share the style, and one from `b`.
    EXPECT_EQ(standard->useCount, 2);
    // Every layer counts its linetype; the point style counts its text style.
    const VzDbTableRecord* continuous = drawing->Linetypes().FindContinuous();
    EXPECT_GE(continuous->useCount, 1);
    const auto* pointStyle = static_cast<const VzDbPntStyle*>(drawing->PointStyles().First());
    ASSERT_NE(pointStyle->GetTextStyle(), nullptr);
    EXPECT_GE(pointStyle->GetTextStyle()->useCount, 1);
    EXPECT_EQ(ms->useCount, 0);
}

TEST_F(DrawingOpsTest, ExplodeModelReplacesEntitiesByTheirDrawnGeometry) {
    VzDbLayer* walls = drawing->Layers().Add(u"Walls", 0x80000001, nullptr, -3);
    VzDbLine* line = ms->AddLine(CGePoint{0, 0}, CGePoint{4, 3});
    line->SetLayer(walls);
    line->color = 0x00123456;
    line->Update();
    // Kept before the explosion, which replaces the line: `line` is not to be read after it.
    const uint64_t oldId = line->key;

    drawing->ExplodeModel(false);
    ASSERT_EQ(ms->EntityCount(), 1u);
    VzDbEntity* e = ms->FirstEntity();
    EXPECT_NE(e->key, oldId);
    ASSERT_EQ(e->type, kEntTypePolyline);
    const auto* pl = static_cast<const VzDbPolyline*>(e);
    EXPECT_EQ(pl->VertexCount(), 2);
    EXPECT_EQ(e->GetLayer(), walls);
    EXPECT_EQ(e->color, 0x00123456u);

    // Works on the polyline the first call left, so the points checked below have gone from line
    // to polyline and back to a line.
    drawing->ExplodeModel(true);
    ASSERT_EQ(ms->EntityCount(), 1u);
    e = ms->FirstEntity();
    ASSERT_EQ(e->type, kEntTypeLine);
    const auto* back = static_cast<const VzDbLine*>(e);
    EXPECT_EQ(back->Start().x, 0.0);
    EXPECT_EQ(back->End().x, 4.0);
    EXPECT_EQ(back->End().y, 3.0);
    EXPECT_EQ(e->GetLayer(), walls);
}

TEST_F(DrawingOpsTest, EveryDrawingPropertyAnswers) {
    // The ids that must answer a get, besides the run 3260 to 3289. The last loop expects every
    // other id from 3001 to 3299 to be refused, so a property added to the engine in that range
    // has to be added here too.
    const int32_t answered[] = {
        3001, 3002, 3003, 3004, 3005, 3006, 3011, 3013, 3014, 3019, 3021, 3022, 3031, 3032, 3033, 3034, 3035,
        3036, 3037, 3038, 3039, 3040, 3041, 3051, 3052, 3053, 3054, 3055, 3056, 3057, 3061, 3062, 3063, 3064,
        3065, 3066, 3067, 3068, 3069, 3070, 3081, 3082, 3083, 3084, 3085, 3086, 3087, 3089, 3090, 3091, 3092,
        3093, 3094, 3095, 3096, 3097, 3131, 3132, 3133, 3134, 3151, 3152, 3153, 3154, 3155, 3156, 3157, 3158,
        3159, 3171, 3172, 3173, 3181, 3182, 3183, 3184, 3185, 3186, 3251, 3252};
    for (int32_t id : answered)
        EXPECT_TRUE(drawing->GetProp(id)) << id;
    for (int32_t id = 3260; id <= 3289; ++id)
        EXPECT_TRUE(drawing->GetProp(id)) << id;
    for (int32_t id = 3001; id <= 3299; ++id) {
        if (std::find(std::begin(answered), std::end(answered), id) != std::end(answered) || (id >= 3260 && id <= 3289))
            continue;
        EXPECT_FALSE(drawing->GetProp(id)) << id;
        EXPECT_FALSE(drawing->PutProp(id, kVzPropInt)) << id;
    }
    // A record of another drawing is never made current, whatever its kind.
    VzDrawing other;
    other.ResetToDefaults();
    // PutProp() takes its value from this shared exchange, so the handle has to be set before each
    // put that needs another one.
    VzPropExchange& x = EnginePropExchange();
    x.handle = other.Layers().First();
    EXPECT_FALSE(drawing->PutProp(VZ_PROP_DRW_LAYER, kVzPropHandle));
    x.handle = other.ModelSpace();
    EXPECT_FALSE(drawing->PutProp(VZ_PROP_DRW_LAYOUT, kVzPropHandle));
    x.handle = drawing->ModelSpace();
    EXPECT_TRUE(drawing->PutProp(VZ_PROP_DRW_LAYOUT, kVzPropHandle));
    EXPECT_EQ(drawing->activeLayout, drawing->ModelSpace());
}
