// The system-font text's setters and the undo replay of its values.
#include <cmath>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/text_style.h"
#include "database/undo.h"
#include "entities/text/text_style_ref.h"
#include "entities/text/text_win.h"
#include "foundation/geometry/angles.h"
#include "foundation/utf_convert.h"

// Checks and stores the system-font text's values and plays them back on undo. A setter given a
// number out of range returns false before anything changes. Most doubles are stored together with
// their property id, the same id by which ReplayUndo picks the setter again. KeptText serves both
// SetText and Load, so typed and loaded texts are held to the same rules.
std::u16string VzDbTextWin::KeptText(std::u16string_view text) {
    std::u16string kept;
    kept.reserve(std::min(text.size(), kMaxChars + 1));
    for (char16_t c : text) {
        // Control characters are dropped before the limit is checked, so they use up none of it.
        if (c < u' ')
            continue;
        // Lets one unit more than kMaxChars in, so that the cut below can see whether it would
        // split a surrogate pair.
        if (kept.size() > kMaxChars)
            break;
        kept.push_back(c);
    }
    kept.resize(SurrogateSafeLength(kept, kMaxChars));
    return kept;
}

bool VzDbTextWin::SetText(std::u16string_view text) {
    std::u16string kept = KeptText(text);
    if (kept == text_)
        return true;
    // The old text is moved out, not lost: the change report below needs both texts.
    std::u16string old = std::move(text_);
    text_ = std::move(kept);
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Text(VZ_PROP_TEXTWIN_TEXT, old, text_));
    return true;
}

bool VzDbTextWin::SetHeight(double value) {
    // Written as a negated comparison so that NaN, which compares false, is refused too.
    if (!(value >= kMinHeight) || !std::isfinite(value))
        return false;
    StoreOutlineDouble(height, VZ_PROP_TEXTWIN_HEIGHT, value, false);
    return true;
}

bool VzDbTextWin::SetWidthFactor(double value) {
    // 0 is let through as "by style". The upper bound also stops infinity, so no separate check is
    // needed.
    if (value != 0.0 && !(value >= kMinWidthFactor && value <= kMaxWidthFactor))
        return false;
    StoreOutlineDouble(widthFactor, VZ_PROP_TEXTWIN_W, value, false);
    return true;
}

bool VzDbTextWin::SetAlign(int32_t value) {
    if (value < 0 || value > kMaxAlign)
        return false;
    StoreByteValue(align, VZ_PROP_TEXTWIN_ALIGN, value);
    return true;
}

bool VzDbTextWin::SetRotation(double value) {
    if (!std::isfinite(value))
        return false;
    StoreOutlineDouble(rotation, VZ_PROP_TEXTWIN_ROTATION, NormalizeAngle(value), false);
    return true;
}

bool VzDbTextWin::SetX(double x) {
    if (!std::isfinite(x))
        return false;
    StoreOutlineDouble(position.x, VZ_PROP_TEXTWIN_POSX, x, false);
    return true;
}

bool VzDbTextWin::SetY(double y) {
    if (!std::isfinite(y))
        return false;
    StoreOutlineDouble(position.y, VZ_PROP_TEXTWIN_POSY, y, false);
    return true;
}

bool VzDbTextWin::SetPosition(const CGePoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    if (p.x == position.x && p.y == position.y)
        return true;
    // Taken before the assignment, since the notification needs the old place. Both coordinates
    // change under one notification, unlike SetX followed by SetY.
    const GeomRecord before = TakeGeom();
    position = p;
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
    return true;
}

bool VzDbTextWin::SetLabelOffsetX(int32_t value) {
    // Save narrows the offset to 16 bits, so kMaxLabelOffset must not exceed 32767.
    if (value < -kMaxLabelOffset || value > kMaxLabelOffset)
        return false;
    labelDx = value;
    return true;
}

bool VzDbTextWin::SetLabelOffsetY(int32_t value) {
    if (value < -kMaxLabelOffset || value > kMaxLabelOffset)
        return false;
    labelDy = value;
    return true;
}

// Changes the reference only. Height, width factor, rotation and alignment stay as they are;
// NewTextWin copies those from the style itself.
void VzDbTextWin::SetStyle(VzDbTextStyle* style) {
    if (style == style_)
        return;
    AssignRecordRef(style_, style);
    MarkChanged();
}

bool VzDbTextWin::SetStyleByName(std::u16string_view name) {
    VzDbTextStyle* style = TextStyleByName(*this, name);
    // An unknown name keeps the present style.
    if (!style)
        return false;
    SetStyle(style);
    return true;
}

bool VzDbTextWin::SetStyleBySerial(uint64_t serial) {
    VzDbTextStyle* style = TextStyleBySerial(*this, serial);
    if (!style)
        return false;
    SetStyle(style);
    return true;
}

// ---- undo ----

bool VzDbTextWin::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    // The text is the only string value replayed here; a string record with another id is refused.
    if (r.IsText())
        return r.propId == VZ_PROP_TEXTWIN_TEXT && SetText(r.Text(redo));
    const double value = r.DoubleValue(redo);
    switch (r.propId) {
    // Read as an integer, not from the double above; SetAlign checks the range again.
    case VZ_PROP_TEXTWIN_ALIGN: return SetAlign(static_cast<int32_t>(r.IntValue(redo)));
    case VZ_PROP_TEXTWIN_POSX: return SetX(value);
    case VZ_PROP_TEXTWIN_POSY: return SetY(value);
    case VZ_PROP_TEXTWIN_HEIGHT:
        // Every height the text has held goes back, also a label's from a file below the setter's limit.
        StoreOutlineDouble(height, VZ_PROP_TEXTWIN_HEIGHT, value, false);
        return std::isfinite(value);
    case VZ_PROP_TEXTWIN_W: return SetWidthFactor(value);
    case VZ_PROP_TEXTWIN_ROTATION: return SetRotation(value);
    default: return false;
    }
}
