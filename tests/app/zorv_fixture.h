#pragma once

// Synthetic photographs for the rectification tests: a known plane seen by a known camera. The plane passes
// through the origin of calculation space, turned by Rx(ax)·Ry(ay) (grades); a point of it with plane
// coordinates (u, v) is the space point R·(u, v, 0). The camera sits at (0, 0, -f), f = Coef², and looks at
// the photo plane z = 0, where the space point X appears at f·(X.x, X.y) / (X.z + f). The rotation is
// written out here as plain matrices, apart from the program's quaternions.
//
// The fixture makes the source and the rectified drawing with their calibration elements and a document
// working on them.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "api/vizenta_binding.h"
#include "api/vizenta_ids.h"
#include "app_engine.h"
#include "rectify/frame_elements.h"
#include "rectify/zorv.h"
#include "base/tools.h"

namespace zorv_test {

using Vec3 = std::array<double, 3>;

struct Camera {
    double ax = 0, ay = 0;  // plane angles, grades
    double coef = 50;       // the camera lies coef² pixels behind the photo

    double f() const { return coef * coef; }

    // R·(u, v, 0) with R = Rx(ax)·Ry(ay).
    Vec3 Space(double u, double v) const {
        const double a = ax * M_PI / 200, b = ay * M_PI / 200;
        // Ry(b)·(u, v, 0) = (u cos b, v, −u sin b); then Rx(a).
        const double x = u * std::cos(b), y = v, z = -u * std::sin(b);
        return {x, y * std::cos(a) - z * std::sin(a), y * std::sin(a) + z * std::cos(a)};
    }
    // The photo point of plane point (u, v).
    std::array<double, 2> Photo(double u, double v) const {
        const Vec3 X = Space(u, v);
        const double t = f() / (X[2] + f());
        return {t * X[0], t * X[1]};
    }
    // Distance from the camera to plane point (u, v), calculation units.
    double FromCamera(double u, double v) const {
        const Vec3 X = Space(u, v);
        return std::sqrt(X[0] * X[0] + X[1] * X[1] + (X[2] + f()) * (X[2] + f()));
    }
    // Plane coordinates of the crossing of the camera ray through photo point (x, y) with the plane turned
    // by (bx, by) grades: the inverse of Photo for a trial orientation.
    std::array<double, 2> OnPlane(double x, double y, double bx, double by) const {
        Camera c = *this;
        c.ax = bx;
        c.ay = by;
        // Plane normal n = R·ez; ray C + t·(P − C), C = (0, 0, −f), P = (x, y, 0).
        const Vec3 e1 = c.Space(1, 0), e2 = c.Space(0, 1);
        const Vec3 n = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        const Vec3 C = {0, 0, -f()}, d = {x, y, f()};
        const double t = -(n[0] * C[0] + n[1] * C[1] + n[2] * C[2]) / (n[0] * d[0] + n[1] * d[1] + n[2] * d[2]);
        const Vec3 X = {C[0] + t * d[0], C[1] + t * d[1], C[2] + t * d[2]};
        // Plane coordinates: components along the plane's own axes.
        return {X[0] * e1[0] + X[1] * e1[1] + X[2] * e1[2], X[0] * e2[0] + X[1] * e2[1] + X[2] * e2[2]};
    }
};

class ZorvTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app_engine::StartEngineOnce(); }

    void SetUp() override {
        using namespace vzapi;
        ASSERT_NE(VzBinding().ghLibInst, nullptr);
        S.hDrw = vzCreateDrawing();
        D.hDrw = vzCreateDrawing();
        ASSERT_TRUE(S.hDrw && D.hDrw);
        ASSERT_EQ(S.InitCadre(4000, 3000, 255, 0xFF0000, 3, 3), 1);
        ASSERT_EQ(D.InitCadre(4000, 3000, 255, 0xFF0000, 3, 3), 1);
        doc.CadS = &S;
        doc.CadD = &D;
        // The camera a photo without calibration gets when it is opened.
        doc.Coef = std::sqrt(4000.0);
        doc.Dcc = -4000;
        // A box the test did not expect is recorded rather than left waiting for an answer.
        previousHandler = SetMessageBoxHandler([this](MessageKind, const QString& text) {
            boxes.push_back(text);
            return 1;
        });
    }

    void TearDown() override {
        SetMessageBoxHandler(previousHandler);
        doc.CadS = doc.CadD = nullptr;
        vzDeleteDrawing(S.hDrw);
        vzDeleteDrawing(D.hDrw);
    }

    void SetCamera(const Camera& c) {
        cam = c;
        doc.Coef = c.coef;
        doc.Dcc = -c.coef * c.coef;
    }
    // Vertex i of a polyline placed at the photo point of plane point (u, v).
    void Put(cPline& pl, int i, double u, double v) {
        const auto xy = cam.Photo(u, v);
        pl.SetX(i, xy[0]);
        pl.SetY(i, xy[1]);
        pl.Update();
    }
    // A calibration line through the photo points of two plane points (its segment, vertices 1-2).
    void PutLine(int k, double u1, double v1, double u2, double v2) {
        Put(S.Pl[k], 0, u1, v1);
        Put(S.Pl[k], 1, u1, v1);
        Put(S.Pl[k], 2, u2, v2);
        Put(S.Pl[k], 3, u2, v2);
        cFrameCalage::LigneInfinie(S.Pl[k].hEnt);
    }
    static std::array<double, 2> Vertex(cPline& pl, int i) { return {pl.GetX(i), pl.GetY(i)}; }

    Camera cam;
    std::vector<QString> boxes;  // the texts of the boxes shown while no test handler was set
    MessageBoxHandler previousHandler;
    cFrameCalage S{kFrameSource};
    cFrameCalage D{kFrameRectified};
    cZorv doc;
};

// The rectangle of the tests in plane coordinates (calculation units): vertex 0 bottom left, then up,
// right, down, as the calibration quadrilateral runs.
inline const std::array<std::array<double, 2>, 4> kRect = {{{-600, -400}, {-600, 500}, {700, 500}, {700, -400}}};

}  // namespace zorv_test
