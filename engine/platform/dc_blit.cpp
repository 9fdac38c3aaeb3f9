#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "database/qy_dib.h"
#include "platform/dc_internal.h"
#include "platform/dib_rows.h"

namespace {

// Ternary raster operation: bit (4 p + 2 s + d) of the operation's code gives the result for the pattern,
// source and destination bits p, s, d; the result is opaque.
uint32_t ApplyRop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (int k = 0; k < 8; ++k) {
        if (!(code & (1u << k)))
            continue;
        r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    return (r & 0x00FFFFFFu) | 0xFF000000u;
}

bool RopUsesSource(uint8_t code) {
    return ((code >> 2) & 0x33u) != (code & 0x33u);
}

// The source pixels that make one target pixel along one axis, with weights in 1/65536.
struct AxisTaps {
    std::vector<int> start;  // per target pixel: first tap, and start[i + 1] - start[i] taps
    std::vector<int> index;
    std::vector<uint32_t> weight;
};

// Taps for the target pixels first .. first + count - 1 of a target run of `dst` pixels that shows the
// source pixels origin .. origin + src - 1 (mirrored when `flip`), of a source `extent` pixels long.
// Nearest: the source pixel under the target pixel's centre. Smooth: enlarging interpolates between the
// two nearest source pixels, reducing averages the source pixels under the target pixel by their area.
AxisTaps MakeTaps(int64_t first, int count, int64_t dst, int64_t src, int64_t origin, bool flip, bool smooth,
                  int extent) {
    AxisTaps t;
    t.start.reserve(static_cast<size_t>(count) + 1);
    const int64_t lo = std::max<int64_t>(origin, 0), hi = std::min<int64_t>(origin + src, extent);
    for (int n = 0; n < count; ++n) {
        t.start.push_back(static_cast<int>(t.index.size()));
        int64_t i = first + n;
        if (flip)
            i = dst - 1 - i;
        if (lo >= hi)
            continue;
        if (!smooth) {
            const int64_t s = origin + static_cast<int64_t>(static_cast<__int128>(2 * i + 1) * src / (2 * dst));
            if (s >= 0 && s < extent) {
                t.index.push_back(static_cast<int>(s));
                t.weight.push_back(65536);
            }
            continue;
        }
        const double scale = static_cast<double>(src) / static_cast<double>(dst);
        if (scale <= 1.0) {
            const double c = (i + 0.5) * scale - 0.5;
            const int64_t a = static_cast<int64_t>(std::floor(c));
            const double f = c - static_cast<double>(a);
            const int64_t s0 = std::clamp<int64_t>(origin + a, lo, hi - 1);
            const int64_t s1 = std::clamp<int64_t>(origin + a + 1, lo, hi - 1);
            const uint32_t w1 = static_cast<uint32_t>(f * 65536.0 + 0.5);
            t.index.push_back(static_cast<int>(s0));
            t.weight.push_back(65536 - w1);
            t.index.push_back(static_cast<int>(s1));
            t.weight.push_back(w1);
            continue;
        }
        // The source pixels under the target pixel that exist, weighted by how much of it they cover.
        const double u0 = i * scale, u1 = (i + 1) * scale;
        const int64_t k0 = std::max<int64_t>(static_cast<int64_t>(std::floor(u0)), lo - origin);
        const int64_t k1 = std::min<int64_t>(static_cast<int64_t>(std::ceil(u1)), hi - origin);
        double covered = 0;
        for (int64_t k = k0; k < k1; ++k)
            covered += std::min<double>(k + 1, u1) - std::max<double>(k, u0);
        if (covered <= 0)
            continue;
        uint32_t total = 0;
        for (int64_t k = k0; k < k1; ++k) {
            const double overlap = std::min<double>(k + 1, u1) - std::max<double>(k, u0);
            if (overlap <= 0)
                continue;
            const uint32_t w = static_cast<uint32_t>(overlap / covered * 65536.0 + 0.5);
            t.index.push_back(static_cast<int>(origin + k));
            t.weight.push_back(w);
            total += w;
        }
        if (total != 65536 && !t.weight.empty())
            t.weight.back() += 65536 - total;  // rounding: the weights add up to one
    }
    t.start.push_back(static_cast<int>(t.index.size()));
    return t;
}

// A transfer from a source rectangle to a target rectangle (device pixels, sizes may differ and be
// negative to mirror).
struct Transfer {
    int x, y, width, height;
    int sx, sy, sw, sh;
};

}  // namespace

namespace {

// Source pixels row by row: a bitmap's own rows.
class BitmapRows {
public:
    explicit BitmapRows(const VzBitmap& b) : b_(b) {}
    int Width() const { return b_.Width(); }
    int Height() const { return b_.Height(); }
    const uint32_t* Row(int y) { return b_.Row(y); }
    void Keep(const int*, const int*) {}

private:
    const VzBitmap& b_;
};

// Source pixels row by row: an engine bitmap's rows, converted as they are needed and kept while the
// target rows that use them are drawn, so a large picture is never copied whole.
class DibRows {
public:
    explicit DibRows(const CQyDib& dib) : dib_(dib) {}
    int Width() const { return dib_.Width(); }
    int Height() const { return static_cast<int>(dib_.Rows()); }
    const uint32_t* Row(int y) {
        for (const Cached& c : cache_)
            if (c.y == y)
                return c.pixels.data();
        Cached c{y, std::vector<uint32_t>(static_cast<size_t>(Width()))};
        ReadDibRow(dib_, y, c.pixels.data());
        for (uint32_t& v : c.pixels)
            v |= 0xFF000000u;  // drawn opaque, as the surface draws
        cache_.push_back(std::move(c));
        return cache_.back().pixels.data();
    }
    // Forgets the rows other than those listed.
    void Keep(const int* first, const int* last) {
        std::erase_if(cache_, [&](const Cached& c) { return std::find(first, last, c.y) == last; });
    }

private:
    struct Cached {
        int y;
        std::vector<uint32_t> pixels;
    };
    const CQyDib& dib_;
    std::vector<Cached> cache_;
};

// Calls op(sourceValue, targetPixel, x, y) for every target pixel of the transfer that can be painted and
// has source pixels; the source value is the sampled colour (32 bits).
template <class Source, class Op>
void RunTransfer(VzDC::Impl& d, const Transfer& t, Source& source, bool smooth, bool needSource, Op op) {
    if (t.width == 0 || t.height == 0 || (needSource && (t.sw == 0 || t.sh == 0)))
        return;
    const int64_t sx = std::min<int64_t>(t.sx, int64_t(t.sx) + t.sw), sy = std::min<int64_t>(t.sy, int64_t(t.sy) + t.sh);
    const int64_t sw = std::abs(int64_t(t.sw)), sh = std::abs(int64_t(t.sh));
    const int64_t left = std::min<int64_t>(t.x, int64_t(t.x) + t.width);
    const int64_t top = std::min<int64_t>(t.y, int64_t(t.y) + t.height);
    const int64_t w = std::abs(int64_t(t.width)), h = std::abs(int64_t(t.height));
    const VzRect limit = d.Limit();
    const int vl = static_cast<int>(std::max<int64_t>(left, limit.left));
    const int vr = static_cast<int>(std::min<int64_t>(left + w, limit.right));
    const int vt = static_cast<int>(std::max<int64_t>(top, limit.top));
    const int vb = static_cast<int>(std::min<int64_t>(top + h, limit.bottom));
    if (vl >= vr || vt >= vb)
        return;
    const bool flipX = (t.width < 0) != (t.sw < 0), flipY = (t.height < 0) != (t.sh < 0);
    AxisTaps cols, rows;
    if (needSource) {
        cols = MakeTaps(vl - left, vr - vl, w, sw, sx, flipX, smooth && sw != w, source.Width());
        rows = MakeTaps(vt - top, vb - vt, h, sh, sy, flipY, smooth && sh != h, source.Height());
    }
    for (int ty = vt; ty < vb; ++ty) {
        const size_t ry = static_cast<size_t>(ty - vt);
        const int r0 = needSource ? rows.start[ry] : 0, r1 = needSource ? rows.start[ry + 1] : 1;
        if (r0 == r1)
            continue;
        if (needSource)
            source.Keep(rows.index.data() + r0, rows.index.data() + r1);
        uint32_t* out = d.target.Row(ty);
        d.s.clip.ForEachRun(ty, vl, vr, [&](int a, int b) {
            for (int tx = a; tx < b; ++tx) {
                if (!needSource) {
                    op(0u, out[tx], tx, ty);
                    continue;
                }
                const size_t rx = static_cast<size_t>(tx - vl);
                const int c0 = cols.start[rx], c1 = cols.start[rx + 1];
                if (c0 == c1)
                    continue;
                uint32_t value;
                if (c1 - c0 == 1 && r1 - r0 == 1) {
                    value = source.Row(rows.index[static_cast<size_t>(r0)])[cols.index[static_cast<size_t>(c0)]];
                } else {
                    uint64_t acc[4] = {0, 0, 0, 0};
                    for (int i = r0; i < r1; ++i) {
                        const uint32_t* srow = source.Row(rows.index[static_cast<size_t>(i)]);
                        const uint64_t wy = rows.weight[static_cast<size_t>(i)];
                        for (int j = c0; j < c1; ++j) {
                            const uint64_t wgt = wy * cols.weight[static_cast<size_t>(j)];
                            const uint32_t v = srow[cols.index[static_cast<size_t>(j)]];
                            for (int c = 0; c < 4; ++c)
                                acc[c] += wgt * ((v >> (8 * c)) & 0xFFu);
                        }
                    }
                    value = 0;
                    for (int c = 0; c < 4; ++c)
                        value |= static_cast<uint32_t>(std::min<uint64_t>((acc[c] + (1ull << 31)) >> 32, 255)) << (8 * c);
                }
                op(value, out[tx], tx, ty);
            }
        });
    }
}

// A transfer from a bitmap; a source that is the target itself is read from a copy of the part it
// needs, so overlapping rectangles copy correctly.
template <class Op>
void TransferBitmap(VzDC::Impl& d, Transfer t, const VzBitmap& source, bool smooth, bool needSource, Op op) {
    if (!needSource || &source != &d.target) {
        BitmapRows rows(source);
        RunTransfer(d, t, rows, smooth, needSource, op);
        return;
    }
    const int64_t sx = std::min<int64_t>(t.sx, int64_t(t.sx) + t.sw), sy = std::min<int64_t>(t.sy, int64_t(t.sy) + t.sh);
    const int cl = static_cast<int>(std::max<int64_t>(sx, 0)), ct = static_cast<int>(std::max<int64_t>(sy, 0));
    const int cr = static_cast<int>(std::min<int64_t>(sx + std::abs(int64_t(t.sw)), source.Width()));
    const int cb = static_cast<int>(std::min<int64_t>(sy + std::abs(int64_t(t.sh)), source.Height()));
    if (cl >= cr || ct >= cb)
        return;
    VzBitmap copy(cr - cl, cb - ct);
    for (int y = ct; y < cb; ++y)
        std::copy(source.Row(y) + cl, source.Row(y) + cr, copy.Row(y - ct));
    t.sx -= cl;
    t.sy -= ct;
    BitmapRows rows(copy);
    RunTransfer(d, t, rows, smooth, needSource, op);
}

}  // namespace

bool VzDC::BitBlt(int x, int y, int width, int height, const VzBitmap& source, int sx, int sy, uint32_t rop) {
    return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

namespace {

// Runs a transfer with the pixel operation of a ternary raster operation: run(op) with op(source value,
// target pixel, x, y). The pattern is the surface's brush (hatch gaps in the background colour).
template <class Run>
void WithRop3(VzDC::Impl& d, uint32_t rop, Run&& run) {
    const uint8_t code = static_cast<uint8_t>(rop >> 16);
    const DcInk brush = d.BrushInk(d.s.brush, R2_COPYPEN);
    const uint32_t back = VzBitmap::FromColor(d.s.bkColor);
    const bool noBrush = d.s.brush.style == BS_NULL;
    if (rop == SRCCOPY) {
        run([](uint32_t s, uint32_t& out, int, int) { out = s; });
        return;
    }
    run([&](uint32_t s, uint32_t& out, int px, int py) {
        uint32_t pattern = brush.color;
        if (noBrush)
            pattern = 0xFF000000u;
        else if (brush.hatch >= 0 && !HatchHasLine(brush.hatch, px, py))
            pattern = back;
        out = ApplyRop3(code, pattern, s, out);
    });
}

}  // namespace

bool VzDC::StretchBlt(int x, int y, int width, int height, const VzBitmap& source, int sx, int sy, int sw, int sh,
                      uint32_t rop) {
    Impl& d = *impl_;
    const bool needSource = RopUsesSource(static_cast<uint8_t>(rop >> 16));
    if (needSource && source.IsEmpty())
        return false;
    const Transfer t{d.DevPixelX(x), d.DevPixelY(y), width, height, sx, sy, sw, sh};
    const bool smooth = d.s.stretchMode == HALFTONE;
    WithRop3(d, rop, [&](auto op) { TransferBitmap(d, t, source, smooth, needSource, op); });
    return true;
}

bool VzDC::TransparentBlt(int x, int y, int width, int height, const VzBitmap& source, int sx, int sy, int sw,
                          int sh, COLORREF transparent) {
    Impl& d = *impl_;
    if (source.IsEmpty() || width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return false;
    const uint32_t key = VzBitmap::FromColor(transparent) & 0x00FFFFFFu;
    const Transfer t{d.DevPixelX(x), d.DevPixelY(y), width, height, sx, sy, sw, sh};
    TransferBitmap(d, t, source, false, true, [key](uint32_t s, uint32_t& out, int, int) {
        if ((s & 0x00FFFFFFu) != key)
            out = s | 0xFF000000u;
    });
    return true;
}

bool VzDC::AlphaBlend(int x, int y, int width, int height, const VzBitmap& source, int sx, int sy, int sw, int sh,
                      uint8_t constantAlpha, bool perPixelAlpha) {
    Impl& d = *impl_;
    if (source.IsEmpty() || width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return false;
    const Transfer t{d.DevPixelX(x), d.DevPixelY(y), width, height, sx, sy, sw, sh};
    const uint32_t ca = constantAlpha;
    TransferBitmap(d, t, source, d.s.stretchMode == HALFTONE, true, [&](uint32_t s, uint32_t& out, int, int) {
        // The source weighted by the constant alpha; the target keeps what the (weighted) source alpha
        // leaves. Per-pixel sources are premultiplied.
        const uint32_t sa = perPixelAlpha ? ((s >> 24) * ca + 127) / 255 : ca;
        uint32_t r = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t sc = (s >> (8 * c)) & 0xFFu, dc = (out >> (8 * c)) & 0xFFu;
            const uint32_t v = (sc * ca + dc * (255 - sa) + 127) / 255;
            r |= std::min<uint32_t>(v, 255) << (8 * c);
        }
        out = r;
    });
    return true;
}

bool VzDC::StretchDIBits(int x, int y, int width, int height, int sx, int sy, int sw, int sh, const CQyDib& dib,
                         uint32_t rop) {
    Impl& d = *impl_;
    if (!DibRowsReadable(dib))
        return false;
    // Rows of a bottom-up picture are counted from its bottom row.
    if (dib.header.height > 0)
        sy = static_cast<int>(dib.Rows()) - sy - sh;
    const Transfer t{d.DevPixelX(x), d.DevPixelY(y), width, height, sx, sy, sw, sh};
    const bool smooth = d.s.stretchMode == HALFTONE;
    const bool needSource = RopUsesSource(static_cast<uint8_t>(rop >> 16));
    DibRows rows(dib);
    WithRop3(d, rop, [&](auto op) { RunTransfer(d, t, rows, smooth, needSource, op); });
    return true;
}
