#pragma once

// The engine as the program's tests find it: loaded by path from the build tree and started once per test
// program (whichever fixture comes first), its settings in a fresh temporary folder; and the program's
// QApplication on the offscreen platform for the tests that need one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QThreadPool>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "api/vizenta_binding.h"
#include "support/temp_folder.h"
#include "test_paths.h"

namespace app_engine {

// The engine's settings folder of the test program's run (XDG_CONFIG_HOME), removed when the program ends.
// A test run again in a child process (limited_child.h) ends that process at once, without removing
// anything: the child takes the folder of its parent, named in the environment it inherits.
inline std::string ConfigHome() {
    constexpr const char* kVariable = "ZORVIX_APP_TESTS_CONFIG";
    if (const char* given = std::getenv(kVariable))
        return given;
    static const TempFolder folder("zorvix_app_tests_config_");
    setenv(kVariable, folder.Path().c_str(), 1);
    return folder.Path().string();
}

// The toolkit's own settings (the file dialogs' state, written whenever one closes) go to the run's settings
// folder, whatever XDG_CONFIG_HOME a test sets for a while: the toolkit takes its settings folder once, at
// its first use, and would otherwise write into a test's folder after the test removed it.
inline void KeepToolkitSettingsInTheRunsFolder() {
    const QString folder = QString::fromStdString(ConfigHome());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// The program's QApplication, made on the offscreen platform when none exists yet.
inline void EnsureOffscreenApplication() {
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the test program
    KeepToolkitSettingsInTheRunsFolder();
    // As the engine does for the application it makes: the toolkit's worker threads stay until the process
    // ends, so that none is ending while the leak checker stops every thread at exit.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
}

// Loads and starts the engine as the program does, once per process. (A test program runs its fixtures in
// one process outside ctest: the engine starts only once there.)
inline void StartEngineOnce() {
    static bool started = false;
    if (started && VzBinding().ghLibInst)
        return;
    static const std::string config = ConfigHome();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (!VzBinding().ghLibInst || VzBinding().boundCount != VZ_EXPORT_COUNT) {
        ASSERT_EQ(VzLoadLibFrom(kVzTestEngineLibrary), 1) << VzBinding().loadError << VzBinding().missingName;
    }
    if (!started)
        vzInitialize();  // 0 when another fixture's program start came first: the engine runs either way
    started = true;
}

}  // namespace app_engine
