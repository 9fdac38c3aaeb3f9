#pragma once

// The orthophoto: a picture of the rectified plane made from the photo. The photo lies centred on the
// origin of the source drawing, one drawing unit per pixel, y upwards: the pixel in column c and row r
// (rows counted from the top) covers the square from (c − W/2, H/2 − r − 1) to (c + 1 − W/2, H/2 − r).

#include <QImage>

#include "rectify/homography.h"

// The source-drawing point of photo position (col, row), both continuous from the photo's top left
// corner, and back.
void PhotoVersDessin(const QImage& photo, double col, double row, double& x, double& y);
void DessinVersPhoto(const QImage& photo, double x, double y, double& col, double& row);

// A W × H picture of the rectified drawing whose pixel (c, r) shows the drawing point
// (xmin + (c + 0.5)·pix, ymax − (r + 0.5)·pix), taken from the nearest photo pixel through homoDS
// (coefficient set 0, rectified drawing → source drawing). Points that have no photo pixel are white.
// A null picture when W or H is not positive, pix is not a positive number, or the photo is null.
QImage Orthophoto(const QImage& photo, const gHomographie& homoDS, double xmin, double ymax, double pix, int W,
                  int H);
