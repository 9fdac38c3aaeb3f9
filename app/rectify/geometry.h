#pragma once

// The geometry library of the rectification: plain numeric functions and small value types (points, lines,
// planes, point sets, segments). No virtual operations; results are integer codes with out-parameters;
// nothing raises or shows a message.
//
// Lengths are in the caller's units; bearings are in grades (400 to the turn); the angles of
// gPoint::RotatePoint are in radians. Values that are not numbers (NaN, infinities) are refused with the
// failure code of the operation where it has one, never turned into a NaN result.

#include <QString>

#include <array>
#include <initializer_list>

#include "api/vizenta.h"

// Shared by the library's units: true when every value is a finite number.
namespace geometry_detail {
bool Finite(std::initializer_list<double> values);
}  // namespace geometry_detail

// ---- Scalar functions ----

// The smaller (larger) of a and b: the first when it is strictly smaller (larger), else the second.
double min(double a, double b);
double max(double a, double b);
// 1 for a value >= 0 (also -0), else -1 (NaN gives -1).
int sgn(double v);
// Bearing of the vector (dx, dy) clockwise from +Y, in grades in [0, 400). dy = 0 gives 300 for dx < 0,
// else 100 (a zero vector gives 100). A NaN or infinite component gives 0.
double Gisement(double dx, double dy);
// Length of a 2D and a 3D vector.
double Distance(double dx, double dy);
double Distance3D(double dx, double dy, double dz);
// Distance of P0 from the line through P1 and P2; 0 when P1 and P2 coincide or a value is not finite.
double DistToLine3D(double x0, double y0, double z0, double x1, double y1, double z1, double x2, double y2,
                    double z2);

// Result codes of InterDroites.
enum : int {
    kInterNone = 0,      // a line of two equal points, or a value that is not a finite number
    kInterP1 = 1,        // the crossing is P1
    kInterP2 = 2,        // the crossing is P2
    kInterBoth = 3,      // within the extents of both segments
    kInterOutside = 4,   // outside both
    kInterParallel = 6,  // parallel lines (also coincident ones): no single crossing
    kInterFirst = 7,     // within the extents of the first segment only
    kInterSecond = 8,    // within the extents of the second segment only
};
// Crossing (x, y) of the line P1P2 with the line P3P4 in the plane, classified against both segments.
// Both outputs are 0 whenever the result is kInterNone or kInterParallel.
int InterDroites(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                 double& x, double& y);
// 0 when |a - b| < 1e-5; else -1 when a < b; else 1 (also when either is NaN).
int Compare(double a, double b);
// False when x < min(x1, x2) or x > max(x1, x2), else true (bounds included, no tolerance).
bool EstEntre(double x, double x1, double x2);

// ---- Point ----

// A point in three dimensions with the free values its users keep beside it.
class gPoint {
public:
    gPoint() = default;
    gPoint(double X, double Y, double Z = 0.0) : x(X), y(Y), z(Z) {}

    // Field 1 of Txp (fields separated by "|"), trimmed of blanks.
    QString GetNo() const;
    // 1 when (x, y) is within 1e-10 of (x1, y1) on both axes (z not compared), else 0.
    int Egal(double x1, double y1) const;
    // Turns the point by RAngle radians about the centre in one coordinate plane: 1 (x, y), 2 (x, z),
    // 3 (y, z). Any other Plane leaves the point unchanged.
    void RotatePoint(double xc, double yc, double zc, double RAngle, int Plane);

    double x = 0.0, y = 0.0, z = 0.0;
    int Mode = 0;
    int ID = 0;
    HANDLE hEnt = nullptr;
    std::array<HANDLE, 4> h{};
    QString Txp;  // the point's text record, fields separated by "|": field 1 is its number
};

// ---- Line ----

// A line through (X0, Y0, Z0) with the direction (dx, dy, dz), also read as the 2D line y = A·x + B.
class gDroite {
public:
    gDroite() = default;
    gDroite(double x1, double y1, double z1, double x2, double y2, double z2);

    // The line from P1 towards P2.
    void Affecte(double x1, double y1, double z1, double x2, double y2, double z2);
    // A, B and C from the direction and the first point.
    void CalculAB();
    // InterDroites of this line with D, both taken from their first point to first point + direction.
    int Inter(const gDroite& D, double& x, double& y) const;
    // Signed distance of (x, y) from the line in the XY plane (z not used).
    double DistPoint(double x, double y, double z) const;

    double dx = 0.0, dy = 0.0, dz = 0.0;
    double X0 = 0.0, Y0 = 0.0, Z0 = 0.0;
    double A = 0.0, B = 0.0, C = 0.0;
    int Err = 0;
    int IsSeg = 0;
};

// ---- Matrix and plane ----

// A 3 × 3 matrix stored row after row: element (r, c) at index 3·r + c.
class gMatrice {
public:
    double Determinant() const;
    // When M's determinant is at least 1e-9 in size: this matrix becomes M's cofactors divided by the
    // determinant (M's inverse with rows and columns exchanged) and the determinant is returned. Otherwise
    // (also for a determinant that is not a number) 0, this matrix unchanged.
    double Inverse(const gMatrice& M);

    std::array<double, 9> a{};
};

// Result codes of gPlan::InterDroite.
enum : int {
    kPlanCrossing = 0,   // the crossing is written
    kPlanParallel = 1,   // the line runs beside the plane
    kPlanInPlane = 2,    // the line lies in the plane
    kPlanUndefined = 3,  // the plane or the line is undefined (coinciding points, values not numbers)
};

// A plane through three points: A1·x + A2·y + A3·z + A4 = 0 with (A1, A2, A3) its unit normal, and a
// frame on it (unit vectors d1 towards the second point and d2 horizontal, perpendicular to d1).
class gPlan {
public:
    gPlan() = default;
    gPlan(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3, double Y3, double Z3);

    void Affecte(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3, double Y3,
                 double Z3);
    void Init(double x, double y, double z, double x2, double y2, double z2, double x3, double y3, double z3);
    // Divides (x, y, z) in place by its length; a zero or non-finite length leaves it unchanged and gives 0,
    // else 1.
    static int Normalise(double& x, double& y, double& z);
    // Crossing of Droite with the plane into p (written only with kPlanCrossing).
    int InterDroite(const gDroite& Droite, gPoint& p) const;
    // 1 when the three points defined a plane (finite values, a normal of non-zero length).
    int IsValid() const;

    double A1 = 0.0, A2 = 0.0, A3 = 0.0, A4 = 0.0;
    double x1 = 0.0, y1 = 0.0, z1 = 0.0;
    double dx1 = 0.0, dy1 = 0.0, dz1 = 0.0;
    double dx2 = 0.0, dy2 = 0.0, dz2 = 0.0;
    gMatrice Ma;
    gMatrice Ma1;
    gDroite* DroiteSol = nullptr;  // not owned
};
