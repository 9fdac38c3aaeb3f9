#pragma once

// A synthetic photo of a level road whose horizon crosses the picture: a camera 1.5 m above the road,
// pitched down by 15 degrees, 800 pixels behind a 1600 × 1200 photo (the horizon runs 214 pixels above the
// centre). Ground point (X, Z): X to the right, Z ahead, metres.

#include <QImage>

#include <array>
#include <cmath>

namespace road_photo {

struct Route {
    static constexpr int kW = 1600, kH = 1200;
    double f = 800, h = 1.5, pitch = 15 * M_PI / 180;

    // Source-drawing point (the photo centred, y up) of a ground point.
    std::array<double, 2> Dessin(double X, double Z) const {
        const double depth = h * std::sin(pitch) + Z * std::cos(pitch);
        const double up = -h * std::cos(pitch) + Z * std::sin(pitch);
        return {f * X / depth, f * up / depth};
    }
    // Photo position (column, row from the top left corner) of a ground point.
    std::array<double, 2> Pixel(double X, double Z) const {
        const std::array<double, 2> d = Dessin(X, Z);
        return {kW / 2.0 + d[0], kH / 2.0 - d[1]};
    }
    // Sky above the horizon, grey metre squares below, a red 4 m × 6 m rectangle from 8 m to 14 m ahead.
    QImage Photo() const {
        QImage image(kW, kH, QImage::Format_RGB32);
        for (int row = 0; row < kH; ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int col = 0; col < kW; ++col) {
                const double x = col + 0.5 - kW / 2.0, y = kH / 2.0 - row - 0.5;
                // The ray x·right + y·up + f·forward, up = (cos p, sin p) and forward = (−sin p, cos p) in
                // the (height, ahead) plane.
                const double ry = y * std::cos(pitch) - f * std::sin(pitch);
                const double rz = y * std::sin(pitch) + f * std::cos(pitch);
                if (!(ry < 0)) {
                    line[col] = qRgb(120, 170, 230);
                    continue;
                }
                const double t = h / -ry, X = t * x, Z = t * rz;
                if (X >= -2 && X <= 2 && Z >= 8 && Z <= 14)
                    line[col] = qRgb(230, 20, 20);
                else
                    line[col] = (int(std::floor(X)) + int(std::floor(Z))) % 2 ? qRgb(90, 90, 90) : qRgb(150, 150, 150);
            }
        }
        return image;
    }
};

}  // namespace road_photo
