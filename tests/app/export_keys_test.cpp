// The keyboard stays with the drawing across an export from the "Fichier" page: a user who draws in the
// rectified view, exports a drawing ("Export Résultat" or "Export Source"), names the file in the save
// dialog and closes the report with OK, then presses Ctrl+Z and Ctrl+Y, undoes and redoes in that view at
// once. The dialog and the report are the toolkit's own windows, answered with the keys as a user does;
// the mouse and the keys go through the toolkit as the user's own do (a key goes to the window the display
// gives the keyboard to, and there to its focused widget). Offscreen, and under an X server
// (QT_QPA_PLATFORM=xcb), where the windows are real ones.

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "window_run_fixture.h"

namespace export_keys_test {

using namespace window_run;

// The user at the export's windows: in the save dialog, the file's name typed and Enter; on the report,
// Enter (its OK). Each as it has the keyboard; the report's text is kept.
class ExportAnswers {
public:
    explicit ExportAnswers(QString fileName) : fileName_(std::move(fileName)) {
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    QString report;  // the report's text, empty while none showed
    int dialogs = 0;

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || QGuiApplication::focusWindow() != modal->windowHandle() || modal == last_)
            return;
        last_ = modal;
        ++dialogs;
        if (auto* save = qobject_cast<QFileDialog*>(modal)) {
            auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->selectAll();
            for (const char c : fileName_.toLatin1())  // a temporary folder's name: plain letters
                QTest::keyClick(QGuiApplication::focusWindow(), c);
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            report = box->text();
            cadlink_fixture::SaveScreenAsShown(*box, QStringLiteral("export_keys_report"));
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        }
    }
    QString fileName_;
    QPointer<QWidget> last_;
    QTimer timer_;
};

class ExportKeysTest : public WindowRunTest {
protected:
    void SetUp() override {
        WindowRunTest::SetUp();
        OpenPhoto(QStringLiteral("facade.png"));
    }
};

// A window drawn in the rectified view, then each export and each save of the "Fichier" page, its file named
// and its report closed with the keys: Ctrl+Z undoes the window at once, in both drawings, and Ctrl+Y
// redoes it.
TEST_F(ExportKeysTest, CtrlZAndCtrlYActOnTheDrawingAtOnceAfterEachExport) {
    TFrame1* f = Zorv->FrameD;
    QWidget* view = View(f);
    ASSERT_NE(view, nullptr);
    const int key = DessineFenetre(f);
    ASSERT_NE(key, 0);
    // The view has the keyboard, as after the user's clicks in it.
    form->activateWindow();
    view->setFocus(Qt::MouseFocusReason);
    Attend([&] { return form->isActiveWindow() && view->hasFocus(); });
    ASSERT_TRUE(view->hasFocus());
    QTest::mouseClick(form->bFichier, Qt::LeftButton);
    QApplication::processEvents();

    // The exports, and the saves of the page beside them (the source's asks first whether the photo goes
    // into the drawing: Enter, Yes).
    const struct {
        const char* bouton;
        QPushButton* TFZorvTools::*button;
        const char* fichier;
        int fenetres;  // the dialog and the boxes
    } exports[] = {{"Export Résultat", &TFZorvTools::Button11, "facade_R.dxf", 2},
                   {"Export Source", &TFZorvTools::Button10, "facade_S.dxf", 2},
                   {"Sauve Résultat VZD", &TFZorvTools::Button9, "facade_R.vzd", 2},
                   {"Sauve Source VZD", &TFZorvTools::Button8, "facade_S.vzd", 3}};
    for (const auto& x : exports) {
        SCOPED_TRACE(x.bouton);
        QPushButton* b = FZorvTools->*x.button;
        ASSERT_EQ(b->text(), QString::fromUtf8(x.bouton));
        const QString target = dir.filePath(QString::fromUtf8(x.fichier));
        {
            // The toolkit's own windows, as the user meets them (offscreen too, where the program answers a
            // file dialog itself, nobody seeing it).
            const MessageBoxHandler handler = SetMessageBoxHandler(nullptr);
            const SaveFileHandler save =
                SetSaveFileHandler([](const SaveFileRequest& r) { return QrnSaveFileDialog(Zorv->Parent, r); });
            ExportAnswers user(target);
            QTest::mouseClick(b, Qt::LeftButton);
            Attend([&] { return QApplication::activeModalWidget() == nullptr && form->isActiveWindow(); });
            SetSaveFileHandler(save);
            SetMessageBoxHandler(handler);
            EXPECT_EQ(user.dialogs, x.fenetres);
            EXPECT_EQ(user.report.section(u'\n', 0, 0), QStringLiteral("Fichier ") + target + QStringLiteral(" sauvegardé"));
        }
        EXPECT_TRUE(QFile::exists(target));
        cadlink_fixture::SaveScreenAsShown(*form, QStringLiteral("export_keys_") + QString::fromUtf8(x.fichier));
        ExpectCtrlZAndCtrlYUndoAndRedo(key);
    }
}

}  // namespace export_keys_test
