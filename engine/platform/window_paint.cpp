// Painting of engine windows: the back buffer, its invalid part, WM_PAINT and the surfaces on it.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRegion>

#include <algorithm>
#include <cstring>

#include "platform/dialog_impl.h"
#include "platform/window.h"
#include "platform/window_impl.h"

namespace {

QRect ClientRectOf(const VzWnd* wnd) {
    return QRect(0, 0, wnd->buffer.Width(), wnd->buffer.Height());
}

// Windows that paint through WM_PAINT and keep a back buffer: windows of classes and dialogs.
VzWnd* PaintableWindow(HWND window) {
    // Controls and message boxes give null here, which makes the painting functions below refuse
    // them or, in InvalidateRect, take another path.
    VzWnd* wnd = WndFromHandle(window);
    return wnd && (wnd->kind == VzWndKind::Window || wnd->kind == VzWndKind::Dialog) ? wnd : nullptr;
}

}  // namespace

// Bit 0x40000000 marks a system colour whose index is in the low byte: 0x4000000F asks GetSysColor
// for index 15. Other values keep their low 24 bits as the colour.
COLORREF ResolveBackground(COLORREF background) {
    if (background != VZ_NO_BACKGROUND && (background & 0x40000000u))
        return GetSysColor(static_cast<int>(background & 0xFF));
    return background & 0x00FFFFFFu;
}

void EraseBackground(VzWnd* wnd, const QRect& rect) {
    if (wnd->background == VZ_NO_BACKGROUND)
        return;
    // Clipping keeps the writes inside the buffer's rows. If nothing is left, the empty
    // rectangle's bottom is above its top and the loop does not run.
    const QRect area = rect.intersected(ClientRectOf(wnd));
    const uint32_t value = VzBitmap::FromColor(ResolveBackground(wnd->background));
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(wnd->buffer.Row(y) + area.left(), area.width(), value);
}

void SyncBackBuffer(VzWnd* wnd) {
    if (!wnd->widget || (wnd->kind != VzWndKind::Window && wnd->kind != VzWndKind::Dialog))
        return;
    if (wnd->dialog && wnd->dialog->initialising)
        return;
    const QSize size = ClientSize(wnd);
    if (size.width() == wnd->buffer.Width() && size.height() == wnd->buffer.Height())
        return;
    // The picture so far stays at the top left; the whole area is painted again.
    VzBitmap old = std::move(wnd->buffer);
    // The new buffer starts in the background colour, or opaque white for a window without one, so
    // newly gained parts hold a defined colour until WM_PAINT is handled.
    const uint32_t fill = wnd->background == VZ_NO_BACKGROUND ? 0xFFFFFFFFu
                                                              : VzBitmap::FromColor(ResolveBackground(wnd->background));
    wnd->buffer = VzBitmap(size.width(), size.height(), fill);
    // Only the part common to both sizes is copied: going from 100 by 80 to 120 by 60 copies 60
    // rows of 100 pixels and leaves 20 columns in the fill colour.
    const int rows = std::min(old.Height(), wnd->buffer.Height());
    const int columns = std::min(old.Width(), wnd->buffer.Width());
    for (int y = 0; y < rows; ++y)
        std::memcpy(wnd->buffer.Row(y), old.Row(y), static_cast<size_t>(columns) * sizeof(uint32_t));
    InvalidateAll(wnd, true);
}

void InvalidateAll(VzWnd* wnd, bool erase) {
    wnd->invalid = ClientRectOf(wnd);
    // An erase already asked for stays due, even if a later call does not ask for one.
    wnd->eraseInvalid = wnd->eraseInvalid || erase;
    if (wnd->widget)
        wnd->widget->update();
}

// Brings the buffer up to date through WM_PAINT when something is invalid, then copies the exposed
// part to the widget. A paint request arriving while WM_PAINT is being handled only shows the
// buffer as it stands.
void PaintWindowWidget(VzWnd* wnd, QWidget* widget, const QRect& exposed) {
    const VzWndRef ref(wnd);
    if (!wnd->invalid.isEmpty() && !wnd->painting) {
        wnd->painting = true;
        DispatchMessage(wnd, WM_PAINT, 0, 0);
        // The procedure may have destroyed the window, and then neither `wnd` nor the widget may
        // be touched.
        if (!ref.Get())
            return;
        wnd->painting = false;
        // Ends the paint even if the procedure never called BeginPaint or EndPaint. Otherwise the
        // area would stay invalid and each further paint request would send WM_PAINT again.
        wnd->paintDc.reset();
        wnd->invalid = QRect();
        wnd->eraseInvalid = false;
    }
    QPainter painter(widget);
    // Source mode replaces the widget's pixels instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect client = ClientRectOf(wnd);
    if (!client.contains(exposed)) {
        // The corner between two scroll bars (and any part of the widget the buffer does not cover yet).
        const QRegion outside = QRegion(exposed).subtracted(QRegion(client));
        for (const QRect& part : outside)
            painter.fillRect(part, widget->palette().color(QPalette::Window));
    }
    if (wnd->buffer.IsEmpty())
        return;
    const QRect shown = exposed.intersected(client);
    painter.drawImage(shown, ImageOfBitmap(wnd->buffer, true), shown);
}

// Works only while WM_PAINT is being handled. A second call before EndPaint returns the same
// surface and rectangle without erasing again.
VzDC* BeginPaint(HWND window, VzRect* paintRect) {
    VzWnd* wnd = PaintableWindow(window);
    if (!wnd || !wnd->painting)
        return nullptr;
    if (!wnd->paintDc) {
        const VzWndRef ref(wnd);
        // The invalid part is empty when BeginPaint is called again after EndPaint within one
        // WM_PAINT; the whole client area is handed out then.
        const QRect area = wnd->invalid.isEmpty() ? ClientRectOf(wnd) : wnd->invalid.intersected(ClientRectOf(wnd));
        wnd->paintDc = std::make_unique<VzDC>(wnd->buffer);
        VzRect clip = VzRectOf(area);
        wnd->paintDc->SelectClipRect(&clip);
        if (wnd->eraseInvalid) {
            wnd->eraseInvalid = false;
            DispatchMessage(wnd, WM_ERASEBKGND, reinterpret_cast<uintptr_t>(wnd->paintDc.get()), 0);
            // The erase handler may destroy the window, or drop the surface by calling EndPaint.
            if (!ref.Get() || !wnd->paintDc)
                return nullptr;
        }
        wnd->paintRect = VzRectOf(area);
        wnd->invalid = QRect();
    }
    if (paintRect)
        *paintRect = wnd->paintRect;
    return wnd->paintDc.get();
}

void EndPaint(HWND window) {
    if (VzWnd* wnd = PaintableWindow(window))
        wnd->paintDc.reset();
}

// Each call makes a new surface on the back buffer, owned by the window until ReleaseDC. The
// vector holds pointers, so surfaces handed out earlier stay where they are when it grows.
VzDC* GetDC(HWND window) {
    VzWnd* wnd = PaintableWindow(window);
    if (!wnd)
        return nullptr;
    wnd->clientDcs.push_back(std::make_unique<VzDC>(wnd->buffer));
    return wnd->clientDcs.back().get();
}

bool ReleaseDC(HWND window, VzDC* dc) {
    VzWnd* wnd = PaintableWindow(window);
    if (!wnd || !dc)
        return false;
    auto& dcs = wnd->clientDcs;
    // Compared by address only, so a surface already released or belonging to another window is
    // refused without being read.
    const auto it = std::find_if(dcs.begin(), dcs.end(), [&](const auto& held) { return held.get() == dc; });
    if (it == dcs.end())
        return false;
    dcs.erase(it);
    // Shows what was drawn into the buffer. The invalid part is unchanged, so this alone causes no
    // WM_PAINT.
    if (wnd->widget)
        wnd->widget->update();
    return true;
}

bool InvalidateRect(HWND window, const VzRect* rect, bool erase) {
    VzWnd* wnd = PaintableWindow(window);
    if (!wnd) {
        // A control paints itself (an owner-drawn one asks its dialog): its repaint is all that is asked.
        VzWnd* control = WndFromHandle(window);
        if (!control || control->kind != VzWndKind::Control || !control->widget)
            return false;
        // A list draws its entries in its viewport, which a repaint of the list itself leaves as it was.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control->widget.data()))
            area->viewport()->update();
        else if (rect)
            control->widget->update(QRectOf(*rect));
        else
            control->widget->update();
        return true;
    }
    const QRect area = rect ? QRectOf(*rect).intersected(ClientRectOf(wnd)) : ClientRectOf(wnd);
    // A rectangle wholly outside the client area counts as success and changes nothing.
    if (area.isEmpty())
        return true;
    // United gives the bounding rectangle: 10 by 10 squares at (0, 0) and (90, 90) make the whole
    // 100 by 100 area invalid.
    wnd->invalid = wnd->invalid.united(area);
    wnd->eraseInvalid = wnd->eraseInvalid || erase;
    wnd->widget->update(area);
    return true;
}

bool ValidateRect(HWND window, const VzRect* rect) {
    VzWnd* wnd = PaintableWindow(window);
    if (!wnd)
        return false;
    // The invalid part is kept as one rectangle: validating a part that covers it clears it.
    if (!rect || QRectOf(*rect).contains(wnd->invalid)) {
        wnd->invalid = QRect();
        wnd->eraseInvalid = false;
    }
    return true;
}

bool UpdateWindow(HWND window) {
    VzWnd* wnd = PaintableWindow(window);
    if (!wnd)
        return false;
    // repaint runs the paint event before it returns, so WM_PAINT is handled inside this call,
    // where update would only queue it. A hidden window keeps its invalid part for later.
    if (!wnd->invalid.isEmpty() && wnd->widget->isVisible())
        wnd->widget->repaint(wnd->invalid);
    return true;
}

// Points at the window's own buffer, so it is good only while the window lives, and a resize
// replaces the pixels behind it.
const VzBitmap* WindowBackBuffer(HWND window) {
    VzWnd* wnd = PaintableWindow(window);
    return wnd ? &wnd->buffer : nullptr;
}
