#pragma once

// Circles of the XY plane and spheres of the geometry library, with the free functions they build on:
// a point on a segment, the distance from a line, the direction between two points and turning a point in
// a coordinate plane. Angles in radians unless a line says grades. Values that are not finite numbers give
// the failure result (0), never a NaN result.

#include "rectify/geometry.h"

// A circle in the XY plane (centre x, y; z kept for spheres) or a sphere. Rayon may be negative (see
// CordeRayon): the surface uses it as it is, the perimeter its absolute value.
class gCercle {
public:
    gCercle() = default;
    gCercle(double X, double Y, double Z, double Ray) : x(X), y(Y), z(Z), Rayon(Ray) {}

    void Init(double X, double Y, double Z, double Ray);
    double GetSurface() const;    // Rayon · π · Rayon
    double GetPerimetre() const;  // |Rayon| · 2π
    // The circle of radius |Ray| through (xtg1, ytg1) and (xtg2, ytg2): the centre on the right of the
    // direction from the first point to the second for a positive Ray, on the left for a negative one;
    // Rayon = Ray. 1, or 0 (circle unchanged) when the points are further apart than 2·|Ray|, Ray is 0
    // or a value is not finite.
    int CordeRayon(double xtg1, double ytg1, double xtg2, double ytg2, double Ray);
    // The circle through three points: 0 for a circle; 3 when the three points are equal (centre the
    // point, Rayon 0); 2 when they share x (centre x and Rayon 9e+99, y their mean); 1 when they share y
    // (centre y and Rayon 9e+99, x their mean); 4 when they lie on one oblique line or a value is not
    // finite (centre and Rayon 9e+99).
    int Cercle3P(double x1, double y1, double x2, double y2, double x3, double y3);
    // Crossing points of this circle and C1 in the XY plane: 2 (the point of larger x, then larger y, first),
    // 1 when they touch (both outputs the same point), 0 when they do not meet, are concentric or a value is
    // not finite (outputs unchanged).
    int Inter(const gCercle& C1, double& X1, double& Y1, double& X2, double& Y2) const;
    // Crossing points of this circle and the line D in the XY plane (ordered as in Inter; z 0): 2, 1 when
    // the line touches, 0 when it misses, D has no direction or a value is not finite.
    int InterDroite(const gDroite& D, gPoint& p1, gPoint& p2) const;
    // Inter3Spheres of this sphere, C2 and C3.
    int InterSpheres(const gCercle& C2, const gCercle& C3, double& X1, double& Y1, double& Z1, double& X2,
                     double& Y2, double& Z2) const;

    double x = 0.0, y = 0.0, z = 0.0, Rayon = 0.0;
};

// 1 when (x, y) lies within the box of the segment (edges included) and within 5e-5 of its line, else 0.
int PointSurSegment(double x, double y, double x1, double y1, double x2, double y2);
// The signed distance of (x, y) from Droite in the XY plane, as gDroite::DistPoint (z not used).
double DistPointDroite(const gDroite& Droite, double x, double y, double z);
// Direction of P2 seen from P1 in the plane 1 (x, y), 2 (x, z) or 3 (y, z), in [0, 2π); π/2 when the
// first difference is 0 and the second >= 0 (also for equal points). 0 for another plane or values that
// are not finite.
double Angle2Points(double x1, double y1, double z1, double x2, double y2, double z2, int Plane);
// Turns (X, Y, Z) in place as gPoint::RotatePoint does.
void RotatePoint(double& X, double& Y, double& Z, double xc, double yc, double zc, double Angle, int Plane);
// The points common to three spheres: 2 with both points, 1 when they coincide (both outputs the same
// point), 0 when the spheres have no common point, two centres coincide, the centres lie on one line or a
// value is not finite (outputs unchanged). Seen from C1 with C2 ahead and C3 on the left, the first point
// lies above the plane of the centres.
int Inter3Spheres(const gCercle& C1, const gCercle& C2, const gCercle& C3, double& X1, double& Y1, double& Z1,
                  double& X2, double& Y2, double& Z2);
