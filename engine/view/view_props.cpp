// The view's host values, display switches and colours (VzViewSettings) with their accepted ranges, the
// values all views share, and the view operations behind the view's property ids: the drawing aids in
// force, the pick box, the cursor and cross-hair pair, the background picture.

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/events_view.h"
#include "database/selection_settings.h"
#include "database/qy_dib.h"
#include "foundation/path_text.h"
#include "service/engine_folders.h"
#include "view/view_navigator.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace {

// Setters here test a host's value against its range and either store it and answer true, or
// answer false and leave the old value standing. The settings setters only store, so a change that
// must show at once goes through the window's methods, which redraw after a successful change. Aid
// properties are read and written through one choice of target: the attached drawing's aids, or
// the view's own set while it has no drawing.
bool Finite(double v) { return std::isfinite(v); }

}  // namespace

// ---- ranges ---------------------------------------------------------------------------------------------------

bool VzViewSettings::SetCrossSize(int32_t size) {
    // Two separate ranges are valid, one for pixels and one for a part; a size that falls in
    // neither is refused.
    const bool pixels = size >= kMinCrossSize && size <= kMaxCrossSize;
    const bool part = size >= kMinCrossPart && size <= kMaxCrossPart;
    if (!pixels && !part)
        return false;
    crossSize = size;
    return true;
}

bool VzViewSettings::SetLineWeightMode(int32_t mode) {
    if (mode < 0 || mode > 2)
        return false;
    lineWeightMode = mode;
    return true;
}

bool VzViewSettings::SetLineWeightScale(double scale) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negatives; infinity needs the second test.
    if (!(scale > 0.0) || !Finite(scale))
        return false;
    lineWeightScale = scale;
    return true;
}

bool VzViewSettings::SetKeyStep(double step) {
    if (!(step > 0.0) || !Finite(step))
        return false;
    keyStep = step;
    return true;
}

bool VzViewSettings::SetKeyAngle(double radians) {
    // No finite test is needed: NaN fails both comparisons and infinity exceeds the upper limit.
    if (!(radians > 0.0 && radians <= kMaxKeyAngle))
        return false;
    keyAngle = radians;
    return true;
}

bool VzViewSettings::SetKeyScale(double factor) {
    // A factor of exactly 1 is refused, since scaling by it would change nothing.
    if (!(factor > 1.0 && factor <= kMaxKeyScale))
        return false;
    keyScale = factor;
    return true;
}

bool VzViewSettings::SetMeasureLineWidth(int32_t width) {
    if (width < 0 || width > kMaxMeasureLineWidth)
        return false;
    measureLineWidth = width;
    return true;
}

bool VzViewSettings::SetMeasureFontHeight(int32_t height) {
    // The limits apply to the magnitude while the sign is stored as given: -12 is tested as 12 and
    // kept as -12.
    const int32_t size = height < 0 ? -height : height;
    if (height == INT32_MIN || size < kMinMeasureFont || size > kMaxMeasureFont)
        return false;
    measureFontHeight = height;
    return true;
}

bool VzViewGlobals::SetPanThreshold(int32_t pixels) {
    if (pixels < 0 || pixels > kMaxPanThreshold)
        return false;
    panThreshold = pixels;
    return true;
}

VzViewGlobals& EngineViewGlobals() {
    // Built on the first call and shared by every caller, so a change through the returned
    // reference is seen everywhere.
    static VzViewGlobals globals;
    return globals;
}

// ---- view operations --------------------------------------------------------------------------------------------

bool VzWindow::GetAidProp(int32_t id) const {
    if (drawing_)
        return GetDrawingAidProp(drawing_->grid, drawing_->osnap, drawing_->ptrack, drawing_->rectSnap, id);
    const VzDrawingAidSet& own = settings_.ownAids;
    return GetDrawingAidProp(own.grid, own.osnap, own.ptrack, own.sheet, id);
}

bool VzWindow::PutAidProp(int32_t id, int32_t kind) {
    bool done = false;
    if (drawing_) {
        done = PutDrawingAidProp(drawing_->grid, drawing_->osnap, drawing_->ptrack, drawing_->rectSnap, id, kind);
    } else {
        VzDrawingAidSet& own = settings_.ownAids;
        done = PutDrawingAidProp(own.grid, own.osnap, own.ptrack, own.sheet, id, kind);
    }
    if (done)
        Redraw();  // grid, limits and their colours show in the view
    return done;
}

VzDRect VzWindow::PickBoxRect() const {
    // The pick box size counts pixels from the centre to a side: size 3 at 0.5 units per pixel
    // gives half = 1.5, a square 3 units wide.
    const double half = EngineSelSettings().pickBoxSize * UnitsPerPixel();
    const double x = CursorPoint().x, y = CursorPoint().y;
    return VzDRect{x - half, y - half, x + half, y + half};
}

bool VzWindow::SetCrossSize(int32_t size) {
    if (!settings_.SetCrossSize(size))
        return false;
    Redraw();
    return true;
}

void VzWindow::ShowMagnifier(bool on) {
    SetMagnifier(on, 0, 0, -1, -1);
    FireMagnifierEvent();
    Redraw();
}

void VzWindow::OpenNavigator(bool open) {
    if (open) {
        // An already open navigator is kept, not created twice.
        if (!navigator_)
            VzNavigator::Create(*this);
    } else if (navigator_) {
        navigator_->Close();
    }
    // The event goes out even when the request changed nothing, but only if the view is still
    // valid after the step above.
    if (IsValid())
        FireNavigatorEvent();
}
