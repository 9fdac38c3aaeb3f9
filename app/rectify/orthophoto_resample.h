#pragma once

// The orthophoto's pixel loop: every output pixel is a point of the rectified drawing, mapped through the
// homography onto the photo and given the colour of the photo pixel it falls on (rounded down on both
// axes, as PixelPhoto does), white where it falls outside the photo. The mapping runs incrementally along
// each row (one reciprocal a pixel), the photo positions of a run of pixels computed together in the
// processor's widest vector instructions (orthophoto_positions.h), and the rows are shared among the
// machine's cores; every pixel is computed from its own row and column alone, so the picture does not depend
// on the number of threads nor on the instructions.

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>

#include "rectify/orthophoto_positions.h"

// A photo's pixels as the loop reads them. A pixel is `bytes` bytes: 3 or 4 copied as they stand into a
// picture of `format`, whose pixels have the same bytes in the same order; 4 bytes blue, green, red and an
// alpha the colours are premultiplied by (`premultiplied`, the engine's 32-bit records), shown over white,
// the orthophoto's background; or 1 byte, an index into `palette` (256 entries of blue, green, red and an
// unused byte, the engine's 8-bit records). `top` is the first byte of the top row and `step` the byte
// distance from a row to the row below it (negative for a buffer stored bottom row first, as the engine's
// image records are). The point (x, y) of the source drawing lies at column x + width/2, row height/2 − y.
struct PhotoPixels {
    const uint8_t* top = nullptr;
    int64_t step = 0;
    int width = 0;
    int height = 0;
    int bytes = 4;
    QImage::Format format = QImage::Format_RGB32;
    bool premultiplied = false;
    const uint8_t* palette = nullptr;
};

// Where the loop writes its pixels: `top` is the first byte of the top row, `step` the byte distance to the
// row below it (negative for a bitmap stored bottom row first), and a pixel is `bytes` bytes, 3 (blue,
// green, red) or 4 (the photo's own 4 bytes, for a photo of 4 plain bytes only).
struct OrthoTarget {
    uint8_t* top = nullptr;
    int64_t step = 0;
    int bytes = 3;
};

// The pixels of a picture held as RGB32, RGB888 or BGR888, read in place; any other picture has no pixels
// here (top null): convert it to RGB32 first.
PhotoPixels PixelsOf(const QImage& photo);

// Where the output pixels lie in the rectified drawing: pixel (j, i), rows i counted from the top, shows
// the point (x0 + i·vx + j·ux, y0 + i·vy + j·uy).
struct OrthoGrid {
    double x0 = 0, y0 = 0;  // pixel (0, 0)
    double ux = 0, uy = 0;  // one column to the right
    double vx = 0, vy = 0;  // one row down
};

// How a resampling runs and what it tells its caller. The threads take the picture's rows in groups, one
// after another from the top, none waiting for another. goOn, when given, is asked on the calling thread
// whether to go on: once before any row is made (with 0), then about every `everyMs` milliseconds with the
// number of rows made so far, and once every row is made (with H) unless it was just told so; the calling
// thread makes rows as well between its questions. false, the last question's included, stops the work and
// the resampling gives nothing: no group is started after it, and the groups under way (one a thread at
// most) are finished before the resampling returns. While *hold (when given) is true, no group is started:
// the work waits while the caller asks its user whether to stop. threads: how many threads share the rows
// (0 or less: one for each core). front: the sign (1 or −1) the homography's denominator takes at the
// points of the plane in front of the camera; a point where it takes the other sign lies beyond the horizon
// (its ray meets the plane behind the camera) and is white. 0 takes every point as it maps. rowsMade, when
// given, counts the rows made as they are made. level: the instruction set the photo positions are computed
// with (the picture is the same with any).
struct OrthoRun {
    int threads = 0;
    std::function<bool(int rowsDone)> goOn;
    int front = 0;
    std::atomic<int>* rowsMade = nullptr;
    int everyMs = 40;
    const std::atomic<bool>* hold = nullptr;
    OrthoLevel level = OrthoLevel::Widest;
};

// Writes the W × H picture of grid through homoDS (8 coefficients, rectified drawing → source drawing) from
// photo into out. False when stopped, or when W or H is not positive, the photo has no pixels or out cannot
// take them (4 bytes a pixel from a photo of 4 plain bytes only).
bool ResampleOrthoInto(const PhotoPixels& photo, const double* homoDS, const OrthoGrid& grid, const OrthoTarget& out,
                       int W, int H, const OrthoRun& run);

// The same into a new picture, of the photo's format for a photo of 3 or 4 plain bytes, else of blue, green,
// red bytes (BGR888). A null picture when stopped, when W or H is not positive, the photo has no pixels, or
// the picture cannot be held.
QImage ResampleOrtho(const PhotoPixels& photo, const double* homoDS, const OrthoGrid& grid, int W, int H,
                     int threads = 0, const std::function<bool(int rowsDone)>& goOn = {}, int front = 0);

// How many rows a thread takes at a time in a picture W pixels wide: 32, fewer in a picture so wide that
// 32 rows would hold more than about half a million pixels (a few milliseconds of one core's work, all a
// stop waits for), at least one.
int OrthoGroupRows(int W);

// A W × H picture of format, uninitialised. A large one (4 MB and more) lies on huge pages where the system
// offers them (2 MB pages: far fewer page faults and address translation misses while a loop writes or
// reads it in one pass); the picture frees its memory when it goes. A null picture when it cannot be held.
QImage LargePicture(int W, int H, QImage::Format format);
