// The track bar of dialogs: a horizontal slider whose position the program sets and reads with the TBM_
// messages, and which tells its parent of the user's moves with WM_HSCROLL (TB_THUMBPOSITION and the new
// position, the control as lParam), as Windows' track bar does. Changes the program makes are quiet.

#include <QSlider>

#include "platform/dialog_impl.h"
#include "platform/window_impl.h"

QWidget* MakeTrackBar(VzWnd* control, QWidget* parent) {
    control->control = VzControlType::TrackBar;
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 100);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setPageStep(1);
    QObject::connect(slider, &QSlider::valueChanged, slider, [ref = VzWndRef(control)](int value) {
        VzWnd* c = ref.Get();
        if (!c || c->quiet || !c->parent || c->tearingDown || c->parent->tearingDown)
            return;
        DispatchMessage(c->parent, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, value), reinterpret_cast<intptr_t>(c));
    });
    return slider;
}

intptr_t TrackBarMessage(VzWnd* control, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* slider = static_cast<QSlider*>(control->widget.data());
    switch (message) {
        case TBM_GETPOS: return slider->value();
        case TBM_GETRANGEMIN: return slider->minimum();
        case TBM_GETRANGEMAX: return slider->maximum();
        case TBM_SETPOS: {
            const QuietControl quiet(control);
            slider->setValue(static_cast<int>(lParam));
            return 0;
        }
        case TBM_SETRANGE: {
            const QuietControl quiet(control);
            slider->setRange(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
            (void)wParam;
            return 0;
        }
        default: return 0;
    }
}

bool MoveTrackBarAsUser(VzWnd* control, int position) {
    auto* slider = qobject_cast<QSlider*>(control->widget.data());
    if (!slider || !slider->isEnabled() || position < slider->minimum() || position > slider->maximum())
        return false;
    slider->setValue(position);
    return true;
}
