// The multi-line text's setters, the change report of its geometry and the undo replay of its properties.
// Every value that shapes the layout marks the text changed, also in a quiet block, so the next update
// lays it out again.
#include <cmath>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/text_style.h"
#include "database/undo.h"
#include "entities/text/mtext.h"
#include "entities/text/text_style_ref.h"
#include "foundation/geometry/angles.h"

// Shared last step for the numeric layout parameters. It refuses NaN and infinities but knows no
// ranges, so each setter checks its own range first; ReplayUndo calls it directly to get past
// those checks. An equal value succeeds without a mark or a report.
bool VzDbMText::StoreLayoutDouble(double& slot, int32_t propId, double value) {
    if (!std::isfinite(value))
        return false;
    if (value == slot)
        return true;
    if (NotificationsSuppressed()) {
        // In a quiet block the value is stored and marked for layout, but no change is reported.
        slot = value;
        MarkChanged();
        return true;
    }
    return StoreOutlineDouble(slot, propId, value, false);
}

bool VzDbMText::SetText(std::u16string_view text) {
    // The old text is compared with what was stored, not with the argument, since the base setter
    // drops control characters and cuts long texts. Setting "a", tab, "b" over "ab" therefore
    // reports nothing, though the text is still marked changed.
    const std::u16string old = Text();
    VzMText::SetText(text);
    MarkChanged();
    if (Text() != old)
        ReportChanges(VzPropChanges().Text(kPropMTextText, old, Text()));
    return true;
}

bool VzDbMText::SetStyle(VzDbTextStyle* style) {
    if (!style)
        return false;
    // A text inside a drawing takes only styles of that drawing's own table; a text without a
    // drawing skips this test.
    if (VzDrawing* drawing = GetDrawing(); drawing && !drawing->TextStyles().IsMember(style))
        return false;
    if (style == textStyle)
        return true;
    // Read before AttachStyle replaces the pointer; 0 stands for no style. The report carries ids
    // rather than pointers, and ReplayUndo finds the style again through SetStyleById.
    const int64_t oldId = textStyle ? static_cast<int64_t>(textStyle->GetId()) : 0;
    AttachStyle(style);
    ReportChanges(VzPropChanges().Int64(kPropMTextStyle, oldId, static_cast<int64_t>(style->GetId())));
    return true;
}

bool VzDbMText::SetStyleByName(std::u16string_view name) {
    VzDbTextStyle* style = TextStyleByName(*this, name);
    return style && SetStyle(style);
}

// Fails without a drawing, as there is no table to search, and when the id finds no record.
bool VzDbMText::SetStyleById(uint64_t id) {
    VzDrawing* drawing = GetDrawing();
    auto* style = drawing ? static_cast<VzDbTextStyle*>(drawing->TextStyles().FindRecordById(id)) : nullptr;
    return style && SetStyle(style);
}

bool VzDbMText::SetAlign(int32_t value) {
    // The range is checked before the cast to uint8_t, which would turn 256 into a valid 0.
    if (value < 0 || value > 8)
        return false;
    if (value == alignment)
        return true;
    const int32_t old = alignment;
    alignment = static_cast<uint8_t>(value);
    MarkChanged();
    ReportChanges(VzPropChanges().Int(kPropMTextAlign, old, value));
    return true;
}

bool VzDbMText::SetMirror(bool on) {
    const bool was = mirror != 0;
    if (was == on)
        return true;
    mirror = on ? 1 : 0;
    MarkChanged();
    ReportChanges(VzPropChanges().Bool(kPropMTextMirror, was, on));
    return true;
}

// Both coordinates change in one step, so they share one report. The snapshot has to be taken
// before the assignment, because EndTransform needs the old values.
bool VzDbMText::SetPosition(const CGePoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    if (p.x == position.x && p.y == position.y)
        return true;
    const GeomRecord before = Snapshot();
    position = p;
    EndTransform(before);
    return true;
}

bool VzDbMText::SetCharHeight(double value) {
    // 0 is valid and selects the style's height. NaN fails this comparison; infinity passes it and
    // is refused by StoreLayoutDouble.
    return value >= 0.0 && StoreLayoutDouble(height, kPropMTextHeight, value);
}

bool VzDbMText::SetWidthFactor(double value) {
    // 0 selects the style's factor and bypasses the range. Writing the range test negated makes
    // NaN fail too.
    if (value != 0.0 && !(value >= kMinWidthFactor && value <= kMaxWidthFactor))
        return false;
    return StoreLayoutDouble(widthFactor, kPropMTextWidthFactor, value);
}

bool VzDbMText::SetRotation(double value) {
    if (!std::isfinite(value))
        return false;
    // Normalised before the comparison, so an angle that normalises to the stored one counts as no
    // change.
    const double r = NormalizeAngle(value);
    if (r == rotation)
        return true;
    const GeomRecord before = Snapshot();
    StoreRotation(r);
    EndTransform(before);
    return true;
}

bool VzDbMText::SetOblique(double value) {
    return std::fabs(value) <= kMaxOblique && StoreLayoutDouble(oblique, kPropMTextOblique, value);
}

bool VzDbMText::SetWrapWidth(double value) {
    // 0 turns wrapping off, and so does a width not above width factor x height: 2 at factor 1 and
    // height 2.5 breaks no line.
    return value >= 0.0 && StoreLayoutDouble(wrapWidth, kPropMTextWrapWidth, value);
}

bool VzDbMText::SetLineSpacing(double value) {
    return value >= kMinLineSpacing && value <= kMaxLineSpacing && StoreLayoutDouble(lineSpacing, kPropMTextLineSpacing, value);
}

bool VzDbMText::SetCharSpacing(double value) {
    return value >= 0.0 && value <= kMaxCharSpacing && StoreLayoutDouble(charSpacing, kPropMTextCharSpacing, value);
}

// Ends a change of position or rotation once the new values are stored: in a quiet block the text
// is only marked, otherwise the change is reported as well.
void VzDbMText::EndTransform(const GeomRecord& before) {
    if (NotificationsSuppressed())
        MarkChanged();
    else
        NotifyGeometryChange(before);
}

void VzDbMText::NotifyGeometryChange(const GeomRecord& b) {
    // The extents follow the insertion point and the rotation, so every geometry change is laid out again.
    MarkChanged();
    // Old values come from the snapshot and new ones from the members, so the members must already
    // be updated. Height, wrap width and mirroring are included although SetPosition and
    // SetRotation leave them alone.
    ReportChanges(VzPropChanges()
                      .Double(kPropMTextPosX, b.px, position.x)
                      .Double(kPropMTextPosY, b.py, position.y)
                      .Double(kPropMTextHeight, b.height, height)
                      .Double(kPropMTextWrapWidth, b.wrapWidth, wrapWidth)
                      .Double(kPropMTextRotation, b.rotation, rotation)
                      .Bool(kPropMTextMirror, b.mirror != 0, mirror != 0));
}

// ---- undo ----

bool VzDbMText::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // This test is what makes the cast below valid.
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    // The only text property is the text itself; a text record with another id is refused.
    if (r.IsText())
        return r.propId == kPropMTextText && SetText(r.Text(redo));
    const double value = r.DoubleValue(redo);
    // Every value the text has held goes back, also one the setters would refuse (a file's).
    auto restore = [&](double& slot) { return StoreLayoutDouble(slot, r.propId, value); };
    // Style, alignment, mirroring, position and rotation go through their setters, checks
    // included. The values passed to `restore` skip the range checks, but must still be finite.
    switch (r.propId) {
    case kPropMTextStyle: return SetStyleById(static_cast<uint64_t>(r.IntValue(redo)));
    case kPropMTextAlign: return SetAlign(static_cast<int32_t>(r.IntValue(redo)));
    case kPropMTextMirror: return SetMirror(r.IntValue(redo) != 0);
    case kPropMTextPosX: return SetPosX(value);
    case kPropMTextPosY: return SetPosY(value);
    case kPropMTextRotation: return SetRotation(value);
    case kPropMTextHeight: return restore(height);
    case kPropMTextWidthFactor: return restore(widthFactor);
    case kPropMTextOblique: return restore(oblique);
    case kPropMTextWrapWidth: return restore(wrapWidth);
    case kPropMTextLineSpacing: return restore(lineSpacing);
    case kPropMTextCharSpacing: return restore(charSpacing);
    default: return false;
    }
}
