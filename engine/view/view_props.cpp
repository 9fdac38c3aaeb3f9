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
#include "view/view_settings.h"
#include "view/view_window.h"

namespace {

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

// ---- ranges ---------------------------------------------------------------------------------------------------

bool VzViewSettings::SetCrossSize(int32_t size) {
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
    if (!(radians > 0.0 && radians <= kMaxKeyAngle))
        return false;
    keyAngle = radians;
    return true;
}

bool VzViewSettings::SetKeyScale(double factor) {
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
    const int32_t size = height < 0 ? -height : height;
    if (height == INT32_MIN || size < kMinMeasureFont || size > kMaxMeasureFont)
        return false;
    measureFontHeight = height;
    return true;
}

bool VzViewSettings::SetLinetypeMin(int32_t pixels) {
    // Below half the upper bound: 2 * pixels < max, in 64 bits so that no value overflows.
    if (pixels <= 0 || 2 * static_cast<int64_t>(pixels) >= linetypeMax)
        return false;
    linetypeMin = pixels;
    return true;
}

bool VzViewSettings::SetLinetypeMax(int32_t pixels) {
    if (static_cast<int64_t>(pixels) <= 2 * static_cast<int64_t>(linetypeMin))
        return false;
    linetypeMax = pixels;
    return true;
}

bool VzViewGlobals::SetPanThreshold(int32_t pixels) {
    if (pixels < 0 || pixels > kMaxPanThreshold)
        return false;
    panThreshold = pixels;
    return true;
}

VzViewGlobals& EngineViewGlobals() {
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
    const double half = EngineSelSettings().pickBoxSize * UnitsPerPixel();
    const double x = settings_.cursorX, y = settings_.cursorY;
    return VzDRect{x - half, y - half, x + half, y + half};
}

bool VzWindow::SetCursorShown(bool shown) {
    if (!shown && !settings_.crosshair)
        return false;  // the cross-hair is off: the cursor is the only mark left
    settings_.cursorShown = shown;
    return true;
}

bool VzWindow::SetCrosshair(bool on) {
    if (!on && !settings_.cursorShown)
        return false;  // the cursor is hidden: the cross-hair is the only mark left
    settings_.crosshair = on;
    Redraw();
    return true;
}

bool VzWindow::SetCursorChoice(intptr_t shape) {
    if (shape >= 9 && shape <= 19)
        return false;  // reserved numbers
    settings_.cursorShape = shape;
    return true;
}

bool VzWindow::SetCrossSize(int32_t size) {
    if (!settings_.SetCrossSize(size))
        return false;
    Redraw();
    return true;
}

void VzWindow::SetOrtho(bool on) {
    if (settings_.ortho == on)
        return;
    settings_.ortho = on;
    FireOrtho(this, drawing_, block_, on);
}

void VzWindow::ShowMagnifier(bool on) {
    settings_.magnifier = on;
    FireMagnifier(this, drawing_, block_, on, kMagnifierSize, kMagnifierSize, kMagnifierLevel, 1);
    Redraw();
}

void VzWindow::OpenNavigator(bool open) {
    settings_.navigator = open;
    FireNavigator(this, drawing_, block_, open, 0, 0, 0, 0);
}

bool VzWindow::SetStringSlot(int32_t index, std::u16string_view text) {
    if (index < 0 || index >= VzViewSettings::kHostValueCount)
        return false;
    settings_.strings[static_cast<size_t>(index)].assign(text);
    return true;
}

std::u16string_view VzWindow::GetStringSlot(int32_t index) const {
    if (index < 0 || index >= VzViewSettings::kHostValueCount)
        return {};
    return settings_.strings[static_cast<size_t>(index)];
}

bool VzWindow::SetBackgroundImage(std::u16string_view name) {
    std::u16string path;
    auto picture = std::make_shared<CQyDib>();
    if (!MakeAbsolutePath(name, EngineModuleFolder(), path) || !picture->LoadFile(path) || !picture->IsValid()) {
        settings_.backgroundFile.clear();
        settings_.backgroundShown = false;
        settings_.backgroundPicture.reset();
        Redraw();
        return false;
    }
    settings_.backgroundPicture = std::move(picture);
    settings_.backgroundFile = std::move(path);
    Redraw();
    return true;
}

void VzWindow::ShowBackground(bool on) {
    // Nothing to show without a loaded picture.
    settings_.backgroundShown = on && settings_.backgroundPicture != nullptr;
    Redraw();
}
