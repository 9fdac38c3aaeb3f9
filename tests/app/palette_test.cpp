// The tools palette: its pages by tag and the page switch's work on the calibration layer, the
// calibration page (mode list, distances, lock, the choice of the scale distance), the orthophoto page
// (sizes, limits, saving, and its pixels against an independent resampling in numpy), the drawing tree,
// the document's view hooks, and the French texts of every control. Offscreen; screenshots of each page
// in the narrow tools column go to VZ_SCREENSHOT_DIR when set.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app_python.h"
#include "rectify/orthophoto.h"
#include "rectify/photo_load.h"
#include "base/cent_entity.h"
#include "base/regular_files.h"
#include "ui/file_dialogs.h"
#include "ui/float_edit.h"
#include "ui/startup.h"
#include "ui/tools_palette.h"
#include "ui/tree_state.h"
#include "support/limited_child.h"
#include "support/not_a_file.h"
#include "zorv_fixture.h"

namespace palette_test {

using namespace vzapi;

// Saves <VZ_SCREENSHOT_DIR>/<name>.png when the variable is set.
void SaveShot(const QImage& image, const char* name) {
    const QString dir = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        image.save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
}

class PaletteTest : public zorv_test::ZorvTest {
protected:
    static void SetUpTestSuite() {
        // Offscreen, unless a run under an X server asks for real windows (QT_QPA_PLATFORM=xcb).
        if (!QCoreApplication::instance() && qgetenv("QT_QPA_PLATFORM") == "xcb") {
            static int argc = 1;
            static char name[] = "app_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        app_engine::EnsureOffscreenApplication();
        zorv_test::ZorvTest::SetUpTestSuite();
    }
    void SetUp() override {
        zorv_test::ZorvTest::SetUp();
        Zorv = &doc;
        pal = std::make_unique<TFZorvTools>();
        doc.Vue = pal.get();
        pal->Message = [this](const QString& m) { messages << m; };
        pal->Question = [this](const QString& q) {
            questions << q;
            return answerYes;
        };
        pal->QuestionArret = pal->Question;
        pal->Apercu = [this](const QImage& image) {
            previewed = image;
            return previewOk;
        };
        // The page's own question for a file, kept for the tests that answer its dialog.
        demandeFichier = pal->DemandeFichier;
        pal->DemandeFichier = [this](const QString& defaut) {
            askedDefault = defaut;
            return chosenFile;
        };
    }
    void TearDown() override {
        pal.reset();
        Zorv = nullptr;
        zorv_test::ZorvTest::TearDown();
    }
    bool Locked(cFrameCalage& f) { return vzPropGetBool(f.LayerCadre.hTab, VZ_PROP_LAYER_LOCKED); }
    bool Visible(cFrameCalage& f) { return vzPropGetBool(f.LayerCadre.hTab, VZ_PROP_LAYER_VISIBLE); }
    // A user's polyline in the source drawing, selected.
    void Selectionne() {
        marque = cPline();
        marque.AddVertex(nullptr, 0, 0, 0);
        marque.AddVertex(nullptr, 10, 0, 0);
        ASSERT_NE(marque.Add(S.Model(), 0, 0, 0), nullptr);
        vzBlockSelectEnt(S.Model(), marque.hEnt, 1);
    }
    // Whether that polyline is selected: a move of the selection moves it (moved back).
    bool CadreSelectionne() {
        const double x0 = marque.GetX(0);
        vzBlockSelMove(S.Model(), 1000, 0, 0, 0);
        const bool moved = marque.GetX(0) != x0;
        if (moved)
            vzBlockSelMove(S.Model(), -1000, 0, 0, 0);
        return moved;
    }
    // A user's polyline of the rectified drawing with its key, on a layer.
    HANDLE Pline(HANDLE layer, int key, bool closed, std::vector<std::array<double, 2>> pts) {
        cPline p;
        for (auto& v : pts)
            p.AddVertex(nullptr, v[0], v[1], 0);
        EXPECT_NE(p.Add(D.Model(), 0, closed, 0), nullptr);
        vzPropPutInt(p.hEnt, VZ_PROP_ENT_KEY, key);
        vzPropPutHandle(p.hEnt, VZ_PROP_ENT_LAYER, layer);
        return p.hEnt;
    }
    cPline marque;
    QString ActivePage() const { return pal->Pages->currentWidget()->objectName(); }

    std::unique_ptr<TFZorvTools> pal;
    QStringList messages, questions;
    bool answerYes = true, previewOk = true;
    QImage previewed;
    QString askedDefault, chosenFile;
    std::function<QString(const QString&)> demandeFichier;
};

// ---- pages ----

TEST_F(PaletteTest, EveryTagShowsItsPageAndAnyOtherTagTheInformationPage) {
    struct Case {
        int tag;
        const char* page;
    } cases[] = {{0, "PageInfo"},       {1, "PageInfo"},      {2, "PageResultat"}, {3, "PageProp"},
                 {4, "PageOrthophoto"}, {5, "PageCalage"},    {6, "PageDessin"},   {7, "PageSauve"},
                 {9, "PageParametre"},  {10, "PageCalage"},   {12, "PageInfo"},    {-3, "PageInfo"}};
    for (const Case& c : cases) {
        pal->Active(c.tag);
        EXPECT_EQ(ActivePage(), QString::fromLatin1(c.page)) << "tag " << c.tag;
        EXPECT_TRUE(pal->TabVisible(pal->TagActif())) << "tag " << c.tag;
    }
}

TEST_F(PaletteTest, TheCalibrationPageUnlocksTheSourceLayerAndAnyOtherPageLocksItAgain) {
    for (int tag : {5, 10}) {
        pal->Active(6);  // the drawing page switches the layer off
        EXPECT_FALSE(Visible(S));
        pal->Active(tag);
        EXPECT_EQ(ActivePage(), QStringLiteral("PageCalage"));
        EXPECT_TRUE(Visible(S)) << tag;
        EXPECT_TRUE(Visible(D)) << tag;
        EXPECT_FALSE(Locked(S)) << tag;
        EXPECT_TRUE(Locked(D)) << tag;
        pal->Active(1);
        EXPECT_TRUE(Locked(S)) << tag;
    }
}

TEST_F(PaletteTest, EveryPageChangeHidesTheOrthophotoFrameAndClearsTheSelections) {
    vzPropPutBool(D.hRect, VZ_PROP_ENT_HIDDEN, 0);
    Selectionne();
    ASSERT_TRUE(CadreSelectionne());
    pal->Active(2);
    EXPECT_TRUE(vzPropGetBool(D.hRect, VZ_PROP_ENT_HIDDEN));
    EXPECT_FALSE(CadreSelectionne());
}

TEST_F(PaletteTest, TheInformationPageIsRefilledAndThePropertiesTabFollowsTheDeveloperMode) {
    pal->Memo1->setPlainText(QStringLiteral("ancien"));
    pal->Active(12);
    EXPECT_FALSE(pal->Memo1->toPlainText().contains(QStringLiteral("ancien")));
    EXPECT_TRUE(pal->Memo1->toPlainText().contains(QStringLiteral("Distance sur le plan")));

    pal->ModeDev = 1;
    pal->Active(7);
    EXPECT_TRUE(pal->TabVisible(3));
    pal->ModeDev = 0;
    for (int tag : {3, 4, 5, 6, 7, 9, 10}) {
        pal->ModeDev = 1;
        pal->PagesInvisibles();
        pal->ModeDev = 0;
        pal->Active(tag);
        EXPECT_EQ(pal->TabVisible(3), tag == 3) << tag;
    }
    // After a reset only the information and results tabs are left.
    pal->Init();
    for (int tag : {3, 4, 5, 6, 7, 8, 9})
        EXPECT_FALSE(pal->TabVisible(tag)) << tag;
    EXPECT_TRUE(pal->TabVisible(1));
    EXPECT_TRUE(pal->TabVisible(2));
    EXPECT_EQ(ActivePage(), QStringLiteral("PageInfo"));
}

TEST_F(PaletteTest, WithoutADocumentThePageSwitchOnlyChangesTheTab) {
    Zorv = nullptr;
    pal->Active(6);
    EXPECT_EQ(ActivePage(), QStringLiteral("PageDessin"));
    EXPECT_TRUE(Visible(S));  // the drawings are left alone
    Zorv = &doc;
}

// ---- calibration page ----

TEST_F(PaletteTest, TheModeListHasTheSixModesWithTheirNumbers) {
    const QStringList texts = {QStringLiteral("Rectangle"), QStringLiteral("Paralleles"),
                               QStringLiteral("Paralleles / Rectangle"), QStringLiteral("Angle Droit"),
                               QStringLiteral("4 Points XY"), QStringLiteral("Distances multiples")};
    const int modes[] = {0, 1, 2, 3, 5, 6};
    ASSERT_EQ(pal->cbMode->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pal->cbMode->itemText(i), texts[i]);
        EXPECT_EQ(pal->cbMode->itemData(i).toInt(), modes[i]);
    }
    EXPECT_EQ(pal->cbMode->currentIndex(), 0);
}

TEST_F(PaletteTest, EachModeHidesItsControlsAndTheNextModeShowsThemAgain) {
    struct Case {
        int index;
        bool dist, axe, edDist, bMode, panel;
        const char* title;
    } cases[] = {{5, false, false, false, false, true, "DISTANCES"}, {0, true, true, true, true, true, "AFFINER"},
                 {4, false, false, false, true, false, "AFFINER"},   {3, true, true, true, true, true, "AFFINER"},
                 {5, false, false, false, false, true, "DISTANCES"}, {1, true, true, true, true, true, "AFFINER"}};
    for (const Case& c : cases) {
        pal->cbMode->setCurrentIndex(c.index);
        EXPECT_EQ(!pal->bModeDist->isHidden(), c.dist) << c.index;
        EXPECT_EQ(!pal->bModeAxe->isHidden(), c.axe) << c.index;
        EXPECT_EQ(!pal->edDist->isHidden(), c.edDist) << c.index;
        EXPECT_EQ(!pal->bMode->isHidden(), c.bMode) << c.index;
        EXPECT_EQ(!pal->panDistances->isHidden(), c.panel) << c.index;
        EXPECT_EQ(pal->LabDist->text(), QString::fromLatin1(c.title)) << c.index;
    }
}

TEST_F(PaletteTest, CalculDistChoosesTheScaleDistance) {
    struct Case {
        const char* what;
        double dist[5];
        int modeAxe;
        double edDist;
        double result;
        int index, count;
        bool defined;
    } cases[] = {
        {"none entered", {0, 0, 0, 0, 0}, 0, 7, 0, -1, 0, false},
        {"lines 3 and 5", {0, 0, 2.5, 0, 9}, 0, 7, 2.5, 2, 2, true},
        {"all five", {1, 2, 3, 4, 5}, 0, 7, 1, 0, 5, true},
        {"only the last", {0, 0, 0, 0, 4.25}, 0, 0, 4.25, 4, 1, true},
        {"camera distance ignores the lines", {0, 0, 2.5, 0, 9}, 1, 12.5, 12.5, -1, 0, true},
        {"camera distance of zero is not a distance", {1, 0, 0, 0, 0}, 1, 0, 0, -1, 0, false},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i)
            doc.DistR[i] = c.dist[i];
        doc.ModeAxe = c.modeAxe;
        pal->edDist->blockSignals(true);
        pal->edDist->SetValue(c.edDist);
        pal->edDist->blockSignals(false);
        doc.iDist = 77;
        doc.nbDist = 77;
        EXPECT_DOUBLE_EQ(pal->CalculDist(), c.result) << c.what;
        EXPECT_DOUBLE_EQ(doc.Dist, c.result) << c.what;
        EXPECT_EQ(doc.iDist, c.index) << c.what;
        EXPECT_EQ(doc.nbDist, c.count) << c.what;
        EXPECT_EQ(doc.DistOk, c.defined) << c.what;
    }
}

TEST_F(PaletteTest, TheDistanceButtonsAreGreenWhenEnteredAndRedWhenNot) {
    const double dist[5] = {0, 3, 0, 0, 1.5};
    for (int i = 0; i < 5; ++i)
        doc.DistR[i] = dist[i];
    pal->ActiveBouton();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pal->bMes[i]->palette().color(QPalette::ButtonText),
                  dist[i] != 0 ? QColor(0, 128, 0) : QColor(255, 0, 0)) << i;
    for (double& d : doc.DistR)
        d = 0;
    pal->CalculDist();  // none entered: every button red
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pal->bMes[i]->palette().color(QPalette::ButtonText), QColor(255, 0, 0)) << i;
}

TEST_F(PaletteTest, EditingTheMeasuredDistanceFillsTheFirstLineButTheSecondLineLeavesItAlone) {
    pal->edDist->setText(QStringLiteral("12.340"));
    EXPECT_DOUBLE_EQ(doc.Dist, 12.34);
    EXPECT_TRUE(doc.DistOk);
    EXPECT_DOUBLE_EQ(doc.DistR[0], 12.34);
    EXPECT_EQ(pal->edMes[0]->text(), QStringLiteral("12.340"));

    pal->edMes[1]->setText(QStringLiteral("4.5"));
    pal->edMesValueValidate(2);
    EXPECT_DOUBLE_EQ(doc.DistR[1], 4.5);
    EXPECT_EQ(pal->edDist->text(), QStringLiteral("12.340"));
    EXPECT_EQ(doc.iDist, 0);  // the first line still gives the scale

    pal->edMes[0]->setText(QStringLiteral("8"));
    pal->edMesValueValidate(1);
    EXPECT_DOUBLE_EQ(doc.DistR[0], 8);
    EXPECT_EQ(pal->edDist->text(), QStringLiteral("8.000"));
    EXPECT_DOUBLE_EQ(doc.Dist, 8);
}

TEST_F(PaletteTest, TheConfirmButtonOfADistanceMovesTheFocusToTheNextOneAndFromTheLastToTheFirst) {
    pal->resize(191, 700);
    pal->show();
    pal->activateWindow();
    pal->Active(5);
    QApplication::processEvents();
    for (int n = 1; n <= 5; ++n) {
        pal->edMes[n - 1]->setText(QString::number(n));
        pal->edMesExtraButtonClick(n);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(doc.DistR[n - 1], n);
        EXPECT_EQ(QApplication::focusWidget(), pal->edMes[n % 5]) << n;
    }
}

TEST_F(PaletteTest, SelectingADistanceLinePushesItsButtonOnlyOnTheCalibrationPage) {
    HANDLE line3 = S.PlDistR[2].hEnt;
    ASSERT_NE(line3, nullptr);
    ASSERT_EQ(vzPropGetInt(line3, VZ_PROP_ENT_KEY), 32);
    pal->Active(4);
    pal->SelectBouton(line3);
    EXPECT_TRUE(pal->bMes[0]->isChecked());
    pal->Active(5);
    pal->SelectBouton(line3);
    EXPECT_TRUE(pal->bMes[2]->isChecked());
    EXPECT_FALSE(pal->bMes[0]->isChecked());
    pal->SelectBouton(S.Cadre.hEnt);  // not a distance line
    EXPECT_TRUE(pal->bMes[2]->isChecked());
    pal->SelectBouton(nullptr);
    EXPECT_TRUE(pal->bMes[2]->isChecked());
}

TEST_F(PaletteTest, TheLockBoxLocksTheCalculationAndSwitchesTheCalibrationLayer) {
    pal->Active(5);
    Selectionne();
    pal->ckVerrou->click();
    EXPECT_TRUE(doc.Verrou);
    EXPECT_FALSE(Visible(S));
    EXPECT_FALSE(Visible(D));
    EXPECT_FALSE(CadreSelectionne());
    pal->ckVerrou->click();
    EXPECT_FALSE(doc.Verrou);
    EXPECT_TRUE(Visible(S));
    EXPECT_TRUE(Visible(D));
}

TEST_F(PaletteTest, TheBoxesAndDistanceKindWriteTheDocument) {
    pal->ckAutoDraw->click();
    EXPECT_EQ(doc.AutoDraw, 0);
    pal->ckAutoDraw->click();
    EXPECT_EQ(doc.AutoDraw, 1);
    pal->bModeAxe->click();
    EXPECT_EQ(doc.ModeAxe, 1);
    EXPECT_TRUE(pal->bModeAxe->isChecked());
    EXPECT_FALSE(pal->bModeDist->isChecked());
    pal->bModeDist->click();
    EXPECT_EQ(doc.ModeAxe, 0);
}

TEST_F(PaletteTest, TheCoefficientIsRedWhileArbitraryAndWritesTheDocument) {
    doc.CoefNul = true;
    pal->edCoef->SetValue(12.5);
    EXPECT_EQ(pal->edCoef->palette().color(QPalette::Text), QColor(255, 0, 0));
    doc.CoefNul = false;
    pal->edCoef->SetValue(13);
    EXPECT_EQ(pal->edCoef->palette().color(QPalette::Text), QColor(0, 0, 0));
    pal->edCoefExit();
    EXPECT_DOUBLE_EQ(doc.Coef, 13);
    EXPECT_EQ(pal->edCoef->text(), QStringLiteral("13.00000"));
}

TEST_F(PaletteTest, ANewPhotoShowsTheResultsAndDrawingTabsAndTheCoefficient) {
    doc.Coef = 2468.5;
    pal->ActiveImage();
    EXPECT_TRUE(pal->TabVisible(2));
    EXPECT_TRUE(pal->TabVisible(6));
    EXPECT_EQ(pal->edCoef->text(), QStringLiteral("2468.50000"));
}

// ---- the document's view ----

TEST_F(PaletteTest, TheViewHooksFillTheMemos) {
    pal->TraceAjoute(QStringLiteral("passe 1"));
    pal->TraceAjoute(QStringLiteral("passe 2"));
    EXPECT_EQ(pal->Memo3->toPlainText(), QStringLiteral("passe 1\npasse 2"));
    pal->TraceEfface();
    EXPECT_TRUE(pal->Memo3->toPlainText().isEmpty());
    pal->AfficheResultats(QStringLiteral("état"), {QStringLiteral("ligne 1"), QStringLiteral("ligne 2")});
    EXPECT_EQ(pal->Memo2->toPlainText(), QStringLiteral("ligne 1\nligne 2"));
    pal->MemoImage->setPlainText(QStringLiteral("a\nb"));
    EXPECT_EQ(pal->LignesImage(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(pal->MemoImage_(), pal->LignesImage());
    // The adjustment appends its coefficient with six decimals (without a source frame it keeps it).
    doc.CadS = nullptr;
    doc.Coef = 12.3456789;
    pal->bAjuste->click();
    doc.CadS = &S;
    const QStringList lines = pal->Memo3->toPlainText().split(u'\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), QStringLiteral("12.345679"));
}

// ---- orthophoto page ----

// A photo whose every pixel has its own colour, from a fixed sequence.
QImage PhotoBruitee(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    uint32_t v = 12345;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            v = v * 1103515245u + 12345u;
            img.setPixel(c, r, qRgb((v >> 16) & 255, (v >> 8) & 255, (v >> 24) & 255));
        }
    return img;
}

void PoseCadre(cFrameCalage& D, double cx, double cy, double w, double h, double angle) {
    vzPropPutFloat(D.hRect, VZ_PROP_RECT_XCEN, cx);
    vzPropPutFloat(D.hRect, VZ_PROP_RECT_YCEN, cy);
    vzPropPutFloat(D.hRect, VZ_PROP_RECT_WIDTH, w);
    vzPropPutFloat(D.hRect, VZ_PROP_RECT_HEIGHT, h);
    vzPropPutFloat(D.hRect, VZ_PROP_RECT_ANGLE, angle);
    vzEntUpdate(D.hRect);
}

void PoseHomographie(gHomographie& h, const double src[8], const double dst[8]) {
    h.Source(src[0], src[1], src[2], src[3], src[4], src[5], src[6], src[7]);
    h.Dest(dst[0], dst[1], dst[2], dst[3], dst[4], dst[5], dst[6], dst[7]);
    ASSERT_EQ(h.InitCoef(0), 1);
}

// The palette with a 16 × 12 photo of noise rectified one to one, its orthophoto ready to be saved.
class PaletteSaveTest : public PaletteTest {
protected:
    void SetUp() override {
        PaletteTest::SetUp();
        photo = PhotoBruitee(16, 12);
        pal->PhotoSource = [this] { return photo; };
        S.WPhoto = 16;
        S.HPhoto = 12;
        const double sq[8] = {-8, -6, -8, 6, 8, 6, 8, -6};
        PoseHomographie(doc.HomoDS, sq, sq);
        PoseCadre(D, 0, 0, 16, 12, 0);
        pal->edUPix->SetValue(1);
        pal->OrthoUpdate();
    }
    QImage photo;
};

TEST_F(PaletteTest, TheOrthophotoAgreesWithAnIndependentNearestPixelResamplingInNumpy) {
    const int pw = 37, ph = 29;
    const QImage photo = PhotoBruitee(pw, ph);
    pal->PhotoSource = [&] { return photo; };
    S.WPhoto = pw;  // the test's frames hold no image record
    S.HPhoto = ph;
    // Rectified drawing → source drawing: a perspective through four point pairs.
    const double rect[8] = {-40, -30, -40, 35, 45, 30, 50, -25};
    const double srcPts[8] = {-17, -13, -16, 14, 19, 12, 18, -15};
    PoseHomographie(doc.HomoDS, rect, srcPts);
    struct Case {
        double cx, cy, w, h, angle, upix;
    } cases[] = {{2.3, -1.7, 61, 47, 0.0, 1.3}, {0, 0, 45, 33, 0.4, 0.77}, {-5, 3, 20, 21, -1.1, 0.5}};
    for (const Case& c : cases) {
        PoseCadre(D, c.cx, c.cy, c.w, c.h, c.angle);
        pal->edUPix->SetValue(c.upix);
        pal->OrthoUpdate();
        const int W = pal->LargeurRes, H = pal->HauteurRes;
        ASSERT_EQ(W, int(c.w / c.upix));
        ASSERT_EQ(H, int(c.h / c.upix));
        const QImage out = pal->ImageOrtho();
        ASSERT_EQ(out.size(), QSize(W, H));

        std::ostringstream in;
        in.precision(17);
        in << pw << ' ' << ph << ' ' << W << ' ' << H << ' ' << c.cx << ' ' << c.cy << ' ' << c.angle << ' '
           << pal->edUPix->Value() << '\n';
        for (double v : rect) in << v << ' ';
        for (double v : srcPts) in << v << ' ';
        in << '\n';
        for (int r = 0; r < ph; ++r)
            for (int col = 0; col < pw; ++col)
                in << (photo.pixel(col, r) & 0xFFFFFF) << ' ';
        in << '\n';
        const std::string script = R"PY(
import sys, numpy as np
d = sys.stdin.read().split()
pw, ph, W, H = (int(v) for v in d[:4])
cx, cy, ang, u = (float(v) for v in d[4:8])
pts = np.array(d[8:24], float)
src, dst = pts[:8].reshape(4, 2), pts[8:].reshape(4, 2)
photo = np.array(d[24:24 + pw * ph], np.int64).reshape(ph, pw)
# Homography rectified -> source from the four pairs (direct linear solve, h33 = 1).
A, b = [], []
for (X, Y), (x, y) in zip(src, dst):
    A.append([X, Y, 1, 0, 0, 0, -x * X, -x * Y]); b.append(x)
    A.append([0, 0, 0, X, Y, 1, -y * X, -y * Y]); b.append(y)
h = np.append(np.linalg.solve(np.array(A), np.array(b)), 1).reshape(3, 3)
i = np.arange(H)[:, None] * np.ones((1, W))          # row counted from the bottom
j = np.ones((H, 1)) * np.arange(W)[None, :]
bb = j + int(-W / 2); rr = i + int(-H / 2)
s, c = u * np.sin(ang), u * np.cos(ang)
X = cx + bb * c - rr * s; Y = cy + bb * s + rr * c
q = h @ np.stack([X.ravel(), Y.ravel(), np.ones(X.size)])
xs, ys = q[0] / q[2], q[1] / q[2]
col = xs + pw / 2.0; row = ph / 2.0 - ys
inside = (col >= 0) & (row >= 0) & (col < pw) & (row < ph)
ci = np.floor(np.where(inside, col, 0)).astype(int); ri = np.floor(np.where(inside, row, 0)).astype(int)
val = np.where(inside, photo[ri, ci], 0xFFFFFF)
# Points within 1e-9 of a pixel edge may fall either way in another evaluation order.
edge = inside & ((np.abs(col - np.round(col)) < 1e-9) | (np.abs(row - np.round(row)) < 1e-9))
val = np.where(edge, -1, val).reshape(H, W)[::-1]     # top row first
print(" ".join(str(v) for v in val.ravel()))
)PY";
        const std::string got = app_python::RunPythonText(script, in.str());
        std::istringstream expected(got);
        int mismatches = 0, compared = 0, white = 0;
        for (int r = 0; r < H; ++r)
            for (int col = 0; col < W; ++col) {
                long long v;
                ASSERT_TRUE(expected >> v) << "python gave " << got.substr(0, 300);
                if (v < 0)
                    continue;
                ++compared;
                white += v == 0xFFFFFF;
                mismatches += static_cast<long long>(out.pixel(col, r) & 0xFFFFFF) != v;
            }
        EXPECT_EQ(mismatches, 0) << "frame " << c.cx << ", " << c.cy << " angle " << c.angle;
        EXPECT_GT(compared, W * H * 9 / 10);
        EXPECT_LT(white, compared);  // the frame sees the photo
    }
}

TEST_F(PaletteTest, TheOrthophotoRoundsDownAcrossThePhotoCentre) {
    // Identity mapping at two output pixels a photo pixel: each photo column and row shows exactly twice,
    // the centre ones too (truncation toward zero would show them three or four times).
    const int pw = 8, ph = 6;
    QImage photo(pw, ph, QImage::Format_RGB32);
    for (int r = 0; r < ph; ++r)
        for (int c = 0; c < pw; ++c)
            photo.setPixel(c, r, qRgb(c * 20, r * 30, 7));
    const double sq[8] = {-4, -3, -4, 3, 4, 3, 4, -3};
    PoseHomographie(doc.HomoDS, sq, sq);
    // The frame's pixel (b, r) shows the point (0.5·b + 0.25, 0.5·r + 0.25): centres of half pixels.
    const QImage out = OrthophotoCadre(photo, doc.HomoDS, 0.25, 0.25, 0, 0.5, 2 * pw, 2 * ph);
    ASSERT_EQ(out.size(), QSize(2 * pw, 2 * ph));
    for (int r = 0; r < 2 * ph; ++r)
        for (int c = 0; c < 2 * pw; ++c)
            ASSERT_EQ(out.pixel(c, r), photo.pixel(c / 2, r / 2)) << c << ", " << r;
}

TEST_F(PaletteTest, OddSizesCentreTheFrameWithHalvesTruncatedTowardZero) {
    // W = 5: b from −2 to 2, so the middle column shows the frame's centre.
    QImage photo(10, 10, QImage::Format_RGB32);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            photo.setPixel(c, r, qRgb(c * 25, r * 25, 0));
    const double sq[8] = {-5, -5, -5, 5, 5, 5, 5, -5};
    PoseHomographie(doc.HomoDS, sq, sq);
    const QImage out = OrthophotoCadre(photo, doc.HomoDS, 0.5, 0.5, 0, 1, 5, 3);
    ASSERT_EQ(out.size(), QSize(5, 3));
    for (int r = 0; r < 3; ++r)          // top row is r = 1 above the centre
        for (int c = 0; c < 5; ++c)      // b = c − 2: x = b + 0.5 → photo column b + 5
            EXPECT_EQ(out.pixel(c, r), photo.pixel(c + 3, 4 - (1 - r) + 0)) << c << ", " << r;
}

TEST_F(PaletteTest, PointsOutsideThePhotoAreWhiteAndAStopQuestionAnsweredYesEndsWithNothing) {
    const QImage photo = PhotoBruitee(6, 4);
    const double sq[8] = {-3, -2, -3, 2, 3, 2, 3, -2};
    PoseHomographie(doc.HomoDS, sq, sq);
    const QImage out = OrthophotoCadre(photo, doc.HomoDS, 100, 100, 0, 1, 4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(out.pixel(c, r), qRgb(255, 255, 255));
    // Asked before the rows and once they are all made: a stop told at the last question gives nothing.
    std::vector<int> rows;
    EXPECT_TRUE(OrthophotoCadre(photo, doc.HomoDS, 0, 0, 0, 1, 4, 4, [&](int done) {
                    rows.push_back(done);
                    return rows.size() < 2;
                }).isNull());
    EXPECT_EQ(rows, (std::vector<int>{0, 4}));
    EXPECT_TRUE(OrthophotoCadre(photo, doc.HomoDS, 0, 0, 0, NAN, 4, 4).isNull());
    EXPECT_TRUE(OrthophotoCadre(photo, doc.HomoDS, 0, 0, 0, 1, 0, 4).isNull());

    // The page: the stop flag raised during the computation and the question answered Yes.
    pal->PhotoSource = [&] { return photo; };
    S.WPhoto = 6;
    S.HPhoto = 4;
    PoseCadre(D, 0, 0, 6, 4, 0);
    pal->edUPix->SetValue(1);
    pal->OrthoUpdate();
    answerYes = true;
    QTimer::singleShot(0, [] { StopProcess = 1; });  // the user's stop, seen while the rows are computed
    EXPECT_TRUE(pal->ImageOrtho().isNull());
    EXPECT_EQ(questions.value(0), QStringLiteral("On arrete le Calcul ?"));
    EXPECT_EQ(StopProcess, 0);
}

TEST_F(PaletteTest, TheOutputIsLimitedToTenTimesThePhotoAndNullSizesAreRefused) {
    const QImage photo = PhotoBruitee(4, 3);
    pal->PhotoSource = [&] { return photo; };
    S.WPhoto = 4;
    S.HPhoto = 3;
    const double sq[8] = {-2, -1.5, -2, 1.5, 2, 1.5, 2, -1.5};
    PoseHomographie(doc.HomoDS, sq, sq);
    struct Case {
        int w, h;
        const char* message;  // null: computed
    } cases[] = {{12, 10, nullptr},
                 {11, 11, "La taille de l'orthophoto est plus de 10 fois plus grande que l'image source\n"
                          "Ajustez le cadre et/ou la résolution\nCalcul impossible"},
                 {0, 5, "Largeur de l'image nulle, Abandon !"},
                 {5, 0, "Hauteur de l'image nulle, Abandon !"}};
    for (const Case& c : cases) {
        messages.clear();
        pal->LargeurRes = c.w;
        pal->HauteurRes = c.h;
        const QImage out = pal->ImageOrtho();
        if (c.message) {
            EXPECT_TRUE(out.isNull()) << c.w << "x" << c.h;
            EXPECT_EQ(messages.value(0), QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(out.size(), QSize(c.w, c.h));
            EXPECT_TRUE(messages.isEmpty());
        }
    }
}

TEST_F(PaletteTest, AnOrthophotoTooLargeToHoldIsSaidSoAndNothingIsWritten) {
    const QImage photo = PhotoBruitee(4, 3);
    pal->PhotoSource = [&] { return photo; };
    S.WPhoto = 100000;  // within ten times the photo: refused by the memory, not by the size rule
    S.HPhoto = 6000;
    const double sq[8] = {-2, -1.5, -2, 1.5, 2, 1.5, 2, -1.5};
    PoseHomographie(doc.HomoDS, sq, sq);
    PoseCadre(D, 0, 0, 4, 3, 0);
    pal->LargeurRes = 600000000;  // a row wider than a picture can be
    pal->HauteurRes = 1;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("o.jpg"));
    EXPECT_TRUE(pal->OrthoImage(file).isEmpty());
    EXPECT_EQ(messages.value(0), QStringLiteral("Mémoire insuffisante pour une orthophoto de 600000000 x 1 pixels"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(previewed.isNull());
}

TEST_F(PaletteTest, ATurnedFrameKeepsItsSizeAndAZeroResolutionIsRefused) {
    PoseCadre(D, 10, 20, 100, 50, 0.6);
    pal->edUPix->SetValue(0.5);
    pal->Button1Click();
    EXPECT_EQ(pal->LargeurRes, 200);
    EXPECT_EQ(pal->HauteurRes, 100);
    EXPECT_GT(pal->Xmax - pal->Xmin, 100);  // the extents of the turned frame are larger
    EXPECT_EQ(pal->OlabDimRes->text(), QStringLiteral("200 x 100"));
    EXPECT_EQ(pal->OlabSizeRes->text(), QStringLiteral("Taille : 60000 octets\n(0.1 Mo)"));

    pal->edUPix->SetValue(0);
    pal->Button1Click();
    EXPECT_EQ(messages.value(0), QStringLiteral("Valeur nulle incorrecte !"));
    EXPECT_EQ(pal->LargeurRes, 200);
    // Reached another way, a zero resolution gives an empty output rather than a division by zero.
    pal->OrthoUpdate();
    EXPECT_EQ(pal->LargeurRes, 0);
    EXPECT_EQ(pal->HauteurRes, 0);
}

TEST_F(PaletteSaveTest, SavingWritesByExtensionAndACancelledPreviewWritesNothing) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        bool preview;
        bool written;
        const char* magic;
    } cases[] = {{"a.jpg", true, true, "\xFF\xD8"}, {"b.JPG", true, true, "\xFF\xD8"}, {"c.bmp", true, true, "BM"},
                 {"f.tif", true, true, "II*"},       {"d.png", true, false, nullptr},  {"e.jpg", false, false, nullptr}};
    for (const Case& c : cases) {
        messages.clear();
        previewOk = c.preview;
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        const QString result = pal->OrthoImage(file);
        EXPECT_EQ(result, c.written ? file : QString()) << c.name;
        EXPECT_EQ(QFile::exists(file), c.written) << c.name;
        if (c.written) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.read(3).startsWith(c.magic)) << c.name;
            // Read back by the image library (the toolkit reads no TIFF), and the user told where it went.
            EXPECT_EQ(TailleAnnoncee(file), QSize(16, 12)) << c.name;
            EXPECT_EQ(messages.value(0), QStringLiteral("L'orthophoto de 16 x 12 pixels est enregistrée dans le "
                                                        "fichier\n") + file);
        } else if (c.preview) {
            EXPECT_EQ(messages.value(0), QStringLiteral("Sauvegarde de l'orthophoto ") + file +
                                             QStringLiteral(" impossible :\nL'extension « .png » ne convient pas : "
                                                            "l'orthophoto s'enregistre en .jpg, .bmp ou .tif.\n"
                                                            "L'orthophoto calculée est gardée : choisissez un "
                                                            "autre fichier."));
        } else {
            EXPECT_TRUE(messages.isEmpty());
        }
    }
    EXPECT_EQ(previewed.size(), QSize(16, 12));
}

// The orthophoto is never written over a pipe or a device named .jpg: the save is refused and says so, and
// what was there stays.
TEST_F(PaletteSaveTest, TheOrthophotoReplacesOnlyARegularFile) {
    QTemporaryDir dir;
    const std::filesystem::path root(dir.path().toStdString());
    ASSERT_TRUE(not_a_file::MakePipe(root / "pipe.jpg"));
    std::filesystem::create_symlink("pipe.jpg", root / "to_pipe.jpg");
    std::vector<std::string> names = {"pipe.jpg", "to_pipe.jpg"};
    if (not_a_file::MakeNullDevice(root / "null.jpg"))
        names.push_back("null.jpg");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        messages.clear();
        const QString file = dir.filePath(QString::fromStdString(name));
        const not_a_file::Entry was = not_a_file::Look(root / name);
        EXPECT_TRUE(pal->OrthoImage(file).isEmpty());
        EXPECT_TRUE(messages.value(0).startsWith(QStringLiteral("Sauvegarde de l'orthophoto ") + file +
                                                 QStringLiteral(" impossible :\nCe n'est pas un fichier ordinaire")))
            << messages.value(0).toStdString();
        EXPECT_EQ(not_a_file::Look(root / name), was);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator()),
              std::ptrdiff_t(names.size()));
}

// A name typed in the save dialog without an extension gets the one of the type chosen there, in lower
// case: the picture is written under it and the user told so.
TEST_F(PaletteSaveTest, ANameTypedWithoutExtensionIsSavedWithTheChosenTypesExtension) {
    QTemporaryDir dir;
    struct Case {
        const char* typed;
        int type;
        const char* written;
        const char* magic;
    } cases[] = {{"photo", 1, "photo.jpg", "\xFF\xD8"},
                 {"plan", 2, "plan.bmp", "BM"},
                 {"mur.", 3, "mur.tif", "II*"},
                 {"garde.JPG", 2, "garde.JPG", "\xFF\xD8"}};
    pal->DemandeFichier = demandeFichier;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        SaveFileRequest asked;
        const SaveFileHandler previous = SetSaveFileHandler([&](const SaveFileRequest& r) {
            asked = r;
            return SaveFileAnswer{dir.filePath(QString::fromLatin1(c.typed)), c.type};
        });
        pal->Button12Click();
        SetSaveFileHandler(previous);
        const QString written = dir.filePath(QString::fromLatin1(c.written));
        EXPECT_EQ(messages.value(0),
                  QStringLiteral("L'orthophoto de 16 x 12 pixels est enregistrée dans le fichier\n") + written);
        QFile f(written);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(3).startsWith(c.magic));
        EXPECT_EQ(TailleAnnoncee(written), QSize(16, 12));
        // Each type's first pattern, the one the dialog puts in place of the extension, is in lower case.
        const QStringList parts = asked.filter.split(u'|');
        ASSERT_EQ(parts.size(), 6);
        for (qsizetype i = 1; i < parts.size(); i += 2)
            EXPECT_EQ(parts[i].section(u';', 0, 0), parts[i].section(u';', 0, 0).toLower());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("garde.JPG"), QStringLiteral("mur.tif"), QStringLiteral("photo.jpg"),
                           QStringLiteral("plan.bmp")}));
}

// A name that got its extension after the dialog closed, and names a file that exists, is asked about:
// No gives the dialog again on that name.
TEST_F(PaletteSaveTest, AnExtensionAddedToTheNameOfAnExistingFileAsksBeforeReplacingIt) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("plan.bmp"));
    ASSERT_TRUE(EcritFichierSur(existing, "ancien plan"));
    QList<SaveFileRequest> asked;
    QList<SaveFileAnswer> answers = {{dir.filePath(QStringLiteral("plan")), 2},
                                     {dir.filePath(QStringLiteral("autre")), 1}};
    const SaveFileHandler previous = SetSaveFileHandler([&](const SaveFileRequest& r) {
        asked << r;
        return answers.isEmpty() ? SaveFileAnswer{} : answers.takeFirst();
    });
    answerYes = false;
    const QString chosen = demandeFichier(dir.filePath(QStringLiteral("facade_R.jpg")));
    SetSaveFileHandler(previous);
    EXPECT_EQ(chosen, dir.filePath(QStringLiteral("autre.jpg")));
    EXPECT_EQ(questions, QStringList{QStringLiteral("Le fichier ") + existing +
                                     QStringLiteral(" existe déjà. Voulez-vous le remplacer ?")});
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].fileName, dir.filePath(QStringLiteral("facade_R.jpg")));
    EXPECT_EQ(asked[0].filterIndex, 1);
    EXPECT_EQ(asked[1].fileName, existing);
    EXPECT_EQ(asked[1].filterIndex, 2);
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ancien plan"));
}

// In the save dialog itself, choosing another type puts that type's extension, in lower case, in place of
// the name's.
TEST_F(PaletteSaveTest, ChoosingAnotherTypeInTheDialogProposesALowerCaseExtension) {
    QTemporaryDir dir;
    SaveFileRequest asked;
    const SaveFileHandler previous = SetSaveFileHandler([&](const SaveFileRequest& r) {
        asked = r;
        return SaveFileAnswer{};
    });
    demandeFichier(dir.filePath(QStringLiteral("photo_R.jpg")));
    SetSaveFileHandler(previous);
    QFileDialog dialog;
    SetUpSaveFileDialog(dialog, asked);
    dialog.show();
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(types, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("photo_R.jpg"));
    for (const auto& [index, expected] : {std::pair{2, "photo_R.tif"}, std::pair{1, "photo_R.bmp"},
                                          std::pair{0, "photo_R.jpg"}}) {
        types->setCurrentIndex(index);
        emit types->activated(index);  // as the user's choice in the list
        EXPECT_EQ(name->text(), QString::fromLatin1(expected));
    }
    SaveShot(dialog.grab().toImage(), "ortho_save_dialog");
}

// A save that fails says why and offers the save dialog again, on the name that failed; the picture is not
// computed again, nor previewed again, for the name chosen then.
TEST_F(PaletteSaveTest, AFailedSaveSaysWhyAndOffersTheDialogAgainWithThePictureKept) {
    QTemporaryDir dir;
    int computed = 0, previews = 0;
    pal->PhotoSource = [&] {
        ++computed;
        return photo;
    };
    pal->Apercu = [&](const QImage&) {
        ++previews;
        return true;
    };
    const QString missing = dir.filePath(QStringLiteral("absent/o.jpg"));
    const QString unknown = dir.filePath(QStringLiteral("o.gif"));
    const QString good = dir.filePath(QStringLiteral("o.bmp"));
    QStringList offered, answers = {unknown, good};
    pal->DemandeFichier = [&](const QString& defaut) {
        offered << defaut;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    EXPECT_EQ(pal->OrthoImage(missing), good);
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(offered, QStringList({missing, unknown}));
    const QString garde = QStringLiteral("\nL'orthophoto calculée est gardée : choisissez un autre fichier.");
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], QStringLiteral("Sauvegarde de l'orthophoto ") + missing +
                               QStringLiteral(" impossible :\nLe dossier n'existe pas.") + garde);
    EXPECT_EQ(messages[1], QStringLiteral("Sauvegarde de l'orthophoto ") + unknown +
                               QStringLiteral(" impossible :\nL'extension « .gif » ne convient pas : l'orthophoto "
                                              "s'enregistre en .jpg, .bmp ou .tif.") +
                               garde);
    EXPECT_EQ(messages[2], QStringLiteral("L'orthophoto de 16 x 12 pixels est enregistrée dans le fichier\n") + good);
    {
        // The box as the page shows it.
        QMessageBox box(QMessageBox::Information, QString(), messages[0], QMessageBox::Ok);
        box.show();
        SaveShot(box.grab().toImage(), "ortho_save_failed");
    }
    EXPECT_EQ(TailleAnnoncee(good), QSize(16, 12));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("o.bmp")});
    // The dialog cancelled after a failure: nothing is written and the page says nothing more.
    messages.clear();
    offered.clear();
    EXPECT_TRUE(pal->OrthoImage(dir.filePath(QStringLiteral("sans_extension"))).isEmpty());
    EXPECT_EQ(offered, QStringList{dir.filePath(QStringLiteral("sans_extension"))});
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("o.bmp")});
}

// On a disk that fills up while the picture is written, the page says so and the file that was there stays.
TEST_F(PaletteSaveTest, AnOrthophotoThatDoesNotFitOnTheDiskSaysSoAndKeepsTheOldFile) {
    const std::vector<const char*> names = {"o.jpg", "o.bmp", "o.tif"};
    if (!limited_child::Job().empty()) {
        // The child: the page saves with room for less than any of the pictures.
        for (const char* name : names) {
            messages.clear();
            limited_child::LimitFileSize(300);
            const bool saved = !pal->OrthoImage(QString::fromStdString(limited_child::Job()) + u'/' +
                                                QString::fromLatin1(name))
                                    .isEmpty();
            limited_child::LimitFileSize(-1);
            limited_child::Say(name, saved, messages.join(u'|').toStdString());
        }
        limited_child::End();
    }
    QTemporaryDir dir;
    for (const char* name : names)
        ASSERT_TRUE(EcritFichierSur(dir.filePath(QString::fromLatin1(name)), "ancienne orthophoto"));
    const limited_child::Answers answers = limited_child::RunAgain(dir.path().toStdString());
    ASSERT_TRUE(answers.ran) << answers.why;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString file = dir.filePath(QString::fromLatin1(name));
        const auto a = answers.byName.find(name);
        ASSERT_NE(a, answers.byName.end());
        EXPECT_FALSE(a->second.value);
        EXPECT_EQ(QString::fromStdString(a->second.text),
                  QStringLiteral("Sauvegarde de l'orthophoto ") + file +
                      QStringLiteral(" impossible :\nLe fichier dépasse la taille permise : il n'y a pas la place "
                                     "de l'écrire.\nL'orthophoto calculée est gardée : choisissez un autre fichier."));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("ancienne orthophoto"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(PaletteTest, SaveOffersThePhotoNameWithTheSuffixAndAsksBeforeALargerOutput) {
    S.FileImage = QStringLiteral("/tmp/photos/facade.est.jpg");
    S.WPhoto = 10;
    S.HPhoto = 10;
    PoseCadre(D, 0, 0, 10, 10, 0);
    pal->edUPix->SetValue(0.5);  // 400 pixels, 1200 bytes: larger than the (absent) photo's 0 bytes
    pal->OrthoUpdate();
    chosenFile.clear();
    answerYes = false;
    pal->Button12Click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("ATTENTION\nTaille source : ")));
    EXPECT_TRUE(questions[0].endsWith(QStringLiteral("On continue ?")));
    EXPECT_TRUE(askedDefault.isEmpty());  // No stops before the file choice
    answerYes = true;
    pal->Button12Click();
    EXPECT_EQ(askedDefault, QStringLiteral("/tmp/photos/facade.est_R.jpg"));
}

TEST_F(PaletteTest, StartingThePageFitsTheFrameToTheMappedPhoto) {
    S.WPhoto = 400;
    S.HPhoto = 300;
    S.FileImage = QStringLiteral("/tmp/x/photo.jpg");
    // Source → rectified: twice as large, shifted.
    const double s[8] = {-200, -150, -200, 150, 200, 150, 200, -150};
    const double d[8] = {-390, -310, -390, 290, 410, 290, 410, -310};
    PoseHomographie(doc.Homo, s, d);
    pal->OrthoInit();
    EXPECT_NEAR(pal->Xmin, -390, 1e-6);
    EXPECT_NEAR(pal->Xmax, 410, 1e-6);
    EXPECT_NEAR(pal->Ymin, -310, 1e-6);
    EXPECT_NEAR(pal->Ymax, 290, 1e-6);
    EXPECT_NEAR(pal->edUPix->Value(), 2.0, 1e-8);
    EXPECT_EQ(pal->LargeurRes, 400);
    EXPECT_EQ(pal->HauteurRes, 300);
    EXPECT_EQ(pal->OlabFichier->text(), QStringLiteral("photo.jpg"));
    EXPECT_EQ(pal->OlabDim->text(), QStringLiteral("400 x 300 (120000 pixels)"));
    EXPECT_EQ(pal->OlabMini->text(), QStringLiteral("Mini : X -390.000\n           Y -310.000"));
    EXPECT_FALSE(vzPropGetBool(D.hRect, VZ_PROP_ENT_HIDDEN));
    EXPECT_FALSE(Locked(D));
    // Without a photo nothing is divided by zero and the resolution stays.
    S.WPhoto = S.HPhoto = 0;
    pal->edUPix->SetValue(0.25);
    pal->OrthoInit();
    EXPECT_DOUBLE_EQ(pal->edUPix->Value(), 0.25);
}

// ---- drawing tree ----

TEST_F(PaletteTest, TheTreeListsUserEntitiesUnderTheirObjectTypes) {
    cLayer murs, fenetres, autre;
    murs.Add(D.hDrw, QStringLiteral("MURS"), QStringLiteral("7"), nullptr, 0);
    fenetres.Add(D.hDrw, QStringLiteral("FENETRES"), QStringLiteral("3"), nullptr, 0);
    autre.Add(D.hDrw, QStringLiteral("AUTRE"), QStringLiteral("3"), nullptr, 0);
    vzPropPutInt(murs.hTab, VZ_PROP_TREC_INT4, 1);
    vzPropPutInt(fenetres.hTab, VZ_PROP_TREC_INT4, 1);
    pal->TypesObjets = {{murs.hTab, 1}, {fenetres.hTab, 2}, {autre.hTab, 2}};
    Pline(fenetres.hTab, 105, true, {{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    HANDLE open = Pline(murs.hTab, 106, false, {{0, 0}, {3, 4}, {3, 10}});
    Pline(murs.hTab, 100, false, {{0, 0}, {1, 0}});   // a calibration key: not listed
    Pline(autre.hTab, 107, false, {{0, 0}, {1, 0}});  // not an object type: not listed
    pal->ChargeTVDessin();
    ASSERT_EQ(pal->TV->topLevelItemCount(), 3);
    EXPECT_EQ(pal->TV->topLevelItem(0)->text(0), QStringLiteral("LINEAIRES"));
    EXPECT_EQ(pal->TV->topLevelItem(1)->text(0), QStringLiteral("SURFACES"));
    EXPECT_EQ(pal->TV->topLevelItem(2)->text(0), QStringLiteral("PONCTUELS"));
    QTreeWidgetItem* tMurs = pal->TV->topLevelItem(0)->child(0);
    QTreeWidgetItem* tFen = pal->TV->topLevelItem(1)->child(0);
    ASSERT_TRUE(tMurs && tFen);
    EXPECT_EQ(pal->TV->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(tMurs->text(0), QStringLiteral("MURS"));
    ASSERT_EQ(tMurs->childCount(), 1);
    EXPECT_EQ(tMurs->child(0)->text(0), QStringLiteral("L= 11.000"));
    ASSERT_EQ(tFen->childCount(), 1);
    EXPECT_EQ(tFen->child(0)->text(0), QStringLiteral("S= 12.00"));
    EXPECT_EQ(pal->TVGetLayer(murs.hTab), tMurs);
    EXPECT_EQ(pal->TVGetLayer(nullptr), nullptr);
    // Selecting an entity selects its node and returns its index in the tree's order.
    pal->TV->collapseAll();
    EXPECT_EQ(pal->TVSelectEnt(open), 2);
    EXPECT_EQ(pal->TV->currentItem(), tMurs->child(0));
    EXPECT_TRUE(tMurs->isExpanded());
    EXPECT_EQ(pal->TVSelectEnt(S.Cadre.hEnt), -1);
    EXPECT_EQ(pal->TVSelectEnt(nullptr), -1);
    pal->TVVide();
    EXPECT_EQ(tMurs->childCount(), 0);
}

// The object types of an object-type drawing of their own (as the object-type dialog keeps them), and the
// working drawings' layers of the same names in other letter cases.
class TreeTest : public PaletteTest {
protected:
    void SetUp() override {
        PaletteTest::SetUp();
        types = vzCreateDrawing();
        murs = vzDrwAddLayer(types, u"MURS", u"5", nullptr, 0);
        fenetres = vzDrwAddLayer(types, u"FENETRES", u"3", nullptr, 0);
        for (HANDLE l : {murs, fenetres})
            vzPropPutInt(l, VZ_PROP_TREC_INT4, 1);
        pal->TypesObjets = {{murs, 1}, {fenetres, 2}};
        for (cFrameCalage* f : {&S, &D}) {
            ownMurs[f == &D] = vzDrwAddLayer(f->hDrw, u"Murs", u"5", nullptr, 0);
            vzPropPutInt(ownMurs[f == &D], VZ_PROP_TREC_INT4, 1);
        }
        // Only the rectified drawing has the windows' layer.
        ownFenetres = vzDrwAddLayer(D.hDrw, u"fenetres", u"3", nullptr, 0);
        vzPropPutInt(ownFenetres, VZ_PROP_TREC_INT4, 1);
        pal->ChargeTVDessin();
        groupeLin = pal->TV->topLevelItem(0);
        groupeSurf = pal->TV->topLevelItem(1);
        tMurs = groupeLin->child(0);
        tFen = groupeSurf->child(0);
    }
    void TearDown() override {
        pal.reset();  // the tree holds the type drawing's handles
        vzDeleteDrawing(types);
        PaletteTest::TearDown();
    }
    static bool Shown(HANDLE layer) { return vzPropGetBool(layer, VZ_PROP_LAYER_VISIBLE) != 0; }
    HANDLE Current(cFrameCalage& f) { return vzPropGetHandle(f.hDrw, VZ_PROP_DRW_LAYER); }

    HANDLE types = nullptr, murs = nullptr, fenetres = nullptr, ownMurs[2] = {}, ownFenetres = nullptr;
    QTreeWidgetItem *groupeLin = nullptr, *groupeSurf = nullptr, *tMurs = nullptr, *tFen = nullptr;
};

TEST_F(TreeTest, TheBoxesShowAndHideTheTypesLayersInBothDrawings) {
    ASSERT_TRUE(tMurs && tFen);
    pal->resize(260, 620);
    pal->show();
    pal->Active(6);
    QApplication::processEvents();
    // A press dx pixels right of the node's indentation, as the mouse gives it.
    auto presse = [&](QTreeWidgetItem* node, int dx) {
        int level = 0;
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            ++level;
        const QPoint at(level * pal->TV->indentation() + dx, pal->TV->visualItemRect(node).center().y());
        QMouseEvent press(QEvent::MouseButtonPress, at, pal->TV->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pal->TV->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pal->TV->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pal->TV->viewport(), &release);
    };
    tMurs = pal->TVGetLayer(murs);
    tFen = pal->TVGetLayer(fenetres);
    groupeLin = tMurs->parent();
    groupeSurf = tFen->parent();
    EXPECT_EQ(TVEtat(tMurs), 1);
    EXPECT_EQ(TVEtat(groupeLin), 1);
    // A press on the type's text switches nothing.
    presse(tMurs, 70);
    EXPECT_EQ(TVEtat(tMurs), 1);
    EXPECT_TRUE(Shown(ownMurs[0]));
    // A type's box: its layers in both drawings, found by name without regard to case; the other type's
    // layers stay; switched off, the group stays as it was.
    presse(tMurs, 30);
    EXPECT_EQ(TVEtat(tMurs), 2);
    EXPECT_FALSE(Shown(ownMurs[0]));
    EXPECT_FALSE(Shown(ownMurs[1]));
    EXPECT_TRUE(Shown(ownFenetres));
    EXPECT_EQ(TVEtat(groupeLin), 1);
    // A group's box carries the change to its types; a drawing without the layer gets none.
    presse(groupeSurf, 30);
    EXPECT_EQ(TVEtat(tFen), 2);
    EXPECT_FALSE(Shown(ownFenetres));
    EXPECT_EQ(vzDrwGetObjectByName(S.hDrw, VZ_TABLE_LAYER, u"FENETRES"), nullptr);
    // Switched on again, a type switches its group on.
    presse(tFen, 30);
    EXPECT_EQ(TVEtat(groupeSurf), 1);
    EXPECT_TRUE(Shown(ownFenetres));
    EXPECT_FALSE(Shown(ownMurs[1]));
    // A rebuild shows the boxes as the rectified drawing's layers are.
    pal->ChargeTVDessin();
    EXPECT_EQ(TVEtat(pal->TVGetLayer(murs)), 2);
    EXPECT_EQ(TVEtat(pal->TVGetLayer(fenetres)), 1);
}

TEST_F(TreeTest, TheSelectedTypeBecomesTheCurrentLayerOfBothDrawings) {
    const HANDLE before[2] = {Current(S), Current(D)};
    // Nothing selected, or a group: no type, no drawing changed.
    pal->TV->setCurrentItem(nullptr);
    EXPECT_EQ(pal->ActiveLayer(), nullptr);
    pal->TV->setCurrentItem(groupeLin);
    EXPECT_EQ(pal->ActiveLayer(), nullptr);
    EXPECT_EQ(Current(S), before[0]);
    EXPECT_EQ(Current(D), before[1]);
    // A type: each drawing's own layer of its name, made with the type's mark where missing.
    pal->TV->setCurrentItem(tFen);
    EXPECT_EQ(pal->ActiveLayer(), fenetres);
    EXPECT_EQ(Current(D), ownFenetres);
    const HANDLE made = vzDrwGetObjectByName(S.hDrw, VZ_TABLE_LAYER, u"FENETRES");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Current(S), made);
    EXPECT_EQ(vzPropGetInt(made, VZ_PROP_TREC_INT4), 1);
    // An entity node stands for its type.
    Pline(ownMurs[1], 105, false, {{0, 0}, {3, 4}});
    pal->TVUpdate(static_cast<HANDLE>(nullptr), nullptr);
    pal->TV->setCurrentItem(tMurs->child(0));
    EXPECT_EQ(pal->ActiveLayer(), murs);
    EXPECT_EQ(Current(S), ownMurs[0]);
    EXPECT_EQ(Current(D), ownMurs[1]);
    // The frames' type lists select by layer: the node's index in the tree's order.
    EXPECT_EQ(pal->TVSelectLayer(nullptr), -1);
    EXPECT_EQ(pal->TVSelectLayer(ownMurs[0]), 1);  // found by its name
    EXPECT_EQ(pal->TVSelectLayer(fenetres), tMurs->childCount() + 3);
    EXPECT_EQ(pal->TV->currentItem(), tFen);
    EXPECT_EQ(Current(D), ownFenetres);
}

// The rectified drawing is at the scale already: an entity's measures are its own, whatever the scale
// (here 2 units a pixel), and the same as the tree's text of it.
TEST_F(TreeTest, AnEntitysInformationGivesItsMeasuresAsDrawnAndItsTypesTotals) {
    doc.Echelle = 2;
    Pline(ownMurs[1], 105, true, {{0, 0}, {4, 0}, {4, 3}, {0, 3}});  // area 12, perimeter 14
    Pline(ownMurs[1], 106, false, {{0, 0}, {3, 4}, {3, 10}});        // length 11
    Pline(ownFenetres, 107, true, {{0, 0}, {1, 0}, {1, 1}});         // another type: not in the totals
    pal->TVUpdate(static_cast<HANDLE>(nullptr), nullptr);
    ASSERT_EQ(tMurs->childCount(), 2);
    pal->TVClick(tMurs->child(0));
    EXPECT_EQ(tMurs->child(0)->text(0), QStringLiteral("S= 12.00"));
    EXPECT_EQ(pal->MemoInfo->toPlainText(), QStringLiteral("MURS\nSURFACE\nSurf 12.00 Perim 14.000\n \nTOTAL :\n"
                                                           "Surfaces : 12.00\nLongueur : 25.000"));
    pal->TVClick(tMurs->child(1));
    EXPECT_EQ(tMurs->child(1)->text(0), QStringLiteral("L= 11.000"));
    EXPECT_EQ(pal->MemoInfo->toPlainText(),
              QStringLiteral("MURS\nPerim 11.000\n \nTOTAL :\nSurfaces : 12.00\nLongueur : 25.000"));
    // A click on a type or a group shows nothing new.
    pal->TVClick(tMurs);
    EXPECT_TRUE(pal->MemoInfo->toPlainText().startsWith(QStringLiteral("MURS\nPerim")));
    // A scale of a few millimetres a pixel, as a facade gives: a surface of 1.96 m² stays 1.96 m².
    doc.Echelle = 0.0054;
    Pline(ownMurs[1], 108, true, {{0, 0}, {1.4, 0}, {1.4, 1.4}, {0, 1.4}});
    pal->TVUpdate(static_cast<HANDLE>(nullptr), nullptr);
    ASSERT_EQ(tMurs->childCount(), 3);
    pal->TVClick(tMurs->child(2));
    EXPECT_EQ(tMurs->child(2)->text(0), QStringLiteral("S= 1.96"));
    EXPECT_TRUE(pal->MemoInfo->toPlainText().startsWith(QStringLiteral("MURS\nSURFACE\nSurf 1.96 Perim 5.600\n")))
        << pal->MemoInfo->toPlainText().toStdString();

    // The drawing page as the user sees it: the page's first showing makes the preview view once.
    pal->resize(260, 620);
    pal->show();
    pal->Active(6);
    ASSERT_NE(pal->CadApercu, nullptr);
    const cCad* preview = pal->CadApercu.get();
    pal->Active(1);
    pal->Active(6);
    EXPECT_EQ(pal->CadApercu.get(), preview);
    pal->TV->setCurrentItem(pal->TV->topLevelItem(0)->child(0)->child(0));
    pal->TVClick(pal->TV->currentItem());
    QApplication::processEvents();
    SaveShot(pal->grab().toImage(), "palette_drawing_page");
}

// ---- texts and pictures ----

TEST_F(PaletteTest, EveryControlSpeaksFrench) {
    const QStringList english = {QStringLiteral("TextLabel"), QStringLiteral("PushButton"), QStringLiteral("Label"),
                                 QStringLiteral("Button"), QStringLiteral("Cancel"), QStringLiteral("Save"),
                                 QStringLiteral("Apply"), QStringLiteral("Page"), QStringLiteral("Tab"),
                                 QStringLiteral("CheckBox"), QStringLiteral("Edit"), QStringLiteral("Memo")};
    const QString tabs[] = {QStringLiteral("Informations"), QStringLiteral("Résultats"), QStringLiteral("Propriétés"),
                            QStringLiteral("Orthophoto"),   QStringLiteral("CALAGE"),    QStringLiteral("Dessin"),
                            QStringLiteral("Sauvegarde /Export"), QStringLiteral("3D"), QStringLiteral("Paramètres")};
    for (int i = 0; i < pal->Pages->count(); ++i)
        EXPECT_EQ(pal->Pages->tabText(i), tabs[i]);
    auto check = [&](const QString& text, const QObject* w) {
        for (const QString& e : english)
            EXPECT_NE(text.trimmed(), e) << w->objectName().toStdString();
    };
    std::vector<const QAbstractButton*> buttons;
    for (int i = 0; i < pal->Pages->count(); ++i)
        for (const QAbstractButton* b : pal->Pages->widget(i)->findChildren<QAbstractButton*>())
            buttons.push_back(b);
    for (const QAbstractButton* b : buttons) {
        if (b->objectName().isEmpty() || b->objectName().startsWith(u"qt_"))
            continue;  // parts of Qt's own widgets (the edits' confirm buttons carry their action's hint)
        EXPECT_FALSE(b->text().isEmpty() && b->toolTip().isEmpty()) << b->objectName().toStdString();
        check(b->text(), b);
        check(b->toolTip(), b);
    }
    for (const QLabel* l : pal->findChildren<QLabel*>())
        check(l->text(), l);
    for (const QLineEdit* e : pal->findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty() && !e->objectName().startsWith(u"qt_"))
            EXPECT_FALSE(e->toolTip().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(pal->ckAutoDraw->text(), QStringLiteral("Calcul Auto"));
    EXPECT_EQ(pal->ckVerrou->text(), QStringLiteral("Verrouiller calcul"));
    EXPECT_EQ(pal->edMes[2]->placeholderText(), QStringLiteral("Distance  mesurée"));
    EXPECT_EQ(pal->bMes[4]->property("Tag").toInt(), 34);
    EXPECT_EQ(pal->edMes[0]->property("Tag").toInt(), 30);
}

TEST_F(PaletteTest, NoTextIsClippedInTheNarrowToolsColumn) {
    pal->ModeDev = 1;
    pal->resize(191, 720);
    pal->show();
    struct Shot {
        int tag;
        const char* name;
    } shots[] = {{1, "palette_info"}, {5, "palette_calage"}, {4, "palette_ortho"}, {6, "palette_dessin"},
                 {7, "palette_fichiers"}, {8, "palette_3d"}};
    S.WPhoto = 4000;
    S.HPhoto = 3000;
    S.FileImage = QStringLiteral("/home/utilisateur/Photos/facade_rue_principale.jpg");
    for (const Shot& s : shots) {
        pal->Active(s.tag);
        pal->MontreTab(s.tag, true);
        QApplication::processEvents();
        // Every label and button of the page fits its width.
        for (const QWidget* w : pal->Pages->currentWidget()->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            if (auto* b = qobject_cast<const QAbstractButton*>(w);
                b && !b->text().isEmpty() && !b->objectName().isEmpty())
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 4)
                    << s.name << " " << b->objectName().toStdString();
            if (auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap()) {
                // A label of several lines: each line fits, and the label is as tall as its lines.
                const QStringList lines = l->text().split(u'\n');
                for (const QString& line : lines)
                    EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(line))
                        << s.name << " " << l->objectName().toStdString();
                EXPECT_GE(l->height(), int(lines.size()) * l->fontMetrics().height())
                    << s.name << " " << l->objectName().toStdString();
            } else if (l && !l->text().isEmpty())  // a wrapped label is as tall as its lines
                EXPECT_GE(l->height(), l->heightForWidth(l->width())) << s.name << " " << l->objectName().toStdString();
        }
        // Nothing overlaps: widgets side by side in one parent never share a pixel.
        const QList<QWidget*> all = pal->Pages->currentWidget()->findChildren<QWidget*>();
        for (const QWidget* a : all)
            for (const QWidget* b : all)
                if (a < b && a->isVisible() && b->isVisible() && a->parentWidget() == b->parentWidget() &&
                    !a->objectName().isEmpty() && !b->objectName().isEmpty())
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << s.name << " " << a->objectName().toStdString() << " / " << b->objectName().toStdString();
        SaveShot(pal->grab().toImage(), s.name);
    }
}

}  // namespace palette_test
