// The linear dimension's setters, the placement of its text point and the undo replay of its properties.
#include <cmath>

#include "database/dim_style.h"
#include "database/notify.h"
#include "database/undo.h"
#include "entities/annotation/dim_lin.h"
#include "foundation/geometry/angles.h"

// Changes the linear dimension's definition points, angle and text point. Each setter refuses
// input that is not finite before it touches a field, then hands over the complete geometry in one
// call. SetLinePoint decides whether the text counts as centred, and SetDefPoint later relies on
// that flag to keep the text in the middle. Undo replay restores the text point directly, since
// snapping could move it away from the recorded place.
bool VzDbDimLin::SetDefPoint(int which, const CGePoint& p) {
    if (!IsFinitePoint(p))
        return false;
    const CGePoint dp1 = which == 0 ? p : dp1_;
    const CGePoint dp2 = which == 0 ? dp2_ : p;
    CGePoint tp = tp_;
    if (IsTextCentred()) {
        // The text stays at the middle of the line the new point gives.
        CGePoint e1, e2;
        // The old text point still fixes where the line lies while the new points give its ends;
        // ends at (0, 10) and (40, 10) put the text at (20, 10).
        DimLineEnds(dp1, dp2, tp_, AngleForPoints(dp1, dp2), e1, e2);
        tp = CGePoint{(e1.x + e2.x) / 2.0, (e1.y + e2.y) / 2.0};
    }
    ApplyGeometryAndUpdate(dp1, dp2, tp, angle_);
    return true;
}

bool VzDbDimLin::SetPoint1(const CGePoint& p) { return SetDefPoint(0, p); }

bool VzDbDimLin::SetPoint2(const CGePoint& p) { return SetDefPoint(1, p); }

bool VzDbDimLin::SetAngle(double angle) {
    if (!std::isfinite(angle))
        return false;
    ApplyGeometryAndUpdate(dp1_, dp2_, tp_, NormalizeAngle(angle));
    return true;
}

bool VzDbDimLin::SetLinePoint(const CGePoint& p, double snap, bool freeText) {
    if (!IsFinitePoint(p) || std::isnan(snap))
        return false;
    dimFlags &= ~kFlagTextCentred;
    CGePoint tp = p;
    double d = snap;
    if (d < 0.0) {
        const VzDbDimStyle* style = DimStyle();
        d = style ? std::fabs(style->settings.textHeight * style->settings.overallScale) / 2.0 : 0.0;
    }
    if (d > 0.0) {
        CGePoint e1, e2;
        double theta = 0.0;
        LineFrame(e1, e2, theta);
        // P in the frame of the dimension line: E1 at (e1.x, e1.y), the line along +x.
        CGePoint q = p;
        q.RotateAbout(e1, -theta);
        const double m = e1.x + std::hypot(e2.x - e1.x, e2.y - e1.y) / 2.0;
        // With the line from (0, 0) to (100, 0) and d = 2.5, m is 50: P at (51, 1) becomes (50, 0)
        // and is centred, while P at (30, 1) becomes (30, 0) and is not.
        const bool nearMiddle = m - d < q.x && q.x < m + d;
        const bool nearLine = e1.y - d < q.y && q.y < e1.y + d;
        bool snapped = false;
        // A free text snaps only to the middle and keeps its distance from the line.
        if (freeText) {
            snapped = nearMiddle;
        } else if (nearLine) {
            q.y = e1.y;
            snapped = true;
        }
        if (snapped && nearMiddle) {
            dimFlags |= kFlagTextCentred;
            q.x = m;
        }
        if (snapped) {
            q.RotateAbout(e1, theta);
            tp = q;
        }
    }
    ApplyGeometry(dp1_, dp2_, tp, angle_);
    return true;
}

bool VzDbDimLin::SetTextPointX(double x) { return SetLinePoint(CGePoint{x, tp_.y}, -1.0, false); }

bool VzDbDimLin::SetTextPointY(double y) { return SetLinePoint(CGePoint{tp_.x, y}, -1.0, false); }

// ---- undo ----

bool VzDbDimLin::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (ReplayDimUndo(record, redo))
        return true;
    if (r.IsText())
        return false;
    const PropIds ids = GeomPropIds();
    const double value = r.DoubleValue(redo);
    // The text point comes back as it was, without the snapping of a placement.
    if (r.propId == ids.tpx || r.propId == ids.tpy) {
        const CGePoint tp = r.propId == ids.tpx ? CGePoint{value, tp_.y} : CGePoint{tp_.x, value};
        if (!IsFinitePoint(tp))
            return false;
        ApplyGeometryAndUpdate(dp1_, dp2_, tp, angle_);
        return true;
    }
    return SetGeomValueById(r.propId, value);
}
