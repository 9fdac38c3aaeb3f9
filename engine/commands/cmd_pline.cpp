// The polyline command, and what it shares with the spline command: the polyline in progress, continuing an
// open polyline of the block, the closing snap, committing and the end of a run.

#include "commands/cmd_pline.h"

#include <cmath>
#include <string>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_file_insert.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/selection_settings.h"
#include "database/undo.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "platform/win_defs.h"

// ---- shared by the polyline and spline commands ---------------------------------------------------------

CPolylineCmd::NoUndoScope::NoUndoScope(VzDrawing* drawing) : drawing_(drawing) {
    // Without a drawing the scope does nothing, and the destructor then never reads was_.
    if (drawing_) {
        was_ = drawing_->undo.IsRecording();
        drawing_->undo.SetRecordingRaw(false);
    }
}

// Puts back the state that was found rather than switching recording on, so a scope opened while
// recording is off leaves it off.
CPolylineCmd::NoUndoScope::~NoUndoScope() {
    if (drawing_)
        drawing_->undo.SetRecordingRaw(was_);
}

// A param of 2 continues the polyline of the context menu, 1 the one AddContinueItem stored, and
// any other value draws a fresh one. For 1 and 2 the block's open polyline is the fallback when no
// target is held. False means that the run can't begin.
bool CPolylineCmd::Start(int32_t param) {
    if (!CheckActiveLayer())
        return false;
    VzDbBlock* block = Block();
    if (!block)
        return false;
    LastVertex = nullptr;
    Close = false;
    if (param == 2) {
        VzDbEntity* target = View().ContextMenuTargets().polyline.Get();
        // Type, owner and erased state are tested before the cast; a target that fails any of them
        // becomes null and the search below takes over.
        ContinueTarget = target && target->type == kEntTypePolyline && target->owner == block && !target->IsErased()
                             ? static_cast<VzDbPolyline*>(target)
                             : nullptr;
    } else if (param != 1) {
        // A polyline already in progress is reused, so a new one is made only when none is held.
        if (!TempEntity && !NewTempPolyline())
            return false;
        Step = 1;
    }
    if (param == 1 || param == 2) {
        if (!ContinueTarget)
            ContinueTarget = static_cast<VzDbPolyline*>(block->FindOpenPolyline());
        if (!ContinueTarget || ContinueTarget->VertexCount() < 2)
            return false;
        Continuing = true;
        // When the menu's Continue item restarts a run, the empty polyline made for that run is
        // still held and has to go before the continued one takes its place.
        if (TempEntity && TempEntity != ContinueTarget) {
            VzDbEntity* fresh = TempEntity;
            DropTempEntity(fresh);
        }
        TempEntity = ContinueTarget;
        FirstPoint = TempEntity->FirstVertex()->Point();
        const VzDPoint ref = ToView(FirstPoint);
        SetRefPoint(&ref);
        LastVertex = TempEntity->LastVertex();
        // The vertex count and the last bulge from before the run. UndoLastVertex uses the count
        // as its floor, and RecordContinuedVertices uses both to rebuild the state that the undo
        // step starts from.
        continuedCount_ = TempEntity->VertexCount();
        continuedLastBulge_ = LastVertex->bulge;
        Step = 2;
    }
    SetPromptText(IsSpline() ? u"CMD_SPLINE" : u"CMD_PLINE");
    // Done last, so that the failing returns above don't silence the block; Finish lifts it again.
    SetBlockSilent(block, true);
    return true;
}

// Decides what becomes of the polyline still held. A run that wasn't cancelled commits a continued
// polyline unasked and a fresh one only if it is long and the user keeps it. A cancel by the user
// asks about any long one, and any other cancel commits nothing.
void CPolylineCmd::Finish() {
    ForgetDeleted();
    if (TempEntity) {
        bool commit = false;
        // Only five or more vertices are worth a question: a fresh polyline of four is dropped
        // without asking.
        const bool longOne = TempEntity->VertexCount() > 4;
        const auto keepAfterAsking = [&] {
            const int answer = Message(u"PLINE_ASKDEL", MB_YESNO | MB_ICONQUESTION);
            // The question is whether to delete, so No is the answer that keeps the polyline.
            return answer == IDNO;
        };
        if (!Cancelled)
            commit = Continuing || (longOne && keepAfterAsking());
        else if (CancelByUser)
            commit = longOne && keepAfterAsking();
        if (commit && TempEntity)
            CommitPolyline(false);
        // What is still held was never committed: a fresh polyline goes, a continued one stays as it is.
        if (TempEntity && !Continuing) {
            VzDbEntity* entity = TempEntity;
            DropTempEntity(entity);
        }
    }
    // Start makes a new polyline only when TempEntity is null, so no pointer may outlive the run.
    TempEntity = nullptr;
    ContinueTarget = nullptr;
    LastVertex = nullptr;
    Continuing = false;
    Close = false;
    SetBlockSilent(Block(), false);
}

// Snaps a point near the first vertex onto it and sets Close, which OnLButtonDown reads to finish
// the polyline. Close is worked out anew on each call, so moving away cancels the closing. It
// takes at least two vertices.
bool CPolylineCmd::AdjustPoint(const VzDPoint& in, VzDPoint& out, bool /*click*/) {
    ForgetDeleted();
    Close = false;
    if (!TempEntity || TempEntity->VertexCount() < 2)
        return false;
    const CGePoint first = TempEntity->FirstVertex()->Point();
    // One pixel more than PickSize on each axis: with a pick box of 5 and 0.5 units per pixel the
    // reach is 3.0, while the square drawn by DrawCloseTarget has a half side of 2.5.
    const double reach = (EngineSelSettings().pickBoxSize + 1) * View().UnitsPerPixel();
    if (std::fabs(in.x - first.x) < reach && std::fabs(in.y - first.y) < reach) {
        out = ToView(first);
        Close = true;
        return true;
    }
    return false;
}

double CPolylineCmd::PickSize() const { return EngineSelSettings().pickBoxSize * View().UnitsPerPixel(); }

void CPolylineCmd::DrawCloseTarget(VzDC& dc) const {
    const double h = PickSize();
    View().DrawRect(dc, FirstPoint.x - h, FirstPoint.y - h, FirstPoint.x + h, FirstPoint.y + h);
}

// Stores the open polyline it finds in ContinueTarget, so that Start(1) continues the very one the
// menu was opened for. With none found the target is null and no item is added.
void CPolylineCmd::AddContinueItem(std::vector<VzMenuItem>& items) {
    VzDbBlock* block = Block();
    ContinueTarget = block ? static_cast<VzDbPolyline*>(block->FindOpenPolyline()) : nullptr;
    if (ContinueTarget) {
        // The 8 must stay equal to kPlineMenuContinue, by which the polyline command's menu
        // recognises the choice.
        items.push_back(DrawMenuItem(8, u"PLINE_MENU_CONT"));
        items.push_back(DrawMenuSeparator());
    }
}

// Replaces only TempEntity and clears Continuing; callers reset LastVertex and Step themselves. On
// failure TempEntity is left as it was.
bool CPolylineCmd::NewTempPolyline() {
    VzDbBlock* block = Block();
    VzDbPolyline* pl = block ? block->NewPolyline() : nullptr;
    if (!pl)
        return false;
    BeginTempEntity(pl);
    if (IsSpline())
        pl->fit = kFitSpline;
    TempEntity = pl;
    Continuing = false;
    return true;
}

// Takes back the newest vertex but never the first, which has no predecessor. On a polyline
// continued from 5 vertices, it works at 6 and does nothing at 5.
void CPolylineCmd::UndoLastVertex() {
    if (!TempEntity || !LastVertex || !LastVertex->Prev())
        return;
    // The vertices a continued polyline had before the run stay.
    if (Continuing && TempEntity->VertexCount() <= continuedCount_)
        return;
    TempEntity->DeleteVertex(LastVertex);
    LastVertex = TempEntity->LastVertex();
    const VzDPoint ref = ToView(LastVertex->Point());
    SetRefPoint(&ref);
}

// Turns the vertices added without recording into one undo step: it copies them, strips the
// polyline back to its state before the run, then adds them again with recording on. A polyline
// continued from 3 vertices and now at 5 has those at index 3 and 4 replayed, with index 2 as the
// joint. The vertices are new objects afterwards, so pointers to the old ones must not be used.
void CPolylineCmd::RecordContinuedVertices() {
    VzDrawing* drawing = Drawing();
    VzDbPolyline* pl = TempEntity;
    // Inside an open group (the context menu's) every added vertex was recorded as it came.
    if (!drawing || !pl || drawing->undo.IsGroupOpen() || !drawing->undo.IsRecording() ||
        pl->VertexCount() <= continuedCount_ || continuedCount_ < 1)
        return;
    struct Added {
        CGePoint p;
        double bulge, startWidth, endWidth;
    };
    // Held by value, because the vertices themselves are removed before the replay.
    std::vector<Added> added;
    for (VzVertex* v = pl->VertexAt(continuedCount_); v; v = v->Next())
        added.push_back(Added{v->Point(), v->bulge, v->startWidth, v->endWidth});
    VzVertex* joint = pl->VertexAt(continuedCount_ - 1);
    const double jointBulge = joint->bulge;
    // A removal that fails also ends the loop, which would otherwise never stop.
    while (pl->VertexCount() > continuedCount_ && pl->RemoveLastVertex()) {
    }
    // The joint's bulge was changed by the first added segment. It gets its old value back first,
    // so that the recorded change below starts from the state before the run.
    joint->bulge = continuedLastBulge_;
    // The run's additions as one undo step: the bulge of the joint and every new vertex.
    VzDbBlock* block = Block();
    // Start silenced the block; that is lifted for the replay, then set back to the state found
    // here.
    const bool silent = block && block->NoNotify;
    SetBlockSilent(block, false);
    drawing->undo.BeginGroup();
    pl->SetVertexBulge(jointBulge, joint, continuedCount_ - 1);
    for (const Added& a : added)
        pl->AddVertex(a.p, a.bulge, a.startWidth, a.endWidth);
    drawing->undo.EndGroup();
    SetBlockSilent(block, silent);
}

// Finishes the polyline in progress, fresh or continued. With `next` set it goes on to a new one,
// unless the view is one-shot or none can be made, which ends the command. Closing and the last
// bulge are settled first, so that the replay of continued vertices copies the final values.
void CPolylineCmd::CommitPolyline(bool next) {
    VzDbPolyline* pl = TempEntity;
    if (!pl)
        return;
    VzDbBlock* block = Block();
    if (!IsSpline())
        pl->SetClosed(Close);
    // An open polyline's last vertex starts no segment.
    if (!pl->IsClosed() && pl->LastVertex())
        pl->LastVertex()->bulge = 0.0;
    if (block)
        block->selection.BuildGrips(false);
    // A continued polyline already belongs to the block, so it is refreshed in place instead of
    // going through CommitTempEntity.
    if (Continuing) {
        RecordContinuedVertices();
        pl->SetHiddenFlag(false);
        pl->flags |= kEntChanged;
        pl->Update();
        if (block)
            block->UpdateExtents(pl);
        TempEntity = nullptr;
    } else {
        VzDbEntity* entity = pl;
        TempEntity = nullptr;
        CommitTempEntity(entity);
    }
    if (VzVertex* last = pl->LastVertex()) {
        const VzVertex* before = last->Prev();
        // The direction is that of the chord between the last two vertices, even for an arc
        // segment; it is 0.0 for a single vertex or two on the same spot.
        const double angle = before && !(before->x == last->x && before->y == last->y)
                                 ? before->Point().AngleTo(last->Point())
                                 : 0.0;
        View().SetContinuation(ToView(last->Point()), angle);
    }
    View().Redraw();
    View().UpdateFromBlock();
    Continuing = false;
    LastVertex = nullptr;
    Close = false;
    if (!next)
        return;
    // TempEntity is null at this point, so the end of the run finds nothing to ask about or drop.
    if (View().OneShot() || !NewTempPolyline()) {
        Done();
        return;
    }
    Step = 1;
}

// ---- the polyline command ----------------------------------------------------------------------------------

namespace {

enum : int32_t {
    kPlineMenuEnter = 3, kPlineMenuClose = 4, kPlineMenuUndo = 5, kPlineMenuArc = 6, kPlineMenuLine = 7,
    kPlineMenuContinue = 8, kPlineMenuFile = 9
};

// Adds to the shared polyline handling the clicks, the line and arc modes and the preview.
// LastAngle carries the direction from one segment to the next, so whatever changes the last
// vertex must bring it up to date.
class CCmd_PLINE : public CPolylineCmd {
public:
    using CPolylineCmd::CPolylineCmd;

    // Enter, or Space on an empty line, finishes a polyline of more than one vertex; a point typed before
    // Enter is placed first, so that it is not lost. With fewer vertices the line goes on as typed text.
    bool TakeTypedText(std::u16string_view text, bool enter) override {
        ForgetDeleted();
        if ((enter || text.empty()) && TempEntity && TempEntity->VertexCount() > 1) {
            VzDbPolyline* before = TempEntity;
            if (!text.empty())
                OnText(text);
            // The typed point may have finished it already (on the first vertex).
            if (TempEntity == before && !Finished)
                FinishPolyline();
            return true;
        }
        return CBaseCmd::TakeTypedText(text, enter);
    }

    // False leaves the key untaken when there is no polyline of two vertices to finish.
    bool TakeEndKey() override {
        ForgetDeleted();
        if (Finished || !TempEntity || TempEntity->VertexCount() < 2)
            return false;
        FinishPolyline();
        return true;
    }

    void OnText(std::u16string_view text) override {
        ForgetDeleted();
        VzDPoint p{};
        if (ParsePointInput(View(), text, p, true, false))
            ClickAt(p);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool shift, bool) override {
        ForgetDeleted();
        VzDbPolyline* pl = TempEntity;
        if (!pl)
            return;
        const double pick = PickSize();
        // The distance test also catches a click that arrives without the snap having set Close.
        // It needs two vertices, so a second click on the first spot doesn't finish a polyline of
        // one.
        if (Close || (LastVertex && pl->VertexCount() > 1 && std::fabs(point.x - FirstPoint.x) <= pick &&
                      std::fabs(point.y - FirstPoint.y) <= pick)) {
            FinishPolyline();
            return;
        }
        VzVertex* v = pl->AddVertex(ToGe(point));
        if (!v)
            return;
        // A segment's bulge sits on its start vertex, so the previous vertex is shaped only now
        // that the end is known. Where no tangent arc exists, arc mode falls back to a straight
        // segment.
        if (VzVertex* p = LastVertex) {
            if (!ArcMode || !ArcTo(*p, v->Point(), true)) {
                p->bulge = 0.0;
                // Shift keeps the last direction and takes only the distance from the click: from
                // (0,0) with LastAngle 0, a click at (3,4) places the vertex at (5,0).
                if (shift && !ArcMode) {
                    CGePoint along;
                    PolarPoint(p->Point(), along, LastAngle, PointDistance(p->Point(), v->Point()));
                    v->SetPoint(along);
                }
                LastAngle = SameSpot(*p, *v) ? 0.0 : p->Point().AngleTo(v->Point());
            }
        } else {
            FirstPoint = v->Point();
            LastAngle = 0.0;
        }
        LastVertex = v;
        const VzDPoint ref = ToView(v->Point());
        SetRefPoint(&ref);
        View().Redraw();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        ForgetDeleted();
        View().Redraw();
        std::vector<VzMenuItem> items;
        // Continuing and reading a file are offered only before the first vertex, while the
        // polyline in progress is still empty.
        if (!LastVertex)
            AddContinueItem(items);
        const bool twoOrMore = LastVertex && LastVertex->Prev();
        if (twoOrMore) {
            items.push_back(DrawMenuItem(kPlineMenuEnter, u"PLINE_MENU_ENTER"));
            items.push_back(DrawMenuItem(kPlineMenuClose, u"PLINE_MENU_CLOSE"));
            items.push_back(DrawMenuSeparator());
            items.push_back(DrawMenuItem(kPlineMenuUndo, u"PLINE_MENU_UNDO"));
            items.push_back(DrawMenuSeparator());
        }
        items.push_back(DrawMenuItem(kPlineMenuLine, u"PLINE_MENU_LINE", !ArcMode));
        items.push_back(DrawMenuItem(kPlineMenuArc, u"PLINE_MENU_ARC", ArcMode));
        items.push_back(DrawMenuSeparator());
        if (!LastVertex) {
            items.push_back(DrawMenuItem(kPlineMenuFile, u"PLINE_MENU_FILE"));
            items.push_back(DrawMenuSeparator());
        }
        items.push_back(DrawMenuItem(kDrawMenuExit, u"CMD_MENU_EXIT"));
        const int32_t chosen = View().TrackCommandPopup(items, true);
        switch (chosen) {
        case kPlineMenuEnter:
        case kPlineMenuClose:
            if (twoOrMore) {
                // Set for both items, so that Enter leaves the polyline open even if an earlier
                // snap had set Close.
                Close = chosen == kPlineMenuClose;
                FinishPolyline();
            }
            break;
        case kPlineMenuUndo:
            UndoLastVertex();
            RestoreLastAngle();
            break;
        case kPlineMenuArc: ArcMode = true; break;
        case kPlineMenuLine: ArcMode = false; break;
        case kPlineMenuContinue:
            if (!Start(1))
                Done();
            else
                RestoreLastAngle();
            break;
        case kPlineMenuFile:
            // The polyline in progress takes the file's points and is committed as drawn.
            if (TempEntity && PolylineFromFile(View(), TempEntity)) {
                // The polyline may have gone while the file was read; ForgetDeleted then puts an
                // empty one in its place.
                ForgetDeleted();
                if (TempEntity)
                    FinishPolyline();
                Done();
            }
            break;
        case kDrawMenuExit: Done(); break;
        default: break;
        }
    }

    // Previews the next segment by adding a real vertex at the cursor, drawing the polyline and
    // deleting that vertex again.
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool shift, bool, COLORREF) override {
        ForgetDeleted();
        VzDbPolyline* pl = TempEntity;
        if (!pl)
            return;
        if (!LastVertex) {
            SetCursorText(u"1: " + ReadoutPoint(Drawing(), point));
            return;
        }
        DrawCloseTarget(dc);
        CGePoint cursor = ToGe(point);
        const int32_t count = pl->VertexCount();
        {
            // The trial vertex must leave no trace in the undo record, least of all on a continued
            // polyline, which is part of the drawing. The early return below restores recording
            // too.
            NoUndoScope quiet(Drawing());
            VzVertex* c = pl->AddVertex(cursor);
            if (!c)
                return;
            if (!SameSpot(*LastVertex, *c)) {
                if (ArcMode) {
                    // ArcTo moves LastAngle to the end of the trial arc; it is put back, or each
                    // mouse move would bend the next preview from the wrong direction.
                    const double keep = LastAngle;
                    ArcTo(*LastVertex, cursor, false);
                    LastAngle = keep;
                    View().DrawLine(dc, ToView(LastVertex->Point()), point);
                } else {
                    // Clears the bulge an arc preview may have left here before the mode was
                    // switched.
                    LastVertex->bulge = 0.0;
                    if (shift) {
                        // The cursor itself is moved, so that the readout below shows the point
                        // Shift would really place.
                        PolarPoint(LastVertex->Point(), cursor, LastAngle, PointDistance(LastVertex->Point(), cursor));
                        c->SetPoint(cursor);
                    }
                }
            }
            DrawTempEntity(dc, *pl);
            pl->DeleteVertex(c);
        }
        // The count was taken before the trial vertex was added, so one more is the number of the
        // vertex being placed.
        SetCursorText(ReadoutSegment(Drawing(), ToView(LastVertex->Point()), ToView(cursor), count + 1));
    }

    void OnPaint(VzDC& dc, COLORREF) override {
        ForgetDeleted();
        if (TempEntity && TempEntity->VertexCount() > 1)
            DrawTempEntity(dc, *TempEntity);
    }

    // Commits the polyline in progress and goes on with the next one.
    void FinishPolyline() { CommitPolyline(true); }

    // Committing doesn't reset it, so the next polyline goes on in the same mode.
    bool ArcMode = false;
    // The direction in which the last segment ends: the start tangent of the next arc and the line
    // Shift follows. The first vertex sets it to 0.0.
    double LastAngle = 0.0;

protected:
    bool IsSpline() const override { return false; }

private:
    static bool SameSpot(const VzVertex& a, const VzVertex& b) { return a.x == b.x && a.y == b.y; }

    // The tangent arc from `from` along LastAngle to `to`: its bulge on `from` and LastAngle its end
    // direction. False (nothing changed) when there is none: `to` on the tangent's line or on `from`.
    bool ArcTo(VzVertex& from, const CGePoint& to, bool) {
        CGeArc arc;
        if (!arc.FromStartDirEnd(from.Point(), LastAngle, to))
            return false;
        from.bulge = arc.GetBulge();
        // The next arc starts along this one's end tangent, which keeps a chain of arcs smooth.
        LastAngle = NormalizeAngle(arc.EndTangentAngle());
        return true;
    }

    // LastAngle from the polyline's last segment (after a vertex was taken back or a polyline continued).
    void RestoreLastAngle() {
        if (!LastVertex)
            return;
        const VzVertex* p = LastVertex->Prev();
        if (!p || SameSpot(*p, *LastVertex))
            return;
        // The bulge on the vertex before the last tells whether the last segment is straight. With
        // (0,0), (10,0) left after an undo and no bulge, the angle is that from the first to the
        // second.
        if (p->bulge == 0.0) {
            LastAngle = p->Point().AngleTo(LastVertex->Point());
            return;
        }
        CGeArc arc;
        if (arc.FromStartBulgeEnd(p->Point(), p->bulge, LastVertex->Point()))
            LastAngle = NormalizeAngle(arc.EndTangentAngle());
    }
};

}  // namespace

CBaseCmd* NewCCmd_PLINE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_PLINE(v, id, w, k);
}

// Run at the start of the handlers, before they use the held pointers, since entities can be
// deleted between two events.
void CPolylineCmd::ForgetDeleted() {
    Held(ContinueTarget);
    if (TempEntity && !Held(TempEntity)) {
        // Deleted behind the command's back: a new polyline, from the first vertex.
        LastVertex = nullptr;
        Step = 1;
        // A finished run gets no new polyline, as nothing more will be drawn in it.
        if (!Finished)
            NewTempPolyline();
    }
}
