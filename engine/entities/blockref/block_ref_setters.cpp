// The block reference's placement and array setters.
#include "entities/blockref/block_ref.h"

#include <cmath>

#include "database/block_table.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/undo.h"
#include "foundation/geometry/angles.h"

namespace {

bool ScaleInRange(double value) { return VzDbBlockRef::IsValidScale(value); }

// A plain reference is an array of one row and one column, so 1 is the least count. Load falls
// back to 1 for counts outside the same limits.
bool CountInRange(int32_t n) { return n >= 1 && n <= VzDbBlockRef::kMaxArrayCount; }

}  // namespace

// True means that the move was reported, not merely stored: a move made while notifications are
// suppressed takes effect and still answers false. With force, an unchanged position is marked and
// reported as well.
bool VzDbBlockRef::SetPos(const CGePoint& p, bool force) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    if (p.x == insert_.x && p.y == insert_.y && !force)
        return false;
    const CGePoint old = insert_;
    insert_ = p;
    if (NotificationsSuppressed())
        return false;
    MarkChanged();
    // Both coordinates go out in one report, so listeners hear of one move; SetX and SetY each
    // concern their own coordinate.
    ReportChanges(VzPropChanges().Double(kPropBlkRefX, old.x, p.x).Double(kPropBlkRefY, old.y, p.y));
    return true;
}

void VzDbBlockRef::SetX(double x) { StoreOutlineDouble(insert_.x, kPropBlkRefX, x, false); }

void VzDbBlockRef::SetY(double y) { StoreOutlineDouble(insert_.y, kPropBlkRefY, y, false); }

// The answer tells whether the value is valid, not whether it changed: putting the present scale
// again stores nothing and answers true.
bool VzDbBlockRef::StoreScale(double& slot, int32_t propId, double value) {
    if (!ScaleInRange(value))
        return false;
    if (value != slot)
        StoreOutlineDouble(slot, propId, value, false);
    return true;
}

bool VzDbBlockRef::SetScaleX(double value) { return StoreScale(scaleX_, kPropBlkRefScaleX, value); }

bool VzDbBlockRef::SetScaleY(double value) { return StoreScale(scaleY_, kPropBlkRefScaleY, value); }

bool VzDbBlockRef::SetScale(double x, double y) {
    // Both are checked before either is stored, so a valid x with a refused y leaves the reference
    // as it was.
    if (!ScaleInRange(x) || !ScaleInRange(y))
        return false;
    const double oldX = scaleX_;
    const double oldY = scaleY_;
    scaleX_ = x;
    scaleY_ = y;
    // Suppressed or unchanged still answers true here, unlike SetPos.
    if (NotificationsSuppressed() || (oldX == x && oldY == y))
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Double(kPropBlkRefScaleX, oldX, x).Double(kPropBlkRefScaleY, oldY, y));
    return true;
}

bool VzDbBlockRef::SetUniformScale(double value) { return SetScale(value, value); }

void VzDbBlockRef::SetAngle(double value) {
    // The angle is normalized before it is stored, so the comparison and any record of the change
    // see the normalized value. A value that is not finite is dropped without an answer.
    if (std::isfinite(value))
        StoreOutlineDouble(angle_, kPropBlkRefAngle, NormalizeAngle(value), false);
}

bool VzDbBlockRef::SetArrayColumns(int32_t n) {
    // An unchanged count answers false, the same as a refused one, unlike the scale setters.
    if (!CountInRange(n) || n == columns_)
        return false;
    const int32_t old = columns_;
    columns_ = n;
    if (!NotificationsSuppressed()) {
        MarkChanged();
        ReportChanges(VzPropChanges().Int(kPropBlkRefColumns, old, n));
    }
    return true;
}

bool VzDbBlockRef::SetArrayRows(int32_t n) {
    if (!CountInRange(n) || n == rows_)
        return false;
    const int32_t old = rows_;
    rows_ = n;
    if (!NotificationsSuppressed()) {
        MarkChanged();
        ReportChanges(VzPropChanges().Int(kPropBlkRefRows, old, n));
    }
    return true;
}

bool VzDbBlockRef::SetArrayColumnSpacing(double d) {
    // Zero would put all columns on top of each other; Load replaces it by 1 for the same field.
    // Negative spacings pass this test.
    return d != 0.0 && StoreOutlineDouble(columnSpacing_, kPropBlkRefColumnSpacing, d, false);
}

bool VzDbBlockRef::SetArrayRowSpacing(double d) {
    return d != 0.0 && StoreOutlineDouble(rowSpacing_, kPropBlkRefRowSpacing, d, false);
}

bool VzDbBlockRef::SetArrayAngle(double value) {
    return std::isfinite(value) && StoreOutlineDouble(arrayAngle_, kPropBlkRefArrayAngle, NormalizeAngle(value), false);
}

bool VzDbBlockRef::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // The cast below is valid only for property records, so the type is tested first.
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText()) {
        size_t attrib = 0;
        // This id stands for the attribute values put as one text, so it is tested before the id
        // is read as that of a single attribute.
        if (r.propId == kPropBlkRefAttribValues)
            return PutAttribValuesText(r.Text(redo));
        return AttribIndexOf(r.propId, attrib) && SetAttribValueAt(attrib, r.Text(redo));
    }
    switch (r.propId) {
    case kPropBlkRefBlock: {
        VzDrawing* drawing = GetDrawing();
        // The record holds the block's id, not a pointer, so the block is looked up anew; if the
        // table no longer has it, the replay answers false and the reference keeps its block.
        VzDbBlock* b = drawing ? drawing->Blocks().FindBlockById(static_cast<uint64_t>(r.IntValue(redo))) : nullptr;
        return b && StoreBlock(b, false);
    }
    case kPropBlkRefX:
        // SetX and SetY return nothing, so the replay calls the store beneath them to have an
        // answer.
        return StoreOutlineDouble(insert_.x, kPropBlkRefX, r.DoubleValue(redo), false);
    case kPropBlkRefY:
        return StoreOutlineDouble(insert_.y, kPropBlkRefY, r.DoubleValue(redo), false);
    case kPropBlkRefScaleX:
        return SetScaleX(r.DoubleValue(redo));
    case kPropBlkRefScaleY:
        return SetScaleY(r.DoubleValue(redo));
    case kPropBlkRefAngle:
        // SetAngle gives no answer, so this case reports success in any event.
        SetAngle(r.DoubleValue(redo));
        return true;
    case kPropBlkRefColumns:
        // Replaying a count the reference already has answers false, because the setter treats it
        // as no change.
        return SetArrayColumns(static_cast<int32_t>(r.IntValue(redo)));
    case kPropBlkRefRows:
        return SetArrayRows(static_cast<int32_t>(r.IntValue(redo)));
    case kPropBlkRefColumnSpacing:
        return SetArrayColumnSpacing(r.DoubleValue(redo));
    case kPropBlkRefRowSpacing:
        return SetArrayRowSpacing(r.DoubleValue(redo));
    case kPropBlkRefArrayAngle:
        return SetArrayAngle(r.DoubleValue(redo));
    default:
        return false;
    }
}
