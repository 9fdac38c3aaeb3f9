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

namespace {

// The photo's pixels as the pixel loops read them: PixelPhoto's rule (a point inside the photo takes the
// pixel it falls on, rounded down) on the picture's own rows, white outside.
struct PhotoLookup {
    const QRgb* bits;
    qsizetype perLine;
    int w, h;
    double halfW, halfH;

    explicit PhotoLookup(const QImage& src)
        : bits(reinterpret_cast<const QRgb*>(src.constBits())),
          perLine(src.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
          w(src.width()),
          h(src.height()),
          halfW(src.width() / 2.0),
          halfH(src.height() / 2.0) {}

    // The colour at source-drawing point (x, y); a NaN or infinite point is outside.
    QRgb At(double x, double y) const {
        const double c = x + halfW, r = halfH - y;
        if (!(c >= 0 && r >= 0 && c < w && r < h))
            return qRgb(255, 255, 255);
        return bits[static_cast<qsizetype>(r) * perLine + static_cast<int>(c)];
    }
};

}  // namespace

QImage Orthophoto(const QImage& photo, const gHomographie& homoDS, double xmin, double ymax, double pix, int W,
                  int H) {
    if (photo.isNull() || W <= 0 || H <= 0 || !(pix > 0) || !std::isfinite(pix) || !std::isfinite(xmin) ||
        !std::isfinite(ymax))
        return QImage();
    const QImage src = photo.convertToFormat(QImage::Format_RGB32);
    QImage out(W, H, QImage::Format_RGB32);
    if (out.isNull())
        return QImage();  // too large to hold
    // The homography and the photo lookup are applied in the loop: the numbers of CalcPt and PixelPhoto
    // without a call per pixel.
    const PhotoLookup lookup(src);
    const double* m = homoDS.Mr;
    for (int r = 0; r < H; ++r) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(r));
        const double y = ymax - (r + 0.5) * pix;
        for (int c = 0; c < W; ++c) {
            double xs, ys;
            HomoMap(m, xmin + (c + 0.5) * pix, y, xs, ys);
            line[c] = lookup.At(xs, ys);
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
    const PhotoLookup lookup(src);
    const double* m = homoDS.Mr;
    for (int i = 0; i < H; ++i) {
        if (goOn && !goOn(i))
            return QImage();
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(H - 1 - i));
        const double r = i + r0;
        for (int j = 0; j < W; ++j) {
            const double b = j + b0;
            const double X = cx + b * c - r * s, Y = cy + b * s + r * c;
            double xs, ys;
            HomoMap(m, X, Y, xs, ys);
            line[j] = lookup.At(xs, ys);
        }
    }
    return out;
}

namespace {

// The frame takes in the plane as far as this many times the distance from the camera of the farthest
// calibration point. Farther, towards the horizon, a photo pixel covers ever more of the plane (a hundred
// times the ground of a pixel at the calibration already at ten times the distance) and the extent grows
// without bound: a frame reaching the horizon would make a picture of almost nothing but white.
constexpr double kProfondeurMax = 10.0;

struct PointPhoto {
    double x, y;
};

}  // namespace

bool EtendueImage(const gHomographie& h, double a, double b, double& x1, double& y1, double& x2, double& y2) {
    // The denominator w of the homography is the ratio of the camera distances (along its axis) of the
    // photo centre's point of the plane and of the point itself; its sign tells the points in front of the
    // camera from those beyond the horizon, whose rays meet the plane behind it. The calibration points lie
    // in front, and the farthest of them has the smallest |w|.
    const int sens = SigneDevant(h);
    if (sens == 0)
        return false;
    auto w = [&h, sens](double X, double Y) { return sens * (h.Mr[6] * X + h.Mr[7] * Y + 1.0); };
    double wCalage = w(h.Mt[0][2], h.Mt[0][3]);
    for (int i = 1; i < 4; ++i)
        wCalage = std::min(wCalage, w(h.Mt[i][2], h.Mt[i][3]));
    const double limite = wCalage / kProfondeurMax;

    // The photo rectangle clipped to the half-plane w ≥ limite (w is affine in the photo's coordinates).
    const PointPhoto coins[4] = {{-a, -b}, {-a, b}, {a, b}, {a, -b}};
    PointPhoto garde[8];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const PointPhoto& P = coins[i];
        const PointPhoto& Q = coins[(i + 1) % 4];
        const double gP = w(P.x, P.y) - limite, gQ = w(Q.x, Q.y) - limite;
        if (gP >= 0)
            garde[n++] = P;
        if ((gP >= 0) != (gQ >= 0)) {
            const double t = gP / (gP - gQ);
            garde[n++] = {P.x + t * (Q.x - P.x), P.y + t * (Q.y - P.y)};
        }
    }
    bool any = false;
    for (int i = 0; i < n; ++i) {
        double x, y;
        if (!h.CalcPt(garde[i].x, garde[i].y, &x, &y, 0))
            continue;
        x1 = any ? std::min(x1, x) : x;
        y1 = any ? std::min(y1, y) : y;
        x2 = any ? std::max(x2, x) : x;
        y2 = any ? std::max(y2, y) : y;
        any = true;
    }
    return any;
}
