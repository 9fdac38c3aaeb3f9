#pragma once

#include <cstdint>

#include "foundation/geometry/ge_point.h"

// Road-plan curves. At an inner intersection point of a road alignment the straight before and the straight
// after are joined by a circular arc of radius R, entered and left through clothoid transitions of lengths L1
// and L2 (a clothoid's curvature grows linearly with its length, from 0 to 1/R).
//
// A curve record lives in its own local frame: the intersection point at the origin, the incoming straight
// along +x, lengths in drawing units, angles in radians. Going along the curve: TS (start of the entry
// transition), SC (start of the arc), CS (end of the arc), ST (end of the exit transition).

// The computed curve of one road-plan vertex. A curve with deflection <= 0 or radius <= 0 is empty: every field
// but the turn flag is 0, which is how a vertex's record starts (with the turn flag set).
struct VzRPlanCurve {
    uint8_t turn = 1;           // set for a turn to the left (counter-clockwise), clear for a right turn
    uint8_t unused[7] = {};     // named so that copies carry zeros: geometry snapshots compare as bytes
    double deflection = 0.0;    // angle between the incoming and the outgoing straight, positive
    double radius = 0.0;        // R of the arc
    double transition1 = 0.0;   // L1, entry transition length
    double transition2 = 0.0;   // L2, exit transition length
    CGePoint ts;                // start of the entry transition, (-T1, 0)
    CGePoint sc;                // end of the entry transition, start of the arc
    CGePoint cs;                // end of the arc, start of the exit transition
    CGePoint st;                // end of the exit transition, T2 along the outgoing straight
    CGePoint centre;            // centre of the arc
    double curveLength = 0.0;   // L = L1 + La + L2
    double arcLength = 0.0;     // La
    double tau1 = 0.0;          // L1 / (2R): tangent angle at the end of the entry transition
    double tau2 = 0.0;          // L2 / (2R): tangent angle at the end of the exit transition
    double arcAngle = 0.0;      // deflection - tau1 - tau2
    double tangent1 = 0.0;      // T1: intersection point to TS
    double tangent2 = 0.0;      // T2: intersection point to ST
    double xM1 = 0.0;           // abscissa of the arc centre from TS along the incoming straight (k1)
    double xM2 = 0.0;           // abscissa of the arc centre from ST back along the outgoing straight (k2)
    double shift1 = 0.0;        // how far the entry transition moves the circle off the incoming straight (p1)
    double shift2 = 0.0;        // how far the exit transition moves the circle off the outgoing straight (p2)
    double external = 0.0;      // E = (1/cos(deflection/2) - 1) * (shift1 + R): intersection point to the curve
    double shortening = 0.0;    // T1 + T2 - L: how much shorter the curve is than the route along the straights

    // Local coordinates of the point at arc length s on a clothoid of total length `length` that ends with this
    // record's radius: x along the clothoid's start tangent, y towards its curving side. s is clamped to
    // `length` when negative or above it; (0, 0) for length <= 0, s = 0, a radius <= 0 or NaN input.
    void ClothoidXY(double length, double s, double& x, double& y) const;
    // Makes the record an empty left-turning curve.
    void Clear();
};

// Computes the curve of one vertex: turn to the left when `turnLeft`, deflection, radius and the two transition
// lengths. A deflection <= 0 or a radius <= 0 gives the empty curve (with the given turn flag) and true. False
// when the transitions do not fit (deflection < L1/(2R) + L2/(2R)), a transition length is negative or the
// deflection is not below pi: the five inputs are stored and the derived fields keep their previous values.
// False, with the record untouched, for NaN or infinite input.
bool ComputeRoadCurve(VzRPlanCurve& curve, bool turnLeft, double deflection, double radius, double transition1,
                      double transition2);

// The point at distance `distance` along the curve from TS (-1: the end, ST), in drawing coordinates: the local
// frame turned by the incoming direction and moved to the intersection point. The direction of travel there
// goes to *direction when asked. False for an empty curve (the point is then the intersection point and the
// direction 0) and, writing nothing, for a distance outside [0, L + 1e-5] other than -1 or NaN input.
bool ComputeRoadPoint(const VzRPlanCurve& curve, const CGePoint& intersection, double incomingDirection,
                      double distance, CGePoint& point, double* direction = nullptr);
