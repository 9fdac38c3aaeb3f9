// The array modes of COPY: the dialogs, the values picked on the view for them, the completion of the
// circular parameters, the previews of the items' places and the arrays made in one undo step.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "commands/cmd_copy.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "dialogs/dialog_view_of.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

namespace copy_array_cmd {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The block makes no array of more items than this; the completion keeps the count within it.
constexpr double kMaxItems = 1000000.0;
// The previews draw at most this many item frames, so that the cursor keeps up.
constexpr int64_t kMaxPreviewFrames = 20000;
// A sweep at or below this is no sweep.
constexpr double kMinSweep = 1e-4;

// The frame `src` moved by `v` and, with a turn, turned about its moved centre; drawn closed.
void DrawFrame(const VzCmdView& view, VzDC& dc, const CGePoint (&src)[5], const CGePoint& v, double turn) {
    const CGePoint centre{src[4].x + v.x, src[4].y + v.y};
    VzDPoint pts[4];
    for (int i = 0; i < 4; ++i) {
        CGePoint q{src[i].x + v.x, src[i].y + v.y};
        if (turn != 0.0)
            q.RotateAbout(centre, turn);
        pts[i] = ToView(q);
    }
    view.DrawPointArray(dc, pts, 4, true);
}

// The directions of the rectangular array: along its angle and across it (left of it).
void ArrayAxes(double angle, CGePoint& along, CGePoint& across) {
    along = CGePoint{std::cos(angle), std::sin(angle)};
    across = CGePoint{-along.y, along.x};
}

}  // namespace copy_array_cmd

// ---- parameters ---------------------------------------------------------------------------------------------

void CompleteCircArray(VzArrayPrm& prm) {
    using copy_array_cmd::kTwoPi;
    // The dialog keeps more than one item; a record filled otherwise is brought there, so that no division
    // below is by zero.
    prm.Items = std::clamp<int32_t>(prm.Items, 2, static_cast<int32_t>(copy_array_cmd::kMaxItems));
    switch (prm.Method) {
    case 0:
        prm.BetweenAngle = prm.FillAngle > kCopyFullCircle ? kTwoPi / prm.Items : prm.FillAngle / (prm.Items - 1);
        break;
    case 1:
        if (prm.Items * prm.BetweenAngle > kCopyFullCircle) {
            prm.BetweenAngle = kTwoPi / prm.Items;
            prm.FillAngle = kTwoPi;
        } else {
            prm.FillAngle = (prm.Items - 1) * prm.BetweenAngle;
        }
        break;
    case 2: {
        // A step of 0 or less (or not a number) would ask for endless items: one item more, half a turn on.
        const bool step = prm.BetweenAngle > 0.0 && std::isfinite(prm.BetweenAngle);
        if (prm.FillAngle > kCopyFullCircle) {
            prm.FillAngle = kTwoPi;
            double items = 0.0;
            if (step && prm.BetweenAngle <= kCopyFullCircle)
                items = std::min(std::trunc(kTwoPi / prm.BetweenAngle), copy_array_cmd::kMaxItems);
            if (items <= 1.0) {
                prm.Items = 2;
                prm.BetweenAngle = copy_array_cmd::kPi;
            } else {
                prm.Items = static_cast<int32_t>(items);
            }
        } else if (step) {
            double items = std::trunc(prm.FillAngle / prm.BetweenAngle + 0.001) + 1.0;
            if (!std::isfinite(items))
                items = 1.0;  // a fill angle that is no number
            prm.Items = static_cast<int32_t>(std::clamp(items, 1.0, copy_array_cmd::kMaxItems));
        } else {
            prm.Items = 2;
            prm.BetweenAngle = copy_array_cmd::kPi;
        }
        break;
    }
    default:
        break;
    }
}

void PickRectSpacings(VzArrayPrm& prm, const CGePoint& p) {
    CGePoint along, across;
    copy_array_cmd::ArrayAxes(prm.Angle, along, across);
    const double dx = p.x - prm.BasePoint.x, dy = p.y - prm.BasePoint.y;
    prm.ColumnDistance = dx * along.x + dy * along.y;
    prm.RowDistance = dx * across.x + dy * across.y;
}

double PickArraySweep(const VzArrayPrm& prm, const CGePoint& p) {
    CGeArc arc;
    if (!arc.FromCentreStartEnd(prm.Centre, prm.BasePoint, p, prm.Clockwise))
        return 1.0;
    // The turning direction is the record's own: the angle is kept as a magnitude.
    return std::fabs(arc.sweep);
}

VzSelArrayRectParams RectArrayParams(const VzArrayPrm& prm) {
    VzSelArrayRectParams r;
    r.columns = prm.Columns;
    r.rows = prm.Rows;
    r.columnSpacing = prm.ColumnDistance;
    r.rowSpacing = prm.RowDistance;
    r.angle = prm.Angle;
    r.rotateItems = prm.RotateItems ? 1 : 0;
    r.order = prm.Order;
    return r;
}

VzSelArrayPolarParams PolarArrayParams(const VzArrayPrm& c) {
    // Completed, the record says the items and the step between them whatever its method: the block is
    // given those, so that the array it makes is the one the preview showed.
    VzSelArrayPolarParams p;
    p.basePoint = c.BasePoint;
    p.centre = c.Centre;
    p.mode = 1;
    p.count = c.Items;
    p.fillAngle = c.FillAngle;
    p.stepAngle = c.BetweenAngle;
    p.clockwise = c.Clockwise ? 1 : 0;
    p.rotateItems = c.RotateItems ? 1 : 0;
    return p;
}

// ---- the command's array modes ------------------------------------------------------------------------------

bool CCmd_COPY::RunArrayMode() {
    const bool circular = Mode == kArrayCirc;
    const VzDialogView dialogView = DialogViewOf(View());
    const int code = circular ? RunCircArrayDialog(&dialogView, Array) : RunArrayCopyDialog(&dialogView, Array);
    bool picking = true;
    switch (code) {
    case IDOK:
        picking = false;
        if (circular)
            CompleteCircArray(Array);
        EditSelection(*this, [&](VzDbBlock& block) -> int32_t {
            if (circular)
                block.SelArrayPolar(PolarArrayParams(Array));
            else
                block.SelArrayRect(RectArrayParams(Array));
            return 0;
        });
        break;
    case kArrayPickSpacings: Step = 111; break;
    case kArrayPickAngle: Step = 121; break;
    case kArrayPickObjectPoint: Step = 201; break;
    case kArrayPickCentre: Step = 202; break;
    case kArrayPickFillAngle: Step = 203; break;
    case kArrayPickBetweenAngle: Step = 204; break;
    default:
        // Cancelled, or closed by its close box: the command ends.
        picking = false;
        break;
    }
    // A pick code of the other dialog is none of this mode's.
    if (picking && (Step < 200) == circular)
        picking = false;
    if (View().IsValid()) {
        View().Redraw();
        View().RestoreFocus();
    }
    return picking;
}

void CCmd_COPY::ArrayPicked(const CGePoint& p) {
    switch (Step) {
    case 111: PickRectSpacings(Array, p); break;
    case 121: Array.Angle = Array.BasePoint.AngleTo(p); break;
    case 201: Array.BasePoint = p; break;
    case 202: Array.Centre = p; break;
    case 203: Array.FillAngle = PickArraySweep(Array, p); break;
    case 204: Array.BetweenAngle = PickArraySweep(Array, p); break;
    default: return;
    }
    if (!Start(kArrayReentry))
        Done();
}

void CCmd_COPY::PreviewArray(VzDC& dc, const VzDPoint& cursor, COLORREF color) {
    using copy_array_cmd::DrawFrame;
    const VzCmdView& view = View();
    const VzDrawing* drawing = Drawing();
    const CGePoint p = ToGe(cursor);
    VzArrayPrm prm = Array;
    const CGePoint c = prm.BasePoint;
    if (Step == 111 || Step == 121) {
        if (Step == 111) {
            PickRectSpacings(prm, p);
            CGePoint along, across;
            copy_array_cmd::ArrayAxes(prm.Angle, along, across);
            const CGePoint up{c.x + prm.RowDistance * across.x, c.y + prm.RowDistance * across.y};
            const CGePoint corner{up.x + prm.ColumnDistance * along.x, up.y + prm.ColumnDistance * along.y};
            const CGePoint ahead{c.x + prm.ColumnDistance * along.x, c.y + prm.ColumnDistance * along.y};
            view.DrawDottedLine(dc, c.x, c.y, up.x, up.y, color);
            view.DrawDottedLine(dc, up.x, up.y, corner.x, corner.y, color);
            view.DrawDottedLine(dc, corner.x, corner.y, ahead.x, ahead.y, color);
            view.DrawDottedLine(dc, ahead.x, ahead.y, c.x, c.y, color);
            SetCursorText(u"@ " + ReadoutLength(drawing, prm.ColumnDistance) + u", " +
                          ReadoutLength(drawing, prm.RowDistance));
        } else {
            prm.Angle = c.AngleTo(p);
            view.DrawDottedLine(dc, c.x, c.y, p.x, p.y, color);
            view.DrawCross(dc, ToView(c), kSelEditMarkerHalf);
            SetCursorText(u"A=" + ReadoutAngle(drawing, prm.Angle));
        }
        CGePoint along, across;
        copy_array_cmd::ArrayAxes(prm.Angle, along, across);
        const double turn = prm.RotateItems ? prm.Angle : 0.0;
        int64_t drawn = 0;
        for (int32_t r = 0; r < prm.Rows; ++r)
            for (int32_t k = 0; k < prm.Columns; ++k) {
                if (r == 0 && k == 0)
                    continue;
                if (++drawn > copy_array_cmd::kMaxPreviewFrames)
                    return;
                const double ox = k * prm.ColumnDistance, oy = r * prm.RowDistance;
                const CGePoint v{ox * along.x + oy * across.x, ox * along.y + oy * across.y};
                DrawFrame(view, dc, SelFrame, v, turn);
            }
        return;
    }

    // Circular: the cursor stands in for the value the step picks.
    switch (Step) {
    case 201:
        prm.BasePoint = p;
        view.DrawLine(dc, ToView(prm.Centre), cursor);
        view.DrawCross(dc, ToView(prm.Centre), kSelEditMarkerHalf);
        SetCursorText(u"B: " + ReadoutPoint(drawing, cursor));
        break;
    case 202:
        prm.Centre = p;
        view.DrawLine(dc, ToView(prm.BasePoint), cursor);
        view.DrawCross(dc, ToView(prm.BasePoint), kSelEditMarkerHalf);
        SetCursorText(u"C: " + ReadoutPoint(drawing, cursor));
        break;
    case 203:
    case 204: {
        view.DrawLine(dc, ToView(prm.Centre), ToView(prm.BasePoint));
        view.DrawLine(dc, ToView(prm.Centre), cursor);
        view.DrawCross(dc, ToView(prm.Centre), kSelEditMarkerHalf);
        const double sweep = prm.Clockwise ? SweepAngleCw(prm.BasePoint, prm.Centre, p)
                                           : SweepAngle(prm.BasePoint, prm.Centre, p);
        CGeArc arc;
        if (sweep > copy_array_cmd::kMinSweep && arc.FromCentreStartEnd(prm.Centre, prm.BasePoint, p, prm.Clockwise))
            view.DrawArc(dc, arc);
        (Step == 203 ? prm.FillAngle : prm.BetweenAngle) = sweep;
        SetCursorText((Step == 203 ? u"AF=" : u"AS=") + ReadoutAngleAmount(drawing, sweep));
        break;
    }
    default: return;
    }
    CompleteCircArray(prm);
    const double d = PointDistance(prm.Centre, prm.BasePoint);
    const double a0 = VectorAngle(prm.BasePoint.x - prm.Centre.x, prm.BasePoint.y - prm.Centre.y);
    const double step = prm.Clockwise ? -prm.BetweenAngle : prm.BetweenAngle;
    const int64_t items = std::min<int64_t>(prm.Items, copy_array_cmd::kMaxPreviewFrames + 1);
    for (int64_t i = 1; i < items; ++i) {
        const double a = a0 + double(i) * step;
        const CGePoint q{prm.Centre.x + d * std::cos(a), prm.Centre.y + d * std::sin(a)};
        DrawFrame(view, dc, SelFrame, CGePoint{q.x - prm.BasePoint.x, q.y - prm.BasePoint.y},
                  prm.RotateItems ? double(i) * step : 0.0);
        view.DrawLine(dc, ToView(prm.Centre), ToView(q));
        view.DrawCross(dc, ToView(q), kSelEditMarkerHalf);
    }
}
