#pragma once

// Pictures of drawings compared by their ink: the picture an independent program renders of a file
// (hp2xx, ghostscript) and the rasterization of what the readers made of the same file, both brought to
// the box of their ink. Pixels are compared with a tolerance of a few pixels, not exactly: the programs
// draw lines of their own widths, and text in their own fonts.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "recording_sink.h"

namespace vector_test {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink;  // 1 where something is drawn, rows from the top
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && ink[y * width + x]; }
};

// A portable bitmap (P4, black is ink) or grey map (P5, where the edges between areas of different grey
// are the ink) as a program wrote it; empty when it is neither.
inline Bitmap ReadPbm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bitmap b;
    size_t pos = 0;
    auto token = [&]() {
        std::string t;
        while (pos < bytes.size()) {
            const char c = bytes[pos];
            if (c == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
            } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                if (!t.empty())
                    break;
                ++pos;
            } else {
                t += c;
                ++pos;
            }
        }
        return t;
    };
    const std::string kind = token();
    if (kind != "P4" && kind != "P5")
        return b;
    const int w = std::stoi(token()), h = std::stoi(token());
    if (kind == "P5") {
        token();  // the largest value: 255
        ++pos;
        if (w <= 0 || h <= 0 || bytes.size() < pos + static_cast<size_t>(w) * static_cast<size_t>(h))
            return b;
        b.width = w;
        b.height = h;
        b.ink.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        auto grey = [&](int x, int y) { return static_cast<int>(static_cast<unsigned char>(bytes[pos + y * w + x])); };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int g = grey(x, y);
                const bool edge = (x + 1 < w && std::abs(grey(x + 1, y) - g) > 8) ||
                                  (y + 1 < h && std::abs(grey(x, y + 1) - g) > 8) || (g < 128 && (x == 0 || y == 0));
                b.ink[y * w + x] = edge ? 1 : 0;
            }
        return b;
    }
    ++pos;  // the one blank before the rows
    const size_t rowBytes = static_cast<size_t>((w + 7) / 8);
    if (w <= 0 || h <= 0 || bytes.size() < pos + rowBytes * static_cast<size_t>(h))
        return b;
    b.width = w;
    b.height = h;
    b.ink.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.ink[y * w + x] = (static_cast<unsigned char>(bytes[pos + y * rowBytes + x / 8]) >> (7 - x % 8)) & 1;
    return b;
}

// The pixels of a BMP file (uncompressed, 1 to 32 bits a pixel) that differ from `background` (0x00BBGGRR);
// empty when it is not such a file.
inline Bitmap ReadBmpInk(const std::string& path, uint32_t background) {
    std::ifstream in(path, std::ios::binary);
    const std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bitmap b;
    auto u32 = [&](size_t at) {
        return at + 4 <= f.size() ? static_cast<uint32_t>(static_cast<unsigned char>(f[at])) |
                                        static_cast<uint32_t>(static_cast<unsigned char>(f[at + 1])) << 8 |
                                        static_cast<uint32_t>(static_cast<unsigned char>(f[at + 2])) << 16 |
                                        static_cast<uint32_t>(static_cast<unsigned char>(f[at + 3])) << 24
                                  : 0u;
    };
    auto byte = [&](size_t at) { return at < f.size() ? static_cast<unsigned char>(f[at]) : 0; };
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M' || u32(30) != 0)
        return b;
    const uint32_t bits = u32(10), headerSize = u32(14);
    const int w = static_cast<int>(u32(18)), rawH = static_cast<int>(u32(22));
    const int bpp = byte(28) | byte(29) << 8;
    const int h = std::abs(rawH);
    if (w <= 0 || h <= 0 || bpp <= 0 || bpp > 32)
        return b;
    const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    b.width = w;
    b.height = h;
    b.ink.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const size_t row = bits + stride * static_cast<size_t>(rawH > 0 ? h - 1 - y : y);
        for (int x = 0; x < w; ++x) {
            uint32_t rgb = 0;
            if (bpp >= 24) {
                const size_t at = row + static_cast<size_t>(x) * (bpp / 8);
                rgb = byte(at + 2) | byte(at + 1) << 8 | static_cast<uint32_t>(byte(at)) << 16;
            } else {
                const size_t bit = static_cast<size_t>(x) * bpp;
                const int index = (byte(row + bit / 8) >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
                const size_t entry = 14 + headerSize + static_cast<size_t>(index) * 4;
                rgb = byte(entry + 2) | byte(entry + 1) << 8 | static_cast<uint32_t>(byte(entry)) << 16;
            }
            b.ink[static_cast<size_t>(y) * w + x] = rgb != background ? 1 : 0;
        }
    }
    return b;
}

struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void Add(double x, double y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    bool Empty() const { return x1 < x0; }
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
};

inline Box InkBox(const Bitmap& b) {
    Box box;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.ink[y * b.width + x])
                box.Add(x, y);
    return box;
}

// The segments the entities draw (circles and Bezier curves flattened finely); texts draw nothing.
inline std::vector<std::pair<VecPoint, VecPoint>> Segments(const std::vector<Entity>& entities) {
    std::vector<std::pair<VecPoint, VecPoint>> out;
    for (const Entity& e : entities) {
        if (!e.block.empty())
            continue;
        const std::vector<VecPoint>& p = e.points;
        switch (e.kind) {
        case Entity::kPoint: out.push_back({p[0], p[0]}); break;
        case Entity::kLine:
        case Entity::kPolyline:
            for (size_t i = 1; i < p.size(); ++i)
                out.push_back({p[i - 1], p[i]});
            if (e.closed && p.size() > 2)
                out.push_back({p.back(), p.front()});
            break;
        case Entity::kBezier:
            for (size_t i = 0; i + 3 < p.size(); i += 3) {
                VecPoint last = p[i];
                for (int k = 1; k <= 16; ++k) {
                    const double t = k / 16.0, u = 1 - t;
                    const VecPoint q{u * u * u * p[i].x + 3 * u * u * t * p[i + 1].x + 3 * u * t * t * p[i + 2].x +
                                         t * t * t * p[i + 3].x,
                                     u * u * u * p[i].y + 3 * u * u * t * p[i + 1].y + 3 * u * t * t * p[i + 2].y +
                                         t * t * t * p[i + 3].y};
                    out.push_back({last, q});
                    last = q;
                }
            }
            break;
        case Entity::kCircle:
            for (int k = 0; k < 72; ++k) {
                const double a = k * M_PI / 36, b = (k + 1) * M_PI / 36;
                out.push_back({{p[0].x + e.size * std::cos(a), p[0].y + e.size * std::sin(a)},
                               {p[0].x + e.size * std::cos(b), p[0].y + e.size * std::sin(b)}});
            }
            break;
        case Entity::kText: break;
        }
    }
    return out;
}

// The segments drawn one pixel wide into a picture of the size of `like`, their box mapped onto the box
// `to` of its ink (y upwards in the drawing, downwards in the picture).
inline Bitmap Rasterize(const std::vector<std::pair<VecPoint, VecPoint>>& segments, const Bitmap& like,
                        const Box& to) {
    Bitmap b;
    b.width = like.width;
    b.height = like.height;
    b.ink.assign(like.ink.size(), 0);
    Box from;
    for (const auto& s : segments)
        from.Add(s.first.x, s.first.y), from.Add(s.second.x, s.second.y);
    if (from.Empty())
        return b;
    const double sx = from.Width() > 0 ? to.Width() / from.Width() : 0;
    const double sy = from.Height() > 0 ? to.Height() / from.Height() : 0;
    auto px = [&](VecPoint p) { return VecPoint{to.x0 + (p.x - from.x0) * sx, to.y1 - (p.y - from.y0) * sy}; };
    for (const auto& s : segments) {
        const VecPoint a = px(s.first), c = px(s.second);
        const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(c.x - a.x), std::fabs(c.y - a.y)))));
        for (int k = 0; k <= steps; ++k) {
            const int x = static_cast<int>(std::lround(a.x + (c.x - a.x) * k / steps));
            const int y = static_cast<int>(std::lround(a.y + (c.y - a.y) * k / steps));
            if (x >= 0 && y >= 0 && x < b.width && y < b.height)
                b.ink[y * b.width + x] = 1;
        }
    }
    return b;
}

// The share of the ink of `a` that has ink of `b` within `radius` pixels; 1 when `a` has none.
inline double Coverage(const Bitmap& a, const Bitmap& b, int radius) {
    size_t inked = 0, near = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!a.ink[y * a.width + x])
                continue;
            ++inked;
            bool found = false;
            for (int dy = -radius; dy <= radius && !found; ++dy)
                for (int dx = -radius; dx <= radius && !found; ++dx)
                    found = b.At(x + dx, y + dy);
            near += found ? 1 : 0;
        }
    return inked ? static_cast<double>(near) / static_cast<double>(inked) : 1.0;
}

// The shape of ink drawn inside a frame: the ink within the frame's box, `inset` pixels in from its edges,
// measured in the drawing's units (the frame's box is the drawing's box `frame`, y upwards): its centre,
// its direction (of its longest extent, radians in (-pi/2, pi/2]) and its extents along and across that
// direction.
struct InkShape {
    size_t pixels = 0;
    VecPoint centre;
    double direction = 0.0;
    double length = 0.0;
    double breadth = 0.0;
};

inline InkShape InkInsideFrame(const Bitmap& b, const Box& frame, int inset) {
    InkShape s;
    const Box box = InkBox(b);
    if (box.Empty() || box.Width() <= 0 || box.Height() <= 0)
        return s;
    const double sx = frame.Width() / box.Width(), sy = frame.Height() / box.Height();
    std::vector<VecPoint> points;
    for (int y = static_cast<int>(box.y0) + inset; y <= static_cast<int>(box.y1) - inset; ++y)
        for (int x = static_cast<int>(box.x0) + inset; x <= static_cast<int>(box.x1) - inset; ++x)
            if (b.At(x, y))
                points.push_back({frame.x0 + (x - box.x0) * sx, frame.y1 - (y - box.y0) * sy});
    s.pixels = points.size();
    if (points.empty())
        return s;
    for (const VecPoint& p : points)
        s.centre.x += p.x / points.size(), s.centre.y += p.y / points.size();
    double xx = 0, yy = 0, xy = 0;
    for (const VecPoint& p : points) {
        const double dx = p.x - s.centre.x, dy = p.y - s.centre.y;
        xx += dx * dx, yy += dy * dy, xy += dx * dy;
    }
    s.direction = 0.5 * std::atan2(2 * xy, xx - yy);
    const double c = std::cos(s.direction), n = std::sin(s.direction);
    double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
    for (const VecPoint& p : points) {
        const double along = (p.x - s.centre.x) * c + (p.y - s.centre.y) * n;
        const double across = -(p.x - s.centre.x) * n + (p.y - s.centre.y) * c;
        a0 = std::min(a0, along), a1 = std::max(a1, along), b0 = std::min(b0, across), b1 = std::max(b1, across);
    }
    s.length = a1 - a0;
    s.breadth = b1 - b0;
    return s;
}

// Runs a shell command; true when it ends well.
inline bool RunQuietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace vector_test
