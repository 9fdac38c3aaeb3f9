// Calibrations that cannot give a result: points that fix no homography, typed points that are missing or
// fix none, a photo of one pixel, crossed sides, a camera coefficient or a distance out of all measure, a
// search that ends outside the angles it searched. Each is refused with its reason in French, and the result
// in place (the rectified quadrilateral, the homographies, the scale, the angles, and the quadrilaterals the
// results text shows) stays exactly as it was. Calibrations that fit no orientation exactly but closely
// (points by hand, a camera coefficient that is not the camera's) still give their best result.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "rectify/orthophoto.h"
#include "base/tools.h"
#include "zorv_fixture.h"

namespace zorv_echec_test {

using namespace zorv_test;
using namespace vzapi;

// What the calculation showed on screen.
class VueEnregistree : public cZorvVue {
public:
    void AfficheResultats(const QString& statusLine, const QStringList& memoLines) override {
        statut = statusLine;
        memo = memoLines;
        ++appels;
    }
    QString statut;
    QStringList memo;
    int appels = 0;
};

// The lines of the results text from the line "Cadre Source" to the line before "Ecarts": the two
// quadrilaterals it shows.
QString Quadrilateres(const QString& text) {
    const qsizetype a = text.indexOf(QStringLiteral("Cadre Source\n"));
    const qsizetype b = text.indexOf(QStringLiteral("Ecarts\n"));
    return a < 0 || b < a ? QString() : text.mid(a, b - a);
}

class ZorvEchecTest : public ZorvTest {
protected:
    // The state a failed calculation must leave alone.
    struct Etat {
        double cadre[4][3] = {};
        double homo[8] = {}, homoDS[8] = {};
        double echelle = 0, ax = 0, ay = 0;
        QString quadrilateres;
    };
    Etat Lit() {
        Etat e;
        for (int i = 0; i < 4; ++i) {
            e.cadre[i][0] = D.Cadre.GetX(i);
            e.cadre[i][1] = D.Cadre.GetY(i);
            e.cadre[i][2] = D.Cadre.GetZ(i);
        }
        for (int k = 0; k < 8; ++k) {
            e.homo[k] = doc.Homo.Mr[k];
            e.homoDS[k] = doc.HomoDS.Mr[k];
        }
        e.echelle = doc.Echelle;
        e.ax = doc.AX;
        e.ay = doc.AY;
        const int mode = doc.Mode;
        doc.Mode = kModeRectangle;  // the mode that shows both quadrilaterals
        e.quadrilateres = Quadrilateres(doc.Resultats());
        doc.Mode = mode;
        return e;
    }
    void ExpectInchange(const Etat& avant) {
        const Etat apres = Lit();
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(apres.cadre[i][c], avant.cadre[i][c]) << "rectified vertex " << i << " coordinate " << c;
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(apres.homo[k], avant.homo[k]) << "h" << k;
            EXPECT_EQ(apres.homoDS[k], avant.homoDS[k]) << "reverse h" << k;
        }
        EXPECT_EQ(apres.echelle, avant.echelle);
        EXPECT_EQ(apres.ax, avant.ax);
        EXPECT_EQ(apres.ay, avant.ay);
        EXPECT_FALSE(avant.quadrilateres.isEmpty());
        EXPECT_EQ(apres.quadrilateres.toStdString(), avant.quadrilateres.toStdString());
        EXPECT_EQ(gHomo, &doc.Homo);
    }
    // A good calibration: the test rectangle on a turned wall, its foot measured (1 cm a unit).
    void CalageReussi() {
        SetCamera({18, -12, 50});
        doc.Mode = kModeRectangle;
        for (int i = 0; i < 4; ++i)
            Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
        Put(S.PlDist, 0, -600, -400);
        Put(S.PlDist, 1, 700, -400);
        doc.DistOk = true;
        doc.ModeAxe = 0;
        doc.Dist = 13;
        for (double& d : doc.DistR)
            d = 0;
        for (int i = 0; i < 4; ++i) {
            doc.P4P[i].x = kRect[i][0] / 100;
            doc.P4P[i].y = kRect[i][1] / 100;
        }
        ASSERT_FALSE(doc.Calcul().startsWith(u' '));
        ASSERT_TRUE(doc.CalculOk);
        ASSERT_TRUE(doc.DernierEchec.isEmpty());
        ASSERT_NEAR(doc.Echelle, 0.01, 1e-6);
    }

public:
    void PutPhoto(cPline& pl, int i, double x, double y) {
        pl.SetX(i, x);
        pl.SetY(i, y);
        pl.Update();
    }
};

struct Echec {
    const char* what;
    std::function<void(ZorvEchecTest&, cZorv&, cFrameCalage&)> change;
    std::function<QString()> message;
    bool box = true;  // shown in an information box (else in the status line and the results memo)
};

TEST_F(ZorvEchecTest, AFailedCalibrationKeepsThePreviousResultAndSaysWhy) {
    using T = ZorvEchecTest;
    const std::vector<Echec> cases = {
        {"four coincident corners",
         [](T& t, cZorv&, cFrameCalage& s) {
             for (int i = 0; i < 4; ++i)
                 t.PutPhoto(s.Cadre, i, 120, -80);
         },
         cZorv::MessageCadre},
        {"three corners on one line",
         [](T& t, cZorv&, cFrameCalage& s) {
             t.PutPhoto(s.Cadre, 1, (s.Cadre.GetX(0) + s.Cadre.GetX(2)) / 2, (s.Cadre.GetY(0) + s.Cadre.GetY(2)) / 2);
         },
         cZorv::MessageCadre},
        {"crossed sides",
         [](T& t, cZorv&, cFrameCalage& s) {
             const double x1 = s.Cadre.GetX(1), y1 = s.Cadre.GetY(1);
             t.PutPhoto(s.Cadre, 1, s.Cadre.GetX(2), s.Cadre.GetY(2));
             t.PutPhoto(s.Cadre, 2, x1, y1);
         },
         cZorv::MessageCadreCroise},
        {"a flat quadrilateral, the search ending past 70 grades",
         [](T& t, cZorv&, cFrameCalage& s) {
             const double pts[4][2] = {{-700, 300}, {-100, 290}, {700, 280}, {100, 270}};
             for (int i = 0; i < 4; ++i)
                 t.PutPhoto(s.Cadre, i, pts[i][0], pts[i][1]);
         },
         cZorv::MessageRecherche},
        {"coefficient zero", [](T&, cZorv& d, cFrameCalage&) { d.Coef = 0, d.Dcc = -0.0; }, cZorv::MessageCoefficient},
        {"coefficient whose square overflows",
         [](T&, cZorv& d, cFrameCalage&) { d.Coef = 1e200, d.Dcc = -d.Coef * d.Coef; }, cZorv::MessageCoefficient},
        {"coefficient so small the camera sees all around",
         [](T&, cZorv& d, cFrameCalage&) { d.Coef = 1e-3, d.Dcc = -d.Coef * d.Coef; }, cZorv::MessageHorizon},
        {"a distance of 1e300", [](T&, cZorv& d, cFrameCalage&) { d.Dist = 1e300; }, cZorv::MessageEchelle},
        {"a distance of 1e-300", [](T&, cZorv& d, cFrameCalage&) { d.Dist = 1e-300; }, cZorv::MessageEchelle},
        {"four points never typed",
         [](T&, cZorv& d, cFrameCalage&) {
             d.Mode = kModeQuatrePoints;
             for (gPoint& q : d.P4P)
                 q.x = q.y = 0;
         },
         cZorv::MessagePointsNonSaisis, false},
        {"a typed cell that is not a number",
         [](T&, cZorv& d, cFrameCalage&) {
             d.Mode = kModeQuatrePoints;
             d.P4P[2].y = 9e99;
         },
         cZorv::MessagePointsNonSaisis, false},
        {"four coincident typed points",
         [](T&, cZorv& d, cFrameCalage&) {
             d.Mode = kModeQuatrePoints;
             for (gPoint& q : d.P4P)
                 q.x = q.y = 1;
         },
         cZorv::MessagePointsAlignes},
        {"typed points on one line",
         [](T&, cZorv& d, cFrameCalage&) {
             d.Mode = kModeQuatrePoints;
             for (int i = 0; i < 4; ++i)
                 d.P4P[i].x = d.P4P[i].y = i;
         },
         cZorv::MessagePointsAlignes},
        {"typed points crossed against the drawn quadrilateral",
         [](T&, cZorv& d, cFrameCalage&) {
             d.Mode = kModeQuatrePoints;
             std::swap(d.P4P[1], d.P4P[2]);
         },
         cZorv::MessageHorizon},
        {"multiple distances with one measured line",
         [](T&, cZorv& d, cFrameCalage&) {
             d.Mode = kModeDistancesMultiples;
             d.DistR[2] = 4;
         },
         cZorv::MessageDeuxDistances, false},
    };
    VueEnregistree vue;
    for (const Echec& c : cases) {
        SCOPED_TRACE(c.what);
        CalageReussi();
        const Etat avant = Lit();
        doc.Vue = &vue;
        vue.appels = 0;
        boxes.clear();
        c.change(*this, doc, S);
        const QString text = doc.Calcul();
        doc.Vue = nullptr;
        EXPECT_EQ(text.toStdString(), c.message().toStdString());
        EXPECT_EQ(doc.DernierEchec, text);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], text);
            EXPECT_EQ(vue.appels, 0);  // the results memo keeps the result in place
        } else {
            EXPECT_TRUE(boxes.empty());
            ASSERT_EQ(vue.appels, 1);
            EXPECT_EQ(vue.statut, text.trimmed());
            EXPECT_EQ(vue.memo, QStringList{text.trimmed()});
        }
        EXPECT_TRUE(doc.CalculOk);  // the previous calculation still stands
        ExpectInchange(avant);
    }
}

// A photo of one pixel: its quadrilateral is four times the same point; nothing is solved, and the reason
// is given once.
TEST_F(ZorvEchecTest, APhotoOfOnePixelGivesNoCalibration) {
    ASSERT_EQ(S.InitCadre(1, 1, 255, 0xFF0000, 3, 3), 1);
    ASSERT_EQ(D.InitCadre(1, 1, 255, 0xFF0000, 3, 3), 1);
    doc.Init();
    doc.Coef = 1;
    doc.Dcc = -1;
    for (int mode : {kModeRectangle, kModeQuatrePoints}) {
        SCOPED_TRACE(mode);
        boxes.clear();
        doc.Mode = mode;
        EXPECT_EQ(doc.Calcul(), cZorv::MessageCadre());
        EXPECT_FALSE(doc.CalculOk);
        EXPECT_EQ(doc.Homo.Resolu, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], cZorv::MessageCadre());
        // The rectified frame is not made from it.
        double x1, y1, x2, y2;
        EXPECT_FALSE(EtendueImage(doc.Homo, 0.5, 0.5, x1, y1, x2, y2));
    }
    // Its calibration lines are points: the calculation's own message for lines that do not cross.
    doc.Mode = kModeParalleles;
    EXPECT_TRUE(doc.Calcul().startsWith(QStringLiteral(" Les lignes 1 et 3 sont parralleles")));
    EXPECT_FALSE(doc.CalculOk);
}

// Calibrations that fit no orientation exactly but closely still give their best result, and so does a
// four-point calibration typed in the same crossed order as its quadrilateral was drawn (the same points,
// the same transform).
TEST_F(ZorvEchecTest, CloseFitsAndConsistentCrossedPointsAreResults) {
    // The photo taken with a camera 30² pixels behind it, calculated with the coefficient 40.
    SetCamera({20, -10, 30});
    for (int i = 0; i < 4; ++i)
        Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
    doc.Coef = 40;
    doc.Dcc = -1600;
    doc.Mode = kModeRectangle;
    const QString text = doc.Calcul();
    EXPECT_TRUE(text.startsWith(QStringLiteral("MODE RECTANGLE"))) << text.toStdString();
    EXPECT_TRUE(doc.CalculOk);
    EXPECT_TRUE(boxes.empty());
    // Points placed by hand, a few pixels off.
    SetCamera({30, 20, 50});
    const double off[4][2] = {{3, -2}, {-4, 1}, {2, 4}, {-3, -3}};
    for (int i = 0; i < 4; ++i) {
        const auto xy = cam.Photo(kRect[i][0], kRect[i][1]);
        PutPhoto(S.Cadre, i, xy[0] + off[i][0], xy[1] + off[i][1]);
    }
    doc.CalculOk = false;
    doc.Calcul();
    EXPECT_TRUE(doc.CalculOk);
    EXPECT_NEAR(doc.AX, 30, 3);
    EXPECT_NEAR(doc.AY, 20, 3);
    EXPECT_TRUE(boxes.empty());

    // Crossed in both: vertices 1 and 2 exchanged in the drawing and in the typed points.
    doc.Mode = kModeQuatrePoints;
    const int ordre[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const auto xy = cam.Photo(kRect[ordre[i]][0], kRect[ordre[i]][1]);
        PutPhoto(S.Cadre, i, xy[0], xy[1]);
        doc.P4P[i].x = kRect[ordre[i]][0] / 100;
        doc.P4P[i].y = kRect[ordre[i]][1] / 100;
    }
    doc.CalculOk = false;
    doc.Calcul();
    EXPECT_TRUE(doc.CalculOk);
    EXPECT_TRUE(boxes.empty());
    const auto centre = cam.Photo(50, 50);
    double x = 0, y = 0;
    ASSERT_EQ(doc.Homo.CalcPt(centre[0], centre[1], &x, &y, 0), 1);
    EXPECT_NEAR(x, 0.5, 1e-9);
    EXPECT_NEAR(y, 0.5, 1e-9);
}

// A distance typed into the palette's field runs the solution alone: a scale out of all measure is refused
// there too, and the result stays.
TEST_F(ZorvEchecTest, ASolutionWithAnUnusableScaleKeepsTheResult) {
    CalageReussi();
    const Etat avant = Lit();
    for (double d : {1e300, 1e-300, std::nan("")}) {
        SCOPED_TRACE(d);
        doc.Dist = d;
        EXPECT_EQ(doc.Solution(), cZorv::MessageEchelle());
        ExpectInchange(avant);
    }
    doc.Dist = 26;
    EXPECT_EQ(doc.Solution(), QString());
    EXPECT_NEAR(doc.Echelle, 0.02, 1e-6);
}

// The coefficient adjustment stops at a coefficient that gives no result, and keeps the last one that did.
TEST_F(ZorvEchecTest, TheCoefficientAdjustmentKeepsTheLastCoefficientThatGaveAResult) {
    CalageReussi();
    const Etat avant = Lit();
    // The target at the photo centre, its camera distance so short that the camera would stand almost on
    // the photo.
    S.PCible.SetX(0);
    S.PCible.SetY(0);
    doc.DAxe = 1e-8;
    boxes.clear();
    EXPECT_EQ(doc.AjusteCoef(), 50);
    EXPECT_EQ(doc.Coef, 50);
    EXPECT_EQ(doc.Dcc, -2500);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], doc.DernierEchec);
    ExpectInchange(avant);
}

// In the four-point mode, moving the quadrilateral re-makes the homographies onto the typed points; typed
// points that fix none leave them alone.
TEST_F(ZorvEchecTest, FourPointMappingKeepsTheHomographiesWhenTheTypedPointsFixNone) {
    CalageReussi();
    doc.Mode = kModeQuatrePoints;
    doc.Calcul();
    ASSERT_TRUE(doc.CalculOk);
    doc.CalculCadreDest();  // the rectified elements as the mapping leaves them
    const Etat avant = Lit();
    for (int i = 0; i < 4; ++i)
        doc.P4P[i].x = doc.P4P[i].y = 2.5;
    doc.CalculCadreDest();
    ExpectInchange(avant);
    std::swap(doc.P4P[0], doc.P4P[1]);
    doc.P4P[0].x = 7;
    doc.P4P[1].y = -3;  // three still on one line
    doc.CalculCadreDest();
    ExpectInchange(avant);
}

// A new photo starts without the previous photo's solution.
TEST_F(ZorvEchecTest, ANewPhotoStartsWithoutASolution) {
    CalageReussi();
    ASSERT_EQ(doc.Homo.Resolu, 1);
    doc.Init();
    EXPECT_EQ(doc.Homo.Resolu, 0);
    EXPECT_EQ(doc.HomoDS.Resolu, 0);
    double x1, y1, x2, y2;
    EXPECT_FALSE(EtendueImage(doc.Homo, 100, 100, x1, y1, x2, y2));
}

}  // namespace zorv_echec_test
