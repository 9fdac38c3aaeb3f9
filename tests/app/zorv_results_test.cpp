// The results text of a calibration: the number pictures, the text of each calibration mode against its
// golden file, the status line and results memo handed to the view, the rectified distance lines shown or
// hidden, and the information summary.
//
// ZORVIX_UPDATE_GOLDEN=1 writes the golden files from the current text instead of comparing with them.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "api/vizenta_binding.h"
#include "api/vizenta_ids.h"
#include "app_engine.h"
#include "app_python.h"
#include "rectify/frame_elements.h"
#include "rectify/zorv.h"
#include "test_paths.h"
#include "tools_fixture.h"
#include "base/cent_entity.h"
#include "base/tools.h"

namespace zorv_results_test {

using namespace vzapi;

// ---- number pictures --------------------------------------------------------------------------------------

struct PictureCase {
    const char* picture;
    double value;
    const char* expected;
};

TEST(ZorvResultsFormat, PicturesWriteDigitsPointAndSign) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<PictureCase> cases = {
        // The pictures of the results text.
        {"0.000", 1.0, "1.000"},
        {"0.000", 0.0, "0.000"},
        {"0.000", -0.0, "0.000"},
        {"0.000", -1.2345, "-1.235"},        // half away from zero, as the value is shown
        {"0.000", 2.0005, "2.001"},
        {"0.000", -0.0004, "0.000"},         // rounds to zero: no sign
        {"0.000", -0.0005, "-0.001"},
        {"0.000", 9.9995, "10.000"},         // the carry reaches a new integer digit
        {"0.000", 1e20, "100000000000000000000.000"},
        {"0.000", 1e-300, "0.000"},
        {"0.000", -5e-324, "0.000"},
        {"0.000", 123456789.123456789, "123456789.123"},
        {"0.0000", 399.99996, "400.0000"},
        {"0.00000", 63.2455532033676, "63.24555"},
        {"0.000000", 0.0123456789, "0.012346"},
        {"0.000000", 1e-7, "0.000000"},
        {"0.000000", 5e-7, "0.000001"},
        {"0.00", 1.005, "1.01"},             // 1.00499999999999989... shown as 1.005
        {"0.00", 0.125, "0.13"},
        {"0.00", -0.125, "-0.13"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.49999, "0"},
        {"0", 9.5, "10"},
        {"0.", 7.0, "7"},                    // a point with no decimal after it writes none
        // Integer and decimal placeholders.
        {"00.0", 3.14159, "03.1"},
        {"000", -7, "-007"},
        {".00", 0.5, ".50"},
        {"#.##", 0.5, ".5"},
        {"#.##", 1234.0, "1234"},
        {"#.##", 0.0, "0"},                  // no digit to show
        {"#.##", 0.004, "0"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.234, "1.23"},
        {"0.0#", 1.0, "1.0"},
        {"0.#0", 1.0, "1.00"},               // the last '0' sets the decimals always written
        // Grouping.
        {"#,##0.00", 1234567.891, "1 234 567.89"},
        {"#,##0", -1234.0, "-1 234"},
        {"#,##0", 999.5, "1 000"},
        {"#,##0", 12.0, "12"},
        {"0.00,0", 1234.5, "1234.500"},      // a comma after the point groups nothing
        // Literal texts.
        {"0.00 m", 2.0, "2.00 m"},
        {"'L = '0.0", 1.0, "L = 1.0"},
        {"\"x\"0\" u\"", 5.0, "x5 u"},
        {"0 'unterminated", 5.0, "5 unterminated"},
        {"0.0'a'0", 1.25, "1.25"},           // text between placeholders is dropped
        // No placeholder: the general form.
        {"", 0.1 + 0.2, "0.3"},
        {"", 1234.5, "1234.5"},
        {"", -0.0, "0"},
        {"m", 2.0, "2"},
        // Never expected: not a finite number.
        {"0.000", std::nan(""), "0"},
        {"0.000", inf, "0"},
        {"0.000", -inf, "0"},
        {"", std::nan(""), "0"},
    };
    auto check = [&cases] {
        for (const PictureCase& c : cases)
            EXPECT_EQ(FormatNombre(QString::fromUtf8(c.picture), c.value).toStdString(), c.expected)
                << "picture '" << c.picture << "' value " << c.value;
    };
    check();
    // The point stays '.' and the groups stay blanks under a locale that writes numbers otherwise.
    tools_fixture::FrenchLocale french;
    ASSERT_TRUE(french.Active());
    check();
}

TEST(ZorvResultsFormat, LongPicturesGiveLongNumbersQuickly) {
    // Beyond 15 significant digits the digits are zeros.
    EXPECT_EQ(FormatNombre(QStringLiteral("0.") + QString(40, u'0'), 0.1).toStdString(),
              "0.1" + std::string(39, '0'));
    // A settings picture of 300000 grouped integer placeholders: one blank per three digits.
    const QString text = FormatNombre(QStringLiteral("#,") + QString(300000, u'0'), 1.0);
    ASSERT_EQ(text.size(), 300000 + 99999);
    EXPECT_TRUE(text.startsWith(QStringLiteral("000 000 ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" 001")));
}

TEST(ZorvResultsFormat, TheLargestDoubleKeepsFifteenSignificantDigits) {
    const QString text = FormatNombre(QStringLiteral("0.000"), std::numeric_limits<double>::max());
    EXPECT_EQ(text.size(), 309 + 4);
    EXPECT_TRUE(text.startsWith(QStringLiteral("179769313486232000"))) << text.left(30).toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("000.000")));
}

// Python's decimal arithmetic rounds the same values (taken at 15 significant digits) half up with the
// same number of decimals.
TEST(ZorvResultsFormat, AgreesWithPythonDecimalRounding) {
    std::mt19937_64 random(20261215);
    const char* pictures[] = {"0", "0.000", "0.0000", "0.00000", "0.000000"};
    const int decimals[] = {0, 3, 4, 5, 6};
    std::ostringstream input;
    std::vector<std::string> ours;
    for (int i = 0; i < 600; ++i) {
        double v;
        switch (i % 4) {
        case 0: v = (static_cast<double>(random() % 2000000000) - 1e9) / 1e6; break;
        case 1: v = (static_cast<double>(random() % 20001) - 10000) / 2e4; break;  // many exact halves
        case 2: {
            const double mantissa = static_cast<double>(random() % 100000) - 50000;
            v = std::ldexp(mantissa, -static_cast<int>(random() % 30));
            break;
        }
        default: v = (static_cast<double>(random() % 200000) - 100000) * 5e-7; break;
        }
        const int p = static_cast<int>(random() % std::size(pictures));
        input.precision(17);
        input << v << ' ' << decimals[p] << '\n';
        ours.push_back(FormatNombre(QString::fromUtf8(pictures[p]), v).toStdString());
    }
    const std::string script = R"(import sys
from decimal import Decimal, ROUND_HALF_UP
for line in sys.stdin.read().split('\n')[:-1]:
    v, p = line.split()
    v = float(v); p = int(p)
    d = Decimal(format(abs(v), '.14e'))
    q = d.quantize(Decimal(1).scaleb(-p), rounding=ROUND_HALF_UP)
    text = format(q, 'f')
    if v < 0 and q != 0:
        text = '-' + text
    print(text)
)";
    const std::string out = app_python::RunPythonText(script, input.str());
    ASSERT_FALSE(out.empty()) << "python3 did not run";
    std::istringstream lines(out);
    std::string line;
    size_t n = 0;
    for (; std::getline(lines, line) && n < ours.size(); ++n)
        EXPECT_EQ(ours[n], line) << "case " << n;
    EXPECT_EQ(n, ours.size());
}

// ---- the document with its two frames ---------------------------------------------------------------------

// The view hooks, recording what the document hands them.
class VueEnregistree : public cZorvVue {
public:
    void AfficheResultats(const QString& statusLine, const QStringList& memoLines) override {
        ++appels;
        statut = statusLine;
        memo = memoLines;
    }
    QStringList LignesImage() const override { return memoImage; }

    int appels = 0;
    QString statut;
    QStringList memo;
    QStringList memoImage;
};

struct Point {
    double x, y;
};

class ZorvResults : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app_engine::StartEngineOnce(); }

    void SetUp() override {
        ASSERT_NE(VzBinding().ghLibInst, nullptr);
        for (cFrameCalage* f : {&source, &redresse}) {
            f->hDrw = vzCreateDrawing();
            ASSERT_NE(f->hDrw, nullptr);
            ASSERT_EQ(f->InitCadre(800, 600, 0x0000FF, 0x00FF00, 3, 3), 1);
        }
        zorv.CadS = &source;
        zorv.CadD = &redresse;
        zorv.Vue = &vue;
        // The source quadrilateral as a user placed it on the photo.
        PoseSommets(source.Cadre, {{-210.5, -148.25}, {-190.125, 152.75}, {205.0, 160.5}, {198.375, -155.0}});
        // The distance lines of the source photo (pixels) and their images (drawing units).
        PoseSommets(source.PlDistR[0], {{-150, -100}, {150, -100}});
        PoseSommets(source.PlDistR[1], {{-100, -50}, {-100, 175.5}});
        PoseSommets(source.PlDistR[2], {{0, 0}, {30, 40}});
        PoseSommets(source.PlDistR[3], {{10, 10}, {10.5, 10}});
        PoseSommets(redresse.PlDistR[0], {{0, 0}, {3.5004, 0}});
        PoseSommets(redresse.PlDistR[1], {{1, 1}, {1, 3.2487}});
        PoseSommets(redresse.PlDistR[2], {{0, 0}, {2.4, 3.2}});
        PoseSommets(redresse.PlDistR[3], {{5, 5}, {5.5625, 5}});
        zorv.AX = 12.34567;
        zorv.AY = -3.21;
        zorv.AZ = 0.00004;
    }

    void TearDown() override {
        zorv.Vue = nullptr;
        for (cFrameCalage* f : {&source, &redresse})
            if (f->hDrw)
                vzDeleteDrawing(f->hDrw);
    }

    static void PoseSommets(cPline& pl, const std::vector<Point>& points) {
        ASSERT_NE(pl.hEnt, nullptr);
        ASSERT_EQ(pl.GetNVers(), static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            pl.SetX(static_cast<int>(i), points[i].x);
            pl.SetY(static_cast<int>(i), points[i].y);
        }
        pl.Update();
    }

    // The rectified quadrilateral from V0 along the bearings g03 (towards V3) and g01 (towards V1).
    void RedresseParGisements(double g03, double l03, double g01, double l01) {
        const double k = M_PI / 200.0;
        PoseSommets(redresse.Cadre, {{0, 0},
                                     {l01 * std::sin(g01 * k), l01 * std::cos(g01 * k)},
                                     {l01 * std::sin(g01 * k) + l03 * std::sin(g03 * k),
                                      l01 * std::cos(g01 * k) + l03 * std::cos(g03 * k)},
                                     {l03 * std::sin(g03 * k), l03 * std::cos(g03 * k)}});
    }

    // Compares the text with its golden file, or writes the file when asked to.
    static void CompareGolden(const QString& text, const char* name) {
        const QString path = QString::fromUtf8(kVzTestSourceDir) + QStringLiteral("/tests/app/data/results/") + QString::fromUtf8(name);
        const QByteArray bytes = text.toUtf8();
        if (const char* update = std::getenv("ZORVIX_UPDATE_GOLDEN"); update && std::string(update) == "1") {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
            out.write(bytes);
            return;
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray golden = in.readAll();
        EXPECT_EQ(bytes.toStdString(), golden.toStdString()) << name;
    }

    cFrameCalage source{kFrameSource};
    cFrameCalage redresse{kFrameRectified};
    cZorv zorv;
    VueEnregistree vue;
};

// One calibration state per golden file.
struct GoldenCase {
    const char* file;
    int mode;
    bool verrou;
    bool distOk;
    double echelle;
    double distR[5];
};

TEST_F(ZorvResults, EachModeWritesItsGoldenText) {
    const std::vector<GoldenCase> cases = {
        {"mode0.txt", 0, false, true, 0.0123456789, {0, 0, 0, 0, 0}},
        {"mode0_verrou.txt", 0, true, true, 0.0123456789, {0, 0, 0, 0, 0}},
        {"mode1.txt", 1, false, false, 1.0, {0, 0, 0, 0, 0}},
        {"mode2.txt", 2, false, true, 2.5, {0, 0, 0, 0, 0}},
        {"mode3.txt", 3, false, true, 0.75, {0, 0, 0, 0, 0}},
        {"mode4.txt", 4, false, true, 0.75, {0, 0, 0, 0, 0}},
        {"mode5.txt", 5, false, true, 0.00987654321, {0, 0, 0, 0, 0}},
        {"mode6.txt", 6, false, false, 0.011668, {3.5, 2.25, 4.0, 0.5625, 0}},
        {"mode6_sans_ligne3.txt", 6, false, false, 0.011668, {3.5, 2.25, 0, 0.5625, 0}},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        zorv.Mode = c.mode;
        zorv.Verrou = c.verrou;
        zorv.DistOk = c.distOk;
        zorv.Echelle = c.echelle;
        for (int i = 0; i < 5; ++i)
            zorv.DistR[i] = c.distR[i];
        if (c.mode == 1)  // parallels 0-1 / 2-3 and 0-3 / 1-2, a little off
            PoseSommets(redresse.Cadre, {{0, 0}, {0.02, 4.0}, {6.0, 4.05}, {6.0, -0.01}});
        else if (c.mode == 3)  // nearly a right angle
            RedresseParGisements(0.5, 6.0, 100.25, 4.0);
        else if (c.mode == 4)  // bearings 390 and 10
            RedresseParGisements(390.0, 6.0, 10.0, 4.0);
        else
            PoseSommets(redresse.Cadre, {{0, 0}, {0, 3.5021}, {5.0012, 3.4987}, {4.9996, -0.0013}});
        CompareGolden(zorv.Resultats(), c.file);
    }
}

TEST_F(ZorvResults, StatusLineIsTheHeadOnOneLine) {
    zorv.Mode = kModeRectangle;
    zorv.Echelle = 1.0;
    zorv.DistOk = true;
    zorv.Resultats();
    EXPECT_EQ(vue.appels, 1);
    EXPECT_EQ(vue.statut.toStdString(), "MODE RECTANGLE   Echelle U/Pixel : 1.000000 ");

    zorv.DistOk = false;
    zorv.Verrou = true;
    zorv.Mode = kModeDistancesMultiples;
    zorv.Resultats();
    EXPECT_EQ(vue.statut.toStdString(),
              "CALCUL VERROUILLE  DISTANCES MULTIPLES   Echelle U/Pixel : 1.000000 "
              "Echelle non définie, résultats en pixels  ");
}

TEST_F(ZorvResults, MemoStopsAtTheFirstEmptyLine) {
    // Locked: the blank line after the lock line ends the memo at once, the text keeps every row.
    zorv.Verrou = true;
    zorv.DistOk = true;
    const QString locked = zorv.Resultats();
    EXPECT_EQ(vue.memo, QStringList{QStringLiteral("CALCUL VERROUILLE")});
    EXPECT_TRUE(locked.startsWith(QStringLiteral("CALCUL VERROUILLE\n\nMODE RECTANGLE\n \n")));
    EXPECT_TRUE(locked.contains(QStringLiteral("AZ = 0.0000\n")));

    // Mode 6: the memo ends with the rotation angles; the line blocks are in the text only.
    zorv.Verrou = false;
    zorv.Mode = kModeDistancesMultiples;
    zorv.DistR[0] = 3.5;
    const QString text = zorv.Resultats();
    const QStringList expected = {QStringLiteral("DISTANCES MULTIPLES"),
                                  QStringLiteral(" "),
                                  QStringLiteral("Echelle U/Pixel : 1.000000"),
                                  QStringLiteral(" "),
                                  QStringLiteral("Angles de rotation (grades)"),
                                  QStringLiteral("AX = 12.3457"),
                                  QStringLiteral("AY = -3.2100"),
                                  QStringLiteral("AZ = 0.0000")};
    EXPECT_EQ(vue.memo, expected);
    EXPECT_TRUE(text.endsWith(QStringLiteral("AZ = 0.0000\n\nLigne 1\nLongueur source : 300.000 Pix\n"
                                             "Dist mesurée : 3.500 U\nDist calculée : 3.500 U\n")))
        << text.toStdString();
}

TEST_F(ZorvResults, RectifiedDistanceLinesFollowTheEnteredLengths) {
    zorv.Mode = kModeDistancesMultiples;
    const double entered[5] = {3.5, 2.25, 0, 0.5625, 0};
    for (int i = 0; i < 5; ++i)
        zorv.DistR[i] = entered[i];
    // Lines shown beforehand are hidden when their length is not entered.
    for (int i = 0; i < 5; ++i)
        redresse.PlDistR[i].SetHidden(0);
    const QString text = zorv.Resultats();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(redresse.PlDistR[i].GetHidden() != 0, entered[i] == 0) << "rectified line " << i;
        EXPECT_EQ(source.PlDistR[i].GetHidden(), 0) << "source line " << i;  // the source ones stay as they are
        EXPECT_EQ(text.contains(QStringLiteral("\nLigne %1\n").arg(i + 1)), entered[i] != 0) << i;
    }
    // Every call rewrites the visibility.
    for (int i = 0; i < 5; ++i)
        zorv.DistR[i] = 0;
    zorv.DistR[4] = 1;
    zorv.Resultats();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(redresse.PlDistR[i].GetHidden() != 0, i != 4) << "rectified line " << i;
}

TEST_F(ZorvResults, AngleOfTheTwoLinesIsTheAbsoluteDifference) {
    zorv.Mode = kModeHorizontaleVerticale;
    RedresseParGisements(390.0, 6.0, 10.0, 4.0);
    const QString text = zorv.Resultats();
    EXPECT_TRUE(text.contains(QStringLiteral("0-3 390.0000\n0-1 10.0000 => -380.000\n \n"
                                             "Angle des 2 droites : 380.0000\n \n")))
        << text.toStdString();
}

// The geometric rows against python's own computation of the same quantities from the vertices.
TEST_F(ZorvResults, GeometricRowsAgreeWithPython) {
    const std::vector<Point> v = {{0.13, -0.2}, {0.31, 4.05}, {6.2, 4.4}, {5.9, 0.1}};
    PoseSommets(redresse.Cadre, v);
    std::ostringstream input;
    input.precision(17);
    for (const Point& p : v)
        input << p.x << ' ' << p.y << '\n';
    const std::string script = R"(import sys, math
from decimal import Decimal, ROUND_HALF_UP
from shapely.geometry import Point
v = [tuple(map(float, l.split())) for l in sys.stdin.read().split('\n') if l]
def fmt(x, p):
    q = Decimal(format(abs(x), '.14e')).quantize(Decimal(1).scaleb(-p), rounding=ROUND_HALF_UP)
    return ('-' if x < 0 and q != 0 else '') + format(q, 'f')
FD = lambda x: fmt(x, 3)
FA = lambda x: fmt(x, 4)
d = lambda i, j: math.dist(v[i], v[j])
def dl(p, a, b):  # distance to the whole line through a and b: from the foot of the perpendicular
    ux, uy = v[b][0] - v[a][0], v[b][1] - v[a][1]
    t = ((v[p][0] - v[a][0]) * ux + (v[p][1] - v[a][1]) * uy) / (ux * ux + uy * uy)
    return Point(v[p]).distance(Point(v[a][0] + t * ux, v[a][1] + t * uy))
def gis(dx, dy):
    return (math.atan2(dx, dy) * 200 / math.pi) % 400
print('0-1: ' + FD(d(0, 1)) + ' ')
print('2-3: ' + FD(d(2, 3)) + ' ')
print("Ecart à l'Echelle : " + FD(d(2, 3) - d(0, 1)))
print('1-2: ' + FD(d(1, 2)) + ' ')
print('0-3: ' + FD(d(0, 3)) + ' ')
print("Ecart à l'Echelle : " + FD(d(0, 3) - d(1, 2)))
a, b = dl(0, 2, 3), dl(1, 2, 3)
print('Pt 1 ' + FD(a)); print('Pt 2 ' + FD(b)); print("Ecart à l'Echelle : " + FD(b - a))
a, b = dl(0, 2, 1), dl(3, 2, 1)
print('Pt 1 ' + FD(a)); print('Pt 3 ' + FD(b) + ' => ' + FD(b - a))
g1 = gis(v[3][0]-v[0][0], v[3][1]-v[0][1]); g2 = gis(v[1][0]-v[0][0], v[1][1]-v[0][1])
print('0-3 ' + FA(g1)); print('0-1 ' + FA(g2) + ' => ' + FD(g2 - g1))
print('Angle des 2 droites : ' + FA((abs(g2 - g1) + 400) % 400))
)";
    const std::string out = app_python::RunPythonText(script, input.str());
    ASSERT_FALSE(out.empty()) << "python3 did not run";
    QString all;
    for (int mode : {kModeRectangle, kModeParalleles, kModeAngleDroit}) {
        zorv.Mode = mode;
        all += zorv.Resultats();
    }
    std::istringstream lines(out);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        EXPECT_TRUE(all.contains(QString::fromUtf8(line))) << "missing row: " << line;
    }
    EXPECT_EQ(n, 14);
}

TEST_F(ZorvResults, WithoutFramesOrViewTheTextStillComes) {
    zorv.CadS = nullptr;
    zorv.CadD = nullptr;
    zorv.Vue = nullptr;
    zorv.Mode = kModeRectangle;
    zorv.DistOk = true;
    zorv.DistR[1] = 2;
    const QString text = zorv.Resultats();
    EXPECT_TRUE(text.contains(QStringLiteral("Cadre Source\n \nCadre résultats\nEcarts\n0-1: 0.000 \n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nLigne 2\nLongueur source : 0.000 Pix\nDist mesurée : 2.000 U\n"
                                             "Dist calculée : 0.000 U\n")));
    EXPECT_EQ(vue.appels, 0);
    // Frames whose drawing holds no calibration element give the same text.
    cFrameCalage vide1(kFrameSource), vide2(kFrameRectified);
    zorv.CadS = &vide1;
    zorv.CadD = &vide2;
    EXPECT_EQ(zorv.Resultats().toStdString(), text.toStdString());
    // A mode outside the list has no title.
    zorv.Mode = 9;
    EXPECT_TRUE(zorv.Resultats().startsWith(QStringLiteral("Echelle U/Pixel : 1.000000\n \n")));
}

TEST_F(ZorvResults, InformationSummaryFollowsThePhotoLines) {
    zorv.Coef = std::sqrt(4000.0);
    zorv.CoefNul = true;
    zorv.ModeAxe = 0;
    zorv.Dist = 12.3456;
    zorv.Echelle = 0.0123456789;
    zorv.CalculOk = true;  // the scale of a calculation in force
    QStringList sl = {QStringLiteral("previous")};
    vue.memoImage = {QStringLiteral("Fichier  : photo.jpg"), QStringLiteral("Largeur  : 4000")};
    zorv.InfoComplete(sl);
    const QStringList expected = {QStringLiteral("Fichier  : photo.jpg"),
                                  QStringLiteral("Largeur  : 4000"),
                                  QString(),
                                  QStringLiteral("Coef : 63.24555"),
                                  QStringLiteral("Coefficient arbitraire !"),
                                  QString(),
                                  QStringLiteral("Distance sur le plan"),
                                  QStringLiteral("12.346"),
                                  QString(),
                                  QStringLiteral("Echelle : 0.01235 U/Pixel")};
    EXPECT_EQ(sl, expected);

    // No view: an empty photo memo, so the summary starts with the empty line.
    zorv.Vue = nullptr;
    zorv.CoefNul = false;
    zorv.ModeAxe = 1;
    zorv.FormatDist = QStringLiteral("0.0");
    zorv.InfoComplete(sl);
    const QStringList bare = {QString(),
                              QStringLiteral("Coef : 63.24555"),
                              QString(),
                              QStringLiteral("Distance depuis l'appareil"),
                              QStringLiteral("12.3"),
                              QString(),
                              QStringLiteral("Echelle : 0.01235 U/Pixel")};
    EXPECT_EQ(sl, bare);

    // The calibration elements of a photo and no calculation in force (a drawing opened with its
    // calibration refused): no scale is shown; without a photo, the default scale is.
    zorv.CalculOk = false;
    zorv.InfoComplete(sl);
    EXPECT_EQ(sl.last(), QStringLiteral("Echelle : -"));
    zorv.CadS = nullptr;
    zorv.InfoComplete(sl);
    EXPECT_EQ(sl.last(), QStringLiteral("Echelle : 0.01235 U/Pixel"));
    zorv.CadS = &source;
}

}  // namespace zorv_results_test
