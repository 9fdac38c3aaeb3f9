// The arc text's property setters, its change notification after geometry edits and the undo replay of
// its properties.
#include <cmath>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/text_style.h"
#include "database/undo.h"
#include "entities/text/arc_text.h"
#include "entities/text/text_chars.h"
#include "entities/text/text_style_ref.h"
#include "foundation/geometry/angles.h"

bool VzDbArcText::SetCenterX(double x) { return StoreOutlineDouble(centre.x, kPropArcTextXCen, x, false); }

bool VzDbArcText::SetCenterY(double y) { return StoreOutlineDouble(centre.y, kPropArcTextYCen, y, false); }

// Both coordinates move as one edit with one report, where SetCenterX followed by SetCenterY would
// make two. If either coordinate is not finite, neither is stored.
bool VzDbArcText::SetCenter(const CGePoint& p) {
    if ((p.x == centre.x && p.y == centre.y) || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    // The snapshot must come before the assignment; taken later it would hold the new centre, and
    // the report would have no old value for undo.
    const GeomRecord before = Snapshot();
    centre = p;
    NotifyGeomChange(before);
    return true;
}

bool VzDbArcText::SetRadius(double r) {
    // Written as a negated comparison so that NaN is refused too. A radius equal to kMinRadius is
    // also refused.
    if (!(r > kMinRadius))
        return false;
    return StoreOutlineDouble(radius, kPropArcTextRadius, r, false);
}

bool VzDbArcText::SetAngle(double a) {
    if (!std::isfinite(a))
        return false;
    // Normalising comes before storing, so angles a full turn apart are kept as the same
    // direction.
    return StoreOutlineDouble(angle, kPropArcTextAngle, NormalizeAngle(a), false);
}

bool VzDbArcText::SetClockwise(bool on) {
    if (clockwise == on)
        return false;
    clockwise = on;
    // With notifications suppressed the new value stays, but the entity is neither marked changed
    // nor reported; that is left to whoever suppressed them.
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    // The early return for an equal value guarantees that the old value was !on, so it needs no
    // saved copy.
    ReportChanges(VzPropChanges().Bool(kPropArcTextClockwise, !on, on));
    return true;
}

bool VzDbArcText::SetHeight(double h) {
    // Zero is allowed and means the style's height; negative values and NaN fail the test.
    if (!(h >= 0.0))
        return false;
    return StoreOutlineDouble(height, kPropArcTextHeight, h, false);
}

bool VzDbArcText::SetWidthFactor(double w) {
    // Zero is let through as "take the style's factor". Otherwise both limits are inclusive, and
    // NaN is refused because it differs from 0 and fails the range test.
    if (w != 0.0 && !(w >= kMinWidthFactor && w <= kMaxWidthFactor))
        return false;
    return StoreOutlineDouble(widthFactor, kPropArcTextWidth, w, false);
}

bool VzDbArcText::SetCharSpacing(double s) {
    if (!(s >= 0.0 && s <= kMaxSpacing))
        return false;
    return StoreOutlineDouble(charSpacing, kPropArcTextSpacing, s, false);
}

bool VzDbArcText::SetAlign(int32_t a) {
    if (a < kAlignLeft || a > kAlignRight || a == align)
        return false;
    const int32_t old = align;
    align = a;
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Int(kPropArcTextAlign, old, a));
    return true;
}

// A null style is accepted and leaves the text without one. False means either no change or a
// style that is not in this drawing's table.
bool VzDbArcText::SetStyle(VzDbTextStyle* style) {
    if (style == style_)
        return false;
    // Only a style of this entity's drawing: one of another drawing could be freed under it.
    VzDrawing* drawing = GetDrawing();
    if (style && (!drawing || !drawing->TextStyles().IsMember(style)))
        return false;
    // The old id has to be read before StoreStyle replaces style_. Id 0 stands for no style, and
    // ReplayUndo reads it back that way.
    const int64_t oldId = style_ ? static_cast<int64_t>(style_->key) : 0;
    const int64_t newId = style ? static_cast<int64_t>(style->key) : 0;
    StoreStyle(style);
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Int64(kPropArcTextStyle, oldId, newId));
    return true;
}

bool VzDbArcText::SetStyleByName(std::u16string_view name) {
    VzDbTextStyle* style = TextStyleByName(*this, name);
    if (!style)
        return false;
    // The result is not passed on, since SetStyle returns false when the named style is already in
    // use. False from here therefore means that the name found no style.
    SetStyle(style);
    return true;
}

bool VzDbArcText::SetStyleBySerial(uint64_t serial) {
    VzDbTextStyle* style = TextStyleBySerial(*this, serial);
    if (!style)
        return false;
    SetStyle(style);
    return true;
}

// The comparison uses the text as PrintableText leaves it, so input that reduces to the stored
// text makes no change and no undo step. Unlike the other setters, this one answers true for an
// unchanged value.
bool VzDbArcText::SetText(std::u16string_view text) {
    std::u16string kept = PrintableText(text, kMaxChars);
    if (kept == text_)
        return true;
    if (NotificationsSuppressed()) {
        text_ = std::move(kept);
        return true;
    }
    std::u16string old = std::move(text_);
    text_ = std::move(kept);
    MarkChanged();
    ReportChanges(VzPropChanges().Text(kPropArcTextText, old, text_));
    return true;
}

// Call this after the edit with a snapshot taken before it. The height is included because Scale
// can turn a by-style height into an own one: with factor 2 and a style height of 2.5 it goes from
// 0 to 5, and undo must bring back the 0.
void VzDbArcText::NotifyGeomChange(const GeomRecord& before) {
    if (NotificationsSuppressed())
        return;
    MarkChanged();
    // Every value a geometry edit may change is reported, so that undo of the edit alone restores it.
    ReportChanges(VzPropChanges()
                      .Double(kPropArcTextXCen, before.cx, centre.x)
                      .Double(kPropArcTextYCen, before.cy, centre.y)
                      .Double(kPropArcTextRadius, before.radius, radius)
                      .Double(kPropArcTextAngle, before.angle, angle)
                      .Double(kPropArcTextHeight, before.height, height)
                      .Bool(kPropArcTextClockwise, before.clockwise != 0, clockwise));
}

// ---- undo ----

bool VzDbArcText::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // The type is tested first because the cast below is unchecked.
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return r.propId == kPropArcTextText && SetText(r.Text(redo));
    switch (r.propId) {
    case kPropArcTextXCen:
        return SetCenterX(r.DoubleValue(redo));
    case kPropArcTextYCen:
        return SetCenterY(r.DoubleValue(redo));
    case kPropArcTextRadius: {
        // Every radius the entity has held goes back, also one a file gave below the setter's limit.
        const double value = r.DoubleValue(redo);
        return value > 0.0 && StoreOutlineDouble(radius, kPropArcTextRadius, value, false);
    }
    case kPropArcTextAngle:
        // Stored directly rather than through SetAngle, so an angle that Load took from a file
        // without normalising goes back exactly as it was.
        return StoreOutlineDouble(angle, kPropArcTextAngle, r.DoubleValue(redo), false);
    case kPropArcTextHeight:
        // This bypasses SetHeight's lower limit, so a negative height read from a file can also
        // return.
        return StoreOutlineDouble(height, kPropArcTextHeight, r.DoubleValue(redo), false);
    case kPropArcTextWidth:
        return SetWidthFactor(r.DoubleValue(redo));
    case kPropArcTextSpacing:
        return SetCharSpacing(r.DoubleValue(redo));
    case kPropArcTextAlign:
        return SetAlign(static_cast<int32_t>(r.IntValue(redo)));
    case kPropArcTextClockwise:
        return SetClockwise(r.IntValue(redo) != 0);
    case kPropArcTextStyle: {
        // The record keeps the styles' ids; a style removed since cannot come back.
        const uint64_t id = static_cast<uint64_t>(r.IntValue(redo));
        VzDrawing* drawing = GetDrawing();
        auto* style =
            id != 0 && drawing ? static_cast<VzDbTextStyle*>(drawing->TextStyles().FindRecordById(id)) : nullptr;
        // A missing style is a failure only if the record named one; id 0 goes on to SetStyle as
        // null and clears the style.
        if (id != 0 && !style)
            return false;
        return SetStyle(style);
    }
    default:
        return false;
    }
}
