#include "rectify/orthophoto.h"

#include <algorithm>
#include <cmath>

#include "rectify/image_pixels.h"

void PhotoVersDessin(const QImage& photo, double col, double row, double& x, double& y) {
    PhotoVersDessin(photo.size(), col, row, x, y);
}

void PhotoVersDessin(QSize photo, double col, double row, double& x, double& y) {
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

// The photo's pixels for the pixel loop: read in place when held in a layout it copies, else as RGB32.
// The copy, when one is made, lives in `held`.
PhotoPixels PixelsHeld(const QImage& photo, QImage& held) {
    PhotoPixels p = PixelsOf(photo);
    if (p.top == nullptr) {
        held = photo.convertToFormat(QImage::Format_RGB32);
        p = PixelsOf(held);
    }
    return p;
}

}  // namespace

namespace {

// Pixel (c, r) of Orthophoto's grid shows the centre of its square: (xmin + (c + 0.5)·pix, ymax − (r + 0.5)·pix).
OrthoGrid GrilleEtendue(double xmin, double ymax, double pix) {
    OrthoGrid grid;
    grid.x0 = xmin + 0.5 * pix;
    grid.y0 = ymax - 0.5 * pix;
    grid.ux = pix;
    grid.vy = -pix;
    return grid;
}

bool EtendueValide(int W, int H, double xmin, double ymax, double pix) {
    return W > 0 && H > 0 && pix > 0 && std::isfinite(pix) && std::isfinite(xmin) && std::isfinite(ymax);
}

}  // namespace

QImage Orthophoto(const QImage& photo, const gHomographie& homoDS, double xmin, double ymax, double pix, int W,
                  int H) {
    if (photo.isNull() || !EtendueValide(W, H, xmin, ymax, pix))
        return QImage();
    QImage held;
    const PhotoPixels pixels = PixelsHeld(photo, held);
    return ResampleOrtho(pixels, homoDS.Mr, GrilleEtendue(xmin, ymax, pix), W, H, 0, {}, SigneDevant(homoDS));
}

bool Orthophoto(const PhotoPixels& photo, const gHomographie& homoDS, double xmin, double ymax, double pix,
                const OrthoTarget& out, int W, int H) {
    if (!EtendueValide(W, H, xmin, ymax, pix))
        return false;
    OrthoRun run;
    run.front = SigneDevant(homoDS);
    return ResampleOrthoInto(photo, homoDS.Mr, GrilleEtendue(xmin, ymax, pix), out, W, H, run);
}

QImage OrthophotoCadre(const QImage& photo, const gHomographie& homoDS, double cx, double cy, double angle,
                       double upix, int W, int H, const std::function<bool(int rowsDone)>& goOn) {
    if (photo.isNull())
        return QImage();
    QImage held;
    return OrthophotoCadre(PixelsHeld(photo, held), homoDS, cx, cy, angle, upix, W, H, goOn);
}

namespace {

bool CadreFini(double cx, double cy, double angle, double upix) {
    return std::isfinite(upix) && std::isfinite(cx) && std::isfinite(cy) && std::isfinite(angle);
}

}  // namespace

QImage OrthophotoCadre(const PhotoPixels& photo, const gHomographie& homoDS, double cx, double cy, double angle,
                       double upix, int W, int H, const std::function<bool(int rowsDone)>& goOn) {
    if (W <= 0 || H <= 0 || !CadreFini(cx, cy, angle, upix))
        return QImage();
    return ResampleOrtho(photo, homoDS.Mr, OrthoGridCadre(cx, cy, angle, upix, W, H), W, H, 0, goOn,
                         SigneDevant(homoDS));
}

bool OrthophotoCadre(const PhotoPixels& photo, const gHomographie& homoDS, double cx, double cy, double angle,
                     double upix, const OrthoTarget& out, int W, int H, OrthoRun run) {
    if (W <= 0 || H <= 0 || !CadreFini(cx, cy, angle, upix))
        return false;
    run.front = SigneDevant(homoDS);
    return ResampleOrthoInto(photo, homoDS.Mr, OrthoGridCadre(cx, cy, angle, upix, W, H), out, W, H, run);
}

PhotoPixels PixelsOfRecord(HANDLE record) {
    const PixelBuffer b = BufferOf(record);
    PhotoPixels p;
    const bool palette = b.bitCount == 8 && b.palette != nullptr;
    if (b.bits == nullptr || (b.bitCount != 24 && b.bitCount != 32 && !palette))
        return p;
    // Bottom row first in the buffer: the top row is the last one, and a row down is a stride back.
    p.top = b.bits + (b.height - 1) * b.stride;
    p.step = -b.stride;
    p.width = b.width;
    p.height = b.height;
    p.bytes = b.bitCount / 8;
    p.format = QImage::Format_BGR888;  // blue, green, red
    // The engine holds 32-bit pictures premultiplied by their alpha; 8-bit ones index their palette.
    p.premultiplied = b.bitCount == 32;
    p.palette = palette ? b.palette : nullptr;
    return p;
}

OrthoGrid OrthoGridCadre(double cx, double cy, double angle, double upix, int W, int H) {
    const double s = upix * std::sin(angle), c = upix * std::cos(angle);
    const int b0 = -W / 2, r0 = -H / 2;  // integer halves, truncated toward zero
    // The top row is i = H − 1 counted from the bottom, that is r = H − 1 + r0; a row down lowers r by one.
    const double rTop = H - 1 + r0;
    OrthoGrid g;
    g.x0 = cx + b0 * c - rTop * s;
    g.y0 = cy + b0 * s + rTop * c;
    g.ux = c;
    g.uy = s;
    g.vx = s;
    g.vy = -c;
    return g;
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
