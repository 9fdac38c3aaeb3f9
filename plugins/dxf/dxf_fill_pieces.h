#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "dxf_export_report.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/polygon_trapezoids.h"

// The SOLID pieces the export writes a fill as (the area its loops enclose by the even-odd rule, as views fill
// them), and what of the fill the file cannot hold, with the reason the report gives.
struct DxfFillPieces {
    std::vector<CGeTrapezoid> pieces;
    // DxfLeftOut::Count: the pieces are the whole fill. ManyPiecesFill: the fill would take more than `limit`
    // pieces, and none is given. ThinFill: pieces thinner than the file's decimals hold (a height or both
    // widths that print as 0) hold more than a thousandth of the fill; when they hold all of it, none is
    // given. RoundedFill: the loops enclose an area, but their points, rounded where they nearly meet, made
    // no piece of it.
    DxfLeftOut lost = DxfLeftOut::Count;
};

// The SOLID pieces a fill of loops of `points` points in all may take: so many per point of its boundary, and a
// few hundred more. Loops whose sides do not cross take about one a point at most (a piece ends only where one
// of its two sides ends or another starts between them: at a point), and each crossing of two sides adds two or
// three; four a point thus holds every fill whose sides cross about as often as they have points, and bounds
// the file to a few SOLIDs a boundary point where they cross over and over (a star drawn by one self-crossing
// line gives pieces in the square of its points: 8 million for 4,001 points). Whatever its shape, a small fill
// (a star of a dozen points) is written whole.
inline size_t DxfFillPieceLimit(size_t points) { return 4 * points + 256; }

// `decimals`: those the file's reals are written with.
DxfFillPieces FillPieces(std::span<const std::vector<CGePoint>> loops, size_t limit, int decimals);

// Whether two values print apart with that many decimals (a and b in either order).
bool DxfPrintsApart(double a, double b, int decimals);
