// The command-line rectifier on calibrations that cannot stand (it stops with status 1 and the reason in
// French, writing nothing) and on a road photographed with its horizon across the photo (the orthophoto is
// the road in front of the camera, not a white picture of what lies beyond the horizon).

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "road_photo.h"
#include "support/claimed_pictures.h"
#include "rectify_driver_run.h"
#include "test_paths.h"
#include "app_engine.h"

namespace zorv_driver_echec_test {

constexpr int kW = 1600, kH = 1200;

using road_photo::Route;

using Sortie = rectify_driver_run::DriverRun;

class ZorvDriverEchecTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_engine::EnsureOffscreenApplication();
        ASSERT_TRUE(dir.isValid());
        if (qEnvironmentVariableIsSet("ZORVIX_KEEP_OUTPUT")) {
            dir.setAutoRemove(false);
            std::printf("output in %s\n", qPrintable(dir.path()));
        }
    }
    Sortie Rectify(const QString& photo, const QString& calibration, const QString& out) {
        return rectify_driver_run::RunDriver(photo, calibration, dir.filePath(QStringLiteral("calage.txt")),
                                             dir.filePath(out));
    }
    static QString Pos(const std::array<double, 2>& p) {
        return QString::number(p[0], 'g', 17) + u' ' + QString::number(p[1], 'g', 17);
    }
    QTemporaryDir dir;
};

TEST_F(ZorvDriverEchecTest, ACalibrationThatCannotStandStopsWithItsReasonAndWritesNothing) {
    QImage grey(kW, kH, QImage::Format_RGB32);
    grey.fill(QColor(90, 90, 90));
    const QString photo = dir.filePath(QStringLiteral("gris.png"));
    ASSERT_TRUE(grey.save(photo));
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(QColor(90, 90, 90));
    const QString pixel = dir.filePath(QStringLiteral("pixel.png"));
    ASSERT_TRUE(one.save(pixel));
    struct Case {
        const char* what;
        QString photo;
        QString calibration;
        const char* message;
    };
    const QString quad = QStringLiteral("quad 400 300 400 900 1200 900 1100 300\n");
    const std::vector<Case> cases = {
        {"coincident corners", photo, QStringLiteral("mode 0\nquad 100 100 100 100 100 100 100 100\n"),
         "Trois sommets du cadre de calage sont alignés ou confondus"},
        {"corners on one line", photo, QStringLiteral("mode 0\nquad 100 100 200 200 300 300 400 400\n"),
         "Trois sommets du cadre de calage sont alignés ou confondus"},
        {"four points never typed", photo, QStringLiteral("mode 5\n") + quad,
         "Les coordonnées réelles des 4 points de calage ne sont pas saisies"},
        {"four typed points on one line", photo, QStringLiteral("mode 5\n") + quad + QStringLiteral("points 0 0 1 1 2 2 3 3\n"),
         "Trois des 4 points XY saisis sont alignés ou confondus"},
        {"a photo of one pixel", pixel, QStringLiteral("mode 0\n"), "Trois sommets du cadre de calage"},
        {"crossed sides", photo, QStringLiteral("mode 0\nquad 400 300 1200 900 400 900 1200 300\n"),
         "Aucune orientation du plan ne répond au mode de calage"},
        {"a search ending past 70 grades", photo, QStringLiteral("mode 0\nquad 100 300 700 310 1500 320 900 330\n"),
         "Aucune orientation du plan ne répond au mode de calage"},
        {"a coefficient of 0.001", photo, QStringLiteral("mode 0\ncoefficient 0.001\n") + quad,
         "Les points de calage ne sont pas tous devant l'appareil"},
        {"a distance of 1e300", photo,
         QStringLiteral("mode 0\n") + quad + QStringLiteral("distline1 400 300 400 900\ndistance 1e300\n"),
         "L'échelle tirée des distances saisies est inutilisable"},
        {"one measured line in mode 6", photo, QStringLiteral("mode 6\ndistline1 0 0 100 0 5\n"),
         "Il faut au moins deux distances mesurées"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sortie r = Rectify(c.photo, c.calibration, QStringLiteral("sortie"));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        for (const char* name : {"rectified.vzd", "orthophoto.png", "results.txt"})
            EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("sortie/") + QString::fromLatin1(name)))) << name;
    }
}

// A small file whose headers claim a huge photo is refused from its headers, whatever its format (the
// toolkit reads none of TIFF's headers), with the size and the program's largest photo named, before a
// pixel is decoded: status 2, nothing written.
TEST_F(ZorvDriverEchecTest, AClaimBeyondTheLargestPhotoIsRefusedFromTheHeaders) {
    namespace cp = claimed_pictures;
    struct Case {
        const char* name;
        std::string bytes;
        const char* size;
    };
    const Case cases[] = {
        {"claim.png", cp::Png(65535, 65535), "65535 × 65535"}, {"claim2.png", cp::Png(20000, 20000), "20000 × 20000"},
        {"claim.tif", cp::Tiff(30000, 30000), "30000 × 30000"}, {"claim.gif", cp::Gif(65535, 65535), "65535 × 65535"},
        {"claim.jpg", cp::Jpeg(30000, 30000), "30000 × 30000"}, {"claim.bmp", cp::Bmp(65535, 65535), "65535 × 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString photo = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(claimed_pictures::Write(QFile::encodeName(photo).toStdString(), c.bytes));
        const Sortie r = Rectify(photo, QStringLiteral("mode 0\n"), QStringLiteral("sortie"));
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("La photo '") + photo + QStringLiteral("' mesure ") +
                                   QString::fromUtf8(c.size) +
                                   QStringLiteral(" pixels : le programme accepte des photos de 200 millions de "
                                                  "pixels au plus.")))
            << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("sortie/orthophoto.png"))));
    }
}

TEST_F(ZorvDriverEchecTest, TheOrthophotoOfARoadIsTheRoadInFrontOfTheCamera) {
    const Route route;
    const QString photo = dir.filePath(QStringLiteral("route.png"));
    ASSERT_TRUE(route.Photo().save(photo));
    // Four points: the red rectangle's corners and their ground coordinates; 20 cm orthophoto pixels.
    const double corners[4][2] = {{-2, 8}, {-2, 14}, {2, 14}, {2, 8}};
    QString quad = QStringLiteral("quad"), points = QStringLiteral("points");
    for (const auto& c : corners) {
        quad += u' ' + Pos(route.Pixel(c[0], c[1]));
        points += QStringLiteral(" %1 %2").arg(c[0]).arg(c[1]);
    }
    const Sortie r = Rectify(photo, QStringLiteral("mode 5\n") + quad + u'\n' + points + QStringLiteral("\npixel 0.2\n"),
                          QStringLiteral("route"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage ortho(dir.filePath(QStringLiteral("route/orthophoto.png")));
    ASSERT_FALSE(ortho.isNull());
    // The ground within ten times the farthest corner's distance: a few hundred metres, not the far side
    // of the horizon.
    EXPECT_LT(ortho.width(), 2000);
    EXPECT_LT(ortho.height(), 1000);
    long white = 0, red = 0, sky = 0;
    int x1 = ortho.width(), y1 = ortho.height(), x2 = -1, y2 = -1;
    for (int row = 0; row < ortho.height(); ++row)
        for (int col = 0; col < ortho.width(); ++col) {
            const QColor q = ortho.pixelColor(col, row);
            white += q == QColor(255, 255, 255);
            sky += q == QColor(120, 170, 230);
            if (q.red() > 200 && q.green() < 60) {
                ++red;
                x1 = std::min(x1, col), x2 = std::max(x2, col), y1 = std::min(y1, row), y2 = std::max(y2, row);
            }
        }
    const double all = double(ortho.width()) * ortho.height();
    EXPECT_LT(white / all, 0.6) << "white " << white / all;
    EXPECT_EQ(sky, 0);  // nothing beyond the horizon
    // The rectangle at its size: 4 m × 6 m is 20 × 30 pixels.
    EXPECT_NEAR(x2 - x1 + 1, 20, 2);
    EXPECT_NEAR(y2 - y1 + 1, 30, 2);
    EXPECT_GT(red, 18 * 28);
}

}  // namespace zorv_driver_echec_test
