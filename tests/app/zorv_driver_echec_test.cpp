// The command-line rectifier on calibrations that cannot stand (it stops with status 1 and the reason in
// French, writing nothing) and on a road photographed with its horizon across the photo (the orthophoto is
// the road in front of the camera, not a white picture of what lies beyond the horizon).

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "base/regular_files.h"
#include "road_photo.h"
#include "support/killed_save.h"
#include "support/limited_child.h"
#include "support/not_a_file.h"
#include "support/claimed_pictures.h"
#include "long_paths.h"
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
    // A grey photo of 160 × 120 pixels.
    QString GreyPhoto() {
        QImage grey(160, 120, QImage::Format_RGB32);
        grey.fill(QColor(90, 90, 90));
        const QString photo = dir.filePath(QStringLiteral("petit.png"));
        EXPECT_TRUE(grey.save(photo));
        return photo;
    }
    QByteArray Contenu(const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
    }
    // Neither an output nor a file of the driver's own is in the folder; a folder that was not there is not
    // made.
    void ExpectNothingWritten(const QString& out) {
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(out))) << out.toStdString();
        const QStringList left =
            QDir(dir.filePath(out)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    }
    // The names in the test's folder, as bytes.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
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
        {"four typed points on one line", photo, QStringLiteral("mode 5\n") + quad + QStringLiteral("points 0 0 1 1 2 2 3 3\n"),
         "Trois des 4 points XY saisis sont alignés ou confondus"},
        {"a photo of one pixel", pixel, QStringLiteral("mode 0\nquad 0 0 0 0 0 0 0 0\n"),
         "Trois sommets du cadre de calage"},
        {"crossed sides", photo, QStringLiteral("mode 0\nquad 400 300 1200 900 400 900 1200 300\n"),
         "Les côtés du cadre de calage se croisent"},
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
        ExpectNothingWritten(QStringLiteral("sortie"));
    }
}

// What a mode needs and the file does not give, and values that cannot give what they stand for: refused
// with the reason (status 2, nothing written), never replaced by a default.
TEST_F(ZorvDriverEchecTest, WhatTheCalibrationLacksIsRefusedWithItsReason) {
    const QString photo = GreyPhoto();
    const QString quad = QStringLiteral("quad 40 30 40 90 120 90 110 30\n");
    const QString points = QStringLiteral("points 0 0 0 6 8 6 8 0\n");
    struct Case {
        const char* what;
        QString calibration;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"an empty file", QString(), "le fichier de calage ne contient aucune instruction"},
        {"comments only", QStringLiteral("# rien\n\n   # encore rien\n"), "ne contient aucune instruction"},
        {"no mode", quad, "le mode de calage n'est pas donné"},
        {"a rectangle without its frame", QStringLiteral("mode 0\n"),
         "le mode 0 (rectangle) demande le cadre de calage : « quad"},
        {"four points without their frame", QStringLiteral("mode 5\n") + points,
         "le mode 5 (quatre points) demande le cadre de calage"},
        {"four points never typed", QStringLiteral("mode 5\n") + quad,
         "le mode 5 (quatre points) demande les coordonnées réelles des sommets du cadre : « points"},
        {"four points all at the origin", QStringLiteral("mode 5\n") + quad + QStringLiteral("points 0 0 0 0 0 0 0 0\n"),
         "ligne 3 : les quatre points réels sont tous à l'origine"},
        {"huge real points", QStringLiteral("mode 5\n") + quad + QStringLiteral("points 0 0 0 1e100 8 6 8 0\n"),
         "ligne 3 : la coordonnée réelle « 1e100 » est trop grande"},
        {"parallels without lines 2 and 4",
         QStringLiteral("mode 1\nline1 10 10 10 90\nline3 20 10 30 90\n"),
         "le mode 1 (parallèles) demande les lignes de calage line2, line4"},
        {"a right angle without line 3", QStringLiteral("mode 3\nline1 10 10 10 90\n"),
         "le mode 3 (angle droit) demande les lignes de calage line3"},
        {"a calibration line of no length",
         QStringLiteral("mode 3\nline1 10 10 10 10\nline3 20 10 30 90\n"),
         "ligne 2 : la ligne de calage 1 a une longueur nulle"},
        {"a distance on a line of no length",
         QStringLiteral("mode 0\n") + quad + QStringLiteral("distline1 40 30 40 30\ndistance 5\n"),
         "ligne 3 : la ligne de distance 1 a une longueur nulle (ses deux points sont confondus) : « distance »"},
        {"a measured line of no length",
         QStringLiteral("mode 6\ndistline1 10 10 10 10 5\ndistline2 10 10 90 10 8\n"),
         "ligne 2 : la ligne de distance 1 a une longueur nulle"},
        {"a distance without its line", QStringLiteral("mode 0\n") + quad + QStringLiteral("distance 5\n"),
         "ligne 3 : « distance » est la longueur de la ligne de distance 1, qui n'est pas donnée"},
        {"a camera distance without its target",
         QStringLiteral("mode 0\n") + quad + QStringLiteral("camera-distance 50\n"),
         "ligne 3 : « camera-distance » est la distance de l'appareil au point visé, qui n'est pas donné"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sortie r = Rectify(photo, c.calibration, QStringLiteral("sortie"));
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        ExpectNothingWritten(QStringLiteral("sortie"));
    }
}

// The rectified drawing keeps the orthophoto's path, and the source drawing the photo's, in image records
// that hold 255 characters: a longer path is refused with the reason before anything is written, never
// kept cut short (a link to nothing); a path of 255 characters is kept whole.
TEST_F(ZorvDriverEchecTest, PathsLongerThanTheDrawingKeepsAreRefusedWithTheReason) {
    const QString photo = GreyPhoto();
    const QString calibration =
        QStringLiteral("mode 5\nquad 40 30 40 90 120 90 110 30\npoints 0 0 0 6 8 6 8 0\npixel 0.05\n");
    const QString calibrationFile = dir.filePath(QStringLiteral("calage.txt"));
    const QString ortho = QStringLiteral("/orthophoto.png");

    // An output folder whose orthophoto path has 256 characters.
    const QString parent = dir.filePath(QStringLiteral("long"));
    const QString outTooLong = long_paths::PathOfLength(parent, 256 - static_cast<int>(ortho.size()), "sortie");
    ASSERT_EQ((outTooLong + ortho).size(), 256);
    Sortie r = rectify_driver_run::RunDriver(photo, calibration, calibrationFile, outTooLong);
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Le chemin '") + outTooLong + ortho +
                               QStringLiteral("' est trop long (256 caractères, 255 au plus).")))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(outTooLong));

    // A path of emoji is told in characters: each takes two of the record's places.
    QString emoji;
    for (int i = 0; i < 100; ++i)
        emoji += QString::fromUcs4(U"\U0001F600", 1);
    const QString outEmoji = dir.filePath(emoji + u'/' + emoji);
    const QString emojiOrtho = outEmoji + ortho;
    ASSERT_LT(emojiOrtho.toUcs4().size(), 255);
    r = rectify_driver_run::RunDriver(photo, calibration, calibrationFile, outEmoji);
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("' est trop long (%1 caractères qui occupent %2 places, 255 au plus ; "
                                              "certains caractères, comme les émojis, en occupent deux).")
                                   .arg(emojiOrtho.toUcs4().size())
                                   .arg(emojiOrtho.size())))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(outEmoji));

    // A photo whose path has 256 characters.
    const QString longPhoto = long_paths::PathOfLength(parent, 256, QStringLiteral("photo.png"));
    ASSERT_TRUE(QFile::copy(photo, longPhoto));
    r = rectify_driver_run::RunDriver(longPhoto, calibration, calibrationFile, dir.filePath(QStringLiteral("out")));
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Le chemin '") + longPhoto +
                               QStringLiteral("' est trop long (256 caractères, 255 au plus).")))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("Chargement"))) << r.err.toStdString();
    ExpectNothingWritten(QStringLiteral("out"));

    // 255 characters: the drawing names the orthophoto by its whole path.
    const QString outLongest = long_paths::PathOfLength(parent, 255 - static_cast<int>(ortho.size()), "fits");
    ASSERT_EQ((outLongest + ortho).size(), 255);
    r = rectify_driver_run::RunDriver(photo, calibration, calibrationFile, outLongest);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile drawing(outLongest + QStringLiteral("/rectified.vzd"));
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QString path = outLongest + ortho;
    const QByteArray utf16(reinterpret_cast<const char*>(path.utf16()), path.size() * 2);
    // The string as the drawing file holds it: its length in characters (16 bits), then its UTF-16 text.
    const QByteArray stored = QByteArray(1, char(path.size() & 0xFF)) + QByteArray(1, char(path.size() >> 8)) + utf16;
    EXPECT_TRUE(drawing.readAll().contains(stored));
}

// A calibration file given as a named pipe, a device or a folder is refused at once; the driver's help
// and usage speak French.
TEST_F(ZorvDriverEchecTest, ACalibrationThatIsNotAFileIsRefusedAtOnce) {
    const QString photo = GreyPhoto();
    const std::string root = dir.path().toStdString();
    ASSERT_TRUE(not_a_file::MakePipe(root + "/pipe.txt"));
    std::filesystem::create_directory(root + "/dossier.txt");
    for (const QString& calibration : {dir.filePath(QStringLiteral("pipe.txt")), QStringLiteral("/dev/zero"),
                                       QStringLiteral("/dev/urandom"), dir.filePath(QStringLiteral("dossier.txt"))}) {
        SCOPED_TRACE(calibration.toStdString());
        const Sortie r = rectify_driver_run::RunDriverOn(photo, calibration, dir.filePath(QStringLiteral("sortie")));
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("n'est pas un fichier ordinaire"))) << r.err.toStdString();
        ExpectNothingWritten(QStringLiteral("sortie"));
    }
    // A photo that is a pipe.
    const Sortie r = rectify_driver_run::RunDriverOn(dir.filePath(QStringLiteral("pipe.txt")), photo,
                                                     dir.filePath(QStringLiteral("sortie")));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("n'est pas un fichier ordinaire"))) << r.err.toStdString();

    QProcess help;
    help.start(QString::fromUtf8(kVzTestRectifyDriver), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(120000));
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Utilisation : zorvix_rectify PHOTO CALAGE DOSSIER"))) << text.toStdString();
    for (const char* english : {"Usage", "the ", "photo's", "default"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(english))) << english;
}

// Lines ended the Macintosh way (CR alone) read as lines; when both a distance and a camera distance are
// given, the driver says which one gives the scale.
TEST_F(ZorvDriverEchecTest, MacLineEndsReadAndTheScaleSaysWhereItComesFrom) {
    const QString photo = GreyPhoto();
    const QString quad = QStringLiteral("quad 40 30 40 90 120 90 110 30");
    Sortie r = Rectify(photo, QStringLiteral("mode 5\r") + quad + QStringLiteral("\rpoints 0 0 0 6 8 6 8 0\r"),
                       QStringLiteral("mac"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("mac/results.txt"))));

    // The variable record the driver prints holds the mode, then 1 for a scale from the camera distance.
    struct Case {
        QString last, other, record;
    };
    const QString distance = QStringLiteral("distline1 40 30 40 90\ndistance 6\n");
    const QString camera = QStringLiteral("target 80 60\ncamera-distance 40\n");
    for (const Case& c : {Case{QStringLiteral("camera-distance"), QStringLiteral("distance"), QStringLiteral("ZORVIX_DEST|0|1|")},
                          Case{QStringLiteral("distance"), QStringLiteral("camera-distance"), QStringLiteral("ZORVIX_DEST|0|0|")}}) {
        SCOPED_TRACE(c.last.toStdString());
        const QString both = c.last == u"distance" ? camera + distance : distance + camera;
        r = Rectify(photo, QStringLiteral("mode 0\ncoefficient 12\n") + quad + u'\n' + both, QStringLiteral("deux"));
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("l'échelle est donnée par « %1 », la dernière donnée").arg(c.last)))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("« %1 » n'est pas utilisée").arg(c.other))) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(c.record)) << r.out.toStdString();
    }
}

// Every output is written whole or not at all: on a disk that fills up, at whichever file, the driver
// fails with the reason and leaves the files that were there as they were; an orthophoto that is refused
// writes nothing either; an output that is not a regular file is not replaced.
TEST_F(ZorvDriverEchecTest, OutputsAreWrittenAllOrNone) {
    const QString photo = GreyPhoto();
    const QString calibration =
        QStringLiteral("mode 5\nquad 40 30 40 90 120 90 110 30\npoints 0 0 0 6 8 6 8 0\npixel 0.05\n");
    // The sizes of the three files of a run with room enough.
    Sortie r = Rectify(photo, calibration, QStringLiteral("plein"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList names = {QStringLiteral("orthophoto.png"), QStringLiteral("rectified.vzd"),
                               QStringLiteral("results.txt")};
    QList<qint64> sizes;
    for (const QString& n : names)
        sizes << QFileInfo(dir.filePath(QStringLiteral("plein/") + n)).size();
    // The earlier files stand in for a user's: they must survive a failed run.
    for (const QString& n : names)
        ASSERT_TRUE(EcritFichierSur(dir.filePath(QStringLiteral("plein/") + n), "ancien"));
    // A limit a little below each file's size fills the disk at that file. Not a single byte below: the
    // drawing's identifier, new at each run, is written in hexadecimal without leading zeros, so the drawing's
    // length changes from one run to the next by a few bytes (one run in sixteen is two bytes shorter).
    std::vector<long> limits = {0, 100};
    for (const qint64 size : sizes)
        limits.push_back(long(size) - 64);
    for (const long limit : limits) {
        SCOPED_TRACE(limit);
        r = rectify_driver_run::RunDriverOn(photo, dir.filePath(QStringLiteral("calage.txt")),
                                            dir.filePath(QStringLiteral("plein")), limit);
        EXPECT_EQ(r.status, 2);
        // The reason the writer met: a file past the size the system allows (as a full disk would).
        EXPECT_TRUE(r.err.contains(QStringLiteral("impossible : ") + RaisonSysteme(EFBIG) +
                                   QStringLiteral(" Aucun fichier n'est remplacé.")))
            << r.err.toStdString();
        for (const QString& n : names)
            EXPECT_EQ(Contenu(QStringLiteral("plein/") + n), QByteArray("ancien")) << n.toStdString();
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("plein"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral("orthophoto.png"), QStringLiteral("rectified.vzd"), QStringLiteral("results.txt")}));
    }

    // An orthophoto refused for its size writes no results either.
    r = Rectify(photo, calibration + QStringLiteral("pixel 0.0001\n"), QStringLiteral("trop"));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("donnez un pixel plus grand"))) << r.err.toStdString();
    ExpectNothingWritten(QStringLiteral("trop"));

    // An output that is a pipe stays a pipe, and nothing else is written; an output that is a link to a file
    // stays a link and its file gets the output.
    const std::string root = dir.path().toStdString();
    std::filesystem::create_directories(root + "/tuyau/ailleurs");
    ASSERT_TRUE(not_a_file::MakePipe(root + "/tuyau/results.txt"));
    r = Rectify(photo, calibration, QStringLiteral("tuyau"));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("results.txt n'est pas un fichier ordinaire : il n'est pas remplacé")))
        << r.err.toStdString();
    EXPECT_EQ(std::filesystem::symlink_status(root + "/tuyau/results.txt").type(), std::filesystem::file_type::fifo);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("tuyau/orthophoto.png"))));
    std::filesystem::remove(root + "/tuyau/results.txt");
    std::filesystem::create_symlink("ailleurs/resultats.txt", root + "/tuyau/results.txt");
    r = Rectify(photo, calibration, QStringLiteral("tuyau"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(std::filesystem::is_symlink(root + "/tuyau/results.txt"));
    EXPECT_TRUE(Contenu(QStringLiteral("tuyau/ailleurs/resultats.txt")).startsWith("MODE par 4 POINTS\n"));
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
        ExpectNothingWritten(QStringLiteral("sortie"));
    }
}

// Names are taken as the file system gives them: after "--" a file named "-h" or "--help" is a file like
// any other; a name whose bytes are not UTF-8 is refused with the reason rather than read as another name
// (here the name of another photo, and of another folder), and nothing is written anywhere.
TEST_F(ZorvDriverEchecTest, NamesAreTakenAsTheFileSystemGivesThem) {
    const std::string root = dir.path().toStdString();
    ASSERT_TRUE(QFile::rename(GreyPhoto(), dir.filePath(QStringLiteral("-h"))));
    ASSERT_TRUE(EcritFichierSur(dir.filePath(QStringLiteral("--help")),
                                "mode 5\nquad 40 30 40 90 120 90 110 30\npoints 0 0 0 6 8 6 8 0\n"));
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* folder;  // where the outputs are
    };
    const Case cases[] = {
        {"a photo named -h and a calibration named --help", {"--", "-h", "--help", "sortie"}, "sortie"},
        {"a folder named --", {"--", "-h", "--help", "--"}, "--"},
        {"a folder named -h2 after the options", {"--", "./-h", "--help", "-h2"}, "-h2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sortie r = rectify_driver_run::RunDriverWithBytes(root, c.args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("Utilisation"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("ZORVIX_DEST|5|"))) << r.out.toStdString();
        for (const char* name : {"rectified.vzd", "orthophoto.png", "results.txt"})
            EXPECT_TRUE(std::filesystem::is_regular_file(root + "/" + c.folder + "/" + name)) << name;
    }
    // Before "--", -h and --help still ask for the help, which writes nothing.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-h", "--", "-h", "--help", "aide"},
                                                 std::vector<std::string>{"-h", "--help", "aide"}}) {
        const Sortie r = rectify_driver_run::RunDriverWithBytes(root, args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Utilisation : zorvix_rectify"))) << r.out.toStdString();
        EXPECT_FALSE(std::filesystem::exists(root + "/aide"));
    }

    // A photo and a folder whose names hold the byte 0xE9 (a Latin-1 "é"), beside a photo and a folder named
    // as that byte would read if it were replaced: the driver must reach neither.
    const std::string latin1 = "photo\xE9.png", replaced = "photo\xEF\xBF\xBD.png";
    for (const std::string& name : {latin1, replaced})
        std::filesystem::copy_file(root + "/-h", root + "/" + name);
    std::filesystem::create_directory(root + "/dossier\xEF\xBF\xBD");
    const std::vector<std::string> before = Names();
    const struct {
        const char* what;
        std::vector<std::string> args;
    } refused[] = {
        {"the photo", {latin1, "./--help", "sortie-latin1"}},
        {"the calibration", {"--", "-h", "calage\xE9.txt", "sortie-latin1"}},
        {"the folder", {"--", "-h", "--help", "dossier\xE9"}},
        {"the folder inside another", {"--", "-h", "--help", "dossier\xE9/sortie"}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const Sortie r = rectify_driver_run::RunDriverWithBytes(root, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("contient des octets qui ne sont pas de l'UTF-8"))) << r.err.toStdString();
        EXPECT_EQ(Names(), before);
        EXPECT_TRUE(std::filesystem::is_empty(root + "/dossier\xEF\xBF\xBD"));
    }
    // The temporary folder removes only names it can read back.
    std::filesystem::remove(root + "/" + latin1);
}

// An output the user may not replace (another user's file, a read-only file) is refused before anything
// is computed or written, with the reason the writers give: the earlier outputs stay as they were, none is
// replaced by a new one beside an old one that does not show it. As the superuser the driver runs as an
// ordinary user (the system lets the superuser write anything).
TEST_F(ZorvDriverEchecTest, AnOutputTheUserMayNotReplaceStopsTheRunBeforeAnyFileIsWritten) {
    const bool root = ::geteuid() == 0;
    const QString photo = GreyPhoto();
    const QString calibrationFile = dir.filePath(QStringLiteral("calage.txt"));
    ASSERT_TRUE(EcritFichierSur(calibrationFile, "mode 5\nquad 40 30 40 90 120 90 110 30\npoints 0 0 0 6 8 6 8 0\n"));
    const long long user = root ? limited_child::kNobody : -1;
    if (root) {
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        // The driver must start as that user (its program and the engine readable to all).
        const rectify_driver_run::DriverRun probe = rectify_driver_run::RunDriverLimited(
            dir.filePath(QStringLiteral("absente.png")), calibrationFile, dir.filePath(QStringLiteral("sonde")),
            {-1, false, user});
        if (!probe.err.contains(QStringLiteral("absente.png est illisible")))
            GTEST_SKIP() << "the driver does not run as an ordinary user: " << probe.err.toStdString();
    }
    const QStringList names = {QStringLiteral("orthophoto.png"), QStringLiteral("rectified.vzd"),
                               QStringLiteral("results.txt")};
    struct Case {
        const char* what;
        QString file;      // the output refused
        bool otherUser;    // owned by another user (the superuser's), else read-only
    };
    const Case cases[] = {
        {"a drawing of another user", QStringLiteral("rectified.vzd"), true},
        {"a read-only results text", QStringLiteral("results.txt"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherUser && !root) {
            std::printf("[          ] not run as the superuser: no file of another user is made\n");
            continue;
        }
        const QString out = dir.filePath(QString::fromLatin1(c.what).replace(u' ', u'_'));
        ASSERT_TRUE(QDir().mkdir(out));
        for (const QString& n : names)
            ASSERT_TRUE(EcritFichierSur(out + u'/' + n, "ancien"));
        if (root) {
            // The folder and the other outputs are the user's; the file refused is the superuser's, or the
            // user's own made read-only.
            for (const QString& f : QStringList{out} + names) {
                const QString path = f == out ? out : out + u'/' + f;
                if (f != c.file || !c.otherUser)
                    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(user), gid_t(user)), 0);
            }
        }
        ASSERT_EQ(::chmod(QFile::encodeName(out + u'/' + c.file).constData(), 0444 | (c.otherUser ? 0200 : 0)), 0);
        const rectify_driver_run::DriverRun r =
            rectify_driver_run::RunDriverLimited(photo, calibrationFile, out, {-1, false, user});
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(out + u'/' + c.file + QStringLiteral(" ne peut pas être remplacé : ") +
                                   QStringLiteral("Le fichier est en lecture seule ou appartient à un autre "
                                                  "utilisateur")))
            << r.err.toStdString();
        for (const QString& n : names)
            EXPECT_EQ(Contenu(QFileInfo(out).fileName() + u'/' + n), QByteArray("ancien")) << n.toStdString();
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), names);
    }
}

// A run killed while it writes the orthophoto leaves no part of a file; the next run puts its three files
// in place and clears what killed runs left under a name, never the file another run is writing.
TEST_F(ZorvDriverEchecTest, ARunKilledWhileItWritesLeavesNothingTheNextRunDoesNotClear) {
    // A photo of noise: its orthophoto is a PNG file of some hundred kilobytes.
    QImage noise(400, 300, QImage::Format_RGB32);
    QRandomGenerator random(88);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    const QString photo = dir.filePath(QStringLiteral("bruit.png"));
    ASSERT_TRUE(noise.save(photo));
    const QString calibrationFile = dir.filePath(QStringLiteral("calage.txt"));
    ASSERT_TRUE(EcritFichierSur(calibrationFile, "mode 5\nquad 100 75 100 225 300 225 275 75\npoints 0 0 0 6 8 6 8 0\n"));
    const QString out = dir.filePath(QStringLiteral("tue"));
    ASSERT_TRUE(QDir().mkdir(out));
    const QStringList names = {QStringLiteral("orthophoto.png"), QStringLiteral("rectified.vzd"),
                               QStringLiteral("results.txt")};
    for (const QString& n : names)
        ASSERT_TRUE(EcritFichierSur(out + u'/' + n, "ancien"));

    // Ended by the system at the 20 000th byte of its orthophoto.
    rectify_driver_run::DriverRun r =
        rectify_driver_run::RunDriverLimited(photo, calibrationFile, out, {20000, true, -1});
    ASSERT_TRUE(r.crashed) << r.status << " " << r.err.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), names);
    for (const QString& n : names)
        EXPECT_EQ(Contenu(QStringLiteral("tue/") + n), QByteArray("ancien")) << n.toStdString();

    // What killed runs left under names (where files cannot be made without one, or killed between the
    // naming and the rename), and the file of a run still going on.
    const std::string folder = QFile::encodeName(out).toStdString();
    killed_save::LiveProcess live;
    ASSERT_GT(live.Pid(), 0);
    const std::string kept = killed_save::FakeTemporary(folder, "orthophoto.png", live.Pid());
    pid_t gone = 0;
    {
        killed_save::LiveProcess ended;
        gone = ended.Pid();
    }
    for (const char* name : {"orthophoto.png", "rectified.vzd", "results.txt"})
        killed_save::FakeTemporary(folder, name, gone);
    killed_save::FakeTemporary(folder, "rectified.vzd", live.Pid(), "", "1");  // its number given again
    r = rectify_driver_run::RunDriverOn(photo, calibrationFile, out);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(killed_save::Names(folder),
              (std::vector<std::string>{kept, "orthophoto.png", "rectified.vzd", "results.txt"}));
    EXPECT_FALSE(QImage(out + QStringLiteral("/orthophoto.png")).isNull());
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
