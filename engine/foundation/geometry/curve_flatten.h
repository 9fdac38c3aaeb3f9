#pragma once

#include <array>
#include <cmath>

// A Bezier piece (of any degree up to kMaxDegree, rational or not) followed by as few straight segments as keep
// within a tolerance of it: each segment reaches as far along the curve as its chord holds, so that a straight
// piece takes one segment, a gentle one a few and only where the curve bends are more. A chord holds when the
// control points of the curve's part over it lie within the tolerance of it: the part never leaves the convex
// hull of its control points, so no point of it lies farther, whatever its degree and weights. Used where a
// curve is written out as points (exports), never for drawing, whose step counts follow the view.
namespace flatten {

using Point3 = std::array<double, 3>;    // x, y, z
using Weighted = std::array<double, 4>;  // x w, y w, z w, w: a control point in homogeneous form

// The highest degree of a piece.
inline constexpr int kMaxDegree = 25;

// A Bezier piece of `degree` (1 to kMaxDegree) over t from 0 to 1: degree + 1 control points in homogeneous
// form, every weight positive (all 1 for a curve that is not rational). Each point of the curve is a mean of
// the control points (x / w, ...) with positive shares (their Bernstein polynomials times their weights).
struct Bezier {
    int degree = 0;
    std::array<Weighted, kMaxDegree + 1> control{};
};

// The point a control point in homogeneous form stands for.
inline Point3 Place(const Weighted& q) { return {q[0] / q[3], q[1] / q[3], q[2] / q[3]}; }

// Whether the piece makes a curve: a degree from 1 to kMaxDegree, every value a finite number and every
// weight above 0.
bool Usable(const Bezier& piece);

// The curve's point at t.
Point3 At(const Bezier& piece, double t);

// The size of the curve: the largest side of the box of its points at degree + 2 (at least 9) evenly spaced
// values of t, ends included. Never more than the curve's own box, and 0 only for a curve that is one point
// (no coordinate of a curve of degree p takes one value at p + 2 places without keeping it throughout). A
// tolerance a share of it keeps to the piece as drawn, however far its control points reach.
double Size(const Bezier& piece);

// The piece's parts over 0 .. t and t .. 1, each a piece of the same degree over 0 .. 1 (de Casteljau's
// construction in homogeneous form); either may be null.
void Split(const Bezier& piece, double t, Bezier* before, Bezier* after);

// Whether the chord from the piece's first point to its last stands for it within `tolerance`: every
// control point within the tolerance of the chord (so every point of the curve), and the control points going
// forward along it within the tolerance, so that a curve turning back over its chord is not taken for it. A
// value that is not a number never passes.
bool ChordHolds(const Bezier& piece, double tolerance);

// The most segments a piece takes, whatever its values (a curve within the tolerance of its chords needs far
// fewer: each segment holds once short enough), and how many halvings of the ratio between the shortest step
// and the rest of the piece find the longest chord that holds from a point: within a hundredth of it.
inline constexpr int kMaxSegments = 4096;
inline constexpr int kSearchSteps = 10;

// Hands `emit` the points after the piece's first up to its last, the last included, of segments that keep
// within `tolerance` of it (ChordHolds). From each point the segment goes as far as its chord holds (the
// rest of the piece when it does, else the longest found by a search between the shortest step and the rest)
// and never less than a kMaxSegments-th of the piece. A tolerance that is not above 0 (a curve that is one
// point) gives one segment, and so do values that make no curve (Usable).
template <class Emit>
void Piece(const Bezier& piece, double tolerance, const Emit& emit) {
    const Point3 last = Place(piece.control[piece.degree]);
    const bool usable = tolerance > 0.0 && Usable(piece);
    Bezier rest = piece, part;
    double done = 0.0;  // the share of the piece behind
    for (;;) {
        // The shortest step, as a share of the rest.
        const double least = 1.0 / (kMaxSegments * (1.0 - done));
        if (!usable || !(least < 1.0) || ChordHolds(rest, tolerance)) {
            emit(last);
            return;
        }
        // A geometric search: the longest step that holds lies anywhere from the shortest to the rest.
        double held = least, failed = 1.0;
        for (int i = 0; i < kSearchSteps; ++i) {
            const double step = std::sqrt(held * failed);
            Split(rest, step, &part, nullptr);
            (ChordHolds(part, tolerance) ? held : failed) = step;
        }
        Split(rest, held, &part, &rest);
        done += (1.0 - done) * held;
        emit(Place(part.control[part.degree]));
    }
}

}  // namespace flatten
