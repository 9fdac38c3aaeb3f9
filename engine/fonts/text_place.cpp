/*
 * Fills character placements and maps glyph points into drawing coordinates. The mapping object
 * works out the slant factor and rotation once, then is applied to each point; single points and
 * whole arrays go through the same object and so agree exactly.
 */
#include "fonts/text_place.h"

#include <cmath>

void VzTextPlace::Set(const CGePoint& pen, double h, double wf, double rot, double obl, bool upside, bool back,
                      double space) {
    x = pen.x;
    y = pen.y;
    height = h;
    widthFactor = wf;
    rotation = rot;
    oblique = obl;
    upsideDown = upside ? 1 : 0;
    backward = back ? 1 : 0;
    spacing = space;
}

void VzTextPlace::CopyAt(const CGePoint& pen, const VzTextPlace& other) {
    Set(pen, other.height, other.widthFactor, other.rotation, other.oblique, other.upsideDown != 0,
        other.backward != 0, other.spacing);
}

namespace {
// The placement's mapping with its slant factor and rotation worked out.
struct PlaceMapping {
    // Members are initialised in the order of their declaration, so rotate must stay declared
    // ahead of cosine and sine, which read it.
    explicit PlaceMapping(const VzTextPlace& place)
        : p(place), slope(place.oblique != 0.0 ? std::tan(place.oblique) : 0.0), rotate(place.rotation != 0.0),
          cosine(rotate ? std::cos(place.rotation) : 1.0), sine(rotate ? std::sin(place.rotation) : 0.0) {}

    CGePoint operator()(double gx, double gy) const {
        const double ty = p.height * gy;
        const double tx = p.height * p.widthFactor * gx;
        // The slant is taken from the height before mirroring. With height 10, width factor 0.5
        // and slope 0.2, the point (1, 1) gives dx = 5 + 2 = 7, or -7 when backward.
        const double slant = ty * slope;
        double dx = p.backward ? -tx - slant : tx + slant;
        double dy = p.upsideDown ? -ty : ty;
        if (rotate) {
            // The new x is held aside because the next line still needs the old one.
            const double rx = dx * cosine - dy * sine;
            dy = dx * sine + dy * cosine;
            dx = rx;
        }
        return CGePoint{p.x + dx, p.y + dy};
    }

    const VzTextPlace& p;
    double slope;
    bool rotate;
    double cosine;
    double sine;
};
}  // namespace

CGePoint VzTextPlace::Map(double gx, double gy) const { return PlaceMapping(*this)(gx, gy); }

void VzTextPlace::MapPoints(CGePoint* points, size_t count) const {
    const PlaceMapping map(*this);
    for (size_t i = 0; i < count; ++i)
        points[i] = map(points[i].x, points[i].y);
}
