#include "rectify/orthophoto.h"

#include <algorithm>
#include <cmath>

void PhotoVersDessin(const QImage& photo, double col, double row, double& x, double& y) {
    x = col - photo.width() / 2.0;
    y = photo.height() / 2.0 - row;
}

void DessinVersPhoto(const QImage& photo, double x, double y, double& col, double& row) {
    col = x + photo.width() / 2.0;
    row = photo.height() / 2.0 - y;
}

bool PixelPhoto(const QImage& photo, double x, double y, int& col, int& row) {
    double c, r;
    DessinVersPhoto(photo, x, y, c, r);
    // Tested as "inside" so that a NaN counts as outside; floor, not truncation, so that the points just
    // left of or above the photo's edge are outside rather than folded onto its first column or row.
    if (!(c >= 0 && r >= 0 && c < photo.width() && r < photo.height()))
        return false;
    col = static_cast<int>(std::floor(c));
    row = static_cast<int>(std::floor(r));
    return col < photo.width() && row < photo.height();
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
    for (int r = 0; r < H; ++r) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(r));
        const double y = ymax - (r + 0.5) * pix;
        for (int c = 0; c < W; ++c) {
            const double x = xmin + (c + 0.5) * pix;
            double xs, ys;
            QRgb colour = qRgb(255, 255, 255);
            int col, row;
            if (homoDS.CalcPt(x, y, &xs, &ys, 0) && PixelPhoto(src, xs, ys, col, row))
                colour = reinterpret_cast<const QRgb*>(src.constScanLine(row))[col];
            line[c] = colour;
        }
    }
    return out;
}

QImage OrthophotoCadre(const QImage& photo, const gHomographie& homoDS, double cx, double cy, double angle,
                       double upix, int W, int H, const std::function<bool(int row)>& goOn) {
    if (photo.isNull() || W <= 0 || H <= 0 || !std::isfinite(upix) || !std::isfinite(cx) || !std::isfinite(cy) ||
        !std::isfinite(angle))
        return QImage();
    const QImage src = photo.convertToFormat(QImage::Format_RGB32);
    QImage out(W, H, QImage::Format_RGB32);
    if (out.isNull() || src.isNull())
        return QImage();
    const double s = upix * std::sin(angle), c = upix * std::cos(angle);
    const int b0 = -W / 2, r0 = -H / 2;  // integer halves, truncated toward zero
    for (int i = 0; i < H; ++i) {
        if (goOn && !goOn(i))
            return QImage();
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(H - 1 - i));
        const double r = i + r0;
        for (int j = 0; j < W; ++j) {
            const double b = j + b0;
            const double X = cx + b * c - r * s, Y = cy + b * s + r * c;
            double xs, ys;
            int col, row;
            QRgb colour = qRgb(255, 255, 255);
            if (homoDS.CalcPt(X, Y, &xs, &ys, 0) && PixelPhoto(src, xs, ys, col, row))
                colour = reinterpret_cast<const QRgb*>(src.constScanLine(row))[col];
            line[j] = colour;
        }
    }
    return out;
}

bool EtendueImage(const gHomographie& h, double a, double b, double& x1, double& y1, double& x2, double& y2) {
    const double cx[4] = {-a, -a, a, a}, cy[4] = {-b, b, b, -b};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        double x, y;
        if (!h.CalcPt(cx[i], cy[i], &x, &y, 0))
            continue;
        x1 = any ? std::min(x1, x) : x;
        y1 = any ? std::min(y1, y) : y;
        x2 = any ? std::max(x2, x) : x;
        y2 = any ? std::max(y2, y) : y;
        any = true;
    }
    return any;
}
