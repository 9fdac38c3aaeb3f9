// The orthophoto's photo positions on every instruction set this processor runs, each forced in turn:
// bit for bit the positions and the pictures of the plain loop below, one pixel at a time as the program
// computed them before it took a run of pixels at a time, on rows of every kind (exactly on pixel edges,
// just inside and outside the photo, through the line the homography sends to infinity, beyond the
// horizon) and on pictures of a facade in strong perspective, of a turned frame, of a frame overlapping
// the photo's edges.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "noise_photo.h"
#include "rectify/homography.h"
#include "rectify/orthophoto.h"
#include "rectify/orthophoto_positions.h"
#include "rectify/orthophoto_resample.h"

namespace orthophoto_positions_test {

constexpr OrthoLevel kLevels[] = {OrthoLevel::Plain, OrthoLevel::Avx2, OrthoLevel::Avx512};

std::string Name(OrthoLevel level) {
    return level == OrthoLevel::Plain ? "plain" : level == OrthoLevel::Avx2 ? "AVX2" : "AVX-512";
}

// The levels this processor runs; those it does not are said once.
std::vector<OrthoLevel> LevelsHere() {
    std::vector<OrthoLevel> levels;
    for (OrthoLevel level : kLevels) {
        if (OrthoLevelRuns(level))
            levels.push_back(level);
        else
            std::printf("[  note    ] the %s level does not run on this processor: not tested\n", Name(level).c_str());
    }
    return levels;
}

// One pixel at a time, as the loop computed the positions before.
void PlainPositions(const OrthoRowMap& k, const OrthoPhotoShape& p, int j0, int n, int64_t* at) {
    double t = j0;
    for (int m = 0; m < n; ++m, t += 1.0) {
        const double inv = 1.0 / (k.d0 + t * k.d1);
        const double c = (k.c0 + t * k.c1) * inv, r = (k.r0 + t * k.r1) * inv;
        if (c >= 0 && r >= 0 && c < p.width && r < p.height && inv * p.front >= 0)
            at[m] = static_cast<int>(r) * p.step + static_cast<int64_t>(static_cast<int>(c)) * p.bytes;
        else
            at[m] = kOrthoOutside;
    }
}

// The whole picture, one pixel at a time, as the loop made it before (pixels of 3 or 4 bytes copied).
QImage PlainPicture(const PhotoPixels& photo, const double* m, const OrthoGrid& g, int W, int H, int front) {
    QImage out(W, H, photo.format);
    const OrthoPhotoShape shape{double(photo.width), double(photo.height), double(front), photo.step, photo.bytes};
    std::vector<int64_t> at(W);
    for (int i = 0; i < H; ++i) {
        const double X = g.x0 + i * g.vx, Y = g.y0 + i * g.vy;
        const double a0 = m[0] * X + m[1] * Y + m[2], a1 = m[0] * g.ux + m[1] * g.uy;
        const double b0 = m[3] * X + m[4] * Y + m[5], b1 = m[3] * g.ux + m[4] * g.uy;
        const double d0 = m[6] * X + m[7] * Y + 1.0, d1 = m[6] * g.ux + m[7] * g.uy;
        const double hw = photo.width / 2.0, hh = photo.height / 2.0;
        const OrthoRowMap k{a0 + hw * d0, a1 + hw * d1, hh * d0 - b0, hh * d1 - b1, d0, d1};
        PlainPositions(k, shape, 0, W, at.data());
        uchar* line = out.scanLine(i);
        for (int j = 0; j < W; ++j, line += photo.bytes) {
            if (at[j] == kOrthoOutside)
                std::memset(line, 255, photo.bytes);
            else
                std::memcpy(line, photo.top + at[j], photo.bytes);
        }
    }
    return out;
}

// Rows of every kind, with the photo's shape each is read with.
struct Row {
    OrthoRowMap k;
    OrthoPhotoShape shape;
};

std::vector<Row> HardRows() {
    const double below0 = std::nextafter(0.0, -1.0), below100 = std::nextafter(100.0, 0.0);
    const OrthoPhotoShape plain{100, 80, 0, 300, 3}, bottomUp{100, 80, 0, -400, 4}, front{100, 80, 1, 100, 1},
        behind{100, 80, -1, 300, 3};
    std::vector<Row> rows = {
        {{0, 1, 17, 0, 1, 0}, plain},             // every column exactly on a pixel edge, 100 outside
        {{0, 0.5, 79, 0, 1, 0}, bottomUp},        // on edges and between them, on the last row
        {{-0.0, 1, 0, 0, 1, 0}, plain},           // −0 and the first row: inside
        {{below0, 1, 5, 0, 1, 0}, plain},         // just left of the photo: outside, never folded onto 0
        {{below100, 0, 5, 0, 1, 0}, plain},       // just inside the right edge
        {{100, 0, 80, 0, 1, 0}, plain},           // on the right and bottom edges: outside
        {{0, 3, 0, 1.5, 3, 0}, plain},            // (3t)·(1/3): rounded just below t or onto it
        {{7, 1.1, 7, 0.7, 0.7, 0.1}, plain},      // each position rounded through its reciprocal
        {{50, 1, 40, 0, 10, -1}, front},          // the denominator reaches 0 at t = 10 (from 10 − t)
        {{-10, 1, 40, 0, 10, -1}, behind},        // 0 · ∞ = NaN there
        {{120, -1, 30, 0.5, -2, 0.25}, front},    // crosses the horizon: only the side in front
        {{120, -1, 30, 0.5, -2, 0.25}, behind},
        {{1e300, 1e300, 1, 1, 1e-300, 0}, plain}, // infinite
        {{std::nan(""), 1, 5, 0, 1, 0}, plain},
        {{5, 1, 5, 0, std::numeric_limits<double>::infinity(), 0}, plain},
        {{3e9, -1, 5, 0, 1, 0}, plain},           // far beyond an int
    };
    // Rows of random homographies and grids: most of their points inside, some beyond each edge.
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n = 0; n < 300; ++n) {
        const double d0 = 1 + 0.9 * u(random), d1 = 0.004 * u(random);
        const OrthoPhotoShape shape{4000, 3000, double(n % 3 - 1) * (n % 5 == 0), n % 2 ? -12000 : 12000, 3};
        rows.push_back({{(2000 + 2400 * u(random)) * d0, (1 + u(random)) * d0 + 2000 * d1,
                         (1500 + 1800 * u(random)) * d0, u(random) * d0 + 1500 * d1, d0, d1},
                        shape});
    }
    return rows;
}

TEST(OrthophotoPositions, EveryLevelFindsThePhotoPixelsOfThePlainLoopBitForBit) {
    const std::vector<Row> rows = HardRows();
    for (OrthoLevel level : LevelsHere()) {
        SCOPED_TRACE(Name(level));
        const OrthoPositionsFn positions = OrthoPositionsFor(level);
        int differ = 0, outside = 0, inside = 0;
        for (const Row& row : rows)
            for (const int j0 : {-3, 0, 5, 1021})
                for (const int n : {1, 2, 3, 4, 7, 8, 9, 17, 64, 127, 128}) {
                    int64_t expected[128], got[128];
                    PlainPositions(row.k, row.shape, j0, n, expected);
                    std::memset(got, 0x5A, sizeof got);
                    positions(row.k, row.shape, j0, n, got);
                    for (int m = 0; m < n; ++m) {
                        if (got[m] != expected[m] && ++differ <= 5)
                            ADD_FAILURE() << "column " << j0 + m << " of the row (" << row.k.c0 << ", " << row.k.c1
                                          << ", " << row.k.r0 << ", " << row.k.r1 << ", " << row.k.d0 << ", "
                                          << row.k.d1 << "): " << got[m] << " against " << expected[m];
                        (expected[m] == kOrthoOutside ? outside : inside)++;
                    }
                    // Nothing written past the run.
                    for (int m = n; m < 128; ++m)
                        ASSERT_EQ(got[m], int64_t{0x5A5A5A5A5A5A5A5A}) << m;
                }
        EXPECT_EQ(differ, 0);
        // The rows hold both kinds of pixels in numbers.
        EXPECT_GT(outside, 20000);
        EXPECT_GT(inside, 20000);
    }
    // The widest level is the widest the processor runs.
    for (OrthoLevel level : {OrthoLevel::Avx512, OrthoLevel::Avx2, OrthoLevel::Plain})
        if (OrthoLevelRuns(level)) {
            EXPECT_EQ(OrthoPositionsFor(OrthoLevel::Widest), OrthoPositionsFor(level)) << Name(level);
            break;
        }
}

// A facade 20 m × 11 m (the rectified drawing in metres, centred on it) photographed from 30 m, 20 degrees to
// the side, by a camera aimed at its middle whose focal length is 1.29 times the photo's width: the
// homography from the rectified drawing to the photo's drawing, and the frame the rectification takes by
// default (the whole photo's rectified extent, as many pixels across as the photo).
struct Facade {
    gHomographie homoDS;
    OrthoGrid grid;
    int W = 0, H = 0;
};

Facade FacadeFromTheSide(int pw, int ph) {
    const double turn = 20 * M_PI / 180, distance = 30, focal = 1.2913 * pw;
    const double cam[3] = {distance * std::sin(turn), 0, distance * std::cos(turn)};
    const double right[3] = {std::cos(turn), 0, -std::sin(turn)}, forward[3] = {-cam[0] / distance, 0, -cam[2] / distance};
    double x[4], y[4];
    const double X[4] = {-10, 10, 10, -10}, Y[4] = {-5.5, -5.5, 5.5, 5.5};
    for (int i = 0; i < 4; ++i) {
        const double p[3] = {X[i] - cam[0], Y[i] - cam[1], -cam[2]};
        const double depth = p[0] * forward[0] + p[2] * forward[2];
        x[i] = focal * (p[0] * right[0] + p[2] * right[2]) / depth;
        y[i] = focal * p[1] / depth;
    }
    Facade f;
    f.homoDS.Source(X[0], Y[0], X[1], Y[1], X[2], Y[2], X[3], Y[3]);
    f.homoDS.Dest(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
    EXPECT_EQ(f.homoDS.InitCoef(0), 1);
    gHomographie homoSD;
    homoSD.Source(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
    homoSD.Dest(X[0], Y[0], X[1], Y[1], X[2], Y[2], X[3], Y[3]);
    EXPECT_EQ(homoSD.InitCoef(0), 1);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_TRUE(EtendueImage(homoSD, pw / 2.0, ph / 2.0, x1, y1, x2, y2));
    const double pix = std::max(x2 - x1, y2 - y1) / std::max(pw, ph);
    f.W = static_cast<int>(std::ceil((x2 - x1) / pix));
    f.H = static_cast<int>(std::ceil((y2 - y1) / pix));
    f.grid = {x1 + 0.5 * pix, y2 - 0.5 * pix, pix, 0, 0, -pix};
    return f;
}

QImage Noise(int w, int h, QImage::Format format) { return NoisePhoto(w, h, format, 123456789u); }

TEST(OrthophotoPositions, EveryLevelMakesThePlainLoopsPicturesPixelForPixel) {
    const int pw = 301, ph = 203;
    const QImage bgr = Noise(pw, ph, QImage::Format_BGR888), rgb32 = Noise(pw, ph, QImage::Format_RGB32);
    // The photo held bottom row first, as the engine's records hold it.
    const QImage flipped = bgr.mirrored(false, true);
    PhotoPixels bottomUp = PixelsOf(flipped);
    bottomUp.top = flipped.constScanLine(ph - 1);
    bottomUp.step = -flipped.bytesPerLine();
    bottomUp.format = bgr.format();

    const Facade facade = FacadeFromTheSide(pw, ph);
    EXPECT_EQ(facade.W, pw);
    EXPECT_GT(facade.H, ph);  // taller than the photo: its far side stretched
    gHomographie turned;
    turned.Source(-150, -100, 150, -100, 150, 100, -150, 100);
    turned.Dest(-137, -77, 153, -105, 171, 93, -128, 91);
    ASSERT_EQ(turned.InitCoef(0), 1);
    const double identity[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    const double horizon[8] = {1, 0.013, 0.37, -0.021, 1, 0.19, 0.01, 0};  // 1 + 0.01·x vanishes at x = −100
    // The photo's pixels exactly on the grid's pixel edges, and the frame 3 pixels beyond each edge; the same
    // at half a pixel a pixel.
    const OrthoGrid onEdges{-pw / 2.0 - 3, ph / 2.0 + 3, 1, 0, 0, -1};
    const OrthoGrid halves{-pw / 2.0 - 3, ph / 2.0 + 3, 0.5, 0, 0, -0.5};
    struct Case {
        const char* name;
        const double* m;
        OrthoGrid grid;
        int W, H, front;
    } cases[] = {
        {"facade 20 degrees from the side", facade.homoDS.Mr, facade.grid, facade.W, facade.H, 1},
        {"frame turned by 0.47", turned.Mr, OrthoGridCadre(3.1, -2.3, 0.47, 0.83, 333, 271), 333, 271, 1},
        {"frame turned by 2.6", turned.Mr, OrthoGridCadre(-9, 4, 2.6, 1.13, 290, 217), 290, 217, 0},
        {"pixel edges", identity, onEdges, pw + 6, ph + 6, 0},
        {"half pixels", identity, halves, 2 * pw + 12, 2 * ph + 12, 1},
        {"through the line at infinity", horizon, {-250, 120.29, 1.5, 0.1, 0.05, -1.5}, 260, 160, 0},
        {"in front of the horizon", horizon, {-250, 120.29, 1.5, 0.1, 0.05, -1.5}, 260, 160, 1},
    };
    const struct {
        const char* name;
        PhotoPixels photo;
    } photos[] = {{"BGR888", PixelsOf(bgr)}, {"RGB32", PixelsOf(rgb32)}, {"bottom row first", bottomUp}};
    for (const auto& p : photos)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ", " + c.name);
            const QImage expected = PlainPicture(p.photo, c.m, c.grid, c.W, c.H, c.front);
            int white = 0;
            for (int i = 0; i < c.H; ++i)
                for (int j = 0; j < c.W; ++j)
                    white += (expected.pixel(j, i) & 0xFFFFFF) == 0xFFFFFF;
            EXPECT_GT(white, 0);  // the photo's edges or horizon lie in every picture
            EXPECT_LT(white, c.W * c.H * 3 / 4);
            for (OrthoLevel level : LevelsHere())
                for (int threads : {1, 3}) {
                    SCOPED_TRACE(Name(level) + ", threads " + std::to_string(threads));
                    QImage out(c.W, c.H, p.photo.format);
                    out.fill(0);
                    OrthoRun run;
                    run.threads = threads;
                    run.front = c.front;
                    run.level = level;
                    const OrthoTarget target{out.bits(), out.bytesPerLine(), p.photo.bytes};
                    ASSERT_TRUE(ResampleOrthoInto(p.photo, c.m, c.grid, target, c.W, c.H, run));
                    int differ = 0;
                    for (int i = 0; i < c.H; ++i)
                        differ += std::memcmp(out.constScanLine(i), expected.constScanLine(i),
                                              size_t(c.W) * p.photo.bytes) != 0;
                    EXPECT_EQ(differ, 0) << "rows that differ";
                }
        }
}

}  // namespace orthophoto_positions_test
