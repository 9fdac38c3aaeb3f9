// The barcode's property setters and their undo replay. Every setter marks the barcode changed, so that the
// next recompute encodes the symbol again; the change is reported unless the block is quiet.
#include <cmath>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/text_style.h"
#include "database/undo.h"
#include "entities/barcode/barcode_entity.h"
#include "entities/text/text_style_ref.h"
#include "foundation/geometry/angles.h"

// Checks new property values, stores them and reports the old and new value, with StoreDouble as
// the common path for the floating-point members. It returns false and leaves the slot alone when
// the value is equal or not finite, so setters with a range check of their own ignore that result
// and return true for an unchanged value. The old value is read before the slot is overwritten,
// because the report needs both. ReplayUndo sends recorded values back through the same setters,
// except for width and height, which it stores directly.
bool VzDbBarcode::StoreDouble(double& slot, int32_t propId, double value) {
    if (slot == value || !std::isfinite(value))
        return false;
    const double old = slot;
    slot = value;
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Double(propId, old, value));
    return true;
}

// The result tells only whether x was finite; an unchanged coordinate also returns true.
bool VzDbBarcode::SetCenterX(double x) {
    StoreDouble(geom_.cx, VZ_PROP_BARC_XCEN, x);
    return std::isfinite(x);
}

bool VzDbBarcode::SetCenterY(double y) {
    StoreDouble(geom_.cy, VZ_PROP_BARC_YCEN, y);
    return std::isfinite(y);
}

void VzDbBarcode::SetCenter(const CGePoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || (p.x == geom_.cx && p.y == geom_.cy))
        return;
    // The former geometry is kept so that a move along both axes is reported once, as a change of
    // placement. Calling SetCenterX and SetCenterY instead would report each axis separately.
    const VzBarcodeGeom before = geom_;
    geom_.cx = p.x;
    geom_.cy = p.y;
    MarkChanged();
    if (!NotificationsSuppressed())
        NotifyPlacementChange(before);
}

bool VzDbBarcode::SetWidth(double w) {
    // The negated comparison also rejects NaN; infinity passes it and needs the second test.
    if (!(w > kMinSize) || !std::isfinite(w))
        return false;
    if (w == geom_.width)
        return true;
    // The height must be scaled while geom_.width still holds the old width. A 40 by 20 symbol set
    // to width 60 gets the height 20 * 60 / 40 = 30, and only then is the new width stored.
    if (Is2D())
        geom_.height *= w / geom_.width;  // follows, without a change record of its own
    StoreDouble(geom_.width, VZ_PROP_BARC_WIDTH, w);
    return true;
}

bool VzDbBarcode::SetHeight(double h) {
    if (!(h > kMinSize) || !std::isfinite(h))
        return false;
    if (h == geom_.height)
        return true;
    // Mirrors SetWidth: the width is scaled first, while the old height is still there to divide
    // by, and only the height is reported.
    if (Is2D())
        geom_.width *= h / geom_.height;
    StoreDouble(geom_.height, VZ_PROP_BARC_HEIGHT, h);
    return true;
}

// The angle is normalised before StoreDouble compares it, so one that normalises to the current
// rotation causes no change and no report.
void VzDbBarcode::SetRotation(double angle) {
    if (std::isfinite(angle))
        StoreDouble(geom_.rotation, VZ_PROP_BARC_ROTATION, NormalizeAngle(angle));
}

bool VzDbBarcode::SetType(int64_t code) {
    // Must be read before the base class call, which takes over the new code; both the equality
    // test and the report need the former one.
    const int64_t old = typeCode;
    if (!CGeBarcode::SetType(code))
        return false;
    if (code == old)
        return true;
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Int(VZ_PROP_BARC_TYPE, static_cast<int32_t>(old), static_cast<int32_t>(code)));
    return true;
}

// Characters below 32 are dropped before they count towards the limit: a tab between AB and C
// gives ABC, of length 3. The comparison uses the filtered text, so input that differs from the
// stored code only by such characters changes nothing.
void VzDbBarcode::SetCode(std::u16string_view value) {
    std::u16string kept;
    kept.reserve(std::min(value.size(), kMaxCodeChars) + 16);
    for (char16_t c : value) {
        if (kept.size() >= kMaxCodeChars)
            break;
        if (c >= 32)
            kept.push_back(c);
    }
    if (kept == text)
        return;
    const std::u16string old = text;
    text = std::move(kept);
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Text(VZ_PROP_BARC_CODE, old, text));
}

bool VzDbBarcode::SetWideRatio(double r) {
    // Both bounds are valid, and NaN fails the test. The text height, width factor and spacing
    // below are checked in the same way.
    if (!(r >= 2.0 && r <= 3.0))
        return false;
    StoreDouble(wideRatio, VZ_PROP_BARC_WIDERATIO, r);
    return true;
}

bool VzDbBarcode::SetQuietZone(double q) {
    // Zero is allowed here and for the offset, unlike for the sizes.
    if (!(q >= 0.0) || !std::isfinite(q))
        return false;
    StoreDouble(quietZone, VZ_PROP_BARC_QZONE, q);
    return true;
}

bool VzDbBarcode::SetOffset(double d) {
    if (!(d >= 0.0) || !std::isfinite(d))
        return false;
    StoreDouble(offset, VZ_PROP_BARC_OFFSET, d);
    return true;
}

void VzDbBarcode::SetInvert(bool on) {
    if (invert == on)
        return;
    invert = on;
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Bool(VZ_PROP_BARC_INVERT, !on, on));
}

// The argument is true to hide the text, and the report has the same sense: hiding a shown text is
// reported as a change from false to true.
void VzDbBarcode::SetShowText(bool hidden) {
    if ((textHidden_ != 0) == hidden)
        return;
    textHidden_ = hidden ? 1 : 0;
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Bool(VZ_PROP_BARC_SHOWTEXT, !hidden, hidden));
}

bool VzDbBarcode::SetTextStyle(VzDbTextStyle* style) {
    if (!style)
        return false;
    if (style == style_)
        return true;
    // Taken before AttachStyle replaces style_, with 0 for no style. The report carries record
    // ids, not serials, and ReplayUndo looks the style up by that id.
    const int64_t oldId = style_ ? static_cast<int64_t>(style_->GetId()) : 0;
    AttachStyle(style);
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Int64(VZ_PROP_BARC_TEXTSTYLE, oldId, static_cast<int64_t>(style->GetId())));
    return true;
}

bool VzDbBarcode::SetTextStyleByName(std::u16string_view name) {
    VzDbTextStyle* style = TextStyleByName(*this, name);
    return style && SetTextStyle(style);
}

// When no style is found, the current one stays and the result is false.
bool VzDbBarcode::SetTextStyleBySerial(uint64_t serial) {
    VzDbTextStyle* style = TextStyleBySerial(*this, serial);
    return style && SetTextStyle(style);
}

bool VzDbBarcode::SetTextHeight(double ratio) {
    if (!(ratio >= 0.1 && ratio <= 0.5))
        return false;
    StoreDouble(textHeight_, VZ_PROP_BARC_TEXTHEIGHT, ratio);
    return true;
}

bool VzDbBarcode::SetTextWidthFactor(double factor) {
    if (!(factor >= 0.2 && factor <= 3.0))
        return false;
    StoreDouble(textWidth_, VZ_PROP_BARC_TEXT_W, factor);
    return true;
}

bool VzDbBarcode::SetTextCharSpacing(double spacing) {
    if (!(spacing >= 0.0 && spacing <= 2.0))
        return false;
    StoreDouble(charSpacing_, VZ_PROP_BARC_TEXT_CSPACE, spacing);
    return true;
}

// The range matches the three alignment choices of the property row, from 0 for left to 2 for
// right.
bool VzDbBarcode::SetTextAlign(int32_t align) {
    if (align < 0 || align > 2)
        return false;
    if (align == textAlign_)
        return true;
    const int32_t old = textAlign_;
    textAlign_ = align;
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Int(VZ_PROP_BARC_TEXT_ALIGN, old, align));
    return true;
}

bool VzDbBarcode::SetEcLevel(int64_t level) {
    if (level == ecLevel)
        return true;
    const int64_t old = ecLevel;
    ecLevel = level;
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(
            VzPropChanges().Int(VZ_PROP_BARC_ECLEVEL, static_cast<int32_t>(old), static_cast<int32_t>(level)));
    return true;
}

// ---- undo ----

bool VzDbBarcode::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // This test must come before the cast below, since static_cast does not check the record's
    // real type.
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText()) {
        if (r.propId != VZ_PROP_BARC_CODE)
            return false;
        SetCode(r.Text(redo));
        return true;
    }
    switch (r.propId) {
    // Sizes come back exactly as recorded: the two-dimensional coupling of the setters would change the
    // other size, which has its own record (or none, when it only followed).
    case VZ_PROP_BARC_WIDTH:
    case VZ_PROP_BARC_HEIGHT: {
        const double value = r.DoubleValue(redo);
        // A recorded size has to pass the same minimum as in the setters; NaN fails it too.
        if (!(value > kMinSize))
            return false;
        StoreDouble(r.propId == VZ_PROP_BARC_WIDTH ? geom_.width : geom_.height, r.propId, value);
        return true;
    }
    case VZ_PROP_BARC_XCEN: SetCenterX(r.DoubleValue(redo)); return true;
    case VZ_PROP_BARC_YCEN: SetCenterY(r.DoubleValue(redo)); return true;
    case VZ_PROP_BARC_ROTATION: SetRotation(r.DoubleValue(redo)); return true;
    case VZ_PROP_BARC_TYPE: SetType(r.IntValue(redo)); return true;
    case VZ_PROP_BARC_WIDERATIO: SetWideRatio(r.DoubleValue(redo)); return true;
    case VZ_PROP_BARC_QZONE: SetQuietZone(r.DoubleValue(redo)); return true;
    case VZ_PROP_BARC_OFFSET: SetOffset(r.DoubleValue(redo)); return true;
    case VZ_PROP_BARC_INVERT: SetInvert(r.IntValue(redo) != 0); return true;
    case VZ_PROP_BARC_SHOWTEXT: SetShowText(r.IntValue(redo) != 0); return true;
    case VZ_PROP_BARC_TEXTHEIGHT: SetTextHeight(r.DoubleValue(redo)); return true;
    case VZ_PROP_BARC_TEXT_W: SetTextWidthFactor(r.DoubleValue(redo)); return true;
    case VZ_PROP_BARC_TEXT_CSPACE: SetTextCharSpacing(r.DoubleValue(redo)); return true;
    case VZ_PROP_BARC_TEXT_ALIGN: SetTextAlign(static_cast<int32_t>(r.IntValue(redo))); return true;
    case VZ_PROP_BARC_ECLEVEL: SetEcLevel(r.IntValue(redo)); return true;
    case VZ_PROP_BARC_TEXTSTYLE: {
        // If the drawing or the recorded style is no longer there, the current style stays, and
        // the record still counts as handled.
        VzDrawing* drawing = GetDrawing();
        auto* style = drawing ? static_cast<VzDbTextStyle*>(drawing->TextStyles().FindRecordById(
                                    static_cast<uint64_t>(r.IntValue(redo))))
                              : nullptr;
        if (style)
            SetTextStyle(style);
        return true;
    }
    default:
        return false;
    }
}
