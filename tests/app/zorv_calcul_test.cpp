// The calibration calculation on synthetic photos: a known rectangle on a known plane seen by a known
// camera must come out of one calculation as the true rectangle at the true scale.
//
// Precision. The orientation search stops once its residual is below ε = 1e-5 calculation units (its step
// by then is far finer than needed). How far the angles can then be from the truth follows from how fast
// the residual grows around the true orientation: with m the smallest growth rate over all directions
// (residual per grade, measured here on this test's own model of the photo), the angle error is at most
// ε / m. The plane coordinates of a point move at most G grades⁻¹ (largest rate over all directions), so
// they are within G·ε/m; a factor 2 covers the second-order terms of these first-order rates. Each test
// derives its bounds this way from the case it builds.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "rectify/quaternion.h"
#include "base/tools.h"
#include "zorv_fixture.h"

namespace zorv_calcul_test {

using namespace vzapi;
using namespace zorv_test;

constexpr double kEpsilon = 1e-5;  // the search's stopping residual

using Residual = std::function<double(double, double)>;
using Coords = std::function<std::vector<double>(double, double)>;

struct Bounds {
    double angle = 0;   // grades
    double coord = 0;   // calculation units
};

// The bounds of the header comment for the true orientation (ax, ay).
Bounds Derive(const Residual& residual, const Coords& coords, double ax, double ay) {
    const double h = 1e-3;
    double m = 1e300, G = 0;
    const std::vector<double> c0 = coords(ax, ay);
    for (int k = 0; k < 720; ++k) {
        const double dx = std::cos(k * M_PI / 360), dy = std::sin(k * M_PI / 360);
        m = std::min(m, residual(ax + h * dx, ay + h * dy) / h);
        const std::vector<double> c = coords(ax + h * dx, ay + h * dy);
        for (size_t i = 0; i < c.size(); ++i)
            G = std::max(G, std::fabs(c[i] - c0[i]) / h);
    }
    Bounds b;
    if (std::getenv("ZORVIX_SHOW_BOUNDS"))
        std::printf("bounds: m %.3g G %.3g angle %.3g coord %.3g\n", m, G, 2 * kEpsilon / m, 2 * G * kEpsilon / m);
    b.angle = 2 * kEpsilon / m;
    b.coord = 2 * G * kEpsilon / m;
    return b;
}

double Len(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

class ZorvCalculTest : public ZorvTest {
protected:
    // The plane coordinates, at trial angles, of the photo points of the given plane points.
    Coords PlaneOf(std::vector<std::array<double, 2>> pts) {
        std::vector<std::array<double, 2>> photo;
        for (const auto& pt : pts)
            photo.push_back(cam.Photo(pt[0], pt[1]));
        return [this, photo](double bx, double by) {
            std::vector<double> out;
            for (const auto& ph : photo) {
                const auto q = cam.OnPlane(ph[0], ph[1], bx, by);
                out.push_back(q[0]);
                out.push_back(q[1]);
            }
            return out;
        };
    }
    // The rectangle residual of a trial orientation (largest mismatch of a diagonal with Pythagoras).
    Residual RectangleResidual() {
        Coords c = PlaneOf({kRect[0], kRect[1], kRect[2], kRect[3]});
        return [c](double bx, double by) {
            const std::vector<double> q = c(bx, by);
            auto d = [&](int i, int j) { return Len(q[2 * i], q[2 * i + 1], q[2 * j], q[2 * j + 1]); };
            const double s01 = d(0, 1), s12 = d(1, 2), s23 = d(2, 3), s30 = d(3, 0), D02 = d(0, 2), D13 = d(1, 3);
            return std::max({std::fabs(D13 - std::hypot(s01, s30)), std::fabs(D02 - std::hypot(s23, s30)),
                             std::fabs(D02 - std::hypot(s01, s12)), std::fabs(D13 - std::hypot(s12, s23))});
        };
    }
    // Checks the rectified quadrilateral against the true rectangle at scale s.
    void ExpectRectangle(double s, const Bounds& b) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(D.Cadre.GetX(i), s * kRect[i][0], s * b.coord + 1e-9) << "vertex " << i;
            EXPECT_NEAR(D.Cadre.GetY(i), s * kRect[i][1], s * b.coord + 1e-9) << "vertex " << i;
        }
    }
    // Distance line 1 between two plane points, entered as a distance on the plane of the given length.
    void EnterDistance(double u0, double v0, double u1, double v1, double real) {
        Put(S.PlDist, 0, u0, v0);
        Put(S.PlDist, 1, u1, v1);
        doc.DistOk = true;
        doc.ModeAxe = 0;
        doc.Dist = real;
    }
};

struct OrientationCase {
    double ax, ay, coef;
};

const OrientationCase kOrientations[] = {{0, 0, 50}, {18, -12, 50}, {-25, 30, 45}, {40, 10, 60}, {-7, -55, 50}};

// Rectangle mode: the quadrilateral drawn on the photo of a rectangle.
TEST_F(ZorvCalculTest, RectangleModeGivesTheTrueRectangleAndScaleInOneCalculation) {
    for (const auto& oc : kOrientations) {
        SCOPED_TRACE(testing::Message() << "angles " << oc.ax << ", " << oc.ay);
        SetCamera({oc.ax, oc.ay, oc.coef});
        for (int i = 0; i < 4; ++i)
            Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
        const double s = 0.004;  // true scale: drawing units (m) per calculation unit
        EnterDistance(-600, -400, 700, -400, 1300 * s);
        doc.Mode = kModeRectangle;
        const Bounds b = Derive(RectangleResidual(), PlaneOf({kRect[0], kRect[1], kRect[2], kRect[3]}), oc.ax, oc.ay);
        const QString text = doc.Calcul();
        EXPECT_TRUE(doc.CalculOk);
        EXPECT_NEAR(doc.AX, oc.ax, b.angle);
        EXPECT_NEAR(doc.AY, oc.ay, b.angle);
        EXPECT_EQ(doc.AZ, 0);
        EXPECT_NEAR(doc.Echelle, s, s * 2 * b.coord / 1300 + 1e-15);
        ExpectRectangle(s, b);
        EXPECT_TRUE(text.contains(QStringLiteral("MODE RECTANGLE"))) << text.toStdString();
    }
}

// Parallels and parallels/rectangle: the quadrilateral is made of the crossings of four lines drawn
// through points of the rectangle's sides.
TEST_F(ZorvCalculTest, ParallelModesBuildTheQuadrilateralFromTheLinesAndRectifyIt) {
    for (int mode : {kModeParalleles, kModeParallelesRectangle}) {
        for (const auto& oc : kOrientations) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " angles " << oc.ax << ", " << oc.ay);
            SetCamera({oc.ax, oc.ay, oc.coef});
            // Left, right, bottom and top sides, each through two inner points of the side.
            PutLine(0, -600, -100, -600, 300);
            PutLine(1, 700, -300, 700, 200);
            PutLine(2, -200, -400, 500, -400);
            PutLine(3, -400, 500, 100, 500);
            const double s = 0.01;
            EnterDistance(-600, -100, -600, 300, 400 * s);
            doc.Mode = mode;
            const QString text = doc.Calcul();
            ASSERT_TRUE(doc.CalculOk);
            // The source quadrilateral is now the photo of the rectangle's corners.
            for (int i = 0; i < 4; ++i) {
                const auto ph = cam.Photo(kRect[i][0], kRect[i][1]);
                EXPECT_NEAR(S.Cadre.GetX(i), ph[0], 1e-6);
                EXPECT_NEAR(S.Cadre.GetY(i), ph[1], 1e-6);
            }
            Residual r;
            if (mode == kModeParallelesRectangle) {
                r = RectangleResidual();
            } else {
                Coords c = PlaneOf({kRect[0], kRect[1], kRect[2], kRect[3]});
                r = [c](double bx, double by) {
                    const std::vector<double> q = c(bx, by);
                    // Distance of a point from a line, in the plane.
                    auto dl = [&](int p, int a, int bb) {
                        const double ux = q[2 * bb] - q[2 * a], uy = q[2 * bb + 1] - q[2 * a + 1];
                        return std::fabs(ux * (q[2 * p + 1] - q[2 * a + 1]) - uy * (q[2 * p] - q[2 * a])) /
                               std::hypot(ux, uy);
                    };
                    return std::max(std::fabs(dl(1, 2, 3) - dl(0, 2, 3)), std::fabs(dl(0, 2, 1) - dl(2, 0, 3)));
                };
            }
            const Bounds b = Derive(r, PlaneOf({kRect[0], kRect[1], kRect[2], kRect[3], {-600, -100}, {-600, 300}}),
                                    oc.ax, oc.ay);
            EXPECT_NEAR(doc.AX, oc.ax, b.angle);
            EXPECT_NEAR(doc.AY, oc.ay, b.angle);
            EXPECT_NEAR(doc.Echelle, s, s * 2 * b.coord / 400 + 1e-15);
            ExpectRectangle(s, b);
            EXPECT_TRUE(text.contains(mode == kModeParalleles ? QStringLiteral("MODE PARALLELES\n")
                                                              : QStringLiteral("MODE PARALLELES / RECTANGLE")))
                << text.toStdString();
        }
    }
}

// Right angle (and horizontal/vertical): one condition for two angles. Whatever orientation the search
// settles on, the two lines meet at a right angle on it.
TEST_F(ZorvCalculTest, RightAngleModesMakeTheTwoLinesPerpendicular) {
    for (int mode : {kModeAngleDroit, kModeHorizontaleVerticale}) {
        for (const auto& oc : kOrientations) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " angles " << oc.ax << ", " << oc.ay);
            SetCamera({oc.ax, oc.ay, oc.coef});
            // Line 1 along the left side up from the corner, line 3 along the bottom to the right.
            PutLine(0, -600, -400, -600, 300);
            PutLine(2, -600, -400, 400, -400);
            doc.Mode = mode;
            doc.DistOk = false;
            doc.Calcul();
            ASSERT_TRUE(doc.CalculOk);
            // Vertex 0 is the crossing; vertices 1 and 3 the segments' second ends.
            const auto p0 = cam.Photo(-600, -400), p1 = cam.Photo(-600, 300), p3 = cam.Photo(400, -400);
            EXPECT_NEAR(S.Cadre.GetX(0), p0[0], 1e-6);
            EXPECT_NEAR(S.Cadre.GetY(0), p0[1], 1e-6);
            EXPECT_NEAR(S.Cadre.GetX(1), p1[0], 1e-9);
            EXPECT_NEAR(S.Cadre.GetX(3), p3[0], 1e-9);
            EXPECT_EQ(S.Cadre.GetY(2), S.Cadre.GetY(1));
            // d3² − (d1² + d2²) = −2·d1·d2·cos θ: a residual below ε bounds |cos θ| by ε / (2·d1·d2).
            const double ux = D.Cadre.GetX(1) - D.Cadre.GetX(0), uy = D.Cadre.GetY(1) - D.Cadre.GetY(0);
            const double vx = D.Cadre.GetX(3) - D.Cadre.GetX(0), vy = D.Cadre.GetY(3) - D.Cadre.GetY(0);
            const double d1 = std::hypot(ux, uy), d2 = std::hypot(vx, vy);
            EXPECT_LE(std::fabs((ux * vx + uy * vy) / (d1 * d2)), kEpsilon / (2 * d1 * d2) * 2 + 1e-12);
            EXPECT_EQ(doc.Echelle, 1.0);  // no distance entered
        }
    }
}

// Four points: the typed coordinates are the rectified quadrilateral; every photographed point of the
// plane maps to its true coordinates; the scale is 1 (the coordinates are real units already).
TEST_F(ZorvCalculTest, FourPointsModeMapsThePhotoOntoTheTypedCoordinates) {
    SetCamera({22, -17, 50});
    const double s = 0.02;
    for (int i = 0; i < 4; ++i) {
        Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
        doc.P4P[i].x = kRect[i][0] * s;
        doc.P4P[i].y = kRect[i][1] * s;
    }
    doc.Mode = kModeQuatrePoints;
    const QString text = doc.Calcul();
    EXPECT_TRUE(text.contains(QStringLiteral("MODE par 4 POINTS")));
    EXPECT_NEAR(doc.Echelle, 1.0, 1e-12);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(D.Cadre.GetX(i), kRect[i][0] * s, 1e-9);
        EXPECT_NEAR(D.Cadre.GetY(i), kRect[i][1] * s, 1e-9);
    }
    for (const auto& uv : {std::array<double, 2>{0, 0}, {123, -321}, {650, 480}, {-1500, 900}}) {
        const auto ph = cam.Photo(uv[0], uv[1]);
        gPoint q;
        doc.CalculPoint(kFrameSource, ph[0], ph[1], q);
        EXPECT_NEAR(q.x, uv[0] * s, 1e-9 * (1 + std::fabs(uv[0] * s)));
        EXPECT_NEAR(q.y, uv[1] * s, 1e-9 * (1 + std::fabs(uv[1] * s)));
    }
}

// Multiple distances: four measured lines in different directions fix the orientation; each rectified
// line then has its measured length, and the scale is the true one.
TEST_F(ZorvCalculTest, MultipleDistancesModeReproducesEveryMeasuredLength) {
    const std::array<std::array<double, 4>, 4> lines = {
        {{-600, -400, 700, -400}, {-600, -400, -600, 500}, {-300, 200, 600, -300}, {100, -350, 300, 450}}};
    const double s = 0.005;
    for (const auto& oc : kOrientations) {
        SCOPED_TRACE(testing::Message() << "angles " << oc.ax << ", " << oc.ay);
        SetCamera({oc.ax, oc.ay, oc.coef});
        std::vector<std::array<double, 2>> ends;
        for (int k = 0; k < 4; ++k) {
            Put(S.PlDistR[k], 0, lines[k][0], lines[k][1]);
            Put(S.PlDistR[k], 1, lines[k][2], lines[k][3]);
            doc.DistR[k] = s * Len(lines[k][0], lines[k][1], lines[k][2], lines[k][3]);
            ends.push_back({lines[k][0], lines[k][1]});
            ends.push_back({lines[k][2], lines[k][3]});
        }
        doc.Mode = kModeDistancesMultiples;
        const double before = doc.Echelle;
        (void)before;
        const QString text = doc.Calcul();
        ASSERT_TRUE(doc.CalculOk);
        EXPECT_EQ(doc.nbDist, 4);
        // The residual: the spread of the plane-length-to-measure ratios.
        Coords c = PlaneOf(ends);
        Residual r = [&, c](double bx, double by) {
            const std::vector<double> q = c(bx, by);
            double lo = 1e300, hi = -1e300;
            for (int k = 0; k < 4; ++k) {
                const double ratio = Len(q[4 * k], q[4 * k + 1], q[4 * k + 2], q[4 * k + 3]) / doc.DistR[k];
                lo = std::min(lo, ratio);
                hi = std::max(hi, ratio);
            }
            return hi - lo;
        };
        const Bounds b = Derive(r, c, oc.ax, oc.ay);
        EXPECT_NEAR(doc.AX, oc.ax, b.angle);
        EXPECT_NEAR(doc.AY, oc.ay, b.angle);
        EXPECT_NEAR(doc.Echelle, s, s * 4 * b.coord / 900);
        // The quadrilateral is made of the first two lines' ends; mapped through the solution every measured
        // line has its measured length.
        for (int k = 0; k < 4; ++k) {
            gPoint a, e;
            doc.CalculPoint(kFrameSource, S.PlDistR[k].GetX(0), S.PlDistR[k].GetY(0), a);
            doc.CalculPoint(kFrameSource, S.PlDistR[k].GetX(1), S.PlDistR[k].GetY(1), e);
            EXPECT_NEAR(Len(a.x, a.y, e.x, e.y), doc.DistR[k], s * 4 * b.coord) << "line " << k + 1;
        }
        EXPECT_TRUE(text.contains(QStringLiteral("DISTANCES MULTIPLES")));
        for (double& d : doc.DistR)
            d = 0;
    }
}

// Two measured lines: one condition for two angles. Whatever orientation the search settles on, both
// lines come out at the same scale, so each has its measured length.
TEST_F(ZorvCalculTest, TwoMeasuredLinesComeOutAtTheirLengths) {
    SetCamera({18, -12, 50});
    Put(S.PlDistR[0], 0, -600, -400);
    Put(S.PlDistR[0], 1, 700, -400);
    Put(S.PlDistR[2], 0, -300, 200);
    Put(S.PlDistR[2], 1, 600, -300);
    doc.DistR[0] = 13;
    doc.DistR[2] = 4;  // not the true length: the plane must tilt to make it so
    doc.Mode = kModeDistancesMultiples;
    doc.Calcul();
    ASSERT_TRUE(doc.CalculOk);
    EXPECT_EQ(doc.nbDist, 2);
    for (int k : {0, 2}) {
        gPoint a, e;
        doc.CalculPoint(kFrameSource, S.PlDistR[k].GetX(0), S.PlDistR[k].GetY(0), a);
        doc.CalculPoint(kFrameSource, S.PlDistR[k].GetX(1), S.PlDistR[k].GetY(1), e);
        // The ratio spread is below ε at the solution: each length within ε·(its measure)·(scale) of it.
        EXPECT_NEAR(Len(a.x, a.y, e.x, e.y), doc.DistR[k], kEpsilon * doc.DistR[k] * doc.Echelle * 2)
            << "line " << k + 1;
    }
}

// The scale comes out right at the first calculation after any change, and a second calculation does not
// move it (it used to lag one calculation behind, and to alternate between two values with several
// distances).
TEST_F(ZorvCalculTest, OneCalculationGivesTheFinalScale) {
    SetCamera({18, -12, 50});
    for (int i = 0; i < 4; ++i)
        Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
    doc.Mode = kModeRectangle;
    EnterDistance(-600, -400, 700, -400, 13.0);
    doc.Calcul();
    const double first = doc.Echelle;
    EXPECT_NEAR(first, 0.01, 1e-8);
    // A new distance: the very next calculation has the new scale.
    doc.Dist = 26.0;
    doc.Calcul();
    EXPECT_NEAR(doc.Echelle, 0.02, 2e-8);
    const double again = doc.Echelle;
    doc.Calcul();
    EXPECT_EQ(doc.Echelle, again);

    // Multiple distances: three calculations in a row agree.
    doc.Mode = kModeDistancesMultiples;
    Put(S.PlDistR[0], 0, -600, -400);
    Put(S.PlDistR[0], 1, 700, -400);
    Put(S.PlDistR[1], 0, -600, -400);
    Put(S.PlDistR[1], 1, -600, 500);
    Put(S.PlDistR[2], 0, -300, 200);
    Put(S.PlDistR[2], 1, 600, -300);
    doc.DistR[0] = 13.0;
    doc.DistR[1] = 9.0;
    doc.DistR[2] = 0.01 * Len(-300, 200, 600, -300);
    double scales[3];
    for (double& sc : scales) {
        doc.Calcul();
        sc = doc.Echelle;
    }
    EXPECT_NEAR(scales[0], 0.01, 1e-8);
    EXPECT_EQ(scales[1], scales[0]);
    EXPECT_EQ(scales[2], scales[0]);
}

// The turned-back quadrilateral lies in the plane's own coordinates: the exact inverse of the search's
// rotation, not the rotation by the negated angles (which turns and shears a rectangle by about 1 % at 40
// grades on each axis).
TEST_F(ZorvCalculTest, TheRectangleIsNotShearedAtLargeAngles) {
    SetCamera({40, 40, 55});
    for (int i = 0; i < 4; ++i)
        Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
    doc.Mode = kModeRectangle;
    doc.DistOk = false;
    doc.Calcul();
    const double w = Len(D.Cadre.GetX(0), D.Cadre.GetY(0), D.Cadre.GetX(3), D.Cadre.GetY(3));
    const double h = Len(D.Cadre.GetX(0), D.Cadre.GetY(0), D.Cadre.GetX(1), D.Cadre.GetY(1));
    EXPECT_NEAR(w / h, 1300.0 / 900.0, 1e-6);
    EXPECT_NEAR(D.Cadre.GetY(0), D.Cadre.GetY(3), 1e-4);  // sides stay along the plane's axes
    EXPECT_NEAR(D.Cadre.GetX(0), D.Cadre.GetX(1), 1e-4);
}

// The distance from the camera to the target point gives the scale too.
TEST_F(ZorvCalculTest, CameraDistanceGivesTheScale) {
    SetCamera({-25, 30, 45});
    for (int i = 0; i < 4; ++i)
        Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
    const auto t = cam.Photo(200, 100);
    S.PCible.SetX(t[0]);
    S.PCible.SetY(t[1]);
    const double s = 0.003;
    doc.Mode = kModeRectangle;
    doc.DistOk = true;
    doc.ModeAxe = 1;
    doc.Dist = s * cam.FromCamera(200, 100);
    doc.Calcul();
    EXPECT_NEAR(doc.Echelle, s, s * 1e-6);
    EXPECT_NEAR(doc.Dcc1, s * cam.f() * cam.FromCamera(0, 0) / cam.f(), s * 1e-2);
}

// Calibration messages and calculations that cannot run.
TEST_F(ZorvCalculTest, ParallelLinesAndTooFewDistancesAreReported) {
    SetCamera({10, 10, 50});
    std::vector<QString> shown;
    auto old = SetMessageBoxHandler([&](MessageKind, const QString& text) {
        shown.push_back(text);
        return 1;
    });
    // Lines 1 and 3 parallel on the photo: only the first crossing fails.
    auto photoLine = [&](int k, double x1, double y1, double x2, double y2) {
        const double xs[4] = {x1, x1, x2, x2}, ys[4] = {y1, y1, y2, y2};
        for (int i = 0; i < 4; ++i) {
            S.Pl[k].SetX(i, xs[i]);
            S.Pl[k].SetY(i, ys[i]);
        }
        cFrameCalage::LigneInfinie(S.Pl[k].hEnt);
    };
    photoLine(0, -600, -100, -600, 300);
    photoLine(1, 700, -300, 650, 200);
    photoLine(2, -500, -100, -500, 300);
    photoLine(3, -400, 500, 100, 520);
    doc.Mode = kModeParalleles;
    const auto before = Vertex(D.Cadre, 2);
    const QString s = doc.Calcul();
    EXPECT_EQ(s, QStringLiteral(" Les lignes 1 et 3 sont parralleles ou confondues\n"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], s);
    EXPECT_FALSE(doc.CalculOk);
    EXPECT_EQ(Vertex(D.Cadre, 2), before);

    doc.Mode = kModeHorizontaleVerticale;
    EXPECT_EQ(doc.Calcul(), QStringLiteral(" La ligne Verticale est parallele ou confondue à l'horizontale !!\n"));
    doc.Mode = kModeAngleDroit;
    EXPECT_EQ(doc.Calcul(), QStringLiteral(" Les lignes 1 et 2 sont parralleles ou confondues\n"));

    // Multiple distances with one entered length: nothing is solved; the reason is the text, with no box.
    shown.clear();
    doc.Mode = kModeDistancesMultiples;
    doc.DistR[3] = 5;
    EXPECT_EQ(doc.Calcul(), cZorv::MessageDeuxDistances());
    EXPECT_EQ(doc.nbDist, 1);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(doc.CalculOk);

    // A rectified drawing without its source is never calculated.
    doc.Mode = kModeRectangle;
    doc.SansSource = 1;
    EXPECT_EQ(doc.Calcul(), QString());
    SetMessageBoxHandler(old);
}

// The search's own rules: a first pass that already meets the residual leaves no trace line; later
// passes scan ±2 old steps around the best pair with half the step, and say so.
class TraceVue : public cZorvVue {
public:
    void TraceEfface() override { lines.clear(); }
    void TraceAjoute(const QString& l) override { lines.push_back(l); }
    std::vector<QString> lines;
};

TEST_F(ZorvCalculTest, SearchTraceAndWindows) {
    TraceVue vue;
    doc.Vue = &vue;
    // A photo taken square on: the first pass finds (0, 0) exactly.
    SetCamera({0, 0, 50});
    for (int i = 0; i < 4; ++i)
        Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
    doc.Mode = kModeRectangle;
    doc.Calcul();
    EXPECT_TRUE(vue.lines.empty());
    EXPECT_EQ(doc.AX, 0);
    EXPECT_EQ(doc.AY, 0);

    // Off the grid: the passes narrow down, each line the new window corner and step.
    SetCamera({3.3, -5.2, 50});
    for (int i = 0; i < 4; ++i)
        Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
    doc.Calcul();
    ASSERT_GE(vue.lines.size(), 2u);
    EXPECT_EQ(vue.lines[0], QStringLiteral("1.0000  -7.0000 0.50000"));
    EXPECT_LE(vue.lines.size(), 24u);
    doc.Vue = nullptr;
}

// At the angles (0, 0, 0) the plane is the photo plane.
TEST_F(ZorvCalculTest, ProjectionOntoTheUnturnedPlane) {
    doc.Coef = 10;
    doc.Dcc = -100;
    gPoint q;
    EXPECT_NEAR(doc.ProjetePoint(0, 0, 0, 30, 40, q), std::sqrt(2500.0 + 10000.0), 1e-9);
    EXPECT_NEAR(q.x, 30, 1e-12);
    EXPECT_NEAR(q.y, 40, 1e-12);
    EXPECT_NEAR(q.z, 0, 1e-12);
}

// The scale from the entered lengths, and the coefficient adjustment's messages.
TEST_F(ZorvCalculTest, ScaleRulesAndCoefficientMessages) {
    std::vector<QString> shown;
    auto old = SetMessageBoxHandler([&](MessageKind, const QString& text) {
        shown.push_back(text);
        return 1;
    });
    doc.Dist = 0;
    doc.DAxe = 0;
    doc.AjusteCoef();
    doc.Dist = 5;
    doc.AjusteCoef();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], QStringLiteral("Il faut indiquer une distance sur le plan !"));
    EXPECT_EQ(shown[1], QStringLiteral("Indiquez la distance de l'appareil à un point du plan !"));
    SetMessageBoxHandler(old);

    // No distance: scale 1. Multiple distances with no usable line: 1 rather than a division by zero.
    doc.DistOk = false;
    doc.Mode = kModeRectangle;
    EXPECT_EQ(doc.CalculEchelle(), 1);
    doc.Mode = kModeDistancesMultiples;
    EXPECT_EQ(doc.CalculEchelle(), 1);
    // TesteDistances: one distance gives 0.
    doc.nbDist = 1;
    EXPECT_EQ(doc.TesteDistances(0, 0, 0), 0);
}

// The coefficient adjustment: at the true coefficient, with the target at the photo centre, it stays.
TEST_F(ZorvCalculTest, CoefficientAdjustmentKeepsTheTrueCoefficient) {
    SetCamera({18, -12, 50});
    for (int i = 0; i < 4; ++i)
        Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
    S.PCible.SetX(0);
    S.PCible.SetY(0);
    const double s = 0.01;
    EnterDistance(-600, -400, 700, -400, 1300 * s);
    doc.Mode = kModeRectangle;
    doc.DAxe = s * cam.FromCamera(0, 0);
    doc.Calcul();
    EXPECT_NEAR(doc.AjusteCoef(), 50, 1e-3);
}

// Recadre frames the photo enlarged by 20 % through the homography.
TEST_F(ZorvCalculTest, RectifiedFrameCoversThePhoto) {
    SetCamera({0, 0, 50});
    for (int i = 0; i < 4; ++i)
        Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
    doc.Mode = kModeRectangle;
    EnterDistance(-600, -400, 700, -400, 13);  // scale 0.01
    doc.Calcul();
    EXPECT_NEAR(vzPropGetFloat(D.hRect, VZ_PROP_RECT_XCEN), 0, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(D.hRect, VZ_PROP_RECT_WIDTH), 4000 * 1.2 * 0.01, 1e-7);
    EXPECT_NEAR(vzPropGetFloat(D.hRect, VZ_PROP_RECT_HEIGHT), 3000 * 1.2 * 0.01, 1e-7);
}

// The calibration elements copied into the rectified drawing.
TEST_F(ZorvCalculTest, CalibrationElementsAreMappedIntoTheRectifiedDrawing) {
    SetCamera({18, -12, 50});
    for (int i = 0; i < 4; ++i)
        Put(S.Cadre, i, kRect[i][0], kRect[i][1]);
    const auto t = cam.Photo(100, 50);
    S.PCible.SetX(t[0]);
    S.PCible.SetY(t[1]);
    EnterDistance(-600, -400, 700, -400, 13);
    doc.Mode = kModeRectangle;
    doc.Calcul();
    doc.CalculCadreDest();
    EXPECT_NEAR(D.PCible.GetX(), 1.0, 1e-5);
    EXPECT_NEAR(D.PCible.GetY(), 0.5, 1e-5);
    EXPECT_NEAR(D.PlDist.GetX(1), 7.0, 1e-5);
    EXPECT_NEAR(D.PlDist.GetY(1), -4.0, 1e-5);
}

}  // namespace zorv_calcul_test
