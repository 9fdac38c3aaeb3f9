#include "foundation/geometry/curve_flatten.h"

#include <algorithm>

namespace flatten {

bool Usable(const Bezier& piece) {
    bool usable = piece.degree >= 1 && piece.degree <= kMaxDegree;
    for (int i = 0; usable && i <= piece.degree; ++i) {
        const Weighted& q = piece.control[i];
        usable = std::isfinite(q[0]) && std::isfinite(q[1]) && std::isfinite(q[2]) && std::isfinite(q[3]) && q[3] > 0.0;
    }
    return usable;
}

Point3 At(const Bezier& piece, double t) {
    // Horner's scheme on the Bernstein form, in powers of the smaller of t and 1 - t: the sum of
    // C(p, i) s^i u^(p - i) q_i, the control points taken from the end nearer to t.
    const int p = piece.degree;
    const bool fromEnd = t > 0.5;
    const double s = fromEnd ? 1.0 - t : t, u = 1.0 - s;
    Weighted sum = piece.control[fromEnd ? p : 0];
    double binomial = 1.0, power = 1.0;
    for (int i = 1; i <= p; ++i) {
        binomial = binomial * (p - i + 1) / i;
        power *= s;
        const Weighted& q = piece.control[fromEnd ? p - i : i];
        for (int a = 0; a < 4; ++a)
            sum[a] = sum[a] * u + binomial * power * q[a];
    }
    return Place(sum);
}

double Size(const Bezier& piece) {
    const int parts = std::max(8, piece.degree + 1);
    Point3 low = Place(piece.control[0]), high = low;
    for (int i = 1; i <= parts; ++i) {
        const Point3 q = i == parts ? Place(piece.control[piece.degree]) : At(piece, static_cast<double>(i) / parts);
        for (int a = 0; a < 3; ++a) {
            low[a] = std::fmin(low[a], q[a]);
            high[a] = std::fmax(high[a], q[a]);
        }
    }
    return std::fmax(high[0] - low[0], std::fmax(high[1] - low[1], high[2] - low[2]));
}

void Split(const Bezier& piece, double t, Bezier* before, Bezier* after) {
    const int p = piece.degree;
    // Each level of the construction keeps its first point for the part before and its last for the part
    // after.
    std::array<Weighted, kMaxDegree + 1> d = piece.control;
    if (before)
        before->degree = p;
    if (after)
        after->degree = p;
    for (int r = 0;; ++r) {
        if (before)
            before->control[r] = d[0];
        if (after)
            after->control[p - r] = d[p - r];
        if (r == p)
            return;
        for (int j = 0; j < p - r; ++j)
            for (int a = 0; a < 4; ++a)
                d[j][a] += t * (d[j + 1][a] - d[j][a]);
    }
}

namespace {

// How many times a piece is halved, where its control points do not keep to a chord, before the chord is found
// wanting: the control points of the halves lie closer to the curve.
constexpr int kHalvings = 2;

// The chord from `from` along `direction` (a unit vector, or 0 when the chord has no length) for `length`.
struct Chord {
    Point3 from, direction;
    double length;
};

// Whether the control points of `part` lie within `tolerance` of the chord and go forward along it, each no
// farther back than `tolerance` from the farthest before it (`reached`, which it moves on), or those of its
// halves, down to `halvings` times.
bool KeepsTo(const Bezier& part, const Chord& chord, double tolerance, double& reached, int halvings) {
    const double start = reached;
    bool keeps = true;
    for (int i = 0; keeps && i <= part.degree; ++i) {
        const Point3 q = Place(part.control[i]);
        const Point3 d{q[0] - chord.from[0], q[1] - chord.from[1], q[2] - chord.from[2]};
        const Point3& c = chord.direction;
        const double along = d[0] * c[0] + d[1] * c[1] + d[2] * c[2];
        // Distance from the chord: across it within its ends, from the nearer end beyond them.
        const double past = along < 0.0 ? -along : (along > chord.length ? along - chord.length : 0.0);
        const double across2 = std::fmax(0.0, d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - along * along);
        keeps = across2 + past * past <= tolerance * tolerance && along >= reached - tolerance;
        reached = std::fmax(reached, along);
    }
    if (keeps || halvings == 0)
        return keeps;
    reached = start;
    Bezier before, after;
    Split(part, 0.5, &before, &after);
    return KeepsTo(before, chord, tolerance, reached, halvings - 1) &&
           KeepsTo(after, chord, tolerance, reached, halvings - 1);
}

}  // namespace

bool ChordHolds(const Bezier& piece, double tolerance) {
    const Point3 p0 = Place(piece.control[0]), p1 = Place(piece.control[piece.degree]);
    Chord chord{p0, {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]}, 0.0};
    chord.length = std::sqrt(chord.direction[0] * chord.direction[0] + chord.direction[1] * chord.direction[1] +
                             chord.direction[2] * chord.direction[2]);
    for (int a = 0; a < 3; ++a)
        chord.direction[a] = chord.length > 0.0 ? chord.direction[a] / chord.length : 0.0;
    double reached = 0.0;
    return KeepsTo(piece, chord, tolerance, reached, kHalvings);
}

}  // namespace flatten
