// Modal dialogs from templates: making the dialog and its controls, WM_INITDIALOG, the nested loop, the
// dialog keys and the default handling of dialog messages.

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <map>

#include "platform/dialog.h"
#include "platform/dialog_impl.h"
#include "platform/gui_app.h"
#include "platform/modal_script.h"
#include "platform/window_impl.h"
#include "platform/window_widget.h"

namespace {

struct TemplateRegistry {
    // Plain pointers: a registered template must live as long as it can be looked up.
    std::map<int, const VzDialogTemplate*> byId;
};
// Templates register themselves while the library's static objects are made, in any order: the registry
// is made by the first registration, and goes when the library is unloaded (or the process ends).
TemplateRegistry& Templates() {
    static TemplateRegistry templates;
    return templates;
}

// The parent a dialog runs over: the given window or host widget, or the active window. False for a
// stale or foreign parent.
bool ResolveParent(HWND parent, VzWnd** engineParent, QWidget** parentWidget) {
    *engineParent = nullptr;
    *parentWidget = nullptr;
    if (!parent) {
        QWidget* active = VisibleActiveWindow();
        // No active window is not an error: the dialog then runs without a parent.
        if (!active)
            return true;
        *engineParent = WndOwningWidget(active);
        *parentWidget = active;
        return true;
    }
    if (VzWnd* wnd = WndFromHandle(parent)) {
        *engineParent = wnd;
        *parentWidget = wnd->widget;
        return true;
    }
    *parentWidget = HostWidgetFromHandle(parent);
    return *parentWidget != nullptr;
}

// Builds the dialog without showing it. The font comes first, because the base units taken from it
// convert the template's sizes into pixels for both the client area and the controls.
VzWnd* MakeDialogWindow(const VzDialogTemplate& dialogTemplate, VzWnd* engineParent, QWidget* parentWidget,
                        VzDlgProc proc) {
    auto* wnd = new VzWnd;
    wnd->kind = VzWndKind::Dialog;
    wnd->dlgProc = proc;
    wnd->background = VzSysColorBackground(COLOR_BTNFACE);
    wnd->parent = engineParent;
    // Set when the parent is a host widget with no engine window behind it; otherwise the engine
    // parent is recorded instead.
    wnd->hostParent = engineParent ? nullptr : parentWidget;
    wnd->style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    wnd->dialog = std::make_unique<VzDialogState>();
    VzDialogState& state = *wnd->dialog;
    state.dialogTemplate = &dialogTemplate;
    state.font = DialogFont(dialogTemplate.font, dialogTemplate.pointSize);
    BaseUnitsOfFont(state.font, &state.baseX, &state.baseY);

    auto* widget = new VzWindowWidget(parentWidget, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                        Qt::WindowCloseButtonHint);
    AttachWindow(wnd, widget);
    widget->setFont(state.font);
    widget->setWindowTitle(ToQt(dialogTemplate.caption));
    widget->setFocusPolicy(Qt::NoFocus);
    const QRect client = DialogUnitsToPixels(state, 0, 0, dialogTemplate.cx, dialogTemplate.cy);
    widget->setFixedSize(client.size());

    for (const VzControlTemplate& control : dialogTemplate.controls)
        CreateControl(wnd, control, DialogUnitsToPixels(state, control.x, control.y, control.cx, control.cy));
    FinishControls(wnd);
    return wnd;
}

// The first control that takes the focus from the keyboard, in the tab order.
VzWnd* FirstTabControl(VzWnd* dialog) {
    for (VzWnd* child : dialog->children) {
        QWidget* widget = child->widget;
        // The dialog is not shown yet, so isVisible() would be false for its children; isHidden()
        // tells whether the control itself was hidden.
        if (child->kind == VzWndKind::Control && widget && widget->isEnabled() && !widget->isHidden() &&
            (widget->focusPolicy() & Qt::TabFocus))
            return child;
    }
    return nullptr;
}

void CentreDialog(VzWnd* dialog, QWidget* parentWidget) {
    QWidget* widget = dialog->widget;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Centres over the parent's top-level window, frame included, or over the screen's free area.
    // A parent at x 100 and 800 wide puts a dialog 400 wide at 300.
    const QRect around = parentWidget ? parentWidget->window()->frameGeometry() : screenArea;
    const QSize size = widget->size() + FrameExtra(widget);
    int x = around.x() + (around.width() - size.width()) / 2;
    int y = around.y() + (around.height() - size.height()) / 2;
    // Kept on the screen, as Windows keeps dialogs.
    x = std::max(screenArea.left(), std::min(x, screenArea.right() + 1 - size.width()));
    // QRect's right() and bottom() are the last pixels inside, hence the + 1. The outer max is
    // applied last, so a dialog larger than the screen keeps its top left corner visible.
    y = std::max(screenArea.top(), std::min(y, screenArea.bottom() + 1 - size.height()));
    widget->move(x, y);
    ReportGeometry(dialog);
}

// Shows the dialog modal over its parent and gives the first control the focus when WM_INITDIALOG asked
// for it. The procedure hears of the dialog's size and place as it shows, and may end it there.
void ShowDialog(VzWnd* dialog, bool hasParent, const VzWndRef& first, bool focusFirst) {
    // Showing the dialog can run its procedure, which may destroy it, so it is checked again
    // before the widget is used further.
    const VzWndRef ref(dialog);
    QWidget* widget = dialog->widget;
    // With a parent just that window's hierarchy is blocked; without one the whole application is.
    widget->setWindowModality(hasParent ? Qt::WindowModal : Qt::ApplicationModal);
    widget->show();
    if (!ref.Get())
        return;
    widget->activateWindow();
    if (VzWnd* control = first.Get(); control && focusFirst)
        control->widget->setFocus(Qt::TabFocusReason);
}

// Answers the dialog as Escape would; ends it with IDCANCEL when its procedure leaves it open.
void CancelDialog(VzWnd* dialog) {
    const VzWndRef ref(dialog);
    SendDialogCommand(dialog, IDCANCEL);
    // The command may already have ended or destroyed the dialog, so it is looked up again instead
    // of using the pointer.
    if (VzWnd* still = ref.Get(); still && IsDialogRunning(still))
        EndDialog(still, IDCANCEL);
}

void ScheduleScript(VzWnd* dialog, const VzModal& modal, VzModalScript script) {
    const VzWndRef ref(dialog);
    // The zero timer fires once the dialog's event loop runs. The widget is its context, so the
    // script is dropped if the widget goes first.
    QTimer::singleShot(0, dialog->widget, [ref, modal, script] {
        // What the window system has to say first (the dialog's activation, its first paint) is heard
        // before the script acts, as it would be before a user could.
        QCoreApplication::processEvents();
        if (!ref.Get())
            return;
        // The script works on its own copy; the captured one still describes the dialog in the
        // failure report.
        VzModal seen = modal;
        script(seen);
        VzWnd* still = ref.Get();
        // A script is expected to end the dialog. One that does not is reported and the dialog
        // cancelled, otherwise the nested loop would keep waiting.
        if (still && IsDialogRunning(still)) {
            VzTestResponder::ReportFailure("the script left the dialog open: " + DescribeModal(modal));
            CancelDialog(still);
        }
    });
}

}  // namespace

void RegisterDialogTemplate(const VzDialogTemplate* dialogTemplate) {
    // A later registration with the same id replaces the earlier one.
    if (dialogTemplate)
        Templates().byId[dialogTemplate->id] = dialogTemplate;
}

const VzDialogTemplate* FindDialogTemplate(int id) {
    const auto& byId = Templates().byId;
    const auto it = byId.find(id);
    return it != byId.end() ? it->second : nullptr;
}

intptr_t DialogBoxParam(int templateId, HWND parent, VzDlgProc proc, intptr_t initParam) {
    const VzDialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    if (!dialogTemplate)
        return -1;
    return DialogBoxIndirectParam(*dialogTemplate, parent, proc, initParam);
}

// Runs the dialog to its end and returns the result given to EndDialog, or -1 when it cannot
// start. Messages sent on the way may end or destroy the dialog, so both states are checked again
// between the steps.
intptr_t DialogBoxIndirectParam(const VzDialogTemplate& dialogTemplate, HWND parent, VzDlgProc proc,
                                intptr_t initParam) {
    if (!proc || !EnsureGuiApplication())
        return -1;
    VzWnd* engineParent;
    QWidget* parentWidget;
    if (!ResolveParent(parent, &engineParent, &parentWidget))
        return -1;

    VzWnd* dialog = MakeDialogWindow(dialogTemplate, engineParent, parentWidget, proc);
    const VzWndRef ref(dialog);
    QEventLoop loop;
    // Lives on this stack frame while the dialog points to it, so the pointer must be cleared
    // before returning if the dialog still exists.
    VzModalRun run;
    run.loop = &loop;
    dialog->dialog->run = &run;

    VzWnd* first = FirstTabControl(dialog);
    const VzWndRef firstRef(first);
    // The procedure receives the first tab control and the caller's value. A nonzero answer lets
    // ShowDialog focus that control; zero leaves the focus as the procedure set it.
    const intptr_t focusFirst = DispatchMessage(dialog, WM_INITDIALOG, reinterpret_cast<uintptr_t>(first), initParam);
    if (!ref.Get())
        return run.result;
    dialog->dialog->initialising = false;
    SyncBackBuffer(dialog);
    if (!run.ended && !dialog->dialog->placed)
        CentreDialog(dialog, parentWidget);
    if (ref.Get() && !run.ended)
        ShowDialog(dialog, parentWidget != nullptr, firstRef, focusFirst != 0);
    if (ref.Get() && !run.ended) {
        QWidget* widget = dialog->widget;
        VzModal modal;
        modal.kind = VzModalKind::Dialog;
        modal.window = dialog;
        modal.templateId = dialogTemplate.id;
        modal.caption = FromQt(widget->windowTitle());
        // A cancel is answered here, before the loop starts, while a script is queued to run
        // inside it.
        VzModalDecision decision = DecideModal(modal);
        if (decision.plan == VzModalPlan::Cancel)
            CancelDialog(dialog);
        else if (decision.plan == VzModalPlan::Script)
            ScheduleScript(dialog, modal, decision.script);
        // An exit requested before exec() is not remembered by the loop, so a dialog that has
        // already ended must not enter it.
        if (!run.ended) {
            const VzModalScope modalRun(widget);
            loop.exec(QEventLoop::DialogExec);
        }
    }
    if (VzWnd* still = ref.Get()) {
        // Detached before the teardown, so AbandonDialogRun would find no run and leave the result
        // alone.
        still->dialog->run = nullptr;
        TearDownWindow(still, true);
    }
    return run.result;
}

// Marks the run as ended and stops the loop; the window is torn down later by
// DialogBoxIndirectParam. The first result counts, and a second call returns false.
bool EndDialog(HWND dialog, intptr_t result) {
    VzWnd* wnd = WndFromHandle(dialog);
    if (!wnd || !wnd->dialog || !wnd->dialog->run || wnd->dialog->run->ended)
        return false;
    VzModalRun& run = *wnd->dialog->run;
    run.ended = true;
    run.result = result;
    if (run.loop)
        run.loop->exit(0);
    return true;
}

bool IsDialogRunning(HWND dialog) {
    VzWnd* wnd = WndFromHandle(dialog);
    return wnd && wnd->dialog && wnd->dialog->run && !wnd->dialog->run->ended;
}

// Detaches a dialog from its run when it goes away early. The result becomes -1 unless EndDialog
// has already set one, and the loop is released so the caller can return.
void AbandonDialogRun(VzWnd* dialog) {
    if (!dialog->dialog || !dialog->dialog->run)
        return;
    VzModalRun& run = *dialog->dialog->run;
    dialog->dialog->run = nullptr;
    if (!run.ended) {
        run.ended = true;
        run.result = -1;
    }
    if (run.loop)
        run.loop->exit(0);
}

VzWnd* FindControl(VzWnd* dialog, int id) {
    if (!dialog)
        return nullptr;
    for (VzWnd* child : dialog->children) {
        if (child->isChild && child->id == id && child->widget)
            return child;
    }
    return nullptr;
}

// The command for Enter: a focused push button of this dialog wins, then the first default button
// that is not hidden, then IDOK. A disabled default button gives 0, meaning no command.
int DefaultCommandId(VzWnd* dialog) {
    if (VzWnd* focused = WndOfWidget(dialog->widget->focusWidget());
        focused && focused->parent == dialog && focused->control == VzControlType::PushButton)
        return focused->id;
    for (VzWnd* child : dialog->children) {
        if (child->control == VzControlType::PushButton && (child->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            child->widget && !child->widget->isHidden())
            return child->widget->isEnabled() ? child->id : 0;
    }
    return IDOK;
}

void SendDialogCommand(VzWnd* dialog, int id) {
    VzWnd* control = FindControl(dialog, id);
    // The command is sent even when no control has this id, with a null lParam, so Escape reaches
    // the procedure of a dialog without a Cancel button.
    DispatchMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<intptr_t>(control));
}

bool HandleDialogKey(VzWnd* dialog, int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (const int id = DefaultCommandId(dialog))
                SendDialogCommand(dialog, id);
            // The key counts as handled even when a disabled default button meant that nothing was
            // sent.
            return true;
        case Qt::Key_Escape:
            SendDialogCommand(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

intptr_t DefDialogProc(VzWnd* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_CLOSE:
            // Closing is passed on as IDCANCEL and does not end the dialog by itself; the
            // procedure has to call EndDialog.
            SendDialogCommand(dialog, IDCANCEL);
            return 0;
        case WM_PAINT:
        case WM_ERASEBKGND:
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case WM_SETICON:
        case WM_GETICON:
        case WM_NCHITTEST:
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU:
        case WM_SETCURSOR:
            return DefWindowProc(dialog, message, wParam, lParam);
        default:
            return 0;
    }
}
