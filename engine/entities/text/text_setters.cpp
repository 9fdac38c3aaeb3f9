// The text's setters, the change report of its geometry and the undo replay of its properties.
#include <cmath>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/text_style.h"
#include "database/undo.h"
#include "entities/text/text.h"
#include "entities/text/text_style_ref.h"
#include "foundation/geometry/angles.h"

namespace {

// Changes the text's values: a setter checks its input, stores it and reports old and new value
// together, and a refused value leaves the text as it was. Point edits take a snapshot before
// writing, and NotifyGeometryChange sets it against the current values. ReplayUndo sends recorded
// values back through the same setters, apart from four numeric ones that skip the limits and need
// only be finite.
bool IsAlign(int32_t value) { return (value >= 0 && value <= 8) || value == 11 || value == 12; }

}  // namespace

bool VzDbText::SetText(std::u16string_view text) {
    // The old text has to be copied before StoreText overwrites it. The test further down compares
    // it with what was actually stored, not with the argument.
    const std::u16string old = text_;
    StoreText(text);
    // The display text is rebuilt by Update, so the text is marked changed even in a quiet block.
    if (text_ != old)
        ReportChanges(VzPropChanges().Text(kPropTextText, old, text_));
    return true;
}

bool VzDbText::SetStyle(VzDbTextStyle* style) {
    if (!style)
        return false;
    // A text in a drawing takes only styles from that drawing's own table. A text without a
    // drawing skips this test.
    if (VzDrawing* drawing = GetDrawing(); drawing && !drawing->TextStyles().IsMember(style))
        return false;
    if (style == style_)
        return true;
    // Flags and style id are saved before either changes, because the new style may clear both
    // flags. An old id of 0 stands for having had no style.
    const uint8_t oldFlags = textFlags;
    const int64_t oldId = style_ ? static_cast<int64_t>(style_->GetId()) : 0;
    // A system font draws neither backward nor upside down.
    if (style->windowsFont)
        textFlags &= static_cast<uint8_t>(~(kFlagUpsideDown | kFlagBackward));
    AttachStyle(style);
    // Flags and style go into one report, so the flags cleared by a system font are recorded along
    // with the style that cleared them.
    ReportChanges(VzPropChanges()
                      .Bool(kPropTextUpsideDown, oldFlags & kFlagUpsideDown, textFlags & kFlagUpsideDown)
                      .Bool(kPropTextBackward, oldFlags & kFlagBackward, textFlags & kFlagBackward)
                      .Int64(kPropTextStyle, oldId, static_cast<int64_t>(style->GetId())));
    return true;
}

bool VzDbText::SetStyleByName(std::u16string_view name) {
    VzDbTextStyle* style = TextStyleByName(*this, name);
    return style && SetStyle(style);
}

bool VzDbText::SetStyleById(uint64_t id) {
    VzDrawing* drawing = GetDrawing();
    // The id is looked up afresh in the text's drawing. Undo replay relies on this: an id that
    // finds no style answers false.
    auto* style = drawing ? static_cast<VzDbTextStyle*>(drawing->TextStyles().FindRecordById(id)) : nullptr;
    return style && SetStyle(style);
}

bool VzDbText::SetAlign(int32_t value) {
    // Codes 0 to 8, 11 and 12 pass; 9 and 10 are refused, as are negative codes and those above
    // 12.
    if (!IsAlign(value))
        return false;
    StoreByteValue(align, kPropTextAlign, value);
    return true;
}

// The numeric setters: a value out of range is refused (false); an equal one is taken without a report.
bool VzDbText::SetHeight(double value) {
    // Written as a negated comparison because NaN fails every ordered comparison and is refused
    // that way. Infinity would pass the minimum, so it needs the second test.
    if (!(value >= kMinHeight) || !std::isfinite(value))
        return false;
    return value == height || StoreOutlineDouble(height, kPropTextHeight, value, false);
}

bool VzDbText::SetWidthFactor(double value) {
    // Zero is let through although it lies outside the range. NaN differs from zero and fails the
    // range test, so it is refused.
    if (value != 0.0 && !(value >= kMinWidthFactor && value <= kMaxWidthFactor))
        return false;
    return value == widthFactor || StoreOutlineDouble(widthFactor, kPropTextWidthFactor, value, false);
}

bool VzDbText::SetRotation(double value) {
    if (!std::isfinite(value))
        return false;
    // The angle is normalized before it is compared, since that is the form stored. An input that
    // normalizes to the angle already held returns true without a report.
    const double r = NormalizeAngle(value);
    return r == rotation || StoreOutlineDouble(rotation, kPropTextRotation, r, false);
}

bool VzDbText::SetOblique(double value) {
    // The limit applies equally to both directions of slant, and the negated test also refuses
    // NaN.
    if (!(std::fabs(value) <= kMaxOblique))
        return false;
    return value == oblique || StoreOutlineDouble(oblique, kPropTextOblique, value, false);
}

bool VzDbText::SetCharSpacing(double value) {
    if (!(value >= 0.0 && value <= kMaxCharSpacing))
        return false;
    return value == charSpacing || StoreOutlineDouble(charSpacing, kPropTextCharSpacing, value, false);
}

bool VzDbText::StorePoint(CGePoint& slot, const CGePoint& p, bool originFollows) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    if (p.x == slot.x && p.y == slot.y)
        return true;
    // The snapshot must come before origin and slot are written, or the old values for the report
    // are lost.
    const GeomRecord before = Snapshot();
    // The origin moves by the same distance as the point, which must be worked out while slot
    // still holds the old value. With slot.x 10, origin.x 8 and p.x 15, the origin goes to 13 and
    // stays 2 to the left.
    if (originFollows)
        origin = CGePoint{origin.x + p.x - slot.x, origin.y + p.y - slot.y};
    slot = p;
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
    return true;
}

bool VzDbText::SetPosition(const CGePoint& p) { return StorePoint(position, p, true); }

bool VzDbText::SetAlignPoint(const CGePoint& p) { return StorePoint(alignPoint, p, false); }

bool VzDbText::StoreFlag(uint8_t bit, int32_t propId, bool on) {
    const bool was = (textFlags & bit) != 0;
    if (was == on)
        return true;
    // The operands are widened to int, so the result is cast back to eight bits. Only the given
    // bit changes; the other flags keep their state.
    textFlags = static_cast<uint8_t>(on ? (textFlags | bit) : (textFlags & ~bit));
    MarkChanged();
    ReportChanges(VzPropChanges().Bool(propId, was, on));
    return true;
}

bool VzDbText::SetUpsideDown(bool on) { return StoreFlag(kFlagUpsideDown, kPropTextUpsideDown, on); }

bool VzDbText::SetBackward(bool on) { return StoreFlag(kFlagBackward, kPropTextBackward, on); }

// The label offsets are drawn by the view only: marked changed, never reported.
bool VzDbText::SetLabelOffsetX(int32_t value) { return StoreLabelOffset(labelDx, value); }

bool VzDbText::SetLabelOffsetY(int32_t value) { return StoreLabelOffset(labelDy, value); }

bool VzDbText::StoreLabelOffset(int32_t& slot, int32_t value) {
    // Both limits are themselves allowed. An equal value is not filtered out, so it marks the text
    // changed again.
    if (value < -kMaxLabelOffset || value > kMaxLabelOffset)
        return false;
    slot = value;
    MarkChanged();
    return true;
}

void VzDbText::NotifyGeometryChange(const GeomRecord& b) {
    MarkChanged();
    // The upside-down flag is reported with the geometry because mirroring flips it together with
    // position and rotation.
    ReportChanges(VzPropChanges()
                      .Double(kPropTextPosX, b.px, position.x)
                      .Double(kPropTextPosY, b.py, position.y)
                      .Double(kPropTextAlignX, b.ax, alignPoint.x)
                      .Double(kPropTextAlignY, b.ay, alignPoint.y)
                      .Double(kPropTextHeight, b.height, height)
                      .Double(kPropTextWidthFactor, b.widthFactor, widthFactor)
                      .Double(kPropTextRotation, b.rotation, rotation)
                      .Bool(kPropTextUpsideDown, b.flags & kFlagUpsideDown, textFlags & kFlagUpsideDown));
}

// ---- undo ----

bool VzDbText::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    // The cast is valid only because the record type was checked just above.
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    // Text records are settled here, so the code below deals with numeric values only. A text
    // value for another property is refused.
    if (r.IsText())
        return r.propId == kPropTextText && SetText(r.Text(redo));
    const double value = r.DoubleValue(redo);
    switch (r.propId) {
    // Style, alignment and the two flags are read as integers; the double read above is not used
    // for them.
    case kPropTextStyle: return SetStyleById(static_cast<uint64_t>(r.IntValue(redo)));
    case kPropTextAlign: return SetAlign(static_cast<int32_t>(r.IntValue(redo)));
    case kPropTextPosX: return SetPosX(value);
    case kPropTextPosY: return SetPosY(value);
    case kPropTextAlignX: return SetAlignX(value);
    case kPropTextAlignY: return SetAlignY(value);
    case kPropTextRotation: return SetRotation(value);
    case kPropTextUpsideDown: return SetUpsideDown(r.IntValue(redo) != 0);
    case kPropTextBackward: return SetBackward(r.IntValue(redo) != 0);
    // Every value the text has held goes back, also one the setters would refuse (a file's, or a height
    // or width factor derived by the aligned and fit alignments).
    case kPropTextHeight: return std::isfinite(value) && (value == height || StoreOutlineDouble(height, r.propId, value, false));
    // The limits are skipped, but a value that is not finite is still refused, and an equal one
    // succeeds without a second report.
    case kPropTextWidthFactor:
        return std::isfinite(value) && (value == widthFactor || StoreOutlineDouble(widthFactor, r.propId, value, false));
    case kPropTextOblique:
        return std::isfinite(value) && (value == oblique || StoreOutlineDouble(oblique, r.propId, value, false));
    case kPropTextCharSpacing:
        return std::isfinite(value) && (value == charSpacing || StoreOutlineDouble(charSpacing, r.propId, value, false));
    default: return false;
    }
}
