// The keyboard stays with the drawing across the button strip and the measurement window: a user who
// draws in a view, presses a button of the strip or opens "Métré" there and closes it, then presses Ctrl+Z
// and Ctrl+Y, undoes and redoes in that view at once, as before. The mouse and the keys go through the toolkit as the user's
// own do (a click on a button gives it the focus its policy asks for; a key goes to the window the display
// gives the keyboard to, and there to its focused widget). Under an X server (QT_QPA_PLATFORM=xcb), where
// the windows are real ones.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <vector>

#include "ui/metre_window.h"
#include "window_run_fixture.h"

namespace metre_keys_test {

using namespace window_run;

// Closes the next modal window as a user does, with Escape, and notes its title.
class EscapeAnswer {
public:
    EscapeAnswer() {
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    QString title;  // empty while none opened

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        timer_.stop();
        title = modal->windowTitle();
        cadlink_fixture::SaveScreenAsShown(*modal, QStringLiteral("metre_keys_metre_window"));
        QTest::keyClick(modal, Qt::Key_Escape);
    }
    QTimer timer_;
};

class MetreKeysTest : public WindowRunTest {
protected:
    void SetUp() override {
        WindowRunTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the keyboard's way between real windows is followed under an X server (QT_QPA_PLATFORM=xcb)";
        OpenPhoto(QStringLiteral("facade.png"));
    }
};

// The view the user works in keeps the keyboard when the drawing page shows for the first time (it makes
// its preview view); then a window drawn there is undone and redone with Ctrl+Z and Ctrl+Y right after
// each button of the strip, the measurement window opened and closed among them.
TEST_F(MetreKeysTest, CtrlZAndCtrlYActOnTheDrawingAtOnceAfterTheStripsButtons) {
    TFrame1* f = Zorv->FrameD;
    QWidget* view = View(f);
    ASSERT_NE(view, nullptr);
    // The view has the keyboard, as after the user's clicks in it.
    const auto clavier = [&] {
        form->activateWindow();
        view->setFocus(Qt::MouseFocusReason);
        Attend([&] { return form->isActiveWindow() && view->hasFocus(); });
        ASSERT_TRUE(view->hasFocus());
    };
    clavier();
    QTest::mouseClick(form->bDessin, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(FZorvTools->CadApercu, nullptr);
    EXPECT_TRUE(view->hasFocus()) << "the drawing page's preview took the keyboard";

    const int key = DessineFenetre(f);
    ASSERT_NE(key, 0);
    clavier();

    const auto clic = [&](QPushButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    };
    struct Way {
        const char* what;
        std::function<void()> act;
    };
    // The measurement window opened, then closed with Escape.
    const auto metre = [&] {
        EscapeAnswer closed;
        clic(form->bMetre);
        Attend([] { return QGuiApplication::focusWindow() != nullptr; });
        EXPECT_EQ(closed.title, QStringLiteral("Métré"));
    };
    const Way ways[] = {
        {"the view's own keys", [] {}},
        {"Métré opened and closed", metre},
        {"Dessin", [&] { clic(form->bDessin); }},
        {"Fichier", [&] { clic(form->bFichier); }},
        {"Métré from Fichier", metre},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        way.act();
        cadlink_fixture::SaveScreenAsShown(*form, QStringLiteral("metre_keys_") + QString::fromUtf8(way.what));
        ExpectCtrlZAndCtrlYUndoAndRedo(key);
    }
}

}  // namespace metre_keys_test
