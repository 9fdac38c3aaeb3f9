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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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
#include "base/regular_files.h"
#include "base/tools.h"
#include "ui/text_files.h"

namespace {

const char kHelp[] = R"(Utilisation : zorvix_rectify PHOTO CALAGE DOSSIER
              zorvix_rectify -- PHOTO CALAGE DOSSIER    (des noms qui commencent par « - »)
              zorvix_rectify -h | --help

Redresse PHOTO comme le décrit le fichier de calage CALAGE et écrit dans DOSSIER :
  rectified.vzd    le dessin redressé (éléments de calage, orthophoto, enregistrement des variables)
  orthophoto.png   la photo redressée
  results.txt      le texte des résultats du calcul (UTF-8)
L'enregistrement des variables relu dans rectified.vzd est écrit sur la sortie standard.
DOSSIER est créé s'il n'existe pas, une fois la photo et le calage acceptés : une photo ou un calage
refusés ne laissent pas de dossier derrière eux.
« -- » termine les options : les noms qui le suivent sont des noms de fichiers, même « -h » ou
« --help ». Un nom qui contient des octets qui ne sont pas de l'UTF-8 est refusé (code 2) plutôt que lu
comme un autre.
Les trois fichiers sont écrits ensemble ou pas du tout : un échec (disque plein, cible qui n'est pas un
fichier ordinaire ou que l'utilisateur n'a pas le droit de modifier) laisse les fichiers qui étaient là
tels qu'ils étaient, et la raison est donnée. Une cible refusée l'est avant tout calcul. Un programme
arrêté en cours d'écriture ne laisse aucun fichier partiel que l'exécution suivante n'efface pas.
Code de sortie : 0 fait ; 1 le calcul est impossible (la raison sur la sortie d'erreur) ; 2 arguments,
fichier de calage ou fichiers illisibles ou impossibles à écrire (la raison sur la sortie d'erreur).

Fichier de calage : texte UTF-8 (ou Windows-1252), une instruction par ligne (fins de ligne LF, CR LF ou
CR), un mot-clé et des nombres séparés par des blancs ; les nombres s'écrivent avec '.' comme séparateur
décimal ; '#' commence un commentaire ; les lignes vides sont ignorées. Les positions sur la photo sont en
pixels (colonne, rangée) comptés depuis le coin haut gauche de la photo, rangées vers le bas ; les fractions
sont admises.

  mode N                    mode de calage (obligatoire) : 0 rectangle, 1 parallèles,
                            2 parallèles/rectangle, 3 angle droit, 4 horizontale et verticale,
                            5 quatre points, 6 distances multiples
  coefficient C             coefficient de l'appareil (l'appareil est à C*C pixels de la photo) ; par
                            défaut la racine carrée de la largeur de la photo, comme pour un appareil non
                            calibré
  quad C0 R0 C1 R1 C2 R2 C3 R3
                            le cadre de calage (obligatoire en modes 0 et 5), sommet 0 en premier
  line1 C1 R1 C2 R2         la ligne de calage 1 (de même line2, line3, line4) par deux positions de la
                            photo (modes 1 et 2 : les quatre lignes ; modes 3 et 4 : les lignes 1 et 3,
                            qui se coupent à angle droit)
  target C R                le point visé (pour camera-distance)
  distline1 C0 R0 C1 R1 [LONGUEUR]
                            la ligne de distance 1 (de même distline2 ... distline5) et, en mode 6, sa
                            longueur réelle
  distance D                longueur réelle de la ligne de distance 1 sur le plan (donne l'échelle)
  camera-distance D         distance réelle de l'appareil au point visé (donne l'échelle) ; quand
                            distance et camera-distance sont données toutes deux, la dernière donnée
                            fixe l'échelle, et un avis le dit
  points X0 Y0 X1 Y1 X2 Y2 X3 Y3
                            mode 5 (obligatoire) : les coordonnées réelles des sommets du cadre sur le
                            plan
  pixel P                   taille d'un pixel de l'orthophoto en unités du dessin ; par défaut
                            l'orthophoto aussi grande que la photo dans sa plus grande dimension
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

// Largest magnitude of a real coordinate: the program holds larger numbers as "not entered".
constexpr double kCoordonneeMax = 9e99;
// Largest calibration file read.
constexpr qint64 kTailleMaxCalage = 1 << 20;

const char16_t* const kNomsModes[7] = {u"rectangle",     u"parallèles",       u"parallèles/rectangle", u"angle droit",
                                       u"horizontale et verticale", u"quatre points", u"distances multiples"};

// What the calibration file gave, to check that each mode has what it needs.
struct Calibration {
    double pixel = 0;
    bool coefficient = false;
    bool instructions = false;  // a statement at all
    bool mode = false;
    bool quad = false;
    bool points = false;
    bool target = false;
    bool line[4] = {};
    bool distline[5] = {};
    int distlineAt[5] = {};     // the file's line of each distance line
    double distlineLength[5] = {};  // on the photo, in pixels
    bool distlineMeasured[5] = {};  // a real length was given with it
    int scaleAt = 0;             // the file's line of the last distance or camera-distance
    QString scaleKey;            // "distance" or "camera-distance", the last one given
    QString otherScaleKey;       // the other one, when both were given
};

QString ModeNomme(int mode) { return QStringLiteral("le mode %1 (%2)").arg(mode).arg(QString::fromUtf16(kNomsModes[mode])); }

// What the mode needs that the file did not give; empty when nothing is missing.
QString Manque(const cZorv& doc, const Calibration& cal) {
    if (!cal.instructions)
        return QStringLiteral("le fichier de calage ne contient aucune instruction : il faut au moins « mode N »");
    if (!cal.mode)
        return QStringLiteral("le mode de calage n'est pas donné : « mode N », N de 0 à 6");
    const int mode = doc.Mode;
    if ((mode == kModeRectangle || mode == kModeQuatrePoints) && !cal.quad)
        return ModeNomme(mode) + QStringLiteral(" demande le cadre de calage : « quad C0 R0 C1 R1 C2 R2 C3 R3 »");
    if (mode == kModeQuatrePoints && !cal.points)
        return ModeNomme(mode) +
               QStringLiteral(" demande les coordonnées réelles des sommets du cadre : « points X0 Y0 X1 Y1 X2 Y2 X3 Y3 »");
    QStringList lignes;
    for (int i = 0; i < 4; ++i) {
        const bool needed = mode == kModeParalleles || mode == kModeParallelesRectangle ||
                            ((mode == kModeAngleDroit || mode == kModeHorizontaleVerticale) && (i == 0 || i == 2));
        if (needed && !cal.line[i])
            lignes << QStringLiteral("line%1").arg(i + 1);
    }
    if (!lignes.isEmpty())
        return ModeNomme(mode) + QStringLiteral(" demande les lignes de calage %1 : « lineN C1 R1 C2 R2 »")
                                     .arg(lignes.join(QStringLiteral(", ")));
    return QString();
}

// A scale that cannot be taken from what was given; empty when the scale stands.
QString EchelleImpossible(const Calibration& cal, const QString& file) {
    for (int k = 0; k < 5; ++k)
        if (cal.distline[k] && cal.distlineMeasured[k] && cal.distlineLength[k] == 0)
            return QStringLiteral("%1 ligne %2 : la ligne de distance %3 a une longueur nulle (ses deux points sont "
                                  "confondus) : sa longueur réelle ne peut pas donner l'échelle")
                .arg(file)
                .arg(cal.distlineAt[k])
                .arg(k + 1);
    if (cal.scaleKey == u"distance") {
        if (!cal.distline[0])
            return QStringLiteral("%1 ligne %2 : « distance » est la longueur de la ligne de distance 1, qui n'est pas "
                                  "donnée : « distline1 C0 R0 C1 R1 »")
                .arg(file)
                .arg(cal.scaleAt);
        if (cal.distlineLength[0] == 0)
            return QStringLiteral("%1 ligne %2 : la ligne de distance 1 a une longueur nulle (ses deux points sont "
                                  "confondus) : « distance » ne peut pas donner l'échelle")
                .arg(file)
                .arg(cal.distlineAt[0]);
    }
    if (cal.scaleKey == u"camera-distance" && !cal.target)
        return QStringLiteral("%1 ligne %2 : « camera-distance » est la distance de l'appareil au point visé, qui "
                              "n'est pas donné : « target C R »")
            .arg(file)
            .arg(cal.scaleAt);
    return QString();
}

// Reads the calibration file into the document and the source frame's elements; an error text or empty.
QString ReadCalibration(const QString& file, QSize photo, cZorv& doc, cFrameCalage& S, Calibration& cal) {
    QByteArray bytes;
    if (!LitFichierRegulier(file, kTailleMaxCalage, bytes)) {
        if (!EstFichierRegulier(file))
            return QStringLiteral("le fichier de calage %1 est illisible ou n'est pas un fichier ordinaire").arg(file);
        return QStringLiteral("le fichier de calage %1 est illisible ou trop grand (plus de %2 octets)")
            .arg(file)
            .arg(kTailleMaxCalage);
    }
    const QStringList lines = LignesTexte(DecodeTexte(bytes));
    for (int n = 0; n < lines.size(); ++n) {
        QString text = lines[n];
        const int hash = text.indexOf(u'#');
        if (hash >= 0)
            text.truncate(hash);
        const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        cal.instructions = true;
        const QString where = QStringLiteral("%1 ligne %2 : ").arg(file).arg(n + 1);
        const QString key = words[0].toLower();
        std::vector<double> v;
        for (int i = 1; i < words.size(); ++i) {
            const double d = StrToDouble(words[i], NAN);
            if (!std::isfinite(d))
                return where + QStringLiteral("« %1 » n'est pas un nombre (séparateur décimal : le point)").arg(words[i]);
            v.push_back(d);
        }
        auto want = [&](size_t a, size_t b) { return v.size() >= a && v.size() <= b; };
        const QString count = where + QStringLiteral("« %1 » attend %2 nombres, pas %3");
        const auto wrongCount = [&](size_t expected) { return count.arg(key).arg(expected).arg(v.size()); };
        if (key == u"mode") {
            if (!want(1, 1) || v[0] != std::floor(v[0]) || v[0] < 0 || v[0] > 6)
                return where + QStringLiteral("le mode est un nombre entier de 0 à 6");
            doc.Mode = static_cast<int>(v[0]);
            cal.mode = true;
        } else if (key == u"coefficient") {
            if (!want(1, 1) || !(v[0] > 0))
                return where + QStringLiteral("le coefficient est un nombre positif");
            doc.Coef = v[0];
            cal.coefficient = true;
        } else if (key == u"quad") {
            if (!want(8, 8))
                return wrongCount(8);
            for (int i = 0; i < 4; ++i)
                PutVertex(photo, S.Cadre, i, v[2 * i], v[2 * i + 1]);
            cal.quad = true;
        } else if (key.startsWith(u"line") && key.size() == 5 && key[4] >= u'1' && key[4] <= u'4') {
            if (!want(4, 4))
                return wrongCount(4);
            const int k = key[4].unicode() - u'1';
            if (v[0] == v[2] && v[1] == v[3])
                return where + QStringLiteral("la ligne de calage %1 a une longueur nulle (ses deux points sont "
                                              "confondus) : elle ne donne aucune direction")
                                   .arg(k + 1);
            cPline& pl = S.Pl[k];
            PutVertex(photo, pl, 1, v[0], v[1]);
            PutVertex(photo, pl, 2, v[2], v[3]);
            cFrameCalage::LigneInfinie(pl.hEnt);
            cal.line[k] = true;
        } else if (key == u"target") {
            if (!want(2, 2))
                return wrongCount(2);
            double x, y;
            PhotoVersDessin(photo, v[0], v[1], x, y);
            S.PCible.SetX(x);
            S.PCible.SetY(y);
            cal.target = true;
        } else if (key.startsWith(u"distline") && key.size() == 9 && key[8] >= u'1' && key[8] <= u'5') {
            if (!want(4, 5))
                return count.arg(key).arg(QStringLiteral("4 ou 5")).arg(v.size());
            const int k = key[8].unicode() - u'1';
            PutVertex(photo, S.PlDistR[k], 0, v[0], v[1]);
            PutVertex(photo, S.PlDistR[k], 1, v[2], v[3]);
            cal.distline[k] = true;
            cal.distlineAt[k] = n + 1;
            cal.distlineLength[k] = std::hypot(v[2] - v[0], v[3] - v[1]);
            if (v.size() == 5) {
                if (!(v[4] > 0) || v[4] >= kCoordonneeMax)
                    return where + QStringLiteral("la longueur réelle d'une ligne de distance est un nombre positif "
                                                  "inférieur à 9e99");
                doc.DistR[k] = v[4];
                cal.distlineMeasured[k] = true;
            }
        } else if (key == u"distance" || key == u"camera-distance") {
            if (!want(1, 1) || !(v[0] > 0))
                return where + QStringLiteral("la distance est un nombre positif");
            doc.Dist = v[0];
            doc.DistR[0] = v[0];
            doc.DistOk = true;
            doc.ModeAxe = key == u"distance" ? 0 : 1;
            if (!cal.scaleKey.isEmpty() && cal.scaleKey != key)
                cal.otherScaleKey = cal.scaleKey;
            cal.scaleKey = key;
            cal.scaleAt = n + 1;
        } else if (key == u"points") {
            if (!want(8, 8))
                return wrongCount(8);
            for (int i = 0; i < 8; ++i)
                if (std::fabs(v[i]) >= kCoordonneeMax)
                    return where + QStringLiteral("la coordonnée réelle « %1 » est trop grande : au plus 9e99 en "
                                                  "valeur absolue")
                                       .arg(words[i + 1]);
            // The program takes four points all at the origin for points never typed: typed, they coincide.
            if (std::all_of(v.begin(), v.end(), [](double d) { return d == 0; }))
                return where + QStringLiteral("les quatre points réels sont tous à l'origine : ils sont confondus");
            for (int i = 0; i < 4; ++i) {
                doc.P4P[i].x = v[2 * i];
                doc.P4P[i].y = v[2 * i + 1];
            }
            cal.points = true;
        } else if (key == u"pixel") {
            if (!want(1, 1) || !(v[0] > 0))
                return where + QStringLiteral("la taille du pixel est un nombre positif");
            cal.pixel = v[0];
        } else {
            return where + QStringLiteral("mot-clé inconnu « %1 »").arg(words[0]);
        }
    }
    const QString manque = Manque(doc, cal);
    if (!manque.isEmpty())
        return QStringLiteral("%1 : %2").arg(file, manque);
    return EchelleImpossible(cal, file);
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

// One output of the run. It is written beside its place, without a name where the file system allows it
// (FichierSur), and put in its place only once every output is written: a run that fails, or is killed,
// leaves the files that were there as they were, and no part of a file.
struct Sortie {
    Sortie(const QString& folder, const QString& name) : finale(folder + u'/' + name), file(finale) {}
    Sortie(const Sortie&) = delete;
    Sortie& operator=(const Sortie&) = delete;

    // Writes the bytes as the whole file (not yet in place); false when any of it could not be written.
    bool Ecrit(const QByteArray& bytes) {
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (file.write(bytes) == bytes.size())
            return true;
        file.close();
        return false;
    }

    const QString finale;
    FichierSur file;
};

// A write that failed, with the reason the writer gives.
QString MessageEcriture(const QString& file, const QString& raison) {
    return QStringLiteral("écriture de %1 impossible : %2 Aucun fichier n'est remplacé.").arg(file, raison);
}

// An output that a writer would refuse: said before anything is written.
QString MessageRefus(const QString& file, const QString& raison) {
    return QStringLiteral("%1 ne peut pas être remplacé : %2 Rien n'est écrit.").arg(file, raison);
}

// The rectified drawing in the engine's format, as its file holds it; empty when it cannot be had.
QByteArray DessinEnOctets(HANDLE hDrw) {
    const int needed = vzDrwSaveMem(hDrw, nullptr, 0);
    if (needed <= 8)
        return QByteArray();
    // The buffer is a little longer than the image, which the engine writes with its length plus 8.
    QByteArray bytes(qsizetype(needed) + 64, '\0');
    const int written = vzDrwSaveMem(hDrw, bytes.data(), int(bytes.size()));
    if (written <= 8 || written - 8 > bytes.size())
        return QByteArray();
    bytes.truncate(written - 8);
    return bytes;
}

// Puts the orthophoto already written into png's file into the rectified drawing, writes the rectified
// drawing (which shows it) and the results text, and puts all three in place, all or none; 0, or the
// status of a failure (said on the standard error).
int PlaceOutputs(cZorv& doc, cFrameCalage& D, Sortie& png, Sortie& vzd, Sortie& txt, double x, double y, double w,
                 double h, const QString& results) {
    // Read by the engine through the open file (its name is short whatever the folder's), then named as it
    // will be.
    const QString lecture = png.file.cheminLecture();
    if (lecture.isEmpty() || !CheminTropLong(lecture).isEmpty())
        return Fail(QStringLiteral("l'orthophoto %1 ne peut pas être relue pour être placée dans le dessin redressé")
                        .arg(png.finale));
    HANDLE image = vzDrwAddImage(D.hDrw, u"ORTHOPHOTO", VzText(lecture));
    if (image == nullptr)
        return Fail(QStringLiteral("l'orthophoto %1 ne peut pas être placée dans le dessin redressé").arg(png.finale));
    if (!vzPropPutStr(image, vzapi::VZ_PROP_IMAGE_FILENAME, VzText(png.finale)))
        return Fail(CheminTropLong(png.finale));
    HANDLE ref = vzBlockAddImageRef(D.Model(), image, x, y, w, h, 0);
    if (ref && D.LayerImage.hTab)
        vzPropPutHandle(ref, vzapi::VZ_PROP_ENT_LAYER, D.LayerImage.hTab);
    doc.SauveVariables(&D);
    const QByteArray drawing = DessinEnOctets(D.hDrw);
    if (drawing.isEmpty())
        return Fail(MessageEcriture(vzd.finale, QStringLiteral("La mémoire manque pour le dessin.")));
    if (!vzd.Ecrit(drawing))
        return Fail(MessageEcriture(vzd.finale, vzd.file.Raison()));
    if (!txt.Ecrit(results.toUtf8()))
        return Fail(MessageEcriture(txt.finale, txt.file.Raison()));
    // All three on the disk first: a disk that fills up fails here, before anything is replaced.
    for (Sortie* o : {&png, &vzd, &txt})
        if (!o->file.acheve())
            return Fail(MessageEcriture(o->finale, o->file.Raison()));
    // Every place checked again (a file made read-only, or replaced by a pipe, since the start), then the
    // renames, which do not fail for want of room.
    for (Sortie* o : {&png, &vzd, &txt})
        if (const QString refus = RefusEcriture(o->finale); !refus.isEmpty())
            return Fail(MessageRefus(o->finale, refus));
    for (Sortie* o : {&png, &vzd, &txt})
        if (!o->file.commit())
            return Fail(QStringLiteral("%1 ne peut pas être mis en place : %2").arg(o->finale, o->file.Raison()));
    std::printf("%s\n", LitVariablesFichier(vzd.finale).toUtf8().constData());
    return 0;
}

// The outputs a writer would refuse, said before anything is done; 0 when all three may be written.
int RefuseOutputs(const QString& outFolder) {
    const QByteArray folder = QFile::encodeName(outFolder);
    struct stat st {};
    // A folder that exists must let the files be made in it.
    if (::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return Fail(QStringLiteral("le dossier %1 ne peut pas recevoir les fichiers : %2 Rien n'est écrit.")
                        .arg(outFolder, RaisonSysteme(errno)));
    for (const char* name : {"orthophoto.png", "rectified.vzd", "results.txt"}) {
        const QString file = outFolder + u'/' + QLatin1String(name);
        if (CibleNonReguliere(file))
            return Fail(QStringLiteral("%1 n'est pas un fichier ordinaire : il n'est pas remplacé, rien n'est écrit")
                            .arg(file));
        if (const QString refus = RefusEcriture(file); !refus.isEmpty())
            return Fail(MessageRefus(file, refus));
    }
    return 0;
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
    if (!EstFichierRegulier(photoFile))
        return Fail(QStringLiteral("la photo %1 est illisible ou n'est pas un fichier ordinaire").arg(photoFile));
    // The rectified drawing keeps the orthophoto's path in an image record, which holds no longer path:
    // refused before anything is done, as an output a writer would refuse.
    if (const QString refus = CheminTropLong(outFolder + QStringLiteral("/orthophoto.png")); !refus.isEmpty())
        return Fail(refus);
    if (const int refus = RefuseOutputs(outFolder); refus != 0)
        return refus;

    const QString engine = QCoreApplication::applicationDirPath() + QStringLiteral("/libVizenta64.so");
    if (!LoadEngineLibraryFrom(QFile::encodeName(engine).constData()) || !vzInitialize())
        return Fail(QStringLiteral("le moteur %1 ne démarre pas").arg(engine));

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
            if (!cal.otherScaleKey.isEmpty())
                std::fprintf(stderr, "%s\n",
                             qPrintable(QStringLiteral("zorvix_rectify: avis : « %1 » et « %2 » sont données toutes "
                                                       "deux ; l'échelle est donnée par « %2 », la dernière donnée "
                                                       "(ligne %3), « %1 » n'est pas utilisée")
                                            .arg(cal.otherScaleKey, cal.scaleKey)
                                            .arg(cal.scaleAt)));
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
                // The orthophoto over the photo's rectified extent.
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                if (!EtendueImage(doc.Homo, size.width() / 2.0, size.height() / 2.0, x1, y1, x2, y2) || !(x2 > x1) ||
                    !(y2 > y1)) {
                    std::fprintf(stderr, "%s\n",
                                 qPrintable(QStringLiteral("zorvix_rectify: l'étendue redressée de la photo est "
                                                           "vide : l'orthophoto ne peut pas être calculée")));
                    status = 1;
                } else {
                    double pix = cal.pixel;
                    if (!(pix > 0))
                        pix = std::max(x2 - x1, y2 - y1) / std::max(size.width(), size.height());
                    const double W = std::ceil((x2 - x1) / pix), H = std::ceil((y2 - y1) / pix);
                    if (W * H > 4.0e8) {
                        status = Fail(QStringLiteral("l'orthophoto aurait %1 × %2 pixels : donnez un pixel plus grand "
                                                     "(« pixel P »)")
                                          .arg(W)
                                          .arg(H));
                    } else if (!QDir().mkpath(outFolder)) {
                        // The folder is made only now that the photo and the calibration are accepted: a run
                        // refused for its inputs leaves no folder behind.
                        status = Fail(QStringLiteral("le dossier %1 ne peut pas être créé").arg(outFolder));
                    } else {
                        Sortie png(outFolder, QStringLiteral("orthophoto.png"));
                        Sortie vzd(outFolder, QStringLiteral("rectified.vzd"));
                        Sortie txt(outFolder, QStringLiteral("results.txt"));
                        // Checked again: the folder may have been made only now, or changed meanwhile.
                        status = RefuseOutputs(outFolder);
                        // The orthophoto is written first, then the photo and the picture are let go before the
                        // engine reads the file back to place it: at most the photo and the orthophoto are held
                        // at once.
                        bool written = false;
                        if (status == 0) {
                            figures.Step();
                            OrthoPicture ortho(static_cast<int>(W), static_cast<int>(H));
                            const bool made = !ortho.IsNull() && Orthophoto(photo.pixels, doc.HomoDS, x1, y2, pix,
                                                                             ortho.Target(), static_cast<int>(W),
                                                                             static_cast<int>(H));
                            figures.computed = figures.Step();
                            if (!made)
                                status = Fail(QStringLiteral("la mémoire manque pour l'orthophoto de %1 × %2 pixels")
                                                  .arg(W)
                                                  .arg(H));
                            else if (QString raison; !(written = ortho.Write(png.file, {}, &raison)))
                                status = Fail(MessageEcriture(png.finale, raison));
                            figures.written = figures.Step();
                        }
                        photo.converted = QImage();
                        photo.pixels = PhotoPixels();
                        if (photo.record.hTab != nullptr)
                            vzDrwDeleteObject(S.hDrw, photo.record.hTab);
                        photo.record.hTab = nullptr;
                        if (written) {
                            status = PlaceOutputs(doc, D, png, vzd, txt, x1, y2 - H * pix, W * pix, H * pix, results);
                            figures.placed = figures.Step();
                        }
                    }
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

// A name given on the command line, as the file system reads it; false when its bytes are not a name the
// program can hold (bytes that are not UTF-8), which it would otherwise turn into another name.
bool NameOf(const char* arg, QString& name) {
    const QByteArray bytes(arg);
    name = QFile::decodeName(bytes);
    return QFile::encodeName(name) == bytes;
}

}  // namespace

int main(int argc, char** argv) {
    // Options come before "--"; everything after it is a name, even one that starts with '-'.
    QList<const char*> names;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options && (arg == "--help" || arg == "-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        names << argv[i];
    }
    if (names.size() != 3) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    QString photo, calibration, outFolder;
    for (auto [arg, name] : {std::pair{names[0], &photo}, std::pair{names[1], &calibration},
                             std::pair{names[2], &outFolder}})
        if (!NameOf(arg, *name))
            return Fail(QStringLiteral("le nom « %1 » contient des octets qui ne sont pas de l'UTF-8 : le programme "
                                       "ne peut pas le lire tel quel ; renommez le fichier ou le dossier")
                            .arg(*name));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Run(photo, calibration, outFolder);
}
