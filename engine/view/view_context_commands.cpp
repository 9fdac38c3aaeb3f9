// The view's own context-menu items: vertex operations of polylines, multilines and road plans, quick
// edits of a line or an arc at one of its points, the TIN items that start commands, and block and shape
// editing. Each acts on the targets its menu recorded.

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection.h"
#include "database/undo.h"
#include "entities/linear/arc.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline.h"
#include "entities/linear/road_plan.h"
#include "entities/linear/shape.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/fillet.h"
#include "foundation/number_text.h"
#include "view/view_window.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Opens an undo group for one edit of a menu item and closes it when the edit is over.
class MenuUndoGroup {
public:
    // A null drawing leaves undo_ null and turns the whole group into a no-op, so callers need no
    // check of their own. The group keeps a pointer into the drawing, which must therefore outlive
    // it.
    explicit MenuUndoGroup(VzDrawing* drawing) : undo_(drawing ? &drawing->undo : nullptr) {
        if (undo_)
            undo_->BeginGroup();
    }
    // Runs on whatever path leaves the scope. The menu items mostly put the group in an inner
    // block, so that it is closed before MenuEditDone or MenuValueSet redraws the view.
    ~MenuUndoGroup() {
        if (undo_)
            undo_->EndGroup();
    }
    // A copy would call EndGroup a second time for a single BeginGroup.
    MenuUndoGroup(const MenuUndoGroup&) = delete;
    MenuUndoGroup& operator=(const MenuUndoGroup&) = delete;

private:
    VzUndoList* undo_;
};

// The target entity when it is still alive, of the type and a member of the block shown.
template <class T>
T* LiveTarget(const VzLiveWatch<VzDbEntity>& watch, int16_t type, VzDbBlock* block) {
    // The type tag is what makes the static_cast below valid, so a caller must pass the entity
    // type that belongs to T. A null block gives null as well, which lets callers hand over
    // LiveBlock() unchecked.
    VzDbEntity* e = watch.Get();
    if (!e || !block || e->type != type || !block->IsMember(e) || e->IsErased())
        return nullptr;
    return static_cast<T*>(e);
}

}  // namespace

// One value shared by all views of the process and kept until it ends. The reference is writable:
// the fillet item offers the stored radius as the default and writes the accepted one back.
double& VzWindow::FilletRadius() {
    static double radius = 1.0;
    return radius;
}

// Shared in the same way as the fillet radius but kept apart from it. It starts at 0 and is the
// default offered when one radius is set for the whole polyline.
double& VzWindow::RoundRadiusAll() {
    static double radius = 0.0;
    return radius;
}

// Answers false and leaves the value alone, which RunPlineItem takes as a cancelled input: the
// polyline stays unchanged and the focus returns to the view.
bool VzWindow::InputRadiusValue(double&, int32_t, double) { return false; }
bool VzWindow::InputBulgeText(std::u16string&) { return false; }
bool VzWindow::InputArcRadius(VzDbEntity&) { return false; }

void VzWindow::MenuValueSet() {
    // The property window reads the entities when it is shown again; the focus comes back to the view.
    Redraw();
    RestoreFocus();
}

// For edits that move, add or remove points: the grips are rebuilt from the selection before the
// redraw, so that the view does not draw them at their former places. Items that merely change a
// value or the current vertex call MenuValueSet directly.
void VzWindow::MenuEditDone() {
    if (VzDbBlock* block = LiveBlock())
        block->selection.BuildGrips(false);
    MenuValueSet();
}

// Finds the item's group by its id range and hands the id to that group's handler, which looks up
// its targets again from what the menu recorded. The result is false for every id, handled or not.
bool VzWindow::OnContextMenuCommand(int32_t id) {
    InUse hold(this);  // the items' boxes run message loops, in which the host may delete the view
    ignoreNextLeftPress_ = false;
    // The ranges include both ends and rely on the numeric order of the ids: a new item reaches
    // its handler only if its id lies between the first and last constant of its group.
    if (id >= kMenuPlineCurrent && id <= kMenuPlineFromFile)
        RunPlineItem(id);
    else if (id >= kMenuRPlanCurrent && id <= kMenuRPlanParams)
        RunRPlanItem(id);
    else if (id >= kMenuMlineCurrent && id <= kMenuMlineInsertAfter)
        RunMlineItem(id);
    else if (id >= kMenuLineExtend && id <= kMenuLineContinueArc90)
        RunLineItem(id);
    else if (id >= kMenuArcReverse && id <= kMenuArcRadius)
        RunArcItem(id);
    else if (id >= kMenuTinProps && id <= kMenuTinZoom) {
        // The items that start a TIN command; the others run the TIN operations of the view.
        static constexpr std::pair<int32_t, int32_t> kTinCommands[] = {
            {kMenuTinEditPoints, kCmdTinEditPoints}, {kMenuTinAddPoints, kCmdTinPoints},
            {kMenuTinDeletePoints, kCmdTinDeletePoints}, {kMenuTinDeleteTriangles, kCmdTinDeleteTriangles},
            {kMenuTinSwapTriangles, kCmdTinSwap}, {kMenuTinBoundaryDefine, kCmdTinBoundary},
            {kMenuTinBoundaryEdit, kCmdTinBoundaryEdit},
        };
        // An id found in the table starts its command with parameter 1 for adding points and 0
        // otherwise. Control then goes on to RunTinMenuItem with the same id, whether or not the
        // table held it.
        for (const auto& [item, command] : kTinCommands) {
            if (item == id)
                ExecuteCommand(command, item == kMenuTinAddPoints ? 1 : 0);
        }
        RunTinMenuItem(id);
    } else if (id == kMenuEditBlock) {
        if (drawing_ && LiveBlock()) {
            // The cast gives null when the current entry is not a VzDbBlock, and then no block
            // editor opens.
            if (auto* current = dynamic_cast<VzDbBlock*>(drawing_->Blocks().GetCurrent()))
                OpenBlockEdit(current);
        }
    } else if (id == kMenuEditShape) {
        if (VzDbEntity* e = menuTargets_.entity.Get(); e && e->type == kEntTypeShape)
            OpenShapeEdit(static_cast<VzDbShape*>(e));
    }
    return false;
}

// The polyline and the vertex are resolved once, and an index below 0 stands for all failures: no
// live polyline, no vertex, or a vertex that is not in this polyline. Past that check the cases
// can use p, v and index without further tests, until an input box has run.
void VzWindow::RunPlineItem(int32_t id) {
    VzDbBlock* block = LiveBlock();
    auto* p = LiveTarget<VzDbPolyline>(menuTargets_.polyline, kEntTypePolyline, block);
    VzVertex* v = MenuVertices().plineVertex.Get();
    // A vertex of another polyline (the menu of another view since) is not this menu's target.
    const int64_t index = p && v ? p->IndexOfVertex(v) : -1;
    if (index < 0) {
        RestoreFocus();
        return;
    }
    // An input box runs a message loop: afterwards the view, the polyline and the vertex must still be there.
    const auto targetsKept = [&] {
        // The order matters: IsValid comes first because the rest reads the view's members, and p
        // is dereferenced only after the live target has proved to be the same polyline. The index
        // must match too, since the bulge cases pass it on together with v.
        return IsValid() && LiveTarget<VzDbPolyline>(menuTargets_.polyline, kEntTypePolyline, LiveBlock()) == p &&
               MenuVertices().plineVertex.Get() == v && p->IndexOfVertex(v) == index;
    };
    switch (id) {
    case kMenuPlineCurrent:
        p->SetCurrentIndex(index);
        MenuValueSet();
        return;
    case kMenuPlineInsertBefore:
    case kMenuPlineInsertAfter: {
        VzVertex* added = nullptr;
        {
            MenuUndoGroup group(drawing_);
            added = p->AddVertexNear(v, UnitsPerPixel(), id == kMenuPlineInsertAfter);
        }
        if (added)
            MenuEditDone();
        else
            RestoreFocus();
        return;
    }
    case kMenuPlineContinue: {
        // Drawing goes on from the polyline's last vertex: at its first one the polyline turns round first,
        // in the same undo group as what the command adds.
        MenuUndoGroup group(drawing_);
        // No previous vertex means that v is the first one. For any other vertex the polyline
        // keeps its direction.
        if (!v->Prev()) {
            p->Reverse();
            p->Update();
        }
        // A spline-fitted polyline is continued by the spline command, others by the polyline
        // command. The group is still open during this call and closes when the case returns.
        ExecuteCommand(p->fit == kFitSpline ? kCmdSpline : kCmdPline, 2);
        return;
    }
    case kMenuPlineFirst: {
        {
            MenuUndoGroup group(drawing_);
            p->SetStartVertex(v);
            p->Update();
        }
        MenuEditDone();
        return;
    }
    case kMenuPlineDelete:
        // A polyline keeps at least two vertices: with three the deletion goes ahead and leaves
        // two, with two nothing happens.
        if (p->VertexCount() <= 2) {
            RestoreFocus();
            return;
        }
        {
            MenuUndoGroup group(drawing_);
            p->DeleteVertex(v);
            p->Update();
        }
        MenuEditDone();
        return;
    case kMenuPlineFillet: {
        double maximum = 0.0;
        const bool closed = p->IsClosed();
        // On a closed polyline the neighbours wrap round, so the first vertex has the last one
        // before it. An end vertex of an open polyline lacks a neighbour, and in a closed polyline
        // of two vertices both neighbours are the same. In these cases there is no corner to
        // measure and the maximum stays 0.
        VzVertex* prev = v->Prev() ? v->Prev() : (closed ? p->LastVertex() : nullptr);
        VzVertex* next = v->Next() ? v->Next() : (closed ? p->FirstVertex() : nullptr);
        if (prev && next && prev != next) {
            CGeArc arc;
            arc.radius = 1.0;
            if (CornerFilletArc(prev->Point(), v->Point(), next->Point(), 0.0, arc))
                maximum = arc.radius;
        }
        double radius = FilletRadius();
        // targetsKept has to come after the input call, because the box is what may have removed
        // the targets. The finite test rejects NaN, which would pass the comparison with 0. A
        // radius of 0 is accepted.
        if (!InputRadiusValue(radius, kRadiusFillet, maximum) || !std::isfinite(radius) || radius < 0 ||
            !targetsKept()) {
            RestoreFocus();
            return;
        }
        // Stored before the rounding is tried, so the radius is offered again next time even if
        // RoundVertex refuses this corner.
        FilletRadius() = radius;
        bool rounded = false;
        {
            MenuUndoGroup group(drawing_);
            rounded = p->RoundVertex(v, radius);
            if (rounded)
                p->Update();
        }
        if (rounded)
            MenuEditDone();
        else
            RestoreFocus();
        return;
    }
    case kMenuPlineBulge: {
        std::u16string text = FormatNumber(v->bulge, 7, true, true);
        if (!InputBulgeText(text) || !targetsKept()) {
            Redraw();
            RestoreFocus();
            return;
        }
        // A text that is no number reads 0.
        double bulge = 0.0;
        // A parsed value that is not finite also becomes 0, so the vertex gets a finite bulge
        // whatever was typed.
        if (!ParseDecimalText(text, bulge) || !std::isfinite(bulge))
            bulge = 0.0;
        Redraw();
        {
            MenuUndoGroup group(drawing_);
            p->SetVertexBulge(bulge, v, int32_t(index));
            p->Update();
        }
        MenuEditDone();
        return;
    }
    case kMenuPlineReverse: {
        {
            MenuUndoGroup group(drawing_);
            p->Reverse();
            p->Update();
        }
        MenuEditDone();
        return;
    }
    case kMenuPlineFix:
    case kMenuPlineUnfix: {
        {
            MenuUndoGroup group(drawing_);
            // Both items work through the bulge field: Fix writes 0.0 and Unfix writes 1.0.
            p->SetVertexBulge(id == kMenuPlineFix ? 0.0 : 1.0, v, int32_t(index));
            p->Update();
        }
        MenuValueSet();
        return;
    }
    case kMenuPlineRadius: {
        // The radius of a single vertex is kept in its bulge field: it is read from there as the
        // default and written back with SetVertexBulge.
        double value = v->bulge;
        if (!InputRadiusValue(value, kRadiusRound, 0.0) || !std::isfinite(value) || value < 0 || !targetsKept()) {
            RestoreFocus();
            return;
        }
        {
            MenuUndoGroup group(drawing_);
            p->SetVertexBulge(value, v, int32_t(index));
            p->Update();
        }
        MenuValueSet();
        return;
    }
    case kMenuPlineRadiusAll: {
        double value = RoundRadiusAll();
        if (!InputRadiusValue(value, kRadiusRound, 0.0) || !std::isfinite(value) || value < 0 || !targetsKept()) {
            RestoreFocus();
            return;
        }
        RoundRadiusAll() = value;
        {
            MenuUndoGroup group(drawing_);
            p->SetRoundRadius(value);
            p->Update();
        }
        MenuValueSet();
        return;
    }
    case kMenuPlineUnclose:
    case kMenuPlineClose: {
        {
            MenuUndoGroup group(drawing_);
            // The two ids share one toggle. The polyline's present state decides, not the id: a
            // closed one is opened and an open one closed.
            p->SetClosed(!p->IsClosed());
            p->Update();
        }
        MenuEditDone();
        return;
    }
    default:
        // Load from file needs the command layer's file reader.
        RestoreFocus();
        return;
    }
}

void VzWindow::RunMlineItem(int32_t id) {
    VzDbBlock* block = LiveBlock();
    auto* m = LiveTarget<VzDbMline>(menuTargets_.mline, kEntTypeMline, block);
    VzVertex* u = MenuVertices().mlineVertex.Get();
    // Taken before any edit, because the undo record of a deletion needs the position the vertex
    // had, which cannot be looked up once it is gone.
    const int64_t index = m && u ? m->IndexOf(u) : -1;
    if (index < 0) {
        RestoreFocus();
        return;
    }
    switch (id) {
    case kMenuMlineCurrent:
        m->current = u;
        MenuValueSet();
        return;
    case kMenuMlineDelete:
        if (m->VertexCount() <= 2) {
            RestoreFocus();
            return;
        }
        {
            // The multiline's own vertex edits record nothing: the deletion is recorded here, so that
            // undo puts the vertex back.
            MenuUndoGroup group(drawing_);
            VzUndoList* undo = drawing_ && drawing_->undo.IsCollecting() ? &drawing_->undo : nullptr;
            // The vertex's values and its point are copied while u still exists. After
            // DeleteVertex it must not be read.
            const VzUndoVertexData data{u->z, u->bulge, 0.0, 0.0, 0};
            const CGePoint at = u->Point();
            // The deletion stands first in the condition so that it also happens when undo is not
            // collecting. A record is added only for a deletion that succeeded.
            if (m->DeleteVertex(u) && undo)
                undo->AddPlineVertexDeleted(m, int32_t(index), at.x, at.y, &data);
            m->Update();
        }
        MenuEditDone();
        return;
    case kMenuMlineInsertBefore:
    case kMenuMlineInsertAfter: {
        VzVertex* added = nullptr;
        {
            MenuUndoGroup group(drawing_);
            added = m->AddVertexNear(u, UnitsPerPixel(), id == kMenuMlineInsertAfter);
            if (added && drawing_ && drawing_->undo.IsCollecting()) {
                const VzUndoVertexData data{added->z, added->bulge, 0.0, 0.0, 0};
                // The index is asked for after the insertion, so it is the new vertex's own place
                // in the multiline, whichever side of u it went to.
                drawing_->undo.AddPlineVertex(m, int32_t(m->IndexOf(added)), added->x, added->y, &data);
            }
            m->Update();
        }
        if (added)
            MenuEditDone();
        else
            RestoreFocus();
        return;
    }
    default:
        RestoreFocus();
        return;
    }
}

void VzWindow::RunRPlanItem(int32_t id) {
    VzDbBlock* block = LiveBlock();
    auto* r = LiveTarget<VzDbRPlan>(menuTargets_.rplan, kEntTypeRPlan, block);
    VzRPlanRec* w = MenuVertices().rplanVertex.Get();
    const int index = r && w ? r->IndexOfVertex(w) : -1;
    if (index < 0) {
        RestoreFocus();
        return;
    }
    switch (id) {
    case kMenuRPlanCurrent:
        r->SetCurrentVertex(index);
        MenuValueSet();
        return;
    case kMenuRPlanInsert: {
        const VzDPoint at = MenuVertices().insertPoint;
        // The insertion position is the record that follows w, so the new vertex comes after the
        // one the menu was opened on.
        VzRPlanRec* before = static_cast<VzRPlanRec*>(w->GetNextItem());
        VzRPlanRec* added = r->InsertVertex(before, CGePoint{at.x, at.y});
        if (!added) {
            RestoreFocus();
            return;
        }
        // The insertion shifts the indices behind it, so the current vertex is set from a fresh
        // lookup and not from index.
        r->SetCurrentVertex(r->IndexOfVertex(added));
        r->MarkChanged();
        r->Update();
        MenuEditDone();
        return;
    }
    case kMenuRPlanDelete:
        if (r->VertexCount() <= 2) {
            RestoreFocus();
            return;
        }
        r->DeleteVertex(w);
        r->Update();
        MenuEditDone();
        return;
    default:
        // Continue needs the command layer; Vertex Parameters is run there before the view sees it.
        RestoreFocus();
        return;
    }
}

void VzWindow::RunLineItem(int32_t id) {
    VzDbBlock* block = LiveBlock();
    auto* line = LiveTarget<VzDbLine>(menuTargets_.entity, kEntTypeLine, block);
    if (!line)
        return;
    const int32_t g = menuTargets_.grip;
    // The end points are copied here, before a rotation changes the line. The grip number chooses
    // between them: 0 is the start, 1 the middle, and any other value the end.
    const CGePoint a = line->seg.Start(), b = line->seg.End();
    switch (id) {
    case kMenuLineExtend:
    case kMenuLineRotate:
        // The menu id itself is the parameter, which tells the one grip command whether to extend
        // or to rotate.
        ExecuteCommand(kCmdGripEdit, id);
        return;
    case kMenuLineRotate180:
    case kMenuLineRotate90:
    case kMenuLineRotate45: {
        const double angle = id == kMenuLineRotate180 ? kPi : id == kMenuLineRotate90 ? kPi / 2 : kPi / 4;
        // For a line from (0,0) to (10,0), grip 1 gives the base (5,0), and a half turn about it
        // swaps the two ends.
        const CGePoint base = g == 0 ? a : g == 1 ? CGePoint{(a.x + b.x) / 2, (a.y + b.y) / 2} : b;
        {
            MenuUndoGroup group(drawing_);
            VzUndoList* undo = drawing_ && drawing_->undo.IsCollecting() ? &drawing_->undo : nullptr;
            std::vector<std::pair<uint64_t, std::vector<uint8_t>>> before;
            // The snapshot must be taken before Rotate, since it holds the geometry as it was. It
            // is moved into the rotation's undo record below, if AddSelRotate returns one.
            if (undo)
                before.emplace_back(line->key, GeometrySnapshot(*line));
            line->Rotate(base, angle);
            line->Update();
            if (undo) {
                VzDbEntity* edited[] = {line};
                if (CUndoSelEdit* r = undo->AddSelRotate(std::span<VzDbEntity* const>(edited), base.x, base.y, angle))
                    KeepGeometryBefore(*r, std::move(before));
            }
        }
        block->UpdateExtents(nullptr);
        MenuEditDone();
        return;
    }
    case kMenuLineContinueArc:
    case kMenuLineContinueArc90: {
        // The direction points away from the line at the chosen end. For a line from (0,0) to
        // (0,5) it is pi/2 at the end, and at the start pi/2 - pi = -pi/2. The 90 degree item adds
        // a quarter turn, giving pi and 0. A middle grip counts as the end, and a line of no
        // length has direction 0.
        const double along = std::atan2(b.y - a.y, b.x - a.x);
        if (g == 0) {
            continuePoint_ = VzDPoint{a.x, a.y};
            continueAngle_ = along - kPi;
        } else {
            continuePoint_ = VzDPoint{b.x, b.y};
            continueAngle_ = along;
        }
        if (id == kMenuLineContinueArc90)
            continueAngle_ += kPi / 2;
        // The point and the angle must be set before this call, because the command starts from
        // them.
        ExecuteCommand(kCmdArc, 6);
        return;
    }
    default:
        return;
    }
}

void VzWindow::RunArcItem(int32_t id) {
    VzDbBlock* block = LiveBlock();
    auto* arc = LiveTarget<VzDbArc>(menuTargets_.entity, kEntTypeArc, block);
    if (!arc) {
        // Without a live arc the radius item still redraws and takes the focus back. The other
        // items just return.
        if (id == kMenuArcRadius) {
            Redraw();
            RestoreFocus();
        }
        return;
    }
    const int32_t g = menuTargets_.grip;
    switch (id) {
    case kMenuArcReverse:
    case kMenuArcInverse: {
        // Reverse: the same points run the other way. Inverse: the rest of the circle in the same
        // direction. Both through the arc's setters, which report and record the change: one undo step.
        double start = arc->startAngle + arc->sweep, sweep = -arc->sweep;
        // Both items start at the old end. An arc from 0 with sweep pi/2 is reversed to start
        // pi/2, sweep -pi/2. Its inverse starts at pi/2 too, with sweep 2*pi - pi/2 = 3*pi/2.
        if (id == kMenuArcInverse) {
            // One turn is taken off or added at most: start 3*pi/2 with sweep pi ends at 5*pi/2,
            // which becomes pi/2. A start of exactly 2*pi stays as it is.
            if (start > 2 * kPi)
                start -= 2 * kPi;
            else if (start < 0)
                start += 2 * kPi;
            // The sign of the sweep is kept, so the rest of the circle runs the same way round:
            // -pi/2 becomes pi/2 - 2*pi = -3*pi/2.
            sweep = arc->sweep > 0 ? 2 * kPi - arc->sweep : -arc->sweep - 2 * kPi;
        }
        {
            MenuUndoGroup group(drawing_);
            arc->SetStartAngle(start);
            arc->SetArcAngle(sweep);
            arc->Update();
        }
        block->UpdateExtents(nullptr);
        MenuEditDone();
        return;
    }
    case kMenuArcContinueArc:
    case kMenuArcContinueLine: {
        // The tangent is a quarter turn from the radius, and d picks the side that leads away from
        // the arc. With start angle 0 and sweep pi/2, d is -pi/2: the start continues towards
        // -pi/2, and the end, at angle pi/2, towards pi. A negative sweep swaps the sides.
        const double d = arc->sweep < 0 ? kPi / 2 : -kPi / 2;
        if (g == 0) {
            const CGePoint s = arc->StartPoint();
            continuePoint_ = VzDPoint{s.x, s.y};
            continueAngle_ = arc->startAngle + d;
        } else {
            const CGePoint e = arc->EndPoint();
            continuePoint_ = VzDPoint{e.x, e.y};
            continueAngle_ = arc->EndAngle() - d;
        }
        // Continue Line takes the same point and direction for a line (not an arc first).
        if (id == kMenuArcContinueLine)
            ExecuteCommand(kCmdLine, 3);
        else
            ExecuteCommand(kCmdArc, 6);
        return;
    }
    case kMenuArcRadius:
        InputArcRadius(*arc);
        // The box ran a message loop: the arc is recomputed only when it is still there.
        if (!IsValid())
            return;
        // Equality with arc, which is not null, also proves that shown is not null, because
        // LiveTarget returns null without a block.
        if (VzDbBlock* shown = LiveBlock(); LiveTarget<VzDbArc>(menuTargets_.entity, kEntTypeArc, shown) == arc) {
            arc->MarkChanged();
            arc->Update();
            shown->UpdateExtents(nullptr);
        }
        // Reached even when the arc has gone, so that the grips, the picture and the focus are
        // brought up to date after the box.
        MenuEditDone();
        return;
    default:
        return;
    }
}
