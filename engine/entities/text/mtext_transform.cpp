// Move, scale, rotate and mirror of the multi-line text: each takes a snapshot and ends with one change
// report of what differs (VzDbMText::NotifyGeometryChange).
#include <algorithm>
#include <cmath>

#include "database/text_style.h"
#include "entities/text/mtext.h"
#include "foundation/geometry/angles.h"

void VzDbMText::Move(const CGePoint& v) {
    if ((v.x == 0.0 && v.y == 0.0) || !std::isfinite(v.x) || !std::isfinite(v.y))
        return;
    const GeomRecord before = Snapshot();
    position = CGePoint{position.x + v.x, position.y + v.y};
    EndTransform(before);
}

void VzDbMText::Scale(const CGePoint& base, double fx, double fy) {
    if ((fx == 1.0 && fy == 1.0) || !std::isfinite(fx) || !std::isfinite(fy))
        return;
    const GeomRecord before = Snapshot();
    position = CGePoint{base.x + (position.x - base.x) * fx, base.y + (position.y - base.y) * fy};
    const double k = fx == fy ? std::fabs(fx) : std::min(std::fabs(fx), std::fabs(fy));
    wrapWidth *= k;
    // A height taken from the style becomes the text's own, scaled.
    height = (height > 0.0 ? height : (textStyle ? textStyle->height : 1.0)) * k;
    EndTransform(before);
}

void VzDbMText::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0 || !std::isfinite(angle))
        return;
    const GeomRecord before = Snapshot();
    position.RotateAbout(base, angle);
    StoreRotation(NormalizeAngle(rotation + angle));
    EndTransform(before);
}

void VzDbMText::Mirror(double x1, double y1, double x2, double y2) {
    const CGeLine line{x1, y1, x2, y2};
    const GeomRecord before = Snapshot();
    // The direction is mirrored through a point along it; the mirror flag turns the characters over.
    CGePoint ahead{position.x + 100.0 * rotCos, position.y + 100.0 * rotSin};
    MirrorPointAboutLine(position, line);
    MirrorPointAboutLine(ahead, line);
    StoreRotation(NormalizeAngle(VectorAngle(ahead.x - position.x, ahead.y - position.y) + M_PI));
    mirror = mirror ? 0 : 1;
    EndTransform(before);
}
