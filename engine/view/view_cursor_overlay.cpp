// The cursor overlay: everything in a view that follows the mouse (cross-hair, pick box, selection
// rectangle, the running command's rubber band, the grip drag preview, the snap aperture and marker, the
// polar-tracking line, the prompt beside the cursor, the command prompt, the coordinate readout and, last, the magnifier). On every mouse move the frame
// the last paint left is put back on the window's back buffer and the overlay is drawn over it with plain
// (not inverting) drawing, so it never has to be erased and the drawing is not rendered again.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing_aids.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "foundation/number_text.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace view_cursor_overlay {

// The arm length of the cross-hair for its size setting and the larger client side.
// A tracking segment this close to an axis counts as horizontal or vertical (drawing units).
constexpr double kAxisTolerance = 0.001;

int32_t CrossArm(int32_t size, int32_t larger) {
    if (size > 0)
        return size >= 2 && size <= 99 ? size * larger / 200 : larger;
    if (size < 0)
        return std::abs(size);
    return 1;
}

}  // namespace view_cursor_overlay

void VzWindow::DrawCursorOverlay(uintptr_t keys) {
    if (inputMode_ == kInputPaintOnly || !window_ || !IsWindow(window_))
        return;
    const VzBitmap* back = WindowBackBuffer(window_);
    if (!back || back->Width() == 0 || back->Height() == 0)
        return;
    // A paint since the last overlay left a clean frame on the back buffer: keep it.
    if (!keptFrame_ || keptFramePaint_ != paints_ || keptFrame_->Width() != back->Width() ||
        keptFrame_->Height() != back->Height()) {
        keptFrame_ = std::make_unique<VzBitmap>(*back);
        keptFramePaint_ = paints_;
    }
    VzDC* dc = GetDC(window_);
    if (!dc)
        return;
    dc->BitBlt(0, 0, keptFrame_->Width(), keptFrame_->Height(), *keptFrame_, 0, 0, SRCCOPY);
    DrawCursorOverlayOn(*dc, cursorPixel_.x, cursorPixel_.y, keys, settings_.cursorColor);
    ReleaseDC(window_, dc);
}

void VzWindow::EraseCursorOverlay() {
    // Only a frame kept since the last paint is the view without its overlay; after a paint the back
    // buffer holds none.
    if (!keptFrame_ || keptFramePaint_ != paints_ || !window_ || !IsWindow(window_))
        return;
    const VzBitmap* back = WindowBackBuffer(window_);
    if (!back || back->Width() != keptFrame_->Width() || back->Height() != keptFrame_->Height())
        return;
    VzDC* dc = GetDC(window_);
    if (!dc)
        return;
    dc->BitBlt(0, 0, keptFrame_->Width(), keptFrame_->Height(), *keptFrame_, 0, 0, SRCCOPY);
    ReleaseDC(window_, dc);
}

void VzWindow::DrawCursorOverlayOn(VzDC& dc, int32_t x, int32_t y, uintptr_t keys, COLORREF color) {
    if (inputMode_ == kInputPaintOnly)
        return;
    ++overlays_;
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    // A view without the keyboard shows the pick state a click gives it (the click takes the keyboard
    // first): the pick box in edit mode while no command runs.
    const int32_t pick = hasFocus_ || CommandRunning() ? pickState_ : editMode_ ? 1 : 0;
    {
        const VzSavedPenBrush saved(dc);
        dc.SelectPen(VzPen{PS_SOLID, 1, color});
        dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, color});
        DrawActiveViewportDrag(dc, VzPixelPoint{x, y});
        if (crossHair_ && pick != 2)
            DrawCrosshair(dc);
        // While the TIN is edited its command draws its own pick box and rectangle.
        switch (TinBeingEdited() ? -1 : pick) {
        case 0: DrawCommandCursor(dc, color, cursorPoint_, VzPixelPoint{x, y}, command_); break;
        case 1: {
            const int s = EngineSelSettings().pickBoxSize;
            const VzPoint box[5] = {{x - s, y - s}, {x - s, y + s}, {x + s, y + s}, {x + s, y - s}, {x - s, y - s}};
            dc.Polyline(box, 5);
            break;
        }
        case 2: {
            const VzDRect r = VzDRect{rectCorner_.x, rectCorner_.y, cursorPoint_.x, cursorPoint_.y}.Ordered();
            DrawSelectRect(dc, r, !(cursorPoint_.x > rectCorner_.x), color);
            break;
        }
        default: break;
        }
        const double u = UnitsPerPixel();
        const double fromClick = std::hypot(cursorPoint_.x - lastClickPoint_.x, cursorPoint_.y - lastClickPoint_.y);
        // Until the cursor leaves the clicked point, a drag shows no jump.
        if (gripDrag_ && fromClick > 1.9 * u)
            DrawGripDrag(dc, color, cursorPoint_, shift, ctrl);
        if (command_) {
            if (fromClick > 1.0 * u) {
                const PaintDCState paintState = BeginPaintDC(dc);
                const int oldMode = dc.SetBkMode(TRANSPARENT);
                command_->DrawCursor(dc, cursorPoint_, VzPixelPoint{x, y}, shift, ctrl, color);
                if (baseValid_) {
                    const VzPixelPoint b = DrawingToPixel(base_.x, base_.y);
                    dc.Arc(b.x - 2, b.y - 2, b.x + 3, b.y + 3, b.x - 2, b.y - 2, b.x - 2, b.y - 2);
                }
                dc.SetBkMode(oldMode);
                EndPaintDC(dc, paintState);
            }
            if (!commandPrompt_.empty())
                DrawCursorPrompt(dc, 3, 3, true, commandPrompt_);
        } else if (waitingForPoint_ && (x != lastWaitReport_.x || y != lastWaitReport_.y)) {
            lastWaitReport_ = VzPixelPoint{x, y};
            if (VzEventRecord* record = BeginEvent(VZ_EVENT_WAITPOINT)) {
                record->window = this;
                record->drawing = drawing_;
                record->block = block_;
                record->dc = &dc;
                record->floats[0] = cursorPoint_.x;
                record->floats[1] = cursorPoint_.y;
                record->floats[2] = u;
                record->ints = {x, y, shift ? 1 : 0, ctrl ? 1 : 0, 0, 0};
                const PaintDCState paintState = BeginPaintDC(dc);
                CallEvent(record);
                EndPaintDC(dc, paintState);
            }
        }
        if (!promptText_.empty())
            DrawPromptLines(dc, x, y);
    }
    if (settings_.coordinates)
        DrawCoordReadout(dc);
    if (magnifier_.shown)
        DrawMagnifier(dc);
}

void VzWindow::DrawCrosshair(VzDC& dc) {
    const int32_t larger = int32_t(std::max(s_.clientWidth, s_.clientHeight));
    const int32_t arm = view_cursor_overlay::CrossArm(settings_.crossSize, larger);
    int32_t hx = arm, hy = arm;
    // The arm that would lie on a horizontal or vertical tracking line is left out, so the dotted line
    // stays visible under the cursor.
    CGePoint from, to;
    if (ActiveTrackingSegment(from, to)) {
        const int32_t other = settings_.crossSize == 0 ? 0 : arm;
        if (std::fabs(to.y - from.y) < view_cursor_overlay::kAxisTolerance) {
            hx = 0;
            hy = other;
        } else if (std::fabs(to.x - from.x) < view_cursor_overlay::kAxisTolerance) {
            hy = 0;
            hx = other;
        }
    }
    const VzPixelPoint c = cursorPixel_;
    if (hx != 0) {
        const VzPoint h[2] = {{c.x - hx, c.y}, {c.x + hx, c.y}};
        dc.Polyline(h, 2);
    }
    if (hy != 0) {
        const VzPoint v[2] = {{c.x, c.y - hy}, {c.x, c.y + hy}};
        dc.Polyline(v, 2);
    }
}

void VzWindow::DrawTrackingLine(VzDC& dc, COLORREF color) {
    CGePoint from, to;
    if (!ActiveTrackingSegment(from, to))
        return;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double theta = dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dy, dx);
    const VzDRect v = Visible().Ordered();
    const double reach = std::hypot(v.x1 - v.x0, v.y1 - v.y0);
    DrawDottedLine(dc, from.x, from.y, to.x + reach * std::cos(theta), to.y + reach * std::sin(theta), color);
    EndTrackingSegment();
}

void VzWindow::DrawCommandCursor(VzDC& dc, COLORREF color, const VzDPoint& p, VzPixelPoint pixel, VzViewCommand* command) {
    if (VzEventRecord* record = BeginEvent(VZ_EVENT_DRAWCURSOR)) {
        record->window = this;
        record->drawing = drawing_;
        record->block = block_;
        record->dc = &dc;
        record->floats[0] = p.x;
        record->floats[1] = p.y;
        record->ints[0] = pixel.x;
        record->ints[1] = pixel.y;
        const PaintDCState paintState = BeginPaintDC(dc);
        const int32_t code = CallEvent(record);
        EndPaintDC(dc, paintState);
        ClearPaintObjects();  // the host's pens and brushes live for one draw-cursor event
        if (code != 0)
            return;  // the host drew its own cursor marks (aperture, marker and tracking line)
    }
    // The aperture and marker show only while object snap applies: a one-shot kind other than "none",
    // or snap switched on with some kind, and a command (if any) that takes snapped points.
    const VzOsnapPrm& osnap = OsnapSettings();
    const bool snapping = osnap.override_ != 0 ? osnap.override_ != kVzOsnapNone : (osnap.on && osnap.modes != 0);
    if (snapping && (!command || command->ObjectSnapOn()))
        DrawSnapOverlay(dc);
    DrawTrackingLine(dc, color);
}

void VzWindow::DrawSelectRect(VzDC& dc, const VzDRect& r, bool crossing, COLORREF color) {
    const VzPixelPoint lt = DrawingToPixel(r.x0, r.y1), rb = DrawingToPixel(r.x1, r.y0);
    const int L = lt.x, T = lt.y, R = rb.x, B = rb.y;
    const VzPoint outline[5] = {{L, T}, {L, B}, {R, B}, {R, T}, {L, T}};
    if (crossing) {
        const VzPen old = dc.SelectPen(VzPen{PS_DOT, 1, color});
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        dc.Polyline(outline, 5);
        dc.SetBkMode(oldMode);
        dc.SelectPen(old);
    } else {
        dc.Polyline(outline, 5);
    }
    // The inside, tinted: green for a crossing rectangle, blue for a window one. Only the part on the
    // surface is made, so a rectangle reaching far outside the view costs no more than the view.
    const int w = R - L - 1, h = B - T - 1;
    if (w <= 2 || h <= 2)
        return;
    const int x0 = std::max(L + 1, 0), y0 = std::max(T + 1, 0);
    const int x1 = std::min(L + 1 + w, dc.Target().Width()), y1 = std::min(T + 1 + h, dc.Target().Height());
    if (x1 <= x0 || y1 <= y0)
        return;
    VzBitmap tint(x1 - x0, y1 - y0);
    if (tint.Width() != x1 - x0)
        return;
    {
        VzDC tdc(tint);
        tdc.FillSolidRect(VzRect{0, 0, x1 - x0, y1 - y0}, crossing ? COLORREF(0x3FFF00) : COLORREF(0xFF7F00));
    }
    dc.AlphaBlend(x0, y0, x1 - x0, y1 - y0, tint, 0, 0, x1 - x0, y1 - y0, 61, false);
}

void VzWindow::DrawPromptLines(VzDC& dc, int32_t x, int32_t y) {
    const int oldMode = dc.SetBkMode(OPAQUE);
    dc.SetTextAlign(TA_LEFT);
    dc.SetTextColor(settings_.promptText);
    const VzFontSpec oldFont = dc.SelectFont(DefaultGuiFont());
    dc.SetBkColor(settings_.promptFill);
    const int h = dc.GetTextExtent(u"T").cy;
    // The lines, each with a blank either side.
    std::vector<std::u16string> lines;
    int width = 0;
    std::u16string_view rest = promptText_;
    while (!rest.empty()) {
        const size_t cut = rest.find(u'\n');
        const std::u16string_view line = rest.substr(0, cut);
        if (!line.empty()) {
            std::u16string text = u" ";
            text += line;
            text += u" ";
            width = std::max(width, int(dc.GetTextExtent(text).cx));
            lines.push_back(std::move(text));
        }
        if (cut == std::u16string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    // Below and right of the cursor; a readout that would leave the view there goes to the other side of
    // the cursor instead, so that it stays readable near the right and bottom edges.
    const int height = int(lines.size()) * h;
    int left = x + 16, top = y + 16;
    if (left + width > int(s_.clientWidth) && x - 16 - width >= 0)
        left = x - 16 - width;
    if (top + height > int(s_.clientHeight) && y - 16 - height >= 0)
        top = y - 16 - height;
    for (size_t k = 0; k < lines.size(); ++k)
        dc.TextOut(left, top + int(k) * h, lines[k]);
    dc.SelectFont(oldFont);
    dc.SetBkMode(oldMode);
}

void VzWindow::DrawCoordReadout(VzDC& dc) {
    std::u16string text = u" X=";
    text += FormatNumber(cursorPoint_.x, 3, true, true);
    text += u"  Y=";
    text += FormatNumber(cursorPoint_.y, 3, true, true);
    text += u" ";
    DrawCursorPrompt(dc, 3, int32_t(s_.clientHeight) - 3, false, text);
}

void VzWindow::DrawCursorPrompt(VzDC& dc, int32_t x, int32_t y, bool topAnchored, std::u16string_view text) {
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BOTTOM);
    dc.SetTextColor(settings_.promptText);
    const VzFontSpec oldFont = dc.SelectFont(DefaultGuiFont());
    const VzSize extent = dc.GetTextExtent(text);
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, settings_.promptBorder});
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, settings_.promptFill});
    const int w = extent.cx + 6, h = extent.cy + 4;
    if (topAnchored)
        y += h;
    const VzPoint box[5] = {{x, y}, {x + w, y}, {x + w, y - h}, {x, y - h}, {x, y}};
    dc.Polygon(box, 5);
    dc.TextOut(x + 3, y - 2, text);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    dc.SelectFont(oldFont);
    dc.SetBkMode(oldMode);
}
