// The scroll bars of windows created with WS_HSCROLL / WS_VSCROLL: toolkit scroll bars along the bottom and
// right edges whose user actions become WM_HSCROLL / WM_VSCROLL, and whose values the program sets.

#include <QPalette>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "platform/window.h"
#include "platform/window_impl.h"

namespace {

// Null both for a bar code other than the two window bars, which would index outside the arrays,
// and for a bar the window was not created with. The cast relies on MakeBar storing a QScrollBar
// in the slot.
QScrollBar* BarOf(const VzWnd* wnd, int bar) {
    if (bar != SB_HORZ && bar != SB_VERT)
        return nullptr;
    return static_cast<QScrollBar*>(wnd->scrollBars[bar].data());
}

int Thickness(const QScrollBar* bar) {
    return bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
}

// The highest position the thumb can take.
int LastPosition(const VzScrollInfo& info) {
    // The page covers the end of the range, so 0 to 99 with a page of 10 stops at 90; a page of 0
    // or 1 reaches 99. The 64-bit arithmetic keeps extreme ranges from overflowing.
    const int64_t last = int64_t(info.max) - std::max<int64_t>(int64_t(info.page) - 1, 0);
    return int(std::max<int64_t>(last, info.min));
}

// Shows the stored values on the bar without its notifications reaching the window.
void ShowValues(VzWnd* wnd, int bar) {
    QScrollBar* scrollBar = BarOf(wnd, bar);
    if (!scrollBar)
        return;
    const VzScrollInfo& info = wnd->scrollInfo[bar];
    const QSignalBlocker quiet(scrollBar);
    const int last = LastPosition(info);
    // The range goes first because the toolkit holds a new value within the range current at that
    // time.
    scrollBar->setRange(info.min, last);
    scrollBar->setPageStep(int(std::min<unsigned>(std::max(info.page, 1u), unsigned(INT32_MAX))));
    scrollBar->setSingleStep(1);
    // Nothing to scroll: the bar stays, disabled.
    scrollBar->setEnabled(last > info.min && int64_t(info.page) <= int64_t(info.max) - info.min);
    // During a drag the thumb follows the mouse and must not be pulled back to the stored
    // position; the release handler calls this again to catch up.
    if (!scrollBar->isSliderDown())
        scrollBar->setValue(info.pos);
}

// The request code of a toolkit slider action; -1 for actions the window does not hear of.
int RequestOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    default: return -1;
    }
}

// The message carries only the low 16 bits of the position, so 70000 arrives as 4464. A handler
// that needs the full value during a drag asks GetScrollInfo for SIF_TRACKPOS.
void Notify(VzWnd* wnd, int bar, int request, int position) {
    const uint32_t message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    DispatchMessage(wnd, message, MAKEWPARAM(uint16_t(request), uint16_t(position)), 0);
}

void MakeBar(VzWnd* wnd, int bar) {
    auto* scrollBar = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, wnd->widget);
    // The window keeps the keyboard focus when its bars are clicked.
    scrollBar->setFocusPolicy(Qt::NoFocus);
    scrollBar->setAutoFillBackground(true);
    // The widget is the bar's parent and deletes it; this slot only lets the other functions find
    // it.
    wnd->scrollBars[bar] = scrollBar;
    ShowValues(wnd, bar);
    scrollBar->show();
    const VzWndRef ref(wnd);
    // Qt emits actionTriggered after moving sliderPosition but before the value follows, so the
    // slot can still decide where the thumb lands. The window is held through a VzWndRef because a
    // message handler may destroy it.
    QObject::connect(scrollBar, &QAbstractSlider::actionTriggered, scrollBar, [ref, bar, scrollBar](int action) {
        VzWnd* target = ref.Get();
        const int request = RequestOf(action);
        if (!target || request < 0)
            return;
        const int position = scrollBar->sliderPosition();
        // Stored before the message goes out, so a handler asking for the track position gets the
        // new one.
        target->scrollInfo[bar].trackPos = position;
        Notify(target, bar, request, position);
        // Arrows and pages move the thumb only through the window's SetScrollInfo.
        target = ref.Get();
        // The reference is read again after the message; if the window is gone, the bar may be too
        // and is not touched.
        if (target && request != SB_THUMBTRACK)
            scrollBar->setSliderPosition(target->scrollInfo[bar].pos);
    });
    QObject::connect(scrollBar, &QAbstractSlider::sliderReleased, scrollBar, [ref, bar, scrollBar]() {
        VzWnd* target = ref.Get();
        if (!target)
            return;
        const int position = scrollBar->sliderPosition();
        target->scrollInfo[bar].trackPos = position;
        Notify(target, bar, SB_THUMBPOSITION, position);
        // The window may vanish in either message, hence a new lookup before each further step.
        if (ref.Get())
            Notify(ref.Get(), bar, SB_ENDSCROLL, 0);
        // The slider is no longer down, so this puts the thumb at the stored position, even when
        // the handler ignored the request.
        if ((target = ref.Get()) != nullptr)
            ShowValues(target, bar);
    });
}

}  // namespace

void CreateScrollBars(VzWnd* wnd) {
    if (!wnd->widget || wnd->kind != VzWndKind::Window)
        return;
    if (wnd->style & WS_HSCROLL)
        MakeBar(wnd, SB_HORZ);
    if (wnd->style & WS_VSCROLL)
        MakeBar(wnd, SB_VERT);
    // Placed only once both bars exist, since each one's length depends on the other's thickness.
    PlaceScrollBars(wnd);
}

// A 200 x 100 widget with two bars 16 thick leaves 184 x 84. A widget smaller than its bars gives
// 0, not a negative size.
QSize ClientSize(const VzWnd* wnd) {
    if (!wnd->widget)
        return QSize();
    QSize size = wnd->widget->size();
    if (BarOf(wnd, SB_VERT))
        size.rwidth() -= Thickness(BarOf(wnd, SB_VERT));
    if (BarOf(wnd, SB_HORZ))
        size.rheight() -= Thickness(BarOf(wnd, SB_HORZ));
    return QSize(std::max(size.width(), 0), std::max(size.height(), 0));
}

// Works from the widget's current size, so it has to run again after a resize. With both bars
// present, the corner square where they would meet stays uncovered.
void PlaceScrollBars(VzWnd* wnd) {
    if (!wnd->widget)
        return;
    const QSize client = ClientSize(wnd);
    if (QScrollBar* h = BarOf(wnd, SB_HORZ))
        h->setGeometry(0, client.height(), client.width(), wnd->widget->height() - client.height());
    if (QScrollBar* v = BarOf(wnd, SB_VERT))
        v->setGeometry(client.width(), 0, wnd->widget->width() - client.width(), client.height());
}

int SetScrollInfo(HWND window, int bar, const VzScrollInfo& info, bool redraw) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd || !BarOf(wnd, bar))
        return 0;
    VzScrollInfo& held = wnd->scrollInfo[bar];
    if (info.mask & SIF_RANGE) {
        held.min = info.min;
        // An inverted range collapses to the single position min, which keeps the span below at
        // least 1 and the clamp bounds in order.
        held.max = std::max(info.max, info.min);
    }
    if (info.mask & SIF_PAGE)
        held.page = info.page;
    const int64_t span = int64_t(held.max) - held.min + 1;
    if (int64_t(held.page) > span)
        held.page = unsigned(std::min<int64_t>(span, UINT32_MAX));
    if (info.mask & SIF_POS)
        held.pos = info.pos;
    // Clamped even when only the range or page was set, since either can strand the old position:
    // with 0 to 99 and a page of 10, position 95 becomes 90. It must follow the range and page
    // updates.
    held.pos = std::clamp(held.pos, held.min, LastPosition(held));
    ShowValues(wnd, bar);
    if (redraw)
        BarOf(wnd, bar)->update();
    // The position actually held, which can differ from the one asked for.
    return held.pos;
}

bool GetScrollInfo(HWND window, int bar, VzScrollInfo* info) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd || !BarOf(wnd, bar) || !info)
        return false;
    // The caller's mask selects the fields to fill; the others keep what the caller had in them.
    const uint32_t mask = info->mask;
    const VzScrollInfo& held = wnd->scrollInfo[bar];
    if (mask & SIF_RANGE) {
        info->min = held.min;
        info->max = held.max;
    }
    if (mask & SIF_PAGE)
        info->page = held.page;
    if (mask & SIF_POS)
        info->pos = held.pos;
    if (mask & SIF_TRACKPOS)
        info->trackPos = BarOf(wnd, bar)->isSliderDown() ? held.trackPos : held.pos;
    return true;
}
