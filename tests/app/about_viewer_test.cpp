// The about box (texts, size, its OK button) and the image viewer (a picture from memory shown the right
// way up in its own drawing, its buttons' results, its drawing gone with it).

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "cadlink/cad.h"
#include "cadlink_fixture.h"
#include "ui/about_box.h"
#include "ui/image_viewer.h"
#include "ui/startup.h"
#include "base/tools.h"

namespace about_viewer_test {

using namespace vzapi;

// Saves <VZ_SCREENSHOT_DIR>/<name>.png of the widget when the variable is set; on a real display also
// <name>_screen.png, what the display shows of the screen.
void SaveScreenshot(QWidget& widget, const QString& name) {
    const QString dir = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    widget.grab().save(dir + "/" + name + ".png");
    if (QGuiApplication::platformName() != "offscreen" && widget.isVisible() && widget.screen()) {
        QElapsedTimer shown;  // time for the display to map and paint the window
        shown.start();
        while (shown.elapsed() < 300)
            QCoreApplication::processEvents();
        widget.screen()->grabWindow(0).save(dir + "/" + name + "_screen.png");
    }
}

// Runs the dialog modally and presses the button named button once it shows: the dialog's result.
int PressWhenShown(QDialog& dialog, const QString& button) {
    QTimer::singleShot(0, &dialog, [&dialog, button] {
        if (auto* b = dialog.findChild<QPushButton*>(button))
            b->click();
        else
            dialog.done(-1);
    });
    return dialog.exec();
}

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        cadlink_fixture::EnsureApplication();
        NOM_SOFT = "ZORVIX";  // as the program's start sets it
        ProgVersion = "2.8.1";
    }
};

TEST_F(AboutBoxTest, ShowsTheProductTheVersionAndThePublisher) {
    TAboutBox1 box;
    EXPECT_EQ(box.windowTitle(), "A propos");
    EXPECT_EQ(box.size(), QSize(298, 215));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    // Centred on the screen.
    const QPoint screenCentre = box.screen()->availableGeometry().center();
    EXPECT_LE((box.geometry().center() - screenCentre).manhattanLength(), 2);
    struct Text {
        const char* name;
        const char* text;
    };
    const Text texts[] = {
        {"ProductName", "ZORVIX"}, {"Version", "Version  2.8.1"}, {"Copyright", "© 2026 Zorvix"},
        {"WebLabel", "WEB :"},     {"EMailLabel", "E-Mail :"},    {"Web", "www.zorvix.fr"},
        {"EMail", "contact@zorvix.fr"}, {"1", "OK"},
    };
    box.show();
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        QWidget* control = box.findChild<QWidget*>(t.name);
        ASSERT_NE(control, nullptr);
        QString shown;
        int needed = 0;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            shown = label->text();
            needed = label->sizeHint().width();
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            shown = edit->text();
            EXPECT_TRUE(edit->isReadOnly());
            needed = edit->fontMetrics().horizontalAdvance(shown) + 4;
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            shown = button->text();
        }
        EXPECT_EQ(shown, QString::fromUtf8(t.text));
        // The whole text fits its control, and the control the box.
        EXPECT_LE(needed, control->width());
        EXPECT_TRUE(QRect(QPoint(0, 0), box.size()).contains(QRect(control->mapTo(&box, QPoint(0, 0)), control->size())));
    }
    EXPECT_TRUE(QFontInfo(box.ProductName->font()).bold());
    EXPECT_FALSE(QFontInfo(box.Version->font()).bold());
    EXPECT_TRUE(box.Web->font().underline());
    SaveScreenshot(box, "about_box");
}

TEST_F(AboutBoxTest, TheVersionFollowsTheProgramsValues) {
    ProgVersion = "3.0";
    NOM_SOFT = "AUTRE";
    TAboutBox1 box;
    EXPECT_EQ(box.Version->text(), "Version  3.0");
    EXPECT_EQ(box.ProductName->text(), "AUTRE");
}

TEST_F(AboutBoxTest, OkAndEnterCloseTheBoxWithResultOne) {
    TAboutBox1 clicked;
    EXPECT_EQ(PressWhenShown(clicked, "1"), 1);

    TAboutBox1 entered;
    QTimer::singleShot(0, &entered, [&entered] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(entered.focusWidget() ? entered.focusWidget() : &entered, &enter);
    });
    EXPECT_EQ(entered.exec(), 1);
}

// ---- image viewer ----------------------------------------------------------------------------------------

// A picture in four quadrants of plain colours, with a black column on its left edge.
QImage Quadrants(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter p(&picture);
    p.fillRect(0, 0, width / 2, height / 2, QColor(255, 0, 0));                               // top left
    p.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(0, 200, 0));               // top right
    p.fillRect(0, height / 2, width / 2, height - height / 2, QColor(0, 0, 255));             // bottom left
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(255, 220, 0));  // bottom right
    return picture;
}

struct Found {
    int count = 0;
    double x = 0, y = 0;  // centre of the pixels of that colour
};

Found Find(const QImage& picture, QRgb colour) {
    Found f;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) {
                ++f.count;
                f.x += x;
                f.y += y;
            }
    if (f.count > 0) {
        f.x /= f.count;
        f.y /= f.count;
    }
    return f;
}

class ImageViewerTest : public cadlink_fixture::EngineTest {};

TEST_F(ImageViewerTest, AnEmptyViewerOfItsOwn) {
    TVisuImage viewer;
    EXPECT_EQ(viewer.windowTitle(), "Visualisation  Image");
    EXPECT_EQ(viewer.size(), QSize(784, 561));
    EXPECT_NE(viewer.minimumSize(), viewer.maximumSize());  // resizable
    ASSERT_NE(viewer.Cad(), nullptr);
    EXPECT_EQ(viewer.Cad()->Panel, viewer.panCad);
    EXPECT_EQ(vzBlockGetFirstEnt(viewer.Cad()->GethModele()), nullptr);
    EXPECT_EQ(viewer.findChild<QPushButton*>("1")->text(), "OK");
    EXPECT_EQ(viewer.findChild<QPushButton*>("2")->text(), "Annuler");
    EXPECT_EQ(viewer.font().families().value(0), "Tahoma");
}

TEST_F(ImageViewerTest, ShowsThePictureTheRightWayUpOverTheView) {
    TVisuImage viewer;
    const QImage picture = Quadrants(120, 80);
    ASSERT_EQ(viewer.Image(picture), 1);
    ASSERT_NE(viewer.GetImage(), nullptr);
    ASSERT_NE(viewer.GetImageRef(), nullptr);
    EXPECT_EQ(viewer.Dimensions->text(), "Image : 120 x 80 pixels");
    // The reference covers (0, 0) to (120, 80) in drawing units.
    EXPECT_DOUBLE_EQ(vzPropGetFloat(viewer.GetImageRef(), VZ_PROP_ENT_XMIN), 0.0);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(viewer.GetImageRef(), VZ_PROP_ENT_YMIN), 0.0);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(viewer.GetImageRef(), VZ_PROP_ENT_XMAX), 120.0);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(viewer.GetImageRef(), VZ_PROP_ENT_YMAX), 80.0);

    viewer.show();
    QCoreApplication::processEvents();
    viewer.Cad()->Resize();
    ASSERT_EQ(vzWndZoomRect(viewer.Cad()->GethWin(), 0, 0, 0, 0), 1);
    QCoreApplication::processEvents();
    SaveScreenshot(viewer, "image_viewer");
    const QImage shown = viewer.panCad->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    const Found red = Find(shown, qRgb(255, 0, 0));
    const Found green = Find(shown, qRgb(0, 200, 0));
    const Found blue = Find(shown, qRgb(0, 0, 255));
    const Found yellow = Find(shown, qRgb(255, 220, 0));
    // Zoomed to the picture: each quadrant fills a good part of the view.
    const int quarterOfView = shown.width() * shown.height() / 4;
    for (const Found* f : {&red, &green, &blue, &yellow})
        EXPECT_GT(f->count, quarterOfView / 4);
    // The right way up and not mirrored.
    EXPECT_LT(red.x, green.x);
    EXPECT_LT(blue.x, yellow.x);
    EXPECT_LT(red.y, blue.y);
    EXPECT_LT(green.y, yellow.y);
    // Each quadrant keeps the picture's proportions (3 : 2 overall, so each quarter 3 : 2 as well).
    const double across = green.x - red.x;
    const double down = blue.y - red.y;
    EXPECT_NEAR(across / down, 1.5, 0.1);
}

TEST_F(ImageViewerTest, PicturesTheViewerRefuses) {
    const QByteArray pixels = TVisuImage::PixelsBitmap24(Quadrants(8, 6));
    struct Case {
        const char* label;
        const void* pixels;
        int width, height;
    };
    const Case cases[] = {
        {"no pixels", nullptr, 8, 6},
        {"one column", pixels.constData(), 1, 6},
        {"one row", pixels.constData(), 8, 1},
        {"negative width", pixels.constData(), -8, 6},
        {"no size", pixels.constData(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TVisuImage viewer;
        EXPECT_EQ(viewer.Image(c.pixels, c.width, c.height), 0);
        EXPECT_EQ(viewer.GetImage(), nullptr);
        EXPECT_EQ(vzBlockGetFirstEnt(viewer.Cad()->GethModele()), nullptr);
        EXPECT_TRUE(viewer.Dimensions->text().isEmpty());
    }
    TVisuImage empty;
    EXPECT_EQ(empty.Image(QImage()), 0);
}

TEST_F(ImageViewerTest, OnePicturePerViewerAndEachViewerHasItsOwnDrawing) {
    const QImage picture = Quadrants(20, 10);
    TVisuImage first;
    ASSERT_EQ(first.Image(picture), 1);
    const HANDLE shown = first.GetImageRef();
    // A second picture in the same viewer is refused; the first stays alone in the drawing.
    EXPECT_EQ(first.Image(Quadrants(30, 30)), 0);
    EXPECT_EQ(first.GetImageRef(), shown);
    EXPECT_EQ(vzBlockGetFirstEnt(first.Cad()->GethModele()), shown);
    EXPECT_EQ(vzBlockGetNextEnt(first.Cad()->GethModele(), shown), nullptr);
    EXPECT_EQ(first.Dimensions->text(), "Image : 20 x 10 pixels");
    // The next viewer starts empty: the name "Ortophoto" is free in its drawing.
    TVisuImage second;
    EXPECT_NE(second.Cad()->GethDrw(), first.Cad()->GethDrw());
    EXPECT_EQ(second.Image(picture), 1);
}

TEST_F(ImageViewerTest, TheViewersDrawingGoesWithIt) {
    HANDLE drawing = nullptr;
    {
        TVisuImage viewer;
        ASSERT_EQ(viewer.Image(Quadrants(64, 64)), 1);
        drawing = viewer.Cad()->GethDrw();
        ASSERT_NE(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL), nullptr);
    }
    EXPECT_EQ(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL), nullptr);
    EXPECT_EQ(QrnCad(drawing), nullptr);
}

TEST_F(ImageViewerTest, ButtonsEscapeAndClosingGiveTheProgramsResults) {
    {
        TVisuImage viewer;
        EXPECT_EQ(PressWhenShown(viewer, "1"), mrOk);
    }
    {
        TVisuImage viewer;
        EXPECT_EQ(PressWhenShown(viewer, "2"), mrCancel);
    }
    {
        TVisuImage viewer;
        QTimer::singleShot(0, &viewer, [&viewer] { viewer.close(); });
        EXPECT_EQ(viewer.exec(), mrCancel);
    }
}

// The layout of the pixels handed to the engine, against the pixel data of the 24-bit BMP file Qt writes
// for the same picture (bottom-up rows, blue-green-red, rows padded to 4 bytes).
TEST(ImageViewerPixelsTest, PixelsAreThoseOfA24BitBitmapFile) {
    const struct {
        int width;
        qsizetype rowBytes;
    } rows[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {7, 24}, {0, 0}, {-3, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(TVisuImage::RowBytes(r.width), r.rowBytes) << r.width;

    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
                                      QImage::Format_RGB16, QImage::Format_Grayscale8};
    for (const QSize size : {QSize(5, 3), QSize(8, 4), QSize(7, 2)}) {
        QImage original(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                original.setPixel(x, y, qRgb(10 * x + 1, 20 * y + 2, 7 * x + 11 * y + 3));
        for (const QImage::Format format : formats) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << ", format " << format);
            const QImage picture = original.convertToFormat(format);
            // The file of the picture's own colours, as 32-bit pixels without transparency.
            QByteArray file;
            QBuffer buffer(&file);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"));
            ASSERT_GT(file.size(), 54);
            quint32 offset = 0;
            quint16 bits = 0;
            std::memcpy(&offset, file.constData() + 10, 4);
            std::memcpy(&bits, file.constData() + 28, 2);
            ASSERT_EQ(bits, 24);
            const QByteArray expected = file.mid(offset, TVisuImage::RowBytes(size.width()) * size.height());
            EXPECT_EQ(TVisuImage::PixelsBitmap24(picture).toHex(), expected.toHex());
        }
    }
    EXPECT_TRUE(TVisuImage::PixelsBitmap24(QImage()).isEmpty());
}

}  // namespace about_viewer_test
