#pragma once

#include <cstdint>

#include "foundation/geometry/ge_point.h"

// The bilinear map between the unit square of parameters (u, v) and a convex quadrilateral of the plane:
//   X(u, v) = (1-u)(1-v) p0 + u(1-v) p1 + uv p2 + (1-u)v p3,
// so (0, 0) -> p0, (1, 0) -> p1, (1, 1) -> p2, (0, 1) -> p3; u runs along p0->p1 and p3->p2, v along
// p0->p3 and p1->p2. Parameters outside [0, 1] extrapolate. The raster warp resamples a photo through it
// and the rubber-sheet grid (rubber_sheet.h) keeps one per cell.
//
// UVtoXY touches no shared state; XYtoUV of a quadrilateral with exactly one pair of parallel sides goes
// through the library's angle cache (GUI thread only).
class VzQuadObject {
public:
    // Value of the tag while the object is alive; the handle layer compares it.
    static constexpr uint32_t kTag = 0x2E0D7A69;

    // Length and direction (radians in [0, 2pi), CGePoint::AngleTo) of one side.
    struct Side {
        double length = 0.0;
        double angle = 0.0;
    };
    // Order of the side table.
    enum SideIndex : int { kSideP0P3 = 0, kSideP1P2 = 1, kSideP0P1 = 2, kSideP3P2 = 3 };

    // The 100 x 100 square at the origin: (u, v) maps to (100u, 100v).
    VzQuadObject();

    // Sets the corners. Clockwise corners are stored counter-clockwise by exchanging p1 and p3 (u and v then
    // trade roles with respect to the caller's corners). Refused (false, the object unchanged) for a
    // non-convex, self-crossing or degenerate quadrilateral, a side not longer than the point tolerance, or a
    // coordinate that is not finite.
    bool SetCorners(const CGePoint& p0, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3);
    // The same with the four corners in one array (null: refused).
    bool SetCorners(const CGePoint* corners);

    // Point of the plane for the parameters. False, with x and y unwritten, for parameters or a result that
    // are not finite.
    bool UVtoXY(double u, double v, double& x, double& y) const;
    // Parameters of the point of the plane (closed forms, no iteration). False, with u and v unwritten, when
    // the point has no parameters (a point beyond the fold of the map, far outside the quadrilateral) or the
    // input is not finite.
    bool XYtoUV(double x, double y, double& u, double& v) const;
    // Inside or on the boundary: for every side the cross product of (corner - point) and
    // (next corner - point) is not negative. False for NaN.
    bool Contains(double x, double y) const;

    // Tag test and tag clearing (deletion).
    bool HasValidTag() const { return tag == kTag; }
    void ClearTag() { tag = 0; }

    // Stored corner 0..3 (counter-clockwise order); index outside 0..3 reads corner 0.
    const CGePoint& Corner(int index) const;
    // Side of the side table (SideIndex); index outside 0..3 reads side 0.
    const Side& SideOf(int index) const;
    // The sides p0->p1 and p3->p2 are parallel.
    bool USidesParallel() const { return uSidesParallel; }
    // The sides p0->p3 and p1->p2 are parallel.
    bool VSidesParallel() const { return vSidesParallel; }

private:
    bool ParallelogramToUV(const CGePoint& p, double& u, double& v) const;
    bool USidesParallelToUV(const CGePoint& p, double& u, double& v) const;
    bool VSidesParallelToUV(const CGePoint& p, double& u, double& v) const;
    bool GeneralToUV(const CGePoint& p, double& u, double& v) const;

    uint32_t tag = kTag;
    CGePoint p0;
    CGePoint p1;
    CGePoint p2;
    CGePoint p3;
    Side sides[4];
    bool uSidesParallel = false;
    bool vSidesParallel = false;
};
