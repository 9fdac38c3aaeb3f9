// Engine bitmaps laid onto a surface through an affine placement, sampled pixel by pixel straight from the
// picture's rows. This is the path of photos in views: a 50-megapixel picture shown at any zoom costs the
// target pixels it covers, because no part of it is copied, converted or stretched beforehand.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "database/qy_dib.h"
#include "platform/dc_internal.h"
#include "platform/dib_rows.h"

// 24-bit pixels are read as 32-bit words with the blue byte lowest.
static_assert(std::endian::native == std::endian::little);

namespace {

// The picture's rows as the sampler reads them: a pixel value 0xAARRGGBB of column c of the row that
// starts at `row`.
struct PictureRows {
    const CQyDib& dib;
    uint32_t palette[256];

    explicit PictureRows(const CQyDib& d) : dib(d) {
        for (int i = 0; i < 256; ++i) {
            const uint8_t* e = d.palette.data() + 4 * i;
            palette[i] = 0xFF000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
        }
    }
    // Row r counted from the top.
    const uint8_t* Row(uint32_t r) const {
        return dib.Row(dib.IsTopDown() ? r : dib.Rows() - 1 - r);
    }
};

template <int Depth>
inline uint32_t Fetch(const PictureRows& p, const uint8_t* row, uint32_t c) {
    if constexpr (Depth == 24) {
        const uint8_t* s = row + size_t{c} * 3;
        return 0xFF000000u | (uint32_t(s[2]) << 16) | (uint32_t(s[1]) << 8) | s[0];
    } else if constexpr (Depth == 32) {
        return reinterpret_cast<const uint32_t*>(row)[c];
    } else if constexpr (Depth == 8) {
        return p.palette[row[c]];
    } else if constexpr (Depth == 4) {
        const uint8_t b = row[c >> 1];
        return p.palette[(c & 1) ? (b & 0x0Fu) : (b >> 4)];
    } else if constexpr (Depth == 1) {
        return p.palette[(row[c >> 3] >> (7 - (c & 7))) & 1u];
    } else {  // 16 bits: five bits each of red, green and blue
        const unsigned v = row[2 * c] | (row[2 * c + 1] << 8);
        const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
    }
}

// How a sampled value meets the target pixel.
enum class Ink { kOpaque, kKeyed, kConstantAlpha, kPremultiplied };

inline uint32_t Blend(uint32_t s, uint32_t d, uint32_t sourceWeight, uint32_t keep) {
    uint32_t r = 0xFF000000u;
    for (int c = 0; c < 24; c += 8) {
        const uint32_t v = (((s >> c) & 0xFFu) * sourceWeight + ((d >> c) & 0xFFu) * keep + 127) / 255;
        r |= std::min<uint32_t>(v, 255) << c;
    }
    return r;
}

template <Ink K>
inline void Put(uint32_t v, uint32_t& out, uint32_t key, uint32_t alpha) {
    if constexpr (K == Ink::kOpaque) {
        out = v | 0xFF000000u;
    } else if constexpr (K == Ink::kKeyed) {
        if ((v & 0x00FFFFFFu) != key)
            out = v | 0xFF000000u;
    } else if constexpr (K == Ink::kConstantAlpha) {
        out = Blend(v, out, alpha, 255 - alpha);
    } else {
        const uint32_t a = v >> 24;
        if (a == 255)
            out = v;
        else if (a != 0 || (v & 0x00FFFFFFu) != 0)
            out = Blend(v, out, 255, 255 - a);
    }
}

// The target pixels to visit: the bounding box of the placement within the painted limit.
struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Inverse of the placement: picture column and row (fractional, from the top-left corner) of a target
// point.
struct Inverse {
    double ox, oy;        // the placement's top-left corner in device coordinates (origin added)
    double ca, cb, ra, rb;  // column = ca * dx + cb * dy, row = ra * dx + rb * dy (dx, dy from the corner)
};

// Axis-parallel placements (also mirrored): a column per target column and a row per target row, so the
// inner loop is a table lookup and a copy. Target rows that show the same picture row as the row above
// them (an enlarged picture) are copied from it when the result does not depend on what was below.
template <int Depth, Ink K>
void DrawAxisParallel(VzDC::Impl& d, const PictureRows& p, const Inverse& m, const Area& a, uint32_t key,
                      uint32_t alpha) {
    const uint32_t w = static_cast<uint32_t>(p.dib.Width()), h = p.dib.Rows();
    std::vector<uint32_t> columns(static_cast<size_t>(a.right - a.left));
    int first = a.right, last = a.left;  // target columns that fall on the picture
    for (int tx = a.left; tx < a.right; ++tx) {
        const double c = std::floor(m.ca * (tx + 0.5 - m.ox));
        if (c >= 0.0 && c < double(w)) {
            columns[size_t(tx - a.left)] = static_cast<uint32_t>(c);
            first = std::min(first, tx);
            last = std::max(last, tx + 1);
        }
    }
    if (first >= last)
        return;
    const uint32_t* col = columns.data() - a.left;
    const PixelRegion& clip = d.s.clip;
    const bool sameRuns = clip.IsUnbounded() || clip.IsRect();  // every row of the area has the same runs
    // 24-bit pixels are read four bytes at a time; only the last pixel of the last row in memory has no
    // byte after it when its row has no padding.
    const uint8_t* lastInMemory = p.dib.Row(p.dib.Rows() - 1);
    const bool tightRows = uint64_t{p.dib.Stride()} < uint64_t{w} * 3 + 1;
    int64_t previousRow = -1;
    const uint32_t* previousOut = nullptr;
    for (int ty = a.top; ty < a.bottom; ++ty) {
        const double r = std::floor(m.rb * (ty + 0.5 - m.oy));
        if (!(r >= 0.0 && r < double(h))) {
            previousRow = -1;
            continue;
        }
        uint32_t* out = d.target.Row(ty);
        if constexpr (K == Ink::kOpaque) {
            if (sameRuns && int64_t(r) == previousRow) {
                clip.ForEachRun(ty, first, last, [&](int x0, int x1) {
                    std::memcpy(out + x0, previousOut + x0, size_t(x1 - x0) * 4);
                });
                previousOut = out;
                continue;
            }
        }
        const uint8_t* row = p.Row(static_cast<uint32_t>(r));
        if constexpr (Depth == 24 && K == Ink::kOpaque) {
            if (!(tightRows && row == lastInMemory)) {
                clip.ForEachRun(ty, first, last, [&](int x0, int x1) {
                    for (int tx = x0; tx < x1; ++tx) {
                        uint32_t v;
                        std::memcpy(&v, row + size_t{col[tx]} * 3, 4);
                        out[tx] = v | 0xFF000000u;
                    }
                });
                previousRow = int64_t(r);
                previousOut = out;
                continue;
            }
        }
        clip.ForEachRun(ty, first, last, [&](int x0, int x1) {
            for (int tx = x0; tx < x1; ++tx)
                Put<K>(Fetch<Depth>(p, row, col[tx]), out[tx], key, alpha);
        });
        previousRow = int64_t(r);
        previousOut = out;
    }
}

constexpr double kOne = 4294967296.0;  // 1 in 32.32 fixed point

// Narrows [lo, hi) to the steps t with 0 <= v0 + t * dv < limit.
inline void InsideSteps(double v0, double dv, double limit, double& lo, double& hi) {
    if (dv == 0.0) {
        if (!(v0 >= 0.0 && v0 < limit))
            hi = lo;
        return;
    }
    double t0 = -v0 / dv, t1 = (limit - v0) / dv;
    if (dv < 0.0)
        std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
}

// Any other placement: the picture position stepped along each run of target pixels. The target is
// walked in small blocks, so that the picture rows a turned and reduced picture reads for one block stay
// in the cache instead of every target row reaching across the whole picture.
template <int Depth, Ink K>
void DrawTurned(VzDC::Impl& d, const PictureRows& p, const Inverse& m, const Area& a, uint32_t key,
                uint32_t alpha) {
    constexpr int kBlockRows = 16, kBlockColumns = 128;
    const double w = double(p.dib.Width()), h = double(p.dib.Rows());
    const int64_t lastColumn = int64_t(p.dib.Width()) - 1, lastRow = int64_t(p.dib.Rows()) - 1;
    // Row r from the top is top + r * step.
    const uint8_t* top = p.Row(0);
    const ptrdiff_t step = p.dib.IsTopDown() ? ptrdiff_t(p.dib.Stride()) : -ptrdiff_t(p.dib.Stride());
    for (int by = a.top; by < a.bottom; by += kBlockRows) {
        const int byEnd = std::min(by + kBlockRows, a.bottom);
        for (int bx = a.left; bx < a.right; bx += kBlockColumns) {
            const int bxEnd = std::min(bx + kBlockColumns, a.right);
            for (int ty = by; ty < byEnd; ++ty) {
                uint32_t* out = d.target.Row(ty);
                const double dy = ty + 0.5 - m.oy;
                d.s.clip.ForEachRun(ty, bx, bxEnd, [&](int x0, int x1) {
                    const double dx = x0 + 0.5 - m.ox;
                    const double c0 = m.ca * dx + m.cb * dy, r0 = m.ra * dx + m.rb * dy;
                    // The pixels of the run whose picture position lies on the picture: no test per pixel.
                    double lo = 0.0, hi = double(x1 - x0);
                    InsideSteps(c0, m.ca, w, lo, hi);
                    InsideSteps(r0, m.ra, h, lo, hi);
                    if (!(lo < hi))
                        return;
                    const int first = x0 + int(std::ceil(lo)), end = x0 + int(std::ceil(hi));
                    // Positions in 32.32 fixed point, stepped by addition.
                    const double t = double(first - x0);
                    int64_t c = int64_t(std::floor((c0 + t * m.ca) * kOne)), r = int64_t(std::floor((r0 + t * m.ra) * kOne));
                    const int64_t dc = int64_t(std::llround(m.ca * kOne)), dr = int64_t(std::llround(m.ra * kOne));
                    // A reduced turned picture reads a new cache line for nearly every pixel: the lines
                    // a few pixels ahead are asked for early, so that their reads overlap.
                    constexpr int kAhead = 40;
                    const int64_t aheadC = kAhead * dc, aheadR = kAhead * dr;
                    const bool prefetch = std::abs(m.ca) + std::abs(m.ra) > 2.0;
                    for (int tx = first; tx < end; ++tx, c += dc, r += dr) {
                        if (prefetch) {
                            const int64_t pc = std::clamp<int64_t>((c + aheadC) >> 32, 0, lastColumn);
                            const int64_t pr = std::clamp<int64_t>((r + aheadR) >> 32, 0, lastRow);
                            __builtin_prefetch(top + ptrdiff_t(pr) * step + pc * Depth / 8);
                        }
                        const uint32_t ci = uint32_t(std::clamp<int64_t>(c >> 32, 0, lastColumn));
                        const uint32_t ri = uint32_t(std::clamp<int64_t>(r >> 32, 0, lastRow));
                        Put<K>(Fetch<Depth>(p, top + ptrdiff_t(ri) * step, ci), out[tx], key, alpha);
                    }
                });
            }
        }
    }
}

template <int Depth, Ink K>
void DrawWith(VzDC::Impl& d, const PictureRows& p, const Inverse& m, const Area& a, bool parallel, uint32_t key,
              uint32_t alpha) {
    if (parallel)
        DrawAxisParallel<Depth, K>(d, p, m, a, key, alpha);
    else
        DrawTurned<Depth, K>(d, p, m, a, key, alpha);
}

template <Ink K>
void DrawDepth(VzDC::Impl& d, const PictureRows& p, const Inverse& m, const Area& a, bool parallel, uint32_t key,
               uint32_t alpha) {
    switch (p.dib.BitCount()) {
    case 1: DrawWith<1, K>(d, p, m, a, parallel, key, alpha); break;
    case 4: DrawWith<4, K>(d, p, m, a, parallel, key, alpha); break;
    case 8: DrawWith<8, K>(d, p, m, a, parallel, key, alpha); break;
    case 16: DrawWith<16, K>(d, p, m, a, parallel, key, alpha); break;
    case 24: DrawWith<24, K>(d, p, m, a, parallel, key, alpha); break;
    default: DrawWith<32, K>(d, p, m, a, parallel, key, alpha); break;
    }
}

}  // namespace

bool VzDC::DrawDibPlaced(const CQyDib& dib, const VzDibPlacement& where) {
    Impl& d = *impl_;
    if (!DibRowsReadable(dib))
        return false;
    const double ox = where.x + d.s.org.x, oy = where.y + d.s.org.y;
    const double ax = where.acrossX, ay = where.acrossY, bx = where.downX, by = where.downY;
    const double det = ax * by - ay * bx;
    if (!std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(det) || det == 0.0)
        return false;
    const double w = double(dib.Width()), h = double(dib.Rows());
    // column = w * (dx * by - dy * bx) / det, row = h * (ax * dy - ay * dx) / det
    const Inverse m{ox, oy, w * by / det, -w * bx / det, -h * ay / det, h * ax / det};
    if (!std::isfinite(m.ca) || !std::isfinite(m.cb) || !std::isfinite(m.ra) || !std::isfinite(m.rb))
        return false;

    const double xs[4] = {ox, ox + ax, ox + bx, ox + ax + bx};
    const double ys[4] = {oy, oy + ay, oy + by, oy + ay + by};
    const VzRect limit = d.Limit();
    const auto clampTo = [](double v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    };
    Area a;
    a.left = clampTo(std::floor(*std::min_element(xs, xs + 4)), limit.left, limit.right);
    a.right = clampTo(std::ceil(*std::max_element(xs, xs + 4)), limit.left, limit.right);
    a.top = clampTo(std::floor(*std::min_element(ys, ys + 4)), limit.top, limit.bottom);
    a.bottom = clampTo(std::ceil(*std::max_element(ys, ys + 4)), limit.top, limit.bottom);
    if (a.left >= a.right || a.top >= a.bottom)
        return true;  // nothing of it in view

    const PictureRows rows(dib);
    const bool parallel = ay == 0.0 && bx == 0.0;
    const uint32_t key = VzBitmap::FromColor(where.transparent) & 0x00FFFFFFu;
    const uint32_t alpha = where.alpha;
    if (where.mode == kDibDrawTransparent)
        DrawDepth<Ink::kKeyed>(d, rows, m, a, parallel, key, alpha);
    else if (where.mode == kDibDrawAlpha)
        DrawDepth<Ink::kConstantAlpha>(d, rows, m, a, parallel, key, alpha);
    else if (dib.BitCount() == 32)
        DrawDepth<Ink::kPremultiplied>(d, rows, m, a, parallel, key, alpha);
    else
        DrawDepth<Ink::kOpaque>(d, rows, m, a, parallel, key, alpha);
    return true;
}
