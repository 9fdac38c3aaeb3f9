// The rectified extent of a photo of a road or a floor, whose horizon may cross the photo: a camera at a known
// height above the ground, pitched down and rolled, sees a 4 m × 6 m rectangle of the ground; the
// homography is made from its four corners. The extent the program gives must be the ground the photo
// shows in front of the camera, up to ten times the distance of the farthest corner, and nothing beyond the
// horizon. The truth comes from python with numpy and OpenCV: the camera's own geometry (the ray of each
// photo point meets the ground in front of the camera or not at all; its distance along the camera's axis),
// and cv2.findHomography and cv2.perspectiveTransform for photos that the horizon does not cross.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cmath>
#include <string>

#include "app_python.h"
#include "rectify/homography.h"
#include "rectify/orthophoto.h"

namespace ortho_cadre_test {

// For each line "pitch roll" (degrees): the photo points of the rectangle's corners, their ground
// coordinates, and the true extent x1 y1 x2 y2 (or "none"); then the extent of the four photo corners
// through OpenCV's transform of the same four pairs.
const char* const kScript = R"(import sys
import numpy as np
import cv2

W, H, f, h = 1600, 1200, 800.0, 1.5
ground = np.array([[-2.0, 8.0], [-2.0, 14.0], [2.0, 14.0], [2.0, 8.0]])
for line in sys.stdin.read().split('\n'):
    if not line.strip():
        continue
    pitch, roll = [np.radians(float(t)) for t in line.split()]
    d = np.array([0.0, -np.sin(pitch), np.cos(pitch)])   # forward
    u = np.array([0.0, np.cos(pitch), np.sin(pitch)])    # up
    r = np.array([1.0, 0.0, 0.0])                        # right
    r, u = np.cos(roll) * r + np.sin(roll) * u, -np.sin(roll) * r + np.cos(roll) * u
    C = np.array([0.0, h, 0.0])
    def photo(X, Z):
        v = np.array([X, 0.0, Z]) - C
        return f * v.dot(r) / v.dot(d), f * v.dot(u) / v.dot(d), v.dot(d)
    corners = [photo(X, Z) for X, Z in ground]
    limit = 10 * max(c[2] for c in corners)
    # The photo rectangle's edges, walked finely; a point counts when its ray meets the ground in front of
    # the camera no farther than the limit (the depth along the axis is f times the ray's parameter).
    def on_ground(x, y, crossing=False):
        ray = x * r[:, None] + y * u[:, None] + f * d[:, None]
        t = -h / ray[1]
        keep = (t > 0) & ((t * f <= limit) | crossing)
        P = C[:, None] + t * ray
        return P[0][keep], P[2][keep], t
    s = np.linspace(0.0, 1.0, 200001)
    xs, zs = [], []
    edges = [((-W / 2, -H / 2), (-W / 2, H / 2)), ((-W / 2, H / 2), (W / 2, H / 2)),
             ((W / 2, H / 2), (W / 2, -H / 2)), ((W / 2, -H / 2), (-W / 2, -H / 2))]
    for (x0, y0), (x1, y1) in edges:
        X, Z, t = on_ground(x0 + s * (x1 - x0), y0 + s * (y1 - y0))
        xs.append(X); zs.append(Z)
        # Where the edge reaches the limit: the reciprocal of the depth is affine along the edge.
        q0 = 1.0 / (f * -h / (x0 * r[1] + y0 * u[1] + f * d[1]))
        q1 = 1.0 / (f * -h / (x1 * r[1] + y1 * u[1] + f * d[1]))
        if (q0 - 1 / limit) * (q1 - 1 / limit) < 0:
            k = (1 / limit - q0) / (q1 - q0)
            X, Z, t = on_ground(np.array([x0 + k * (x1 - x0)]), np.array([y0 + k * (y1 - y0)]), True)
            xs.append(X); zs.append(Z)
    X, Z = np.concatenate(xs), np.concatenate(zs)
    src = np.float64([[c[0], c[1]] for c in corners])
    out = ' '.join(repr(float(v)) for c in corners for v in c[:2])
    out += ' ' + ' '.join(repr(float(v)) for v in ground.flatten())
    out += ' ' + (' '.join(repr(float(v)) for v in (X.min(), Z.min(), X.max(), Z.max())) if X.size else 'none')
    Hm, _ = cv2.findHomography(src, ground, 0)
    rect = np.float64([[[-W / 2, -H / 2]], [[-W / 2, H / 2]], [[W / 2, H / 2]], [[W / 2, -H / 2]]])
    m = cv2.perspectiveTransform(rect, Hm).reshape(4, 2)
    out += ' ' + ' '.join(repr(float(v)) for v in (m[:, 0].min(), m[:, 1].min(), m[:, 0].max(), m[:, 1].max()))
    print(out)
)";

struct Case {
    const char* what;
    double pitch, roll;  // degrees
    bool horizonInPhoto;
};

TEST(OrthoCadreTest, TheExtentIsTheGroundInFrontOfTheCameraUpToTheLimit) {
    const Case cases[] = {
        {"road, horizon level across the photo", 15, 0, true},
        {"road, horizon slanting", 20, 12, true},
        {"floor, horizon near the top", 35, -6, true},
        {"floor seen from above, no horizon in the photo", 42, 4, false},
    };
    std::string input;
    for (const Case& c : cases)
        input += std::to_string(c.pitch) + ' ' + std::to_string(c.roll) + '\n';
    const QStringList lines = QString::fromStdString(app_python::RunPythonText(kScript, input)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(cases))) << "python3 with numpy and OpenCV did not answer";
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        const QStringList v = lines[static_cast<qsizetype>(k)].split(u' ');
        ASSERT_EQ(v.size(), 24);
        double n[24];
        for (int i = 0; i < 24; ++i)
            n[i] = v[i].toDouble();
        gHomographie h;
        h.Source(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
        h.Dest(n[8], n[9], n[10], n[11], n[12], n[13], n[14], n[15]);
        ASSERT_EQ(h.InitCoef(0), 1);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_TRUE(EtendueImage(h, 800, 600, x1, y1, x2, y2));
        const double tx1 = n[16], ty1 = n[17], tx2 = n[18], ty2 = n[19];
        const double tol = 1e-4 * std::max(tx2 - tx1, ty2 - ty1);
        EXPECT_NEAR(x1, tx1, tol);
        EXPECT_NEAR(y1, ty1, tol);
        EXPECT_NEAR(x2, tx2, tol);
        EXPECT_NEAR(y2, ty2, tol);
        // The rectangle of the calibration lies within, and the extent is a few hundred metres at most
        // (the farthest corner is 14 m away).
        EXPECT_LE(x1, -2);
        EXPECT_GE(x2, 2);
        EXPECT_LE(y1, 8);
        EXPECT_GE(y2, 14);
        EXPECT_LT(y2 - y1, 10 * 14 * 1.2);
        if (!c.horizonInPhoto) {
            // Nothing clipped: the four photo corners through OpenCV's transform.
            const double ctol = 1e-6 * std::max(n[22] - n[20], n[23] - n[21]);
            EXPECT_NEAR(x1, n[20], ctol);
            EXPECT_NEAR(y1, n[21], ctol);
            EXPECT_NEAR(x2, n[22], ctol);
            EXPECT_NEAR(y2, n[23], ctol);
        } else {
            // The corners beyond the horizon would have given an extent that has nothing to do with the
            // ground: OpenCV's transform of them lands on the far side.
            EXPECT_FALSE(std::fabs(n[23] - y2) < tol && std::fabs(n[21] - y1) < tol);
        }
    }
}

// A homography whose calibration points straddle the horizon, or that is not solved, has no extent.
TEST(OrthoCadreTest, NoExtentWithoutAHomographyInFrontOfTheCamera) {
    gHomographie h;
    double x1, y1, x2, y2;
    EXPECT_FALSE(EtendueImage(h, 100, 100, x1, y1, x2, y2));
    // A convex quadrilateral onto a crossed one: the transform sends a line between them to infinity.
    h.Source(0, 0, 0, 10, 10, 10, 10, 0);
    h.Dest(0, 0, 10, 12, 1, 10, 10, 0);
    ASSERT_EQ(h.InitCoef(0), 1);
    EXPECT_EQ(SigneDevant(h), 0);
    EXPECT_FALSE(EtendueImage(h, 100, 100, x1, y1, x2, y2));
    // The same points in order: an extent, the image of the rectangle's corners.
    h.Dest(0, 0, 0, 10, 10, 10, 10, 0);
    ASSERT_EQ(h.InitCoef(0), 1);
    EXPECT_EQ(SigneDevant(h), 1);
    ASSERT_TRUE(EtendueImage(h, 100, 50, x1, y1, x2, y2));
    EXPECT_DOUBLE_EQ(x1, -100);
    EXPECT_DOUBLE_EQ(y1, -50);
    EXPECT_DOUBLE_EQ(x2, 100);
    EXPECT_DOUBLE_EQ(y2, 50);
}

}  // namespace ortho_cadre_test
