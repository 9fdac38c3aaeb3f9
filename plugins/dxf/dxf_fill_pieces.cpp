// A fill as SOLID pieces, and what of it the file cannot hold.
#include "dxf_fill_pieces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "dxf_text.h"
#include "foundation/geometry/even_odd_area.h"

namespace {

// A fill of no piece is told from an empty one by its area worked out from its sides, for loops of up to this
// many points (each side is met with every other); a larger one by whether a loop of it encloses an area (loops
// that cancel each other out are then named too: the report says too much rather than nothing).
constexpr size_t kCheckedFillPoints = 6000;
// A fill whose pieces that print flat hold more than this part of it is told in the report.
constexpr double kThinPart = 1e-3;

// Whether some loop encloses an area by the shoelace sum of its sides (taken from its first point, so that the
// products are of the loop's own size).
bool AnyLoopEncloses(std::span<const std::vector<CGePoint>> loops) {
    for (const std::vector<CGePoint>& loop : loops) {
        double twice = 0.0;
        for (size_t i = 1; i + 1 < loop.size(); ++i)
            twice += (loop[i].x - loop[0].x) * (loop[i + 1].y - loop[0].y) - (loop[i + 1].x - loop[0].x) * (loop[i].y - loop[0].y);
        if (twice != 0.0 && !std::isnan(twice))
            return true;
    }
    return false;
}

double WrittenValue(double value, int decimals) {
    std::string text;
    AppendDxfReal(text, value, decimals);
    double back = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    return back;
}

// Values more than a unit of the last decimal apart always print apart; nearer ones are printed.
bool PrintsApart(double a, double b, double unit, int decimals) {
    return std::fabs(b - a) > unit || WrittenValue(a, decimals) != WrittenValue(b, decimals);
}

// The largest power of two not above the largest size of a coordinate on each axis (0 for an axis of zeros).
void AxisExponents(std::span<const std::vector<CGePoint>> loops, int& ex, int& ey) {
    double mx = 0.0, my = 0.0;
    for (const std::vector<CGePoint>& loop : loops)
        for (const CGePoint& p : loop) {
            mx = std::max(mx, std::fabs(p.x));
            my = std::max(my, std::fabs(p.y));
        }
    ex = mx > 0.0 && std::isfinite(mx) ? std::ilogb(mx) : 0;
    ey = my > 0.0 && std::isfinite(my) ? std::ilogb(my) : 0;
}

// The pieces of loops far longer one way than the other (an ellipse of axes 1e300 and 1, tiles 1e290 long and
// 1e-290 high), worked out where both ways are about 1 long: each axis scaled by a power of two of its own,
// which keeps every digit, and keeps level sides level.
std::vector<CGeTrapezoid> PiecesAxisByAxis(std::span<const std::vector<CGePoint>> loops, size_t limit, bool& tooMany) {
    int ex = 0, ey = 0;
    AxisExponents(loops, ex, ey);
    std::vector<std::vector<CGePoint>> scaled(loops.begin(), loops.end());
    for (std::vector<CGePoint>& loop : scaled)
        for (CGePoint& p : loop)
            p = {std::ldexp(p.x, -ex), std::ldexp(p.y, -ey)};
    std::vector<CGeTrapezoid> pieces = EvenOddTrapezoids(scaled, limit, tooMany);
    for (CGeTrapezoid& t : pieces) {
        t.bottom = std::ldexp(t.bottom, ey);
        t.top = std::ldexp(t.top, ey);
        t.bottomLeft = std::ldexp(t.bottomLeft, ex);
        t.bottomRight = std::ldexp(t.bottomRight, ex);
        t.topLeft = std::ldexp(t.topLeft, ex);
        t.topRight = std::ldexp(t.topRight, ex);
    }
    return pieces;
}

// Whether the loops' box prints flat one way or the other.
bool BoxPrintsFlat(std::span<const std::vector<CGePoint>> loops, int decimals) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const std::vector<CGePoint>& loop : loops)
        for (const CGePoint& p : loop) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    return !DxfPrintsApart(x0, x1, decimals) || !DxfPrintsApart(y0, y1, decimals);
}

}  // namespace

bool DxfPrintsApart(double a, double b, int decimals) { return PrintsApart(a, b, std::pow(10.0, -decimals), decimals); }

DxfFillPieces FillPieces(std::span<const std::vector<CGePoint>> loops, size_t limit, int decimals) {
    DxfFillPieces out;
    if (loops.empty())
        return out;
    bool tooMany = false;
    out.pieces = EvenOddTrapezoids(loops, limit, tooMany);
    if (out.pieces.empty() && !tooMany)
        out.pieces = PiecesAxisByAxis(loops, limit, tooMany);
    if (tooMany) {
        out.pieces.clear();
        out.lost = DxfLeftOut::ManyPiecesFill;
        return out;
    }
    if (out.pieces.empty()) {
        size_t points = 0;
        for (const std::vector<CGePoint>& loop : loops)
            points += loop.size();
        if (points <= kCheckedFillPoints ? EvenOddAreaFromSides(loops) > 0.0 : AnyLoopEncloses(loops))
            out.lost = BoxPrintsFlat(loops, decimals) ? DxfLeftOut::ThinFill : DxfLeftOut::RoundedFill;
        return out;
    }
    const double unit = std::pow(10.0, -decimals);
    double total = 0.0, flat = 0.0;
    for (const CGeTrapezoid& t : out.pieces) {
        const double area = t.Area();
        total += area;
        if (!PrintsApart(t.bottom, t.top, unit, decimals) ||
            (!PrintsApart(t.bottomLeft, t.bottomRight, unit, decimals) && !PrintsApart(t.topLeft, t.topRight, unit, decimals)))
            flat += area;
    }
    if (flat > kThinPart * total)
        out.lost = DxfLeftOut::ThinFill;
    if (flat >= total)
        out.pieces.clear();
    return out;
}
