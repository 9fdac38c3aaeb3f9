#pragma once

// The orthophoto: a picture of the rectified plane made from the photo. The photo lies centred on the
// origin of the source drawing, one drawing unit per pixel, y upwards: the pixel in column c and row r
// (rows counted from the top) covers the square from (c − W/2, H/2 − r − 1) to (c + 1 − W/2, H/2 − r).

#include <QImage>

#include <functional>

#include "api/vizenta_types.h"
#include "rectify/homography.h"
#include "rectify/orthophoto_resample.h"

// The source-drawing point of photo position (col, row), both continuous from the photo's top left
// corner, and back.
void PhotoVersDessin(const QImage& photo, double col, double row, double& x, double& y);
void PhotoVersDessin(QSize photo, double col, double row, double& x, double& y);
void DessinVersPhoto(const QImage& photo, double x, double y, double& col, double& row);

// The bounding box (x1, y1)–(x2, y2) of the image through h (coefficient set 0, source drawing →
// rectified drawing) of the rectangle (±a, ±b) of the source drawing, as far as the plane lies in front of
// the camera: corners beyond the plane's horizon are left out and the rectangle is clipped short of it,
// where the plane lies ten times as far from the camera as the farthest of h's four source points (the
// calibration points). False when h is not solved, its source points straddle the horizon, or nothing of
// the rectangle is left.
bool EtendueImage(const gHomographie& h, double a, double b, double& x1, double& y1, double& x2, double& y2);

// A W × H picture of the rectified drawing whose pixel (c, r) shows the drawing point
// (xmin + (c + 0.5)·pix, ymax − (r + 0.5)·pix), taken from the nearest photo pixel through homoDS
// (coefficient set 0, rectified drawing → source drawing). Points that have no photo pixel are white.
// Computed with every core. A null picture when W or H is not positive, pix is not a positive number, the
// photo is null or the picture cannot be held.
QImage Orthophoto(const QImage& photo, const gHomographie& homoDS, double xmin, double ymax, double pix, int W,
                  int H);
// The same from a photo's pixels read in place, written into out; false for the values that give a null
// picture above.
bool Orthophoto(const PhotoPixels& photo, const gHomographie& homoDS, double xmin, double ymax, double pix,
                const OrthoTarget& out, int W, int H);

// The photo pixel a source-drawing point falls on, rounded down on both axes (the one sampling rule of
// every orthophoto): false when the point lies outside the photo or is not a number.
bool PixelPhoto(const QImage& photo, double x, double y, int& col, int& row);

// The picture of the orthophoto frame: a W × H picture of the frame centred on (cx, cy), turned by angle
// (radians), upix drawing units a pixel. Counting rows from the bottom of the picture, pixel column j of
// row i shows the drawing point (cx + b·c − r·s, cy + b·s + r·c) with b = j − W/2, r = i − H/2 (halves
// truncated toward zero: W = 5 gives b from −2 to 2), c = upix·cos(angle), s = upix·sin(angle), taken from
// the photo pixel that point falls on through homoDS (coefficient set 0, rectified drawing → source
// drawing); white where it has none. Computed with every core; goOn, when given, is asked whether to go on
// as OrthoRun says (0 first, then the rows made about every 40 ms); false stops and gives a null picture. A null picture as well when W or H is not positive, upix or the frame is not
// finite, the photo is null or the picture cannot be held.
QImage OrthophotoCadre(const QImage& photo, const gHomographie& homoDS, double cx, double cy, double angle,
                       double upix, int W, int H, const std::function<bool(int rowsDone)>& goOn = {});

// The pixels of an engine image record of 24 or 32 bits a pixel, or 8 with a palette (the photo as the
// source frame holds it), read in place; none (top null) for any other record.
PhotoPixels PixelsOfRecord(HANDLE record);

// The same from a photo's pixels read in place (the engine's record of the photo, for one).
QImage OrthophotoCadre(const PhotoPixels& photo, const gHomographie& homoDS, double cx, double cy, double angle,
                       double upix, int W, int H, const std::function<bool(int rowsDone)>& goOn = {});

// The same written into out (pixels of 3 bytes, or 4 from a photo of 4 plain bytes); run's front is the
// homography's own. False when stopped or for the values that give a null picture above.
bool OrthophotoCadre(const PhotoPixels& photo, const gHomographie& homoDS, double cx, double cy, double angle,
                     double upix, const OrthoTarget& out, int W, int H, OrthoRun run);

// Where OrthophotoCadre's pixels lie in the rectified drawing, for ResampleOrtho.
OrthoGrid OrthoGridCadre(double cx, double cy, double angle, double upix, int W, int H);
