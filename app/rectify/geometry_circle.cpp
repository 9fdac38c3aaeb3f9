/*
 * Finds circles from points or from a chord and radius, and crosses circles with circles, lines
 * and spheres. The crossing functions return the number of points found and leave their outputs
 * untouched when that is 0. Circle and line crossings work in the XY plane and pass through Order,
 * so the first point does not depend on the direction of the line or the order of the circles.
 * Inter3Spheres works in three dimensions and orders its points by the side of the plane of the
 * centres instead.
 */
#include "rectify/geometry_circle.h"

#include <cmath>
#include <utility>



namespace geometry_circle_detail {

constexpr double kPi = 3.14159265358979323846;
// Stands for a centre or radius that does not exist. It is a finite number and passes Finite, so
// callers must go by Cercle3P's return code.
constexpr double kFar = 9e+99;

// Puts the point of larger x (then larger y) first.
void Order(double& X1, double& Y1, double& X2, double& Y2) {
    if (X2 > X1 || (X2 == X1 && Y2 > Y1)) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
}

}  // namespace geometry_circle_detail

// ---- Circle ----

void gCercle::Init(double X, double Y, double Z, double Ray) {
    x = X;
    y = Y;
    z = Z;
    Rayon = Ray;
}

double gCercle::GetSurface() const { return Rayon * geometry_circle_detail::kPi * Rayon; }

double gCercle::GetPerimetre() const { return std::fabs(Rayon) * 2.0 * geometry_circle_detail::kPi; }

// Places the centre at distance fleche from the chord's middle, to the right of the direction from
// point 1 to point 2 for a positive Ray, to the left for a negative one. (0,0), (6,0) and Ray = 5
// give fleche = 4 and centre (3,-4); Ray = -5 gives (3,4). Rayon keeps the sign.
int gCercle::CordeRayon(double xtg1, double ytg1, double xtg2, double ytg2, double Ray) {
    if (!geometry_detail::Finite({xtg1, ytg1, xtg2, ytg2, Ray}) || Ray == 0.0)
        return 0;
    const double corde = Distance(xtg2 - xtg1, ytg2 - ytg1);
    const double r = std::fabs(Ray);
    // A chord longer than the diameter fits no circle; refusing it also keeps the asin argument
    // within 1.
    if (r < corde / 2.0)
        return 0;
    const double a = std::asin((corde / 2.0) / r);
    const double fleche = r * std::cos(a);
    const double gis = (Gisement(xtg2 - xtg1, ytg2 - ytg1) + sgn(Ray) * 100.0) * geometry_circle_detail::kPi / 200.0;
    x = (xtg1 + xtg2) / 2.0 + fleche * std::sin(gis);
    y = (ytg1 + ytg2) / 2.0 + fleche * std::cos(gis);
    z = 0.0;
    Rayon = Ray;
    return 1;
}

int gCercle::Cercle3P(double x1, double y1, double x2, double y2, double x3, double y3) {
    using geometry_circle_detail::kFar;
    z = 0.0;
    if (!geometry_detail::Finite({x1, y1, x2, y2, x3, y3})) {
        x = y = Rayon = kFar;
        return 4;
    }
    // Must precede the two alignment tests, which three equal points would also satisfy.
    if (x1 == x2 && x2 == x3 && y1 == y2 && y2 == y3) {
        x = x1;
        y = y1;
        Rayon = 0.0;
        return 3;
    }
    if (x1 == x2 && x2 == x3) {
        x = kFar;
        y = (y1 + y2 + y3) / 3.0;
        Rayon = kFar;
        return 2;
    }
    if (y1 == y2 && y2 == y3) {
        x = (x1 + x2 + x3) / 3.0;
        y = kFar;
        Rayon = kFar;
        return 1;
    }
    // The crossing of the perpendicular bisectors, relative to P1: |C - P1|² = |C - P2|² = |C - P3|².
    const double bx = x2 - x1, by = y2 - y1, cx = x3 - x1, cy = y3 - y1;
    // Determinant of the two bisector equations. (0,0), (4,0) and (0,2) give d = 16, b2 = 16, c2 =
    // 4, so ux = 32 / 16 = 2 and uy = 16 / 16 = 1: centre (2,1).
    const double d = 2.0 * (bx * cy - by * cx);
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    if (d == 0.0 || !geometry_detail::Finite({ux, uy})) {
        x = y = Rayon = kFar;  // on one line: no circle (two of the points may be equal)
        return 4;
    }
    x = x1 + ux;
    y = y1 + uy;
    Rayon = Distance(ux, uy);
    return 0;
}

int gCercle::Inter(const gCercle& C1, double& X1, double& Y1, double& X2, double& Y2) const {
    if (!geometry_detail::Finite({x, y, Rayon, C1.x, C1.y, C1.Rayon}))
        return 0;
    const double ex = C1.x - x, ey = C1.y - y;
    const double d = Distance(ex, ey);
    // Circles with the same centre give 0, even when they are identical.
    if (d == 0.0)
        return 0;
    const double r0 = std::fabs(Rayon), r1 = std::fabs(C1.Rayon);
    // Along the line of centres to the common chord, then across it.
    const double a = (r0 * r0 - r1 * r1 + d * d) / (2.0 * d);
    // Negative when the circles lie apart or one is inside the other, zero when they touch. Radii
    // 5 at (0,0) and (6,0) give a = 3 and h2 = 16, so the points are (3,4) and (3,-4).
    const double h2 = r0 * r0 - a * a;
    if (!(h2 >= 0.0))
        return 0;
    const double h = std::sqrt(h2);
    const double mx = x + a * ex / d, my = y + a * ey / d;
    double ax = mx - h * ey / d, ay = my + h * ex / d;
    double bx = mx + h * ey / d, by = my - h * ex / d;
    geometry_circle_detail::Order(ax, ay, bx, by);
    X1 = ax;
    Y1 = ay;
    X2 = bx;
    Y2 = by;
    return h == 0.0 ? 1 : 2;
}

int gCercle::InterDroite(const gDroite& D, gPoint& p1, gPoint& p2) const {
    if (!geometry_detail::Finite({x, y, Rayon, D.X0, D.Y0, D.dx, D.dy}))
        return 0;
    const double len2 = D.dx * D.dx + D.dy * D.dy;
    if (len2 == 0.0)
        return 0;
    // The foot of the perpendicular from the centre, then half the chord either way along the line.
    const double t = ((x - D.X0) * D.dx + (y - D.Y0) * D.dy) / len2;
    const double fx = D.X0 + t * D.dx, fy = D.Y0 + t * D.dy;
    const double dist2 = (fx - x) * (fx - x) + (fy - y) * (fy - y);
    const double c = Rayon * Rayon - dist2;
    if (!(c >= 0.0))
        return 0;
    // s counts in lengths of the direction vector, which need not be a unit. Radius 5 at the
    // origin and a line from (0,3) along (2,0): c = 16, s = 2, points (4,3) and (-4,3).
    const double s = std::sqrt(c / len2);
    double ax = fx + s * D.dx, ay = fy + s * D.dy, bx = fx - s * D.dx, by = fy - s * D.dy;
    geometry_circle_detail::Order(ax, ay, bx, by);
    p1.x = ax;
    p1.y = ay;
    p1.z = 0.0;
    // For a tangent line p2 is not written and keeps its earlier values.
    if (c == 0.0)
        return 1;
    p2.x = bx;
    p2.y = by;
    p2.z = 0.0;
    return 2;
}

int gCercle::InterSpheres(const gCercle& C2, const gCercle& C3, double& X1, double& Y1, double& Z1, double& X2,
                          double& Y2, double& Z2) const {
    return Inter3Spheres(*this, C2, C3, X1, Y1, Z1, X2, Y2, Z2);
}

// ---- Free functions ----

int PointSurSegment(double x, double y, double x1, double y1, double x2, double y2) {
    if (!geometry_detail::Finite({x, y, x1, y1, x2, y2}))
        return 0;
    // A product is negative when the coordinate lies beyond an end: for x = 3 between 0 and 2, 3 ·
    // -1 = -3. The ends themselves count as inside.
    if ((x - x1) * (x2 - x) < 0.0 || (y - y1) * (y2 - y) < 0.0)
        return 0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double len = Distance(dx, dy);
    // The perpendicular distance from the line (from the point itself for a segment of one point).
    const double dist = len == 0.0 ? Distance(x - x1, y - y1) : std::fabs(dx * (y - y1) - dy * (x - x1)) / len;
    return dist < 5e-5 ? 1 : 0;
}

double DistPointDroite(const gDroite& Droite, double x, double y, double z) { return Droite.DistPoint(x, y, z); }

// Angle in radians from the plane's first axis towards its second, unlike Gisement's clockwise
// grades. For a = b = -1, atan gives π/4, the half turn makes it -3π/4 and the full turn 5π/4.
// Equal points give π/2.
double Angle2Points(double x1, double y1, double z1, double x2, double y2, double z2, int Plane) {
    using geometry_circle_detail::kPi;
    double a, b;
    switch (Plane) {
    case 1:
        a = x2 - x1;
        b = y2 - y1;
        break;
    case 2:
        a = x2 - x1;
        b = z2 - z1;
        break;
    case 3:
        a = y2 - y1;
        b = z2 - z1;
        break;
    default:
        return 0.0;
    }
    if (!geometry_detail::Finite({a, b}))
        return 0.0;
    double angle;
    if (a == 0.0) {
        angle = b >= 0.0 ? kPi / 2.0 : -kPi / 2.0;
    } else {
        angle = std::atan(b / a);
        if (a < 0.0)
            angle += b >= 0.0 ? kPi : -kPi;
    }
    if (angle < 0.0)
        angle += 2.0 * kPi;
    return angle;
}

void RotatePoint(double& X, double& Y, double& Z, double xc, double yc, double zc, double Angle, int Plane) {
    gPoint p(X, Y, Z);
    p.RotatePoint(xc, yc, zc, Angle, Plane);
    X = p.x;
    Y = p.y;
    Z = p.z;
}

// In the local frame the centres are (0,0), (d,0) and (i,j); subtracting the sphere equations in
// pairs leaves x, then y, and the first sphere gives z. Centres (0,0,0), (2,0,0), (0,2,0) with
// squared radii 3 give (1,1,1) and (1,1,-1). Exchanging C2 and C3 reverses ez and so swaps the two
// points.
int Inter3Spheres(const gCercle& C1, const gCercle& C2, const gCercle& C3, double& X1, double& Y1, double& Z1,
                  double& X2, double& Y2, double& Z2) {
    if (!geometry_detail::Finite({C1.x, C1.y, C1.z, C1.Rayon, C2.x, C2.y, C2.z, C2.Rayon, C3.x, C3.y, C3.z, C3.Rayon}))
        return 0;
    // A frame at C1: ex towards C2, ey towards C3 within the plane of the centres, ez = ex × ey.
    double ex[3] = {C2.x - C1.x, C2.y - C1.y, C2.z - C1.z};
    const double d = Distance3D(ex[0], ex[1], ex[2]);
    if (d == 0.0)
        return 0;
    for (double& v : ex)
        v /= d;
    const double c3[3] = {C3.x - C1.x, C3.y - C1.y, C3.z - C1.z};
    const double i = ex[0] * c3[0] + ex[1] * c3[1] + ex[2] * c3[2];
    double ey[3] = {c3[0] - i * ex[0], c3[1] - i * ex[1], c3[2] - i * ex[2]};
    const double j = Distance3D(ey[0], ey[1], ey[2]);
    // The limit scales with the distances between centres, so it works alike for small and large
    // units.
    if (!(j > 1e-12 * (d + Distance3D(c3[0], c3[1], c3[2]))))
        return 0;  // the three centres on one line
    for (double& v : ey)
        v /= j;
    const double ez[3] = {ex[1] * ey[2] - ex[2] * ey[1], ex[2] * ey[0] - ex[0] * ey[2], ex[0] * ey[1] - ex[1] * ey[0]};

    const double r1 = C1.Rayon, r2 = C2.Rayon, r3 = C3.Rayon;
    const double x = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const double y = (r1 * r1 - r3 * r3 - x * x + (x - i) * (x - i) + j * j) / (2.0 * j);
    const double z2 = r1 * r1 - x * x - y * y;
    if (!(z2 >= 0.0))
        return 0;
    const double z = std::sqrt(z2);
    X1 = C1.x + x * ex[0] + y * ey[0] + z * ez[0];
    Y1 = C1.y + x * ex[1] + y * ey[1] + z * ez[1];
    Z1 = C1.z + x * ex[2] + y * ey[2] + z * ez[2];
    X2 = C1.x + x * ex[0] + y * ey[0] - z * ez[0];
    Y2 = C1.y + x * ex[1] + y * ey[1] - z * ez[1];
    Z2 = C1.z + x * ex[2] + y * ey[2] - z * ez[2];
    return z == 0.0 ? 1 : 2;
}
