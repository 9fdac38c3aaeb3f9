// The arrow's life cycle, copying, geometry record, outline and transforms.
#include "entities/annotation/arrow.h"

#include <cmath>

#include "database/block.h"
#include "database/entity_create.h"
#include "database/notify.h"

VzDbArrow::VzDbArrow(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeArrow) { SetClosedFlag(true); }

VzDbArrow* VzDbArrow::Create(VzDbBlock* ownerBlock) { return new VzDbArrow(ownerBlock); }

double VzDbArrow::Length() const { return std::hypot(end_.x - start_.x, end_.y - start_.y); }

// The two end points are left to the caller, since an offset arrow shares the shape but not the
// ends.
void VzDbArrow::PassShapeTo(VzDbArrow& target) const {
    target.width_ = width_;
    target.spikeWidth_ = spikeWidth_;
    target.spikeLength_ = spikeLength_;
    target.value_ = value_;
    target.sharp_ = sharp_;
}

// ---- copying ----

VzDbEntity* VzDbArrow::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    // The fields are written directly and not through the setters, so filling the copy reports
    // nothing, and the block receives the arrow complete.
    VzDbArrow* copy = Create(block);
    copy->start_ = start_;
    copy->end_ = end_;
    // The copy looks like the original: its ratios come along with the points.
    PassShapeTo(*copy);
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record ----

VzDbArrow::GeomRecord VzDbArrow::Geom() const {
    GeomRecord g{};
    g.sx = start_.x;
    g.sy = start_.y;
    g.ex = end_.x;
    g.ey = end_.y;
    g.value = value_;
    g.sharp = sharp_ ? 1 : 0;
    return g;
}

bool VzDbArrow::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(Geom(), out, size); }

bool VzDbArrow::SetGeom(const void* record, size_t size) {
    // The record is read into a local first, so a refused one leaves the arrow untouched.
    GeomRecord g{};
    if (!CopyGeomRecordIn(g, record, size))
        return false;
    start_ = CGePoint{g.sx, g.sy};
    end_ = CGePoint{g.ex, g.ey};
    value_ = g.value;
    sharp_ = g.sharp != 0;
    return true;
}

// ---- outline ----

int VzDbArrow::GetOutline(CGePoint (&out)[kMaxOutlinePoints]) const {
    const double length = Length();
    const double theta = Angle();
    const double ux = std::cos(theta), uy = std::sin(theta);
    // n: the unit normal to the left of the direction.
    const double nx = -uy, ny = ux;
    // Both widths are offsets to one side, so the full shaft is twice as wide. With the default
    // ratios and length 100, the shaft reaches 5.72 and the head 11.68 to each side, and the neck
    // lies 88.5 from the start.
    const double w = length * width_;
    const double s = length * spikeWidth_;
    const double neckDistance = (1.0 - spikeLength_) * length;
    const CGePoint neck{start_.x + neckDistance * ux, start_.y + neckDistance * uy};
    const auto offset = [&](const CGePoint& p, double d) { return CGePoint{p.x + d * nx, p.y + d * ny}; };
    int n = 0;
    // A sharp start is one point on the axis, so the closing corner at the end is left out and the
    // outline has 6 points instead of 7.
    out[n++] = sharp_ ? start_ : offset(start_, w);
    out[n++] = offset(neck, w);
    out[n++] = offset(neck, s);
    out[n++] = end_;
    out[n++] = offset(neck, -s);
    out[n++] = offset(neck, -w);
    if (!sharp_)
        out[n++] = offset(start_, -w);
    return n;
}

// ---- transforms ----

void VzDbArrow::NotifyGeomChange(const GeomRecord& before) {
    UpdateBoundedHatches();
    MarkChanged();
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_ARROW_XSTA, before.sx, start_.x)
                      .Double(VZ_PROP_ARROW_YSTA, before.sy, start_.y)
                      .Double(VZ_PROP_ARROW_XEND, before.ex, end_.x)
                      .Double(VZ_PROP_ARROW_YEND, before.ey, end_.y));
}

// The result tells whether a coordinate really changed, by exact comparison. In a quiet block the
// points are still stored and true is returned, but the hatches, the changed mark and the report
// are all skipped.
bool VzDbArrow::ApplyPoints(const CGePoint& start, const CGePoint& end) {
    const GeomRecord before = Geom();
    start_ = start;
    end_ = end;
    if (before.sx == start_.x && before.sy == start_.y && before.ex == end_.x && before.ey == end_.y)
        return false;
    if (!NotificationsSuppressed())
        NotifyGeomChange(before);
    return true;
}

void VzDbArrow::Move(const CGePoint& v) {
    // A vector that is not finite is refused before it can spoil both end points.
    if ((v.x == 0.0 && v.y == 0.0) || !std::isfinite(v.x) || !std::isfinite(v.y))
        return;
    ApplyPoints(CGePoint{start_.x + v.x, start_.y + v.y}, CGePoint{end_.x + v.x, end_.y + v.y});
}

// Scaling by 0.5 about x = 10 takes x = 14 to 12. The widths are fractions of the length, so they
// follow the new length even with unequal factors: a horizontal arrow scaled by 2 in x alone also
// becomes twice as wide.
void VzDbArrow::Scale(const CGePoint& base, double fx, double fy) {
    if ((fx == 1.0 && fy == 1.0) || !std::isfinite(fx) || !std::isfinite(fy))
        return;
    const auto scaled = [&](const CGePoint& p) {
        return CGePoint{(p.x - base.x) * fx + base.x, (p.y - base.y) * fy + base.y};
    };
    ApplyPoints(scaled(start_), scaled(end_));
}

void VzDbArrow::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0 || !std::isfinite(angle))
        return;
    // Copies are turned, because ApplyPoints needs the members to hold the old points when it
    // takes its record.
    CGePoint a = start_, b = end_;
    a.RotateAbout(base, angle);
    b.RotateAbout(base, angle);
    // A drag preview lives in a quiet block: there the points only turn.
    ApplyPoints(a, b);
}

// The outline is symmetric about the line from start to end, so mirroring the two points is enough
// and no ratio or flag has to change.
void VzDbArrow::Mirror(double x1, double y1, double x2, double y2) {
    const CGeLine axis{x1, y1, x2, y2};
    CGePoint a = start_, b = end_;
    MirrorPointAboutLine(a, axis);
    MirrorPointAboutLine(b, axis);
    ApplyPoints(a, b);
}
