#include "tin/tin_predicates.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon() / 2;  // unit roundoff
constexpr double kOrientBound = (3.0 + 16.0 * kEps) * kEps;
constexpr double kInCircleBound = (10.0 + 96.0 * kEps) * kEps;

// A number held exactly as a sum of doubles of increasing magnitude that do not overlap; zeros are left
// out, so values that doubles hold exactly stay one or two terms long.
using Expansion = std::vector<double>;

void TwoSumExact(double a, double b, double& sum, double& err) {
    sum = a + b;
    const double bv = sum - a;
    const double av = sum - bv;
    err = (a - av) + (b - bv);
}

// Adds one double to an expansion (grow-expansion with zero elimination).
void GrowExpansion(Expansion& e, double b) {
    double q = b;
    size_t k = 0;
    for (size_t i = 0; i < e.size(); ++i) {
        double sum, err;
        TwoSumExact(q, e[i], sum, err);
        q = sum;
        if (err != 0) e[k++] = err;
    }
    e.resize(k);
    if (q != 0 || e.empty()) e.push_back(q);
}

Expansion Add(const Expansion& a, const Expansion& b) {
    Expansion r = a;
    for (double v : b) GrowExpansion(r, v);
    return r;
}

Expansion Negate(Expansion a) {
    for (double& v : a) v = -v;
    return a;
}

Expansion Mul(const Expansion& a, const Expansion& b) {
    Expansion r;
    for (double x : a)
        for (double y : b) {
            const double p = x * y;
            const double err = std::fma(x, y, -p);
            GrowExpansion(r, err);
            GrowExpansion(r, p);
        }
    return r;
}

Expansion Diff(double a, double b) {
    double sum, err;
    TwoSumExact(a, -b, sum, err);
    Expansion r;
    if (err != 0) r.push_back(err);
    r.push_back(sum);
    return r;
}

int SignOf(const Expansion& e) {
    for (size_t i = e.size(); i-- > 0;)
        if (e[i] != 0) return e[i] > 0 ? 1 : -1;
    return 0;
}

int OrientExact(double ax, double ay, double bx, double by, double cx, double cy) {
    const Expansion left = Mul(Diff(bx, ax), Diff(cy, ay));
    const Expansion right = Mul(Diff(by, ay), Diff(cx, ax));
    return SignOf(Add(left, Negate(right)));
}

int InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const Expansion adx = Diff(ax, dx), ady = Diff(ay, dy);
    const Expansion bdx = Diff(bx, dx), bdy = Diff(by, dy);
    const Expansion cdx = Diff(cx, dx), cdy = Diff(cy, dy);
    const Expansion alift = Add(Mul(adx, adx), Mul(ady, ady));
    const Expansion blift = Add(Mul(bdx, bdx), Mul(bdy, bdy));
    const Expansion clift = Add(Mul(cdx, cdx), Mul(cdy, cdy));
    const Expansion bc = Add(Mul(bdx, cdy), Negate(Mul(cdx, bdy)));
    const Expansion ca = Add(Mul(cdx, ady), Negate(Mul(adx, cdy)));
    const Expansion ab = Add(Mul(adx, bdy), Negate(Mul(bdx, ady)));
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
