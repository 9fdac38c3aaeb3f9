// The setters of the diametric and radial dimensions and the undo replay of their properties.
#include <algorithm>
#include <cmath>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/undo.h"
#include "entities/annotation/dim_radial.h"

namespace {

double Distance(const CGePoint& a, const CGePoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

double VzDbDimRadial::DefaultSnapDistance() const {
    const VzDbDimStyle* style = DimStyle();
    return style ? std::fabs(style->settings.textHeight * style->settings.overallScale) / 2.0 : 0.0;
}

bool VzDbDimRadial::MoveDefiningPoint(const CGePoint& c, const CGePoint& r) {
    if (!IsFinitePoint(c) || !IsFinitePoint(r))
        return false;
    // The text keeps its distance from the radius point, on the side of the circle it stood on.
    const double a = Distance(radiusPoint_, textPoint_);
    const double direction = c.AngleTo(r);
    const double m = IsTextInside() ? -a : a;
    const CGePoint t{r.x + m * std::cos(direction), r.y + m * std::sin(direction)};
    ApplyGeometry(c, r, t, direction);
    return true;
}

bool VzDbDimRadial::SetCenter(const CGePoint& p) { return MoveDefiningPoint(p, radiusPoint_); }

bool VzDbDimRadial::SetRadiusPoint(const CGePoint& p) { return MoveDefiningPoint(center_, p); }

bool VzDbDimRadial::SetTextPos(const CGePoint& p, double snapDistance) {
    if (!IsFinitePoint(p) || std::isnan(snapDistance))
        return false;
    const double d = snapDistance < 0.0 ? DefaultSnapDistance() : snapDistance;
    double direction = center_.AngleTo(p);
    CGePoint text = p;
    if (d != 0.0) {
        // Near the present dimension line the text slides along it and the dimension keeps its direction.
        const CGePoint onLine = AlongDirection(center_, Distance(center_, p));
        if (std::fabs(p.x - onLine.x) <= d && std::fabs(p.y - onLine.y) <= d) {
            text = onLine;
            direction = direction_;
        }
    }
    // The dimension turns to follow the text and keeps its radius.
    const double r = Radius();
    const CGePoint radius{center_.x + r * std::cos(direction), center_.y + r * std::sin(direction)};
    ApplyGeometry(center_, radius, text, direction);
    return true;
}

bool VzDbDimDia::SetFarPoint(const CGePoint& p) {
    if (!IsFinitePoint(p))
        return false;
    // The point diametrically opposite: mirrored through the centre.
    return SetRadiusPoint(CGePoint{2.0 * center_.x - p.x, 2.0 * center_.y - p.y});
}

// ---- undo ----

bool VzDbDimRadial::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (IsCommonDimProp(r.propId))
        return ReplayDimUndo(record, redo);
    if (r.IsText())
        return false;
    // A geometry edit is recorded coordinate by coordinate: each one is put back as it was, and once all
    // of an edit's records are replayed the points are those before it. The direction, measured value and
    // text side follow the points.
    const PropIds& ids = Ids();
    double* slot = nullptr;
    if (r.propId == ids.cx)
        slot = &center_.x;
    else if (r.propId == ids.cy)
        slot = &center_.y;
    else if (r.propId == ids.rx)
        slot = &radiusPoint_.x;
    else if (r.propId == ids.ry)
        slot = &radiusPoint_.y;
    else if (r.propId == ids.tx)
        slot = &textPoint_.x;
    else if (r.propId == ids.ty)
        slot = &textPoint_.y;
    const double value = r.DoubleValue(redo);
    if (!slot || !std::isfinite(value))
        return false;
    const GeomRecord before = Geom();
    *slot = value;
    if (radiusPoint_.x != center_.x || radiusPoint_.y != center_.y)
        direction_ = center_.AngleTo(radiusPoint_);
    else if (textPoint_.x != center_.x || textPoint_.y != center_.y)
        direction_ = center_.AngleTo(textPoint_);
    StoreMeasuredValue(MeasureFrom(center_, radiusPoint_));
    UpdateTextInside();
    MarkChanged();
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
    return true;
}
