/*
 * Computes bearings, distances, 2D line crossings, point rotations and planes in plain double
 * arithmetic. InterDroites does the crossing work and classifies the result with Compare and
 * EstEntre; gDroite::Inter feeds it an origin and direction. A gDroite also keeps a slope form
 * that DistPoint reads, so CalculAB has to run again after its origin or direction changes. Init
 * builds a gPlan from three points, and InterDroite then crosses it with a gDroite from the
 * equation alone, without the matrices.
 */
#include "rectify/geometry.h"

#include <cmath>

#include "base/tools.h"

namespace geometry_detail {

bool Finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

}  // namespace geometry_detail

// ---- Scalar functions ----

double min(double a, double b) { return a < b ? a : b; }
double max(double a, double b) { return a > b ? a : b; }
int sgn(double v) { return v >= 0.0 ? 1 : -1; }

// atan covers only half a turn, so dy < 0 adds 200 grades and fmod folds negative values into
// range. The factor is about 200/π. (1, -1) gives -50, then 150; (-1, 1) gives -50, then 350.
double Gisement(double dx, double dy) {
    if (!geometry_detail::Finite({dx, dy}))
        return 0.0;
    if (dy == 0.0)
        return dx < 0.0 ? 300.0 : 100.0;
    double g = std::atan(dx / dy) * 63.661978;
    if (dy < 0.0)
        g += 200.0;
    return std::fmod(g + 400.0, 400.0);
}

double Distance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
double Distance3D(double dx, double dy, double dz) { return std::sqrt(dx * dx + dy * dy + dz * dz); }

double DistToLine3D(double x0, double y0, double z0, double x1, double y1, double z1, double x2, double y2,
                    double z2) {
    if (!geometry_detail::Finite({x0, y0, z0, x1, y1, z1, x2, y2, z2}))
        return 0.0;
    const double ux = x2 - x1, uy = y2 - y1, uz = z2 - z1;
    const double a = Distance3D(ux, uy, uz);
    if (a == 0.0)
        return 0.0;
    // Twice the triangle's area over its base. The cross product keeps its accuracy for points near the
    // line, where the semi-perimeter products of Heron's formula cancel (and may turn negative).
    const double vx = x0 - x1, vy = y0 - y1, vz = z0 - z1;
    return Distance3D(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx) / a;
}

int Compare(double a, double b) {
    if (std::fabs(a - b) < 1e-5)
        return 0;
    return a < b ? -1 : 1;
}

// Written as a negation, so a NaN x counts as between; InterDroites refuses such values before
// calling this.
bool EstEntre(double x, double x1, double x2) { return !(x < min(x1, x2) || x > max(x1, x2)); }

int InterDroites(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                 double& x, double& y) {
    x = 0.0;
    y = 0.0;
    if (!geometry_detail::Finite({x1, y1, x2, y2, x3, y3, x4, y4}))
        return kInterNone;
    // Two equal points give no direction: no line to cross.
    if ((x1 == x2 && y1 == y2) || (x3 == x4 && y3 == y4))
        return kInterNone;
    // With these pairs gone, each axis-parallel branch below divides by an extent of the other
    // line that cannot be zero.
    if ((x1 == x2 && x3 == x4) || (y1 == y2 && y3 == y4))
        return kInterParallel;
    // Oblique parallels (equal directions up to scale) would otherwise cross "very far away".
    const double cross = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3);
    if (cross == 0.0)
        return kInterParallel;

    double px, py;
    // An axis-parallel line hands on its own coordinate unchanged: EstEntre has no tolerance, so
    // px must equal x1 exactly to lie within a vertical segment.
    if (x1 == x2) {
        px = x1;
        py = y3 + (y4 - y3) / (x4 - x3) * (x1 - x3);
    } else if (y1 == y2) {
        py = y1;
        px = x3 + (x4 - x3) / (y4 - y3) * (y1 - y3);
    } else if (x3 == x4) {
        px = x3;
        py = y1 + (y2 - y1) / (x2 - x1) * (x3 - x1);
    } else if (y3 == y4) {
        py = y3;
        px = x1 + (x2 - x1) / (y2 - y1) * (y3 - y1);
    } else {
        // Both lines as y = a·x + b. (0,0)-(4,4) and (0,4)-(4,0) give a1 = 1, b1 = 0, a2 = -1, b2
        // = 4, so px = 4 / 2 = 2 and py = 2.
        const double a1 = (y2 - y1) / (x2 - x1), b1 = y1 - a1 * x1;
        const double a2 = (y4 - y3) / (x4 - x3), b2 = y3 - a2 * x3;
        if (a1 == a2)
            return kInterParallel;  // slopes equal once rounded: nearly parallel
        px = (b2 - b1) / ((a1 - a2) + 1e-20);
        py = px * a1 + b1;
    }
    if (!geometry_detail::Finite({px, py}))
        return kInterParallel;  // so nearly parallel that the crossing is beyond the number range
    x = px;
    y = py;
    // The ends of the first line are tested before the extents and hide the second segment's
    // answer: (0,0)-(4,0) with (0,1)-(0,2) gives kInterP1, though (0,0) lies outside the second
    // segment.
    if (Compare(x, x1) == 0 && Compare(y, y1) == 0)
        return kInterP1;
    if (Compare(x, x2) == 0 && Compare(y, y2) == 0)
        return kInterP2;
    const bool first = EstEntre(x, x1, x2) && EstEntre(y, y1, y2);
    const bool second = EstEntre(x, x3, x4) && EstEntre(y, y3, y4);
    if (first && second)
        return kInterBoth;
    if (first)
        return kInterFirst;
    if (second)
        return kInterSecond;
    return kInterOutside;
}

// ---- Point ----

QString gPoint::GetNo() const { return STR(Txp, 1, QStringLiteral("|")).trimmed(); }

int gPoint::Egal(double x1, double y1) const {
    return std::fabs(x - x1) < 1e-10 && std::fabs(y - y1) < 1e-10 ? 1 : 0;
}

// A positive angle turns the plane's first axis towards its second: in plane 1, (1, 0) about the
// origin by π/2 becomes (0, 1).
void gPoint::RotatePoint(double xc, double yc, double zc, double RAngle, int Plane) {
    const double c = std::cos(RAngle), s = std::sin(RAngle);
    auto turn = [c, s](double& u, double& v, double uc, double vc) {
        // Both offsets are taken before u is overwritten, since the new v needs the old u.
        const double du = u - uc, dv = v - vc;
        u = uc + du * c - dv * s;
        v = vc + du * s + dv * c;
    };
    switch (Plane) {
    case 1:
        turn(x, y, xc, yc);
        break;
    case 2:
        turn(x, z, xc, zc);
        break;
    case 3:
        turn(y, z, yc, zc);
        break;
    default:
        break;
    }
}

// ---- Line ----

gDroite::gDroite(double x1, double y1, double z1, double x2, double y2, double z2) {
    Affecte(x1, y1, z1, x2, y2, z2);
    IsSeg = 1;
}

void gDroite::Affecte(double x1, double y1, double z1, double x2, double y2, double z2) {
    dx = x2 - x1;
    dy = y2 - y1;
    dz = z2 - z1;
    X0 = x1;
    Y0 = y1;
    Z0 = z1;
    CalculAB();
    Err = 0;
}

void gDroite::CalculAB() {
    C = dx > 0.0 || std::isnan(dx) ? 1.0 : -1.0;
    // The 1e-20 avoids a division by zero on a vertical line: dx = 0, dy = 1 gives the finite
    // slope 1e20.
    A = dy / (dx + 1e-20);
    B = Y0 - A * X0;
}

int gDroite::Inter(const gDroite& D, double& x, double& y) const {
    return InterDroites(X0, Y0, X0 + dx, Y0 + dy, D.X0, D.Y0, D.X0 + D.dx, D.Y0 + D.dy, x, y);
}

// Dividing by the length of (A, -1) turns the equation's residue into a distance, and C ties its
// sign to the direction. For (0,0) towards (1,0), the point (0,-2) gives 2; with the line
// reversed, -2.
double gDroite::DistPoint(double x, double y, double /*z*/) const {
    return (A * x - y + B) / std::sqrt(A * A + 1.0) * C;
}

// ---- Matrix ----

double gMatrice::Determinant() const {
    return a[0] * (a[4] * a[8] - a[7] * a[5]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
           a[2] * (a[3] * a[7] - a[4] * a[6]);
}

// Because of the exchanged layout, component r of M's true inverse times v is a[r]·v0 + a[3 +
// r]·v1 + a[6 + r]·v2. The new values are complete before a is assigned, so M may be this matrix.
double gMatrice::Inverse(const gMatrice& M) {
    const double det = M.Determinant();
    if (!(std::fabs(det) >= 1e-9) || !std::isfinite(det))
        return 0.0;
    const auto& m = M.a;
    a = {(m[4] * m[8] - m[7] * m[5]) / det,  -(m[3] * m[8] - m[5] * m[6]) / det, (m[3] * m[7] - m[4] * m[6]) / det,
         -(m[1] * m[8] - m[7] * m[2]) / det, (m[0] * m[8] - m[2] * m[6]) / det,  -(m[0] * m[7] - m[1] * m[6]) / det,
         (m[1] * m[5] - m[2] * m[4]) / det,  -(m[0] * m[5] - m[2] * m[3]) / det, (m[0] * m[4] - m[3] * m[1]) / det};
    return det;
}

// ---- Plane ----

gPlan::gPlan(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3, double Y3, double Z3) {
    Init(X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3);
}

void gPlan::Affecte(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3, double Y3,
                    double Z3) {
    Init(X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3);
}

int gPlan::Normalise(double& x, double& y, double& z) {
    const double n = Distance3D(x, y, z);
    if (!(n > 0.0) || !std::isfinite(n))
        return 0;
    x /= n;
    y /= n;
    z /= n;
    return 1;
}

// dx2, dy2 and dz2 serve twice: first as the edge from P1 to P3, then as the horizontal axis. The
// normal must be computed while they still hold the edge.
void gPlan::Init(double x, double y, double z, double x2, double y2, double z2, double x3, double y3, double z3) {
    x1 = x;
    y1 = y;
    z1 = z;
    dx1 = x2 - x;
    dy1 = y2 - y;
    dz1 = z2 - z;
    dx2 = x3 - x;
    dy2 = y3 - y;
    dz2 = z3 - z;
    A1 = dy1 * dz2 - dz1 * dy2;
    A2 = dz1 * dx2 - dz2 * dx1;
    A3 = dx1 * dy2 - dx2 * dy1;
    Normalise(dx1, dy1, dz1);
    if (!Normalise(A1, A2, A3)) {
        // Three points on one line (or not numbers): no plane. A zero equation marks it for InterDroite.
        A1 = A2 = A3 = 0.0;
    }
    // Makes P1 satisfy the equation: (0,0,2), (1,0,2) and (0,1,2) give the normal (0,0,1) and A4 =
    // -2.
    A4 = -(A1 * x1 + A2 * y1 + A3 * z1);
    for (int r = 0; r < 3; ++r) {
        Ma.a[3 * r + 0] = r == 0 ? dx1 : r == 1 ? dy1 : dz1;
        Ma.a[3 * r + 2] = r == 0 ? A1 : r == 1 ? A2 : A3;
    }
    // The second axis: horizontal and perpendicular to d1; along X when d1 is vertical (or zero).
    if (dx1 != 0.0) {
        dx2 = -dy1 / dx1;
        dy2 = 1.0;
    } else if (dy1 != 0.0) {
        dx2 = 1.0;
        dy2 = -dx1 / dy1;
    } else {
        dx2 = 1.0;
        dy2 = 0.0;
    }
    dz2 = 0.0;
    Normalise(dx2, dy2, dz2);
    Ma.a[1] = dx2;
    Ma.a[4] = dy2;
    Ma.a[7] = dz2;
    // For three points on one line the normal column is zero and Inverse refuses, so Ma1 keeps
    // what it held before.
    Ma1.Inverse(Ma);
}

int gPlan::IsValid() const {
    return geometry_detail::Finite({A1, A2, A3, A4}) && (A1 != 0.0 || A2 != 0.0 || A3 != 0.0) ? 1 : 0;
}

int gPlan::InterDroite(const gDroite& Droite, gPoint& p) const {
    if (!IsValid() || !geometry_detail::Finite({Droite.dx, Droite.dy, Droite.dz, Droite.X0, Droite.Y0, Droite.Z0}))
        return kPlanUndefined;
    if (Droite.dx == 0.0 && Droite.dy == 0.0 && Droite.dz == 0.0)
        return kPlanUndefined;  // a line of two equal points has no direction
    // Solves the plane equation for t along the line. Plane z = 2 and a line from the origin along
    // (0,0,4) give s1 = 4, s4 = 2, t = 0.5 and the point (0,0,2). t is not limited to 0..1.
    const double s1 = A1 * Droite.dx + A2 * Droite.dy + A3 * Droite.dz;
    const double s4 = -A4 - A1 * Droite.X0 - A2 * Droite.Y0 - A3 * Droite.Z0;
    if (s1 == 0.0)
        return s4 != 0.0 ? kPlanParallel : kPlanInPlane;
    const double t = s4 / s1;
    const double px = Droite.X0 + t * Droite.dx, py = Droite.Y0 + t * Droite.dy, pz = Droite.Z0 + t * Droite.dz;
    if (!geometry_detail::Finite({px, py, pz}))
        return kPlanParallel;  // nearly parallel: the crossing is beyond the number range
    p.x = px;
    p.y = py;
    p.z = pz;
    return kPlanCrossing;
}
