#pragma once

// DXF files of one hatch of more loops or points than one engine hatch holds, for the tests and benchmarks of
// the import that keeps the whole fill: squares side by side, islands in an outline that comes last, squares
// each holding an island that holds a square, a round loop of many points, and squares nested deep.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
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
    Fan,              // `count` wedges of radius 1000 with their tips at (0, 0), in a square of side 2200 about it
    Spokes,           // `count` spokes from radius 100 to 1000 about (0, 0), in a square of side 2200 about it
    Slats,            // `count` slats along the diagonal, each from one side of a square of side 1000 to the next,
                      // in a square of side 1002 about it
    Grid,             // `count` / 2 strips across x and as many across y, each crossing all the others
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
    constexpr double kPi = 3.14159265358979323846;
    if (layout == LoopLayout::Fan || layout == LoopLayout::Spokes) {
        const double turn = 2.0 * kPi / static_cast<double>(count);
        for (int64_t k = 0; k < count; ++k) {
            const double a = turn * static_cast<double>(k), b = a + turn / 2.0;
            if (layout == LoopLayout::Fan)
                loops.push_back({{0.0, 0.0}, {1000.0 * std::cos(a), 1000.0 * std::sin(a)},
                                 {1000.0 * std::cos(b), 1000.0 * std::sin(b)}});
            else
                loops.push_back({{100.0 * std::cos(a), 100.0 * std::sin(a)}, {1000.0 * std::cos(a), 1000.0 * std::sin(a)},
                                 {1000.0 * std::cos(b), 1000.0 * std::sin(b)}, {100.0 * std::cos(b), 100.0 * std::sin(b)}});
        }
        square(-1100.0, -1100.0, 2200.0);
        return loops;
    }
    if (layout == LoopLayout::Slats) {
        // Slat k between the lines x - y = c and x - y = c + w, a pitch p apart: an even count keeps every
        // slat off the square's corners.
        const double side = 1000.0, p = 2.0 * side / static_cast<double>(count), w = p / 2.0;
        for (int64_t k = 0; k < count; ++k) {
            const double c = -side + p / 4.0 + p * static_cast<double>(k);
            if (c >= 0.0)
                loops.push_back({{c, 0.0}, {c + w, 0.0}, {side, side - c - w}, {side, side - c}});
            else
                loops.push_back({{0.0, -c - w}, {side + c + w, side}, {side + c, side}, {0.0, -c}});
        }
        square(-1.0, -1.0, side + 2.0);
        return loops;
    }
    if (layout == LoopLayout::Grid) {
        const int64_t m = count / 2;
        const double length = 2.0 * static_cast<double>(m) + 2.0;
        for (int64_t k = 0; k < m; ++k) {
            const double at = 2.0 * static_cast<double>(k);
            loops.push_back({{-1.0, at}, {length - 1.0, at}, {length - 1.0, at + 1.0}, {-1.0, at + 1.0}});
            loops.push_back({{at, -1.0}, {at + 1.0, -1.0}, {at + 1.0, length - 1.0}, {at, length - 1.0}});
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

// Loops at random, from a seed, with the areas they fill in each island style (normal, outer, ignore) worked
// out from their sizes: `count` wedges with their tips at (0, 0), between random directions, each side of a
// random length from 100 to 1000, apart (`Wedges`) or each starting where the one before ends (`Burst`), in a
// square of side 2200 about them; or `count` squares of random sides from 1 to 1000 nested at their shared
// lower left corner (`CornerSquares`). Each loop starts at a random point of its own and runs either way
// (squares) or its own way (wedges), and the loops come in a random order.
enum class RandomLayout { Wedges, Burst, CornerSquares };

struct RandomHatch {
    std::vector<Loop> loops;
    double area[3] = {0.0, 0.0, 0.0};
};

inline RandomHatch RandomLoops(int64_t count, RandomLayout layout, uint64_t seed) {
    constexpr double kPi = 3.14159265358979323846;
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    RandomHatch out;
    auto add = [&](Loop loop) {
        std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(rng() % loop.size()), loop.end());
        out.loops.push_back(std::move(loop));
    };
    if (layout == RandomLayout::CornerSquares) {
        std::vector<double> sides;
        for (int64_t k = 0; k < count; ++k) {
            const double s = 1.0 + 999.0 * unit(rng);
            sides.push_back(s);
            Loop square{{0.0, 0.0}, {s, 0.0}, {s, s}, {0.0, s}};
            if (rng() % 2)
                std::reverse(square.begin(), square.end());
            add(std::move(square));
        }
        std::sort(sides.rbegin(), sides.rend());
        for (size_t k = 0; k < sides.size(); ++k)
            out.area[0] += (k % 2 == 0 ? 1.0 : -1.0) * sides[k] * sides[k];
        out.area[1] = sides.size() > 1 ? sides[0] * sides[0] - sides[1] * sides[1] : out.area[0];
        out.area[2] = sides.empty() ? 0.0 : sides[0] * sides[0];
    } else {
        const bool burst = layout == RandomLayout::Burst;
        std::vector<double> directions;
        for (int64_t k = 0; k < (burst ? count : 2 * count); ++k)
            directions.push_back(2.0 * kPi * unit(rng));
        std::sort(directions.begin(), directions.end());
        double wedges = 0.0;
        for (int64_t k = 0; k < count; ++k) {
            const double a = burst ? directions[k] : directions[2 * k];
            const double b = burst ? (k + 1 < count ? directions[k + 1] : directions[0] + 2.0 * kPi) : directions[2 * k + 1];
            const double r = 100.0 + 900.0 * unit(rng), q = 100.0 + 900.0 * unit(rng);
            add({{0.0, 0.0}, {r * std::cos(a), r * std::sin(a)}, {q * std::cos(b), q * std::sin(b)}});
            wedges += 0.5 * r * q * std::sin(b - a);
        }
        add({{-1100.0, -1100.0}, {1100.0, -1100.0}, {1100.0, 1100.0}, {-1100.0, 1100.0}});
        out.area[0] = out.area[1] = 2200.0 * 2200.0 - wedges;
        out.area[2] = 2200.0 * 2200.0;
    }
    std::shuffle(out.loops.begin(), out.loops.end(), rng);
    return out;
}

// The loops as a program that rounds what it writes gives them: every coordinate moved by up to `by`, at random.
// The even-odd fill of such loops differs from their exact twin's by slivers along the sides, of width `by` at
// most each: `SliverBound` bounds the area they change.
inline std::vector<Loop> Rounded(std::vector<Loop> loops, double by, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> move(-by, by);
    for (Loop& loop : loops)
        for (auto& [x, y] : loop)
            x += move(rng), y += move(rng);
    return loops;
}

inline double SliverBound(const std::vector<Loop>& loops, double by) {
    double perimeter = 0.0;
    for (const Loop& loop : loops)
        for (size_t i = 0; i < loop.size(); ++i)
            perimeter += std::hypot(loop[(i + 1) % loop.size()][0] - loop[i][0], loop[(i + 1) % loop.size()][1] - loop[i][1]);
    return 4.0 * by * perimeter;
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
