// Message boxes with the buttons, icons and answers of Windows' message-box types.

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <vector>

#include "platform/dialog_impl.h"
#include "platform/gui_app.h"
#include "platform/message_box.h"
#include "platform/modal_script.h"
#include "platform/window_impl.h"

namespace {

// Pairs the answer returned to the caller with the Qt button that gives it. The order in the list
// matters: the default button and NobodyAnswer pick by position.
struct ButtonSpec {
    int answer;
    QMessageBox::StandardButton button;
};

std::vector<ButtonSpec> ButtonsOfType(uint32_t type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, QMessageBox::Abort}, {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}};
        case MB_YESNOCANCEL: return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
        case MB_YESNO: return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}};
        case MB_RETRYCANCEL: return {{IDRETRY, QMessageBox::Retry}, {IDCANCEL, QMessageBox::Cancel}};
        // MB_OK and any type not listed above get a single OK, so the list is never empty.
        default: return {{IDOK, QMessageBox::Ok}};
    }
}

// The answer of Escape and the close box: Cancel where there is one, OK for a box with OK alone; boxes
// without either have no such answer (0).
int EscapeAnswer(const std::vector<ButtonSpec>& buttons) {
    for (const ButtonSpec& spec : buttons) {
        if (spec.answer == IDCANCEL)
            return IDCANCEL;
    }
    return buttons.size() == 1 ? buttons.front().answer : 0;
}

// The answer given when nobody can answer: the escape answer, else the box's "no" (No, Abort).
int NobodyAnswer(const std::vector<ButtonSpec>& buttons) {
    if (const int answer = EscapeAnswer(buttons))
        return answer;
    // Reached by boxes without an escape answer: Yes/No has two buttons and takes index 1, IDNO;
    // Abort/Retry/Ignore has three and takes index 0, IDABORT.
    return buttons.size() > 1 ? buttons[buttons.size() == 2 ? 1 : 0].answer : IDOK;
}

QMessageBox::Icon IconOfType(uint32_t type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONWARNING: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// Escape and the close box press the escape button, or do nothing without one.
class MessageBoxWidget : public QMessageBox {
public:
    explicit MessageBoxWidget(QWidget* parent) : QMessageBox(parent) {}
    // Null until VzMessageBox adds the button whose answer is EscapeAnswer; stays null for Yes/No
    // and Abort/Retry/Ignore.
    QAbstractButton* escapeAnswerButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            if (escapeAnswerButton)
                escapeAnswerButton->click();
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        // The close itself is refused; the box ends through the button's click, so that its answer
        // is recorded. Without an escape button it stays open.
        event->ignore();
        if (escapeAnswerButton)
            escapeAnswerButton->click();
    }
};

}  // namespace

int VzMessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, uint32_t type) {
    if (!EnsureGuiApplication())
        return 0;
    VzWnd* engineOwner = WndFromHandle(owner);
    // An engine window gives its widget, any other handle is looked up among the host's. Only a
    // null owner falls back to the active window.
    QWidget* ownerWidget = engineOwner ? engineOwner->widget.data() : HostWidgetFromHandle(owner);
    if (!ownerWidget && !owner)
        ownerWidget = VisibleActiveWindow();
    const std::vector<ButtonSpec> buttons = ButtonsOfType(type);

    VzModal modal;
    modal.kind = VzModalKind::MessageBox;
    modal.caption = std::u16string(caption);
    modal.text = std::u16string(text);
    modal.type = type;

    auto* box = new MessageBoxWidget(ownerWidget);
    auto* wnd = new VzWnd;
    wnd->kind = VzWndKind::MessageBox;
    wnd->parent = WndOwningWidget(ownerWidget);
    wnd->hostParent = wnd->parent ? nullptr : ownerWidget;
    AttachWindow(wnd, box);
    const VzWndRef ref(wnd);
    modal.window = wnd;

    box->setWindowTitle(ToQt(caption));
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQt(text));
    box->setIcon(IconOfType(type));
    int answer = 0;
    // The default-button bits hold a zero-based index: MB_DEFBUTTON2 is 0x100, which gives 1, so
    // No in a Yes/No box. An index past the last button matches none.
    const int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    const int escapeAnswer = EscapeAnswer(buttons);
    for (size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* button = box->addButton(buttons[i].button);
        button->setObjectName(QString::number(buttons[i].answer));
        const int value = buttons[i].answer;
        // Captures the local answer by reference, which holds because exec() below returns before
        // this function does. The result of exec() is not used.
        QObject::connect(button, &QAbstractButton::clicked, box, [&answer, value] { answer = value; });
        if (static_cast<int>(i) == defaultIndex)
            box->setDefaultButton(button);
        if (value == escapeAnswer)
            box->escapeAnswerButton = button;
    }
    // Qt honours the removal of the close button only together with CustomizeWindowHint.
    if (!escapeAnswer)
        box->setWindowFlags((box->windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);

    // Decided once the box is complete, since a script may inspect it through modal.window. With
    // Cancel the box is never shown.
    const VzModalDecision decision = DecideModal(modal);
    if (decision.plan == VzModalPlan::Cancel) {
        answer = NobodyAnswer(buttons);
    } else {
        if (decision.plan == VzModalPlan::Script) {
            const VzModalScript script = decision.script;
            // A zero timer fires once exec() runs its event loop, so the script meets a running
            // box. With the box as context, the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, box, [box, script, modal, &answer, &buttons] {
                VzModal seen = modal;
                const intptr_t scripted = script(seen);
                // A script returning 0 keeps the answer of a button it clicked itself; if there is
                // none either, the failure is reported.
                if (scripted != 0)
                    answer = static_cast<int>(scripted);
                if (answer == 0) {
                    VzTestResponder::ReportFailure("the script gave no answer to the " + DescribeModal(modal));
                    answer = NobodyAnswer(buttons);
                }
                // A button clicked by the script has already closed the box.
                if (box->isVisible())
                    box->done(0);
            });
        }
        // Makes this box the innermost modal window for IsBlockedByModal while exec() runs.
        const VzModalScope modalRun(box);
        box->exec();
        // The box can end without any button having been clicked.
        if (answer == 0)
            answer = NobodyAnswer(buttons);
    }
    // Asks the reference again instead of using wnd, as code run by the event loop may have
    // destroyed the window.
    if (VzWnd* still = ref.Get())
        TearDownWindow(still, true);
    return answer;
}
