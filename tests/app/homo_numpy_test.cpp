// The homography against an independent solver: numpy's least squares on the point pairs, normalised the
// usual way (each point set moved to its centroid and scaled to unit spread) so that its own rounding stays
// far below the tolerance. Random well-posed quadrilaterals at the scales the rectification meets.

#include <gtest/gtest.h>

#include "app_python.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "rectify/homography.h"

namespace homo_numpy_test {

// Solves every line "X1 Y1 .. X4 Y4 x1 y1 .. x4 y4" for h0..h7 (h8 = 1) and prints them, or "none".
const char* const kSolver = R"(import sys
import numpy as np

def normaliser(p):
    c = p.mean(axis=0)
    s = np.sqrt(2.0) / np.mean(np.linalg.norm(p - c, axis=1))
    return np.array([[s, 0, -s * c[0]], [0, s, -s * c[1]], [0, 0, 1.0]])

for line in sys.stdin.read().split('\n'):
    if not line.strip():
        continue
    v = np.array([float(t) for t in line.split()])
    src, dst = v[:8].reshape(4, 2), v[8:].reshape(4, 2)
    ts, td = normaliser(src), normaliser(dst)
    s = (ts @ np.c_[src, np.ones(4)].T).T
    d = (td @ np.c_[dst, np.ones(4)].T).T
    a, b = [], []
    for (X, Y, _), (x, y, _) in zip(s, d):
        a.append([X, Y, 1, 0, 0, 0, -X * x, -Y * x]); b.append(x)
        a.append([0, 0, 0, X, Y, 1, -X * y, -Y * y]); b.append(y)
    h, _, rank, _ = np.linalg.lstsq(np.array(a), np.array(b), rcond=None)
    if rank < 8:
        print('none')
        continue
    hn = np.append(h, 1.0).reshape(3, 3)
    H = np.linalg.inv(td) @ hn @ ts
    H = H / H[2, 2]
    print(' '.join(repr(float(c)) for c in H.flatten()[:8]))
)";

// The output lines of python3 running script with input on its standard input.
QStringList RunPython(const std::string& script, const std::string& input) {
    const std::string out = app_python::RunPythonText(script, input);
    return QString::fromStdString(out).split('\n', Qt::SkipEmptyParts);
}

struct Pairs {
    double s[8], d[8];
};

// Four points of a convex quadrilateral around (cx, cy): a rectangle's corners, each moved by up to `jitter`
// of the size, the whole turned by a random angle.
void RandomQuad(std::mt19937_64& rng, double cx, double cy, double size, double jitter, double* p) {
    std::uniform_real_distribution<double> move(-jitter * size, jitter * size), turn(0.0, 6.283185307179586);
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const double a = turn(rng), c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i][0] * size / 2 + move(rng), y = corners[i][1] * size / 2 + move(rng);
        p[2 * i] = cx + c * x - s * y;
        p[2 * i + 1] = cy + s * x + c * y;
    }
}

TEST(HomoNumpyTest, RandomQuadrilateralsAgreeWithNumpyLeastSquares) {
    if (!std::filesystem::exists(VZ_TEST_SYSTEM_PYTHON) ||
        std::system((std::string(VZ_TEST_SYSTEM_PYTHON) + " -c 'import numpy' 2>/dev/null").c_str()) != 0)
        GTEST_FAIL() << "python3 with numpy is needed";

    // Source and destination scales: unit squares, a photo in pixels onto a facade in metres, a photo onto
    // projected map coordinates far from the origin, a small part of a photo, strong perspective.
    struct Family {
        double cx, cy, size, jitter, dcx, dcy, dsize, djitter;
    };
    const Family families[] = {
        {0.5, 0.5, 1, 0.2, 0.5, 0.5, 1, 0.2},
        {0, 0, 4000, 0.2, 10, 6, 20, 0.05},
        {0, 0, 6000, 0.15, 651234.5, 6862345.25, 120, 0.1},
        {-800, 300, 150, 0.2, 3, 2, 2.5, 0.2},
        {0, 0, 3000, 0.35, 0, 0, 50, 0.0},
    };
    std::mt19937_64 rng(0x5eed2026);
    std::vector<Pairs> pairs;
    std::string input;
    char buffer[64];
    for (const Family& f : families) {
        for (int n = 0; n < 100; ++n) {
            Pairs p;
            RandomQuad(rng, f.cx, f.cy, f.size, f.jitter, p.s);
            RandomQuad(rng, f.dcx, f.dcy, f.dsize, f.djitter, p.d);
            pairs.push_back(p);
            for (double v : p.s)
                input += (std::snprintf(buffer, sizeof buffer, "%.17g ", v), buffer);
            for (double v : p.d)
                input += (std::snprintf(buffer, sizeof buffer, "%.17g ", v), buffer);
            input += '\n';
        }
    }
    const QStringList lines = RunPython(kSolver, input);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(pairs.size()));

    double worstCoef = 0, worstPoint = 0;
    for (size_t n = 0; n < pairs.size(); ++n) {
        SCOPED_TRACE("quadrilateral " + std::to_string(n));
        const Pairs& p = pairs[n];
        const QStringList fields = lines[static_cast<qsizetype>(n)].split(' ');
        ASSERT_EQ(fields.size(), 8) << lines[static_cast<qsizetype>(n)].toStdString();
        double ref[8];
        for (int k = 0; k < 8; ++k)
            ref[k] = fields[k].toDouble();

        gHomographie h;
        h.Source(p.s[0], p.s[1], p.s[2], p.s[3], p.s[4], p.s[5], p.s[6], p.s[7]);
        h.Dest(p.d[0], p.d[1], p.d[2], p.d[3], p.d[4], p.d[5], p.d[6], p.d[7]);
        ASSERT_EQ(h.InitCoef(0), 1);

        // Each coefficient relative to the largest of its kind: the linear part (h0, h1, h3, h4), the
        // translation (h2, h5) and the perspective (h6, h7) have scales of their own.
        const int groups[3][4] = {{0, 1, 3, 4}, {2, 5, -1, -1}, {6, 7, -1, -1}};
        for (const auto& g : groups) {
            double scale = 0;
            for (int k : g)
                if (k >= 0)
                    scale = std::max(scale, std::fabs(ref[k]));
            for (int k : g) {
                if (k < 0)
                    continue;
                const double err = std::fabs(h.Mr[k] - ref[k]) / scale;
                worstCoef = std::max(worstCoef, err);
                EXPECT_LE(err, 1e-9) << "h" << k << " " << h.Mr[k] << " numpy " << ref[k];
            }
        }

        // Points over the source quadrilateral's box map where numpy's transform puts them.
        double minX = p.s[0], maxX = p.s[0], minY = p.s[1], maxY = p.s[1], dsize = 0;
        for (int i = 0; i < 4; ++i) {
            minX = std::min(minX, p.s[2 * i]), maxX = std::max(maxX, p.s[2 * i]);
            minY = std::min(minY, p.s[2 * i + 1]), maxY = std::max(maxY, p.s[2 * i + 1]);
            for (int j = 0; j < 4; ++j)
                dsize = std::max(dsize, std::hypot(p.d[2 * i] - p.d[2 * j], p.d[2 * i + 1] - p.d[2 * j + 1]));
        }
        for (int i = 0; i < 4; ++i) {
            double x, y;
            ASSERT_EQ(h.CalcPt(p.s[2 * i], p.s[2 * i + 1], &x, &y, 0), 1);
            EXPECT_NEAR(x, p.d[2 * i], 1e-9 * dsize);
            EXPECT_NEAR(y, p.d[2 * i + 1], 1e-9 * dsize);
        }
        for (int a = 0; a <= 4; ++a) {
            for (int b = 0; b <= 4; ++b) {
                const double X = minX + (maxX - minX) * a / 4, Y = minY + (maxY - minY) * b / 4;
                const double d = ref[6] * X + ref[7] * Y + 1;
                if (std::fabs(d) < 0.05)
                    continue;  // close to the vanishing line both answers lose meaning
                const double rx = (ref[0] * X + ref[1] * Y + ref[2]) / d, ry = (ref[3] * X + ref[4] * Y + ref[5]) / d;
                double x, y;
                ASSERT_EQ(h.CalcPt(X, Y, &x, &y, 0), 1);
                const double err = std::hypot(x - rx, y - ry) / std::max(dsize, std::hypot(rx - p.d[0], ry - p.d[1]));
                worstPoint = std::max(worstPoint, err);
                EXPECT_LE(err, 1e-9) << "at " << X << ", " << Y;
            }
        }
    }
    RecordProperty("worst_coefficient_error", std::to_string(worstCoef));
    RecordProperty("worst_point_error", std::to_string(worstPoint));
    std::printf("worst relative error: coefficients %.3g, points %.3g\n", worstCoef, worstPoint);
}

}  // namespace homo_numpy_test
