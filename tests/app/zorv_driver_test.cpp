// The command-line rectifier end to end: a synthetic photo of a red rectangle on a known plane, a
// calibration file per mode, and the rectified drawing, orthophoto and results it writes.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPolygonF>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "app_engine.h"
#include "app_python.h"
#include "rectify_driver_run.h"
#include "test_paths.h"
#include "support/sanitizer_build.h"
#include "zorv_fixture.h"

namespace zorv_driver_test {

using namespace zorv_test;

constexpr int kW = 1600, kH = 1200;
constexpr double kScale = 0.01;  // drawing units (m) per plane unit
constexpr double kPixel = 0.02;  // orthophoto pixel, drawing units

using rectify_driver_run::DriverRun;

class ZorvDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_engine::EnsureOffscreenApplication();
        ASSERT_TRUE(dir.isValid());
        // To look at what the rectifier wrote: ZORVIX_KEEP_OUTPUT=1 keeps the folder and names it.
        if (qEnvironmentVariableIsSet("ZORVIX_KEEP_OUTPUT")) {
            dir.setAutoRemove(false);
            std::printf("output in %s\n", qPrintable(dir.path()));
        }
        cam = {15, -10, 40};
        WriteScene(QStringLiteral("façade.png"), "PNG");
    }

    // The photo of the scene at the fixture's zoom, written to the test's folder as photoFile: a grey
    // background, the rectangle in red, seen through the camera.
    void WriteScene(const QString& name, const char* format, int quality = -1) {
        QImage photo(int(kW * zoom), int(kH * zoom), QImage::Format_RGB888);
        photo.fill(QColor(90, 90, 90));
        QPainter painter(&photo);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(230, 20, 20));
        QPolygonF poly;
        for (const auto& v : kRect)
            poly << Pixel(v[0], v[1]);
        painter.drawPolygon(poly);
        painter.end();
        photoFile = dir.filePath(name);
        ASSERT_TRUE(photo.save(photoFile, format, quality));
    }

public:
    // Photo position (column, row from the top left corner) of plane point (u, v).
    QPointF Pixel(double u, double v) const {
        const auto xy = cam.Photo(u, v);
        return {zoom * (xy[0] + kW / 2.0), zoom * (kH / 2.0 - xy[1])};
    }
    QString Pos(double u, double v) const {
        const QPointF p = Pixel(u, v);
        return QString::number(p.x(), 'g', 17) + u' ' + QString::number(p.y(), 'g', 17);
    }

protected:
    DriverRun Rectify(const QString& calibration, const QString& out = QStringLiteral("out")) {
        return rectify_driver_run::RunDriver(photoFile, calibration, dir.filePath(QStringLiteral("calibration.txt")),
                                             dir.filePath(out));
    }

    // The red rectangle of the orthophoto: its bounding box and how much of the box it fills.
    void CheckOrthophoto(const QString& file) {
        QImage ortho(file);
        ASSERT_FALSE(ortho.isNull());
        int x1 = ortho.width(), y1 = ortho.height(), x2 = -1, y2 = -1;
        long red = 0;
        for (int r = 0; r < ortho.height(); ++r)
            for (int c = 0; c < ortho.width(); ++c) {
                const QColor q = ortho.pixelColor(c, r);
                if (q.red() > 200 && q.green() < 60) {
                    ++red;
                    x1 = std::min(x1, c);
                    x2 = std::max(x2, c);
                    y1 = std::min(y1, r);
                    y2 = std::max(y2, r);
                }
            }
        ASSERT_GT(red, 0);
        // The true rectangle, 13 × 9 drawing units, is 650 × 450 orthophoto pixels; edges land within a
        // pixel (nearest-pixel sampling) and the photo's own edge pixels are mixed by the painter.
        const double w = x2 - x1 + 1, h = y2 - y1 + 1;
        EXPECT_NEAR(w, 1300 * kScale / kPixel, 3);
        EXPECT_NEAR(h, 900 * kScale / kPixel, 3);
        // Not sheared nor turned: the rectangle fills its own bounding box but for the border pixels.
        EXPECT_GT(double(red), (w - 4) * (h - 4));
    }

    QTemporaryDir dir;
    Camera cam;
    QString photoFile;
    double zoom = 1;  // photo pixels per pixel of the scene's kW × kH photo
};

struct ModeCase {
    const char* name;
    int mode;
    std::function<QString(const ZorvDriverTest&)> calibration;
};

// One calibration per mode that fixes the scale; the rectified rectangle must be the true one.
TEST_F(ZorvDriverTest, EveryScaledModeRectifiesThePhotographedRectangle) {
    const QString pixel = QStringLiteral("pixel %1\n").arg(kPixel);
    const QString distance = QStringLiteral("distline1 %1 %2\ndistance %3\n");
    const std::vector<ModeCase> cases = {
        {"rectangle", 0,
         [&](const ZorvDriverTest& t) {
             return QStringLiteral("mode 0\ncoefficient 40\nquad %1 %2 %3 %4\n")
                        .arg(t.Pos(-600, -400), t.Pos(-600, 500), t.Pos(700, 500), t.Pos(700, -400)) +
                    distance.arg(t.Pos(-600, -400), t.Pos(700, -400)).arg(1300 * kScale) + pixel;
         }},
        {"parallels", 1,
         [&](const ZorvDriverTest& t) {
             return QStringLiteral("mode 1\ncoefficient 40\nline1 %1 %2\nline2 %3 %4\nline3 %5 %6\nline4 %7 %8\n")
                        .arg(t.Pos(-600, -100), t.Pos(-600, 300), t.Pos(700, -300), t.Pos(700, 200),
                             t.Pos(-200, -400), t.Pos(500, -400), t.Pos(-400, 500), t.Pos(100, 500)) +
                    distance.arg(t.Pos(-600, -400), t.Pos(-600, 500)).arg(900 * kScale) + pixel;
         }},
        {"parallels/rectangle", 2,
         [&](const ZorvDriverTest& t) {
             return QStringLiteral("mode 2\ncoefficient 40\nline1 %1 %2\nline2 %3 %4\nline3 %5 %6\nline4 %7 %8\n")
                        .arg(t.Pos(-600, -100), t.Pos(-600, 300), t.Pos(700, -300), t.Pos(700, 200),
                             t.Pos(-200, -400), t.Pos(500, -400), t.Pos(-400, 500), t.Pos(100, 500)) +
                    distance.arg(t.Pos(-600, -400), t.Pos(700, -400)).arg(1300 * kScale) + pixel;
         }},
        {"four points", 5,
         [&](const ZorvDriverTest& t) {
             return QStringLiteral("mode 5\nquad %1 %2 %3 %4\npoints -6 -4 -6 5 7 5 7 -4\n")
                        .arg(t.Pos(-600, -400), t.Pos(-600, 500), t.Pos(700, 500), t.Pos(700, -400)) +
                    pixel;
         }},
        {"multiple distances", 6,
         [&](const ZorvDriverTest& t) {
             return QStringLiteral("mode 6\ncoefficient 40\ndistline1 %1 %2 13\ndistline2 %3 %4 9\n"
                                   "distline3 %5 %6 %7\ndistline4 %8 %9 %10\n")
                        .arg(t.Pos(-600, -400), t.Pos(700, -400), t.Pos(-600, -400), t.Pos(-600, 500),
                             t.Pos(-300, 200), t.Pos(600, -300))
                        .arg(std::hypot(900.0, 500.0) * kScale)
                        .arg(t.Pos(100, -350), t.Pos(300, 450))
                        .arg(std::hypot(200.0, 800.0) * kScale) +
                    pixel;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = QStringLiteral("out%1").arg(c.mode);
        const DriverRun r = Rectify(c.calibration(*this), out);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // The record read back from the saved drawing.
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("ZORVIX_DEST|%1|").arg(c.mode))) << r.out.toStdString();
        QFile results(dir.filePath(out + QStringLiteral("/results.txt")));
        ASSERT_TRUE(results.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(results.readAll());
        if (c.mode != 5)
            EXPECT_TRUE(text.contains(QStringLiteral("Echelle U/Pixel : %1\n").arg(kScale, 0, 'f', 6)))
                << text.toStdString();
        // Every measured line comes out at its measured length (to the text's 3 decimals).
        const QStringList lines = text.split(u'\n');
        int measured = 0;
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].startsWith(QStringLiteral("Dist mesurée : "))) {
                ++measured;
                EXPECT_EQ(lines[i + 1], QStringLiteral("Dist calculée : ") + lines[i].mid(15)) << text.toStdString();
            }
        EXPECT_EQ(measured, c.mode == 6 ? 4 : c.mode == 5 ? 0 : 1);
        EXPECT_TRUE(QFile::exists(dir.filePath(out + QStringLiteral("/rectified.vzd"))));
        CheckOrthophoto(dir.filePath(out + QStringLiteral("/orthophoto.png")));
    }
}

// A photo of 58 megapixels (the scene photographed 5.5 times finer, as JPEG) is read, rectified, and its
// orthophoto shows the rectangle at its true size, as a small photo's does.
TEST_F(ZorvDriverTest, AFiftyEightMegapixelPhotoRectifies) {
    zoom = 5.5;
    WriteScene(QStringLiteral("grande.jpg"), "JPG", 90);
    const QString calibration =
        QStringLiteral("mode 5\nquad %1 %2 %3 %4\npoints -6 -4 -6 5 7 5 7 -4\npixel %5\n")
            .arg(Pos(-600, -400), Pos(-600, 500), Pos(700, 500), Pos(700, -400))
            .arg(kPixel);
    const DriverRun r = Rectify(calibration, QStringLiteral("grande"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("zorvix_rectify:"))) << r.err.toStdString();
    CheckOrthophoto(dir.filePath(QStringLiteral("grande/orthophoto.png")));
}

// A photo of 54 megapixels rectified into an orthophoto as large: the run holds no more than the photo, the
// orthophoto and a bounded working set (the photo is read in place, the picture written as it stands and let
// go with the photo before the drawing reads it back), and the orthophoto is the scene's. Its figures (peak,
// the time of each step) are printed; bench/program/orthophoto_bench.cpp times them.
TEST_F(ZorvDriverTest, AFiftyMegapixelPhotoIsHeldOnceWithItsOrthophoto) {
    if (kSanitizerBuild)
        GTEST_SKIP() << "memory peaks are measured in the plain build";
    zoom = 5.3;
    const int w = int(kW * zoom), h = int(kH * zoom);
    WriteScene(QStringLiteral("grande.bmp"), "BMP");
    qputenv("ZORVIX_RECTIFY_FIGURES", "1");
    const DriverRun r = Rectify(QStringLiteral("mode 5\nquad %1 %2 %3 %4\npoints -6 -4 -6 5 7 5 7 -4\n")
                                    .arg(Pos(-600, -400), Pos(-600, 500), Pos(700, 500), Pos(700, -400)),
                                QStringLiteral("grande"));
    qunsetenv("ZORVIX_RECTIFY_FIGURES");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QImageReader::setAllocationLimit(0);
    const QString orthoFile = dir.filePath(QStringLiteral("grande/orthophoto.png"));
    const QSize ortho = QImageReader(orthoFile).size();
    ASSERT_GE(std::max(ortho.width(), ortho.height()), std::max(w, h) - 1);
    int64_t peak = -1;
    for (const QString& line : r.err.split(u'\n'))
        if (line.startsWith(QStringLiteral("zorvix_rectify figures: peak "))) {
            std::printf("%s\n", qPrintable(line));
            peak = line.section(u' ', 3, 3).toLongLong() * 1024;
        }
    const int64_t photoBytes = int64_t{(w * 3 + 3) / 4 * 4} * h, orthoBytes = int64_t{ortho.width()} * 3 * ortho.height();
    std::printf("photo %.1f MB, orthophoto %.1f MB, peak %.1f MB\n", photoBytes / 1048576.0, orthoBytes / 1048576.0,
                peak / 1048576.0);
    ASSERT_GT(peak, 0) << r.err.toStdString();
    EXPECT_LE(peak, photoBytes + orthoBytes + (int64_t{128} << 20));
    // The scene: the red rectangle, in the orthophoto read back.
    const QImage picture(orthoFile);
    ASSERT_FALSE(picture.isNull());
    int64_t red = 0;
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7) {
            const QColor q = picture.pixelColor(x, y);
            red += q.red() > 200 && q.green() < 60;
        }
    EXPECT_GT(red, int64_t{picture.width() / 7} * (picture.height() / 7) / 20);
}

// A TIFF photo (every TIFF makes the image library's TIFF codec talk) rectifies with one line of the program
// about what the library said, never the library's own lines.
TEST_F(ZorvDriverTest, TheImageLibrarysMessagesBecomeOneLineOfTheProgram) {
    const QString tiff = dir.filePath(QStringLiteral("façade.tif"));
    const std::string said = app_python::RunPythonText(
        "import sys\nfrom PIL import Image\nsrc, dst = sys.stdin.read().split('\\n')[:2]\n"
        "Image.open(src).convert('RGB').save(dst)\nprint('ok')\n",
        photoFile.toStdString() + '\n' + tiff.toStdString() + '\n');
    ASSERT_EQ(said, "ok\n");
    photoFile = tiff;
    const DriverRun r = Rectify(QStringLiteral("mode 5\nquad %1 %2 %3 %4\npoints -6 -4 -6 5 7 5 7 -4\npixel %5\n")
                                    .arg(Pos(-600, -400), Pos(-600, 500), Pos(700, 500), Pos(700, -400))
                                    .arg(kPixel),
                                QStringLiteral("tiff"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    int ours = 0;
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("TIFF"))) << line.toStdString();
        ours += line.startsWith(QStringLiteral("zorvix_rectify: La bibliothèque d'images a donné "));
    }
    EXPECT_EQ(ours, 1) << r.err.toStdString();
    CheckOrthophoto(dir.filePath(QStringLiteral("tiff/orthophoto.png")));
}

// Bad input: a clear message and status, nothing solved.
TEST_F(ZorvDriverTest, BadInputIsRefusedWithAMessage) {
    struct Bad {
        QString calibration;
        int status;
        const char* message;
    };
    const std::vector<Bad> cases = {
        {QStringLiteral("mode 9\n"), 2, "ligne 1 : le mode est un nombre entier de 0 à 6"},
        {QStringLiteral("mode 0\nquad 1 2 3\n"), 2, "ligne 2 : « quad » attend 8 nombres, pas 3"},
        {QStringLiteral("mode 0\ndistance 12,5\n"), 2, "ligne 2 : « 12,5 » n'est pas un nombre"},
        {QStringLiteral("frobnicate 1\n"), 2, "ligne 1 : mot-clé inconnu « frobnicate »"},
        {QStringLiteral("mode 1\nline1 0 0 0 100\nline2 0 0 100 0\nline3 10 0 10 100\nline4 0 100 100 100\n"), 1,
         "Les lignes 1 et 3 sont parralleles"},
        {QStringLiteral("mode 6\ndistline1 0 0 100 0 5\n"), 1, "Il faut au moins deux distances mesurées"},
    };
    for (const auto& b : cases) {
        SCOPED_TRACE(b.calibration.toStdString());
        const DriverRun r = Rectify(b.calibration);
        EXPECT_EQ(r.status, b.status);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(b.message))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out/rectified.vzd"))));
    }
    // No photo.
    QProcess p;
    p.start(QString::fromUtf8(kVzTestRectifyDriver), {dir.filePath(QStringLiteral("none.png")), photoFile, dir.path()});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 2);
}

}  // namespace zorv_driver_test
