#pragma once

// Where the orthophoto's pixels are read in the photo: the photo pixel of each output pixel of a run along
// a row, computed a few pixels at a time in the widest vector instructions the processor has (chosen when
// the program runs: the same program runs on any x86-64 processor, and is built on others with the plain
// instructions alone). Every instruction set gives exactly the same positions: the same operations in the
// same order on each pixel, none fused into another (a fused multiply-add rounds once where a multiply then
// an add round twice).

#include <cstdint>

// One output row as the loop sees it: the photo column is (c0 + j·c1) / (d0 + j·d1) and the photo row
// (r0 + j·r1) / (d0 + j·d1) for column j, both continuous from the photo's top left corner.
struct OrthoRowMap {
    double c0, c1, r0, r1, d0, d1;
};

// The photo as the positions need it: its width and height in pixels, the sign (1 or −1) the denominator
// takes in front of the camera (0: any), the byte distance from a row to the row below and the bytes of a
// pixel.
struct OrthoPhotoShape {
    double width, height, front;
    int64_t step;
    int bytes;
};

// The offset given to an output pixel whose point has no photo pixel: it is white.
inline constexpr int64_t kOrthoOutside = INT64_MIN;

// The photo pixel of column t (a whole number) of the row k, one pixel at a time: the byte offset of the
// pixel from the photo's top left pixel, or kOrthoOutside. In this order: inv = 1 / (d0 + t·d1), c = (c0 +
// t·c1)·inv, r = (r0 + t·r1)·inv. A point is inside when it is tested so (a NaN or an infinite point, from a
// row that crosses the line the homography sends to infinity, is outside), and so is a point beyond the
// horizon (its denominator's sign not that of the points in front: its ray meets the plane behind the
// camera); inside, truncation rounds down. The sources that use it are compiled with -ffp-contract=off.
inline int64_t OrthoPosition(const OrthoRowMap& k, const OrthoPhotoShape& photo, double t) {
    const double inv = 1.0 / (k.d0 + t * k.d1);
    const double c = (k.c0 + t * k.c1) * inv, r = (k.r0 + t * k.r1) * inv;
    if (c >= 0 && r >= 0 && c < photo.width && r < photo.height && inv * photo.front >= 0)
        return static_cast<int>(r) * photo.step + static_cast<int64_t>(static_cast<int>(c)) * photo.bytes;
    return kOrthoOutside;
}

// The instruction sets the positions are computed with: the plain ones (one pixel at a time, in the
// instructions every processor has), AVX2 (four pixels at a time), AVX-512 (eight); Widest: the widest this
// processor runs.
enum class OrthoLevel { Widest, Plain, Avx2, Avx512 };

// Whether this processor (and this build) runs the level.
bool OrthoLevelRuns(OrthoLevel level);

// The level that runs for level: the widest the processor runs for Widest and for a level it does not run.
OrthoLevel OrthoLevelUsed(OrthoLevel level);

// The photo pixels of columns j0 to j0 + n − 1 of the row k, as OrthoPosition gives them: at[m] for column
// j0 + m.
using OrthoPositionsFn = void (*)(const OrthoRowMap& k, const OrthoPhotoShape& photo, int j0, int n, int64_t* at);

// The function of the level that runs for level.
OrthoPositionsFn OrthoPositionsFor(OrthoLevel level);
