// The photo record's pixel operations on engine image records: the nearest-pixel resampling through a point
// mapping (checked byte by byte, padding included, and against numpy doing the same resampling with the same
// homography coefficients), the box edge and what lies outside it, destinations that do not match the photo,
// the extent of the mapped corners, the one-colour fill and the loading of the photo file as a bitmap.

#include <QFile>
#include <QString>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app_python.h"
#include "photo_fixture.h"
#include "rectify/homography.h"

namespace photo_resample_test {

using photo_test::MakeJpeg;
using photo_test::PhotoTest;

int Stride(int w, int bits) { return ((w * bits + 7) / 8 + 3) / 4 * 4; }

// A buffer of w × h pixels with padded rows; every byte, padding included, set from its place and the seed,
// never 255 (the outside fill).
std::vector<uint8_t> Pattern(int w, int h, int bits, int seed) {
    std::vector<uint8_t> b(static_cast<size_t>(Stride(w, bits)) * h);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>((i * 37 + static_cast<size_t>(seed) * 101 + i / 7) % 251);
    return b;
}

// The pixel buffer of an engine image record.
std::vector<uint8_t> Bytes(HANDLE record) {
    const auto* p = static_cast<const uint8_t*>(vzPropGetHandle(record, VZ_PROP_IMAGE_BITS));
    const int size = vzPropGetInt(record, VZ_PROP_IMAGE_SIZE);
    if (!p || size <= 0)
        return {};
    return std::vector<uint8_t>(p, p + size);
}

// ---- point mappings ----

int Identity(double x, double y, double, double* x1, double* y1, double*, int) {
    *x1 = x;
    *y1 = y;
    return 1;
}

int WritesNothing(double, double, double, double*, double*, double*, int) { return 0; }

// Every point to one point.
double gToX = 0.0, gToY = 0.0;
int ToPoint(double, double, double, double* x1, double* y1, double*, int) {
    *x1 = gToX;
    *y1 = gToY;
    return 1;
}

// A shift.
double gDx = 0.0, gDy = 0.0;
int Shift(double x, double y, double, double* x1, double* y1, double*, int) {
    *x1 = x + gDx;
    *y1 = y + gDy;
    return 1;
}

// The identity recording every call: (x, y, z, flag).
struct Call {
    double x, y, z;
    int flag;
};
std::vector<Call> gCalls;
int Recording(double x, double y, double z, double* x1, double* y1, double*, int flag) {
    gCalls.push_back({x, y, z, flag});
    *x1 = x;
    *y1 = y;
    return 1;
}

class PhotoResampleTest : public PhotoTest {
protected:
    // A raw engine image of the pattern with the given seed.
    HANDLE Image(int w, int h, int bits, int seed) {
        std::vector<uint8_t> pixels = Pattern(w, h, bits, seed);
        const QString name = QStringLiteral("img%1").arg(++count_);
        HANDLE record = vzDrwAddImage2(drawing, reinterpret_cast<const char16_t*>(name.utf16()), w, h, bits,
                                       pixels.data(), false);
        EXPECT_NE(record, nullptr) << w << "x" << h << "x" << bits;
        return record;
    }

private:
    int count_ = 0;
};

// The identity visits the first 2·(W div 2) columns of the first 2·(H div 2) rows and copies them; the odd
// last column and row and every padding byte keep the destination's own content. Widths whose rows need
// padding (24-bit widths 5 and 7) line up row by row.
TEST_F(PhotoResampleTest, IdentityCopiesTheVisitedPixelsAndLeavesTheRest) {
    const struct {
        int w, h, bits;
    } cases[] = {{6, 4, 24}, {5, 3, 24}, {7, 5, 24}, {9, 2, 24}, {4, 4, 32}, {3, 3, 32},
                 {5, 5, 8},  {6, 7, 8},  {2, 2, 8},  {33, 17, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.bits));
        cImage photo(Image(c.w, c.h, c.bits, 1));
        HANDLE dest = Image(c.w, c.h, c.bits, 2);
        const std::vector<uint8_t> source = Bytes(photo.hTab);
        const std::vector<uint8_t> before = Bytes(dest);
        EXPECT_EQ(photo.Homographie(dest, Identity, 1), 1);
        const std::vector<uint8_t> after = Bytes(dest);
        ASSERT_EQ(after.size(), before.size());
        const int stride = Stride(c.w, c.bits), n = c.bits / 8;
        const int visitedCols = c.w / 2 * 2, visitedRows = c.h / 2 * 2;
        int differences = 0;
        for (int r = 0; r < c.h; ++r)
            for (int i = 0; i < stride; ++i) {
                const size_t at = static_cast<size_t>(r) * stride + i;
                const bool visited = r < visitedRows && i < visitedCols * n;
                differences += after[at] != (visited ? source[at] : before[at]);
            }
        EXPECT_EQ(differences, 0);
        EXPECT_EQ(Bytes(photo.hTab), source) << "the photo itself is not written";
    }
}

// The mapping is called once per visited pixel, row by row from (-W/2, -H/2), with z = 0 and flag 0.
TEST_F(PhotoResampleTest, MapsEveryVisitedPixelOnceInRowOrder) {
    cImage photo(Image(5, 3, 24, 1));
    HANDLE dest = Image(5, 3, 24, 2);
    gCalls.clear();
    photo.Homographie(dest, Recording, 1);
    std::vector<std::pair<double, double>> expected, got;
    for (int y = -1; y < 1; ++y)
        for (int x = -2; x < 2; ++x)
            expected.emplace_back(x, y);
    for (const Call& c : gCalls) {
        got.emplace_back(c.x, c.y);
        EXPECT_EQ(c.z, 0.0);
        EXPECT_EQ(c.flag, 0);
    }
    EXPECT_EQ(got, expected);

    // Without centring the half sizes are 0: no pixel is visited and the destination stays as it was.
    gCalls.clear();
    const std::vector<uint8_t> before = Bytes(dest);
    EXPECT_EQ(photo.Homographie(dest, Recording, 0), 1);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(Bytes(dest), before);
}

// Every visited pixel mapped to one point: which source pixel it takes, or 255 in every byte, or nothing.
TEST_F(PhotoResampleTest, TheBoxEdgeAndPointsWithoutAnImage) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    enum Outcome { kCopy, kFill, kKeep };
    const struct {
        const char* what;
        int w, h, bits;
        double x1, y1;
        Outcome outcome;
        int col, row;  // the source pixel copied
    } cases[] = {
        {"left edge rounds to column 0", 4, 4, 24, -2.0, -2.0, kCopy, 0, 0},
        {"just beyond the left edge", 4, 4, 24, -2.000001, 0.0, kFill, 0, 0},
        {"right edge of an even width", 4, 4, 24, 2.0, 0.0, kKeep, 0, 0},
        {"rounds up to the width", 4, 4, 24, 1.5, 0.0, kKeep, 0, 0},
        {"rounds down to the last column", 4, 4, 24, 1.49, 1.49, kCopy, 3, 3},
        {"half rounds up", 4, 4, 24, -1.5, -0.5, kCopy, 1, 2},
        {"right edge of an odd width", 5, 5, 24, 2.0, 2.0, kCopy, 4, 4},
        {"just beyond the right edge", 5, 5, 24, 2.0000001, 0.0, kFill, 0, 0},
        {"bottom edge of an even height", 4, 4, 24, 0.0, 2.0, kKeep, 0, 0},
        {"just beyond the bottom edge", 4, 4, 24, 0.0, 2.000001, kFill, 0, 0},
        {"inside, 32-bit", 4, 4, 32, 0.2, -0.7, kCopy, 2, 1},
        {"outside, 32-bit: all four bytes", 4, 4, 32, 9.0, 0.0, kFill, 0, 0},
        {"inside, 8-bit", 6, 4, 8, 2.4, 1.0, kCopy, 5, 3},
        {"outside, 8-bit: index 255", 6, 4, 8, -4.0, -9.0, kFill, 0, 0},
        {"x not a number", 4, 4, 24, nan, 0.0, kFill, 0, 0},
        {"y not a number", 4, 4, 24, 0.0, nan, kFill, 0, 0},
        {"infinite x", 4, 4, 24, inf, 0.0, kFill, 0, 0},
        {"minus infinite y", 4, 4, 24, 0.0, -inf, kFill, 0, 0},
        {"far beyond the int range", 4, 4, 24, 1e300, -1e300, kFill, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cImage photo(Image(c.w, c.h, c.bits, 1));
        HANDLE dest = Image(c.w, c.h, c.bits, 2);
        const std::vector<uint8_t> source = Bytes(photo.hTab);
        const std::vector<uint8_t> before = Bytes(dest);
        gToX = c.x1;
        gToY = c.y1;
        photo.Homographie(dest, ToPoint, 1);
        const std::vector<uint8_t> after = Bytes(dest);
        const int stride = Stride(c.w, c.bits), n = c.bits / 8;
        int wrong = 0;
        for (int r = 0; r < c.h / 2 * 2; ++r)
            for (int col = 0; col < c.w / 2 * 2; ++col)
                for (int k = 0; k < n; ++k) {
                    const size_t at = static_cast<size_t>(r) * stride + col * n + k;
                    const uint8_t want = c.outcome == kFill   ? 255
                                         : c.outcome == kKeep ? before[at]
                                                              : source[static_cast<size_t>(c.row) * stride +
                                                                       c.col * n + k];
                    wrong += after[at] != want;
                }
        EXPECT_EQ(wrong, 0);
    }
}

// A mapping that writes no result (the homography's free function with no homography designated) leaves
// the point outside the photo: every visited pixel is filled.
TEST_F(PhotoResampleTest, AMappingWithoutResultFillsEveryVisitedPixel) {
    gHomographie* saved = gHomo;
    gHomo = nullptr;
    for (TTransformFunc trans : {TTransformFunc(WritesNothing), TTransformFunc(HOMOTransCoord)}) {
        cImage photo(Image(6, 4, 24, 1));
        HANDLE dest = Image(6, 4, 24, 2);
        const std::vector<uint8_t> before = Bytes(dest);
        photo.Homographie(dest, trans, 1);
        const std::vector<uint8_t> after = Bytes(dest);
        const int stride = Stride(6, 24);
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < stride; ++i) {
                const size_t at = static_cast<size_t>(r) * stride + i;
                EXPECT_EQ(after[at], i < 18 ? 255 : before[at]) << "row " << r << " byte " << i;
            }
    }
    gHomo = saved;
}

// A destination that is not laid out as the photo (another width, height or depth, no pixels) is not
// written at all, even where the mapping would reach past its end; neither is anything without a photo or
// without a mapping.
TEST_F(PhotoResampleTest, MismatchedDestinationsAreLeftAlone) {
    const struct {
        const char* what;
        int w, h, bits;
    } dests[] = {{"narrower", 7, 8, 24}, {"wider", 9, 8, 24},  {"shorter", 8, 7, 24},
                 {"taller", 8, 9, 24},   {"8-bit", 8, 8, 8},   {"32-bit", 8, 8, 32},
                 {"1-bit", 8, 8, 1},     {"same bytes, other shape", 6, 8, 32}};
    cImage photo(Image(8, 8, 24, 1));
    for (const auto& d : dests) {
        SCOPED_TRACE(d.what);
        HANDLE dest = Image(d.w, d.h, d.bits, 2);
        const std::vector<uint8_t> before = Bytes(dest);
        gCalls.clear();
        EXPECT_EQ(photo.Homographie(dest, Recording, 1), 1);
        EXPECT_EQ(Bytes(dest), before);
        EXPECT_TRUE(gCalls.empty());
    }

    HANDLE dest = Image(8, 8, 24, 2);
    const std::vector<uint8_t> before = Bytes(dest);
    gCalls.clear();
    EXPECT_EQ(photo.Homographie(nullptr, Recording, 1), 1);
    EXPECT_EQ(photo.Homographie(dest, nullptr, 1), 1);
    cImage none;
    EXPECT_EQ(none.Homographie(dest, Recording, 1), 1);
    EXPECT_EQ(Bytes(dest), before);
    EXPECT_TRUE(gCalls.empty());
}

// A 1-bit photo has no whole byte per pixel: the mapping runs and no byte is written.
TEST_F(PhotoResampleTest, OneBitPhotosWriteNoByte) {
    cImage photo(Image(16, 4, 1, 1));
    HANDLE dest = Image(16, 4, 1, 2);
    const std::vector<uint8_t> before = Bytes(dest);
    gToX = 99.0;  // outside: would be filled if a byte were written
    gToY = 0.0;
    EXPECT_EQ(photo.Homographie(dest, ToPoint, 1), 1);
    EXPECT_EQ(Bytes(dest), before);
}

// The extent of the four mapped corners in source pixel indices, each truncated toward zero.
TEST_F(PhotoResampleTest, ExtentOfTheMappedCorners) {
    const struct {
        const char* what;
        int w, h;
        TTransformFunc trans;
        double dx, dy;
        int centre;
        int result, xmin, ymin, xmax, ymax;
    } cases[] = {
        {"identity, even sizes", 6, 4, Identity, 0, 0, 1, 1, 0, 0, 6, 4},
        {"identity, odd sizes", 5, 3, Identity, 0, 0, 1, 1, 0, 0, 4, 2},
        {"identity, not centred: (0, 0) four times", 6, 4, Identity, 0, 0, 0, 1, 0, 0, 0, 0},
        {"shift", 6, 4, Shift, 10.3, 7.25, 1, 1, 10, 7, 16, 11},
        {"negative results truncate toward zero", 6, 4, Shift, -20.7, -3.9, 1, 1, -20, -3, -14, 0},
        {"beyond the int range", 6, 4, Shift, 1e12, -1e12, 1, 1, INT_MAX, INT_MIN, INT_MAX, INT_MIN},
        {"no result: no extent", 6, 4, WritesNothing, 0, 0, 1, 0, 0, 0, 0, 0},
        {"no mapping", 6, 4, nullptr, 0, 0, 1, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cImage photo(Image(c.w, c.h, 24, 1));
        gDx = c.dx;
        gDy = c.dy;
        int xmin = 7, ymin = 7, xmax = 7, ymax = 7;
        EXPECT_EQ(photo.CalculEtendue(c.trans, c.centre, xmin, ymin, xmax, ymax), c.result);
        EXPECT_EQ(xmin, c.xmin);
        EXPECT_EQ(ymin, c.ymin);
        EXPECT_EQ(xmax, c.xmax);
        EXPECT_EQ(ymax, c.ymax);
    }
}

// The same nearest-pixel resampling done by numpy from the homography's coefficients: whole buffers
// compared, and the extent of the mapped corners.
const char* const kResampler = R"(import sys
import numpy as np
lines = sys.stdin.read().split('\n')
W, H, bits = map(int, lines[0].split())
h = [float(v) for v in lines[1].split()]
n = bits // 8
stride = ((W * bits + 7) // 8 + 3) // 4 * 4
S = np.frombuffer(bytes.fromhex(lines[2]), dtype=np.uint8).reshape(H, stride)
D = np.frombuffer(bytes.fromhex(lines[3]), dtype=np.uint8).reshape(H, stride).copy()
W2, H2 = W // 2, H // 2
r, c = np.mgrid[0:2 * H2, 0:2 * W2]
x = (c - W2).astype(np.float64)
y = (r - H2).astype(np.float64)
with np.errstate(all='ignore'):
    d = h[6] * x + h[7] * y + 1.0
    X = (h[0] * x + h[1] * y + h[2]) / d
    Y = (h[3] * x + h[4] * y + h[5]) / d
inside = np.isfinite(X) & np.isfinite(Y) & (X >= -W2) & (X <= W2) & (Y >= -H2) & (Y <= H2)
xs = np.floor(np.where(inside, X, 0.0) + 0.5 + W2).astype(np.int64)
ys = np.floor(np.where(inside, Y, 0.0) + 0.5 + H2).astype(np.int64)
copy = inside & (xs < W) & (ys < H)
for k in range(n):
    cols = c * n + k
    D[r[~inside], cols[~inside]] = 255
    D[r[copy], cols[copy]] = S[ys[copy], xs[copy] * n + k]
print(D.tobytes().hex())
print(int((~inside).sum()), int(copy.sum()))
ex = []
for (px, py) in [(-W2, -H2), (-W2, H2), (W2, H2), (W2, -H2)]:
    den = h[6] * px + h[7] * py + 1.0
    ex.append(((h[0] * px + h[1] * py + h[2]) / den + 0.5 + W2, (h[3] * px + h[4] * py + h[5]) / den + 0.5 + H2))
print(int(min(p[0] for p in ex)), int(min(p[1] for p in ex)), int(max(p[0] for p in ex)), int(max(p[1] for p in ex)))
)";

std::string Hex(const std::vector<uint8_t>& b) {
    std::string s;
    s.reserve(b.size() * 2);
    char two[3];
    for (uint8_t v : b)
        s += (std::snprintf(two, sizeof two, "%02x", v), two);
    return s;
}

TEST_F(PhotoResampleTest, HomographyAgreesWithNumpyPixelByPixel) {
    if (!std::filesystem::exists(VZ_TEST_SYSTEM_PYTHON) ||
        std::system((std::string(VZ_TEST_SYSTEM_PYTHON) + " -c 'import numpy' 2>/dev/null").c_str()) != 0)
        GTEST_FAIL() << "python3 with numpy is needed";
    gHomographie* saved = gHomo;
    // Destination pixels (the rectified frame) to source pixels: a perspective quadrilateral reaching past
    // the photo's left and top edges, so that some pixels are filled and most are copied.
    const struct {
        int w, h, bits;
    } cases[] = {{64, 48, 24}, {63, 47, 24}, {64, 48, 32}, {50, 30, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.bits));
        const double a = c.w / 2.0 - 2, b = c.h / 2.0 - 2;
        gHomographie homo;
        homo.Source(-a, -b, a, -b, a, b, -a, b);
        homo.Dest(-a - 5.3, -b + 3.1, a - 4.2, -b - 6.6, a + 1.7, b - 2.4, -a + 6.9, b + 0.8);
        ASSERT_EQ(homo.InitCoef(0), 1);
        homo.Active();

        cImage photo(Image(c.w, c.h, c.bits, 1));
        HANDLE dest = Image(c.w, c.h, c.bits, 2);
        std::string input = std::to_string(c.w) + " " + std::to_string(c.h) + " " + std::to_string(c.bits) + "\n";
        char number[40];
        for (double v : homo.Mr)
            input += (std::snprintf(number, sizeof number, "%.17g ", v), number);
        input += "\n" + Hex(Bytes(photo.hTab)) + "\n" + Hex(Bytes(dest)) + "\n";

        EXPECT_EQ(photo.Homographie(dest, HOMOTransCoord, 1), 1);
        int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        EXPECT_EQ(photo.CalculEtendue(HOMOTransCoord, 1, xmin, ymin, xmax, ymax), 1);

        const QStringList lines =
            QString::fromStdString(app_python::RunPythonText(kResampler, input)).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[0].toStdString() == Hex(Bytes(dest))) << "the resampled buffers differ";
        const QStringList counts = lines[1].split(' ');
        EXPECT_GT(counts[0].toInt(), 0) << "some pixels fall outside the photo";
        EXPECT_GT(counts[1].toInt(), c.w * c.h / 2) << "most pixels are copied";
        EXPECT_EQ(lines[2], QStringLiteral("%1 %2 %3 %4").arg(xmin).arg(ymin).arg(xmax).arg(ymax));
    }
    gHomo = saved;
}

// The program applies the active homography inside its loop rather than calling the mapping for every
// pixel: byte for byte the result of the same homography reached through a call, for mild and steep
// perspectives and for every depth.
int ThroughACall(double x, double y, double z, double* x1, double* y1, double* z1, int flag) {
    return HOMOTransCoord(x, y, z, x1, y1, z1, flag);
}

TEST_F(PhotoResampleTest, HomographyInTheLoopMatchesTheMappingCall) {
    gHomographie* saved = gHomo;
    const struct {
        int w, h, bits;
        double skew;  // how far the quadrilateral leans
    } cases[] = {{64, 48, 24, 5}, {63, 47, 24, 9}, {64, 48, 32, 5}, {50, 30, 8, 3}, {41, 41, 24, 30}, {40, 40, 8, 35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.bits));
        const double a = c.w / 2.0 - 2, b = c.h / 2.0 - 2;
        gHomographie homo;
        homo.Source(-a, -b, a, -b, a, b, -a, b);
        homo.Dest(-a - c.skew, -b + 3.1, a - 4.2, -b - c.skew, a + c.skew * 2, b - 2.4, -a + 6.9, b + c.skew / 3);
        ASSERT_EQ(homo.InitCoef(0), 1);
        homo.Active();
        cImage photo(Image(c.w, c.h, c.bits, 1));
        HANDLE inLoop = Image(c.w, c.h, c.bits, 2);
        HANDLE called = Image(c.w, c.h, c.bits, 2);
        EXPECT_EQ(photo.Homographie(inLoop, HOMOTransCoord, 1), 1);
        EXPECT_EQ(photo.Homographie(called, ThroughACall, 1), 1);
        EXPECT_EQ(Bytes(inLoop), Bytes(called));
        EXPECT_NE(Bytes(inLoop), Pattern(c.w, c.h, c.bits, 2)) << "the destination was written";
    }
    // No active homography: nothing maps, every visited pixel is filled, as through the call.
    gHomo = nullptr;
    cImage photo(Image(10, 8, 24, 1));
    HANDLE inLoop = Image(10, 8, 24, 2);
    HANDLE called = Image(10, 8, 24, 2);
    photo.Homographie(inLoop, HOMOTransCoord, 1);
    photo.Homographie(called, ThroughACall, 1);
    EXPECT_EQ(Bytes(inLoop), Bytes(called));
    gHomo = saved;
}

// Every pixel of a 24-bit image takes the colour (blue, green, red in the buffer); the row padding keeps its
// bytes. The engine sets single pixels of 24-bit images only: other depths stay as they were.
TEST_F(PhotoResampleTest, FillSetsEveryPixel) {
    cImage photo(Image(5, 3, 24, 1));
    const std::vector<uint8_t> before = Bytes(photo.hTab);
    photo.Fill(10, 200, 33);
    const std::vector<uint8_t> after = Bytes(photo.hTab);
    const int stride = Stride(5, 24);
    const uint8_t bgr[3] = {33, 200, 10};
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < stride; ++i) {
            const size_t at = static_cast<size_t>(y) * stride + i;
            EXPECT_EQ(after[at], i < 15 ? bgr[i % 3] : before[at]) << "row " << y << " byte " << i;
        }
    int r = -1, g = -1, b = -1;
    ASSERT_TRUE(vzImageGetPixelRGB(photo.hTab, 4, 2, &r, &g, &b));
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 200);
    EXPECT_EQ(b, 33);

    cImage deep(Image(5, 3, 32, 1));
    const std::vector<uint8_t> deepBefore = Bytes(deep.hTab);
    deep.Fill(1, 2, 3);
    EXPECT_EQ(Bytes(deep.hTab), deepBefore);
    cImage none;
    none.Fill(1, 2, 3);  // no record: nothing to do
}

TEST_F(PhotoResampleTest, ResizeChangesNothing) {
    cImage photo(Image(6, 4, 24, 1));
    const std::vector<uint8_t> before = Bytes(photo.hTab);
    EXPECT_EQ(photo.Resize(12, 8, 0), nullptr);
    EXPECT_EQ(photo.GetWPix(), 6);
    EXPECT_EQ(photo.GetHPix(), 4);
    EXPECT_EQ(Bytes(photo.hTab), before);
}

// The photo file loaded with its pixels; each GetDib reads the file again, releasing the bitmap before.
TEST_F(PhotoResampleTest, PhotoFileLoadedAsBitmap) {
    if (!PhotoLibrary->CanLoad())
        GTEST_FAIL() << "the image library is needed";
    const QString file = MakeJpeg(Path(QStringLiteral("photo.jpg")), 64, 48);
    cImage photo;
    ASSERT_NE(photo.Add(drawing, QStringLiteral("photo"), file), nullptr);
    FIBITMAP* first = photo.DibImage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(photo.dib, first);
    EXPECT_TRUE(PhotoLibrary->HasPixels(first));
    EXPECT_EQ(PhotoLibrary->GetWidth(first), 64u);
    EXPECT_EQ(PhotoLibrary->GetHeight(first), 48u);
    FIBITMAP* second = photo.GetDib();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(photo.dib, second);
    EXPECT_TRUE(PhotoLibrary->HasPixels(second));
    PhotoLibrary->Unload(second);
    photo.dib = nullptr;

    // A file the library cannot read, and a record without a file.
    QFile bad(Path(QStringLiteral("bad.jpg")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a photo");
    bad.close();
    cImage broken;
    ASSERT_NE(broken.Add(drawing, QStringLiteral("broken"), bad.fileName()), nullptr);
    EXPECT_EQ(broken.GetDib(), nullptr);
    EXPECT_EQ(broken.dib, nullptr);
    cImage none;
    EXPECT_EQ(none.DibImage(), nullptr);
}

}  // namespace photo_resample_test
