// The diametric and radial dimensions: life cycle, copying, geometry record, update and transforms.
#include "entities/annotation/dim_radial.h"

#include <cmath>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/value_text.h"

namespace {

// The entries must stand in the order of PropIds' members, because NotifyGeometryChange pairs them
// with coordinates by member. The diametric far point (6075, 6076) is left out: it is derived from
// the other values and not reported separately.
constexpr VzDbDimRadial::PropIds kDiaIds{VZ_PROP_DIMDIA_CPX, VZ_PROP_DIMDIA_CPY, VZ_PROP_DIMDIA_RPX,
                                         VZ_PROP_DIMDIA_RPY, VZ_PROP_DIMDIA_TPX, VZ_PROP_DIMDIA_TPY};
constexpr VzDbDimRadial::PropIds kRadIds{VZ_PROP_DIMRAD_CPX, VZ_PROP_DIMRAD_CPY, VZ_PROP_DIMRAD_RPX,
                                         VZ_PROP_DIMRAD_RPY, VZ_PROP_DIMRAD_TPX, VZ_PROP_DIMRAD_TPY};

}  // namespace

VzDbDimRadial::VzDbDimRadial(VzDbBlock* ownerBlock, int16_t kind) : VzDbDim(ownerBlock, kind) {}

VzDbDimDia::VzDbDimDia(VzDbBlock* ownerBlock) : VzDbDimRadial(ownerBlock, kEntTypeDimDia) {}

VzDbDimDia* VzDbDimDia::Create(VzDbBlock* ownerBlock) { return new VzDbDimDia(ownerBlock); }

VzDbDimRad::VzDbDimRad(VzDbBlock* ownerBlock) : VzDbDimRadial(ownerBlock, kEntTypeDimRad) {}

VzDbDimRad* VzDbDimRad::Create(VzDbBlock* ownerBlock) { return new VzDbDimRad(ownerBlock); }

const VzDbDimRadial::PropIds& VzDbDimRadial::Ids() const { return IsDiametric() ? kDiaIds : kRadIds; }

// With the centre at (0, 0) and the radius point at (3, 4) the distance is 5, so the diametric
// kind measures 10 and the radial kind 5.
double VzDbDimRadial::MeasureFrom(const CGePoint& c, const CGePoint& r) const {
    const double d = std::hypot(r.x - c.x, r.y - c.y);
    return IsDiametric() ? 2.0 * d : d;
}

// The direction is in radians, and a negative m goes back towards the centre and beyond it.
CGePoint VzDbDimRadial::AlongDirection(const CGePoint& from, double m) const {
    return CGePoint{from.x + m * std::cos(direction_), from.y + m * std::sin(direction_)};
}

// Works on the points passed in, so Rotate and Mirror can ask for the direction of transformed
// points before these are stored.
double VzDbDimRadial::RayDirection(const CGePoint& c, const CGePoint& r, const CGePoint& t) const {
    // A text on the centre gives no direction: the radius point gives it then, and with both on the centre
    // the present one stays.
    if (t.x != c.x || t.y != c.y)
        return c.AngleTo(t);
    if (r.x != c.x || r.y != c.y)
        return c.AngleTo(r);
    return direction_;
}

// Relies on the stored measured value and direction being up to date. For a diametric dimension
// with centre (0, 0), radius point (5, 0) and direction 0, the value is 10 and the far point (-5,
// 0).
CGePoint VzDbDimRadial::FarPoint() const { return AlongDirection(radiusPoint_, -MeasuredValue()); }

// The comparison is strict, so a text exactly on the circle counts as outside. The other flag bits
// are kept.
void VzDbDimRadial::UpdateTextInside() {
    const double toText = std::hypot(textPoint_.x - center_.x, textPoint_.y - center_.y);
    const double toRadius = std::hypot(radiusPoint_.x - center_.x, radiusPoint_.y - center_.y);
    dimFlags = toText < toRadius ? (dimFlags | kFlagTextInside) : (dimFlags & ~kFlagTextInside);
}

// ---- copying ----

VzDbEntity* VzDbDimRadial::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbDimRadial* copy = IsDiametric() ? static_cast<VzDbDimRadial*>(VzDbDimDia::Create(block))
                                        : static_cast<VzDbDimRadial*>(VzDbDimRad::Create(block));
    copy->dimFlags = dimFlags;
    // A style of another drawing could be freed under the copy; ResolveRefs maps it by name.
    if (copy->GetDrawing() == GetDrawing())
        copy->StoreDimStyle(DimStyle());
    // The points, direction and measured value are copied straight into the fields, so the copy
    // matches its source exactly and no change is reported for an entity that is not yet placed.
    copy->center_ = center_;
    copy->radiusPoint_ = radiusPoint_;
    copy->textPoint_ = textPoint_;
    copy->direction_ = direction_;
    copy->StoreMeasuredValue(MeasuredValue());
    copy->StoreTextOverride(TextOverride());
    // Comes after the style, value and override have been stored, since the text is made from
    // them.
    copy->FormatDimValue(DefaultPrefix());
    return PlaceEntityCopy(block, copy);
}

void VzDbDimRadial::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    // The type test is what makes the cast below valid, and it also keeps a diametric dimension
    // from resolving against a radial one.
    if (!source || source->type != type)
        return;
    ResolveDimStyle(static_cast<const VzDbDimRadial&>(*source), target);
    MarkChanged();
}

// ---- geometry record ----

VzDbDimRadial::GeomRecord VzDbDimRadial::Geom() const {
    return GeomRecord{center_.x, center_.y, radiusPoint_.x, radiusPoint_.y, textPoint_.x, textPoint_.y, direction_};
}

bool VzDbDimRadial::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(Geom(), out, size); }

// A record that CopyGeomRecordIn refuses changes nothing. An accepted one is stored as it stands:
// the points are not moved onto the ray and no property change is reported, unlike in
// ApplyGeometry.
bool VzDbDimRadial::SetGeom(const void* record, size_t size) {
    GeomRecord g{};
    if (!CopyGeomRecordIn(g, record, size))
        return false;
    center_ = CGePoint{g.cx, g.cy};
    radiusPoint_ = CGePoint{g.rx, g.ry};
    textPoint_ = CGePoint{g.tx, g.ty};
    direction_ = g.direction;
    // The measured value and the text side follow from the points, so a restored snapshot is whole.
    StoreMeasuredValue(MeasureFrom(center_, radiusPoint_));
    UpdateTextInside();
    MarkChanged();
    return true;
}

// ---- update ----

void VzDbDimRadial::Update() {
    // The text is rebuilt first so that the extents are taken with the new text.
    FormatDimValue(DefaultPrefix());
    UpdateDrawnExtents();
}

// ---- geometry edits ----

void VzDbDimRadial::NotifyGeometryChange(const GeomRecord& before) {
    // Compares the old record with the fields, so it has to run after the new points are stored.
    const PropIds& id = Ids();
    ReportChanges(VzPropChanges()
                      .Double(id.cx, before.cx, center_.x)
                      .Double(id.cy, before.cy, center_.y)
                      .Double(id.rx, before.rx, radiusPoint_.x)
                      .Double(id.ry, before.ry, radiusPoint_.y)
                      .Double(id.tx, before.tx, textPoint_.x)
                      .Double(id.ty, before.ty, textPoint_.y));
}

// The common end of the transforms below. It does not put the points on the ray, so the caller
// must pass points and a direction that already agree.
void VzDbDimRadial::ApplyGeometry(const CGePoint& c, const CGePoint& r, const CGePoint& t, double direction) {
    // Taken before the first assignment; later the old coordinates would be lost to the report.
    const GeomRecord before = Geom();
    center_ = c;
    radiusPoint_ = r;
    textPoint_ = t;
    direction_ = direction;
    StoreMeasuredValue(MeasureFrom(center_, radiusPoint_));
    UpdateTextInside();
    MarkChanged();
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}

void VzDbDimRadial::Move(const CGePoint& v) {
    // A zero move returns early, so the dimension is not marked changed for nothing.
    if ((v.x == 0.0 && v.y == 0.0) || !IsFinitePoint(v))
        return;
    const auto moved = [&](const CGePoint& p) { return CGePoint{p.x + v.x, p.y + v.y}; };
    ApplyGeometry(moved(center_), moved(radiusPoint_), moved(textPoint_), direction_);
}

void VzDbDimRadial::Scale(const CGePoint& base, double fx, double fy) {
    if ((fx == 1.0 && fy == 1.0) || !std::isfinite(fx) || !std::isfinite(fy) || !IsFinitePoint(base))
        return;
    const auto scaled = [&](const CGePoint& p) {
        return CGePoint{(p.x - base.x) * fx + base.x, (p.y - base.y) * fy + base.y};
    };
    const CGePoint c = scaled(center_), r = scaled(radiusPoint_), t = scaled(textPoint_);
    // Equal negative factors are left to the path below, because they turn the dimension half
    // round. With both at -1 about a centre at (0, 0), a radius point (5, 0) goes to (-5, 0) and
    // the direction from 0 to pi.
    if (fx == fy && fx > 0.0) {
        // A similarity: the three points stay on the ray at the same direction.
        ApplyGeometry(c, r, t, direction_);
        return;
    }
    // A mirroring or distorting scale takes the points off the ray: the dimension turns to the scaled
    // radius point, and the text keeps its scaled distance from the centre on that ray.
    const double direction = r.x == c.x && r.y == c.y ? direction_ : c.AngleTo(r);
    // Measured between the scaled points, and never negative, so the text comes out on the radius
    // point's side of the centre. With factors 2 and 1 about a centre at (0, 0), radius point (3,
    // 4) becomes (6, 4) and text point (6, 8) becomes (12, 8), at distance 14.42.
    const double textDistance = std::hypot(t.x - c.x, t.y - c.y);
    ApplyGeometry(c, r, CGePoint{c.x + textDistance * std::cos(direction), c.y + textDistance * std::sin(direction)},
                  direction);
}

void VzDbDimRadial::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0 || !std::isfinite(angle) || !IsFinitePoint(base))
        return;
    CGePoint c = center_, r = radiusPoint_, t = textPoint_;
    c.RotateAbout(base, angle);
    r.RotateAbout(base, angle);
    t.RotateAbout(base, angle);
    // The direction is taken from the rotated points instead of adding the angle, so it agrees
    // with where they landed and does not grow over repeated turns.
    ApplyGeometry(c, r, t, RayDirection(c, r, t));
}

void VzDbDimRadial::Mirror(double x1, double y1, double x2, double y2) {
    const CGeLine axis{x1, y1, x2, y2};
    CGePoint c = center_, r = radiusPoint_, t = textPoint_;
    MirrorPointAboutLine(c, axis);
    MirrorPointAboutLine(r, axis);
    MirrorPointAboutLine(t, axis);
    // Tested after mirroring, on local copies, so a result that is not finite leaves the dimension
    // as it was.
    if (!IsFinitePoint(c) || !IsFinitePoint(r) || !IsFinitePoint(t))
        return;
    // A mirroring changes the direction as well: about a vertical line, a ray at 0 comes out at
    // pi.
    ApplyGeometry(c, r, t, RayDirection(c, r, t));
}
