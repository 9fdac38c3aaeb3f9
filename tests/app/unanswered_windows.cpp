// Under a real display (an X server) a window that a test leaves waiting for a user would hold the test
// program up for ever. A watch started with the application closes a window that stays modal for half a
// minute and fails the running test with its title. Under the offscreen platform nothing waits (the
// program and the engine answer at once) and the watch does nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

constexpr int kPatienceSeconds = 30;

void WatchUnansweredWindows() {
    struct Watch {
        QPointer<QWidget> modal;
        int seconds = 0;
    };
    auto watch = std::make_shared<Watch>();
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, [watch] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal != watch->modal) {
            watch->modal = modal;
            watch->seconds = 0;
            return;
        }
        if (++watch->seconds < kPatienceSeconds)
            return;
        ADD_FAILURE() << "the window \"" << modal->windowTitle().toStdString() << "\" waited " << kPatienceSeconds
                      << " s for a user: the test must answer it";
        watch->modal = nullptr;
        watch->seconds = 0;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer->start();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchUnansweredWindows)
