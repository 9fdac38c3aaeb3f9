#include "rectify/orthophoto_resample.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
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

// The most rows a thread takes at a time, made in tiles of kTileColumns columns.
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

int OrthoGroupRows(int W) {
    return static_cast<int>(std::clamp<int64_t>((int64_t{1} << 19) / std::max(1, W), 1, kTileRows));
}

namespace {

struct OrthoJob {
    PhotoPixels photo;
    double m[8];
    OrthoGrid grid;
    int W;
    OrthoTarget out;
    OrthoPhotoShape shape;
    OrthoPositionsFn positions;  // null: one pixel at a time, each read as soon as it is found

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

// How a photo pixel becomes an output pixel: its bytes copied, a premultiplied pixel laid over white, or a
// palette entry.
enum class PixelKind { Copy, OverWhite, Palette };

template <PixelKind kKind, int kOut>
inline void PutPixel(const uint8_t* in, const uint8_t* palette, uint8_t* out) {
    if constexpr (kKind == PixelKind::Copy) {
        std::memcpy(out, in, kOut);
    } else {
        if constexpr (kKind == PixelKind::OverWhite) {
            // A premultiplied colour c·a/255 over white: c·a/255 + 255 − a.
            const int clear = 255 - in[3];
            out[0] = static_cast<uint8_t>(std::min(255, in[0] + clear));
            out[1] = static_cast<uint8_t>(std::min(255, in[1] + clear));
            out[2] = static_cast<uint8_t>(std::min(255, in[2] + clear));
        } else {
            std::memcpy(out, palette + 4 * in[0], 3);
        }
        if constexpr (kOut == 4)
            out[3] = 255;
    }
}

// Columns j0 to j1 − 1 (at most kTileColumns) of one row, for photo pixels of kIn bytes made into output
// pixels of kOut bytes: their photo pixels found a run at a time in vector instructions, then read, or each
// found and read in turn.
template <PixelKind kKind, int kIn, int kOut>
void ResampleOrthoRun(const OrthoJob& job, const OrthoRowMap& k, uint8_t* out, int j0, int j1) {
    const uint8_t* const top = job.photo.top;
    const uint8_t* const palette = job.photo.palette;
    out += static_cast<int64_t>(j0) * kOut;
    auto put = [&](int64_t at) {
        if (at != kOrthoOutside)
            PutPixel<kKind, kOut>(top + at, palette, out);
        else
            std::memset(out, 255, kOut);
        out += kOut;
    };
    if (job.positions != nullptr) {
        int64_t at[kTileColumns];
        job.positions(k, job.shape, j0, j1 - j0, at);
        for (int m = 0; m < j1 - j0; ++m)
            put(at[m]);
    } else {
        double t = j0;
        for (int j = j0; j < j1; ++j, t += 1.0)
            put(OrthoPosition(k, job.shape, t));
    }
}

// Rows i0 to i1 − 1 (at most kTileRows), in tiles of kTileColumns columns: a tile's photo pixels lie close
// together, so that they stay in the cache while the tile is made, whatever the homography's turn.
template <PixelKind kKind, int kIn, int kOut>
void ResampleOrthoTiles(const OrthoJob& job, int i0, int i1) {
    OrthoRowMap maps[kTileRows];
    for (int i = i0; i < i1; ++i)
        maps[i - i0] = job.Row(i);
    for (int j0 = 0; j0 < job.W; j0 += kTileColumns) {
        const int j1 = std::min(job.W, j0 + kTileColumns);
        for (int i = i0; i < i1; ++i)
            ResampleOrthoRun<kKind, kIn, kOut>(job, maps[i - i0], job.out.top + i * job.out.step, j0, j1);
    }
}

using TilesFn = void (*)(const OrthoJob& job, int i0, int i1);

// The loop for a photo's pixels and the output's bytes; null for a pair it does not make.
TilesFn TilesFor(const PhotoPixels& photo, int outBytes) {
    if (outBytes != 3 && outBytes != 4)
        return nullptr;
    const bool four = outBytes == 4;
    if (photo.bytes == 1 && photo.palette != nullptr)
        return four ? ResampleOrthoTiles<PixelKind::Palette, 1, 4> : ResampleOrthoTiles<PixelKind::Palette, 1, 3>;
    if (photo.bytes == 4 && photo.premultiplied)
        return four ? ResampleOrthoTiles<PixelKind::OverWhite, 4, 4> : ResampleOrthoTiles<PixelKind::OverWhite, 4, 3>;
    if (photo.bytes == 4)
        return four ? ResampleOrthoTiles<PixelKind::Copy, 4, 4> : ResampleOrthoTiles<PixelKind::Copy, 4, 3>;
    if (photo.bytes == 3 && !four)
        return ResampleOrthoTiles<PixelKind::Copy, 3, 3>;
    return nullptr;
}

// The picture's rows shared among threads: each thread takes the next group of rows until none is left or
// the work is stopped, and counts the rows it has made; the thread that makes the last rows tells whoever
// waits for the end.
struct OrthoRowQueue {
    OrthoRowQueue(const OrthoJob& j, TilesFn t, int h, int g, const OrthoRun& run)
        : job(j), tiles(t), H(h), group(g), hold(run.hold), rowsMade(run.rowsMade) {}

    const OrthoJob& job;
    const TilesFn tiles;
    const int H;
    const int group;
    const std::atomic<bool>* const hold;
    std::atomic<int>* const rowsMade;
    std::atomic<int64_t> next{0};  // wide: it runs past H
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;

    bool Held() const { return hold != nullptr && hold->load(std::memory_order_relaxed); }
    bool Finished() const { return done.load() >= H; }

    // Makes the next group of rows; false when none is left or the work is stopped.
    bool TakeOne() {
        if (stop.load(std::memory_order_relaxed))
            return false;
        const int64_t first = next.fetch_add(group);
        if (first >= H)
            return false;
        const int i = static_cast<int>(first);
        const int last = static_cast<int>(std::min<int64_t>(first + group, H));
        tiles(job, i, last);
        if (rowsMade != nullptr)
            rowsMade->fetch_add(last - i);
        if (done.fetch_add(last - i) + (last - i) >= H) {
            const std::lock_guard<std::mutex> lock(mutex);
            finished.notify_all();
        }
        return true;
    }
    // A helper's work: groups until none is left or the work is stopped, none started while held.
    void Work() {
        for (;;) {
            while (Held() && !stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!TakeOne())
                return;
        }
    }
    // Waits until every row is made, or until `until` at the latest.
    void WaitUntil(std::chrono::steady_clock::time_point until) {
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait_until(lock, until, [this] { return Finished(); });
    }
};

// The helper threads, stopped and joined however the work ends (the groups under way are finished).
struct OrthoHelpers {
    OrthoRowQueue& queue;
    std::vector<std::thread> threads;

    OrthoHelpers(OrthoRowQueue& q, int count) : queue(q) {
        for (int n = 0; n < count; ++n) {
            try {
                threads.emplace_back([this] { queue.Work(); });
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

bool ResampleOrthoInto(const PhotoPixels& photo, const double* homoDS, const OrthoGrid& grid, const OrthoTarget& out,
                       int W, int H, const OrthoRun& run) {
    if (photo.top == nullptr || photo.width <= 0 || photo.height <= 0 || W <= 0 || H <= 0 || homoDS == nullptr ||
        out.top == nullptr)
        return false;
    const TilesFn tiles = TilesFor(photo, out.bytes);
    if (tiles == nullptr)
        return false;
    const OrthoPhotoShape shape{static_cast<double>(photo.width), static_cast<double>(photo.height),
                                run.front > 0 ? 1.0 : run.front < 0 ? -1.0 : 0.0, photo.step, photo.bytes};
    const OrthoLevel level = OrthoLevelUsed(run.level);
    OrthoJob job{photo, {}, grid, W, out, shape, level == OrthoLevel::Plain ? nullptr : OrthoPositionsFor(level)};
    std::copy(homoDS, homoDS + 8, job.m);

    int threads = run.threads;
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A small picture is not worth waking threads for; no thread goes without a group of rows.
    if (int64_t{W} * H < (int64_t{1} << 16))
        threads = 1;
    const int group = OrthoGroupRows(W);
    threads = static_cast<int>(std::min<int64_t>(threads, (int64_t{H} + group - 1) / group));
    if (run.goOn && !run.goOn(0))
        return false;
    OrthoRowQueue queue(job, tiles, H, group, run);
    const OrthoHelpers helpers(queue, threads - 1);
    // The calling thread makes groups of rows too, and asks goOn between them when it is due; with every
    // group taken, it waits for the last ones (and goes on asking while it waits).
    using Clock = std::chrono::steady_clock;
    const auto every = std::chrono::milliseconds(std::max(0, run.everyMs));
    auto due = Clock::now() + every;
    int told = 0;
    for (;;) {
        if (queue.Held()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else if (!queue.TakeOne()) {
            // Every row made: asked a last time with the whole picture, unless it was just told so.
            if (queue.Finished())
                return !run.goOn || told >= H || run.goOn(H);
            queue.WaitUntil(run.goOn ? due : Clock::now() + std::chrono::seconds(1));
        }
        if (run.goOn && Clock::now() >= due) {
            told = queue.done.load();
            if (!run.goOn(told)) {
                queue.stop.store(true);
                return false;
            }
            due = Clock::now() + every;
        }
    }
}

QImage ResampleOrtho(const PhotoPixels& photo, const double* homoDS, const OrthoGrid& grid, int W, int H,
                     int threads, const std::function<bool(int rowsDone)>& goOn, int front) {
    if (photo.top == nullptr || W <= 0 || H <= 0 || homoDS == nullptr)
        return QImage();
    const bool plain = !photo.premultiplied && photo.palette == nullptr && (photo.bytes == 3 || photo.bytes == 4);
    QImage out = LargePicture(W, H, plain ? photo.format : QImage::Format_BGR888);
    if (out.isNull())
        return QImage();  // too large to hold
    OrthoRun run;
    run.threads = threads;
    run.goOn = goOn;
    run.front = front;
    const OrthoTarget target{out.bits(), out.bytesPerLine(), plain ? photo.bytes : 3};
    return ResampleOrthoInto(photo, homoDS, grid, target, W, H, run) ? out : QImage();
}
