// The photo record's pixel operations: resampling the photo through a point mapping into a second engine
// image of the same size (nearest pixel), the extent of the mapped photo, and filling the image with one
// colour.
//
// Pixel buffers are those of the engine's image records: rows one after the other, each padded to a multiple
// of 4 bytes; pixel (column c, row r) starts at byte r × stride + c × (bits per pixel div 8).

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "api/vizenta_ids.h"
#include "rectify/image_pixels.h"
#include "rectify/homography.h"
#include "rectify/photo.h"

namespace {

struct Resampling {
    const uint8_t* source;
    uint8_t* dest;
    int64_t stride;
    int width;
    int height;
    int w2;  // half sizes: the centred coordinates of column c, row r are (c - w2, r - h2)
    int h2;
    TTransformFunc trans;
    const double* homography;  // the active homography's coefficients when trans maps through it, else null
};

// The loop over the destination pixels, for kLen bytes per pixel (0: the run-time count len), so that the
// copies of the common depths are single moves. With kDirect the active homography is applied in the loop
// rather than through the mapping function: the same points, without a call per pixel. The progress box
// moves once per row, to the number of pixels done.
template <int kLen, bool kDirect>
void ResampleRows(const Resampling& job, int len) {
    const int n = kLen > 0 ? kLen : len;
    const double w2 = job.w2;
    const double h2 = job.h2;
    const double none = std::numeric_limits<double>::quiet_NaN();
    const int cols = 2 * job.w2;
    const int64_t total = int64_t{cols} * 2 * job.h2;
    // Local copies: the byte stores below may alias anything reached through job, which would make the
    // compiler read every value of it again for each pixel.
    const uint8_t* const source = job.source;
    const int64_t stride = job.stride;
    const int width = job.width, height = job.height;
    double h[8] = {};
    if constexpr (kDirect)
        std::copy(job.homography, job.homography + 8, h);
    for (int r = 0; r < 2 * job.h2; ++r) {
        uint8_t* d = job.dest + r * stride;
        const double y = r - job.h2;
        for (int c = 0; c < cols; ++c, d += n) {
            // A mapping that writes nothing leaves the point outside the photo.
            double x1 = none;
            double y1 = none;
            if constexpr (kDirect) {
                HomoMap(h, c - w2, y, x1, y1);
            } else {
                double z1 = 0.0;
                job.trans(c - w2, y, 0.0, &x1, &y1, &z1, 0);
            }
            // Tested as "inside" so that a NaN counts as outside.
            if (!(x1 >= -w2 && x1 <= w2 && y1 >= -h2 && y1 <= h2)) {
                std::memset(d, 255, static_cast<size_t>(n));
                continue;
            }
            // Both sums are at least 0.5 here: truncation rounds to the nearest pixel.
            const int xs = static_cast<int>(x1 + 0.5 + w2);
            const int ys = static_cast<int>(y1 + 0.5 + h2);
            if (xs < width && ys < height)
                std::memcpy(d, source + ys * stride + int64_t{xs} * n, static_cast<size_t>(n));
        }
        vzProgressSetPos(static_cast<int>(std::min<int64_t>(int64_t{cols} * (r + 1), std::min<int64_t>(total, INT_MAX))));
    }
}

template <int kLen>
void ResampleRows(const Resampling& job, int len) {
    if (job.homography != nullptr)
        ResampleRows<kLen, true>(job, len);
    else
        ResampleRows<kLen, false>(job, len);
}

// A coordinate turned into an int by truncation toward zero, held inside the int range.
int TruncToInt(double v) {
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(v);
}

}  // namespace

BOOL cImage::Homographie(HANDLE hImageDest, TTransformFunc Trans, BOOL Centre) {
    const PixelBuffer src = BufferOf(hTab);
    const PixelBuffer dst = BufferOf(hImageDest);
    // Only a destination laid out as the photo can be written: any other would be written past its end.
    if (src.bits == nullptr || dst.bits == nullptr || Trans == nullptr || dst.width != src.width ||
        dst.height != src.height || dst.bitCount != src.bitCount)
        return 1;

    const int w2 = Centre ? src.width / 2 : 0;
    const int h2 = Centre ? src.height / 2 : 0;
    const int bLen = src.bitCount / 8;

    vzProgressSetText(u"Calcul de l'Orthophoto");
    vzProgressSetPos(0);
    const int64_t pixels = int64_t{src.width} * src.height;
    vzProgressStart(0, static_cast<int>(std::min<int64_t>(pixels, INT_MAX)));

    // The mapping through the active homography is done in the loop itself.
    const double* direct = Trans == HOMOTransCoord && gHomo != nullptr ? gHomo->Mr : nullptr;
    const Resampling job{src.bits, dst.bits, src.stride, src.width, src.height, w2, h2, Trans, direct};
    switch (bLen) {
    case 1:
        ResampleRows<1>(job, 1);
        break;
    case 3:
        ResampleRows<3>(job, 3);
        break;
    case 4:
        ResampleRows<4>(job, 4);
        break;
    default:
        ResampleRows<0>(job, bLen);  // 2 bytes; none for 1- and 4-bit images
        break;
    }
    return 1;
}

BOOL cImage::CalculEtendue(TTransformFunc Trans, BOOL Centre, int& xmin, int& ymin, int& xmax, int& ymax) {
    xmin = ymin = xmax = ymax = 0;
    if (Trans == nullptr)
        return 0;
    const double w2 = Centre ? GetWPix() / 2 : 0;
    const double h2 = Centre ? GetHPix() / 2 : 0;
    const double corners[4][2] = {{-w2, -h2}, {-w2, h2}, {w2, h2}, {w2, -h2}};
    double lowX = 0.0, lowY = 0.0, highX = 0.0, highY = 0.0;
    for (int k = 0; k < 4; ++k) {
        double x = std::numeric_limits<double>::quiet_NaN();
        double y = x;
        double z = 0.0;
        Trans(corners[k][0], corners[k][1], 0.0, &x, &y, &z, 0);
        if (!std::isfinite(x) || !std::isfinite(y))
            return 0;  // a corner without an image: the extent has no bound
        x += 0.5 + w2;
        y += 0.5 + h2;
        lowX = k == 0 ? x : std::min(lowX, x);
        lowY = k == 0 ? y : std::min(lowY, y);
        highX = k == 0 ? x : std::max(highX, x);
        highY = k == 0 ? y : std::max(highY, y);
    }
    xmin = TruncToInt(lowX);
    ymin = TruncToInt(lowY);
    xmax = TruncToInt(highX);
    ymax = TruncToInt(highY);
    return 1;
}

void cImage::Fill(int RValue, int GValue, int BValue) {
    const int w = GetWPix();
    const int h = GetHPix();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            vzImageSetPixelRGB(hTab, x, y, RValue, GValue, BValue);
}

FIBITMAP* cImage::Resize(int /*Width*/, int /*Height*/, int /*Col*/) { return nullptr; }
