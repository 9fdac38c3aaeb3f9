// The views follow the mouse whichever widget has the keyboard: after a click on a line of the drawing
// page's tree, on "Plan" of the calibration page or on a page button, the view under the pointer shows the
// pointer's coordinates in its status bar and its cross-hair at the pointer at once, and the wheel zooms it,
// without a click in the view first. The mouse goes through the toolkit as the user's own (the window
// system's events of the main window); offscreen and under an X server.

#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <string>

#include "window_run_fixture.h"

namespace pointer_follow_test {

using namespace window_run;

class PointerFollowTest : public WindowRunTest {
protected:
    QWindow* Fenetre() const { return form->windowHandle(); }
    // A point of a frame's view in the main window's coordinates.
    QPoint DansFenetre(TFrame1* f, QPoint p) const {
        return Fenetre()->mapFromGlobal(View(f)->mapToGlobal(p));
    }
    void Clic(TFrame1* f, QPoint p) {
        QTest::mouseMove(Fenetre(), DansFenetre(f, p));
        QTest::mouseClick(Fenetre(), Qt::LeftButton, {}, DansFenetre(f, p));
        QApplication::processEvents();
    }
    void Survol(TFrame1* f, QPoint p) {
        QTest::mouseMove(Fenetre(), DansFenetre(f, p));
        QApplication::processEvents();
    }
    // A wheel turn away from the user at a point of a view, as the window system hands it to the window.
    void Molette(TFrame1* f, QPoint p) {
        const QPoint global = View(f)->mapToGlobal(p);
        QWheelEvent wheel(Fenetre()->mapFromGlobal(global), global, QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Fenetre(), &wheel);
        QApplication::processEvents();
    }

    // The status bar of the frame reads the drawing point under the pointer (within a pixel: the point may
    // be snapped), and the view shows its cross-hair there.
    void ExpectFollowed(TFrame1* f, QPoint p) {
        double x = 0, y = 0;
        ASSERT_TRUE(vzWndCoordToDrw(f->Win(), p.x(), p.y(), &x, &y));
        const double pixel = vzPropGetFloat(f->Win(), VZ_PROP_WND_PIXELSIZE);
        const QStringList read = f->stPanel[0]->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(read.size(), 2) << f->stPanel[0]->text().toStdString();
        EXPECT_NEAR(read[0].toDouble(), x, 1.5 * pixel) << "the status bar's x is not the pointer's";
        EXPECT_NEAR(read[1].toDouble(), y, 1.5 * pixel) << "the status bar's y is not the pointer's";
        const QImage shown = Painted(f);
        int rouges = 0;
        for (const QPoint d : {QPoint(14, 0), QPoint(-14, 0), QPoint(0, 14), QPoint(0, -14)}) {
            const QRgb c = shown.pixel(p + d);
            rouges += qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
        }
        EXPECT_EQ(rouges, 4) << "no cross-hair at the pointer";
    }
};

TEST_F(PointerFollowTest, TheViewUnderThePointerFollowsItAndTakesTheWheelAfterAClickOnThePalette) {
    OpenPhoto(QStringLiteral("facade.png"));
    const auto tree = [&] {
        form->bDessin->click();
        QApplication::processEvents();
        QTreeWidget* tv = FZorvTools->TV;
        QTreeWidgetItem* item = tv->topLevelItem(1);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(item).center());
    };
    const auto plan = [&] {
        form->bCalage->click();
        QApplication::processEvents();
        QTest::mouseClick(FZorvTools->bModeDist, Qt::LeftButton);
    };
    const auto page = [&] { QTest::mouseClick(form->bFichier, Qt::LeftButton); };
    struct Way {
        const char* what;
        std::function<void()> act;
        bool takesKeyboard;  // the widget clicked takes the keyboard (a page button leaves it where it was)
    };
    const Way ways[] = {{"a line of the drawing page's tree", tree, true},
                        {"Plan", plan, true},
                        {"a page button", page, false}};
    for (const Way& way : ways) {
        for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD}) {
            SCOPED_TRACE(std::string(way.what) + (f == Zorv->FrameS ? ", source view" : ", rectified view"));
            QWidget* view = View(f);
            ASSERT_NE(view, nullptr);
            // The user worked in the view, then clicked the palette.
            const QPoint a(view->width() * 3 / 10, view->height() * 7 / 10);
            const QPoint b(view->width() * 6 / 10, view->height() * 55 / 100);
            Clic(f, a);
            ASSERT_TRUE(view->hasFocus());
            way.act();
            QApplication::processEvents();
            if (way.takesKeyboard)
                ASSERT_FALSE(view->hasFocus()) << "the click on the palette left the keyboard to the view";
            Survol(f, b);
            ExpectFollowed(f, b);
            Survol(f, a);
            ExpectFollowed(f, a);
            cadlink_fixture::SaveScreenAsShown(*form, QStringLiteral("pointer_follow_%1_%2")
                                                          .arg(&way - ways)
                                                          .arg(f == Zorv->FrameS ? QStringLiteral("source")
                                                                                 : QStringLiteral("rectified")));
            const double before = vzPropGetFloat(f->Win(), VZ_PROP_WND_PIXELSIZE);
            Molette(f, a);
            EXPECT_LT(vzPropGetFloat(f->Win(), VZ_PROP_WND_PIXELSIZE), before * 0.9) << "the wheel did not zoom";
        }
    }
}

}  // namespace pointer_follow_test
