// Grip drags of a view: which grips a pick box takes, the live preview while the taken (hot) grips follow
// the cursor, and the drop that applies the drag. The preview never copies an entity: each dragged entity
// keeps its geometry aside, takes the grip move, is drawn and gets its geometry back, with the block quiet
// so that nothing is reported or recorded for undo meanwhile.

#include <cmath>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/key_state.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "entities/linear/bezier.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace view_grip_drag {

bool StrictlyInside(const CGePoint& p, const VzDRect& r) {
    return p.x > r.x0 && p.x < r.x1 && p.y > r.y0 && p.y < r.y1;
}

double Direction(const CGePoint& from, const VzDPoint& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

// Keeps the block quiet for the preview and puts its state back whatever happens. The preview gives every
// entity its geometry back, so the grips still lie where their entities are: another view of the block
// painted meanwhile leaves them, and the hot ones with them, as they are.
class QuietBlock {
public:
    explicit QuietBlock(VzDbBlock& block)
        : block_(block), was_(block.NoNotify), gripsStale_(block.selection.GripsStale()) {
        block_.NoNotify = true;
    }
    ~QuietBlock() {
        block_.NoNotify = was_;
        block_.selection.RestoreGripsStale(gripsStale_);
    }

private:
    VzDbBlock& block_;
    bool was_;
    bool gripsStale_;
};

// The control lines of a Bezier curve's vertex: from the point to each of its handles.
void DrawBezierControlLines(const VzWindow& view, VzDC& dc, const VzDbBezier& curve, int32_t index) {
    const VzBezVertex* v = curve.GetVertex(index);
    if (!v)
        return;
    const CGePoint p = v->Point();
    if (v->HasIn()) {
        const CGePoint h = v->InHandlePoint();
        view.DrawLineXY(dc, p.x, p.y, h.x, h.y);
    }
    if (v->HasOut()) {
        const CGePoint h = v->OutHandlePoint();
        view.DrawLineXY(dc, p.x, p.y, h.x, h.y);
    }
}

}  // namespace view_grip_drag

// ---- hit tests ----------------------------------------------------------------------------------------------

bool VzWindow::HitGrips(const VzDRect& box, bool ctrl) {
    if (LiveBlock() && HitSelGrips(box))
        return true;
    if (hostGrips_.empty())
        return false;
    for (auto& g : hostGrips_)
        g->picked = 0;
    hostHotCount_ = 0;
    const double u = UnitsPerPixel();
    const int32_t size = EngineSelSettings().gripSize;
    for (auto& g : hostGrips_) {
        const CGePoint m = g->GetMarkerPoint(u, size);
        if (!view_grip_drag::StrictlyInside(m, box))
            continue;
        g->picked = 1;
        if (hostHotCount_ == 0)
            hostDragStart_ = VzDPoint{m.x, m.y};
        ++hostHotCount_;
        if (ctrl)
            break;
    }
    return hostHotCount_ > 0;
}

bool VzWindow::HitSelGrips(const VzDRect& box) {
    hitGrip_ = nullptr;
    VzDbBlock* block = LiveBlock();
    if (!block)
        return false;
    // A grip is taken where it is shown: where its entity is now.
    block->selection.RefreshGrips();
    if (block->selection.GripCount() == 0)
        return false;
    const double u = UnitsPerPixel();
    const int32_t size = EngineSelSettings().gripSize;
    std::vector<const VzDbEntity*> taken;
    bool result = false;
    for (CQyObject* node = const_cast<CQyObject*>(block->selection.Grips().GetFirst()); node;
         node = node->GetNextItem()) {
        auto* g = static_cast<VzGrip*>(node);
        if (g->locked)
            continue;
        const CGePoint m = g->GetMarkerPoint(u, size);
        if (!view_grip_drag::StrictlyInside(m, box))
            continue;
        if (g->entity) {
            // One grip per entity: the first in list order.
            bool again = false;
            for (const VzDbEntity* e : taken)
                again = again || e == g->entity;
            if (again)
                continue;
            // A reference of a block kept to its insertion grip is taken by that grip alone.
            const VzDbBlock* referenced = g->entity->type == kEntTypeBlockRef ? g->entity->ReferencedBlock() : nullptr;
            const bool singleGrip = referenced && referenced->singleGrip;
            if (singleGrip && g->index != 0)
                continue;
            if (taken.size() >= size_t(kGripHitEntityLimit))
                break;
            taken.push_back(g->entity);
            // Taking the grip empties the drawing's extra snap points, as a drop does.
            if (singleGrip && drawing_)
                drawing_->pointList.Clear();
        }
        g->picked = 1;
        if (!hitGrip_) {
            hitGrip_ = g;
            hitGripMarker_ = VzDPoint{m.x, m.y};
            // The grip's own base point becomes the base of the drag's rubber band and snap.
            SetBasePoint(true, g->basePoint.x, g->basePoint.y);
        }
        result = true;
    }
    return result;
}

// ---- the live preview ----------------------------------------------------------------------------------------

void VzWindow::DrawGripDrag(VzDC& dc, COLORREF color, const VzDPoint& c, bool shift, bool ctrl) {
    const PaintDCState paintState = BeginPaintDC(dc);
    if (LiveBlock())
        DrawSelGripDrag(dc, c, color, shift, ctrl);
    for (size_t i = 0; i < hostGrips_.size(); ++i) {
        const VzGrip& g = *hostGrips_[i];
        if (!g.picked)
            continue;
        VzEventRecord* record = BeginEvent(VZ_EVENT_GRIPDRAG);
        if (!record)
            break;
        record->window = this;
        record->entity = g.entity;
        record->dc = &dc;
        record->floats[0] = c.x;
        record->floats[1] = c.y;
        if (g.kind == 1 || g.kind == 2 || g.kind == 6) {
            record->floats[2] = g.basePoint.x;
            record->floats[3] = g.basePoint.y;
            record->floats[4] = g.kind == 6 ? std::hypot(c.x - g.basePoint.x, c.y - g.basePoint.y)
                                            : view_grip_drag::Direction(g.basePoint, c);
        } else {
            const CGePoint m = g.GetMarkerPoint(UnitsPerPixel(), EngineSelSettings().gripSize);
            record->floats[2] = m.x;
            record->floats[3] = m.y;
        }
        record->ints = {g.index, g.kind, shift ? 1 : 0, ctrl ? 1 : 0, int32_t(color), 0};
        CallEvent(record);
    }
    EndPaintDC(dc, paintState);
    ClearPaintObjects();  // the host's pens and brushes live for one grip-drag overlay
}

void VzWindow::DrawSelGripDrag(VzDC& dc, const VzDPoint& c, COLORREF color, bool shift, bool ctrl) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return;
    VzDrawing* drawing = Drawing();
    // The dragged entities are drawn in the overlay's colour, thin and solid, whatever their own pens.
    ResetPenCache();
    pens_.penColor = color;
    pens_.penWidth = 1;
    pens_.penStyle = PS_SOLID;
    VzKeyState& keys = EngineKeyState();
    const VzKeyState keptKeys = keys;
    keys.ctrl = ctrl;
    keys.shift = shift;

    size_t hot = 0;
    for (const CQyObject* node = block->selection.Grips().GetFirst(); node; node = node->GetNextItem())
        hot += static_cast<const VzGrip*>(node)->picked ? 1 : 0;
    CGePoint scaleBase;
    if (const CQyObject* head = block->selection.Grips().GetFirst())
        scaleBase = static_cast<const VzGrip*>(head)->point;

    const auto linear = [&](double v) {
        return drawing ? drawing->FormatLength(v) : FormatDecimal(v, 4, true);
    };
    std::u16string label;
    bool labelled = false;
    VzDPoint leaderStart{};
    bool reached = false;
    {
        view_grip_drag::QuietBlock quiet(*block);
        for (const CQyObject* node = block->selection.Grips().GetFirst(); node; node = node->GetNextItem()) {
            const auto* g = static_cast<const VzGrip*>(node);
            if (!g->picked)
                continue;
            const CGePoint& s = g->basePoint;
            const double a = view_grip_drag::Direction(s, c);
            leaderStart = VzDPoint{s.x, s.y};
            reached = true;
            if (!g->entity) {
                // The frame grips: only the first hot one is previewed.
                if (block->selection.frameMode && g->index <= 9) {
                    VzPreviewXform t;
                    if (g->index == 0) {
                        t.kind = 1;
                        t.dx = c.x - g->point.x;
                        t.dy = c.y - g->point.y;
                        label = linear(t.dx) + u", " + linear(t.dy);
                    } else if (g->index == 1) {
                        t.kind = 2;
                        t.baseX = s.x;
                        t.baseY = s.y;
                        t.angle = a;
                        label = u"A=" + (drawing ? drawing->FormatAngle(a) : FormatDecimal(a, 4, true));
                    } else {
                        const double from = std::hypot(g->point.x - scaleBase.x, g->point.y - scaleBase.y);
                        t.kind = 3;
                        t.baseX = scaleBase.x;
                        t.baseY = scaleBase.y;
                        t.factor = from > 0 ? std::hypot(c.x - scaleBase.x, c.y - scaleBase.y) / from : 1.0;
                        label = u"S=" + FormatDecimal(t.factor, 5, true);
                    }
                    DrawSelectedEntities(dc, t);
                    labelled = true;
                }
                break;
            }
            VzDbEntity* e = g->entity;
            const std::vector<uint8_t> kept = e->TakeGeometrySnapshot();
            if (kept.empty())
                continue;  // an entity whose geometry cannot be put back is not changed for a preview
            if (!e->MoveGrip(g->index, CGePoint{c.x, c.y})) {
                e->PutGeometrySnapshot(kept);
                continue;
            }
            e->UpdateIfChanged();
            DrawEntity(dc, *e, true, nullptr);
            if (e->type == kEntTypeBezier)
                view_grip_drag::DrawBezierControlLines(*this, dc, static_cast<const VzDbBezier&>(*e), g->index);
            std::u16string text;
            if (hot == 1 && e->type == kEntTypeLine &&
                static_cast<const VzDbLine*>(e)->FormatLengthAngle(g->index, text)) {
                label = text;
            } else if (hot == 1 && e->type == kEntTypeCircle && g->index > 0) {
                const auto* circle = static_cast<const VzDbCircle*>(e);
                label = u"R=" + linear(circle->Radius());
                leaderStart = VzDPoint{circle->circle.cx, circle->circle.cy};
            } else {
                label = u"@ " + linear(c.x - s.x) + u", " + linear(c.y - s.y);
            }
            labelled = true;
            e->PutGeometrySnapshot(kept);
            e->UpdateIfChanged();
        }
    }
    keys = keptKeys;
    if (labelled) {
        const std::u16string_view text = EngineLangTable().Lookup(label);
        promptText_.assign(text.substr(0, std::min(text.size(), kPromptTextChars)));
    }
    if (reached) {
        const VzPixelPoint from = DrawingToPixel(leaderStart.x, leaderStart.y);
        const VzPixelPoint to = DrawingToPixel(c.x, c.y);
        const VzPoint leader[2] = {{from.x, from.y}, {to.x, to.y}};
        dc.Polyline(leader, 2);
    }
}

// ---- the drop ---------------------------------------------------------------------------------------------------

void VzWindow::MoveGrips(bool shift, bool ctrl) {
    MoveGripsTo(cursorPoint_, shift, ctrl);
}

void VzWindow::MoveGripsTo(const VzDPoint& p, bool shift, bool ctrl) {
    // The drag belongs to the selection's grips when one of them was hit; a view that shows a block may
    // still be dragging one of the host's grips.
    bool hostPicked = false;
    for (const auto& g : hostGrips_)
        hostPicked = hostPicked || g->picked != 0;
    VzDbBlock* block = LiveBlock();
    if (block && (hitGrip_ || !hostPicked)) {
        // Held C copies the dragged entities instead of changing them. The host hears of the moved entities
        // as coming from this view however the drop was given: a position typed into a box comes while the
        // box has taken the keyboard from the view. The view that has the keyboard is named again after.
        const bool copy = GetKeyState(0x43) < 0;
        EngineEventState().currentWindow = this;
        block->DragGrip(CGePoint{p.x, p.y}, shift, ctrl, EngineSelSettings().gripSize, copy);
        EngineEventState().currentWindow = focusedView_;
        if (VzDbBlock* still = LiveBlock()) {
            const CGeLine ext = still->GetDisplayExtents();
            SetViewExtents(VzDRect{ext.x1, ext.y1, ext.x2, ext.y2}, true);
        }
        // What the drag leaned on is spent: its base point, the one-shot snap kind, the tracking segment
        // (kept as the previous one) and the extra snap points offered for it.
        hitGrip_ = nullptr;
        SetBasePoint(false, 0, 0);
        OsnapSettings().ClearOverride();
        EndTrackingSegment();
        if (drawing_)
            drawing_->pointList.Clear();
        return;
    }
    for (auto& owned : hostGrips_) {
        VzGrip& g = *owned;
        if (!g.picked)
            continue;
        if (VzEventRecord* record = BeginEvent(VZ_EVENT_GRIPMOVE)) {
            record->window = this;
            record->entity = g.entity;
            record->floats[0] = p.x;
            record->floats[1] = p.y;
            if (g.kind == 1 || g.kind == 2) {
                record->floats[2] = g.basePoint.x;
                record->floats[3] = g.basePoint.y;
                g.angle = view_grip_drag::Direction(g.basePoint, p);
                record->floats[4] = g.angle;
            } else {
                const CGePoint m = g.GetMarkerPoint(UnitsPerPixel(), EngineSelSettings().gripSize);
                record->floats[2] = m.x;
                record->floats[3] = m.y;
                g.point = CGePoint{p.x, p.y};
            }
            record->ints = {g.index, g.kind, shift ? 1 : 0, ctrl ? 1 : 0, 0, 0};
            g.picked = 0;
            CallEvent(record);  // the procedure may clear the list: `g` is not touched afterwards
        } else {
            g.picked = 0;
        }
        break;
    }
}

void VzWindow::EndGripDrag() {
    pickState_ = 1;
    gripDrag_ = false;
    hitGrip_ = nullptr;
    promptText_.clear();
    Redraw();
}
