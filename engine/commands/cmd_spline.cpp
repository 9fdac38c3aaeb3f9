// The spline command: a polyline with the spline fit, vertex by vertex, then the tangent directions at its
// ends (one direction for a closed spline).

#include <cmath>
#include <string_view>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_pline.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "platform/dc.h"
#include "platform/draw_helpers.h"

namespace {

// Steps: 1 first vertex, 2 further vertices, 3 start tangent, 4 end tangent, 5 the tangent of a closed spline.
enum : int32_t { kSplineFirst = 1, kSplineVertices = 2, kSplineStartDir = 3, kSplineEndDir = 4, kSplineClosedDir = 5 };
enum : int32_t { kSplineMenuEnter = 3, kSplineMenuClose = 4, kSplineMenuUndo = 5, kSplineMenuContinue = 8 };

// How far from the end vertex a typed tangent angle is placed, in pixels.
constexpr double kTypedTangentPixels = 100.0;

// Builds one temporary polyline through the steps above: 1, 2, 3, 4 for an open spline, or 1, 2, 5
// once it is closed, and back to 1 after a commit that leaves the command running. Mouse clicks,
// typed points and typed angles all end in OnLButtonDown, which alone adds lasting vertices and
// moves on from one tangent step to the next. The handlers call ForgetDeleted before they touch
// TempEntity, because the polyline can disappear between two events.
class CCmd_SPLINE : public CPolylineCmd {
public:
    using CPolylineCmd::CPolylineCmd;

    void OnText(std::u16string_view text) override {
        ForgetDeleted();
        if (TempEntity && (Step == kSplineStartDir || Step == kSplineEndDir || Step == kSplineClosedDir)) {
            const double angle = ParseAngleInput(View(), text);
            // Text that gives no finite angle is ignored and the same tangent is asked for again.
            if (!std::isfinite(angle))
                return;
            // The distance only has to give the click a clear direction. At 0.5 units per pixel it
            // is 50 drawing units.
            const double d = kTypedTangentPixels * View().UnitsPerPixel();
            CGePoint p;
            // The click reads the end tangent from the vertex to the point, but the start tangent
            // from the point to the vertex, hence the negative distance. For angle 0, a first
            // vertex at (10, 0) and d = 50, the point is (-40, 0), and the direction from there to
            // the vertex is 0 again.
            if (Step == kSplineEndDir)
                PolarPoint(TempEntity->LastVertex()->Point(), p, angle, d);
            else
                PolarPoint(TempEntity->FirstVertex()->Point(), p, angle, -d);
            ClickAt(ToView(p));
            return;
        }
        VzDPoint p{};
        if (ParsePointInput(View(), text, p, true, false))
            ClickAt(p);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        ForgetDeleted();
        VzDbPolyline* pl = TempEntity;
        if (!pl)
            return;
        const CGePoint p = ToGe(point);
        switch (Step) {
        case kSplineFirst:
        case kSplineVertices: {
            // With Close set by the snap to the first vertex, the click adds no vertex on top of
            // it but closes the spline.
            if (LastVertex && Close) {
                CloseSpline();
                return;
            }
            VzVertex* v = pl->AddVertex(p);
            if (!v)
                return;
            // Only the first vertex moves the step on; later ones stay in step 2 until the menu or
            // a closing click leaves it.
            if (!LastVertex) {
                FirstPoint = p;
                Step = kSplineVertices;
            }
            LastVertex = v;
            SetRefPoint(&point);
            View().Redraw();
            return;
        }
        case kSplineStartDir: {
            // The direction runs from the click to the vertex, so it points into the curve: a
            // click at (-10, 0) before a first vertex at (0, 0) gives 0.
            SetStartDirection(p.AngleTo(pl->FirstVertex()->Point()));
            const VzDPoint first = ToView(pl->FirstVertex()->Point());
            SetRefPoint(&first);
            Step = kSplineEndDir;
            View().Redraw();
            return;
        }
        case kSplineEndDir:
            // Here the direction runs from the vertex to the click, out of the curve, so both
            // tangents follow the course of the spline.
            SetEndDirection(pl->LastVertex()->Point().AngleTo(p));
            CommitSpline();
            return;
        case kSplineClosedDir: {
            // Both ends meet at the first vertex, and giving them the same direction lets the
            // curve pass through it without a corner.
            const double direction = p.AngleTo(pl->FirstVertex()->Point());
            SetEndDirection(direction);
            SetStartDirection(direction);
            CommitSpline();
            return;
        }
        default: return;
        }
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        ForgetDeleted();
        std::vector<VzMenuItem> items;
        // A last vertex with a predecessor means at least two are placed. During the tangent steps
        // this still holds, so the entries also depend on the placing steps.
        const bool twoOrMore = LastVertex && LastVertex->Prev();
        const bool placing = Step == kSplineFirst || Step == kSplineVertices;
        if (twoOrMore && placing) {
            items.push_back(DrawMenuItem(kSplineMenuEnter, u"PLINE_MENU_ENTER"));
            items.push_back(DrawMenuItem(kSplineMenuClose, u"PLINE_MENU_CLOSE"));
            items.push_back(DrawMenuSeparator());
            items.push_back(DrawMenuItem(kSplineMenuUndo, u"PLINE_MENU_UNDO"));
        }
        if (!LastVertex)
            AddContinueItem(items);
        // The separator is added only below other entries. With a single vertex, or while a
        // tangent is asked for, the menu is just the exit entry.
        if (!items.empty() && !items.back().separator)
            items.push_back(DrawMenuSeparator());
        items.push_back(DrawMenuItem(kDrawMenuExit, u"CMD_MENU_EXIT"));
        const int32_t chosen = View().TrackCommandPopup(items, true);
        if (chosen == 0)
            return;  // dismissed: the swallow-click flag stays
        switch (chosen) {
        case kSplineMenuEnter:
            if (!twoOrMore || !placing)
                break;
            // Three vertices are the fewest that go on to the tangents.
            if (TempEntity->VertexCount() > 2) {
                const VzDPoint last = ToView(TempEntity->LastVertex()->Point());
                SetRefPoint(&last);
                Step = kSplineStartDir;
            } else {
                Done();  // two vertices make no spline
            }
            break;
        case kSplineMenuClose:
            if (twoOrMore && placing) {
                Close = true;
                CloseSpline();
            }
            break;
        case kSplineMenuUndo:
            if (placing)
                UndoLastVertex();
            break;
        case kSplineMenuContinue:
            // A start that is refused leaves nothing to go on with, so the command ends.
            if (!Start(1))
                Done();
            break;
        case kDrawMenuExit: Done(); break;
        default: break;
        }
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        ForgetDeleted();
        VzDbPolyline* pl = TempEntity;
        if (!pl)
            return;
        const CGePoint cursor = ToGe(point);
        switch (Step) {
        case kSplineFirst: SetCursorText(u"1: " + ReadoutPoint(Drawing(), point)); return;
        case kSplineVertices: {
            if (!LastVertex)
                return;
            DrawCloseTarget(dc);
            View().DrawLine(dc, ToView(LastVertex->Point()), point);
            // The cursor counts as one more vertex, so two placed ones are enough to preview a
            // spline of three.
            const int32_t count = pl->VertexCount();
            if (count >= 2) {
                // The cursor's vertex is in the polyline only while it is drawn. Adding and
                // deleting it on every mouse move must leave no undo records.
                NoUndoScope quiet(Drawing());
                if (VzVertex* c = pl->AddVertex(cursor)) {
                    DrawTempEntity(dc, *pl);
                    pl->DeleteVertex(c);
                }
            }
            // The number shown is that of the vertex the next click would place: 3 when two are
            // there.
            SetCursorText(ReadoutSegment(Drawing(), ToView(LastVertex->Point()), point, count + 1));
            return;
        }
        case kSplineStartDir:
        case kSplineEndDir:
        case kSplineClosedDir: {
            const CGePoint first = pl->FirstVertex()->Point(), last = pl->LastVertex()->Point();
            double direction = 0.0;
            // The preview writes the direction into the spline itself, measured the same way as in
            // OnLButtonDown, so the curve drawn is the one a click here would give. The click sets
            // it once more from its own point.
            if (Step == kSplineEndDir) {
                direction = last.AngleTo(cursor);
                SetEndDirection(direction);
                View().DrawLine(dc, ToView(last), point);
            } else {
                direction = cursor.AngleTo(first);
                SetStartDirection(direction);
                if (Step == kSplineClosedDir)
                    SetEndDirection(direction);
                View().DrawLine(dc, ToView(first), point);
            }
            SetCursorText(u"A=" + ReadoutAngle(Drawing(), direction));
            DrawTempEntity(dc, *pl);
            return;
        }
        default: return;
        }
    }

    // The snap to the first vertex closes the spline only while vertices are placed; a tangent may be
    // given anywhere.
    bool AdjustPoint(const VzDPoint& in, VzDPoint& out, bool click) override {
        ForgetDeleted();
        if (Step != kSplineFirst && Step != kSplineVertices) {
            // A closing snap left over from placing vertices must not affect a click that gives a
            // tangent.
            Close = false;
            return false;
        }
        return CPolylineCmd::AdjustPoint(in, out, click);
    }

    void OnPaint(VzDC& dc, COLORREF color) override {
        ForgetDeleted();
        if (!TempEntity)
            return;
        const VzPen saved = dc.SelectPen(VzPen{PS_SOLID, 1, color});
        const VzPixelRect client = View().GetClientRect();
        for (VzVertex* v = TempEntity->FirstVertex(); v; v = v->Next()) {
            const VzPixelPoint p = View().DrawingToPixel(v->x, v->y);
            // Vertices outside the client area or exactly on its border get no marker.
            if (p.x > client.left && p.x < client.right && p.y > client.top && p.y < client.bottom)
                DrawPlusMarker(dc, p.x, p.y, 3);
        }
        dc.SelectPen(saved);
    }

protected:
    bool IsSpline() const override { return true; }

private:
    // A click on the first vertex or "Enter closed": the spline closes and one tangent is asked.
    void CloseSpline() {
        // Closing comes before the tangent is asked for, so the preview of step 5 already shows
        // the closed curve. LastVertex is read again from the polyline afterwards.
        TempEntity->SetClosed(true);
        LastVertex = TempEntity->LastVertex();
        Step = kSplineClosedDir;
    }

    void SetStartDirection(double direction) {
        TempEntity->SetHasStartAngle(true);
        TempEntity->SetStartAngle(direction);
        // The changed flag marks the spline for recomputing, since its shape depends on the
        // tangent.
        TempEntity->flags |= kEntChanged;
    }

    void SetEndDirection(double direction) {
        TempEntity->SetHasEndAngle(true);
        TempEntity->SetEndAngle(direction);
        TempEntity->flags |= kEntChanged;
    }

    void CommitSpline() {
        CommitPolyline(true);
        // The commit may have ended the command; only one still running goes back to wait for a
        // first vertex.
        if (!Finished)
            Step = kSplineFirst;
    }
};

}  // namespace

CBaseCmd* NewCCmd_SPLINE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_SPLINE(v, id, w, k);
}
