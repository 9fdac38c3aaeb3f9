// The linear dimension's life cycle, copying, geometry record, derived geometry and transforms.
#include "entities/annotation/dim_lin.h"

#include <cmath>
#include <span>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/entity_edit.h"
#include "foundation/geometry/angles.h"

// Keeps a linear dimension's two definition points, text point and measuring angle as its input,
// and derives the line ends, direction and measured value from them. Update stores those derived
// values. The transforms work out new input and hand it to ApplyGeometry, which stores it, marks
// the entity changed and reports old against new values. Only Scale recomputes straight
// afterwards; after Move, Rotate or Mirror the stored ends and value stay as they were until
// Update runs.
VzDbDimLin::VzDbDimLin(VzDbBlock* ownerBlock) : VzDbDimLin(ownerBlock, kEntTypeDimLin) {}

VzDbDimLin::VzDbDimLin(VzDbBlock* ownerBlock, int16_t kind) : VzDbDim(ownerBlock, kind) {}

VzDbDimLin::~VzDbDimLin() = default;

VzDbDimLin* VzDbDimLin::Create(VzDbBlock* ownerBlock) { return new VzDbDimLin(ownerBlock); }

// ---- copying ----

void VzDbDimLin::CopyFieldsTo(VzDbDimLin& copy) const {
    copy.dimFlags = dimFlags;
    // A style of another drawing could be freed under the copy; ResolveRefs maps it by name.
    if (copy.GetDrawing() == GetDrawing())
        copy.StoreDimStyle(DimStyle());
    copy.dp1_ = dp1_;
    copy.dp2_ = dp2_;
    copy.tp_ = tp_;
    copy.angle_ = angle_;
    // The derived values go along with the input, so the copy matches its source without an Update
    // here.
    copy.e1_ = e1_;
    copy.e2_ = e2_;
    copy.direction_ = direction_;
    copy.StoreMeasuredValue(MeasuredValue());
    copy.StoreTextOverride(TextOverride());
}

VzDbEntity* VzDbDimLin::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbDimLin* copy = Create(block);
    CopyFieldsTo(*copy);
    return PlaceEntityCopy(block, copy);
}

// The exact type match is what makes the static_cast below valid; a null source or another kind
// leaves the dimension as it was.
void VzDbDimLin::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    if (!source || source->type != type)
        return;
    ResolveDimStyle(static_cast<const VzDbDimLin&>(*source), target);
    MarkChanged();
}

// ---- geometry record ----

VzDbDimLin::GeomRecord VzDbDimLin::Geom() const {
    // Filled by position, and every field is a double, so a swapped pair would still compile: the
    // order must stay that of GeomRecord.
    return GeomRecord{dp1_.x, dp1_.y, dp2_.x, dp2_.y, tp_.x, tp_.y, e1_.x, e1_.y, e2_.x, e2_.y, angle_, direction_};
}

bool VzDbDimLin::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(Geom(), out, size); }

// Restores input and derived ends together, with no report, change mark or recompute. The measured
// value is not part of the record and keeps its old value until Update.
bool VzDbDimLin::SetGeom(const void* record, size_t size) {
    GeomRecord g{};
    if (!CopyGeomRecordIn(g, record, size))
        return false;
    // A snapshot that holds a value that is no number is damaged: taken whole or not at all.
    const double values[] = {g.dp1x, g.dp1y, g.dp2x, g.dp2y, g.tpx,   g.tpy,
                             g.e1x,  g.e1y,  g.e2x,  g.e2y,  g.angle, g.direction};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    dp1_ = CGePoint{g.dp1x, g.dp1y};
    dp2_ = CGePoint{g.dp2x, g.dp2y};
    tp_ = CGePoint{g.tpx, g.tpy};
    e1_ = CGePoint{g.e1x, g.e1y};
    e2_ = CGePoint{g.e2x, g.e2y};
    angle_ = g.angle;
    direction_ = g.direction;
    return true;
}

// ---- derived geometry ----

double VzDbDimLin::DimLineEnds(const CGePoint& dp1, const CGePoint& dp2, const CGePoint& tp, double angle,
                               CGePoint& e1, CGePoint& e2) {
    // Each point's distance along the measuring direction from the text point, set off on the line through it.
    const double c = std::cos(angle), s = std::sin(angle);
    // With DP1 (0,0), DP2 (3,4), TP (1,6) and angle 0, u1 is -1 and u2 is 2, which gives E1 (0,6),
    // E2 (3,6) and a distance of 3.
    const double u1 = (dp1.x - tp.x) * c + (dp1.y - tp.y) * s;
    const double u2 = (dp2.x - tp.x) * c + (dp2.y - tp.y) * s;
    e1 = CGePoint{tp.x + u1 * c, tp.y + u1 * s};
    e2 = CGePoint{tp.x + u2 * c, tp.y + u2 * s};
    return dp1.x == dp2.x && dp1.y == dp2.y ? 0.0 : std::fabs(u1 - u2);
}

// Works from the present points rather than the stored e1_ and e2_, which may be out of date after
// ApplyGeometry. Theta runs from E1 to E2, so it can be opposite to angle_ when DP2 lies behind
// DP1.
void VzDbDimLin::LineFrame(CGePoint& e1, CGePoint& e2, double& theta) const {
    DimLineEnds(dp1_, dp2_, tp_, angle_, e1, e2);
    // Coincident ends have no direction of their own; the line still runs along the measuring angle.
    theta = e1.x == e2.x && e1.y == e2.y ? NormalizeAngle(angle_) : e1.AngleTo(e2);
}

void VzDbDimLin::Update() {
    flags &= ~kEntChanged;
    StoreMeasuredValue(DimLineEnds(dp1_, dp2_, tp_, angle_, e1_, e2_));
    // Coincident ends store 0 here, unlike LineFrame, which falls back to the measuring angle.
    direction_ = e1_.x == e2_.x && e1_.y == e2_.y ? 0.0 : e1_.AngleTo(e2_);
    FormatDimValue();
    UpdateDrawnExtents();
}

// ---- transforms ----

VzDbDimLin::PropIds VzDbDimLin::GeomPropIds() const {
    return PropIds{VZ_PROP_DIMLIN_DP1X, VZ_PROP_DIMLIN_DP1Y, VZ_PROP_DIMLIN_DP2X, VZ_PROP_DIMLIN_DP2Y,
                   VZ_PROP_DIMLIN_TPX,  VZ_PROP_DIMLIN_TPY,  VZ_PROP_DIMLIN_ANGLE};
}

size_t VzDbDimLin::GeomValues(std::array<VzDimGeomValue, 7>& out) const {
    const PropIds ids = GeomPropIds();
    out = {VzDimGeomValue{ids.dp1x, dp1_.x}, {ids.dp1y, dp1_.y}, {ids.dp2x, dp2_.x}, {ids.dp2y, dp2_.y},
           {ids.tpx, tp_.x},                 {ids.tpy, tp_.y},   {ids.angle, angle_}};
    // The angle stands last in the array, so a count of 6 drops it and nothing else.
    return ids.angle ? 7 : 6;
}

void VzDbDimLin::ApplyGeometry(const CGePoint& dp1, const CGePoint& dp2, const CGePoint& tp, double angle) {
    std::array<VzDimGeomValue, 7> before{}, after{};
    // The old values must be taken before the members are overwritten below.
    const size_t count = GeomValues(before);
    dp1_ = dp1;
    dp2_ = dp2;
    tp_ = tp;
    angle_ = angle;
    // The new angle is stored first because the base AngleForPoints simply returns angle_; an
    // override can replace it with one taken from the points just set.
    angle_ = AngleForPoints(dp1_, dp2_);
    MarkChanged();
    GeomValues(after);
    // The report comes last, and no member is touched after it, because a listener may free the
    // dimension.
    NotifyGeometryChange(std::span(before).first(count), std::span(after).first(count));
}

void VzDbDimLin::ApplyGeometryAndUpdate(const CGePoint& dp1, const CGePoint& dp2, const CGePoint& tp,
                                        double angle) {
    // A host procedure that hears the change may free the dimension: it is recomputed only while alive.
    const VzEntityWatch watch(this);
    ApplyGeometry(dp1, dp2, tp, angle);
    RecomputeIfAlive(watch);
}

void VzDbDimLin::Move(const CGePoint& v) {
    if ((v.x == 0.0 && v.y == 0.0) || !IsFinitePoint(v))
        return;
    const auto moved = [&](const CGePoint& p) { return CGePoint{p.x + v.x, p.y + v.y}; };
    ApplyGeometry(moved(dp1_), moved(dp2_), moved(tp_), angle_);
}

void VzDbDimLin::Scale(const CGePoint& base, double fx, double fy) {
    if ((fx == 1.0 && fy == 1.0) || !std::isfinite(fx) || !std::isfinite(fy) || !IsFinitePoint(base))
        return;
    const auto scaled = [&](const CGePoint& p) {
        return CGePoint{(p.x - base.x) * fx + base.x, (p.y - base.y) * fy + base.y};
    };
    // The angle stays, so at angle 0 only fx alters the measured value: points 3 apart in x,
    // scaled by 2 and 5, measure 6.
    ApplyGeometryAndUpdate(scaled(dp1_), scaled(dp2_), scaled(tp_), angle_);
}

void VzDbDimLin::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0 || !std::isfinite(angle) || !IsFinitePoint(base))
        return;
    // Turned as copies, so that ApplyGeometry still finds the old points in the members to report.
    CGePoint a = dp1_, b = dp2_, t = tp_;
    a.RotateAbout(base, angle);
    b.RotateAbout(base, angle);
    t.RotateAbout(base, angle);
    ApplyGeometry(a, b, t, NormalizeAngle(angle_ + angle));
}

void VzDbDimLin::Mirror(double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    const CGeLine axis{x1, y1, x2, y2};
    CGePoint e1, e2;
    double theta = 0.0;
    LineFrame(e1, e2, theta);
    CGePoint a = dp1_, b = dp2_, t = tp_;
    MirrorPointAboutLine(a, axis);
    MirrorPointAboutLine(b, axis);
    MirrorPointAboutLine(t, axis);
    MirrorPointAboutLine(e1, axis);
    MirrorPointAboutLine(e2, axis);
    // Coincident ends keep the mirrored measuring direction.
    double angle = theta;
    // Ends (0,6) and (3,6) mirrored about the y axis become (0,6) and (-3,6), so the angle turns
    // from 0 to pi.
    if (e1.x != e2.x || e1.y != e2.y) {
        angle = e1.AngleTo(e2);
    } else {
        // Both ends of a unit step along angle_ are mirrored, so the axis's distance from the
        // origin cancels out and only the direction remains.
        CGePoint o{0.0, 0.0}, d{std::cos(angle_), std::sin(angle_)};
        MirrorPointAboutLine(o, axis);
        MirrorPointAboutLine(d, axis);
        angle = o.AngleTo(d);
    }
    ApplyGeometry(a, b, t, angle);
}
