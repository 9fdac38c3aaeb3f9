// The nested loop that waits for the user's next press (see press_wait.h).

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "platform/gui_app.h"
#include "platform/modal_script.h"
#include "platform/press_wait.h"

namespace {

// Watches every event of the application while installed and ends the loop at the first press that ends a
// wait. The press itself goes on to its receiver: the loop only returns after it was delivered.
class PressWatcher : public QObject {
public:
    explicit PressWatcher(QEventLoop& loop) : loop_(loop) {}

    bool Ended() const { return ended_; }
    VzPressWaitEnd Result() const { return result_; }
    void End(VzPressWaitEnd result) {
        if (ended_)
            return;
        ended_ = true;
        result_ = result;
        loop_.exit(0);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::LeftButton)
                End(VzPressWaitEnd::LeftPress);
            else if (button == Qt::RightButton)
                End(VzPressWaitEnd::Cancel);
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            End(VzPressWaitEnd::Cancel);
        }
        return QObject::eventFilter(receiver, event);
    }

private:
    QEventLoop& loop_;
    bool ended_ = false;
    VzPressWaitEnd result_ = VzPressWaitEnd::Quit;
};

bool g_waiting = false;

}  // namespace

bool IsWaitingForPress() { return g_waiting; }

VzPressWaitEnd WaitForUserPress(HWND window, std::u16string_view prompt) {
    if (g_waiting || !EnsureGuiApplication())
        return VzPressWaitEnd::Cancel;
    VzModal modal;
    modal.kind = VzModalKind::PointWait;
    modal.window = window;
    modal.text = std::u16string(prompt);
    VzModalDecision decision = DecideModal(modal);
    if (decision.plan == VzModalPlan::Cancel)
        return VzPressWaitEnd::Cancel;

    QEventLoop loop;
    PressWatcher watcher(loop);
    g_waiting = true;
    qApp->installEventFilter(&watcher);
    if (decision.plan == VzModalPlan::Script) {
        QTimer::singleShot(0, &watcher, [&watcher, &modal, script = std::move(decision.script)] {
            VzModal seen = modal;
            script(seen);
            if (!watcher.Ended()) {
                VzTestResponder::ReportFailure("the script left the wait running: " + DescribeModal(modal));
                watcher.End(VzPressWaitEnd::Cancel);
            }
        });
    }
    loop.exec();
    qApp->removeEventFilter(&watcher);
    g_waiting = false;
    // A loop that ended without a press was told to quit with the application's loops.
    return watcher.Ended() ? watcher.Result() : VzPressWaitEnd::Quit;
}
