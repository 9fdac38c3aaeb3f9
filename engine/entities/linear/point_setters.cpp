// The point's setters: the reported ones (events, undo, changed flag), the marker settings and the undo
// replay of its own properties.
#include "entities/linear/point.h"

#include <cmath>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/point_style.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"

// Stores two values that belong together as one change: both are judged first, then stored, then
// reported once, so no listener sees a new x beside an old y. A value that is not finite is
// skipped by itself: (NaN, 5) on a pair (1, 2) leaves (1, 5). False means that neither value
// changed.
bool VzDbPoint::StorePair(double& a, int32_t idA, double valueA, double& b, int32_t idB, double valueB) {
    const bool setA = std::isfinite(valueA) && valueA != a;
    const bool setB = std::isfinite(valueB) && valueB != b;
    if (!setA && !setB)
        return false;
    // Copied before storing, since a and b refer to the fields themselves.
    const double oldA = a, oldB = b;
    if (setA)
        a = valueA;
    if (setB)
        b = valueB;
    // In quiet mode the value is stored without changed mark or report; true still tells the
    // caller that something changed.
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Double(idA, oldA, a).Double(idB, oldB, b));
    return true;
}

// The finite test comes before the normalising, so a bad angle never reaches StoreDouble. What is
// stored and reported is the normalised angle, which may differ from the one passed in.
bool VzDbPoint::StoreAngle(double& slot, int32_t propId, double angle) {
    if (!std::isfinite(angle))
        return false;
    return StoreDouble(slot, propId, NormalizeAngle(angle));
}

bool VzDbPoint::SetX(double value) { return StoreDouble(geom.x, VZ_PROP_PNT_X, value); }
bool VzDbPoint::SetY(double value) { return StoreDouble(geom.y, VZ_PROP_PNT_Y, value); }

// Goes through StorePair rather than SetX and SetY, so that one move gives one report.
bool VzDbPoint::SetPos(const CGePoint& p) { return StorePair(geom.x, VZ_PROP_PNT_X, p.x, geom.y, VZ_PROP_PNT_Y, p.y); }

bool VzDbPoint::SetBlockAngle(double angle) { return StoreAngle(geom.blockAngle, VZ_PROP_PNT_BLKANG, angle); }
bool VzDbPoint::SetTextAngle(double angle) { return StoreAngle(geom.textAngle, VZ_PROP_PNT_TANG, angle); }
bool VzDbPoint::SetTextDX(double value) { return StoreDouble(geom.textDx, VZ_PROP_PNT_TDX, value); }
bool VzDbPoint::SetTextDY(double value) { return StoreDouble(geom.textDy, VZ_PROP_PNT_TDY, value); }

bool VzDbPoint::SetTextOffset(double dx, double dy) {
    return StorePair(geom.textDx, VZ_PROP_PNT_TDX, dx, geom.textDy, VZ_PROP_PNT_TDY, dy);
}

bool VzDbPoint::SetText(std::u16string_view text) {
    // The drawing file holds labels of up to kMaxText characters: a longer one would not read back.
    const std::u16string_view kept = text.substr(0, kMaxText);
    // Compares the shortened label, so setting an overlong text a second time counts as no change.
    if (kept == text_)
        return false;
    std::u16string old = std::move(text_);
    text_.assign(kept);
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Text(VZ_PROP_PNT_TEXT, old, text_));
    return true;
}

// Null takes the style off. False covers both "already this style" and "not a style of this
// drawing", which is why the lookups by serial and name test for the style themselves.
bool VzDbPoint::SetStyle(VzDbPntStyle* style) {
    if (style == style_)
        return false;
    VzDrawing* drawing = GetDrawing();
    // Only a style of this point's drawing: one of another drawing could be freed under the point.
    if (style && (!drawing || !drawing->PointStyles().IsMember(style)))
        return false;
    // Reported as ids, with 0 for no style, because ReplayUndo finds the style again by id. The
    // old id has to be read before StoreStyle replaces the pointer.
    const int64_t oldId = style_ ? static_cast<int64_t>(style_->key) : 0;
    const int64_t newId = style ? static_cast<int64_t>(style->key) : 0;
    StoreStyle(style);
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Int64(VZ_PROP_PNT_STYLE, oldId, newId));
    return true;
}

bool VzDbPoint::SetStyleBySerial(uint64_t serial) {
    VzDrawing* drawing = GetDrawing();
    auto* style = drawing ? static_cast<VzDbPntStyle*>(drawing->PointStyles().FindBySerial(serial)) : nullptr;
    if (!style)
        return false;
    // The result is dropped on purpose of the contract: true means that the style was found, even
    // when the point already had it.
    SetStyle(style);
    return true;
}

bool VzDbPoint::SetStyleByName(std::u16string_view name) {
    VzDrawing* drawing = GetDrawing();
    VzDbPntStyle* style = drawing ? drawing->PointStyles().FindStyle(name) : nullptr;
    if (!style)
        return false;
    SetStyle(style);
    return true;
}

// ---- marker settings: stored with the changed flag, no event ----

void VzDbPoint::SetMode(int32_t mode) {
    // Marks the point changed even when the mode is the same. As nothing is reported, ReplayUndo
    // has no case for mode or size.
    mode_ = mode;
    MarkChanged();
}

void VzDbPoint::SetSize(double size) {
    if (!std::isfinite(size))
        return;
    size_ = size;
    MarkChanged();
}

// Swaps the bits inside kPntShapeMask and keeps those outside it; bits of the argument beyond the
// mask are cut off.
void VzDbPoint::SetShape(int32_t shape) { SetMode((mode_ & ~kPntShapeMask) | (shape & kPntShapeMask)); }

void VzDbPoint::SetModeBit(int32_t bit, bool on) { SetMode(on ? (mode_ | bit) : (mode_ & ~bit)); }

// ---- undo ----

bool VzDbPoint::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // Replays through the ordinary setters, so an undo step is checked, marked and reported like
    // any edit. The redo argument picks which of the record's two values is used. The result is
    // false when the point already holds that value.
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return r.propId == VZ_PROP_PNT_TEXT && SetText(r.Text(redo));
    switch (r.propId) {
    case VZ_PROP_PNT_X:
        return SetX(r.DoubleValue(redo));
    case VZ_PROP_PNT_Y:
        return SetY(r.DoubleValue(redo));
    case VZ_PROP_PNT_BLKANG:
        return SetBlockAngle(r.DoubleValue(redo));
    case VZ_PROP_PNT_TDX:
        return SetTextDX(r.DoubleValue(redo));
    case VZ_PROP_PNT_TDY:
        return SetTextDY(r.DoubleValue(redo));
    case VZ_PROP_PNT_TANG:
        return SetTextAngle(r.DoubleValue(redo));
    case VZ_PROP_PNT_STYLE: {
        // The record keeps the styles' ids; a style removed since cannot come back.
        const uint64_t id = static_cast<uint64_t>(r.IntValue(redo));
        VzDrawing* drawing = GetDrawing();
        auto* style =
            id != 0 && drawing ? static_cast<VzDbPntStyle*>(drawing->PointStyles().FindRecordById(id)) : nullptr;
        // Id 0 is a valid value meaning no style and goes on to SetStyle(nullptr); a nonzero id
        // that finds nothing ends here and leaves the present style in place.
        if (id != 0 && !style)
            return false;
        return SetStyle(style);
    }
    default:
        return false;
    }
}
