#include "rectify/homography.h"

#include <algorithm>
#include <cmath>

gHomographie* gHomo = nullptr;

// Named, not anonymous: the program's sources are compiled in batches.
namespace homography_solve {

// Three points closer to one line than this fraction of the square of the figure's size count as on it:
// the transform they would fix is degenerate, or so ill-conditioned that its coefficients mean nothing.
constexpr double kCollinearTolerance = 1e-10;

// True when the four points (columns col, col + 1 of the point table) are finite and no three of them lie on
// one line (two coincident points lie on a line with any third).
bool GeneralPosition(const double (&Mt)[4][4], int col) {
    double size2 = 0.0;
    for (int a = 0; a < 4; ++a) {
        if (!std::isfinite(Mt[a][col]) || !std::isfinite(Mt[a][col + 1]))
            return false;
        for (int b = a + 1; b < 4; ++b) {
            const double dx = Mt[b][col] - Mt[a][col], dy = Mt[b][col + 1] - Mt[a][col + 1];
            size2 = std::max(size2, dx * dx + dy * dy);
        }
    }
    if (!(size2 > 0.0) || !std::isfinite(size2))
        return false;
    // The three points that leave out point `skip`, for each of the four.
    for (int skip = 0; skip < 4; ++skip) {
        int p[3], n = 0;
        for (int k = 0; k < 4; ++k)
            if (k != skip)
                p[n++] = k;
        const double ux = Mt[p[1]][col] - Mt[p[0]][col], uy = Mt[p[1]][col + 1] - Mt[p[0]][col + 1];
        const double vx = Mt[p[2]][col] - Mt[p[0]][col], vy = Mt[p[2]][col + 1] - Mt[p[0]][col + 1];
        const double cross = ux * vy - uy * vx;
        if (!(std::fabs(cross) > kCollinearTolerance * size2))
            return false;
    }
    return true;
}

// The augmented system of a point table (see Remplir).
void FillSystem(const double (&t)[4][4], double* ma) {
    for (int i = 0; i < 4; ++i) {
        const double x = t[i][0], y = t[i][1], X = t[i][2], Y = t[i][3];
        double* rx = ma + 9 * i;
        double* ry = ma + 9 * (i + 4);
        rx[0] = X, rx[1] = Y, rx[2] = 1.0, rx[3] = 0.0, rx[4] = 0.0, rx[5] = 0.0;
        rx[6] = -X * x, rx[7] = -Y * x, rx[8] = x;
        ry[0] = 0.0, ry[1] = 0.0, ry[2] = 0.0, ry[3] = X, ry[4] = Y, ry[5] = 1.0;
        ry[6] = -X * y, ry[7] = -Y * y, ry[8] = y;
    }
}

// The centroid (cx, cy) of four points (columns col, col + 1 of a point table) and the factor that brings
// their mean distance from it to the square root of 2.
struct Normaliser {
    double cx = 0.0, cy = 0.0, k = 1.0;
    Normaliser(const double (&t)[4][4], int col) {
        for (const auto& row : t)
            cx += row[col] / 4, cy += row[col + 1] / 4;
        double mean = 0.0;
        for (const auto& row : t)
            mean += std::hypot(row[col] - cx, row[col + 1] - cy) / 4;
        k = std::sqrt(2.0) / mean;
    }
};

}  // namespace homography_solve

gHomographie::gHomographie() {
    for (auto& row : Mt)
        for (double& v : row)
            v = 0.0;
    for (auto& row : MtPrec)
        for (double& v : row)
            v = 0.0;
    for (double& v : Mr2)
        v = 0.0;
    Clear();
    gHomo = this;
}

// A copy is an instance of its own: it becomes the active homography, as a newly made one does.
gHomographie::gHomographie(const gHomographie& other) {
    *this = other;
    gHomo = this;
}

gHomographie::~gHomographie() {
    gHomo = nullptr;
}

void gHomographie::Clear() {
    for (double& v : Mr)
        v = 0.0;
    FlagS = 0.0;
    FlagD = 0.0;
    Resolu = 0;
}

void gHomographie::Active() {
    gHomo = this;
}

int gHomographie::Source(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4) {
    const double p[4][2] = {{X1, Y1}, {X2, Y2}, {X3, Y3}, {X4, Y4}};
    for (int i = 0; i < 4; ++i) {
        Mt[i][2] = p[i][0];
        Mt[i][3] = p[i][1];
    }
    FlagS = 1.0;
    return 1;
}

int gHomographie::Dest(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    const double p[4][2] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    for (int i = 0; i < 4; ++i) {
        Mt[i][0] = p[i][0];
        Mt[i][1] = p[i][1];
    }
    FlagD = 1.0;
    return 1;
}

int gHomographie::IsChanged(const gHomographie& Hom) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(Mt[r][c] == Hom.Mt[r][c]))
                return 1;
    return 0;
}

int gHomographie::Remplir(double* ma) const {
    homography_solve::FillSystem(Mt, ma);
    return 1;
}

void gHomographie::Permut(int k, int m, double* Ma) {
    if (k == m)
        return;
    for (int c = 0; c < 9; ++c)
        std::swap(Ma[9 * k + c], Ma[9 * m + c]);
}

int gHomographie::Gauss(double* Ma) {
    for (int k = 0; k < 7; ++k) {
        int pivot = k;
        for (int r = k; r < 8; ++r)
            if (std::fabs(Ma[9 * r + k]) > std::fabs(Ma[9 * pivot + k]))
                pivot = r;
        // A pivot that is not a number compares false above; it is refused like a zero one.
        if (!(std::fabs(Ma[9 * pivot + k]) > 0.0))
            return 0;
        Permut(k, pivot, Ma);
        for (int r = k + 1; r < 8; ++r) {
            const double factor = -(Ma[9 * r + k] / Ma[9 * k + k]);
            for (int c = k; c < 9; ++c)
                Ma[9 * r + c] += factor * Ma[9 * k + c];
        }
    }
    // The last column has no row left to exchange with, but its pivot is a divisor all the same.
    return std::fabs(Ma[9 * 7 + 7]) > 0.0 ? 1 : 0;
}

int gHomographie::ResolvEqu(const double* Ma, int i) {
    double h[8];
    bool usable = true;
    for (int r = 7; r >= 0 && usable; --r) {
        double s = Ma[9 * r + 8];
        for (int c = 7; c > r; --c)
            s -= Ma[9 * r + c] * h[c];
        const double d = Ma[9 * r + r];
        if (!(std::fabs(d) > 0.0)) {
            usable = false;
            break;
        }
        h[r] = s / d;
        usable = std::isfinite(h[r]);
    }
    double* set = i == 0 ? Mr : Mr2;
    for (int k = 0; k < 8; ++k)
        set[k] = usable ? h[k] : 0.0;
    return usable ? 1 : 0;
}

int gHomographie::InitCoef(int i) {
    // As Clear, but only the set being solved is zeroed: solving set 1 keeps set 0, so that both hold the
    // solution after Init.
    FlagS = 0.0;
    FlagD = 0.0;
    Resolu = 0;
    double* set = i == 0 ? Mr : Mr2;
    for (int k = 0; k < 8; ++k)
        set[k] = 0.0;
    if (!homography_solve::GeneralPosition(Mt, 2) || !homography_solve::GeneralPosition(Mt, 0))
        return 0;
    // The system is solved for the points moved to their centroids and scaled to unit size: with
    // coordinates far from the origin (map coordinates, photo pixels) the raw system loses digits that the
    // conditioned one keeps. The solution is then brought back to the coordinates of the point table.
    const homography_solve::Normaliser ns(Mt, 2), nd(Mt, 0);
    double t[4][4];
    for (int r = 0; r < 4; ++r) {
        t[r][0] = (Mt[r][0] - nd.cx) * nd.k, t[r][1] = (Mt[r][1] - nd.cy) * nd.k;
        t[r][2] = (Mt[r][2] - ns.cx) * ns.k, t[r][3] = (Mt[r][3] - ns.cy) * ns.k;
    }
    double ma[72];
    homography_solve::FillSystem(t, ma);
    bool solved = Gauss(ma) && ResolvEqu(ma, i);
    if (solved) {
        // H = D⁻¹ · N · S with S(X, Y) = k·(X − cx, Y − cy) on the source side and D likewise on the
        // destination side; then divided by its last element so that the ninth coefficient is 1 again.
        const double* n = set;
        const double a[3][3] = {{n[0], n[1], n[2]}, {n[3], n[4], n[5]}, {n[6], n[7], 1.0}};
        const double S[3][3] = {{ns.k, 0.0, -ns.k * ns.cx}, {0.0, ns.k, -ns.k * ns.cy}, {0.0, 0.0, 1.0}};
        const double D[3][3] = {{1.0 / nd.k, 0.0, nd.cx}, {0.0, 1.0 / nd.k, nd.cy}, {0.0, 0.0, 1.0}};
        double an[3][3], h[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                an[r][c] = a[r][0] * S[0][c] + a[r][1] * S[1][c] + a[r][2] * S[2][c];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                h[r][c] = D[r][0] * an[0][c] + D[r][1] * an[1][c] + D[r][2] * an[2][c];
        // A zero last element: the source origin lies on the line sent to infinity, which a transform with
        // its ninth coefficient fixed at 1 cannot express.
        const double w = h[2][2];
        solved = std::fabs(w) > 0.0;
        const double out[8] = {h[0][0], h[0][1], h[0][2], h[1][0], h[1][1], h[1][2], h[2][0], h[2][1]};
        for (int k = 0; k < 8 && solved; ++k) {
            set[k] = out[k] / w;
            solved = std::isfinite(set[k]);
        }
    }
    // Each of the four source points must have a finite image: a source point on the line sent to infinity
    // would mean the pairs contradict each other (rounding can reach that only at the very edge of the
    // tolerance above).
    bool mapped = solved;
    for (int k = 0; k < 4 && mapped; ++k) {
        double x, y;
        mapped = CalcPt(Mt[k][2], Mt[k][3], &x, &y, i) == 1;
    }
    if (!mapped) {
        for (int k = 0; k < 8; ++k)
            set[k] = 0.0;
        return 0;
    }
    Resolu = 1;
    return 1;
}

int gHomographie::CalcPt(double X, double Y, double* x, double* y, int i) const {
    double rx = 0, ry = 0;
    HomoMap(i == 0 ? Mr : Mr2, X, Y, rx, ry);
    if (!std::isfinite(rx) || !std::isfinite(ry))
        return 0;
    *x = rx;
    *y = ry;
    return 1;
}

void gHomographie::Inverse() {
    for (auto& row : Mt) {
        std::swap(row[0], row[2]);
        std::swap(row[1], row[3]);
    }
}

int gHomographie::Init() {
    if (FlagS == 0.0 || FlagD == 0.0)
        return 0;
    const int first = InitCoef(0);
    const int second = InitCoef(1);
    return first && second ? 1 : 0;
}

bool QuatrePointsLibres(const double x[4], const double y[4]) {
    double t[4][4] = {};
    for (int i = 0; i < 4; ++i) {
        t[i][0] = x[i];
        t[i][1] = y[i];
    }
    return homography_solve::GeneralPosition(t, 0);
}

bool QuadrilatereCroise(const double x[4], const double y[4]) {
    // The side a-b crosses the side c-d when each has the ends of the other strictly on both sides.
    auto cote = [&](int a, int b, int c) {
        const double v = (x[b] - x[a]) * (y[c] - y[a]) - (y[b] - y[a]) * (x[c] - x[a]);
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    auto croisent = [&](int a, int b, int c, int d) {
        return cote(a, b, c) * cote(a, b, d) < 0 && cote(c, d, a) * cote(c, d, b) < 0;
    };
    return croisent(0, 1, 2, 3) || croisent(1, 2, 3, 0);
}

int SigneDenominateur(const gHomographie& h, double X, double Y) {
    const double d = h.Mr[6] * X + h.Mr[7] * Y + 1.0;
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

int SigneDevant(const gHomographie& h) {
    if (h.Resolu == 0)
        return 0;
    const int s = SigneDenominateur(h, h.Mt[0][2], h.Mt[0][3]);
    for (int i = 1; i < 4; ++i)
        if (SigneDenominateur(h, h.Mt[i][2], h.Mt[i][3]) != s)
            return 0;
    return s;
}

int HOMOTransCoord(double x, double y, double /*z*/, double* X, double* Y, double* /*Z*/, int /*Flag*/) {
    if (!gHomo)
        return 0;
    return gHomo->CalcPt(x, y, X, Y, 0);
}
