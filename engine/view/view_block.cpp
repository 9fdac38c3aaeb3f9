// The block a view shows (model space, a layout or a block definition being edited): taking a block,
// refreshing what the view derives from it, the view each block remembers, and opening and closing block
// definitions for editing.

#include <cmath>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events_view.h"
#include "database/external_drawings.h"
#include "database/layer.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/shape.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "view/view_navigator.h"
#include "view/view_window.h"

namespace {

VzDRect RectOf(const CGeLine& box) { return VzDRect{box.x1, box.y1, box.x2, box.y2}; }

// The block's extents box; an empty block shows 0..100.
VzDRect ExtentsOf(const VzDbBlock& block) {
    const VzDRect box = RectOf(block.extents);
    return box.IsZero() ? VzDRect{0, 0, 100, 100} : box;
}

bool IsSheet(const VzDbBlock& block) { return block.kind == kVzBlockModel || block.kind == kVzBlockLayout; }

bool IsLiveBlock(const VzDbBlock* block) { return block && LiveObjects().IsLive(block, VzLiveKind::Block); }

// The sheet after (or before) the sheet shown in its drawing's block table; null when a block definition
// or nothing is shown.
VzDbBlock* NeighbourSheet(VzDbBlock* shown, bool forward) {
    if (!shown || !IsSheet(*shown))
        return nullptr;
    const VzDbBlockTable& blocks = shown->GetDrawing()->Blocks();
    return forward ? blocks.NextLayout(shown) : blocks.PrevLayout(shown);
}

// The block definition that holds a shape's members while they are edited (one per drawing at a time).
constexpr char16_t kShapeEditBlockName[] = u"_Shape_tmp_block_";

}  // namespace

VzDbBlock* VzWindow::LiveBlock() {
    // A drawing freed (or a block removed) while a view showed it: the view shows nothing from then on.
    if (block_ && !(IsLiveBlock(block_) && LiveObjects().IsLive(drawing_, VzLiveKind::Drawing))) {
        block_ = nullptr;
        drawing_ = nullptr;
        editReturn_ = nullptr;
        ClearTabs();
        // A command working on the freed block has nothing left to work on.
        if (command_)
            CancelCommand(false);
    }
    return block_;
}

void VzWindow::RememberViewInBlock() {
    if (VzDbBlock* block = LiveBlock()) {
        const VzDRect& v = Visible();
        block->SetViewRect(CGeLine{v.x0, v.y0, v.x1, v.y1});
    }
}

bool VzWindow::SetBlock(VzDbBlock* block, bool notify) {
    VzDbBlock* previous = LiveBlock();
    if (block && !IsLiveBlock(block))
        return false;
    if (block && clipRectMode_)
        return false;
    if (!block)
        clipRectMode_ = false;
    if (block == previous) {
        if (block)
            UpdateFromBlock();
        UpdateXrefTimer();
        return true;
    }
    // A command's entity under construction belongs to the block shown so far: the command ends first.
    if (command_)
        CancelCommand(false);
    // The navigator shows the new block's extents once the view shows it, whichever way this ends.
    struct NavigatorReload {
        VzWindow& view;
        ~NavigatorReload() {
            if (view.IsValid() && view.Navigator())
                view.Navigator()->Reload();
        }
    } navigatorReload{*this};
    // The block's own view, read before the refresh: a refit on the way (limits) stores the view still
    // on screen, the previous block's, into the block.
    const CGeLine savedView = block ? block->viewRect : CGeLine{};
    block_ = block;
    drawing_ = block ? block->GetDrawing() : nullptr;
    if (block) {
        UpdateFromBlock();
        SetViewExtents(ExtentsOf(*block), true);
        if (!IsLocked())
            ZoomWindow(RectOf(savedView), true);
        if (drawing_)
            drawing_->UpdateWinFonts();
        FireViewBlock(this, drawing_, block);
        // The host may have deleted the view or shown another block meanwhile.
        if (!IsValid() || block_ != block)
            return true;
        FireLayerTableEvent(drawing_, 0);
        if (!IsValid() || block_ != block)
            return true;
    } else {
        // The tabs named blocks of the drawing no longer shown.
        if (previous)
            ClearTabs();
        FireViewChanged(this);
        if (!IsValid())
            return true;
    }
    if (notify)
        RebuildTabs();
    UpdateXrefTimer();
    return true;
}

void VzWindow::UpdateFromBlock() {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return;
    block->upToDate = block->UpdateChanged(true);
    SetViewExtents(ExtentsOf(*block), true);
    VzDrawing& d = *drawing_;
    // Layouts show their paper on the layout background, everything else the model-space background.
    if (block->kind == kVzBlockLayout && block->page) {
        SetPageBox(RectOf(block->page->GetPaperRect()));
        background_ = d.units.paperBackColor & 0xFFFFFF;
        settings_.cursorColor = d.units.paperCursorColor & 0xFFFFFF;
        settings_.foregroundColor = d.units.paperForeColor & 0xFFFFFF;
        paperColor_ = paperOutlineColor_ = d.units.paperSheetColor & 0xFFFFFF;
    } else {
        SetPageBox({});
        background_ = d.units.modelBackColor & 0xFFFFFF;
        settings_.cursorColor = d.units.modelCursorColor & 0xFFFFFF;
        settings_.foregroundColor = d.units.modelForeColor & 0xFFFFFF;
    }
    if (block->kind != kVzBlockModel)
        clipRectMode_ = false;
    // The drawing's line-weight display, where it holds a usable value.
    if (d.lwDisplay >= 0 && d.lwDisplay <= 2)
        settings_.lineWeightMode = d.lwDisplay;
    if (d.lwScale > 0)
        settings_.lineWeightScale = d.lwScale;
    settings_.translucent = HasTranslucentFill(d);
    // The sheet's page record, or the view's own one marked as belonging to no layout.
    if (block->page)
        page_ = *block->page;
    else
        page_.SetLayoutFlag(false);
    if (d.minPixelSize >= kSmallestMinScale)
        SetMinScale(d.minPixelSize);
    SetLimitsBox(nullptr);
    if (block->kind == kVzBlockModel && d.limitsOn) {
        const VzDRect limits{d.limits[0], d.limits[1], d.limits[2], d.limits[3]};
        SetLimitsBox(&limits);
    }
}

void VzWindow::SetViewExtents(const VzDRect& rect, bool notify) {
    if (!rect.IsFinite())
        return;
    SetExtents(rect);
    if (notify)
        FireViewExtents(this, drawing_, block_, VzEventBox{rect.x0, rect.y0, rect.x1, rect.y1});
}

void VzWindow::RefreshViewExtents() {
    if (VzDbBlock* block = LiveBlock(); block && block->LiveEntityCount() > 0)
        SetViewExtents(ExtentsOf(*block), true);
}

bool VzWindow::IsEditingBlock() const { return IsLiveBlock(block_) && !IsSheet(*block_); }

bool VzWindow::ShowModelSpace() {
    VzDbBlock* block = LiveBlock();
    if (!block || !IsSheet(*block))
        return false;
    VzDbBlock* model = drawing_->Blocks().FirstBlock();
    if (!model || model == block)
        return false;
    return SetBlock(model, true);
}

bool VzWindow::ShowNextLayout() {
    VzDbBlock* next = NeighbourSheet(LiveBlock(), true);
    return next && SetBlock(next, true);
}

bool VzWindow::ShowPrevLayout() {
    VzDbBlock* prev = NeighbourSheet(LiveBlock(), false);
    return prev && SetBlock(prev, true);
}

bool VzWindow::ZoomSelection() {
    VzDbBlock* block = LiveBlock();
    CGeLine box;
    if (!block || !block->GetSelExtents(box))
        return false;
    if (!IsLocked())
        ZoomWindow(RectOf(box).Scaled(1.5), true);
    return true;
}

bool VzWindow::RunBlockCommand(int32_t id) {
    switch (id) {
    case 52: ZoomSelection(); return true;
    case 53: ShowNextLayout(); return true;
    case 54: ShowPrevLayout(); return true;
    case 55: ShowModelSpace(); return true;
    case 439: CloseBlockEdit(); return true;
    default: return false;
    }
}

void VzWindow::SetClipRectMode(bool on) {
    if (on == clipRectMode_)
        return;
    if (VzDbBlock* block = LiveBlock(); on && block) {
        VzDbBlock* model = drawing_->Blocks().FirstBlock();
        if (model && model != block)
            SetBlock(model, true);
    }
    clipRectMode_ = on;
}

bool VzWindow::UpdateClipRectDisplay() {
    clipRectDisplay_ = RenderOptionSettings().showClipRects;
    return clipRectDisplay_;
}

bool VzWindow::OpenBlockEdit(VzDbBlock* block) {
    // Only block definitions are edited; model space and layouts are shown with SetBlock.
    if (!IsLiveBlock(block) || IsSheet(*block))
        return false;
    VzDbBlock* const keptReturn = editReturn_;
    if (!editReturn_)
        editReturn_ = LiveBlock();
    editBasePoint_ = block->basePoint;
    if (!SetBlock(block, true)) {
        editReturn_ = keptReturn;
        return false;
    }
    ZoomExtents();
    ClearZoomStack();
    return true;
}

bool VzWindow::OpenShapeEdit(VzDbShape* shape) {
    if (!LiveBlock() || !shape || !LiveObjects().IsLive(shape, VzLiveKind::Entity) || shape->type != kEntTypeShape ||
        !shape->owner || shape->owner->GetDrawing() != drawing_)
        return false;
    VzDbBlockTable& blocks = drawing_->Blocks();
    bool found = false;
    VzDbBlock* members = blocks.FindOrAdd(kShapeEditBlockName, &found);
    if (!members || found)
        return false;
    // An empty shape has nothing to edit, and a block left behind would refuse every later shape edit.
    if (!members->LoadShapeMembers(shape)) {
        blocks.Remove(members);
        return false;
    }
    if (!OpenBlockEdit(members)) {
        members->EndShapeEdit();
        blocks.Remove(members);
        return false;
    }
    return true;
}

void VzWindow::KeepReferencesInPlace(VzDbBlock* edited, const CGePoint& move) {
    const VzDbBlockTable& blocks = drawing_->Blocks();
    for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b)) {
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            if (e->type != kEntTypeBlockRef)
                continue;
            auto* ref = static_cast<VzDbBlockRef*>(e);
            if (ref->Block() != edited)
                continue;
            // A point of the block sits at R(angle) * S * (p - base) + insertion on the sheet: moving the
            // base by `move` keeps it there when the insertion moves by R(angle) * S * move.
            const double sx = move.x * ref->ScaleX(), sy = move.y * ref->ScaleY();
            const double c = std::cos(ref->Angle()), s = std::sin(ref->Angle());
            ref->Move(CGePoint{c * sx - s * sy, s * sx + c * sy});
        }
    }
}

bool VzWindow::CloseBlockEdit() {
    VzDbBlock* edited = LiveBlock();
    if (!edited || !IsEditingBlock())
        return false;
    VzDbBlock* back = IsLiveBlock(editReturn_) ? editReturn_ : nullptr;
    editReturn_ = nullptr;
    if (!back) {
        SetBlock(drawing_->Blocks().FirstBlock(), true);
    } else {
        VzDbShape* shape = edited->GetEditShape();
        const CGePoint move{edited->basePoint.x - editBasePoint_.x, edited->basePoint.y - editBasePoint_.y};
        bool keepInPlace = false;
        if ((move.x != 0.0 || move.y != 0.0) && !shape) {
            const int answer = VzMessageBox(window_, EngineLangTable().Lookup(u"BASEPOINT_CHANGED"),
                                            EngineGlobals().messageCaption, MB_YESNO | MB_ICONQUESTION);
            if (window_ && IsWindow(window_))
                SetFocus(window_);
            keepInPlace = answer == IDNO;
        }
        VzDrawing* drawing = drawing_;
        if (!SetBlock(back, true) || !IsValid())
            return true;
        if (shape) {
            edited->StoreShapeMembers();
            edited->EndShapeEdit();
            drawing->Blocks().Remove(edited);
        } else {
            if (keepInPlace)
                KeepReferencesInPlace(edited, move);
            const VzDbBlockTable& blocks = drawing->Blocks();
            const bool attribs = (edited->flags & kVzBlockHasAttdefs) != 0;
            for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b)) {
                for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
                    if (e->type != kEntTypeBlockRef || e->IsErased() ||
                        static_cast<VzDbBlockRef*>(e)->Block() != edited)
                        continue;
                    e->Update();
                    if (attribs)
                        static_cast<VzDbBlockRef*>(e)->UpdateAttribs(false);
                }
            }
        }
        if (VzDbBlock* shown = LiveBlock())
            shown->UpdateExtents(nullptr);
        UpdateFromBlock();
        CancelAll(false, true);
    }
    ClearZoomStack();
    return true;
}

void VzWindow::UpdateXrefTimer() {
    if (!window_ || !IsWindow(window_))
        return;
    const XrefDrawingState& xrefs = EngineXrefState();
    if (block_ && !xrefs.list.IsEmpty()) {
        const int32_t period = xrefs.pollInterval > 0 ? xrefs.pollInterval : XrefDrawingState::kDefaultPollInterval;
        SetTimer(window_, kTimerXrefCheck, unsigned(period));
    } else if (!block_) {
        KillTimer(window_, kTimerXrefCheck);
    }
}
