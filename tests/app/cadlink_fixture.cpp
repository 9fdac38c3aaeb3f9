#include "cadlink_fixture.h"

#include "app_engine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdlib>
#include <dlfcn.h>

#include "cadlink/cad.h"
#include "cadlink/vizenta_load.h"
#include "test_paths.h"

namespace cadlink_fixture {

// Whether every export is bound, from the built engine (not from a stand-in).
bool BoundToBuiltEngine() {
    const VzBindingState& binding = VzBinding();
    if (binding.ghLibInst == nullptr || binding.boundCount != VZ_EXPORT_COUNT)
        return false;
    void* engine = dlopen(kVzTestEngineLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (engine == nullptr)
        return false;
    dlclose(engine);
    return engine == binding.ghLibInst;
}

void EnsureApplication() {
    if (QApplication::instance() != nullptr)
        return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    app_engine::KeepToolkitSettingsInTheRunsFolder();
}

void EnsureEngineStarted() {
    // The engine keeps its settings under XDG_CONFIG_HOME: keep the tests away from the user's own.
    static QTemporaryDir config;
    if (IsInit == 0)
        setenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData(), 1);
    const VzBindingState& binding = VzBinding();
    if (!BoundToBuiltEngine()) {
        ResetBinding();
        ASSERT_EQ(LoadEngineLibraryFrom(kVzTestEngineLibrary), 1) << binding.loadError;
    }
    QrnInitCad();
    ASSERT_EQ(IsInit, 1);
}

void FocusView(QWidget* view) {
    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(view, &focus);
}

QImage ScreenAsShown(const QWidget& window) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || window.screen() == nullptr)
        return QImage();
    QElapsedTimer shown;  // time for the display to map the window and its frame, and paint them
    shown.start();
    while (shown.elapsed() < 400)
        QCoreApplication::processEvents();
    return window.screen()->grabWindow(0).toImage();
}

void SaveScreenAsShown(const QWidget& window, const QString& name) {
    const QString dir = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    const QImage picture = ScreenAsShown(window);
    if (!picture.isNull())
        picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void SaveScreenshot(const QWidget& widget, const QString& name) {
    const char* dir = std::getenv("VZ_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0')
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    // The picture a user sees: the pending layout and paint requests are handled first.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const_cast<QWidget&>(widget).grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + ".png");
}

}  // namespace cadlink_fixture
