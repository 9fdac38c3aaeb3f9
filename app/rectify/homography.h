#pragma once

// The plane-to-plane homography of the rectification: the projective transform fixed by four point pairs
// (four source points and the four destination points they must land on). A coefficient set h0..h7 maps a
// source point (X, Y) to the destination point
//     x = (h0·X + h1·Y + h2) / (h6·X + h7·Y + 1)
//     y = (h3·X + h4·Y + h5) / (h6·X + h7·Y + 1)
// The direction is always source to destination; the reverse transform is a second instance given the pairs
// the other way round.
//
// One homography at a time is the active one, designated by the process-wide pointer gHomo, through which
// HOMOTransCoord maps. Constructing an instance (a copy too) makes it the active one; destroying any instance
// leaves none active, so users point gHomo at the instance they want before they map.
//
// Plain value class: no virtual operations, no exceptions, no messages; results are integer codes.

class gHomographie {
public:
    gHomographie();
    gHomographie(const gHomographie& other);
    gHomographie& operator=(const gHomographie& other) = default;
    ~gHomographie();

    // Point table: row i is pair i; column 0 destination x, 1 destination y, 2 source X, 3 source Y.
    double Mt[4][4];
    // Second point table, kept with the object and copied with it.
    double MtPrec[4][4];
    double Mr[8];   // coefficient set 0
    double Mr2[8];  // coefficient set 1
    double FlagS;   // 1 once the source points are given
    double FlagD;   // 1 once the destination points are given
    int Resolu;     // 1 once a coefficient set holds a solution of the current point table

    // Zeroes coefficient set 0, the two flags and Resolu; the point tables and set 1 stay.
    void Clear();
    // Makes this instance the active homography.
    void Active();

    // The four source points, pair by pair; returns 1.
    int Source(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4);
    // The four destination points, in the order of the source points; returns 1.
    int Dest(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    // 1 when any entry of the point table differs exactly from the same entry of Hom's (NaN counts as
    // different, +0 and -0 as equal), else 0.
    int IsChanged(const gHomographie& Hom) const;

    // The augmented 8 × 9 system of the point table, row after row (element (r, c) at 9·r + c): rows 0..3
    // the x equations of the four pairs, rows 4..7 their y equations; returns 1. (InitCoef solves the same
    // system for the point sets moved to their centroids and scaled to unit size, which keeps more digits.)
    int Remplir(double* ma) const;
    // Exchanges rows k and m of the augmented matrix.
    static void Permut(int k, int m, double* Ma);
    // Forward elimination with partial pivoting; 0 when a pivot is zero (the system has no single
    // solution), else 1.
    static int Gauss(double* Ma);
    // Back substitution of the reduced matrix into Mr (i = 0) or Mr2 (i ≠ 0). Returns 1, or 0 when a
    // diagonal element is zero or a coefficient comes out infinite or not a number: the set is then zeroed.
    int ResolvEqu(const double* Ma, int i);

    // Solves coefficient set i (0 or 1; the other set stays) from the point table. Returns 1 with Resolu = 1
    // for a usable transform; 0 when the pairs fix none: a coordinate that is not finite, three of the source
    // or of the destination points on one line (coincident points included), or a singular system. On
    // failure the set is all zeros (every point then maps to (0, 0)) and Resolu stays 0. Clears the flags.
    int InitCoef(int i);
    // Maps (X, Y) with set i into *x, *y. Returns 1, or 0 writing nothing when the point has no finite image
    // (it lies on the line the transform sends to infinity, or the result overflows).
    int CalcPt(double X, double Y, double* x, double* y, int i) const;
    // Swaps the source and destination points of every pair; coefficients and flags stay.
    void Inverse();
    // 0 unless both point sets were given; otherwise solves both sets and returns 1 when both are usable.
    int Init();
};

// The point (X, Y) through the coefficient set h (8 values) into x, y, without a test: a point that has no
// finite image comes out infinite or NaN. CalcPt maps through it, so pixel loops that call it directly get
// exactly CalcPt's numbers.
inline void HomoMap(const double* h, double X, double Y, double& x, double& y) {
    const double d = h[6] * X + h[7] * Y + 1.0;
    x = (h[0] * X + h[1] * Y + h[2]) / d;
    y = (h[3] * X + h[4] * Y + h[5]) / d;
}

// True when the four points (x[i], y[i]) are finite and no three of them lie on one line (coincident points
// included): the points then fix a homography with any other four such points.
bool QuatrePointsLibres(const double x[4], const double y[4]);
// Whether the quadrilateral 0-1-2-3 has two opposite sides that cross (0-1 with 2-3, or 1-2 with 3-0).
bool QuadrilatereCroise(const double x[4], const double y[4]);

// The sign of the denominator of coefficient set 0 at source point (X, Y): 1, −1, or 0 on the line the
// transform sends to infinity. Points of a photo whose denominators have the sign of the calibration points
// lie, as those do, in front of the camera; the others lie beyond the horizon of the photographed plane.
int SigneDenominateur(const gHomographie& h, double X, double Y);
// The sign of the denominator shared by the four source points of the solved point table, 0 when the
// homography is not solved or when they do not all share one (the points straddle the horizon).
int SigneDevant(const gHomographie& h);

// The active homography, null when there is none. Not owned.
extern gHomographie* gHomo;

// Maps (x, y) through the active homography into *X, *Y. 0, writing nothing, when no homography is active
// or the point has no finite image; else 1. z, Z and Flag are not used: *Z is never written.
int HOMOTransCoord(double x, double y, double z, double* X, double* Y, double* Z, int Flag);
