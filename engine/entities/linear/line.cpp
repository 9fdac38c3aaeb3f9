// The line's life cycle, copying, geometry record and transforms.
#include "entities/linear/line.h"

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "foundation/geometry/angles.h"

VzDbLine::VzDbLine(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeLine) {
    seg.x2 = 1.0;
}

VzDbLine::~VzDbLine() {
    // Each arrow holds a counted reference, so both slots must go through StoreArrow; letting the
    // pointers simply vanish would leave the styles counted as in use.
    StoreArrow(0, nullptr);
    StoreArrow(1, nullptr);
}

void VzDbLine::StoreArrow(int which, VzDbDimStyle* style) {
    // The index is not checked here, unlike in GetArrow: callers must pass 0 or 1.
    AssignRecordRef(arrows_[which], style);
}

VzDbDimStyle* VzDbLine::GetArrow(int which) const {
    return which == 0 || which == 1 ? arrows_[which] : nullptr;
}

void VzDbLine::CountOwnRecordUses() const {
    VzDbDimStyle* start = GetArrow(0);
    VzDbDimStyle* end = GetArrow(1);
    if (start)
        ++start->useCount;
    if (end && end != start)
        ++end->useCount;
}

VzDbDimStyle* VzDbLine::FindDimStyleById(uint64_t id) const {
    VzDrawing* drawing = GetDrawing();
    // Id 0 is what Save writes for an end without an arrow, so it means none and is not looked up.
    if (!drawing || id == 0)
        return nullptr;
    return static_cast<VzDbDimStyle*>(drawing->DimStyles().FindRecordById(id));
}

double VzDbLine::Angle() const { return seg.Start().AngleTo(seg.End()); }

double VzDbLine::GetLength() const { return seg.Length(); }

void VzDbLine::SetPoints(const CGePoint& start, const CGePoint& end) {
    seg = CGeLine{start.x, start.y, end.x, end.y};
    // Only the flag is set. Bounded hatches and property reports need NotifyPointsChanged with the
    // earlier segment.
    flags |= kEntChanged;
}

// ---- copying ----

VzDbEntity* VzDbLine::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = new VzDbLine(block);
    copy->seg = seg;
    copy->startZ_ = startZ_;
    copy->endZ_ = endZ_;
    copy->startWidth_ = startWidth_;
    copy->endWidth_ = endWidth_;
    // A style of another drawing could be freed under the copy; ResolveRefs maps them by name.
    if (copy->GetDrawing() == GetDrawing()) {
        // StoreArrow counts the copy's own reference, which its destructor later gives back; a
        // plain pointer copy would unbalance the count.
        copy->StoreArrow(0, arrows_[0]);
        copy->StoreArrow(1, arrows_[1]);
    }
    return PlaceEntityCopy(block, copy);
}

void VzDbLine::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    if (!source || source->type != kEntTypeLine || !target || target != GetDrawing())
        return;
    const auto* from = static_cast<const VzDbLine*>(source);
    // Within one drawing CopyToBlock has already taken the arrows over, so there is nothing to
    // map.
    if (from->GetDrawing() == target)
        return;
    for (int which = 0; which < 2; ++which) {
        const VzDbDimStyle* style = from->arrows_[which];
        StoreArrow(which, style ? target->DimStyles().ImportFrom(style) : nullptr);
    }
}

// ---- geometry record ----

bool VzDbLine::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(seg, out, size); }

bool VzDbLine::SetGeom(const void* record, size_t size) { return CopyGeomRecordIn(seg, record, size); }

// ---- transforms ----

void VzDbLine::NotifyPointsChanged(const CGeLine& previous) {
    MarkChanged();
    UpdateBoundedHatches();
    // Reporting comes last because a host procedure may free the line while it hears of the
    // change; no member may be touched after this call.
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_LINE_XSTART, previous.x1, seg.x1)
                      .Double(VZ_PROP_LINE_YSTART, previous.y1, seg.y1)
                      .Double(VZ_PROP_LINE_XEND, previous.x2, seg.x2)
                      .Double(VZ_PROP_LINE_YEND, previous.y2, seg.y2));
}

void VzDbLine::Move(const CGePoint& v) {
    if (v.x == 0.0 && v.y == 0.0)
        return;
    const CGeLine previous = seg;
    seg.x1 += v.x;
    seg.y1 += v.y;
    seg.x2 += v.x;
    seg.y2 += v.y;
    // While notifications are suppressed the new coordinates are stored, but this path neither
    // marks the line changed nor recomputes its hatches.
    if (!NotificationsSuppressed())
        NotifyPointsChanged(previous);
}

void VzDbLine::Scale(const CGePoint& base, double fx, double fy) {
    if (fx == 1.0 && fy == 1.0)
        return;
    const CGeLine previous = seg;
    // Each axis has its own factor, so unequal ones also turn the line: with base (1, 1), fx 2 and
    // fy 1, a point (3, 4) goes to (5, 4). Widths and elevations keep their values.
    seg.x1 = (seg.x1 - base.x) * fx + base.x;
    seg.y1 = (seg.y1 - base.y) * fy + base.y;
    seg.x2 = (seg.x2 - base.x) * fx + base.x;
    seg.y2 = (seg.y2 - base.y) * fy + base.y;
    if (!NotificationsSuppressed())
        NotifyPointsChanged(previous);
}

void VzDbLine::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    const CGeLine previous = seg;
    CGePoint a = seg.Start();
    CGePoint b = seg.End();
    a.RotateAbout(base, angle);
    b.RotateAbout(base, angle);
    seg = CGeLine{a.x, a.y, b.x, b.y};
    if (!NotificationsSuppressed())
        NotifyPointsChanged(previous);
}

void VzDbLine::Mirror(double x1, double y1, double x2, double y2) {
    // No early return here: even a line lying on the axis runs through the notification, which
    // compares against this saved segment.
    const CGeLine previous = seg;
    const CGeLine axis{x1, y1, x2, y2};
    CGePoint a = seg.Start();
    CGePoint b = seg.End();
    MirrorPointAboutLine(a, axis);
    MirrorPointAboutLine(b, axis);
    // Start stays start, so arrows, widths and elevations keep their ends: across the y axis, (1,
    // 0)-(3, 2) becomes (-1, 0)-(-3, 2).
    seg = CGeLine{a.x, a.y, b.x, b.y};
    if (!NotificationsSuppressed())
        NotifyPointsChanged(previous);
}

bool VzDbLine::Explode(int& count, VzDbEntity*& first) {
    // Both outputs are cleared so that a caller ignoring the false result finds no stale count or
    // pointer.
    count = 0;
    first = nullptr;
    return false;
}
