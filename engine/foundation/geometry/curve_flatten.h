#pragma once

#include <array>
#include <cmath>

// A smooth curve piece followed by as few straight segments as keep within a tolerance of it: each segment
// reaches as far along the curve as its chord stays within the tolerance, so that a straight piece takes one
// segment, a gentle one a few and only where the curve bends are more. Used where a curve is written out as
// points (exports), never for drawing, whose step counts follow the view.
namespace flatten {

using Point3 = std::array<double, 3>;  // x, y, z

// The most segments a piece takes, and how many halvings find the longest chord from a point that holds: to
// a thousandth of the rest of the piece, within a few hundredths of the fewest segments.
inline constexpr int kMaxSegments = 64;
inline constexpr int kSearchSteps = 10;
// The points inside a segment at which its chord is tried. The distance of a polynomial curve of degree up to 8
// (a rational one in its homogeneous form included) from a line vanishes at all 9 points (ends included) only
// when the curve lies on it, and between the points it stays close to what they show.
inline constexpr int kProbes = 7;
// The most probes a chord gets, however closely they are asked to lie.
inline constexpr int kMaxProbes = 4096;

// The size of the curve `at` (a parameter to a Point3) between t0 and t1: the largest side of the box of its
// points at the ends and at the probes between them. A tolerance a share of it keeps to the piece as drawn,
// however far its control points reach.
template <class Curve>
double PieceSize(const Curve& at, double t0, double t1) {
    Point3 low = at(t0), high = low;
    for (int i = 1; i <= kProbes + 1; ++i) {
        const Point3 q = at(t0 + (t1 - t0) * i / (kProbes + 1));
        for (int a = 0; a < 3; ++a) {
            low[a] = std::fmin(low[a], q[a]);
            high[a] = std::fmax(high[a], q[a]);
        }
    }
    return std::fmax(high[0] - low[0], std::fmax(high[1] - low[1], high[2] - low[2]));
}

// Whether the chord from p0 (at t0) to p1 (at t1) stands for the curve within `tolerance`: every probe within
// the tolerance of the chord, and the probes going forward along it, so that a curve turning back over its
// chord is not taken for it. The probes lie at most `spacing` apart (kProbes of them at least): a curve that is
// not a polynomial (a rational one, whose weights may bend it sharply within a short stretch) is probed as
// densely as it would be drawn. A value that is not a number never passes.
template <class Curve>
bool ChordHolds(const Curve& at, double t0, double t1, const Point3& p0, const Point3& p1, double tolerance,
                double spacing) {
    const Point3 c{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    const double parts = std::fmax(kProbes + 1.0, std::ceil((t1 - t0) / spacing));
    const int probes = parts < kMaxProbes ? static_cast<int>(parts) - 1 : kMaxProbes - 1;
    double before = 0.0;  // how far along the chord the previous probe lies
    for (int i = 1; i <= probes; ++i) {
        const Point3 q = at(t0 + (t1 - t0) * i / (probes + 1));
        const Point3 d{q[0] - p0[0], q[1] - p0[1], q[2] - p0[2]};
        const double along = length > 0.0 ? (d[0] * c[0] + d[1] * c[1] + d[2] * c[2]) / length : 0.0;
        // Distance from the chord: across it within its ends, from the nearer end beyond them.
        const double past = along < 0.0 ? -along : (along > length ? along - length : 0.0);
        const double all2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        const double across2 = std::fmax(0.0, all2 - along * along);
        if (!(across2 + past * past <= tolerance * tolerance) || !(along >= before - tolerance))
            return false;
        before = std::fmax(before, along);
    }
    return true;
}

// Hands `emit` the points after p0 (the curve at t0) up to p1 (the curve at t1), p1 last, of segments that
// keep within `tolerance` of the curve `at` (a parameter to a Point3) between t0 and t1, probed at most
// `spacing` apart (ChordHolds). From each point the segment goes as far as its chord holds (the rest of the
// piece when it does, else the longest found by halving the reach kSearchSteps times), and never less than a
// kMaxSegments-th of the piece: at most that many segments, whatever the values.
template <class Curve, class Emit>
void Piece(const Curve& at, double t0, double t1, const Point3& p0, const Point3& p1, double tolerance,
           const Emit& emit, double spacing = HUGE_VAL) {
    const double least = (t1 - t0) / kMaxSegments;
    double t = t0;
    Point3 p = p0;
    for (;;) {
        const double reach = t1 - t;
        if (!(reach > least) || ChordHolds(at, t, t1, p, p1, tolerance, spacing)) {
            emit(p1);
            return;
        }
        double held = least, failed = reach;
        Point3 end = at(t + held);
        for (int i = 0; i < kSearchSteps; ++i) {
            const double step = 0.5 * (held + failed);
            const Point3 q = at(t + step);
            if (ChordHolds(at, t, t + step, p, q, tolerance, spacing)) {
                held = step;
                end = q;
            } else {
                failed = step;
            }
        }
        t += held;
        p = end;
        emit(p);
    }
}

}  // namespace flatten
