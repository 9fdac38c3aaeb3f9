// The leader's property setters and the undo replay of its properties.
#include <cmath>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/undo.h"
#include "entities/annotation/leader.h"

// Changes one leader property at a time and replays undo records, apart from the dimension style,
// through the same setters, so an undo passes the same range checks and notifications as an edit.
// Text, alignment and flags are stored here, marked changed and reported with old and new value
// unless notifications are suppressed; points go through ApplyGeometry and the landing distance
// through StoreChangedDouble. An equal alignment, flag or distance returns true without a change,
// while an equal point returns false.
bool VzDbLeader::SetText(std::u16string_view text) {
    // The old text is copied first and later compared with what was stored, not with the argument,
    // since the length limit may store less than was passed.
    const std::u16string old = Text();
    VzMText::SetText(text, kMaxTextChars);
    MarkChanged();
    if (Text() == old)
        return true;
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Text(VZ_PROP_LDR_TEXT, old, Text()));
    return true;
}

bool VzDbLeader::SetAlign(int32_t align) {
    if (align < 0 || align > kMaxAlign)
        return false;
    if (align == align_)
        return true;
    const int32_t old = align_;
    align_ = align;
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Int(VZ_PROP_LDR_ALIGN, old, align));
    return true;
}

// A coordinate that is not a number is refused on its own: the other one still moves.
bool VzDbLeader::SetTextPoint(const CGePoint& p) {
    // With the text at (2, 3), a request for (NaN, 5) gives (2, 5).
    const CGePoint next{std::isfinite(p.x) ? p.x : textPoint_.x, std::isfinite(p.y) ? p.y : textPoint_.y};
    if (next.x == textPoint_.x && next.y == textPoint_.y)
        return false;
    ApplyGeometry(arrowPoint_, next, landingDistance_);
    return true;
}

bool VzDbLeader::SetStartPoint(const CGePoint& p) {
    const CGePoint next{std::isfinite(p.x) ? p.x : arrowPoint_.x, std::isfinite(p.y) ? p.y : arrowPoint_.y};
    if (next.x == arrowPoint_.x && next.y == arrowPoint_.y)
        return false;
    ApplyGeometry(next, textPoint_, landingDistance_);
    return true;
}

bool VzDbLeader::SetLandingDist(double distance) {
    // The negated test also refuses NaN, for which >= is false; isfinite then stops infinity. Zero
    // is accepted.
    if (!(distance >= 0.0) || !std::isfinite(distance))
        return false;
    if (distance == landingDistance_)
        return true;
    StoreChangedDouble(landingDistance_, VZ_PROP_LDR_LDIST, distance);
    return true;
}

bool VzDbLeader::StoreFlag(uint32_t bit, int32_t propId, bool on) {
    const bool was = (dimFlags & bit) != 0;
    if (was == on)
        return true;
    dimFlags = on ? (dimFlags | bit) : (dimFlags & ~bit);
    MarkChanged();
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Bool(propId, was, on));
    return true;
}

bool VzDbLeader::SetLandingDir(bool vertical) { return StoreFlag(kFlagVerticalLanding, VZ_PROP_LDR_LDIR, vertical); }

bool VzDbLeader::SetLandingAttach(bool corner) { return StoreFlag(kFlagCornerAttach, VZ_PROP_LDR_LATT, corner); }

// ---- undo ----

bool VzDbLeader::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // The record type has to be tested before the static_cast below, which checks nothing itself.
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return r.propId == VZ_PROP_LDR_TEXT && SetText(r.Text(redo));
    switch (r.propId) {
    case VZ_PROP_LDR_DIMSTYLE: return ReplayDimUndo(record, redo);
    case VZ_PROP_LDR_ALIGN: return SetAlign(static_cast<int32_t>(r.IntValue(redo)));
    // A record holds one coordinate, so the other is taken from the point as it stands now.
    case VZ_PROP_LDR_TPX: return SetTextPoint(CGePoint{r.DoubleValue(redo), textPoint_.y});
    case VZ_PROP_LDR_TPY: return SetTextPoint(CGePoint{textPoint_.x, r.DoubleValue(redo)});
    case VZ_PROP_LDR_P0X: return SetStartPoint(CGePoint{r.DoubleValue(redo), arrowPoint_.y});
    case VZ_PROP_LDR_P0Y: return SetStartPoint(CGePoint{arrowPoint_.x, r.DoubleValue(redo)});
    case VZ_PROP_LDR_LDIST: return SetLandingDist(r.DoubleValue(redo));
    case VZ_PROP_LDR_LDIR: return SetLandingDir(r.IntValue(redo) != 0);
    case VZ_PROP_LDR_LATT: return SetLandingAttach(r.IntValue(redo) != 0);
    default: return false;
    }
}
