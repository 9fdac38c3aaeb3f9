#include "rectify/orthophoto_resample.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>

PhotoPixels PixelsOf(const QImage& photo) {
    PhotoPixels p;
    const QImage::Format f = photo.format();
    const int bytes = f == QImage::Format_RGB32 ? 4 : f == QImage::Format_RGB888 || f == QImage::Format_BGR888 ? 3 : 0;
    if (bytes == 0 || photo.isNull())
        return p;
    p.top = photo.constBits();
    p.step = photo.bytesPerLine();
    p.width = photo.width();
    p.height = photo.height();
    p.bytes = bytes;
    p.format = f;
    return p;
}

namespace {

// The rows a thread takes at a time, made in tiles of kTileColumns columns.
constexpr int kTileRows = 32, kTileColumns = 128;

}  // namespace

QImage LargePicture(int W, int H, QImage::Format format) {
    const int bits = QImage::toPixelFormat(format).bitsPerPixel();
    const int64_t perLine = (int64_t{W} * bits + 31) / 32 * 4;
    const int64_t size = perLine * H;
    constexpr int64_t kHuge = int64_t{2} << 20;
#ifdef MADV_HUGEPAGE
    if (W > 0 && H > 0 && size >= 2 * kHuge && perLine <= INT32_MAX) {
        const int64_t rounded = (size + kHuge - 1) / kHuge * kHuge;
        if (void* memory = std::aligned_alloc(kHuge, static_cast<size_t>(rounded))) {
            madvise(memory, static_cast<size_t>(rounded), MADV_HUGEPAGE);
            QImage picture(static_cast<uchar*>(memory), W, H, perLine, format, std::free, memory);
            if (!picture.isNull())
                return picture;
            std::free(memory);
        }
    }
#endif
    return QImage(W, H, format);
}

int OrthoBandRows(int W, int H) {
    const int sixteenth = H / 16 + (H % 16 != 0);
    const int bounded = static_cast<int>(std::max<int64_t>(1, (int64_t{1} << 21) / std::max(1, W)));
    return std::max(1, std::min(sixteenth, bounded));
}

namespace {

// One output row as the loop sees it: the photo column is (c0 + j·c1) / (d0 + j·d1) and the photo row
// (r0 + j·r1) / (d0 + j·d1) for column j, both continuous from the photo's top left corner.
struct OrthoRowMap {
    double c0, c1, r0, r1, d0, d1;
};

struct OrthoJob {
    PhotoPixels photo;
    double m[8];
    OrthoGrid grid;
    int W;
    uint8_t* out;
    int64_t outStep;
    double front;  // 1 or −1: the denominator's sign in front of the camera; 0: any

    // The homography and the drawing → photo placement folded into the row's three linear forms.
    OrthoRowMap Row(int i) const {
        const double X = grid.x0 + i * grid.vx, Y = grid.y0 + i * grid.vy;
        const double a0 = m[0] * X + m[1] * Y + m[2], a1 = m[0] * grid.ux + m[1] * grid.uy;
        const double b0 = m[3] * X + m[4] * Y + m[5], b1 = m[3] * grid.ux + m[4] * grid.uy;
        const double d0 = m[6] * X + m[7] * Y + 1.0, d1 = m[6] * grid.ux + m[7] * grid.uy;
        const double hw = photo.width / 2.0, hh = photo.height / 2.0;
        return {a0 + hw * d0, a1 + hw * d1, hh * d0 - b0, hh * d1 - b1, d0, d1};
    }
};

// Columns j0 to j1 − 1 of one row, for pixels of kBytes bytes. A point is inside when it is tested so (a
// NaN or an infinite point, from a row that crosses the line the homography sends to infinity, is
// outside), and so is a point beyond the horizon (its denominator's sign not that of the points in front:
// its ray meets the plane behind the camera); inside, truncation rounds down. The column number counts up in a double: exact, and the same
// value whatever column the run starts at.
template <int kBytes>
void ResampleOrthoRun(const OrthoJob& job, const OrthoRowMap& k, uint8_t* out, int j0, int j1) {
    const double fw = job.photo.width, fh = job.photo.height;
    const uint8_t* const top = job.photo.top;
    const int64_t step = job.photo.step;
    out += static_cast<int64_t>(j0) * kBytes;
    double t = j0;
    for (int j = j0; j < j1; ++j, out += kBytes, t += 1.0) {
        const double inv = 1.0 / (k.d0 + t * k.d1);
        const double c = (k.c0 + t * k.c1) * inv, r = (k.r0 + t * k.r1) * inv;
        if (c >= 0 && r >= 0 && c < fw && r < fh && inv * job.front >= 0)
            std::memcpy(out, top + static_cast<int>(r) * step + static_cast<int64_t>(static_cast<int>(c)) * kBytes,
                        kBytes);
        else
            std::memset(out, 255, kBytes);
    }
}

// Rows i0 to i1 − 1 (at most kTileRows), in tiles of kTileColumns columns: a tile's photo pixels lie close
// together, so that they stay in the cache while the tile is made, whatever the homography's turn.
template <int kBytes>
void ResampleOrthoTiles(const OrthoJob& job, int i0, int i1) {
    OrthoRowMap maps[kTileRows];
    for (int i = i0; i < i1; ++i)
        maps[i - i0] = job.Row(i);
    for (int j0 = 0; j0 < job.W; j0 += kTileColumns) {
        const int j1 = std::min(job.W, j0 + kTileColumns);
        for (int i = i0; i < i1; ++i)
            ResampleOrthoRun<kBytes>(job, maps[i - i0], job.out + i * job.outStep, j0, j1);
    }
}

// The picture's rows shared among threads: each thread takes the next group of kTileRows rows until none
// is left or the work is stopped, and counts the rows it has made.
struct OrthoRowQueue {
    const OrthoJob& job;
    const int H;
    std::atomic<int64_t> next{0};  // wide: it runs past H by a group for each thread
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};

    // Makes one group of rows; false when none is left or the work is stopped.
    bool TakeOne() {
        if (stop.load())
            return false;
        const int64_t first = next.fetch_add(kTileRows);
        if (first >= H)
            return false;
        const int i = static_cast<int>(first);
        const int last = static_cast<int>(std::min<int64_t>(H, first + kTileRows));
        if (job.photo.bytes == 3)
            ResampleOrthoTiles<3>(job, i, last);
        else
            ResampleOrthoTiles<4>(job, i, last);
        done.fetch_add(last - i);
        done.notify_all();
        return true;
    }
};

// The helper threads, stopped and joined however the work ends.
struct OrthoHelpers {
    OrthoRowQueue& queue;
    std::vector<std::thread> threads;

    OrthoHelpers(OrthoRowQueue& q, int count) : queue(q) {
        for (int n = 0; n < count; ++n) {
            try {
                threads.emplace_back([this] {
                    while (queue.TakeOne()) {
                    }
                });
            } catch (const std::system_error&) {
                break;  // fewer threads: the others take more rows
            }
        }
    }
    ~OrthoHelpers() {
        queue.stop.store(true);
        for (std::thread& t : threads)
            t.join();
    }
};

}  // namespace

QImage ResampleOrtho(const PhotoPixels& photo, const double* homoDS, const OrthoGrid& grid, int W, int H,
                     int threads, const std::function<bool(int rowsDone)>& goOn, int front) {
    if (photo.top == nullptr || photo.width <= 0 || photo.height <= 0 || (photo.bytes != 3 && photo.bytes != 4) ||
        W <= 0 || H <= 0 || homoDS == nullptr)
        return QImage();
    QImage out = LargePicture(W, H, photo.format);
    if (out.isNull())
        return QImage();  // too large to hold
    OrthoJob job{photo, {}, grid, W, out.bits(), out.bytesPerLine(), front > 0 ? 1.0 : front < 0 ? -1.0 : 0.0};
    std::copy(homoDS, homoDS + 8, job.m);

    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A small picture is not worth waking threads for; no thread goes without a group of rows.
    if (int64_t{W} * H < (int64_t{1} << 16))
        threads = 1;
    threads = std::min(threads, H / kTileRows + 1);
    OrthoRowQueue queue{job, H};
    {
        const OrthoHelpers helpers(queue, threads - 1);
        // The calling thread makes rows as well; it asks goOn at each band's start once every row before
        // it is made (they may be made in any order), and stops the helpers when told to.
        const int band = OrthoBandRows(W, H);
        for (int64_t begin = 0; begin < H; begin += band) {
            for (int done = queue.done.load(); done < begin; done = queue.done.load())
                if (!queue.TakeOne())
                    queue.done.wait(done);
            if (goOn && !goOn(static_cast<int>(begin)))
                return QImage();
        }
        while (queue.TakeOne()) {
        }
    }
    return out;
}
