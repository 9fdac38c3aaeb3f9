// The hatch's area: that of the even-odd fill its loops make, worked out when it is read after the boundary
// changed, and kept through the transforms that keep it (a scale multiplies it).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "entities/hatch/hatch.h"
#include "foundation/geometry/even_odd_area.h"
#include "foundation/geometry/polygon_trapezoids.h"

namespace {

// The sweep that cuts the fill into trapezoids (as the DXF export writes it) gives up past this many pieces a
// boundary point: loops crossing one another over and over, a star drawn by one self-crossing line. Where it
// gives up, or gives no piece, the area is worked out from the sides.
constexpr size_t kAreaPiecesPerPoint = 16;
constexpr size_t kAreaPiecesFree = 4096;
// The sides are met each with every other up to this many points (half a second for a star of 4,000 points
// drawn by one line).
constexpr size_t kSidesAreaPoints = 6000;

// The area the loops enclose counted by the way they run: loops running opposite ways subtract, the parts of
// a loop crossing itself count once for each turn around them.
double EnclosedArea(std::span<const std::vector<CGePoint>> rings) {
    double twice = 0.0;
    for (const std::vector<CGePoint>& ring : rings) {
        const size_t size = ring.size();
        for (size_t i = 0; i < size; ++i)
            twice += ring[i].x * (ring[(i + size - 1) % size].y - ring[(i + 1) % size].y);
    }
    return std::fabs(twice) / 2.0;
}

double FillArea(const std::vector<CGePoint>& points, const std::vector<uint32_t>& loopSizes) {
    std::vector<std::vector<CGePoint>> rings;
    size_t start = 0, count = 0;
    for (uint32_t size : loopSizes) {
        if (start + size > points.size())
            break;
        if (size > 2) {
            rings.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(start),
                               points.begin() + static_cast<std::ptrdiff_t>(start + size));
            count += size;
        }
        start += size;
    }
    // A point of no number (a damaged file) fills nothing, whichever way the area would be worked out.
    for (const std::vector<CGePoint>& ring : rings)
        for (const CGePoint& p : ring)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return 0.0;
    bool tooMany = false;
    const std::vector<CGeTrapezoid> pieces =
        EvenOddTrapezoids(rings, kAreaPiecesPerPoint * count + kAreaPiecesFree, tooMany);
    if (!tooMany && !pieces.empty()) {
        double total = 0.0;
        for (const CGeTrapezoid& t : pieces)
            total += t.Area();
        return total;
    }
    // No piece: nothing to fill, or loops far longer one way than the other (an ellipse of axes 1e300 and 1),
    // which the sides tell apart.
    if (count <= kSidesAreaPoints)
        return EvenOddAreaFromSides(rings);
    return EnclosedArea(rings);
}

// Bytes a geometry snapshot holds after the points: the area and whether it is known.
constexpr size_t kSnapshotAreaBytes = 2 * sizeof(double);

// Two points differ by rounding alone when they lie within a billionth of their own size and of the size of
// the loops they belong to.
bool SameWithinRounding(const CGePoint& a, const CGePoint& b, double size) {
    const double tolerance = 1e-9 * std::max({size, std::fabs(a.x), std::fabs(a.y)});
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace

double VzDbHatch::Area() const {
    if (!areaKnown_) {
        area_ = FillArea(points_, loopSizes_);
        areaKnown_ = true;
    }
    return area_;
}

void VzDbHatch::ScaleArea(double fx, double fy) {
    // Factor by factor: their product alone may leave the range of numbers where the area scaled does not.
    const double scaled = area_ * std::fabs(fx) * std::fabs(fy);
    if (areaKnown_ && std::isfinite(scaled) && (scaled != 0.0 || area_ == 0.0 || fx == 0.0 || fy == 0.0))
        area_ = scaled;
    else
        ForgetArea();
}

std::vector<uint8_t> VzDbHatch::TakeGeometrySnapshot() const {
    std::vector<uint8_t> bytes = VzDbEntity::TakeGeometrySnapshot();
    if (bytes.empty())
        return bytes;
    const double tail[2] = {area_, areaKnown_ ? 1.0 : 0.0};
    bytes.resize(bytes.size() + kSnapshotAreaBytes);
    std::memcpy(bytes.data() + bytes.size() - kSnapshotAreaBytes, tail, kSnapshotAreaBytes);
    return bytes;
}

bool VzDbHatch::PutGeometrySnapshot(const std::vector<uint8_t>& bytes) {
    const size_t size = GetGeomSize();
    if (size == 0 || bytes.size() != size + kSnapshotAreaBytes)
        return false;
    double tail[2];
    std::memcpy(tail, bytes.data() + size, kSnapshotAreaBytes);
    // The points of an undone transform are those the inverse transform gave, within its rounding: an area
    // known since the snapshot was taken still holds for them.
    bool keep = areaKnown_ && tail[1] == 0.0;
    for (size_t i = 0; keep && i < points_.size(); ++i) {
        CGePoint p;
        std::memcpy(&p, bytes.data() + i * sizeof(CGePoint), sizeof(CGePoint));
        keep = SameWithinRounding(p, points_[i], extentsSize);
    }
    const double known = area_;
    if (!SetGeom(bytes.data(), size))
        return false;
    if (tail[1] != 0.0) {
        area_ = tail[0];
        areaKnown_ = true;
    } else if (keep) {
        area_ = known;
        areaKnown_ = true;
    }
    return true;
}
