#include "rectify/orthophoto.h"

#include <cmath>

void PhotoVersDessin(const QImage& photo, double col, double row, double& x, double& y) {
    x = col - photo.width() / 2.0;
    y = photo.height() / 2.0 - row;
}

void DessinVersPhoto(const QImage& photo, double x, double y, double& col, double& row) {
    col = x + photo.width() / 2.0;
    row = photo.height() / 2.0 - y;
}

QImage Orthophoto(const QImage& photo, const gHomographie& homoDS, double xmin, double ymax, double pix, int W,
                  int H) {
    if (photo.isNull() || W <= 0 || H <= 0 || !(pix > 0) || !std::isfinite(pix) || !std::isfinite(xmin) ||
        !std::isfinite(ymax))
        return QImage();
    const QImage src = photo.convertToFormat(QImage::Format_RGB32);
    QImage out(W, H, QImage::Format_RGB32);
    if (out.isNull())
        return QImage();  // too large to hold
    const int sw = src.width(), sh = src.height();
    for (int r = 0; r < H; ++r) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(r));
        const double y = ymax - (r + 0.5) * pix;
        for (int c = 0; c < W; ++c) {
            const double x = xmin + (c + 0.5) * pix;
            double xs, ys;
            QRgb colour = qRgb(255, 255, 255);
            if (homoDS.CalcPt(x, y, &xs, &ys, 0)) {
                const double col = xs + sw / 2.0, row = sh / 2.0 - ys;
                if (col >= 0 && row >= 0 && col < sw && row < sh)
                    colour = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(row)))[static_cast<int>(col)];
            }
            line[c] = colour;
        }
    }
    return out;
}
