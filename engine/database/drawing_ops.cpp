// Operations across all blocks and tables of a drawing: fixing a freshly read drawing up, recomputing every
// block, counting record use and measuring the system fonts of the text styles. Exploding the model space
// builds lines and polylines: it lives with the entity classes (entities/block_ops/drawing_explode.cpp).

#include <unordered_set>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/filling.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// Passes of UpdateAllBlocks before it gives up on entities that stay changed (references in a cycle).
constexpr int kMaxUpdatePasses = 1500;

// Entity types that PostLoad leaves to their own recompute (block and image references, clip rectangles).
bool RecomputedAfterLoad(int16_t type) {
    return type != kEntTypeBlockRef && type != kEntTypeImageRef && type != kEntTypeClipRect;
}

bool OnLayerThatIsOff(const VzDbEntity& e) {
    const VzDbLayer* layer = e.GetLayer();
    return layer && (layer->flags & kVzLayerOff) != 0;
}

void CountUse(VzDbTableRecord* record) {
    if (record)
        ++record->useCount;
}

// Resolves what a freshly read entity names by id; false when it cannot stand and is to be erased. Each
// class has its rule in its own slot.
bool ResolveAfterLoad(VzDbEntity& e) { return e.StandsAfterLoad(); }

// Whether one of the block's hatches names the entity as a boundary.
bool SomeHatchRefersTo(const std::vector<const VzDbEntity*>& hatches, const VzDbEntity* entity) {
    for (const VzDbEntity* h : hatches)
        if (h->RefersToEntity(entity))
            return true;
    return false;
}

// Erases every live reference whose block holds no live entity. `order` lists each block after the
// blocks it references (no loops left), so a block is settled before any reference to it is judged, and a
// chain of blocks that only hold references ending in an empty block empties in one walk.
void EraseReferencesToEmptyBlocks(const std::vector<VzDbBlock*>& order) {
    for (VzDbBlock* b : order)
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            if (e->IsErased())
                continue;
            const VzDbBlock* referenced = e->ReferencedBlock();
            // Resolving again finds the block empty and unbinds it.
            if (referenced && !referenced->HasLiveEntity() && !ResolveAfterLoad(*e))
                e->flags |= kEntErased;  // quietly: nothing of the drawing has been shown yet
        }
}

// The blocks that some entity of the drawing, erased or live, still names.
std::unordered_set<const VzDbBlock*> BlocksSomeEntityNames(const VzDbBlockTable& table) {
    std::unordered_set<const VzDbBlock*> named;
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
            if (const VzDbBlock* referenced = e->ReferencedBlock())
                named.insert(referenced);
    return named;
}

}  // namespace

// ---- recomputing -------------------------------------------------------------------------------------

void VzDrawing::UpdateAllBlocks() {
    VzDbBlockTable& table = Blocks();
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b)) {
        b->extents = CGeLine{};
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
            e->MarkChanged();
        b->upToDate = false;
    }
    // An entity that depends on another block (a block reference) stays changed until that block is done.
    // Blocks are visited after the blocks they reference, so one pass does every block however deep the
    // nesting; the passes repeat only for what that order cannot settle.
    const std::vector<VzDbBlock*> order = BlocksAfterTheirReferences();
    bool allDone = false;
    for (int pass = 0; pass < kMaxUpdatePasses && !allDone; ++pass) {
        allDone = true;
        for (VzDbBlock* b : order) {
            if (b->upToDate)
                continue;
            b->upToDate = true;
            for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
                if (e->IsErased() || !e->IsChanged())
                    continue;
                e->Update();
                if (e->IsChanged())
                    b->upToDate = false;
            }
            if (!b->upToDate)
                allDone = false;
        }
    }
    if (!allDone)
        return;  // the extents stay empty
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
        b->UpdateExtents(nullptr);
}

void VzDrawing::UpdateWinFonts() { TextStyles().UpdateWinFonts(); }

// ---- after a read ------------------------------------------------------------------------------------

bool VzDrawing::PostLoad(VzProgressBox* progress) {
    (void)progress;  // the progress display of a load has nothing to show for these steps
    // 1. Layers.
    VzDbLayerTable& layers = Layers();
    if (!layers.GetCurrent() && layers.First())
        layers.SetCurrent(layers.FirstLayer());
    // 2. Text styles open their fonts; the system fonts are measured.
    TextStyles().ReloadFonts();
    // 3. Linetypes bind their shapes and are rendered.
    VzDbLinetypeTable& linetypes = Linetypes();
    linetypes.RenderAll();
    if (!linetypes.GetCurrent() && linetypes.First())
        linetypes.SetCurrent(linetypes.First());
    // 4. Point styles find their blocks and text styles.
    PointStyles().ResolveAllRefs();
    // 5. Images load their pictures.
    Images().LoadAllPictures();

    // 6. The model space first.
    VzDbBlockTable& table = Blocks();
    VzDbBlock* model = nullptr;
    for (VzDbBlock* b = table.FirstBlock(); b && !model; b = table.NextBlock(b))
        if (b->kind == kVzBlockModel)
            model = b;
    if (!model)
        return false;
    if (table.FirstBlock() != model)
        table.MoveToHead(model);

    // 7. Every live entity: its references resolved and its boundary mark checked; then, once reference
    //    loops are broken, every live entity recomputed.
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b)) {
        std::vector<const VzDbEntity*> hatches;
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
            if (!e->IsErased() && e->type == kEntTypeHatch)
                hatches.push_back(e);
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            if (e->IsErased())
                continue;
            if (!ResolveAfterLoad(*e)) {
                e->flags |= kEntErased;  // quietly: nothing of the drawing has been shown yet
                continue;
            }
            if (e->ReplaceAfterLoad()) {
                e->flags |= kEntErased;  // its replacement stands after the block's last entity
                continue;
            }
            if ((e->flags & kEntHatchBoundary) && !SomeHatchRefersTo(hatches, e))
                e->SetHatchBoundary(false);
        }
    }
    // A file may hold references that make a block draw itself: those go before anything follows them.
    BreakBlockReferenceLoops();
    // A reference to a block left with nothing live (its entities erased above, or only references to
    // empty blocks) goes too, so that no live reference names a block that step 9 removes.
    EraseReferencesToEmptyBlocks(BlocksAfterTheirReferences());
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b)) {
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
            if (!e->IsErased() && RecomputedAfterLoad(e->type) && !OnLayerThatIsOff(*e))
                e->Update();
        if (b->kind == kVzBlockDefinition && !table.GetCurrent())
            table.SetCurrentBlock(b);
        // References erased by the steps above (or kept erased in the file) are not saved again.
        b->MarkHeldReferences();
    }

    // 8. Every block recomputed. The recompute fills a view rectangle that is not set, but one the file left
    //    unset stays so (a view sets it when it first shows the block): saved again without a change, the
    //    drawing writes what was read.
    std::vector<VzDbBlock*> viewRectUnset;
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
        if (!b->HasViewRect())
            viewRectUnset.push_back(b);
    UpdateAllBlocks();
    for (VzDbBlock* b : viewRectUnset)
        b->SetViewRect(CGeLine{});

    // 9. Block definitions without entities go.
    bool marked = false;
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
        if (b->kind == kVzBlockDefinition && b->LiveEntityCount() == 0) {
            b->SetDeleted(true);
            b->useCount = 0;
            marked = true;
        }
    if (marked) {
        std::vector<VzDbBlock*> doomed;
        for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
            if (b->IsDeleted())
                doomed.push_back(b);
        // A block something still refers to (an erased reference, a point style) stays, marked: nothing
        // may be left pointing at a freed block.
        const std::unordered_set<const VzDbBlock*> referenced = BlocksSomeEntityNames(table);
        for (VzDbBlock* b : doomed)
            if (!referenced.contains(b))
                table.Remove(b);
    }

    // 10. The colours entities use are offered as choices.
    CollectColorChoices();
    // 11. New objects take ids above every id read.
    ComputeNextId(0);
    return true;
}

// ---- record use --------------------------------------------------------------------------------------

void VzDrawing::CountRecordUse() {
    for (int32_t kind : {kVzRecLayer, kVzRecLinetype, kVzRecTextStyle, kVzRecPointStyle, kVzRecFilling, kVzRecImage,
                         kVzRecBlock, kVzRecDimStyle}) {
        const VzDbSymbolTable* t = TableOfKind(kind);
        for (VzDbTableRecord* r = t->First(); r; r = t->Next(r))
            r->useCount = 0;
    }
    const VzDbBlockTable& table = Blocks();
    for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            if (e->IsErased())
                continue;
            CountUse(e->GetLayer());
            CountUse(e->GetLinetype());
            CountUse(e->GetFilling());
            // The records an entity class names itself.
            e->CountOwnRecordUses();
        }
    const VzDbLayerTable& layers = Layers();
    for (VzDbTableRecord* r = layers.First(); r; r = layers.Next(r))
        if (!r->IsDeleted())
            CountUse(static_cast<VzDbLayer*>(r)->GetLinetype());
    const VzDbPntStyleTable& pointStyles = PointStyles();
    for (VzDbTableRecord* r = pointStyles.First(); r; r = pointStyles.Next(r)) {
        if (r->IsDeleted())
            continue;
        const auto* style = static_cast<const VzDbPntStyle*>(r);
        CountUse(style->GetBlock());
        CountUse(style->GetTextStyle());
    }
}
