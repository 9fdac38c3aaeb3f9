// The box grips' stretch of a single-line text.
#include "entities/text/text_grip_scale.h"

#include <cmath>

namespace {

// Distance of p from the line through `base` along the unit direction (c, s).
double AxisDistance(const CGePoint& p, const CGePoint& base, double c, double s) {
    // The cross product with the direction, which must have unit length; the sign is dropped, so
    // both sides count alike. For direction (1, 0), a point 3 above the line gives 3.
    return std::fabs((p.x - base.x) * s - (p.y - base.y) * c);
}

}  // namespace

VzTextGripScale TextBoxGripScale(int index, const CGePoint& from, const CGePoint& to, const CGePoint& position,
                                 double rotation, double h, double w, double textWidth, double minWidth,
                                 double maxWidth) {
    const double c = std::cos(rotation), s = std::sin(rotation);
    auto fromBaseline = [&](const CGePoint& q) { return AxisDistance(q, position, c, s); };
    // (-s, c) is the baseline turned a quarter, so this is how far q lies along the baseline.
    auto fromUpright = [&](const CGePoint& q) { return AxisDistance(q, position, -s, c); };
    VzTextGripScale out;
    switch (index) {
    case 3:
    case 7: {
        const double was = fromUpright(from), now = fromUpright(to);
        out.widthFactor = w * now / was;
        // Points within a tenth of the text width of the upright axis are refused, which also
        // discards the quotient of a zero `was`.
        const bool ok = was > textWidth / 10.0 && now > textWidth / 10.0 && out.widthFactor >= minWidth &&
                        out.widthFactor <= maxWidth;
        out.kind = ok ? VzTextGripScale::kWidth : VzTextGripScale::kRefused;
        return out;
    }
    case 5:
    case 9: {
        const double was = fromBaseline(from), now = fromBaseline(to);
        // Negated so that a NaN distance is refused too.
        if (!(was > h / 10.0 && now > h / 10.0)) {
            out.kind = VzTextGripScale::kRefused;
            return out;
        }
        // From 10 to 20, f is 2: the height doubles and the width factor halves.
        const double f = now / was;
        out.height = h * f;
        out.widthFactor = w / f;
        const bool ok = std::isfinite(out.height) && out.widthFactor >= minWidth && out.widthFactor <= maxWidth;
        out.kind = ok ? VzTextGripScale::kBoth : VzTextGripScale::kRefused;
        return out;
    }
    case 2:
    case 4:
    case 6:
    case 8: {
        double cx = fromUpright(from), cy = fromBaseline(from);
        const bool xUsable = cx > textWidth / 10.0, yUsable = cy > h / 10.0;
        // A corner close to both axes has no length to scale from; the result stays kUnchanged.
        if (!xUsable && !yUsable)
            return out;
        if (!xUsable)
            cx = 1000.0 * textWidth;
        if (!yUsable)
            cy = 1000.0 * h;
        const double dx = fromUpright(to), dy = fromBaseline(to);
        if (!(dx > 0.0 && dy > 0.0))
            return out;
        // Picks the larger stretch. From (100, 10) to (150, 12), 12.5 > 10, so the factor is 150 /
        // 100 and a height of 10 becomes 15.
        out.height = h * (dx / dy > cx / cy ? dx / cx : dy / cy);
        out.kind = std::isfinite(out.height) ? VzTextGripScale::kHeight : VzTextGripScale::kRefused;
        return out;
    }
    default:
        out.kind = VzTextGripScale::kRefused;
        return out;
    }
}
