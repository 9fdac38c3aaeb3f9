// zorvix_rectify: the rectification calculation without a window, for tests and by hand. It reads a photo
// and a calibration description, runs the calculation once, and writes the rectified drawing, the
// orthophoto and the results text into a folder.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/engine_text.h"
#include "cadlink/vizenta_load.h"
#include "rectify/frame_elements.h"
#include "rectify/ortho_picture.h"
#include "rectify/orthophoto.h"
#include "rectify/photo.h"
#include "rectify/photo_load.h"
#include "rectify/zorv.h"
#include "base/tools.h"

namespace {

const char kHelp[] = R"(Usage: zorvix_rectify PHOTO CALIBRATION OUTFOLDER

Rectifies PHOTO as the calibration file CALIBRATION describes and writes into OUTFOLDER:
  rectified.vzd    the rectified drawing (calibration elements, orthophoto, variable record)
  orthophoto.png   the rectified photo
  results.txt      the results text of the calculation (UTF-8)
The variable record read back from rectified.vzd is printed on the standard output.
Exit status: 0 done, 1 the calculation could not be made (the reason, in French, on the standard error),
2 bad arguments or files.

Calibration file: UTF-8 text, one statement per line, a keyword and numbers separated by blanks; numbers
use '.' as the decimal point; '#' starts a comment; empty lines are ignored. Photo positions are pixels
(column, row) measured from the photo's top left corner, rows downwards; fractions are allowed.

  mode N                    calibration mode: 0 rectangle, 1 parallels, 2 parallels/rectangle,
                            3 right angle, 4 horizontal and vertical, 5 four points, 6 multiple distances
  coefficient C             camera coefficient (the camera lies C*C pixels from the photo); default: the
                            square root of the photo's width, as for a camera without calibration
  quad C0 R0 C1 R1 C2 R2 C3 R3
                            the calibration quadrilateral (modes 0 and 5), vertex 0 first
  line1 C1 R1 C2 R2         calibration line 1 (also line2, line3, line4) through two photo positions
                            (modes 1-4; mode 3 and 4 use lines 1 and 3, meeting at the right angle)
  target C R                the target point (for camera-distance)
  distline1 C0 R0 C1 R1 [LENGTH]
                            distance line 1 (also distline2 ... distline5) and, for mode 6, its real
                            length
  distance D                real length of distance line 1 on the plane (gives the scale)
  camera-distance D         real distance from the camera to the target point (gives the scale)
  points X0 Y0 X1 Y1 X2 Y2 X3 Y3
                            mode 5: the real plane coordinates of the quadrilateral's vertices
  pixel P                   orthophoto pixel size in drawing units; default: the orthophoto as large as
                            the photo in its larger dimension
)";

int Fail(const QString& message) {
    std::fprintf(stderr, "zorvix_rectify: %s\n", qPrintable(message));
    return 2;
}

// One polyline vertex at a photo position.
void PutVertex(QSize photo, cPline& pl, int i, double col, double row) {
    double x, y;
    PhotoVersDessin(photo, col, row, x, y);
    pl.SetX(i, x);
    pl.SetY(i, y);
}

struct Calibration {
    double pixel = 0;
    bool coefficient = false;
};

// Reads the calibration file into the document and the source frame's elements; an error text or empty.
QString ReadCalibration(const QString& file, QSize photo, cZorv& doc, cFrameCalage& S, Calibration& cal) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("cannot read the calibration file %1").arg(file);
    if (f.size() > (1 << 20))
        return QStringLiteral("the calibration file %1 is too large").arg(file);
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        QString text = lines[n];
        const int hash = text.indexOf(u'#');
        if (hash >= 0)
            text.truncate(hash);
        const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString where = QStringLiteral("%1 line %2: ").arg(file).arg(n + 1);
        const QString key = words[0].toLower();
        std::vector<double> v;
        for (int i = 1; i < words.size(); ++i) {
            const double d = StrToDouble(words[i], NAN);
            if (!std::isfinite(d))
                return where + QStringLiteral("\"%1\" is not a number").arg(words[i]);
            v.push_back(d);
        }
        auto want = [&](size_t a, size_t b) { return v.size() >= a && v.size() <= b; };
        const QString count = where + QStringLiteral("wrong number of values for %1").arg(key);
        if (key == u"mode") {
            if (!want(1, 1) || v[0] != std::floor(v[0]) || v[0] < 0 || v[0] > 6)
                return where + QStringLiteral("the mode is a whole number 0-6");
            doc.Mode = static_cast<int>(v[0]);
        } else if (key == u"coefficient") {
            if (!want(1, 1) || !(v[0] > 0))
                return where + QStringLiteral("the coefficient is a positive number");
            doc.Coef = v[0];
            cal.coefficient = true;
        } else if (key == u"quad") {
            if (!want(8, 8))
                return count;
            for (int i = 0; i < 4; ++i)
                PutVertex(photo, S.Cadre, i, v[2 * i], v[2 * i + 1]);
        } else if (key.startsWith(u"line") && key.size() == 5 && key[4] >= u'1' && key[4] <= u'4') {
            if (!want(4, 4))
                return count;
            cPline& pl = S.Pl[key[4].unicode() - u'1'];
            PutVertex(photo, pl, 1, v[0], v[1]);
            PutVertex(photo, pl, 2, v[2], v[3]);
            cFrameCalage::LigneInfinie(pl.hEnt);
        } else if (key == u"target") {
            if (!want(2, 2))
                return count;
            double x, y;
            PhotoVersDessin(photo, v[0], v[1], x, y);
            S.PCible.SetX(x);
            S.PCible.SetY(y);
        } else if (key.startsWith(u"distline") && key.size() == 9 && key[8] >= u'1' && key[8] <= u'5') {
            if (!want(4, 5))
                return count;
            const int k = key[8].unicode() - u'1';
            PutVertex(photo, S.PlDistR[k], 0, v[0], v[1]);
            PutVertex(photo, S.PlDistR[k], 1, v[2], v[3]);
            if (v.size() == 5)
                doc.DistR[k] = v[4];
        } else if (key == u"distance" || key == u"camera-distance") {
            if (!want(1, 1) || !(v[0] > 0))
                return where + QStringLiteral("the distance is a positive number");
            doc.Dist = v[0];
            doc.DistR[0] = v[0];
            doc.DistOk = true;
            doc.ModeAxe = key == u"distance" ? 0 : 1;
        } else if (key == u"points") {
            if (!want(8, 8))
                return count;
            for (int i = 0; i < 4; ++i) {
                doc.P4P[i].x = v[2 * i];
                doc.P4P[i].y = v[2 * i + 1];
            }
        } else if (key == u"pixel") {
            if (!want(1, 1) || !(v[0] > 0))
                return where + QStringLiteral("the pixel size is a positive number");
            cal.pixel = v[0];
        } else {
            return where + QStringLiteral("unknown keyword \"%1\"").arg(words[0]);
        }
    }
    return QString();
}

// The photo as the program reads it: by the engine (any size memory can hold; a file cut short gives its
// missing part grey, with a warning), into an image record of the source drawing whose pixels the
// orthophoto reads in place (a record of a depth it cannot read so is converted once). `pixels` has no
// pixels, with the program's message on the standard error, when it cannot be read.
struct Photo {
    cImage record;
    QImage converted;
    PhotoPixels pixels;
    QSize Size() const { return {pixels.width, pixels.height}; }
};

bool ReadPhoto(const QString& photoFile, HANDLE hDrw, Photo& photo) {
    const QString refus = PhotoTropGrande(photoFile);
    if (!refus.isEmpty()) {
        Fail(refus);
        return false;
    }
    photo.record.Add(hDrw, QStringLiteral("IMGSOURCE"), photoFile);
    photo.pixels = PixelsOfRecord(photo.record.hTab);
    bool sansPhoto = photo.record.hTab == nullptr;
    if (photo.pixels.top == nullptr && photo.record.hTab != nullptr) {
        photo.converted = ImagePhoto(photo.record.hTab, &sansPhoto);
        photo.pixels = PixelsOf(photo.converted);
    }
    if (photo.pixels.top == nullptr) {
        Fail(sansPhoto ? MessagePhotoImpossible(photoFile)
                       : QStringLiteral("La mémoire manque pour lire la photo '%1'").arg(photoFile));
        return false;
    }
    if (PhotoEndommagee(photo.record.hTab))
        std::fprintf(stderr, "zorvix_rectify: %s\n", qPrintable(MessagePhotoEndommagee(photoFile)));
    const QString remarques = MessageBibliotheque(photo.record.hTab, photoFile);
    if (!remarques.isEmpty())
        std::fprintf(stderr, "zorvix_rectify: %s\n", qPrintable(remarques));
    return true;
}

// ZORVIX_RECTIFY_FIGURES=1: the figures of the run on the standard error at the end, for the tests and the
// benchmark that measure it: the peak memory (the resident set's high-water mark) and the milliseconds each
// step took (reading the photo, computing the orthophoto, writing it, reading it back into the drawing).
struct Figures {
    QElapsedTimer clock;
    qint64 read = 0, computed = 0, written = 0, placed = 0;

    Figures() { clock.start(); }
    // The time since the last step.
    qint64 Step() { return clock.restart(); }
    void Print() const {
        if (qEnvironmentVariableIntValue("ZORVIX_RECTIFY_FIGURES") == 0)
            return;
        QFile status(QStringLiteral("/proc/self/status"));
        QByteArray peak = "?";
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peak = line.mid(6).simplified().split(' ').value(0);
        std::fprintf(stderr, "zorvix_rectify figures: peak %s kB, read %lld ms, orthophoto %lld ms, written %lld ms, "
                             "placed %lld ms\n",
                     peak.constData(), static_cast<long long>(read), static_cast<long long>(computed),
                     static_cast<long long>(written), static_cast<long long>(placed));
    }
};

int Run(const QString& photoFile, const QString& calibrationFile, const QString& outFolder) {
    if (!QFileInfo(photoFile).isFile())
        return Fail(QStringLiteral("cannot read the photo %1").arg(photoFile));
    if (!QDir().mkpath(outFolder))
        return Fail(QStringLiteral("cannot make the folder %1").arg(outFolder));

    const QString engine = QCoreApplication::applicationDirPath() + QStringLiteral("/libVizenta64.so");
    if (!LoadEngineLibraryFrom(QFile::encodeName(engine).constData()) || !vzInitialize())
        return Fail(QStringLiteral("cannot start the engine %1").arg(engine));

    cFrameCalage S(kFrameSource), D(kFrameRectified);
    S.hDrw = vzCreateDrawing();
    D.hDrw = vzCreateDrawing();
    int status = 0;
    Photo photo;
    Figures figures;
    bool said = false;  // a calibration message was written
    const bool read = ReadPhoto(photoFile, S.hDrw, photo);
    figures.read = figures.Step();
    if (!read)
        status = 2;
    else {
        const QSize size = photo.Size();
        S.FileImage = D.FileImage = QFileInfo(photoFile).absoluteFilePath();
        S.InitCadre(size.width(), size.height(), 0x0000FF, 0xFF0000, 3, 3);
        D.InitCadre(size.width(), size.height(), 0x0000FF, 0xFF0000, 3, 3);
        cZorv doc;
        doc.CadS = &S;
        doc.CadD = &D;
        Calibration cal;
        const QString error = ReadCalibration(calibrationFile, size, doc, S, cal);
        if (!error.isEmpty()) {
            status = Fail(error);
        } else {
            if (!cal.coefficient) {
                doc.Coef = std::sqrt(static_cast<double>(size.width()));
                doc.CoefNul = true;
            }
            doc.Dcc = -doc.Coef * doc.Coef;
            // Calibration messages go to the standard error instead of a box.
            SetMessageBoxHandler([&said](MessageKind, const QString& text) {
                std::fprintf(stderr, "%s", text.toUtf8().constData());
                said = true;
                return 1;
            });
            const QString results = doc.Calcul();
            if (!doc.CalculOk) {
                // The reason is the text of the calculation, when no box said it already.
                if (!said)
                    std::fprintf(stderr, "%s", results.toUtf8().constData());
                status = 1;
            } else {
                doc.CalculCadreDest();
                QFile out(outFolder + QStringLiteral("/results.txt"));
                if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(results.toUtf8()) < 0)
                    status = Fail(QStringLiteral("cannot write %1").arg(out.fileName()));

                // The orthophoto over the photo's rectified extent, written as PNG with the quickest
                // compression; then the photo and the picture are let go before the engine reads the file
                // back to place it, so that at most the photo and the orthophoto are held at once.
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                if (status == 0 && EtendueImage(doc.Homo, size.width() / 2.0, size.height() / 2.0, x1, y1, x2, y2) &&
                    x2 > x1 && y2 > y1) {
                    double pix = cal.pixel;
                    if (!(pix > 0))
                        pix = std::max(x2 - x1, y2 - y1) / std::max(size.width(), size.height());
                    const double W = std::ceil((x2 - x1) / pix), H = std::ceil((y2 - y1) / pix);
                    if (W * H > 4.0e8) {
                        status = Fail(QStringLiteral("the orthophoto would be %1 × %2 pixels: give a larger pixel")
                                          .arg(W).arg(H));
                    } else {
                        const QString orthoFile = outFolder + QStringLiteral("/orthophoto.png");
                        bool written = false;
                        {
                            figures.Step();
                            OrthoPicture ortho(static_cast<int>(W), static_cast<int>(H));
                            const bool made = !ortho.IsNull() && Orthophoto(photo.pixels, doc.HomoDS, x1, y2, pix,
                                                                             ortho.Target(), static_cast<int>(W),
                                                                             static_cast<int>(H));
                            figures.computed = figures.Step();
                            written = made && ortho.Save(orthoFile);
                            figures.written = figures.Step();
                        }
                        photo.converted = QImage();
                        photo.pixels = PhotoPixels();
                        if (photo.record.hTab != nullptr)
                            vzDrwDeleteObject(S.hDrw, photo.record.hTab);
                        photo.record.hTab = nullptr;
                        if (!written) {
                            status = Fail(QStringLiteral("cannot write %1").arg(orthoFile));
                        } else {
                            // Placed in the rectified drawing when the engine can read it.
                            HANDLE image = vzDrwAddImage(D.hDrw, u"ORTHOPHOTO", VzText(orthoFile));
                            figures.placed = figures.Step();
                            if (image) {
                                HANDLE ref = vzBlockAddImageRef(D.Model(), image, x1, y2 - H * pix, W * pix, H * pix, 0);
                                if (ref && D.LayerImage.hTab)
                                    vzPropPutHandle(ref, vzapi::VZ_PROP_ENT_LAYER, D.LayerImage.hTab);
                            }
                        }
                    }
                }
                if (status == 0) {
                    doc.SauveVariables(&D);
                    const QString drawing = outFolder + QStringLiteral("/rectified.vzd");
                    if (!vzDrwSave(D.hDrw, VzText(drawing), 0, nullptr))
                        status = Fail(QStringLiteral("cannot write %1").arg(drawing));
                    else
                        std::printf("%s\n", LitVariablesFichier(drawing).toUtf8().constData());
                }
            }
        }
    }
    vzDeleteDrawing(S.hDrw);
    vzDeleteDrawing(D.hDrw);
    vzUninitialize(0);
    figures.Print();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--help" || QByteArray(argv[i]) == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    if (argc != 4) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
}
