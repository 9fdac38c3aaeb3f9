#pragma once

// DXF files of one large shape, for the tests and benchmarks of the import's cost in the size of the shape: a
// hatch of many boundary loops, and a bulged polyline in a plane tilted against the drawing's.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dxf_block_files.h"

namespace dxf_shape_files {

namespace detail {

inline std::string Real(double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// The groups of a hatch's boundary path of `points` points (x, y, x, y ...) as a closed polyline.
inline void PolylinePath(std::string& out, const double* xy, int64_t points) {
    using dxf_block_files::detail::Decimal;
    using dxf_block_files::detail::Group;
    Group(out, 92, "2");
    Group(out, 72, "0");
    Group(out, 73, "1");
    Group(out, 93, Decimal(points));
    for (int64_t k = 0; k < points; ++k) {
        Group(out, 10, Real(xy[2 * k]));
        Group(out, 20, Real(xy[2 * k + 1]));
    }
    Group(out, 97, "0");
}

// The groups of a HATCH of handle 100 on layer "0" in the plane z = 0, up to its count of `loops` boundary
// paths: of the pattern `pattern`, solid or not, with the subclass markers of the releases that have them when
// `markers` is set.
inline void HatchStart(std::string& out, std::string_view pattern, bool solid, bool markers, int64_t loops) {
    using dxf_block_files::detail::Decimal;
    using dxf_block_files::detail::Group;
    Group(out, 0, "HATCH");
    Group(out, 5, "100");
    if (markers)
        Group(out, 100, "AcDbEntity");
    Group(out, 8, "0");
    if (markers)
        Group(out, 100, "AcDbHatch");
    for (int code : {10, 20, 30, 210, 220})
        Group(out, code, "0");
    Group(out, 230, "1");
    Group(out, 2, pattern);
    Group(out, 70, solid ? "1" : "0");
    Group(out, 71, "0");
    Group(out, 91, Decimal(loops));
}

}  // namespace detail

// How the loops of a hatch lie.
enum class IslandLayout {
    Nested,      // each loop inside the one before: polygons of 16 sides about one centre, 1 apart
    SideBySide,  // one outline around a grid of squares, each with a smaller polygon inside
    LongOutline,  // one round outline of four times as many points as loops around a grid of squares
    CornerSquares,   // squares nested at their shared lower left corner, the largest first
    CrossingStrips,  // thin horizontal strips, then as many thin vertical ones across them
    Fan,             // thin triangles side by side about a shared corner
    FanInOutline,    // the same inside a square outline
    FanOnOutline,    // the same about a point of a square outline's lower side: half inside, half outside
    FanInTwoSquares,  // the same inside a square inside a square
    SpokesInOutline,  // thin four-sided spokes about a shared point, inside a square outline
};

// The text of a drawing of one solid hatch of island style `style` (0 normal, 1 outer, 2 ignore) with `count`
// boundary loops laid out as `layout` says; with `rounding`, every coordinate moved by up to that much either
// way (the same each time for the same count and layout), as a program that rounds them writes the points the
// loops share a little apart.
inline std::string IslandHatchText(int64_t count, int style, IslandLayout layout, double rounding = 0.0) {
    using dxf_block_files::detail::Decimal;
    using dxf_block_files::detail::Group;
    using detail::Real;
    std::string out;
    out.reserve(static_cast<size_t>(count) * 700 + 1024);
    // With its release and subclass markers, as ezdxf reads a file of that release.
    dxf_block_files::detail::Header(out, "AC1015");
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    detail::HatchStart(out, "SOLID", true, true, count);
    std::vector<double> moved;
    uint64_t state = 0x9E3779B97F4A7C15u;
    auto loop = [&](const double* xy, int points) {
        if (rounding == 0.0) {
            detail::PolylinePath(out, xy, points);
            return;
        }
        moved.assign(xy, xy + 2 * points);
        for (double& v : moved) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            v += rounding * (static_cast<double>(state >> 11) * 0x1p-52 - 1.0);
        }
        detail::PolylinePath(out, moved.data(), points);
    };
    std::vector<double> xy;
    auto polygon = [&](double cx, double cy, double r, int64_t sides = 16) {
        xy.resize(2 * static_cast<size_t>(sides));
        for (int64_t k = 0; k < sides; ++k) {
            const double a = 2.0 * 3.14159265358979323846 * static_cast<double>(k) / static_cast<double>(sides);
            xy[2 * k] = cx + r * std::cos(a);
            xy[2 * k + 1] = cy + r * std::sin(a);
        }
        loop(xy.data(), static_cast<int>(sides));
    };
    auto square = [&](double x1, double y1, double x2, double y2) {
        const double xy[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
        loop(xy, 4);
    };
    if (layout == IslandLayout::Nested) {
        for (int64_t k = 0; k < count; ++k)
            polygon(0.0, 0.0, static_cast<double>(count - k));
    } else if (layout == IslandLayout::CornerSquares) {
        for (int64_t k = 0; k < count; ++k)
            square(0.0, 0.0, static_cast<double>(count - k), static_cast<double>(count - k));
    } else if (layout == IslandLayout::CrossingStrips) {
        const double side = 4.0 * static_cast<double>(count / 2);
        for (int64_t k = 0; k < count; ++k) {
            const double at = 4.0 * static_cast<double>(k / 2);
            if (k % 2 == 0)
                square(0.0, at, side, at + 1.0);
            else
                square(at + 0.5, 0.0, at + 1.5, side);
        }
    } else if (layout == IslandLayout::Fan || layout == IslandLayout::FanInOutline ||
               layout == IslandLayout::FanOnOutline || layout == IslandLayout::FanInTwoSquares ||
               layout == IslandLayout::SpokesInOutline) {
        int64_t wedges = count;
        if (layout == IslandLayout::FanInTwoSquares) {
            square(-1002.0, -1002.0, 1002.0, 1002.0);
            square(-1001.0, -1001.0, 1001.0, 1001.0);
            wedges -= 2;
        } else if (layout != IslandLayout::Fan) {
            const double low = layout == IslandLayout::FanOnOutline ? 0.0 : -1001.0;
            square(-1001.0, low, 1001.0, 1001.0);
            wedges -= 1;
        }
        const double turn = 2.0 * 3.14159265358979323846 / static_cast<double>(std::max<int64_t>(wedges, 1));
        for (int64_t k = 0; k < wedges; ++k) {
            const double a = turn * static_cast<double>(k), b = a + 0.5 * turn, m = a + 0.25 * turn;
            if (layout == IslandLayout::SpokesInOutline) {
                const double xy[8] = {0.0, 0.0, 600.0 * std::cos(a), 600.0 * std::sin(a), 1000.0 * std::cos(m),
                                      1000.0 * std::sin(m), 600.0 * std::cos(b), 600.0 * std::sin(b)};
                loop(xy, 4);
            } else {
                const double xy[6] = {0.0, 0.0, 1000.0 * std::cos(a), 1000.0 * std::sin(a), 1000.0 * std::cos(b),
                                      1000.0 * std::sin(b)};
                loop(xy, 3);
            }
        }
    } else if (layout == IslandLayout::LongOutline) {
        const int64_t side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
        polygon(0.0, 0.0, 10.0 * static_cast<double>(side), 4 * count);
        for (int64_t c = 0; c + 1 < count; ++c) {
            const double x = 10.0 * static_cast<double>(c % side - side / 2);
            const double y = 10.0 * static_cast<double>(c / side - side / 2);
            square(x, y, x + 8.0, y + 8.0);
        }
    } else {
        const int64_t cells = (count - 1) / 2;
        const int64_t side = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(cells)))));
        square(-1.0, -1.0, 10.0 * static_cast<double>(side) + 1.0, 10.0 * static_cast<double>(side) + 1.0);
        for (int64_t c = 0; c < cells; ++c) {
            const double x = 10.0 * static_cast<double>(c % side), y = 10.0 * static_cast<double>(c / side);
            square(x, y, x + 8.0, y + 8.0);
            polygon(x + 4.0, y + 4.0, 3.0);
        }
        for (int64_t rest = 1 + 2 * cells; rest < count; ++rest)
            polygon(-100.0, -100.0, 1.0);
    }
    Group(out, 75, Decimal(style));
    Group(out, 76, "1");
    Group(out, 98, "0");
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

// The text of a drawing of one light polyline of `count` vertices in the plane of extrusion (0, 0.6, 0.8), a
// zigzag whose segments are arcs of bulge 0.5, every tenth one of a bulge of floating-point noise.
inline std::string TiltedPolylineText(int64_t count) {
    using dxf_block_files::detail::Decimal;
    using dxf_block_files::detail::Group;
    using detail::Real;
    std::string out;
    out.reserve(static_cast<size_t>(count) * 40 + 1024);
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    Group(out, 0, "LWPOLYLINE");
    Group(out, 5, "100");
    Group(out, 8, "0");
    Group(out, 90, Decimal(count));
    Group(out, 70, "0");
    for (int64_t k = 0; k < count; ++k) {
        Group(out, 10, Real(10.0 * static_cast<double>(k)));
        Group(out, 20, k % 2 ? "5" : "0");
        Group(out, 42, k % 10 == 9 ? "1e-17" : "0.5");
    }
    Group(out, 210, "0");
    Group(out, 220, "0.6");
    Group(out, 230, "0.8");
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

}  // namespace dxf_shape_files
