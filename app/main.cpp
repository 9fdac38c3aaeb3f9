// Zorvix: measures buildings from photos. The program starts its Qt application, loads the engine library
// beside it and opens its main window.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvix"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zorvix"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
