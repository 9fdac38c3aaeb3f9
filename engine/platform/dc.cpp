/*
 * Keeps the drawing state of a surface, reads and writes single pixels, and supplies the system
 * colours and default font. The state sits in one value, impl_->s, which the setters change while
 * handing back what was there before, so a caller can put it back. SaveDC pushes a copy of that
 * value and RestoreDC copies one back, so a field added to it is saved and restored without
 * further code. Coordinates go through the DevPixel helpers before they reach the bitmap or the
 * clip.
 */
#include "platform/dc.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <utility>

#include "platform/dc_internal.h"

namespace {

constexpr int kMaxPenWidth = 100000;  // wider pens cover any bitmap anyway

}  // namespace

VzDC::Impl::Impl(VzBitmap& t) : target(t) {
    s.font = DefaultGuiFont();
}

VzDC::Impl::~Impl() = default;

VzDC::VzDC(VzBitmap& target) : impl_(std::make_unique<Impl>(target)) {}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
VzDC::~VzDC() = default;

VzBitmap& VzDC::Target() {
    return impl_->target;
}

const VzBitmap& VzDC::Target() const {
    return impl_->target;
}

VzPen VzDC::SelectPen(const VzPen& pen) {
    const VzPen old = impl_->s.pen;
    impl_->s.pen = pen;
    // The stored width is always 1 ... kMaxPenWidth: 0 becomes 1 and 250000 becomes 100000.
    // CurrentPen and the next SelectPen return this adjusted width, not the one passed in.
    impl_->s.pen.width = std::clamp(pen.width, 1, kMaxPenWidth);
    return old;
}

VzBrush VzDC::SelectBrush(const VzBrush& brush) {
    const VzBrush old = impl_->s.brush;
    impl_->s.brush = brush;
    return old;
}

VzFontSpec VzDC::SelectFont(const VzFontSpec& font) {
    const VzFontSpec old = impl_->s.font;
    impl_->s.font = font;
    return old;
}

VzPen VzDC::CurrentPen() const {
    return impl_->s.pen;
}

VzBrush VzDC::CurrentBrush() const {
    return impl_->s.brush;
}

VzFontSpec VzDC::CurrentFont() const {
    return impl_->s.font;
}

COLORREF VzDC::SetTextColor(COLORREF color) {
    // Only the 24 colour bits are kept: 0xFF0000FF is stored as 0x000000FF.
    return std::exchange(impl_->s.textColor, color & 0xFFFFFFu);
}

COLORREF VzDC::SetBkColor(COLORREF color) {
    return std::exchange(impl_->s.bkColor, color & 0xFFFFFFu);
}

// An unknown mode returns 0 and changes nothing; the other setters that check their argument do
// the same.
int VzDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(impl_->s.bkMode, mode);
}

uint32_t VzDC::SetTextAlign(uint32_t flags) {
    return std::exchange(impl_->s.textAlign, flags);
}

int VzDC::SetROP2(int rop) {
    // The R2_ codes run without gaps from R2_BLACK to R2_WHITE, so a range test covers them.
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    return std::exchange(impl_->s.rop2, rop);
}

int VzDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(impl_->s.fillMode, mode);
}

int VzDC::SetStretchBltMode(int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(impl_->s.stretchMode, mode);
}

VzPoint VzDC::SetViewportOrg(int x, int y) {
    // Replaces the origin; it is not added to the earlier one.
    return std::exchange(impl_->s.org, VzPoint{x, y});
}

VzPoint VzDC::GetViewportOrg() const {
    return impl_->s.org;
}

int VzDC::SaveDC() {
    impl_->saved.push_back(impl_->s);
    // The level is the number of saves after the push, so the first save returns 1.
    return static_cast<int>(impl_->saved.size());
}

// A positive level names a save, a negative one counts back from the last. With three saves, -1
// gives index 3 - 1 = 2 and level 2 gives index 1. Level 0 gives -1 and is refused, as is -4, with
// the state unchanged.
bool VzDC::RestoreDC(int level) {
    Impl& d = *impl_;
    const int count = static_cast<int>(d.saved.size());
    const int index = level < 0 ? count + level : level - 1;  // the save to go back to
    if (index < 0 || index >= count)
        return false;
    // Copied before the resize, which drops this save and all later ones: going back to level 2
    // leaves one save.
    d.s = d.saved[static_cast<size_t>(index)];
    d.saved.resize(static_cast<size_t>(index));
    return true;
}

// The clip is held in device pixels, so both tests use the translated point. The colour is written
// directly, without the raster operation.
COLORREF VzDC::SetPixel(int x, int y, COLORREF color) {
    Impl& d = *impl_;
    const int dx = d.DevPixelX(x), dy = d.DevPixelY(y);
    if (!d.target.Contains(dx, dy) || !d.s.clip.Contains(dx, dy))
        return CLR_INVALID;
    d.target.SetPixelColor(dx, dy, color);
    return color & 0xFFFFFFu;
}

// Reads regardless of the clip region.
COLORREF VzDC::GetPixel(int x, int y) const {
    return impl_->target.PixelColor(impl_->DevPixelX(x), impl_->DevPixelY(y));
}

namespace {

// Classic desktop colours, for a process without a GUI application.
COLORREF DefaultSysColor(int index) {
    switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    default: return RGB(0, 0, 0);
    }
}

COLORREF FromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

}  // namespace

COLORREF GetSysColor(int index) {
    // The cast gives null both without an application and with a console-only one; neither has a
    // palette to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return DefaultSysColor(index);
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case COLOR_WINDOW: return FromQColor(palette.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT: return FromQColor(palette.color(QPalette::Active, QPalette::Text));
    case COLOR_HIGHLIGHT: return FromQColor(palette.color(QPalette::Active, QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return FromQColor(palette.color(QPalette::Active, QPalette::HighlightedText));
    case COLOR_BTNFACE: return FromQColor(palette.color(QPalette::Active, QPalette::Button));
    case COLOR_BTNSHADOW: return FromQColor(palette.color(QPalette::Active, QPalette::Dark));
    // The one colour taken from the disabled group, where the palette keeps its greyed text.
    case COLOR_GRAYTEXT: return FromQColor(palette.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT: return FromQColor(palette.color(QPalette::Active, QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT: return FromQColor(palette.color(QPalette::Active, QPalette::Light));
    case COLOR_INFOBK: return FromQColor(palette.color(QPalette::Active, QPalette::ToolTipBase));
    default: return DefaultSysColor(index);
    }
}

VzFontSpec DefaultGuiFont() {
    VzFontSpec font;
    font.face = u"MS Shell Dlg";
    // 8 * 96 / 72 = 10.67, rounded to 11; the minus sign asks for character height rather than
    // cell height.
    font.height = -11;  // 8 points at 96 dots per inch
    return font;
}
