// The orthophoto's pixel loop: its pictures against OpenCV's nearest-pixel warpPerspective on the same
// photo and mapping, for every layout of photo it reads in place (4 bytes a pixel, 3 bytes in either byte
// order, rows stored bottom first as the engine holds them); the same picture whatever the number of
// threads; the questions asked while the threads work, the work held and stopped; mappings that send rows
// to infinity.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app_python.h"
#include "cadlink_fixture.h"
#include "rectify/photo.h"
#include "noise_photo.h"
#include "rectify/homography.h"
#include "rectify/orthophoto.h"
#include "rectify/orthophoto_resample.h"

namespace orthophoto_resample_test {

QImage Noise(int w, int h, QImage::Format format) { return NoisePhoto(w, h, format, 987654321u); }

// Rectified drawing → source drawing: a facade seen in perspective, its four corners onto a quadrilateral
// that lies partly outside the photo.
gHomographie Perspective(double a, double b) {
    gHomographie h;
    h.Source(-a, -b, a, -b, a, b, -a, b);
    h.Dest(-a * 0.9137, -b * 0.7719, a * 1.0213, -b * 1.0471, a * 1.1383, b * 0.9317, -a * 0.8543, b * 0.9061);
    EXPECT_EQ(h.InitCoef(0), 1);
    return h;
}

std::string Number(double v) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

// The same picture made by OpenCV: the photo file read by cv2, the matrix that takes an output pixel to
// the photo position OpenCV rounds (half a pixel before the one the program rounds down), white outside.
// Writes OpenCV's picture to outFile and returns the output pixels (row, column) whose photo point lies
// within 1e-9 of an edge between photo pixels, where the two rounding rules may part; "error" lines when
// python or OpenCV could not run.
std::string OpenCvPicture(const QString& photoFile, const QImage& photo, const double* m, const OrthoGrid& g, int W,
                          int H, const QString& outFile) {
    std::ostringstream in;
    in << photoFile.toStdString() << '\n' << outFile.toStdString() << '\n';
    for (int i = 0; i < 8; ++i)
        in << Number(m[i]) << ' ';
    for (double v : {g.x0, g.y0, g.ux, g.uy, g.vx, g.vy})
        in << Number(v) << ' ';
    in << W << ' ' << H << ' ' << photo.width() << ' ' << photo.height() << '\n';
    const std::string script = R"PY(
import sys
try:
    import cv2, numpy as np
except ImportError as e:
    print('error', e); sys.exit()
photo_file, out_file, numbers = sys.stdin.read().split('\n')[:3]
v = [float(t) for t in numbers.split()]
hds = np.append(np.array(v[:8]), 1.0).reshape(3, 3)
x0, y0, ux, uy, vx, vy = v[8:14]
W, H, pw, ph = (int(t) for t in v[14:18])
grid = np.array([[ux, vx, x0], [uy, vy, y0], [0, 0, 1]])
to_photo = np.array([[1, 0, pw / 2.0], [0, -1, ph / 2.0], [0, 0, 1]])
half = np.array([[1, 0, -0.5], [0, 1, -0.5], [0, 0, 1]])
m = half @ to_photo @ hds @ grid
photo = cv2.imread(photo_file, cv2.IMREAD_COLOR)
if photo is None:
    print('error photo not read'); sys.exit()
cv2.setNumThreads(1)
out = cv2.warpPerspective(photo, m, (W, H), flags=cv2.INTER_NEAREST | cv2.WARP_INVERSE_MAP,
                          borderMode=cv2.BORDER_CONSTANT, borderValue=(255, 255, 255))
cv2.imwrite(out_file, out)
i, j = np.mgrid[0:H, 0:W].astype(float)
q = np.tensordot(m, np.stack([j, i, np.ones_like(i)]), axes=1)
u, w = q[0] / q[2], q[1] / q[2]
edge = (np.abs(u - np.floor(u) - 0.5) < 1e-9) | (np.abs(w - np.floor(w) - 0.5) < 1e-9)
print('ok', ' '.join('%d,%d' % (a, b) for a, b in np.argwhere(edge)))
)PY";
    return app_python::RunPythonText(script, in.str());
}

// The photo held bottom row first, as the engine's records hold it: the same pixels read through a
// negative step.
PhotoPixels BottomUp(const QImage& photo, QImage& flipped) {
    flipped = photo.mirrored(false, true);
    PhotoPixels p = PixelsOf(flipped);
    p.top = flipped.constScanLine(flipped.height() - 1);
    p.step = -flipped.bytesPerLine();
    return p;
}

TEST(OrthophotoResample, EveryPhotoLayoutGivesOpenCvsNearestPixelPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int pw = 171, ph = 121;  // smaller than the quadrilateral: the picture crosses every edge of the photo
    const gHomographie h = Perspective(100, 70);
    OrthoGrid plain;  // one drawing unit a pixel from the top left corner, as the driver's orthophoto
    plain.x0 = -104.5 + 0.5 * 1.07;
    plain.y0 = 73.25 - 0.5 * 1.07;
    plain.ux = 1.07;
    plain.vy = -1.07;
    const OrthoGrid turned = OrthoGridCadre(3.1, -2.3, 0.47, 0.83, 233, 171);  // the palette's turned frame
    struct Case {
        QImage::Format format;
        bool bottomUp;
        const OrthoGrid* grid;
        int W, H;
    } cases[] = {{QImage::Format_RGB32, false, &plain, 196, 137},  {QImage::Format_BGR888, false, &turned, 233, 171},
                 {QImage::Format_RGB888, false, &plain, 196, 137}, {QImage::Format_BGR888, true, &plain, 196, 137},
                 {QImage::Format_RGB32, true, &turned, 233, 171}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << (c.bottomUp ? " bottom up" : ""));
        const QImage photo = Noise(pw, ph, c.format);
        const QString photoFile = dir.filePath(QStringLiteral("photo.png"));
        const QString cvFile = dir.filePath(QStringLiteral("opencv.png"));
        ASSERT_TRUE(photo.save(photoFile));
        QImage flipped;
        const PhotoPixels pixels = c.bottomUp ? BottomUp(photo, flipped) : PixelsOf(photo);
        ASSERT_NE(pixels.top, nullptr);
        const QImage ours = ResampleOrtho(pixels, h.Mr, *c.grid, c.W, c.H, 1);
        ASSERT_EQ(ours.size(), QSize(c.W, c.H));
        EXPECT_EQ(ours.format(), c.format);

        const std::string said = OpenCvPicture(photoFile, photo, h.Mr, *c.grid, c.W, c.H, cvFile);
        ASSERT_EQ(said.substr(0, 2), "ok") << said;
        std::set<std::pair<int, int>> edges;
        std::istringstream list(said.substr(2));
        for (std::string cell; list >> cell;) {
            const auto comma = cell.find(',');
            edges.insert({std::stoi(cell.substr(0, comma)), std::stoi(cell.substr(comma + 1))});
        }
        const QImage theirs(cvFile);
        ASSERT_EQ(theirs.size(), ours.size());
        int differ = 0, white = 0, onEdges = 0;
        for (int i = 0; i < c.H; ++i)
            for (int j = 0; j < c.W; ++j) {
                if (edges.count({i, j})) {
                    ++onEdges;
                    continue;
                }
                const QRgb a = ours.pixel(j, i) & 0xFFFFFF, b = theirs.pixel(j, i) & 0xFFFFFF;
                differ += a != b;
                white += a == 0xFFFFFF;
                if (a != b && differ <= 5)
                    ADD_FAILURE() << "pixel " << j << ", " << i << ": " << std::hex << a << " against " << b;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_LT(onEdges, c.W * c.H / 1000);
        // The picture holds both the photo and white beyond it.
        EXPECT_GT(white, c.W * c.H / 50);
        EXPECT_LT(white, c.W * c.H / 2);
    }
}

TEST(OrthophotoResample, ThePictureIsTheSameOnAnyNumberOfThreadsAndTheQuestionsFollowTheRowsMade) {
    const QImage photo = Noise(640, 480, QImage::Format_BGR888);
    const gHomographie h = Perspective(330, 250);
    const int W = 733, H = 519;  // odd sizes: the last group of rows is short
    const OrthoGrid grid = OrthoGridCadre(-4.2, 2.6, -0.31, 0.93, W, H);
    const QImage one = ResampleOrtho(PixelsOf(photo), h.Mr, grid, W, H, 1);
    ASSERT_EQ(one.size(), QSize(W, H));
    const int group = OrthoGroupRows(W);
    ASSERT_GT(H / group, 4);
    QImage out(W, H, QImage::Format_BGR888);
    const OrthoTarget target{out.bits(), out.bytesPerLine(), 3};
    for (int threads : {1, 2, 3, 8, 0}) {
        SCOPED_TRACE(threads);
        // Asked between every two groups the calling thread makes: first with 0 before any row, then with
        // the rows made, never more than were made, never fewer than it was told before.
        std::atomic<int> made{0};
        std::vector<int> asked, madeWhenAsked;
        OrthoRun run;
        run.threads = threads;
        run.rowsMade = &made;
        run.everyMs = 0;
        run.goOn = [&](int rowsDone) {
            asked.push_back(rowsDone);
            madeWhenAsked.push_back(made.load());
            return true;
        };
        out.fill(0);
        ASSERT_TRUE(ResampleOrthoInto(PixelsOf(photo), h.Mr, grid, target, W, H, run));
        EXPECT_TRUE(out == one);
        EXPECT_EQ(made.load(), H);
        ASSERT_GE(asked.size(), 1u);
        EXPECT_EQ(asked[0], 0);
        EXPECT_EQ(madeWhenAsked[0], 0);
        for (size_t k = 1; k < asked.size(); ++k) {
            EXPECT_GE(asked[k], asked[k - 1]);
            EXPECT_LE(asked[k], madeWhenAsked[k]);
            EXPECT_LE(asked[k], H);
        }
        // On one thread, the rows made so far: a group more at each question, up to the whole picture.
        if (threads == 1) {
            ASSERT_EQ(asked.size(), static_cast<size_t>((H + group - 1) / group + 1));
            for (size_t k = 0; k < asked.size(); ++k)
                EXPECT_EQ(asked[k], std::min(H, static_cast<int>(k) * group));
        }
    }
    // The orthophoto of the frame is that same picture, and so is the picture of a run asked as a
    // progress window asks.
    EXPECT_TRUE(OrthophotoCadre(photo, h, -4.2, 2.6, -0.31, 0.93, W, H) == one);
    EXPECT_TRUE(ResampleOrtho(PixelsOf(photo), h.Mr, grid, W, H, 0, [](int) { return true; }) == one);

    // Told to stop at the third question: a null picture, and nothing asked afterwards.
    for (int threads : {1, 8}) {
        int calls = 0;
        std::atomic<bool> held{false};
        OrthoRun run;
        run.threads = threads;
        run.everyMs = 0;
        run.hold = &held;
        run.goOn = [&](int) {
            // Held from the first question, so that the third comes before the last row on any machine.
            held = threads > 1;
            return ++calls < 3;
        };
        out.fill(0);
        EXPECT_FALSE(ResampleOrthoInto(PixelsOf(photo), h.Mr, grid, target, W, H, run)) << threads;
        EXPECT_EQ(calls, 3) << threads;
        const QImage stopped = ResampleOrtho(PixelsOf(photo), h.Mr, grid, W, H, threads, [](int) { return false; });
        EXPECT_TRUE(stopped.isNull()) << threads;
    }
}

// The threads never wait for the caller, but the caller can hold them at once: once it holds the work (it
// asks its user whether to stop), no more rows are made than the groups already under way (one a helper
// thread), however long it stays held; stopped then, the work ends with not one row more. A group under
// way may end long after the hold on a busy machine: what the threads make is bounded, not awaited.
TEST(OrthophotoResample, AHeldWorkMakesNoMoreRowsAndAStopEndsWithTheGroupsUnderWay) {
    const QImage photo = Noise(640, 480, QImage::Format_BGR888);
    const gHomographie h = Perspective(330, 250);
    const int W = 1500, H = 1400;
    const OrthoGrid grid = OrthoGridCadre(-4.2, 2.6, -0.31, 0.93, W, H);
    const int group = OrthoGroupRows(W);
    ASSERT_GT(H / group, 8);
    QImage out(W, H, QImage::Format_BGR888);
    const OrthoTarget target{out.bits(), out.bytesPerLine(), 3};
    // Waits until the threads make no more rows (or have made them all).
    auto settle = [](const std::atomic<int>& made) {
        for (int n = 0; n < 200 && made.load() < H; ++n) {
            const int before = made.load();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (made.load() == before)
                break;
        }
    };
    for (int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        std::atomic<int> made{0};
        std::atomic<bool> held{false};
        int calls = 0, whenHeld = 0;
        OrthoRun run;
        run.threads = threads;
        run.rowsMade = &made;
        run.hold = &held;
        run.everyMs = 0;
        run.goOn = [&](int) {
            // The second question comes while the threads work, or once they are done (the last one).
            if (++calls == 2) {
                held = true;
                whenHeld = made.load();
                // Held while the threads could have made many groups: only those under way end.
                settle(made);
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                EXPECT_LE(made.load() - whenHeld, (threads - 1) * group);
                // Stopped while held, as the user's Yes stops it: nothing given.
                return false;
            }
            return true;
        };
        EXPECT_FALSE(ResampleOrthoInto(PixelsOf(photo), h.Mr, grid, target, W, H, run));
        EXPECT_EQ(calls, 2);
        // The resampling returns once the groups under way are finished: not one row more than them.
        const int atReturn = made.load();
        EXPECT_LE(atReturn - whenHeld, (threads - 1) * group);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(made.load(), atReturn);
        // Let go and told to go on every time, it makes every row once.
        made = 0;
        calls = 0;
        held = false;
        run.goOn = [&](int) {
            ++calls;
            return true;
        };
        EXPECT_TRUE(ResampleOrthoInto(PixelsOf(photo), h.Mr, grid, target, W, H, run));
        EXPECT_EQ(made.load(), H);
        EXPECT_GE(calls, 1);
        EXPECT_TRUE(out == ResampleOrtho(PixelsOf(photo), h.Mr, grid, W, H, 1));
    }
}

// Photos the engine holds at another depth than 24 bits give the orthophoto of what they show, read in
// place: a semi-transparent PNG laid over white (the orthophoto's background) as Python's PIL lays it, a
// 32-bit floating-point TIFF and a 16-bit grey PNG scaled linearly to 8 bits as numpy scales them, a grey
// JPEG through its palette as PIL decodes it. The orthophoto here is the photo itself, pixel for pixel.
TEST(OrthophotoResample, PhotosOfOtherDepthsGiveTheOrthophotoOfWhatTheyShow) {
    cadlink_fixture::EnsureApplication();
    cadlink_fixture::EnsureEngineStarted();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int w = 53, h = 37;
    const std::string said = app_python::RunPythonText(R"PY(
import sys
import numpy as np
from PIL import Image
d = sys.stdin.read().strip()
h, w = 37, 53
y, x = np.mgrid[0:h, 0:w]
def expect(name, grey):
    np.dstack([grey, grey, grey]).astype(np.uint8).tofile(d + '/' + name + '.rgb')
def linear(v):
    v = v.astype(np.float64)
    return np.round((v - v.min()) * 255.0 / (v.max() - v.min()))
rgba = np.dstack([(x * 5) % 256, (y * 7) % 256, ((x + y) * 3) % 256, (x * y * 11 + 3) % 256]).astype(np.uint8)
im = Image.fromarray(rgba, 'RGBA')
im.save(d + '/alpha.png')
white = Image.new('RGBA', (w, h), (255, 255, 255, 255))
np.asarray(Image.alpha_composite(white, im).convert('RGB')).tofile(d + '/alpha.rgb')
f = (x * 0.37 - y * 1.9 + 3.25).astype(np.float32)
Image.fromarray(f, 'F').save(d + '/float.tif')
expect('float', linear(f))
v = (x * 997 + y * 431 + 100).astype(np.uint16)
Image.fromarray(v, 'I;16').save(d + '/grey16.png')
expect('grey16', linear(v))
Image.fromarray((60 + x * 2 + y).astype(np.uint8), 'L').save(d + '/grey.jpg', quality=95)
expect('grey', np.asarray(Image.open(d + '/grey.jpg')))
print('ok')
)PY", dir.path().toStdString());
    ASSERT_EQ(said, "ok\n");
    const double identity[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    OrthoGrid grid;  // pixel (c, r) shows the centre of photo pixel (c, r)
    grid.x0 = -w / 2.0 + 0.5;
    grid.y0 = h / 2.0 - 0.5;
    grid.ux = 1;
    grid.vy = -1;
    const HANDLE drawing = vzCreateDrawing();
    // Rounding apart (a level), and two JPEG decoders' inverse transforms (two levels).
    const std::pair<const char*, int> cases[] = {{"alpha.png", 1}, {"float.tif", 1}, {"grey16.png", 1}, {"grey.jpg", 2}};
    for (const auto& [name, tolerance] : cases) {
        SCOPED_TRACE(name);
        cImage record;
        ASSERT_NE(record.Add(drawing, QString::fromLatin1(name), dir.filePath(QString::fromLatin1(name))), nullptr);
        const PhotoPixels pixels = PixelsOfRecord(record.hTab);
        ASSERT_NE(pixels.top, nullptr) << "read in place";
        const QImage out = ResampleOrtho(pixels, identity, grid, w, h, 1);
        ASSERT_EQ(out.size(), QSize(w, h));
        QFile expected(dir.filePath(QString::fromLatin1(name).section(u'.', 0, 0) + QStringLiteral(".rgb")));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
        const QByteArray rgb = expected.readAll();
        ASSERT_EQ(rgb.size(), w * h * 3);
        int worst = 0;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const QRgb got = out.pixel(c, r);
                const auto* e = reinterpret_cast<const uchar*>(rgb.constData()) + 3 * (r * w + c);
                worst = std::max({worst, std::abs(qRed(got) - e[0]), std::abs(qGreen(got) - e[1]),
                                  std::abs(qBlue(got) - e[2])});
            }
        EXPECT_LE(worst, tolerance);
    }
    vzDeleteDrawing(drawing);
}

TEST(OrthophotoResample, RowsThroughTheLineAtInfinityAndBadInputGiveWhiteOrNothing) {
    const QImage photo = Noise(64, 48, QImage::Format_RGB32);
    // A homography whose denominator 1 + 0.01·x vanishes on the column x = −100: the row crosses it, the
    // points around it map far away or to infinity, and the points beyond come back mirrored.
    const double m[8] = {1, 0.013, 0.37, -0.021, 1, 0.19, 0.01, 0};
    OrthoGrid g;
    g.x0 = -150;
    g.y0 = 20.29;
    g.ux = 1;
    g.vy = -1;
    const QImage out = ResampleOrtho(PixelsOf(photo), m, g, 200, 40, 1);
    ASSERT_EQ(out.size(), QSize(200, 40));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(out.pixel(50, i), qRgb(255, 255, 255)) << i;  // x = −100: the denominator is 0
    // Beyond, each pixel is the photo pixel its point falls on, as PixelPhoto finds it.
    for (int i = 0; i < 40; i += 3)
        for (int j = 0; j < 200; j += 7) {
            const double X = g.x0 + j, Y = g.y0 - i;
            double x, y;
            HomoMap(m, X, Y, x, y);
            int col, row;
            const double c = x + 32, r = 24 - y;
            if (std::fabs(c - std::round(c)) < 1e-9 || std::fabs(r - std::round(r)) < 1e-9)
                continue;  // on a pixel edge: either side is right
            const QRgb expected = PixelPhoto(photo, x, y, col, row) ? photo.pixel(col, row) : qRgb(255, 255, 255);
            EXPECT_EQ(out.pixel(j, i), expected) << j << ", " << i;
        }

    // Beyond the horizon of 1 + 0.05·x (x < −20) the points map back onto the photo mirrored (x = −60 falls
    // on x = 30); told which side lies in front of the camera, the loop leaves them white and keeps the rest.
    const double h[8] = {1, 0, 0, 0, 1, 0, 0.05, 0};
    OrthoGrid gh = g;
    gh.x0 = -79.5;
    const QImage any = ResampleOrtho(PixelsOf(photo), h, gh, 180, 40, 1);
    const QImage front = ResampleOrtho(PixelsOf(photo), h, gh, 180, 40, 1, {}, 1);
    const QImage behind = ResampleOrtho(PixelsOf(photo), h, gh, 180, 40, 3, {}, -1);
    int mirrored = 0;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 180; ++j) {
            const bool beyond = j < 60;
            if (beyond && any.pixel(j, i) != qRgb(255, 255, 255))
                ++mirrored;
            ASSERT_EQ(front.pixel(j, i), beyond ? qRgb(255, 255, 255) : any.pixel(j, i)) << j << ", " << i;
            ASSERT_EQ(behind.pixel(j, i), beyond ? any.pixel(j, i) : qRgb(255, 255, 255)) << j << ", " << i;
        }
    EXPECT_GT(mirrored, 1000);  // the case shows something to leave out

    // A homography of NaNs: every pixel white, no crash.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double bad[8] = {nan, 0, 0, 0, nan, 0, 0, 0};
    const QImage blank = ResampleOrtho(PixelsOf(photo), bad, g, 30, 20, 1);
    ASSERT_EQ(blank.size(), QSize(30, 20));
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 30; ++j)
            ASSERT_EQ(blank.pixel(j, i), qRgb(255, 255, 255));

    // Nothing to make or nothing to read: a null picture.
    EXPECT_TRUE(ResampleOrtho(PixelsOf(photo), m, g, 0, 10).isNull());
    EXPECT_TRUE(ResampleOrtho(PixelsOf(photo), m, g, 10, -1).isNull());
    EXPECT_TRUE(ResampleOrtho(PhotoPixels(), m, g, 10, 10).isNull());
    EXPECT_EQ(PixelsOf(QImage(8, 8, QImage::Format_Grayscale8)).top, nullptr);  // read after conversion only
    EXPECT_FALSE(Orthophoto(QImage(8, 8, QImage::Format_Grayscale8), Perspective(4, 4), -4, 4, 1, 8, 8).isNull());
}

}  // namespace orthophoto_resample_test
