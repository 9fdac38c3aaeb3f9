// The value boxes of the view's context menu: the radius of a fillet or of a round vertex, the bulge of a
// polyline segment and the radius of an arc. Each is the engine's Input box, opened where the cursor
// stands on the view, with the texts of the engine's language.

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/cmd_view.h"
#include "commands/cmd_view_cleanup.h"
#include "database/drawing.h"
#include "database/undo.h"
#include "database/block.h"
#include "dialogs/input_dialogs.h"
#include "entities/linear/arc.h"
#include "foundation/geometry/arc.h"
#include "foundation/live_registry.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"

namespace {

// The boxes keep this many characters with the terminator.
constexpr int kValueBoxSize = 30;
// Numbers shown in the boxes: 5 decimals, trailing zeros removed.
constexpr int kValueDecimals = 5;

std::u16string ShownNumber(double value) { return FormatDecimal(value, kValueDecimals, false); }

// A typed number: false for a text that holds none, or one too large to be a number.
bool ReadTypedNumber(std::u16string_view text, double& value) {
    double read = 0.0;
    if (!ParseDecimalText(text, read) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// The arc of `radius` through the end points of `arc`, turning the same way, whose middle lies nearer the
// old arc's middle (the long way when both are equally near). False when none can be built.
bool ArcWithRadius(const CGeArc& arc, double radius, CGeArc& out) {
    const CGePoint p1 = arc.StartPoint(), p2 = arc.EndPoint(), middle = arc.MidPoint();
    const bool clockwise = arc.sweep < 0.0;
    CGeArc shortWay = arc, longWay = arc;
    if (!shortWay.FromStartEndRadius(p1, p2, radius, clockwise, false) ||
        !longWay.FromStartEndRadius(p1, p2, radius, clockwise, true))
        return false;
    const CGePoint m1 = shortWay.MidPoint(), m2 = longWay.MidPoint();
    const double d1 = std::hypot(m1.x - middle.x, m1.y - middle.y);
    const double d2 = std::hypot(m2.x - middle.x, m2.y - middle.y);
    out = d1 < d2 ? shortWay : longWay;
    out.sector = arc.sector;
    return true;
}

}  // namespace

VzPoint VzCmdView::ValueBoxPoint() const {
    // At the cursor; centred on the view while the cursor has no place on it.
    const VzPixelPoint at = CursorPixel();
    if (at.x < 0 && at.y < 0)
        return VzPoint{-1, -1};
    return VzPoint{std::max(0, at.x), std::max(0, at.y)};
}

bool VzCmdView::AskValueText(std::u16string_view caption, std::u16string_view prompt, std::u16string& text) {
    if (!window_ || !IsWindow(window_))
        return false;
    InUse hold(this);
    const bool confirmed = RunInputDialog(window_, ValueBoxPoint(), caption, prompt, text, kValueBoxSize);
    return confirmed && IsValid() && !deletePending_;
}

bool VzCmdView::InputRadiusValue(double& value, int32_t kind, double maximum) {
    const VzLangTable& texts = EngineLangTable();
    const std::u16string caption(texts.Lookup(kind == kRadiusFillet ? u"FILLET_VAL_TITLE" : u"RADIUS_VAL_TITLE"));
    std::u16string prompt;
    double proposed = value;
    if (maximum > 0.0 && std::isfinite(maximum)) {
        prompt = FormatLangText(texts.Lookup(u"FILLET_RADIUS"), {ShownNumber(maximum)});
        proposed = std::min(proposed, maximum);
    } else {
        prompt = texts.Lookup(u"RADIUS_VAL");
    }
    std::u16string text = ShownNumber(proposed);
    const bool confirmed = AskValueText(caption, prompt, text);
    if (IsValid() && !deletePending_)
        Redraw();
    double typed = 0.0;
    if (!confirmed || !ReadTypedNumber(text, typed) || typed < 0.0)
        return false;
    value = typed;
    return true;
}

bool VzCmdView::InputBulgeText(std::u16string& text) {
    const VzLangTable& texts = EngineLangTable();
    return AskValueText(texts.Lookup(u"BULGE_VAL_TITLE"), texts.Lookup(u"BULGE_VAL_PROMPT"), text);
}

bool VzCmdView::InputArcRadius(VzDbEntity& entity) {
    if (entity.type != kEntTypeArc)
        return false;
    auto& arc = static_cast<VzDbArc&>(entity);
    const CGePoint p1 = arc.StartPoint(), p2 = arc.EndPoint();
    const double smallest = std::hypot(p2.x - p1.x, p2.y - p1.y) / 2.0;
    if (!(smallest > 0.0) || !std::isfinite(smallest))
        return false;  // a closed or broken arc has no chord to keep
    // The smallest radius as the prompt shows it is accepted too, so that typing what the box says gives
    // the half circle even when the true half chord has more decimals.
    const std::u16string shownSmallest = ShownNumber(smallest);
    double accepted = smallest;
    if (double shown = 0.0; ReadTypedNumber(shownSmallest, shown))
        accepted = std::min(accepted, shown);
    const VzLangTable& texts = EngineLangTable();
    const std::u16string caption(texts.Lookup(u"DG_ARAD_TITLE"));
    const std::u16string prompt = FormatLangText(texts.Lookup(u"DG_ARAD_PROMPT"), {shownSmallest});
    std::u16string text = ShownNumber(arc.radius);
    // The box runs a message loop: the arc must still be alive, and one of the drawing shown, afterwards.
    const VzLiveWatch<VzDbEntity> watch(&arc, VzLiveKind::Entity);
    // Asked again, with the text as typed, while the radius is too small for the chord.
    double radius = 0.0;
    for (;;) {
        if (!AskValueText(caption, prompt, text))
            return false;
        if (ReadTypedNumber(text, radius) && radius >= accepted)
            break;
    }
    VzDbBlock* block = ShownBlock();
    if (watch.Get() != &arc || !block || !block->IsMember(&arc) || arc.IsErased())
        return false;
    const CGeArc before = arc.Geometry();
    CGeArc rebuilt;
    if (!ArcWithRadius(before, radius, rebuilt))
        return false;
    // One undo step for the whole change.
    VzUndoList* undo = drawing_ ? &drawing_->undo : nullptr;
    if (undo)
        undo->BeginGroup();
    static_cast<CGeArc&>(arc) = rebuilt;
    if (arc.NotificationsSuppressed())
        arc.MarkChanged();
    else
        arc.NotifyGeometryChange(before);
    if (undo)
        undo->EndGroup();
    return true;
}

bool VzCmdView::InputCoarseValue() {
    const VzLangTable& texts = EngineLangTable();
    std::u16string text = ShownNumber(CleanupValues().deviation);
    const bool confirmed = AskValueText(texts.Lookup(u"COARSE_VAL_TITLE"), texts.Lookup(u"COARSE_VAL_DELTA"), text);
    if (IsValid() && !deletePending_)
        Redraw();
    double typed = 0.0;
    if (!confirmed || !ReadTypedNumber(text, typed) || !(typed > 0.0))
        return false;
    CleanupValues().deviation = typed;
    return true;
}

bool VzCmdView::InputBulgeValue() {
    // The bulge keeps more decimals than the other boxes: a quarter circle is 0.4142136.
    constexpr int kBulgeDecimals = 7;
    std::u16string text = FormatDecimal(CleanupValues().bulge, kBulgeDecimals, false);
    const bool confirmed = InputBulgeText(text);
    if (IsValid() && !deletePending_)
        Redraw();
    if (!confirmed)
        return false;
    double typed = 0.0;
    if (!ReadTypedNumber(text, typed))
        typed = 0.0;
    CleanupValues().bulge = typed;
    return true;
}
