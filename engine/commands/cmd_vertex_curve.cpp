// The life cycle the multiline and Bezier commands share: the curve in progress, continuing an open curve of
// the block, the closing snap, the rubber band, committing and the end of a run.

#include "commands/cmd_vertex_curve.h"

#include <cmath>
#include <vector>

#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection_settings.h"
#include "database/undo.h"
#include "database/undo_step.h"
#include "platform/win_defs.h"

// Builds a curve vertex by vertex in TempEntity, either a new one or an open curve of the block
// that is being continued. Start silences the block and chooses the curve, clicks and typed points
// append vertices, and CommitCurve hands the result to the drawing and may prepare the next curve.
// Finish settles what is left and ends the silence, so a successful Start needs its Finish. The
// entry points that use the curve call ForgetDeleted first, since it may be deleted while the
// command waits.
bool CVertexCurveCmd::Start(int32_t param) {
    if (!CheckActiveLayer())
        return false;
    VzDbBlock* block = Block();
    if (!block)
        return false;
    Close = false;
    // The curves under construction change without events or undo records until they are committed.
    SetBlockSilent(block, true);
    if (ContinuesFor(param)) {
        // A target found earlier by the context menu is used again if it still exists; otherwise
        // the block is searched.
        Held(ContinueTarget);
        if (!ContinueTarget)
            ContinueTarget = FindOpenCurve(*block);
        if (!ContinueTarget || VertexCount(*ContinueTarget) < 2) {
            ContinueTarget = nullptr;
            // A curve still under construction needs the silent block, so the silence ends here
            // only when none is held.
            if (!Held(TempEntity))
                SetBlockSilent(block, false);
            return false;
        }
        // The new curve waiting for its first click goes.
        if (Held(TempEntity) && TempEntity != ContinueTarget && !Continuing) {
            VzDbEntity* fresh = TempEntity;
            // Cleared before the drop, so the member never points to a curve that is going.
            TempEntity = nullptr;
            DropTempEntity(fresh);
        }
        Continuing = true;
        TempEntity = ContinueTarget;
        // Marks where the existing vertices end. UndoLastVertex stops there and RecordContinuation
        // starts from it: a curve taken up with 5 vertices and now at 7 can lose two, no more.
        continuedCount_ = VertexCount(*TempEntity);
        FirstPoint = VertexPoint(*TempEntity, 0);
        const VzDPoint ref = ToView(FirstPoint);
        SetRefPoint(&ref);
        Step = 2;
        LastSegmentChanged();
    } else {
        if (!Held(TempEntity) && !NewTempCurve()) {
            SetBlockSilent(block, false);
            return false;
        }
        Step = 1;
    }
    SetPromptText(PromptKey());
    return true;
}

void CVertexCurveCmd::Finish() {
    ForgetDeleted();
    if (TempEntity) {
        bool commit = Continuing;
        // A continued curve is always committed. A new one is offered from five vertices on, and
        // No to the question about deleting keeps it; a shorter one is dropped without asking.
        if (!Continuing && Count() > 4 && (!Cancelled || CancelByUser))
            commit = Message(u"PLINE_ASKDEL", MB_YESNO | MB_ICONQUESTION) == IDNO;
        // Held is asked again because the curve may have gone while the message was open.
        if (commit && Held(TempEntity))
            CommitCurve(false);
        // What is still held was never committed: a new curve goes (the empty one a commit prepared too).
        if (Held(TempEntity) && !Continuing) {
            VzDbEntity* entity = TempEntity;
            DropTempEntity(entity);
        }
    }
    TempEntity = nullptr;
    ContinueTarget = nullptr;
    Continuing = false;
    Close = false;
    continuedCount_ = 0;
    SetBlockSilent(Block(), false);
}

bool CVertexCurveCmd::AdjustPoint(const VzDPoint& in, VzDPoint& out, bool /*click*/) {
    ForgetDeleted();
    Close = false;
    if (Count() < 2)
        return false;
    const CGePoint first = VertexPoint(*TempEntity, 0);
    // One pixel wider than PickSize: a pick box of 5 at 0.1 units per pixel reaches 0.6 here and
    // 0.5 there, so the snap takes hold slightly before the plain click test would.
    const double reach = (EngineSelSettings().pickBoxSize + 1) * View().UnitsPerPixel();
    if (std::fabs(in.x - first.x) < reach && std::fabs(in.y - first.y) < reach) {
        out = ToView(first);
        Close = true;
        return true;
    }
    return false;
}

void CVertexCurveCmd::OnText(std::u16string_view text) {
    ForgetDeleted();
    VzDPoint p{};
    if (ParsePointInput(View(), text, p, true, false))
        ClickAt(p);
}

bool CVertexCurveCmd::TakeTypedText(std::u16string_view text, bool enter) {
    ForgetDeleted();
    // With Enter, a typed point becomes the last vertex and the curve ends with it. With fewer
    // than two vertices there is nothing to commit, and the base class takes the text.
    if ((enter || text.empty()) && Count() > 1) {
        const VzDbEntity* before = TempEntity;
        if (!text.empty())
            OnText(text);
        // The typed point may have committed it already (on the first vertex).
        if (TempEntity == before && !Finished)
            CommitCurve(true);
        return true;
    }
    return CBaseCmd::TakeTypedText(text, enter);
}

bool CVertexCurveCmd::TakeEndKey() {
    ForgetDeleted();
    if (Finished || Count() < 2)
        return false;
    CommitCurve(true);
    return true;
}

double CVertexCurveCmd::PickSize() const { return EngineSelSettings().pickBoxSize * View().UnitsPerPixel(); }

void CVertexCurveCmd::OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool shift, bool) {
    ForgetDeleted();
    if (!TempEntity)
        return;
    const int32_t n = Count();
    const double pick = PickSize();
    // With a single vertex there is no curve to end yet, so the distance to the first point is
    // tested only from the second on.
    if (Close || (n > 1 && std::fabs(point.x - FirstPoint.x) <= pick && std::fabs(point.y - FirstPoint.y) <= pick)) {
        CommitCurve(true);
        return;
    }
    // The first vertex is taken where it was clicked; PlaceVertex adjusts only those that follow
    // another.
    const CGePoint p = n > 0 ? PlaceVertex(ToGe(point), shift) : ToGe(point);
    if (!AppendVertex(*TempEntity, p))
        return;
    if (n == 0)
        FirstPoint = p;
    LastSegmentChanged();
    const VzDPoint ref = ToView(p);
    SetRefPoint(&ref);
    View().Redraw();
}

void CVertexCurveCmd::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool shift, bool, COLORREF) {
    ForgetDeleted();
    if (!TempEntity)
        return;
    const int32_t n = Count();
    if (n == 0) {
        SetCursorText(u"1: " + ReadoutPoint(Drawing(), point));
        return;
    }
    // Where a click closes the curve.
    const double h = PickSize();
    View().DrawRect(dc, FirstPoint.x - h, FirstPoint.y - h, FirstPoint.x + h, FirstPoint.y + h);
    const CGePoint last = LastPoint();
    const CGePoint cursor = PlaceVertex(ToGe(point), shift);
    // The cursor position is lent to the curve as a vertex just for drawing. It is removed only if
    // it was appended; otherwise a real vertex would be lost.
    if (AppendVertex(*TempEntity, cursor)) {
        DrawTempEntity(dc, *TempEntity);
        RemoveLastVertex(*TempEntity);
    }
    // The number is that of the vertex the next click would add: with two placed, the readout says
    // 3.
    SetCursorText(ReadoutSegment(Drawing(), ToView(last), ToView(cursor), n + 1));
}

void CVertexCurveCmd::OnPaint(VzDC& dc, COLORREF) {
    ForgetDeleted();
    if (Count() > 1)
        DrawTempEntity(dc, *TempEntity);
}

bool CVertexCurveCmd::NewTempCurve() {
    VzDbBlock* block = Block();
    VzDbEntity* curve = block ? NewCurve(*block) : nullptr;
    if (!curve)
        return false;
    BeginTempEntity(curve);
    TempEntity = curve;
    Continuing = false;
    continuedCount_ = 0;
    return true;
}

void CVertexCurveCmd::UndoLastVertex() {
    const int32_t n = Count();
    // The first vertex stays, and so do those a continued curve had before this run.
    if (n < 2 || (Continuing && n <= continuedCount_))
        return;
    RemoveLastVertex(*TempEntity);
    LastSegmentChanged();
    const VzDPoint ref = ToView(LastPoint());
    SetRefPoint(&ref);
}

void CVertexCurveCmd::CommitCurve(bool next) {
    VzDbEntity* curve = TempEntity;
    VzDbBlock* block = Block();
    if (!curve || !block)
        return;
    const int32_t n = Count();
    // The curve must have at least one vertex here, as n - 1 is used as an index.
    const CGePoint last = VertexPoint(*curve, n - 1);
    const CGePoint before = n > 1 ? VertexPoint(*curve, n - 2) : last;
    if (Continuing) {
        VzDrawing* drawing = Drawing();
        {
            // What the run added, as one undo step (records of the curve's own kind: its vertex operations
            // record nothing themselves).
            VzUndoStep step(drawing, block);
            // Closed before RecordContinuation runs, so that it is given the curve in its final
            // state and inside the same undo step.
            if (Close)
                SetCurveClosed(*curve, true);
            if (drawing && drawing->undo.IsCollecting())
                RecordContinuation(*curve, drawing->undo, continuedCount_);
        }
        curve->SetHiddenFlag(false);
        curve->flags |= kEntChanged;
        curve->Update();
        block->UpdateExtents(curve);
        TempEntity = nullptr;
    } else {
        SetCurveClosed(*curve, Close);
        // Cleared first, so that nothing reached from the commit still takes this curve for the
        // one in progress.
        TempEntity = nullptr;
        CommitTempEntity(curve);
    }
    block->selection.BuildGrips(false);
    // Two equal points give no direction, so the angle is 0; a curve of one vertex lands here too,
    // as before then equals last.
    const double angle = before.x == last.x && before.y == last.y ? 0.0 : before.AngleTo(last);
    View().SetContinuation(ToView(last), angle);
    View().Redraw();
    View().UpdateFromBlock();
    Continuing = false;
    Close = false;
    continuedCount_ = 0;
    // Finish commits with next false: the run is ending and must not leave another empty curve
    // behind.
    if (!next)
        return;
    if (View().OneShot() || !NewTempCurve()) {
        Done();
        return;
    }
    Step = 1;
}

void CVertexCurveCmd::OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) {
    ForgetDeleted();
    View().Redraw();
    const PopupIds ids = MenuIds();
    std::vector<VzMenuItem> items;
    const bool twoOrMore = Count() >= 2;
    if (twoOrMore) {
        items.push_back(DrawMenuItem(ids.enter, u"PLINE_MENU_ENTER"));
        items.push_back(DrawMenuItem(ids.close, u"PLINE_MENU_CLOSE"));
        items.push_back(DrawMenuSeparator());
        items.push_back(DrawMenuItem(ids.undo, u"PLINE_MENU_UNDO"));
        items.push_back(DrawMenuSeparator());
    } else if (Count() == 0 && ids.cont != 0) {
        const VzDbBlock* block = Block();
        // Kept in the member, so that choosing to continue makes Start take up the very curve the
        // menu was offered for.
        ContinueTarget = block ? FindOpenCurve(*block) : nullptr;
        if (ContinueTarget) {
            items.push_back(DrawMenuItem(ids.cont, u"PLINE_MENU_CONT"));
            items.push_back(DrawMenuSeparator());
        }
    }
    items.push_back(DrawMenuItem(ids.exit, u"CMD_MENU_EXIT"));
    const int32_t chosen = View().TrackCommandPopup(items, true);
    if (chosen == 0)
        return;  // dismissed: the swallow-click flag stays
    if (chosen == ids.enter || chosen == ids.close) {
        if (twoOrMore) {
            Close = chosen == ids.close;
            CommitCurve(true);
        }
    } else if (chosen == ids.undo) {
        UndoLastVertex();
    } else if (ids.cont != 0 && chosen == ids.cont) {
        // Start runs again within the same command and swaps the empty new curve for the target.
        // If it fails, the command ends.
        if (!Start(1))
            Done();
    } else if (chosen == ids.exit) {
        Done();
    }
    if (!Finished)
        View().Redraw();
}

void CVertexCurveCmd::ForgetDeleted() {
    Held(ContinueTarget);
    if (TempEntity && !Held(TempEntity)) {
        // Deleted behind the command's back: a new curve, from the first vertex.
        Step = 1;
        Continuing = false;
        // A finished command gets no new curve, since no more clicks are to come and it would only
        // have to be dropped.
        if (!Finished)
            NewTempCurve();
    }
}
