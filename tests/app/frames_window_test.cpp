// The two frames of the main window as a user sees them after opening a photo: the rectified view shows the
// rectified photo on the drawing's silver background (outside the photo nothing is black), and the status
// bars show the cursor's coordinates whole, at the window sizes users have, wherever the cursor is.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <memory>
#include <vector>

#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "cadlink_fixture.h"
#include "rectify/zorv.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "base/tools.h"
#include "ui/tools_palette.h"

namespace frames_window_test {

using namespace vzapi;

// A photo of w × h pixels: a wall with windows on a sky, nothing black or silver in it.
QString MakePhoto(const QString& file, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    QPainter p(&image);
    p.fillRect(QRect(w / 8, h / 5, w * 3 / 4, h * 3 / 4), QColor(200, 180, 140));
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRect(w / 8 + w / 20 + i * w / 6, h / 3, w / 12, h / 10), QColor(60, 70, 110));
    p.end();
    image.save(file);
    return file;
}

class FramesWindowTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        previousMessages_ = SetMessageBoxHandler([this](MessageKind, const QString& text) {
            messages.push_back(text);
            return int(mrOk);
        });
        previousFiles_ = SetOpenFileHandler([this](const OpenFileRequest&) { return photo; });
        form = std::make_unique<TForm1>();
        form->ArreteMoteur = false;  // the engine serves the next tests of the process
        if (FDivers != nullptr)
            FDivers->Execute = [](TFDiagStandard&) { return 2; };  // the folder box a new photo opens
    }
    void TearDown() override {
        form.reset();
        SetOpenFileHandler(previousFiles_);
        SetMessageBoxHandler(previousMessages_);
    }
    void Open(int width, int height, int w, int h) {
        form->resize(width, height);
        form->show();
        QApplication::processEvents();
        photo = MakePhoto(dir.filePath(QStringLiteral("facade.png")), w, h);
        form->bNew->click();
        QApplication::processEvents();
        ASSERT_NE(Zorv, nullptr);
        ASSERT_EQ(Zorv->FrameS->GetWPix(), w);
    }
    static QWidget* View(TFrame1* f) {
        QWidget* inner = f->Inner;
        return inner ? inner->childAt(inner->width() / 2, inner->height() / 2) : nullptr;
    }
    // Moves the mouse over the frame's view onto the drawing point (x, y), as far as the view reaches.
    static void MoveTo(TFrame1* f, double x, double y) {
        QWidget* view = View(f);
        ASSERT_NE(view, nullptr);
        int px = 0, py = 0;
        vzWndCoordFromDrw(f->Win(), x, y, &px, &py);
        const QPointF at(std::clamp(px, 0, view->width() - 1), std::clamp(py, 0, view->height() - 1));
        cadlink_fixture::FocusView(view);  // the view follows the mouse while it has the focus
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QApplication::processEvents();
    }
    void Shot(const QString& name) { cadlink_fixture::SaveScreenshot(*form, name); }

    std::unique_ptr<TForm1> form;
    QTemporaryDir dir;
    QString photo;
    std::vector<QString> messages;

private:
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousFiles_;
};

// The coordinates of the cursor fit in the first panel of each frame's status bar, and the panel lies
// within the bar: near the photo's corners, zoomed out far beyond it, in the usual window sizes.
TEST_F(FramesWindowTest, TheStatusBarsShowTheCoordinatesWhole) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1024, 700}, Size{1280, 800}, Size{1600, 1000}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        Open(size.width, size.height, 1600, 1200);
        for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD}) {
            SCOPED_TRACE(f->Type == kFrameSource ? "source" : "rectified");
            for (const double reach : {3000.0, 60000.0}) {
                vzWndZoomRect(f->Win(), -reach, -reach, reach, reach);
                QApplication::processEvents();
                for (const double sx : {-1.0, 1.0})
                    for (const double sy : {-1.0, 1.0}) {
                        MoveTo(f, sx * reach * 0.97, sy * reach * 0.97);
                        const QLabel& panel = *f->stPanel[0];
                        const QString text = panel.text();
                        ASSERT_FALSE(text.isEmpty());
                        // Every number of the text is shown: x and y (and z and the distance when rectified).
                        EXPECT_EQ(text.split(u' ', Qt::SkipEmptyParts).size(), f->Type == kFrameSource ? 2 : 5)
                            << text.toStdString();
                        EXPECT_LE(panel.fontMetrics().horizontalAdvance(text), panel.contentsRect().width())
                            << text.toStdString();
                        EXPECT_LE(panel.geometry().right(), f->stBar->contentsRect().right()) << text.toStdString();
                        EXPECT_TRUE(panel.isVisible());
                    }
            }
        }
        if (size.width == 1024)
            Shot(QStringLiteral("frames_status_1024"));
    }
}

// Outside the photo, the rectified view shows the drawing's silver background, never black; the photo
// itself is shown.
TEST_F(FramesWindowTest, TheRectifiedViewStandsOnTheSilverBackground) {
    Open(1280, 800, 800, 600);
    ASSERT_TRUE(Zorv->CalculOk);
    TFrame1* d = Zorv->FrameD;
    ASSERT_EQ(vzPropGetInt(d->hDrw, VZ_PROP_DRW_COLORBACKM), 0xC0C0C0);
    // Zoomed out: the photo takes a small part of the view.
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    for (int i = 0; i < 4; ++i) {
        xmin = std::min(xmin, d->Cadre.GetX(i));
        xmax = std::max(xmax, d->Cadre.GetX(i));
        ymin = std::min(ymin, d->Cadre.GetY(i));
        ymax = std::max(ymax, d->Cadre.GetY(i));
    }
    const double half = 4 * std::max(xmax - xmin, ymax - ymin);
    vzWndZoomRect(d->Win(), -half, -half, half, half);
    form->repaint();
    QApplication::processEvents();
    const QImage shot = View(d)->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    int silver = 0, black = 0, wall = 0, all = 0;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3) {
            const QColor c = shot.pixelColor(x, y);
            ++all;
            silver += c.red() == 192 && c.green() == 192 && c.blue() == 192;
            black += c.red() < 16 && c.green() < 16 && c.blue() < 16;
            wall += std::abs(c.red() - 200) < 20 && std::abs(c.green() - 180) < 20 && std::abs(c.blue() - 140) < 20;
        }
    EXPECT_GT(silver, all / 2);
    EXPECT_LT(black, all / 50);
    EXPECT_GT(wall, 0) << "the photo is not in the rectified view";
    Shot(QStringLiteral("frames_rectified_background"));
}

// The frame's drawing button draws a polyline of the object type chosen in the palette; Enter, the keypad's
// Enter and Space end it where the user stopped clicking (the program's views have no command window).
TEST_F(FramesWindowTest, TheDrawingButtonsPolylineEndsWithEnterOrSpace) {
    Open(1280, 800, 800, 600);
    form->bDessin->click();
    QApplication::processEvents();
    QTreeWidgetItem* type = nullptr;
    for (QTreeWidgetItemIterator it(FZorvTools->TV); *it && type == nullptr; ++it)
        if ((*it)->text(0) == QStringLiteral("Murs"))
            type = *it;
    ASSERT_NE(type, nullptr);
    FZorvTools->TV->setCurrentItem(type);
    QApplication::processEvents();
    TFrame1* f = Zorv->FrameS;
    ASSERT_TRUE(f->bDessin->isEnabled());
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    const KeyCase keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
                            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")},
                            {"Space", Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")}};
    double y = -200;
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.name);
        QWidget* view = View(f);
        ASSERT_NE(view, nullptr);
        cadlink_fixture::FocusView(view);
        const HANDLE before = vzBlockGetLastEnt(f->Model());
        // The clicks and the key wait in the queue; the command takes them from its own loop.
        const double xs[] = {-300, 0, 250};
        for (const double x : xs) {
            int px = 0, py = 0;
            vzWndCoordFromDrw(f->Win(), x, y, &px, &py);
            const QPointF at(px, py);
            const QPointF global = view->mapToGlobal(at);
            QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton,
                                                              Qt::NoModifier));
            QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                              Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                              Qt::NoButton, Qt::NoModifier));
        }
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, k.text));
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers, k.text));
        f->bDessin->click();
        QApplication::processEvents();
        const HANDLE pline = vzBlockGetLastEnt(f->Model());
        ASSERT_NE(pline, before) << "the polyline was not kept";
        ASSERT_NE(vzEntType(pline, VZ_ENT_POLYLINE), 0);
        EXPECT_EQ(vzPropGetInt(pline, VZ_PROP_PLINE_NVERS), 3);
        // 300 + 250 photo pixels, each click within a screen pixel of its point.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        vzWndCoordToDrw(f->Win(), 0, 0, &x0, &y0);
        vzWndCoordToDrw(f->Win(), 1, 0, &x1, &y1);
        EXPECT_NEAR(vzPropGetFloat(pline, VZ_PROP_PLINE_LENGTH), 550, 4 * std::fabs(x1 - x0));
        EXPECT_EQ(FromVzText(vzPropGetStr(vzPropGetHandle(pline, VZ_PROP_ENT_LAYER), VZ_PROP_TREC_NAME)),
                  QStringLiteral("Murs"));
        // Its twin in the rectified drawing.
        EXPECT_NE(vzBlockGetEntByKey(Zorv->FrameD->Model(), vzPropGetInt(pline, VZ_PROP_ENT_KEY)), nullptr);
        y += 150;
    }
    Shot(QStringLiteral("frames_drawn_polylines"));
}

}  // namespace frames_window_test
