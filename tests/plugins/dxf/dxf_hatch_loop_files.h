#pragma once

// DXF files of one hatch of more loops or points than one engine hatch holds, for the tests and benchmarks of
// the import that keeps the whole fill: squares side by side, islands in an outline that comes last, squares
// each holding an island that holds a square, a round loop of many points, and squares nested deep.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dxf_block_files.h"
#include "dxf_shape_files.h"

namespace dxf_hatch_loop_files {

enum class LoopLayout {
    Squares,          // `count` unit squares on a grid, 1 apart
    IslandsThenOutline,  // `count` unit squares on a grid, 1 apart, then the square around them all
    Nested,           // `count` cells on a grid: a square of side 5, a square of side 3 in it, one of side 1 in that
    Circle,           // one loop of `count` points on a circle of radius 100
    Deep,             // `count` squares about (0, 0), each in the next: of sides 2, 4, 6 ...
};

using Loop = std::vector<std::array<double, 2>>;

inline std::vector<Loop> Loops(int64_t count, LoopLayout layout) {
    std::vector<Loop> loops;
    auto square = [&](double x, double y, double side) {
        loops.push_back({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
    };
    if (layout == LoopLayout::Circle) {
        Loop& circle = loops.emplace_back();
        for (int64_t k = 0; k < count; ++k) {
            const double a = 2.0 * 3.14159265358979323846 * static_cast<double>(k) / static_cast<double>(count);
            circle.push_back({100.0 * std::cos(a), 100.0 * std::sin(a)});
        }
        return loops;
    }
    if (layout == LoopLayout::Deep) {
        for (int64_t k = 1; k <= count; ++k)
            square(-static_cast<double>(k), -static_cast<double>(k), 2.0 * static_cast<double>(k));
        return loops;
    }
    const int64_t side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double pitch = layout == LoopLayout::Nested ? 6.0 : 2.0;
    for (int64_t c = 0; c < count; ++c) {
        const double x = pitch * static_cast<double>(c % side), y = pitch * static_cast<double>(c / side);
        if (layout == LoopLayout::Nested) {
            square(x, y, 5.0);
            square(x + 1.0, y + 1.0, 3.0);
            square(x + 2.0, y + 2.0, 1.0);
        } else {
            square(x, y, 1.0);
        }
    }
    if (layout == LoopLayout::IslandsThenOutline)
        square(-1.0, -1.0, pitch * static_cast<double>(side) + 1.0);
    return loops;
}

// The text of a drawing of one hatch of the loops, of island style `style` (0 normal, 1 outer, 2 ignore):
// solid, or of one family of lines at 45 degrees, 0.5 apart.
inline std::string LoopHatchText(const std::vector<Loop>& loops, int style, bool solid) {
    using dxf_block_files::detail::Decimal;
    using dxf_block_files::detail::Group;
    std::string out;
    out.reserve(loops.size() * 200 + 1024);
    // With its release and subclass markers, as ezdxf reads a file of that release.
    dxf_block_files::detail::Header(out, "AC1015");
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    dxf_shape_files::detail::HatchStart(out, solid ? "SOLID" : "LINES45", solid, true,
                                        static_cast<int64_t>(loops.size()));
    std::vector<double> xy;
    for (const Loop& loop : loops) {
        xy.clear();
        for (const auto& [x, y] : loop) {
            xy.push_back(x);
            xy.push_back(y);
        }
        dxf_shape_files::detail::PolylinePath(out, xy.data(), static_cast<int64_t>(loop.size()));
    }
    Group(out, 75, Decimal(style));
    Group(out, 76, "1");
    if (!solid) {
        Group(out, 52, "0");
        Group(out, 41, "1");
        Group(out, 77, "0");
        Group(out, 78, "1");
        for (const auto& [code, value] : {std::pair{53, "45"}, {43, "0"}, {44, "0"}, {45, "-0.35355339"},
                                          {46, "0.35355339"}, {79, "0"}})
            Group(out, code, value);
    }
    Group(out, 98, "0");
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

}  // namespace dxf_hatch_loop_files
