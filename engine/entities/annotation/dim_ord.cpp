// The ordinate dimension's life cycle, copying, geometry record, update and transforms.
#include "entities/annotation/dim_ord.h"

#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/value_text.h"

// Keeps the state of the ordinate dimension, two points and a flags word, through copying, record
// exchange, updates and transforms. The transforms compute new points and pass them with unchanged
// flags to ApplyGeometry, which stores them, marks the entity changed and reports the differences.
// They do not refresh the measured value or the extents; Update does that from the stored points.
VzDbDimOrd::VzDbDimOrd(VzDbBlock* ownerBlock) : VzDbDim(ownerBlock, kEntTypeDimOrd) {}

VzDbDimOrd::~VzDbDimOrd() = default;

VzDbDimOrd* VzDbDimOrd::Create(VzDbBlock* ownerBlock) { return new VzDbDimOrd(ownerBlock); }

// ---- copying ----

VzDbEntity* VzDbDimOrd::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbDimOrd* copy = Create(block);
    copy->dimFlags = dimFlags;
    // A style of another drawing could be freed under the copy; ResolveRefs maps it by name.
    if (copy->GetDrawing() == GetDrawing())
        copy->StoreDimStyle(DimStyle());
    copy->defPoint_ = defPoint_;
    copy->leaderEnd_ = leaderEnd_;
    // The value and override are copied as stored; no Update runs on the copy here.
    copy->StoreMeasuredValue(MeasuredValue());
    copy->StoreTextOverride(TextOverride());
    return PlaceEntityCopy(block, copy);
}

void VzDbDimOrd::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    // The type is checked before the downcast, which would be invalid for another kind of entity.
    if (!source || source->type != kEntTypeDimOrd)
        return;
    ResolveDimStyle(static_cast<const VzDbDimOrd&>(*source), target);
    MarkChanged();
}

// ---- geometry record ----

bool VzDbDimOrd::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(Geom(), out, size); }

bool VzDbDimOrd::SetGeom(const void* record, size_t size) {
    // The record is read into a local first, so a refused one leaves both points as they were. The
    // flags are not part of it.
    GeomRecord g{};
    if (!CopyGeomRecordIn(g, record, size))
        return false;
    defPoint_ = CGePoint{g.dpx, g.dpy};
    leaderEnd_ = CGePoint{g.lex, g.ley};
    return true;
}

// ---- update ----

void VzDbDimOrd::Update() {
    // The order matters: the text is formatted from the value just stored, and the extents cover
    // that text.
    StoreMeasuredValue(AxisValue());
    FormatDimValue();
    UpdateDrawnExtents();
}

// ---- transforms ----

void VzDbDimOrd::NotifyGeometryChange(const GeomRecord& before) {
    const GeomRecord now = Geom();
    // The leader end is reported under the TPX and TPY ids; both arrays keep the same order.
    const VzDimGeomValue was[4] = {{VZ_PROP_DIMORD_DPX, before.dpx},
                                   {VZ_PROP_DIMORD_DPY, before.dpy},
                                   {VZ_PROP_DIMORD_TPX, before.lex},
                                   {VZ_PROP_DIMORD_TPY, before.ley}};
    const VzDimGeomValue is[4] = {{VZ_PROP_DIMORD_DPX, now.dpx},
                                  {VZ_PROP_DIMORD_DPY, now.dpy},
                                  {VZ_PROP_DIMORD_TPX, now.lex},
                                  {VZ_PROP_DIMORD_TPY, now.ley}};
    VzDbDim::NotifyGeometryChange(was, is);
}

// The old geometry is captured before the fields change, so the report can compare the two.
// Reporting comes last because a host procedure may free the dimension.
void VzDbDimOrd::ApplyGeometry(const CGePoint& dp, const CGePoint& le, uint32_t newFlags) {
    const GeomRecord before = Geom();
    defPoint_ = dp;
    leaderEnd_ = le;
    dimFlags = newFlags;
    MarkChanged();
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}

bool VzDbDimOrd::OnPointLine(uint32_t flags, const CGePoint& dp, const CGePoint& le) {
    const bool x = (flags & kFlagXDatum) != 0;
    const double d = x ? le.x - dp.x : le.y - dp.y;
    // The tolerance grows with the coordinate: at 999 it is 1e-9 * 1000 = 1e-6.
    return std::fabs(d) <= 1e-9 * (1.0 + std::fabs(x ? dp.x : dp.y));
}

void VzDbDimOrd::Move(const CGePoint& v) {
    if ((v.x == 0.0 && v.y == 0.0) || !std::isfinite(v.x) || !std::isfinite(v.y))
        return;
    ApplyGeometry(CGePoint{defPoint_.x + v.x, defPoint_.y + v.y}, CGePoint{leaderEnd_.x + v.x, leaderEnd_.y + v.y},
                  dimFlags);
}

void VzDbDimOrd::Scale(const CGePoint& base, double fx, double fy) {
    if ((fx == 1.0 && fy == 1.0) || !std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(base.x) ||
        !std::isfinite(base.y))
        return;
    // Each axis has its own factor: with base x 10 and fx 2, an x of 14 becomes 18.
    const auto scaled = [&](const CGePoint& p) {
        return CGePoint{(p.x - base.x) * fx + base.x, (p.y - base.y) * fy + base.y};
    };
    ApplyGeometry(scaled(defPoint_), scaled(leaderEnd_), dimFlags);
}

void VzDbDimOrd::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0 || !std::isfinite(angle) || !std::isfinite(base.x) || !std::isfinite(base.y))
        return;
    // Copies are turned, not the fields, because ApplyGeometry still has to read the old points.
    CGePoint dp = defPoint_, le = leaderEnd_;
    dp.RotateAbout(base, angle);
    le.RotateAbout(base, angle);
    ApplyGeometry(dp, le, dimFlags);
}

void VzDbDimOrd::Mirror(double x1, double y1, double x2, double y2) {
    // Two equal points give the mirror axis no direction, so they change nothing.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) ||
        (x1 == x2 && y1 == y2))
        return;
    const CGeLine axis{x1, y1, x2, y2};
    CGePoint dp = defPoint_, le = leaderEnd_;
    MirrorPointAboutLine(dp, axis);
    MirrorPointAboutLine(le, axis);
    ApplyGeometry(dp, le, dimFlags);
}
