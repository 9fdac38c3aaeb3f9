/*
 * Finds on which side of a line or a circle a point lies, with a sign that rounding cannot turn as
 * long as nothing overflows or underflows. TinOrient and TinInCircle evaluate a determinant in
 * plain doubles and compare it with an error bound scaled to its terms; a result within the bound
 * goes on to OrientExact or InCircleExact, which rebuild the same determinant from expansions. No
 * state is kept between calls. The arithmetic needs IEEE doubles rounded to nearest, so compiler
 * options that reorder sums would break it.
 */
#include "tin/tin_predicates.h"

#include <cmath>
#include <limits>
#include <algorithm>
#include <array>

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon() / 2;  // unit roundoff
// Bounds on the rounding error of the plain evaluation, relative to the sum of the absolute
// products: about 3.3e-16 here and 1.1e-15 for the circle. With two products of 1e6 each, a
// determinant beyond about 6.7e-10 settles the sign.
constexpr double kOrientBound = (3.0 + 16.0 * kEps) * kEps;
constexpr double kInCircleBound = (10.0 + 96.0 * kEps) * kEps;

// A number held exactly as a sum of doubles of increasing magnitude that do not overlap; zeros are left
// out, so values that doubles hold exactly stay one or two terms long. The capacity follows from the
// operations that made it (a sum of a and b terms has at most a + b, a product at most 2ab), so every
// expansion lives on the stack.
template <size_t N>
struct Expansion {
    std::array<double, N> v;  // the first n are the terms
    size_t n = 0;
};

// sum + err equals a + b exactly, whichever of the two is larger. For 1e16 and 1 the sum rounds to
// 1e16 and err is the lost 1.
void TwoSumExact(double a, double b, double& sum, double& err) {
    sum = a + b;
    const double bv = sum - a;
    const double av = sum - bv;
    err = (a - av) + (b - bv);
}

// Adds one double to an expansion (grow-expansion with zero elimination).
template <size_t N>
void GrowExpansion(Expansion<N>& e, double b) {
    // q carries the running sum from the smallest term up, and each nonzero rounding error stays
    // behind as a term. Writing in place works because k never passes i.
    double q = b;
    size_t k = 0;
    for (size_t i = 0; i < e.n; ++i) {
        double sum, err;
        TwoSumExact(q, e.v[i], sum, err);
        q = sum;
        if (err != 0) e.v[k++] = err;
    }
    e.n = k;
    if (q != 0 || e.n == 0) e.v[e.n++] = q;
}

template <size_t A, size_t B>
Expansion<A + B> Add(const Expansion<A>& a, const Expansion<B>& b) {
    Expansion<A + B> r;
    std::copy(a.v.begin(), a.v.begin() + static_cast<long>(a.n), r.v.begin());
    r.n = a.n;
    for (size_t i = 0; i < b.n; ++i) GrowExpansion(r, b.v[i]);
    return r;
}

template <size_t A>
Expansion<A> Negate(Expansion<A> a) {
    for (size_t i = 0; i < a.n; ++i) a.v[i] = -a.v[i];
    return a;
}

template <size_t A, size_t B>
Expansion<2 * A * B> Mul(const Expansion<A>& a, const Expansion<B>& b) {
    Expansion<2 * A * B> r;
    for (size_t i = 0; i < a.n; ++i)
        for (size_t j = 0; j < b.n; ++j) {
            const double p = a.v[i] * b.v[j];
            // fma rounds only once, so err is exactly what p lost, and each pair of terms adds at
            // most two terms to the result.
            const double err = std::fma(a.v[i], b.v[j], -p);
            GrowExpansion(r, err);
            GrowExpansion(r, p);
        }
    return r;
}

Expansion<2> Diff(double a, double b) {
    double sum, err;
    TwoSumExact(a, -b, sum, err);
    Expansion<2> r;
    if (err != 0) r.v[r.n++] = err;
    r.v[r.n++] = sum;
    return r;
}

template <size_t N>
int SignOf(const Expansion<N>& e) {
    // The terms do not overlap, so the largest nonzero one outweighs all those below it together
    // and gives the sign of the whole.
    for (size_t i = e.n; i-- > 0;)
        if (e.v[i] != 0) return e.v[i] > 0 ? 1 : -1;
    return 0;
}

int OrientExact(double ax, double ay, double bx, double by, double cx, double cy) {
    const auto left = Mul(Diff(bx, ax), Diff(cy, ay));
    const auto right = Mul(Diff(by, ay), Diff(cx, ax));
    return SignOf(Add(left, Negate(right)));
}

// Each lift and each cross term has room for 16 doubles, a product of the two for 512 and the
// final sum for 1536, which is 12 KiB of stack for that one value.
int InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const auto adx = Diff(ax, dx), ady = Diff(ay, dy);
    const auto bdx = Diff(bx, dx), bdy = Diff(by, dy);
    const auto cdx = Diff(cx, dx), cdy = Diff(cy, dy);
    const auto alift = Add(Mul(adx, adx), Mul(ady, ady));
    const auto blift = Add(Mul(bdx, bdx), Mul(bdy, bdy));
    const auto clift = Add(Mul(cdx, cdx), Mul(cdy, cdy));
    const auto bc = Add(Mul(bdx, cdy), Negate(Mul(cdx, bdy)));
    const auto ca = Add(Mul(cdx, ady), Negate(Mul(adx, cdy)));
    const auto ab = Add(Mul(adx, bdy), Negate(Mul(bdx, ady)));
    return SignOf(Add(Add(Mul(alift, bc), Mul(blift, ca)), Mul(clift, ab)));
}

}  // namespace

int TinOrient(double ax, double ay, double bx, double by, double cx, double cy) {
    const double left = (bx - ax) * (cy - ay);
    const double right = (by - ay) * (cx - ax);
    const double det = left - right;
    const double bound = kOrientBound * (std::fabs(left) + std::fabs(right));
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return OrientExact(ax, ay, bx, by, cx, cy);
}

int TinInCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const double adx = ax - dx, ady = ay - dy;
    const double bdx = bx - dx, bdy = by - dy;
    const double cdx = cx - dx, cdy = cy - dy;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double bound = kInCircleBound * permanent;
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return InCircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}
