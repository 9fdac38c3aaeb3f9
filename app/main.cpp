// Zorvix: measures buildings from photos. The program starts its Qt application, runs its start-up (number
// format, per-user folders) and shows its main window, which starts the CAD engine (loaded by name from
// the program's folder), makes the rectification document with its palette and its two drawing frames, and
// shuts the engine down, saving its settings, when it goes.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

#include "ui/main_window.h"
#include "ui/program_icon.h"
#include "ui/startup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QElapsedTimer started;
    started.start();
    QApplication::setApplicationName(QStringLiteral("Zorvix"));
    QApplication::setWindowIcon(IconeProgramme());
    // Numbers with '.' whatever the user's locale, the per-user folders made and filled.
    DemarrageProgramme();
    TForm1 window;
    window.showMaximized();
    // ZORVIX_SCREENSHOT=<file.png>: saves a picture of the main window once it is shown, then ends (to look
    // at the program without a user, e.g. under xvfb-run).
    const QString screenshot = qEnvironmentVariable("ZORVIX_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &window, [&window, screenshot] {
            const bool saved = window.grab().save(screenshot);
            QApplication::exit(saved ? 0 : 1);
        });
    }
    // ZORVIX_START_TIME=1: prints the milliseconds from the application to the shown main window, then ends.
    if (qEnvironmentVariableIntValue("ZORVIX_START_TIME") != 0) {
        QApplication::processEvents();
        std::printf("start ms: %lld\n", static_cast<long long>(started.elapsed()));
        std::fflush(stdout);
        return 0;
    }
    return app.exec();
}
