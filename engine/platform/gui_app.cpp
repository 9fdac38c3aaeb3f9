#include "platform/gui_app.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QThreadPool>
#include <QTranslator>

#include <cstdlib>

namespace {

bool engineMadeApp = false;
bool processingEvents = false;

// A process that has no display would end inside Qt when the application connects to one; it gets the
// offscreen platform instead, unless the host chose a platform itself.
void ChooseHeadlessPlatform() {
    if (std::getenv("QT_QPA_PLATFORM"))
        return;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// The toolkit's shared worker threads (it scales and converts large pictures on them) end of themselves
// after a while without work, and its application stops the others when it is destroyed. An application
// that lives until the process ends never is: a worker ending at that moment would run its thread's exit
// against a process half torn down (and stopping every thread then, as a leak checker does at exit, could
// catch one in the middle of it). Its workers stay for the life of the process instead, idle ones waiting
// for work; the process ends with them.
void KeepWorkersForTheProcess() {
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->setExpiryTimeout(-1);
}

}  // namespace

void EnsureToolkitFrench() {
    if (!QCoreApplication::instance() || QCoreApplication::translate("QPrintDialog", "Print") != QLatin1String("Print"))
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_fr"), folder) || translator->load(QStringLiteral("qt_fr"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

bool GuiApplicationExists() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool EngineMadeGuiApplication() {
    return engineMadeApp;
}

bool EnsureGuiApplication() {
    if (QCoreApplication::instance())
        return GuiApplicationExists();
    ChooseHeadlessPlatform();
    // The application keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "Vizenta";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives until the process ends, as the host's own would
    engineMadeApp = true;
    KeepWorkersForTheProcess();
    return true;
}

void ProcessPendingEvents() {
    if (!QCoreApplication::instance() || processingEvents)
        return;
    processingEvents = true;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    processingEvents = false;
}
