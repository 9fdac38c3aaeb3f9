// The attribute definition's setters, transforms, change notification and undo replay.
//
// Every setter answers whether it took the value: false only for a refused one (an equal value is taken and
// changes nothing). A change is stored, marked and reported last (VzDbEntity::ReportChanges); in a quiet
// block the placement values are stored without a mark or a report, while texts, flags and the style are
// always marked.
#include <cmath>

#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/notify.h"
#include "database/text_style.h"
#include "database/undo.h"
#include "entities/text/attdef.h"
#include "entities/text/text_placement_edit.h"
#include "entities/text/text_style_ref.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/polyline.h"

namespace {

// The placement values of a snapshot that differ from the definition's, in their reporting order.
VzPropChanges AttdefPlacementChanges(const VzDbAttdef::GeomRecord& was, const VzDbAttdef& now) {
    VzPropChanges changes;
    // The order of the chain is the order of the report. Each coordinate has an entry of its own
    // because ReplayUndo puts back one property id at a time.
    changes.Double(kPropAttdefPosX, was.px, now.position.x)
        .Double(kPropAttdefPosY, was.py, now.position.y)
        .Double(kPropAttdefAlignX, was.ax, now.alignPoint.x)
        .Double(kPropAttdefAlignY, was.ay, now.alignPoint.y)
        .Double(kPropAttdefHeight, was.height, now.height)
        .Double(kPropAttdefWidth, was.widthFactor, now.widthFactor)
        .Double(kPropAttdefRotation, was.rotation, now.rotation);
    return changes;
}

// Returns the geometry by value, so a transform can change the entity freely and still compare
// against the state before it.
VzDbAttdef::GeomRecord AttdefSnapshot(const VzDbAttdef& a) {
    VzDbAttdef::GeomRecord r{};
    a.GetGeom(&r, sizeof r);
    return r;
}

}  // namespace

// ---- texts, flags and the style ----

bool VzDbAttdef::StoreText(std::u16string& slot, int32_t propId, std::u16string text) {
    // Shared by tag, prompt and value. The comparison is with the text in the form in which it
    // would be stored, so callers prepare it first.
    if (slot == text)
        return true;
    // The old text is moved out rather than copied, as the slot is overwritten at once; the report
    // still needs it.
    std::u16string old = std::move(slot);
    slot = std::move(text);
    MarkChanged();
    ReportChanges(VzPropChanges().Text(propId, old, slot));
    return true;
}

bool VzDbAttdef::SetTag(std::u16string_view text) {
    // The tag is normalized before StoreText compares it, so an input that normalizes to the
    // stored tag changes nothing.
    return StoreText(tag_, kPropAttdefTag, NormalizeAttribTag(KeptText(text)));
}

bool VzDbAttdef::SetPrompt(std::u16string_view text) { return StoreText(prompt_, kPropAttdefPrompt, KeptText(text)); }

bool VzDbAttdef::SetValue(std::u16string_view text) { return StoreText(value_, kPropAttdefValue, KeptText(text)); }

// Replaces the whole word and reports it as one property, while StoreAttFlag changes a single bit
// of the same word and reports that bit's own property.
bool VzDbAttdef::SetAttFlags(int32_t word) {
    if (word == attFlags)
        return true;
    const int32_t old = attFlags;
    attFlags = word;
    MarkChanged();
    ReportChanges(VzPropChanges().Int(kPropAttdefFlags, old, word));
    return true;
}

bool VzDbAttdef::StoreFlag(uint8_t& slot, uint8_t bit, int32_t propId, bool on) {
    // Both sides are compared as booleans, since the masked value is the bit itself and not 1.
    if (((slot & bit) != 0) == on)
        return true;
    // The operators work on int, hence the cast back to a byte. Other bits are kept: clearing bit
    // 2 in a slot of 6 leaves 4.
    slot = static_cast<uint8_t>(on ? slot | bit : slot & ~bit);
    MarkChanged();
    // An equal value has already returned, so the old state is certain to be the opposite of the
    // new one.
    ReportChanges(VzPropChanges().Bool(propId, !on, on));
    return true;
}

bool VzDbAttdef::StoreAttFlag(int32_t bit, int32_t propId, bool on) {
    if (((attFlags & bit) != 0) == on)
        return true;
    attFlags = on ? attFlags | bit : attFlags & ~bit;
    MarkChanged();
    // Reported under the toggle's id and not kPropAttdefFlags, so undoing it touches this bit
    // alone and leaves later changes to other bits in place.
    ReportChanges(VzPropChanges().Bool(propId, !on, on));
    return true;
}

bool VzDbAttdef::SetUpsideDown(bool on) { return StoreFlag(textFlags, kFlagUpsideDown, kPropAttdefUpsideDown, on); }

bool VzDbAttdef::SetBackward(bool on) { return StoreFlag(textFlags, kFlagBackward, kPropAttdefBackward, on); }

bool VzDbAttdef::SetInvisible(bool on) { return StoreAttFlag(kAttInvisible, kPropAttdefInvisible, on); }

bool VzDbAttdef::SetLockPosition(bool on) { return StoreAttFlag(kAttLockPosition, kPropAttdefLock, on); }

bool VzDbAttdef::SetMultiline(bool on) { return StoreAttFlag(kAttMultiline, kPropAttdefMultiline, on); }

bool VzDbAttdef::SetStyle(VzDbTextStyle* style) {
    // Null is refused, so a definition that has a style cannot lose it through this setter. The
    // lookups by name, id and serial rely on this: one that finds nothing ends here as a refusal.
    if (!style)
        return false;
    if (style == style_)
        return true;
    // A system font draws neither mirrored nor flipped.
    VzEntityWatch watch(this);
    // The flags are cleared through their setters, before the style is stored, so each one that
    // was set is reported and can be undone by itself.
    if (style->windowsFont) {
        SetUpsideDown(false);
        // A report can lead to the entity's removal. The watch tells, and after that no member may
        // be touched, so the method leaves at once.
        if (!watch.Entity())
            return true;
        SetBackward(false);
        if (!watch.Entity())
            return true;
    }
    // Styles are reported by key, with 0 for none, and not by pointer; ReplayUndo finds the record
    // again through SetStyleById. The key has to be read before the reference is replaced.
    const int64_t oldId = style_ ? static_cast<int64_t>(style_->key) : 0;
    AssignRecordRef(style_, style);
    MarkChanged();
    ReportChanges(VzPropChanges().Int64(kPropAttdefStyle, oldId, static_cast<int64_t>(style->key)));
    return true;
}

bool VzDbAttdef::SetStyleByName(std::u16string_view name) {
    return SetStyle(TextStyleByName(*this, name));
}

bool VzDbAttdef::SetStyleById(uint64_t id) {
    VzDrawing* drawing = GetDrawing();
    // Without a drawing there is no style table to search, so the id is refused.
    return drawing && SetStyle(static_cast<VzDbTextStyle*>(drawing->TextStyles().FindRecordById(id)));
}

bool VzDbAttdef::SetStyleBySerial(uint64_t serial) {
    return SetStyle(TextStyleBySerial(*this, serial));
}

// ---- placement values ----

bool VzDbAttdef::SetAlign(int32_t value) {
    // The check comes first because StoreByteValue is handed the value without a further test
    // here, and its outcome is not looked at.
    if (!VzDbTextStyle::IsValidAlign(value))
        return false;
    StoreByteValue(align, kPropAttdefAlign, value);
    return true;
}

bool VzDbAttdef::SetPosition(const CGePoint& p) {
    // Refuses NaN and infinite coordinates, which would otherwise spread to the origin through the
    // sum below.
    if (!IsFinitePoint(p))
        return false;
    if (p.x == position.x && p.y == position.y)
        return true;
    const CGePoint old = position;
    position = p;
    // The origin moves by the same distance, also in a quiet block. With position (10, 5) and
    // origin (8, 5), a new position of (12, 9) puts the origin at (10, 9). The old position has to
    // be saved first for this.
    origin = CGePoint{origin.x + p.x - old.x, origin.y + p.y - old.y};
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Double(kPropAttdefPosX, old.x, p.x).Double(kPropAttdefPosY, old.y, p.y));
    return true;
}

// Goes through SetPosition with the other coordinate unchanged, so the origin follows along one
// axis only. Undoing a move in two steps, x and then y, therefore brings the origin back too.
bool VzDbAttdef::SetPosX(double x) { return SetPosition(CGePoint{x, position.y}); }

bool VzDbAttdef::SetPosY(double y) { return SetPosition(CGePoint{position.x, y}); }

bool VzDbAttdef::SetAlignPoint(const CGePoint& p) {
    if (!IsFinitePoint(p))
        return false;
    if (p.x == alignPoint.x && p.y == alignPoint.y)
        return true;
    // Unlike SetPosition, this leaves the origin where it is.
    const CGePoint old = alignPoint;
    alignPoint = p;
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Double(kPropAttdefAlignX, old.x, p.x).Double(kPropAttdefAlignY, old.y, p.y));
    return true;
}

bool VzDbAttdef::SetAlignX(double x) { return SetAlignPoint(CGePoint{x, alignPoint.y}); }

bool VzDbAttdef::SetAlignY(double y) { return SetAlignPoint(CGePoint{alignPoint.x, y}); }

bool VzDbAttdef::SetHeight(double value) {
    // NaN needs the explicit test: it is not less than kMinHeight and would pass the second one.
    if (!std::isfinite(value) || value < kMinHeight)
        return false;
    StoreOutlineDouble(height, kPropAttdefHeight, value, false);
    return true;
}

bool VzDbAttdef::SetWidthFactor(double value) {
    // 0 is let through outside the range because it stands for the style's width factor. The range
    // test is written as a negated "inside", so NaN is refused as well.
    if (value != 0.0 && !(value >= kMinWidthFactor && value <= kMaxWidthFactor))
        return false;
    StoreOutlineDouble(widthFactor, kPropAttdefWidth, value, false);
    return true;
}

bool VzDbAttdef::SetRotation(double angle) {
    if (!std::isfinite(angle))
        return false;
    // The angle is normalized first, so the value stored and reported is the normalized one.
    StoreOutlineDouble(rotation, kPropAttdefRotation, NormalizeAngle(angle), false);
    return true;
}

bool VzDbAttdef::SetOblique(double value) {
    // Bounds both directions of slant at once; the negated form also refuses NaN.
    if (!(std::fabs(value) <= kMaxOblique))
        return false;
    StoreOutlineDouble(oblique, kPropAttdefOblique, value, false);
    return true;
}

// Ends a transform: the new geometry has to be in place already, and `before` has to date from
// before the first change.
void VzDbAttdef::NotifyPlacementChange(const GeomRecord& before) {
    MarkChanged();
    ReportChanges(AttdefPlacementChanges(before, *this));
}

// ---- transforms ----

void VzDbAttdef::Move(const CGePoint& v) {
    // A zero or non-finite vector leaves the entity unmarked and gives no report.
    if ((v.x == 0.0 && v.y == 0.0) || !IsFinitePoint(v))
        return;
    // Taken first because the helper writes the new placement straight into this entity.
    const GeomRecord before = AttdefSnapshot(*this);
    MoveTextPlacement(*this, v);
    NotifyPlacementChange(before);
}

void VzDbAttdef::Scale(const CGePoint& base, double fx, double fy) {
    // A zero factor would give height 0, which means the style's height: nothing changes then.
    if ((fx == 1.0 && fy == 1.0) || fx == 0.0 || fy == 0.0 || !std::isfinite(fx) || !std::isfinite(fy))
        return;
    // Reached when at least one factor differs from 1, so scaling by 2 and 1 still counts as a
    // change.
    const GeomRecord before = AttdefSnapshot(*this);
    ScaleTextPlacement(*this, base, fx, fy);
    NotifyPlacementChange(before);
}

void VzDbAttdef::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0 || !std::isfinite(angle))
        return;
    const GeomRecord before = AttdefSnapshot(*this);
    RotateTextPlacement(*this, base, angle);
    NotifyPlacementChange(before);
}

void VzDbAttdef::Mirror(double x1, double y1, double x2, double y2) {
    const GeomRecord before = AttdefSnapshot(*this);
    MirrorTextPlacement(*this, CGeLine{x1, y1, x2, y2});
    MarkChanged();
    // Read after the mirroring, with the opposite reported as the old state. This rests on
    // MirrorTextPlacement turning the flag over on each call.
    const bool flipped = IsUpsideDown();
    // The flag joins the placement values in a single report, which is why NotifyPlacementChange
    // is not used here.
    ReportChanges(AttdefPlacementChanges(before, *this).Bool(kPropAttdefUpsideDown, !flipped, flipped));
}

// ---- undo ----

bool VzDbAttdef::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // The type has to be checked before the cast below. `redo` picks which of the record's two
    // values is put back, and the ordinary setters do the work, so a replayed value is checked,
    // marked and reported like any other.
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    // Text records are told apart first because they carry no number; a text record for any
    // property but these three is refused.
    if (r.IsText()) {
        switch (r.propId) {
        case kPropAttdefTag: return SetTag(r.Text(redo));
        case kPropAttdefPrompt: return SetPrompt(r.Text(redo));
        case kPropAttdefValue: return SetValue(r.Text(redo));
        default: return false;
        }
    }
    switch (r.propId) {
    case kPropAttdefFlags: return SetAttFlags(static_cast<int32_t>(r.IntValue(redo)));
    // The number is the key that SetStyle reported. A style that is no longer in the drawing's
    // table makes the replay answer false.
    case kPropAttdefStyle: return SetStyleById(static_cast<uint64_t>(r.IntValue(redo)));
    case kPropAttdefAlign: return SetAlign(static_cast<int32_t>(r.IntValue(redo)));
    case kPropAttdefPosX: return SetPosX(r.DoubleValue(redo));
    case kPropAttdefPosY: return SetPosY(r.DoubleValue(redo));
    case kPropAttdefHeight: return SetHeight(r.DoubleValue(redo));
    case kPropAttdefWidth: return SetWidthFactor(r.DoubleValue(redo));
    case kPropAttdefRotation: return SetRotation(r.DoubleValue(redo));
    case kPropAttdefOblique: return SetOblique(r.DoubleValue(redo));
    case kPropAttdefAlignX: return SetAlignX(r.DoubleValue(redo));
    case kPropAttdefAlignY: return SetAlignY(r.DoubleValue(redo));
    case kPropAttdefUpsideDown: return SetUpsideDown(r.IntValue(redo) != 0);
    case kPropAttdefBackward: return SetBackward(r.IntValue(redo) != 0);
    case kPropAttdefInvisible: return SetInvisible(r.IntValue(redo) != 0);
    case kPropAttdefLock: return SetLockPosition(r.IntValue(redo) != 0);
    case kPropAttdefMultiline: return SetMultiline(r.IntValue(redo) != 0);
    default: return false;
    }
}
