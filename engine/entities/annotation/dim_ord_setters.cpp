// The ordinate dimension's setters and the undo replay of its properties.
#include <cmath>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/undo.h"
#include "entities/annotation/dim_ord.h"

bool VzDbDimOrd::SetDefPoint(const CGePoint& p) {
    const CGePoint dp{std::isfinite(p.x) ? p.x : defPoint_.x, std::isfinite(p.y) ? p.y : defPoint_.y};
    if (dp.x == defPoint_.x && dp.y == defPoint_.y)
        return false;
    CGePoint le = leaderEnd_;
    if (IsSnapped()) {
        if (IsXDatum())
            le.x = dp.x;
        else
            le.y = dp.y;
    }
    StoreMeasuredValue(IsXDatum() ? dp.x : dp.y);
    ApplyGeometry(dp, le, dimFlags);
    return true;
}

bool VzDbDimOrd::SetTextPos(const CGePoint& p, double snap) {
    CGePoint le{std::isfinite(p.x) ? p.x : leaderEnd_.x, std::isfinite(p.y) ? p.y : leaderEnd_.y};
    if (snap < 0.0) {
        const VzDbDimStyle* style = DimStyle();
        snap = style ? std::fabs(style->settings.textHeight * style->settings.overallScale) / 2.0 : 0.0;
    }
    uint32_t next = dimFlags & ~kFlagSnapped;
    // A snap distance that is not a number snaps nothing.
    if (snap > 0.0) {
        double& along = IsXDatum() ? le.x : le.y;
        const double target = IsXDatum() ? defPoint_.x : defPoint_.y;
        if (target - snap < along && along < target + snap) {
            along = target;
            next |= kFlagSnapped;
        }
    }
    if (le.x == leaderEnd_.x && le.y == leaderEnd_.y && next == dimFlags)
        return false;
    ApplyGeometry(defPoint_, le, next);
    return true;
}

bool VzDbDimOrd::SetLeaderEndX(double x) { return SetTextPos(CGePoint{x, leaderEnd_.y}, -1.0); }

bool VzDbDimOrd::SetLeaderEndY(double y) { return SetTextPos(CGePoint{leaderEnd_.x, y}, -1.0); }

bool VzDbDimOrd::SetAxis(bool xDatum) {
    const bool was = IsXDatum();
    if (was != xDatum)
        dimFlags = xDatum ? (dimFlags | kFlagXDatum) : (dimFlags & ~kFlagXDatum);
    StoreMeasuredValue(AxisValue());
    if (was == xDatum)
        return true;
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Bool(VZ_PROP_DIMORD_XDATUM, was, xDatum));
    return true;
}

// ---- undo ----

bool VzDbDimOrd::ReplayPoints(const CGePoint& dp, const CGePoint& le) {
    if (!std::isfinite(dp.x) || !std::isfinite(dp.y) || !std::isfinite(le.x) || !std::isfinite(le.y))
        return false;
    // Each recorded value comes back as it was, without a snapped leader end following the point (its own
    // record brings it back). The snap is not a recorded value: the leader end counts as snapped when it
    // lies on the point's line, as a snapping edit or a transform leaves it.
    const bool aligned = OnPointLine(dimFlags, dp, le);
    StoreMeasuredValue(IsXDatum() ? dp.x : dp.y);
    ApplyGeometry(dp, le, aligned ? (dimFlags | kFlagSnapped) : (dimFlags & ~kFlagSnapped));
    return true;
}

bool VzDbDimOrd::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (ReplayDimUndo(record, redo))
        return true;
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    switch (r.propId) {
    case VZ_PROP_DIMORD_XDATUM: return SetAxis(r.IntValue(redo) != 0);
    case VZ_PROP_DIMORD_DPX: return ReplayPoints(CGePoint{r.DoubleValue(redo), defPoint_.y}, leaderEnd_);
    case VZ_PROP_DIMORD_DPY: return ReplayPoints(CGePoint{defPoint_.x, r.DoubleValue(redo)}, leaderEnd_);
    case VZ_PROP_DIMORD_TPX: return ReplayPoints(defPoint_, CGePoint{r.DoubleValue(redo), leaderEnd_.y});
    case VZ_PROP_DIMORD_TPY: return ReplayPoints(defPoint_, CGePoint{leaderEnd_.x, r.DoubleValue(redo)});
    default: return false;
    }
}
