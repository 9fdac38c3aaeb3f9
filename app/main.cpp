// Zorvix: measures buildings from photos. The program starts its Qt application, runs its start-up (number
// format, per-user folders), starts the CAD engine (loaded by name from the program's folder) while its
// main window is made, and shows an engine drawing view in the main window. The engine is shut down,
// saving its settings, when the main window goes.

#include <QApplication>
#include <QMainWindow>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "cadlink/cad.h"
#include "ui/program_icon.h"
#include "ui/startup.h"

namespace {

// The widget that hosts a drawing view: the view follows its size.
class CadHost : public QWidget {
public:
    using QWidget::QWidget;
    void Attach(cCad* cad) { cad_ = cad; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (cad_ != nullptr)
            cad_->Resize();
    }

private:
    cCad* cad_ = nullptr;
};

// The main window: starts the engine before any drawing window exists and shuts it down when it goes.
class MainWindow : public QMainWindow {
public:
    MainWindow() {
        setWindowTitle(QStringLiteral("Zorvix"));
        QrnInitCad();
        auto* host = new CadHost(this);
        setCentralWidget(host);
        cad_ = std::make_unique<cCad>(host, 259);
        host->Attach(cad_.get());
    }
    ~MainWindow() override {
        if (auto* host = static_cast<CadHost*>(centralWidget()))
            host->Attach(nullptr);
        cad_.reset();
        vzUninitialize(1);
    }

private:
    std::unique_ptr<cCad> cad_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvix"));
    QApplication::setWindowIcon(IconeProgramme());
    // Numbers with '.' whatever the user's locale, the per-user folders made and filled.
    DemarrageProgramme();
    MainWindow window;
    window.resize(1024, 700);
    window.show();
    // ZORVIX_SCREENSHOT=<file.png>: saves a picture of the main window once it is shown, then ends (to look
    // at the program without a user, e.g. under xvfb-run).
    const QString screenshot = qEnvironmentVariable("ZORVIX_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &window, [&window, screenshot] {
            const bool saved = window.grab().save(screenshot);
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
