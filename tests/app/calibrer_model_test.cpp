// The camera table without windows: cells and keys, the file read and written (round trip, CR LF
// Windows-1252 files, damaged lines, atomic writes), matching, names, removal and merge, and the
// coefficient of a measurement with its mean.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app_python.h"
#include "ui/calibrer_model.h"

namespace calibrer_model_test {

using namespace calibrer;

// An unreadable or missing file gives the same empty array as an empty file, so a caller that
// compares the bytes must know the file was written.
QByteArray LitOctets(const QString& fichier) {
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertions need a function returning void, and a failure leaves this helper only: the
// calling test is marked failed but goes on.
void EcritOctets(const QString& fichier, const QByteArray& octets) {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(octets), octets.size());
}

// The third argument is empty, so the key keeps an empty cell there: "Canon|Canon EOS
// 5D||4368|2912|24 mm|24 mm|". The lines typed out in the tests below hold this exact text after
// the name, which is why they match.
const QString kCleCanon = CleCamera(QStringLiteral("Canon"), QStringLiteral("Canon EOS 5D"), QString(), 4368,
                                    2912, QStringLiteral("24 mm"), QStringLiteral("24 mm"));
const QString kCleNikon = CleCamera(QStringLiteral("NIKON"), QStringLiteral("D90"), QStringLiteral("3001"), 4288,
                                    2848, QStringLiteral("18 mm"), QStringLiteral("27 mm"));

TEST(CalibrerModel, CellsAreTheTextsBetweenBars) {
    struct Cas {
        const char16_t* ligne;
        int n;
        const char16_t* attendu;
    };
    // Cells are numbered from 1 and each is closed by a bar. Text after the last bar is no cell: "
    // |Nom|Canon" has nothing in cell 3, while " |Nom|Canon|" has "Canon". Number 0, a negative
    // number and a number past the end all read empty.
    const Cas cas[] = {
        {u" |Nom|Canon|", 1, u" "},      {u" |Nom|Canon|", 2, u"Nom"},    {u" |Nom|Canon|", 3, u"Canon"},
        {u" |Nom|Canon|", 4, u""},       {u" |Nom|Canon", 3, u""},        {u"", 1, u""},
        {u"a||c|", 2, u""},              {u"a||c|", 3, u"c"},             {u" |Nom|", 0, u""},
        {u" |Nom|", -3, u""},            {u"|", 1, u""},                  {u"x|y|z|", 3, u"z"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Cellule(QString::fromUtf16(c.ligne), c.n), QString::fromUtf16(c.attendu))
            << QString::fromUtf16(c.ligne).toStdString() << " cell " << c.n;
}

TEST(CalibrerModel, ADefinitionHasTenCellsAndItsKeyIsCellsThreeToNine) {
    // The texts come with blanks around them on purpose: the key is compared as text, so they must
    // be trimmed when it is built.
    const QString cle = CleCamera(QStringLiteral("  Canon "), QStringLiteral("EOS 5D "), QStringLiteral(" 12"),
                                  4368, 2912, QStringLiteral(" 24 mm"), QStringLiteral("24 mm "));
    EXPECT_EQ(cle, QStringLiteral("Canon|EOS 5D|12|4368|2912|24 mm|24 mm|"));
    const QString ligne = LigneDefinition(QStringLiteral("  Mon Canon  "), cle, 48.25);
    // Cell 1 is a single blank, cell 2 the trimmed name, then the key goes in unchanged because it
    // already ends with its own bar, and the coefficient closes the line.
    EXPECT_EQ(ligne, QStringLiteral(" |Mon Canon|Canon|EOS 5D|12|4368|2912|24 mm|24 mm|48.25|"));
    EXPECT_EQ(ligne.count(u'|'), 10);
    QString cellules;
    // Cells 3 to 9, each with its bar put back, must give the key again, or a written line could
    // no longer be matched to its camera.
    for (int n = 3; n <= 9; ++n)
        cellules += Cellule(ligne, n) + u'|';
    EXPECT_EQ(cellules, cle);
    // The coefficient is written in the general form, '.' as the point.
    EXPECT_EQ(Cellule(LigneDefinition(QStringLiteral("x"), cle, 1.0 / 3.0), 10), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(Cellule(LigneDefinition(QStringLiteral("x"), cle, 50.0), 10), QStringLiteral("50"));
}

// Each test gets its own temporary folder, deleted with the fixture, so the file tests can all use
// the same file name.
class CalibrerFichier : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Gives the path only; the file exists once a test or Sauve has written it.
    QString Chemin() const { return dir.filePath(QStringLiteral("ZorvModele.txt")); }
    QTemporaryDir dir;
};

TEST_F(CalibrerFichier, WhatIsWrittenReadsBackTheSame) {
    cDefinitions d;
    // Sauve takes its destination from this field. Charge fills it, but here nothing has been
    // loaded yet.
    d.Fichier = Chemin();
    d.Ajoute(QStringLiteral("Appareil d'été œ €"), kCleCanon, 48.5);
    d.Lignes << QString();  // a blank line stays
    d.Ajoute(QStringLiteral("NIKON_D90"), kCleNikon, 51.123456789012);
    // The two closing bars leave an empty cell 11, the form Fusionne gives to a merged line; it
    // has to survive the file as well.
    d.Lignes << QStringLiteral(" |Fusion|Canon|Canon EOS 5D||4368|2912|24 mm|24 mm|50||");
    // Set by hand, so that the 0 read after the save can only come from Sauve.
    d.Modifie = 1;
    ASSERT_TRUE(d.Sauve());
    EXPECT_EQ(d.Modifie, 0);

    const QByteArray octets = LitOctets(Chemin());
    EXPECT_TRUE(octets.endsWith("\r\n"));
    // Four lines, the blank one included, give four line ends: the last line is closed too.
    EXPECT_EQ(octets.count("\r\n"), 4);
    EXPECT_EQ(octets.count('\n'), 4);  // every line end is CR LF
    EXPECT_FALSE(octets.startsWith("\xEF\xBB\xBF"));

    // A second object, so that what is compared comes from the file and not from memory.
    cDefinitions e;
    ASSERT_TRUE(e.Charge(Chemin()));
    EXPECT_EQ(e.Lignes, d.Lignes);
    EXPECT_EQ(e.Fichier, Chemin());
    // Written again unchanged: the same bytes.
    ASSERT_TRUE(e.Sauve());
    EXPECT_EQ(LitOctets(Chemin()), octets);
    // No temporary file left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ZorvModele.txt")});
}

TEST_F(CalibrerFichier, AWindowsFileReadsTheSameAsTheProgramsOwn) {
    // Written by the Windows program: Windows-1252, CR LF, accented names and the euro sign.
    const QByteArray windows = QByteArray(" |Appareil \xE9t\xE9 \x9C \x80|Canon|Canon EOS 5D||4368|2912|24 mm|24 mm|48.5|\r\n"
                                          "\r\n"
                                          " |Mod\xE8le \xAB test \xBB|NIKON|D90|3001|4288|2848|18 mm|27 mm|51|\r\n");
    EcritOctets(Chemin(), windows);
    cDefinitions d;
    ASSERT_TRUE(d.Charge(Chemin()));
    ASSERT_EQ(d.Lignes.size(), 3);
    EXPECT_EQ(d.Cellule(0, 2), QStringLiteral("Appareil été œ €"));
    EXPECT_EQ(d.Lignes.at(1), QString());
    EXPECT_EQ(d.Cellule(2, 2), QStringLiteral("Modèle « test »"));
    EXPECT_TRUE(d.ChercheModele(0, kCleCanon));
    EXPECT_TRUE(d.ChercheModele(2, kCleNikon));

    // Python's own cp1252 codec gives the same texts.
    const std::string decoded = app_python::RunPythonText(
        "import sys\n"
        "data = sys.stdin.buffer.read()\n"
        "sys.stdout.buffer.write(data.decode('cp1252').replace('\\r\\n', '\\n').encode('utf-8'))\n",
        windows.toStdString());
    // An empty answer means the script gave nothing, and the comparison below would then say
    // nothing about the decoding.
    ASSERT_FALSE(decoded.empty());
    // The text ends with a line feed, so the split gives one empty item after the third line; it
    // is dropped to leave the same three lines as Charge.
    QStringList python = QString::fromUtf8(decoded).split(u'\n');
    python.removeLast();
    EXPECT_EQ(d.Lignes, python);

    // The same lines written as UTF-8 with a byte-order mark, and with bare LF, read the same.
    QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + d.Lignes.join(u'\n').toUtf8() + '\n';
    EcritOctets(Chemin(), utf8);
    cDefinitions e;
    ASSERT_TRUE(e.Charge(Chemin()));
    EXPECT_EQ(e.Lignes, d.Lignes);
    // Saved again: UTF-8 and CR LF, read back the same.
    ASSERT_TRUE(e.Sauve());
    cDefinitions f;
    ASSERT_TRUE(f.Charge(Chemin()));
    EXPECT_EQ(f.Lignes, d.Lignes);
    EXPECT_TRUE(LitOctets(Chemin()).contains(QStringLiteral("Appareil été œ €").toUtf8()));
}

TEST_F(CalibrerFichier, DamagedLinesAreKeptAndReadAsTheyCan) {
    // 2 MiB in a single cell, to show that no length limit cuts a line when it is read or written.
    const QByteArray huge(2 * 1024 * 1024, 'x');
    // The part holding a NUL byte is built with an explicit length, since a plain literal would
    // stop at the NUL. The 10 is the size of its last line: six characters up to the second bar,
    // the NUL, a bar, CR and LF.
    const QByteArray octets = QByteArray(" |Court|Canon|\r\n"                                       // too few cells
                                         " |Texte|Canon|Canon EOS 5D||4368|2912|24 mm|24 mm|abc|\r\n"  // not a number
                                         "\r\n"
                                         "   \r\n"
                                         "sans aucune barre\r\n") +
                              " |Geant|" + huge + "|\r\n" +
                              QByteArray(" |Bon|Canon|Canon EOS 5D||4368|2912|24 mm|24 mm|48|\r\n"
                                         " |Nul|\0|\r\n",
                                         strlen(" |Bon|Canon|Canon EOS 5D||4368|2912|24 mm|24 mm|48|\r\n") + 10) +
                              "derniere sans fin";
    EcritOctets(Chemin(), octets);
    cDefinitions d;
    ASSERT_TRUE(d.Charge(Chemin()));
    // Nine lines: the empty one, the one of blanks, the one without bars and the last one without
    // a line end each count, so the indices below follow the order of the text above.
    ASSERT_EQ(d.Lignes.size(), 9);
    // Missing cells read empty, a coefficient that is no number counts as 0.
    EXPECT_EQ(d.Cellule(0, 4), QString());
    EXPECT_EQ(d.GetCoef(0), QString());
    EXPECT_EQ(d.GetCoefDbl(0), 0.0);
    EXPECT_EQ(d.GetCoef(1), QStringLiteral("abc"));
    EXPECT_EQ(d.GetCoefDbl(1), 0.0);
    EXPECT_EQ(d.GetCoefDbl(6), 48.0);
    EXPECT_EQ(d.Cellule(5, 3).size(), huge.size());
    // Lines without a name are never shown; every other line is.
    EXPECT_EQ(d.LignesAffichees(true, QString()), (QList<int>{0, 1, 5, 6, 7}));
    // Only the complete definition of the camera matches it.
    EXPECT_EQ(d.Correspondances(kCleCanon), (QList<int>{1, 6}));  // the huge line holds no key
    // Saved, everything comes back, the huge line too.
    ASSERT_TRUE(d.Sauve());
    cDefinitions e;
    ASSERT_TRUE(e.Charge(Chemin()));
    EXPECT_EQ(e.Lignes, d.Lignes);
}

TEST_F(CalibrerFichier, AMissingFileGivesAnEmptyListAndSavingCreatesIt) {
    cDefinitions d;
    // A line left from before, to show that a failed load empties the list instead of keeping old
    // content.
    d.Lignes << QStringLiteral("reste");
    EXPECT_FALSE(d.Charge(Chemin()));
    EXPECT_TRUE(d.Lignes.isEmpty());
    // The path is kept although the load failed; that is what lets the Sauve below create the file
    // there.
    EXPECT_EQ(d.Fichier, Chemin());
    d.Ajoute(QStringLiteral("A"), kCleCanon, 50);
    ASSERT_TRUE(d.Sauve());
    EXPECT_TRUE(QFile::exists(Chemin()));
    // A file too large to be a camera table is not read.
    cDefinitions e;
    e.Fichier = dir.filePath(QStringLiteral("gros.txt"));
    {
        // The inner block closes the file before Charge opens it. Only the size matters, so it is
        // stretched to 65 MiB without writing content.
        QFile f(e.Fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(65LL * 1024 * 1024));
    }
    EXPECT_FALSE(e.Charge(e.Fichier));
    EXPECT_TRUE(e.Lignes.isEmpty());
}

// Saves the list into a folder the saving process may not write into: as root, in a child process that
// gives up root first. Whether the save succeeded.
bool SauveSansDroits(cDefinitions& d, const QString& dossier) {
    // Without write permission on the folder no new file can be created or renamed in it, whatever
    // the permissions of the files already there.
    chmod(dossier.toUtf8().constData(), 0555);
    bool ok = false;
    // Root passes over permission bits, so the chmod is enough only for an ordinary user.
    if (geteuid() != 0) {
        ok = d.Sauve();
    } else {
        // The child saves its own copy of the list; only its exit status comes back: 0 saved, 1
        // refused, 3 root not given up.
        const pid_t pid = fork();
        if (pid == 0) {
            // The group goes first: once the user is no longer root, the process may not change
            // its group any more.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
            // _exit skips the destructors and exit handlers, so the child neither deletes the
            // temporary folder nor goes on running the tests.
            _exit(d.Sauve() ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 3) << "could not give up root";
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Put back so that the caller can use the folder and the fixture can delete it.
    chmod(dossier.toUtf8().constData(), 0755);
    return ok;
}

TEST_F(CalibrerFichier, AFailedSaveLeavesTheOldFileWholeAndTheFlagSet) {
    cDefinitions d;
    d.Fichier = Chemin();
    d.Ajoute(QStringLiteral("Ancien"), kCleCanon, 48);
    ASSERT_TRUE(d.Sauve());
    const QByteArray avant = LitOctets(Chemin());
    // Anyone may write the file itself, so a save that overwrote it in place would succeed and
    // show up below. The refusal must come from the folder, where the new file has to be made.
    chmod(Chemin().toUtf8().constData(), 0666);

    // Other content than the file holds, so that even a partial write would change the bytes
    // compared.
    d.Lignes.clear();
    d.Ajoute(QStringLiteral("Nouveau"), kCleNikon, 52);
    d.Modifie = 1;
    EXPECT_FALSE(SauveSansDroits(d, dir.path()));
    EXPECT_EQ(d.Modifie, 1);
    EXPECT_EQ(LitOctets(Chemin()), avant);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ZorvModele.txt")});

    // A file in a folder that does not exist: refused.
    cDefinitions e;
    e.Fichier = dir.filePath(QStringLiteral("absent/ZorvModele.txt"));
    e.Modifie = 1;
    EXPECT_FALSE(e.Sauve());
    EXPECT_EQ(e.Modifie, 1);
}

TEST(CalibrerModel, MatchingFindsTheDefinitionsOfTheCamera) {
    cDefinitions d;
    d.Ajoute(QStringLiteral("Canon A"), kCleCanon, 48);
    d.Ajoute(QStringLiteral("Nikon"), kCleNikon, 50);
    d.Lignes << QString();
    d.Ajoute(QStringLiteral("Canon B"), kCleCanon, 52);
    // Cell 2 is empty, cells 3 to 9 are the key and cell 10 is 60: a full match that lacks only
    // its name.
    d.Lignes << QStringLiteral(" ||") + kCleCanon + QStringLiteral("60|");  // no name: offered, never shown
    struct Cas {
        QString cle;
        QList<int> attendu;
    };
    const QString canonPortrait = CleCamera(QStringLiteral("Canon"), QStringLiteral("Canon EOS 5D"), QString(),
                                            2912, 4368, QStringLiteral("24 mm"), QStringLiteral("24 mm"));
    const QString canonMinuscule = CleCamera(QStringLiteral("canon"), QStringLiteral("Canon EOS 5D"), QString(),
                                             4368, 2912, QStringLiteral("24 mm"), QStringLiteral("24 mm"));
    const QString vide = CleCamera({}, {}, {}, 0, 0, {}, {});
    const Cas cas[] = {
        {kCleCanon, {0, 3}},  // several
        {kCleNikon, {1}},     // one
        {canonPortrait, {}},  // the same camera held in portrait is another camera
        {canonMinuscule, {}}, // case counts
        {vide, {}},           // the key of no photo
    };
    // With false the list is limited to the named lines of this key; with true, further down, the
    // key is ignored and every named line comes.
    for (const Cas& c : cas)
        EXPECT_EQ(d.LignesAffichees(false, c.cle), c.attendu) << c.cle.toStdString();
    // The coefficient choice also offers the line without a name.
    EXPECT_EQ(d.Correspondances(kCleCanon), (QList<int>{0, 3, 4}));
    EXPECT_EQ(d.Correspondances(kCleNikon), QList<int>{1});
    EXPECT_EQ(d.Correspondances(canonPortrait), QList<int>{});
    // An item is three blanks, the name and two blanks, so an empty name leaves five blanks.
    EXPECT_EQ(d.ItemChoix(4), QStringLiteral("     "));
    EXPECT_EQ(vide, QStringLiteral("|||0|0|||"));
    EXPECT_EQ(d.LignesAffichees(true, kCleNikon), (QList<int>{0, 1, 3}));
    EXPECT_EQ(d.ItemChoix(3), QStringLiteral("   Canon B  "));
}

TEST(CalibrerModel, NamesAreFoundWithoutCaseOrSurroundingBlanks) {
    cDefinitions d;
    d.Lignes << QString() << QStringLiteral(" | Canon_EOS |a|") << QStringLiteral(" |Canon_EOS 2|b|")
             << QStringLiteral(" |Éclair|c|");
    struct Cas {
        const char16_t* nom;
        int attendu;
    };
    // The whole name must agree, so "Canon" does not find "Canon_EOS", and only cell 2 is
    // searched, so "a" is not found. Case is ignored for accented letters too.
    const Cas cas[] = {{u"canon_eos", 1}, {u"  CANON_EOS  ", 1}, {u"Canon_EOS 2", 2}, {u"éclair", 3},
                       {u"Canon", -1},    {u"", 0},             {u"a", -1}};
    for (const Cas& c : cas)
        EXPECT_EQ(d.ChercheNom(QString::fromUtf16(c.nom)), c.attendu) << QString::fromUtf16(c.nom).toStdString();
}

TEST(CalibrerModel, RemovalTakesExactlyTheLinesGiven) {
    cDefinitions d;
    for (int i = 0; i < 9; ++i)
        d.Lignes << QStringLiteral(" |L%1|").arg(i);
    EXPECT_EQ(d.Supprime({5, 2, 7, 5, -1, 42}), 3);
    EXPECT_EQ(d.Lignes, (QStringList{QStringLiteral(" |L0|"), QStringLiteral(" |L1|"), QStringLiteral(" |L3|"),
                                     QStringLiteral(" |L4|"), QStringLiteral(" |L6|"), QStringLiteral(" |L8|")}));
    // Supprime leaves the flag to its caller, unlike Fusionne, which sets it.
    EXPECT_EQ(d.Modifie, 0);
}

TEST(CalibrerModel, MergingKeepsTheFirstLineWithTheMeanAndRemovesTheOthers) {
    cDefinitions d;
    // The coefficients run from 40 for L0 to 48 for L8, so each line can be told by its value.
    for (int i = 0; i < 9; ++i)
        d.Ajoute(QStringLiteral("L%1").arg(i), kCleCanon, 40 + i);
    d.Lignes[7] = QStringLiteral(" |L7|") + kCleCanon + QStringLiteral("illisible|");
    // A copy taken before the merge, to check that only the coefficient of the kept line changes.
    const QString l2 = d.Lignes.at(2);
    // (42 + 45 + 0) / 3: an unreadable coefficient counts as 0.
    EXPECT_DOUBLE_EQ(d.MoyenneCoef({2, 5, 7}), 29.0);
    EXPECT_DOUBLE_EQ(d.Fusionne({2, 5, 7}), 29.0);
    EXPECT_EQ(d.Modifie, 1);
    ASSERT_EQ(d.Count(), 7);
    EXPECT_EQ(d.Lignes.at(2), QStringLiteral(" |L2|") + kCleCanon + QStringLiteral("29||"));
    EXPECT_TRUE(d.Lignes.at(2).endsWith(QStringLiteral("||")));
    for (int n = 2; n <= 9; ++n)
        EXPECT_EQ(d.Cellule(2, n), calibrer::Cellule(l2, n));
    EXPECT_EQ(d.GetCoefDbl(2), 29.0);
    QStringList noms;
    for (int i = 0; i < d.Count(); ++i)
        noms << d.Cellule(i, 2);
    EXPECT_EQ(noms, (QStringList{QStringLiteral("L0"), QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"),
                                 QStringLiteral("L4"), QStringLiteral("L6"), QStringLiteral("L8")}));
    // The merged line still matches the camera.
    EXPECT_TRUE(d.ChercheModele(2, kCleCanon));
    // Fewer than two lines: nothing.
    d.Modifie = 0;
    EXPECT_EQ(d.Fusionne({1}), 0.0);
    // The repeated 1 and the 99 outside the list leave a single line, so nothing is merged and the
    // flag stays down.
    EXPECT_EQ(d.Fusionne({1, 1, 99}), 0.0);
    EXPECT_EQ(d.Count(), 7);
    EXPECT_EQ(d.Modifie, 0);
}

TEST(CalibrerModel, CoefficientLookupsOutsideTheListGiveNothing) {
    cDefinitions d;
    d.Ajoute(QStringLiteral("A"), kCleCanon, 49.5);
    EXPECT_EQ(d.GetCoef(0), QStringLiteral("49.5"));
    EXPECT_EQ(d.GetCoefDbl(0), 49.5);
    // The list has one line, so 1 is the first number past its end.
    for (int n : {-1, 1, 1000}) {
        EXPECT_EQ(d.GetCoef(n), QString());
        EXPECT_EQ(d.GetCoefDbl(n), 0.0);
        // An empty key does not match a line that does not exist, even though its cells would read
        // empty too.
        EXPECT_FALSE(d.ChercheModele(n, QString()));
    }
}

TEST(CalibrerModel, TheCoefficientIsTheRootOfTheFocalLengthInPixels) {
    struct Cas {
        double reel, pixels, distance;
        bool ok;
        const char16_t* texte;
    };
    // First row: 500 / 2 * 10 = 2500, whose root is 50. When several values are missing the
    // distance on the plan is reported first, as for 0, 0, 0. Two negative distances cancel out
    // and give 50 again, and a NaN counts as missing.
    const Cas cas[] = {
        {2, 500, 10, true, u"50"},
        {0, 500, 10, false, u"manque Dist sur plan"},
        {0, 0, 0, false, u"manque Dist sur plan"},
        {2, 500, 0, false, u"manque Dist depuis appareil"},
        {2, 0, 10, false, u"Dist pixel nulle !!"},
        {-2, 500, 10, false, u"Distance négative !!"},
        {2, 500, -10, false, u"Distance négative !!"},
        {-2, 500, -10, true, u"50"},
        {3, 1000, 4, true, nullptr},
        {NAN, 500, 10, false, u"manque Dist sur plan"},
    };
    for (const Cas& c : cas) {
        const MesureCoef m = CalculCoef(c.reel, c.pixels, c.distance);
        EXPECT_EQ(m.Ok, c.ok) << c.reel << " " << c.pixels << " " << c.distance;
        // The row 3, 1000, 4 has no expected text: the root of 1333.33... has no short form, so
        // only its value is checked.
        if (c.texte) {
            EXPECT_EQ(m.Texte, QString::fromUtf16(c.texte));
        }
        if (c.ok) {
            EXPECT_DOUBLE_EQ(m.Coef, std::sqrt(c.pixels / c.reel * c.distance));
            // The text is rounded when written, so reading it back gives the coefficient only to
            // within that rounding.
            EXPECT_NEAR(m.Texte.toDouble(), m.Coef, 1e-13 * m.Coef);  // 15 significant digits
        } else {
            EXPECT_EQ(m.Coef, 0.0);
        }
    }
}

TEST(CalibrerModel, TheMeanCountsEveryMeasurementOnce) {
    // No measurement gives 0 rather than a division by zero.
    EXPECT_EQ(MoyenneCoefs({}), 0.0);
    EXPECT_DOUBLE_EQ(MoyenneCoefs({QStringLiteral("48"), QStringLiteral("50"), QStringLiteral("52")}), 50.0);
    // (50 + 50 + 0) / 3: equal values are not merged into one, and a text that is no number adds 0
    // but still counts in the divisor.
    EXPECT_DOUBLE_EQ(MoyenneCoefs({QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("manque")}), 100.0 / 3);
    EXPECT_DOUBLE_EQ(MoyenneCoefs({QStringLiteral(" 49.5 ")}), 49.5);
}

}  // namespace calibrer_model_test
