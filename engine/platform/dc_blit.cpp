#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "database/qy_dib.h"
#include "platform/dc_internal.h"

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
            const int64_t s = origin + (2 * i + 1) * src / (2 * dst);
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
        const double u0 = i * scale, u1 = (i + 1) * scale;
        uint32_t total = 0;
        const size_t begin = t.index.size();
        for (int64_t k = static_cast<int64_t>(std::floor(u0)); k < u1; ++k) {
            const double overlap = std::min<double>(k + 1, u1) - std::max<double>(k, u0);
            if (overlap <= 0)
                continue;
            const uint32_t w = static_cast<uint32_t>(overlap / scale * 65536.0 + 0.5);
            t.index.push_back(static_cast<int>(std::clamp<int64_t>(origin + k, lo, hi - 1)));
            t.weight.push_back(w);
            total += w;
        }
        if (t.index.size() > begin && total != 65536)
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

// Calls op(sourceValue, targetPixel, x, y) for every target pixel of the transfer that can be painted and
// has source pixels; the source value is the sampled colour (32 bits).
template <class Op>
void RunTransfer(VzDC::Impl& d, const Transfer& t, const VzBitmap& sourceIn, bool smooth, bool needSource, Op op) {
    if (t.width == 0 || t.height == 0 || (needSource && (t.sw == 0 || t.sh == 0)))
        return;
    // A source that is the target itself is read from a copy, so overlapping rectangles copy correctly.
    VzBitmap copy;
    const VzBitmap* source = &sourceIn;
    int sx = std::min(t.sx, t.sx + t.sw), sy = std::min(t.sy, t.sy + t.sh);
    const int sw = std::abs(t.sw), sh = std::abs(t.sh);
    if (needSource && &sourceIn == &d.target) {
        const int cl = std::max(sx, 0), ct = std::max(sy, 0);
        const int cr = std::min(sx + sw, sourceIn.Width()), cb = std::min(sy + sh, sourceIn.Height());
        if (cl >= cr || ct >= cb)
            return;
        copy.Reset(cr - cl, cb - ct);
        for (int yy = ct; yy < cb; ++yy)
            std::copy(sourceIn.Row(yy) + cl, sourceIn.Row(yy) + cr, copy.Row(yy - ct));
        source = &copy;
        sx -= cl;
        sy -= ct;
    }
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
        cols = MakeTaps(vl - left, vr - vl, w, sw, sx, flipX, smooth && sw != w, source->Width());
        rows = MakeTaps(vt - top, vb - vt, h, sh, sy, flipY, smooth && sh != h, source->Height());
    }
    for (int ty = vt; ty < vb; ++ty) {
        const size_t ry = static_cast<size_t>(ty - vt);
        const int r0 = needSource ? rows.start[ry] : 0, r1 = needSource ? rows.start[ry + 1] : 1;
        if (r0 == r1)
            continue;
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
                    value = source->Row(rows.index[static_cast<size_t>(r0)])[cols.index[static_cast<size_t>(c0)]];
                } else {
                    uint64_t acc[4] = {0, 0, 0, 0};
                    for (int i = r0; i < r1; ++i) {
                        const uint32_t* srow = source->Row(rows.index[static_cast<size_t>(i)]);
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

}  // namespace

bool VzDC::BitBlt(int x, int y, int width, int height, const VzBitmap& source, int sx, int sy, uint32_t rop) {
    return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool VzDC::StretchBlt(int x, int y, int width, int height, const VzBitmap& source, int sx, int sy, int sw, int sh,
                      uint32_t rop) {
    Impl& d = *impl_;
    const uint8_t code = static_cast<uint8_t>(rop >> 16);
    const bool needSource = RopUsesSource(code);
    if (needSource && source.IsEmpty())
        return false;
    const Transfer t{x + d.s.org.x, y + d.s.org.y, width, height, sx, sy, sw, sh};
    const bool smooth = d.s.stretchMode == HALFTONE;
    const DcInk brush = d.BrushInk(d.s.brush, R2_COPYPEN);
    const auto pattern = [&](int px, int py) {
        if (d.s.brush.style == BS_NULL)
            return 0xFF000000u;
        if (brush.hatch >= 0 && !HatchHasLine(brush.hatch, px, py))
            return VzBitmap::FromColor(d.s.bkColor);
        return brush.color;
    };
    if (rop == SRCCOPY) {
        RunTransfer(d, t, source, smooth, true, [](uint32_t s, uint32_t& out, int, int) { out = s; });
    } else {
        RunTransfer(d, t, source, smooth, needSource, [&](uint32_t s, uint32_t& out, int px, int py) {
            out = ApplyRop3(code, pattern(px, py), s, out);
        });
    }
    return true;
}

bool VzDC::TransparentBlt(int x, int y, int width, int height, const VzBitmap& source, int sx, int sy, int sw,
                          int sh, COLORREF transparent) {
    Impl& d = *impl_;
    if (source.IsEmpty() || width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return false;
    const uint32_t key = VzBitmap::FromColor(transparent) & 0x00FFFFFFu;
    const Transfer t{x + d.s.org.x, y + d.s.org.y, width, height, sx, sy, sw, sh};
    RunTransfer(d, t, source, false, true, [key](uint32_t s, uint32_t& out, int, int) {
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
    const Transfer t{x + d.s.org.x, y + d.s.org.y, width, height, sx, sy, sw, sh};
    const uint32_t ca = constantAlpha;
    RunTransfer(d, t, source, d.s.stretchMode == HALFTONE, true, [&](uint32_t s, uint32_t& out, int, int) {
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
    VzBitmap picture;
    if (!picture.FromDib(dib))
        return false;
    // Rows of a bottom-up picture are counted from its bottom row.
    if (dib.header.height > 0)
        sy = picture.Height() - sy - sh;
    return StretchBlt(x, y, width, height, picture, sx, sy, sw, sh, rop);
}
