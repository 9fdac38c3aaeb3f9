// Which boundary loops of a hatch of the outer or ignore island style the import keeps, against a plain
// reference that tries every loop against every other (the way the import did it before it found the loops'
// nesting through their boxes): both must give the same answer on loops that nest deep, stand side by side,
// are concave with boxes that nest where the loops do not, touch (nested deep at shared sides and corners,
// or about a shared corner), lie in fans and stars of thin loops in outlines (and in fans at random directions,
// some of their loops notched, holding an island, wide or turning about the tip by more than a half turn),
// cross, repeat or are degenerate; and the same loops with their coordinates rounded must keep what the exact
// ones keep.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dxf_hatch_islands.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/point_rounding.h"

namespace dxf_hatch_island_depth_test {

using Loop = std::vector<CGePoint>;
using Loops = std::vector<Loop>;

// The reference: every loop tried against every loop whose box meets its own.
namespace reference {

constexpr size_t kSamples = 16;
constexpr double kClearer = 64.0;
enum class Side { kOutside, kInside, kUnknown };

struct Point {
    CGePoint at;
    double tolerance;
};

std::vector<double> Tolerances(const Loop& loop) {
    std::vector<double> out;
    for (size_t i = 0; i < loop.size(); ++i)
        out.push_back(GeRoundingTolerance(loop, i));
    return out;
}

// An edge of a loop, with its box and the distance within which a point lies on it (the point's own aside).
struct Edge {
    CGePoint a, b;
    double dx, dy, length, x1, x2, y1, y2, onEdge;
};

std::vector<Edge> Edges(const Loop& loop, const std::vector<double>& tolerances) {
    std::vector<Edge> out;
    for (size_t j = 0; j < loop.size(); ++j) {
        const size_t i = j == 0 ? loop.size() - 1 : j - 1;
        const CGePoint& a = loop[i];
        const CGePoint& b = loop[j];
        out.push_back({a, b, b.x - a.x, b.y - a.y, std::hypot(b.x - a.x, b.y - a.y), std::min(a.x, b.x),
                       std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y),
                       kDxfHatchOnEdge * std::max(tolerances[i], tolerances[j])});
    }
    return out;
}

// The side of the point and, when `far`, its distance to the loop's nearest edge; unknown within the edge
// distance.
std::pair<Side, double> SideOfPoint(const std::vector<Edge>& edges, const Point& p, bool far) {
    bool inside = false;
    double nearest = HUGE_VAL;
    const double x = p.at.x, y = p.at.y, own = kDxfHatchOnEdge * p.tolerance;
    for (const Edge& e : edges) {
        const double onEdge = own + e.onEdge;
        if (e.x1 - onEdge <= x && x <= e.x2 + onEdge && e.y1 - onEdge <= y && y <= e.y2 + onEdge &&
            std::fabs((x - e.a.x) * e.dy - (y - e.a.y) * e.dx) <= onEdge * e.length)
            return {Side::kUnknown, 0.0};
        if (far) {
            const double t = std::clamp(((x - e.a.x) * e.dx + (y - e.a.y) * e.dy) / (e.length * e.length), 0.0, 1.0);
            const double d = std::hypot(x - e.a.x - t * e.dx, y - e.a.y - t * e.dy);
            nearest = d < nearest ? d : nearest;
        }
        if ((e.a.y > y) != (e.b.y > y) && e.a.x + (y - e.a.y) / e.dy * e.dx > x)
            inside = !inside;
    }
    return {inside ? Side::kInside : Side::kOutside, nearest};
}

CGeLine Widened(const CGeLine& b, double by) { return {b.x1 - by, b.y1 - by, b.x2 + by, b.y2 + by}; }

// Inside when the inner loop's samples clearest of the outer's edges lie inside, far clearer than any outside,
// and its box lies within the outer's but for as much; outside the other way round.
Side SideOf(const Loop& inner, const std::vector<Edge>& outer, const CGeLine& innerBox, const CGeLine& outerBox,
           const std::vector<double>& innerTolerances) {
    const size_t n = inner.size();
    const size_t step = std::max<size_t>(1, n / kSamples);
    double in = 0.0, out = 0.0;
    // The distances are needed only where the points lie on both sides or the box across the other's.
    for (bool far : {false, true})
        for (size_t i = 0; i < n; i += step) {
            const CGePoint& a = inner[i];
            const CGePoint& b = inner[(i + 1) % n];
            const double both = std::max(innerTolerances[i], innerTolerances[(i + 1) % n]);
            for (const Point& p : {Point{a, innerTolerances[i]}, Point{{a.x + 0.25 * (b.x - a.x), a.y + 0.25 * (b.y - a.y)}, both},
                                   Point{{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}, both},
                                   Point{{a.x + 0.75 * (b.x - a.x), a.y + 0.75 * (b.y - a.y)}, both}}) {
                const auto [where, clearance] = SideOfPoint(outer, p, far);
                if (where == Side::kInside)
                    in = far ? std::max(in, clearance) : 1.0;
                else if (where == Side::kOutside)
                    out = far ? std::max(out, clearance) : 1.0;
            }
            if (!far && i + step >= n) {
                if (out == 0.0 && in > 0.0 && BoxInside(innerBox, outerBox))
                    return Side::kInside;
                if (in == 0.0)
                    return out > 0.0 ? Side::kOutside : Side::kUnknown;
                in = out = 0.0;
            }
        }
    // Inside, a point lies within the loop's size of any point outside.
    const double size = (innerBox.x2 - innerBox.x1) + (innerBox.y2 - innerBox.y1);
    in = std::min(in, size);
    out = std::min(out, size);
    if (in > kClearer * out)
        return BoxInside(innerBox, Widened(outerBox, std::min(in / kClearer, 1e-3 * size))) ? Side::kInside : Side::kUnknown;
    if (out > kClearer * in)
        return Side::kOutside;
    // A loop hugging the other's sides lies on the clearer side.
    if (std::max(in, out) > 1e-3 * size || in == out)
        return Side::kUnknown;
    if (in < out)
        return Side::kOutside;
    return BoxInside(innerBox, Widened(outerBox, 1e-3 * size)) ? Side::kInside : Side::kUnknown;
}

// The loops kept in each island style (normal, outer, ignore).
std::array<std::vector<bool>, 3> KeptLoops(const Loops& loops) {
    std::array<std::vector<bool>, 3> kept;
    kept.fill(std::vector<bool>(loops.size(), true));
    std::vector<CGeLine> boxes(loops.size());
    std::vector<std::vector<double>> tolerances(loops.size());
    std::vector<std::vector<Edge>> edges(loops.size());
    std::vector<double> widest(loops.size(), 0.0);
    for (size_t i = 0; i < loops.size(); ++i)
        if (loops[i].size() >= 3) {
            PointsExtents(loops[i].data(), loops[i].size(), boxes[i]);
            tolerances[i] = Tolerances(loops[i]);
            edges[i] = Edges(loops[i], tolerances[i]);
            widest[i] = *std::max_element(tolerances[i].begin(), tolerances[i].end());
        }
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].size() < 3)
            continue;
        // The loops it lies inside; one it lies across or on counts for neither side, and a loop so placed is
        // kept unless it lies inside that many others all the same.
        int depth = 0;
        for (size_t j = 0; j < loops.size(); ++j) {
            // Boxes apart by more than the edge distance: outside.
            if (j == i || loops[j].size() < 3 ||
                !BoxesMeet(boxes[j], Widened(boxes[i], (kDxfHatchOnEdge + 1.0) * (widest[i] + widest[j]))))
                continue;
            if (SideOf(loops[i], edges[j], boxes[i], boxes[j], tolerances[i]) == Side::kInside)
                ++depth;
        }
        kept[1][i] = depth < 2;
        kept[2][i] = depth < 1;
    }
    return kept;
}

}  // namespace reference

// A regular polygon of `sides` about (cx, cy), turned by `turn` radians.
Loop Polygon(double cx, double cy, double r, int sides, double turn = 0.0) {
    Loop loop;
    for (int k = 0; k < sides; ++k) {
        const double a = turn + 2.0 * 3.14159265358979323846 * k / sides;
        loop.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return loop;
}

Loop Rect(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}; }

// A "C" open to the right: its box holds the notch, where a loop lies outside it.
Loop Notched(double x1, double y1, double x2, double y2) {
    const double w = x2 - x1, h = y2 - y1;
    return {{x1, y1}, {x2, y1}, {x2, y1 + h / 3}, {x1 + w / 3, y1 + h / 3},
            {x1 + w / 3, y2 - h / 3}, {x2, y2 - h / 3}, {x2, y2}, {x1, y2}};
}

// A star of random radii about (cx, cy), between r/2 and r.
Loop Star(std::mt19937& random, double cx, double cy, double r, int points) {
    std::uniform_real_distribution<double> radius(0.5 * r, r);
    Loop loop;
    for (int k = 0; k < points; ++k) {
        const double a = 2.0 * 3.14159265358979323846 * k / points;
        const double d = radius(random);
        loop.push_back({cx + d * std::cos(a), cy + d * std::sin(a)});
    }
    return loop;
}

// Loops nested at random: each one inside, beside or across the ones made before.
Loops RandomNest(unsigned seed, int count) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Loops loops;
    std::vector<std::array<double, 3>> circles;  // centre and radius of each loop
    for (int n = 0; n < count; ++n) {
        double cx = 0.0, cy = 0.0, r = 100.0;
        if (!circles.empty() && unit(random) < 0.8) {
            const auto& c = circles[static_cast<size_t>(unit(random) * static_cast<double>(circles.size()))];
            // Mostly well inside a loop made before (a star's radii reach down to half its size), sometimes
            // near its edge, where the two may cross.
            const double spread = unit(random) < 0.8 ? 0.2 : 0.6;
            cx = c[0] + (unit(random) - 0.5) * spread * c[2];
            cy = c[1] + (unit(random) - 0.5) * spread * c[2];
            r = c[2] * (0.1 + 0.3 * unit(random));
        } else {
            cx = unit(random) * 400.0;
            cy = unit(random) * 400.0;
        }
        const int kind = static_cast<int>(unit(random) * 4.0);
        if (kind == 0)
            loops.push_back(Star(random, cx, cy, r, 5 + static_cast<int>(unit(random) * 40.0)));
        else if (kind == 1)
            loops.push_back(Notched(cx - r, cy - r, cx + r, cy + r));
        else if (kind == 2)
            loops.push_back(Rect(cx - r, cy - 0.6 * r, cx + r, cy + 0.6 * r));
        else {
            const int sides = 3 + static_cast<int>(unit(random) * 60.0);
            loops.push_back(Polygon(cx, cy, r, sides, unit(random)));
        }
        circles.push_back({cx, cy, r});
    }
    return loops;
}

// Loops whose boxes nest as a tree, drawn at random: each fills a box (a rectangle, a "C", a diamond, a
// polygon, a star that may cross its parent's star), sometimes with a second loop of the same box, and holds
// a grid of smaller boxes, apart from each other, some touching its own box's sides.
void FillBox(std::mt19937& random, double x1, double y1, double x2, double y2, int level, Loops& loops) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0, r = 0.999 * std::min(x2 - x1, y2 - y1) / 2.0;
    const size_t first = loops.size();
    for (int copy = 0; copy < (unit(random) < 0.15 ? 2 : 1); ++copy) {
        // A second loop is one whose box is the whole box, around the first or equal to its box.
        switch (copy == 1 ? static_cast<int>(unit(random) * 2.0) : static_cast<int>(unit(random) * 5.0)) {
        case 0: loops.push_back(Rect(x1, y1, x2, y2)); break;
        case 1: loops.push_back(Notched(x1, y1, x2, y2)); break;
        case 2: loops.push_back(Polygon(cx, cy, r, 4)); break;
        case 3: {
            const int sides = 5 + static_cast<int>(unit(random) * 60.0);
            loops.push_back(Polygon(cx, cy, r, sides, unit(random)));
            break;
        }
        default: loops.push_back(Star(random, cx, cy, r, 5 + static_cast<int>(unit(random) * 40.0))); break;
        }
    }
    if (level == 0)
        return;
    // The smaller boxes go within the box of each loop just made.
    for (size_t k = first; k < loops.size(); ++k) {
        CGeLine box;
        PointsExtents(loops[k].data(), loops[k].size(), box);
        x1 = std::max(x1, box.x1), y1 = std::max(y1, box.y1), x2 = std::min(x2, box.x2), y2 = std::min(y2, box.y2);
    }
    const int cells = 1 + static_cast<int>(unit(random) * 3.0);
    const double margin = unit(random) < 0.3 ? 0.0 : 0.05 * (x2 - x1) * unit(random);
    const double w = (x2 - x1 - 2.0 * margin) / cells, h = (y2 - y1 - 2.0 * margin) / cells;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            if (unit(random) < 0.25)
                continue;
            const double gap = cells == 1 ? 0.0 : 0.05 + 0.2 * unit(random);
            const double bx = x1 + margin + i * w, by = y1 + margin + j * h;
            FillBox(random, bx + (i > 0 ? gap * w : 0.0), by + (j > 0 ? gap * h : 0.0),
                    std::min(x2, bx + w - (i + 1 < cells ? gap * w : 0.0)),
                    std::min(y2, by + h - (j + 1 < cells ? gap * h : 0.0)), level - 1, loops);
        }
}

Loops RandomForest(unsigned seed) {
    std::mt19937 random(seed);
    Loops loops;
    FillBox(random, 0, 0, 1000, 1000, 4, loops);
    FillBox(random, 2000, 0, 2600, 700, 3, loops);
    return loops;
}

// Loops nested deep that never cross but often touch: each fills a box (a rectangle, a "C", a diamond, a
// polygon) and holds one or two smaller boxes within the part of it that the loop surely holds (all of a
// rectangle, the back of a "C", a square in the middle of the others), each box touching that part's sides
// or not, two of them side by side sharing a side or apart; up to `most` loops, none smaller than 1.
void TouchingNest(std::mt19937& random, double x1, double y1, double x2, double y2, int level, size_t most, Loops& loops) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (loops.size() >= most)
        return;
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0, r = std::min(x2 - x1, y2 - y1) / 2.0;
    const int kind = static_cast<int>(unit(random) * 5.0);
    if (kind <= 1) {
        loops.push_back(Rect(x1, y1, x2, y2));
    } else if (kind == 2) {
        loops.push_back(Notched(x1, y1, x2, y2));
        x2 = x1 + (x2 - x1) / 3.0;
    } else {
        const int sides = kind == 3 ? 4 : 5 + static_cast<int>(unit(random) * 40.0);
        loops.push_back(Polygon(cx, cy, r, sides));
        const double half = r * std::cos(3.14159265358979323846 / sides) / std::sqrt(2.0);
        x1 = cx - half, x2 = cx + half, y1 = cy - half, y2 = cy + half;
    }
    // Loops much smaller would lie within the distance at which a point is on an edge of each other.
    if (level == 0 || std::min(x2 - x1, y2 - y1) < 1.0)
        return;
    auto inset = [&](double size) { return unit(random) < 0.5 ? 0.0 : 0.1 * size * unit(random); };
    const double w = x2 - x1, h = y2 - y1;
    x1 += inset(w), x2 -= inset(w), y1 += inset(h), y2 -= inset(h);
    if (unit(random) < 0.85) {
        TouchingNest(random, x1, y1, x2, y2, level - 1, most, loops);
    } else {
        const double split = x1 + (x2 - x1) * (0.3 + 0.4 * unit(random));
        const double gap = unit(random) < 0.5 ? 0.0 : 0.05 * (x2 - x1);
        TouchingNest(random, x1, y1, split, y2, level - 1, most, loops);
        TouchingNest(random, split + gap, y1, x2, y2, level - 1, most, loops);
    }
}

Loops RandomTouchingNest(unsigned seed) {
    std::mt19937 random(seed);
    Loops loops;
    TouchingNest(random, 0, 0, 1000, 1000, 12 + static_cast<int>(seed % 30), 300, loops);
    std::shuffle(loops.begin(), loops.end(), random);
    return loops;
}

// Squares nested at a shared corner: their boxes nest, though no square lies strictly inside another. In
// order from the largest, or shuffled (`seed` not 0).
Loops CornerSquares(int count, unsigned seed) {
    Loops loops;
    for (int k = count; k >= 1; --k)
        loops.push_back(Rect(0, 0, k, k));
    if (seed != 0)
        std::shuffle(loops.begin(), loops.end(), std::mt19937(seed));
    return loops;
}

// `count` thin horizontal strips across as many vertical ones, with an outline around them all or not.
Loops CrossingStrips(int count, bool outline) {
    Loops loops;
    const double side = 4.0 * count;
    if (outline)
        loops.push_back(Rect(-1, -1, side + 1, side + 1));
    for (int k = 0; k < count; ++k) {
        loops.push_back(Rect(0, 4.0 * k, side, 4.0 * k + 1.0));
        loops.push_back(Rect(4.0 * k + 0.5, 0, 4.0 * k + 1.5, side));
    }
    return loops;
}

// `count` thin loops side by side about the point (0, 0), each turned from the one before: triangles, or
// four-sided spokes (`spokes`), every `wide`th of them (when not 0) wider so that it lies across the next;
// after the loops `around`.
Loops Wedges(int count, bool spokes, int wide, Loops around) {
    Loops loops = std::move(around);
    const double turn = 2.0 * 3.14159265358979323846 / count;
    auto at = [](double r, double a) { return CGePoint{r * std::cos(a), r * std::sin(a)}; };
    for (int k = 0; k < count; ++k) {
        const double a = turn * k, b = a + (wide != 0 && k % wide == 0 ? 1.5 : 0.5) * turn;
        if (spokes)
            loops.push_back({{0, 0}, at(600, a), at(1000, (a + b) / 2.0), at(600, b)});
        else
            loops.push_back({{0, 0}, at(1000, a), at(1000, b)});
    }
    return loops;
}

// Loops about the shared point (0, 0) at random directions, in an outline or not: thin triangles, some with a
// notch or an island of their own, some wide, some turning about the point by more than a half turn, some
// across the next one.
Loops RandomFan(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto at = [](double r, double a) { return CGePoint{r * std::cos(a), r * std::sin(a)}; };
    Loops loops;
    if (seed % 2 == 1)
        loops.push_back(Rect(-1100, -1100, 1100, 1100));
    for (int k = 0; k < 150; ++k) {
        const double a = 2.0 * 3.14159265358979323846 * unit(random);
        const double roll = unit(random);
        // Most are thin; some span up to a little less than a full turn.
        const double w = roll < 0.8 ? 0.005 + 0.03 * unit(random) : 0.5 + 5.5 * unit(random);
        const double r = 100.0 + 900.0 * unit(random), q = 100.0 + 900.0 * unit(random);
        if (w > 0.5) {
            Loop loop = {{0, 0}};
            for (int t = 0; t <= 12; ++t)
                loop.push_back(at(t % 2 ? r : q, a + w * t / 12.0));
            loops.push_back(loop);
        } else if (roll < 0.2) {
            loops.push_back({{0, 0}, at(r, a), at(0.3 * std::min(r, q), a + w / 2.0), at(q, a + w)});
        } else {
            loops.push_back({{0, 0}, at(r, a), at(q, a + w)});
            if (roll < 0.5) {
                const double m = 0.5 * std::min(r, q);
                loops.push_back({at(0.8 * m, a + 0.4 * w), at(m, a + 0.5 * w), at(0.8 * m, a + 0.6 * w)});
            }
        }
    }
    std::shuffle(loops.begin(), loops.end(), random);
    return loops;
}

// Tiles side by side sharing their sides, in an outline they touch: some hold an island on one of their
// corners, of which some hold an island of their own on the same corner, and some a loop across their
// shared side.
Loops TouchingTiles(unsigned seed, int side) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Loops loops = {Rect(0, 0, 10.0 * side, 10.0 * side)};
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const double x = 10.0 * i, y = 10.0 * j;
            loops.push_back(Rect(x, y, x + 10, y + 10));
            const double roll = unit(random);
            if (roll < 0.4) {
                loops.push_back(Rect(x, y, x + 6, y + 6));
                if (roll < 0.2)
                    loops.push_back(Rect(x, y, x + 3, y + 3));
            } else if (roll < 0.5 && i + 1 < side) {
                loops.push_back(Rect(x + 8, y + 4, x + 12, y + 6));
            }
        }
    std::shuffle(loops.begin(), loops.end(), random);
    return loops;
}

// The loops with every coordinate moved by up to `by` either way, as a program that rounds what it writes
// gives the points that loops share a little apart.
Loops Rounded(Loops loops, double by, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> move(-by, by);
    for (Loop& loop : loops)
        for (CGePoint& p : loop) {
            p.x += move(random);
            p.y += move(random);
        }
    return loops;
}

struct NestCase {
    std::string what;
    Loops loops;
};

std::vector<NestCase> HardCases() {
    std::vector<NestCase> cases;
    {
        NestCase c{"a deep chain of squares, circles and diamonds", {}};
        for (int k = 1; k <= 80; ++k) {
            c.loops.push_back(Rect(-3.0 * k, -3.0 * k, 3.0 * k, 3.0 * k));
            c.loops.push_back(Polygon(0, 0, 3.0 * k - 1.0, 64));
            c.loops.push_back(Polygon(0, 0, 3.0 * k - 1.5, 4, 0.785398));
        }
        std::reverse(c.loops.begin(), c.loops.end());
        cases.push_back(c);
    }
    {
        NestCase c{"many islands side by side in one outline, some with islands of their own", {Rect(0, 0, 400, 400)}};
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j) {
                const double x = 5 + 13.0 * i, y = 5 + 13.0 * j;
                c.loops.push_back(Rect(x, y, x + 10, y + 10));
                if ((i + j) % 3 == 0)
                    c.loops.push_back(Polygon(x + 5, y + 5, 3, 12));
                if ((i + j) % 7 == 0)
                    c.loops.push_back(Polygon(x + 5, y + 5, 1, 3));
            }
        cases.push_back(c);
    }
    {
        NestCase c{"concave loops whose boxes nest where the loops do not", {}};
        for (int k = 0; k < 40; ++k) {
            const double s = 200.0 - 4.5 * k;
            c.loops.push_back(Notched(-s, -s, s, s));
            // In the notch: inside the box, outside the loop.
            c.loops.push_back(Rect(s * 0.6, -s * 0.1, s * 0.9, s * 0.1));
        }
        c.loops.push_back(Rect(-1000, -1000, 1000, 1000));
        cases.push_back(c);
    }
    {
        NestCase c{"islands touching their outline, each other and a shared side", {Rect(0, 0, 100, 100)}};
        c.loops.push_back(Rect(0, 10, 20, 30));      // on the outline's left side
        c.loops.push_back(Rect(20, 10, 40, 30));     // beside the first, sharing a side
        c.loops.push_back(Rect(50, 50, 70, 70));
        c.loops.push_back(Rect(55, 55, 70, 65));     // inside, on the right side of the one before
        c.loops.push_back(Rect(58, 58, 62, 62));
        c.loops.push_back(Rect(100, 40, 120, 60));   // outside, touching the outline
        cases.push_back(c);
    }
    {
        NestCase c{"crossing loops", {Rect(0, 0, 100, 100), Rect(10, 10, 90, 90)}};
        c.loops.push_back(Rect(20, 20, 120, 40));    // across both
        c.loops.push_back(Rect(30, 25, 40, 35));     // inside the three
        c.loops.push_back(Rect(50, 50, 60, 60));     // inside two
        c.loops.push_back(Rect(52, 52, 58, 58));
        c.loops.push_back(Polygon(55, 55, 4, 5));    // across the one before
        c.loops.push_back(Rect(-10, 45, 110, 48));   // across the outline
        cases.push_back(c);
    }
    {
        NestCase c{"repeated, degenerate and flat loops", {Rect(0, 0, 50, 50), Rect(0, 0, 50, 50)}};
        c.loops.push_back(Rect(10, 10, 20, 20));
        c.loops.push_back(Rect(10, 10, 20, 20));
        c.loops.push_back({{12, 12}, {14, 14}, {16, 16}});  // flat
        c.loops.push_back({{1, 1}, {2, 2}});                // too few points
        c.loops.push_back({});
        c.loops.push_back(Rect(12, 12, 18, 18));
        c.loops.push_back({{13, 13}, {std::nan(""), 14}, {15, 15}});
        cases.push_back(c);
    }
    {
        // Loops of many points, tried against by bands of their edges: a wavy outline, a spiral-like concave
        // loop and islands of many points, some across the outline's waves.
        NestCase c{"loops of many points", {}};
        Loop wavy;
        for (int k = 0; k < 2000; ++k) {
            const double a = 2.0 * 3.14159265358979323846 * k / 2000.0, r = 500.0 + 20.0 * std::sin(40.0 * a);
            wavy.push_back({r * std::cos(a), r * std::sin(a)});
        }
        c.loops.push_back(wavy);
        Loop comb = {{-300, -300}, {300, -300}};
        for (int t = 0; t < 60; ++t) {
            const double x = 300.0 - 10.0 * t;
            comb.push_back({x, t % 2 ? -250.0 : 250.0});
        }
        comb.push_back({-300, 300});
        c.loops.push_back(comb);
        for (int k = 0; k < 40; ++k) {
            c.loops.push_back(Polygon(-280.0 + 14.0 * k, 270.0, 4.0, 80));
            c.loops.push_back(Polygon(-295.0 + 10.0 * k, 0.0, 2.0, 64));
            c.loops.push_back(Polygon(480.0 * std::cos(0.157 * k), 480.0 * std::sin(0.157 * k), 15.0, 100));
        }
        cases.push_back(c);
    }
    cases.push_back({"squares nested at a shared corner", CornerSquares(300, 0)});
    cases.push_back({"squares nested at a shared corner, shuffled", CornerSquares(300, 7)});
    cases.push_back({"thin strips that cross", CrossingStrips(150, false)});
    cases.push_back({"thin strips that cross, in an outline", CrossingStrips(150, true)});
    cases.push_back({"a fan of thin triangles", Wedges(400, false, 0, {})});
    cases.push_back({"a fan of thin triangles, in an outline",
                     Wedges(400, false, 0, {Rect(-1001, -1001, 1001, 1001)})});
    cases.push_back({"a fan about a point of its outline's side", Wedges(400, false, 0, {Rect(-1001, 0, 1001, 1001)})});
    cases.push_back({"a fan in a square in a square",
                     Wedges(400, false, 0, {Rect(-1002, -1002, 1002, 1002), Rect(-1001, -1001, 1001, 1001)})});
    cases.push_back({"a star of spokes in an outline", Wedges(400, true, 0, {Rect(-1001, -1001, 1001, 1001)})});
    cases.push_back({"a fan in an outline, some wedges across the next",
                     Wedges(400, false, 7, {Rect(-1001, -1001, 1001, 1001)})});
    cases.push_back({"a star of spokes in a square in a square, some across the next",
                     Wedges(400, true, 9, {Rect(-1002, -1002, 1002, 1002), Rect(-1001, -1001, 1001, 1001)})});
    cases.push_back({"a fan about a point of its outline's side, the outline last",
                     [] {
                         Loops loops = Wedges(300, false, 0, {});
                         loops.push_back(Rect(-1001, 0, 1001, 1001));
                         return loops;
                     }()});
    cases.push_back({"a fan of a few directions in a triangle about its tip", [] {
                         // The triangle's corners leave the fan's directions between two of them.
                         auto at = [](double r, double a) { return CGePoint{r * std::cos(a), r * std::sin(a)}; };
                         Loops loops = {{at(3000, 1.75), at(3000, 3.84), at(3000, 5.93)}};
                         for (int k = 0; k < 70; ++k)
                             loops.push_back({{0, 0}, at(900, 0.007 * k), at(800, 0.007 * k + 0.004)});
                         return loops;
                     }()});
    for (unsigned seed = 1; seed <= 8; ++seed)
        cases.push_back({"random fan " + std::to_string(seed), RandomFan(seed)});
    for (unsigned seed = 1; seed <= 10; ++seed)
        cases.push_back({"random nest " + std::to_string(seed), RandomNest(seed, 60 + 5 * static_cast<int>(seed))});
    for (unsigned seed = 1; seed <= 80; ++seed)
        cases.push_back({"random tree " + std::to_string(seed), RandomForest(seed)});
    for (unsigned seed = 1; seed <= 40; ++seed)
        cases.push_back({"random touching nest " + std::to_string(seed), RandomTouchingNest(seed)});
    for (unsigned seed = 1; seed <= 3; ++seed)
        cases.push_back({"touching tiles " + std::to_string(seed), TouchingTiles(seed, 12)});
    return cases;
}

TEST(DxfHatchIslandDepth, KeptLoopsAsEveryPairTriedGivesThem) {
    size_t left = 0, total = 0;
    for (const NestCase& c : HardCases()) {
        const std::array<std::vector<bool>, 3> expectedOf = reference::KeptLoops(c.loops);
        for (int style : {0, 1, 2}) {
            SCOPED_TRACE(c.what + ", style " + std::to_string(style));
            const std::vector<bool>& expected = expectedOf[style];
            const std::vector<bool> kept = DxfHatchKeptLoops(c.loops, style);
            ASSERT_EQ(kept.size(), expected.size());
            for (size_t i = 0; i < kept.size(); ++i)
                EXPECT_EQ(kept[i], expected[i]) << "loop " << i;
            if (style != 0) {
                left += static_cast<size_t>(std::count(kept.begin(), kept.end(), false));
                total += kept.size();
            }
        }
    }
    // The cases leave out a good share of their loops, and keep a good share (a tenth at least: the loops of
    // the deep chains that cross their neighbours lie inside the loops around them all the same).
    EXPECT_GT(left, total / 5);
    EXPECT_LT(left, total * 9 / 10);
}

// A deep chain keeps its two outermost loops in the outer style and its outermost one in the ignore style.
TEST(DxfHatchIslandDepth, ADeepChainKeepsItsOutermostLoops) {
    Loops loops;
    for (int k = 0; k < 500; ++k)
        loops.push_back(Polygon(0, 0, 1000.0 - k, 8, 0.1));
    for (int style : {1, 2}) {
        const std::vector<bool> kept = DxfHatchKeptLoops(loops, style);
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i], static_cast<int>(i) < (style == 1 ? 2 : 1)) << "style " << style << ", loop " << i;
    }
}

}  // namespace dxf_hatch_island_depth_test

namespace dxf_hatch_island_depth_test {

// The same loops, their coordinates rounded to ten decimals, to nine and past a billionth of their size: the
// loops kept are those of the same loops drawn exactly, where they share corners and sides (squares nested at
// a shared corner, fans and stars about a shared point, tiles side by side with islands on their corners,
// nests touching at sides and corners) as anywhere else, but for a flat loop, which rounding makes a sliver of
// some area.
TEST(DxfHatchIslandDepth, RoundedLoopsKeepWhatTheirExactTwinsKeep) {
    size_t left = 0, total = 0;
    for (const NestCase& c : HardCases()) {
        // But for loops of no area, which rounding turns into slivers.
        if (c.what.rfind("repeated, degenerate", 0) == 0)
            continue;
        CGeLine box = {0, 0, 0, 0};
        for (const Loop& loop : c.loops)
            for (const CGePoint& p : loop)
                BoxTakeIn(box, p);
        // As programs round: to ten decimals, to nine, and past a billionth of the size (single precision).
        const double size = std::max(box.x2 - box.x1, box.y2 - box.y1);
        // (But for the random trees, whose stars cross their parents' by any share of their size: moved past a
        // billionth, one that crossed by as much as a rounding may no longer.)
        const bool crossing = c.what.rfind("random tree", 0) == 0;
        // A loop drawn twice (a nest whose island fills it) is one loop around the other once moved past a
        // billionth, which the exact twin cannot tell: such loops are not compared there.
        std::vector<bool> repeated(c.loops.size(), false);
        std::map<std::vector<std::pair<double, double>>, size_t> seen;
        for (size_t i = 0; i < c.loops.size(); ++i) {
            std::vector<std::pair<double, double>> points;
            for (const CGePoint& p : c.loops[i])
                points.emplace_back(p.x, p.y);
            std::sort(points.begin(), points.end());
            const auto [at, first] = seen.emplace(points, i);
            repeated[i] = repeated[at->second] = !first || repeated[i];
        }
        const std::array<std::vector<bool>, 3> expectedOf = reference::KeptLoops(c.loops);
        for (double by : {1e-10, 1e-9, crossing ? 1e-9 : 1e-8 * size}) {
            const Loops rounded = Rounded(c.loops, by, 11);
            for (int style : {1, 2}) {
                char moved[32];
                std::snprintf(moved, sizeof moved, "%.1e", by);
                SCOPED_TRACE(c.what + ", moved by " + moved + ", style " + std::to_string(style));
                const std::vector<bool>& expected = expectedOf[style];
                const std::vector<bool> kept = DxfHatchKeptLoops(rounded, style);
                ASSERT_EQ(kept.size(), expected.size());
                size_t wrong = 0;
                for (size_t i = 0; i < kept.size(); ++i)
                    wrong += kept[i] != expected[i] && !(repeated[i] && by > 1e-9) ? 1 : 0;
                EXPECT_EQ(wrong, 0u) << "of " << kept.size() << " loops";
                left += static_cast<size_t>(std::count(expected.begin(), expected.end(), false));
                total += kept.size();
            }
        }
    }
    EXPECT_GT(left, total / 5);
    EXPECT_LT(left, total * 9 / 10);
}

}  // namespace dxf_hatch_island_depth_test
