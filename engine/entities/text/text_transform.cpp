// Moving, scaling, turning and mirroring the text. The text's own values change; Update lays it out again.
#include <algorithm>
#include <cmath>

#include "entities/text/text.h"
#include "foundation/geometry/angles.h"

namespace {

CGePoint Turned(const CGePoint& p, const CGePoint& base, double c, double s) {
    const double dx = p.x - base.x, dy = p.y - base.y;
    return CGePoint{base.x + dx * c - dy * s, base.y + dx * s + dy * c};
}

}  // namespace

// Every transform ends here: the text is marked changed (its layout follows) and, unless the block is quiet,
// each value that differs from the snapshot is reported.
void VzDbText::EndTransform(const GeomRecord& before) {
    if (NotificationsSuppressed())
        MarkChanged();
    else
        NotifyGeometryChange(before);
}

void VzDbText::Move(const CGePoint& v) {
    if (v.x == 0.0 && v.y == 0.0)
        return;
    const GeomRecord before = Snapshot();
    position = CGePoint{position.x + v.x, position.y + v.y};
    origin = CGePoint{origin.x + v.x, origin.y + v.y};
    if (HasAlignPoint())
        alignPoint = CGePoint{alignPoint.x + v.x, alignPoint.y + v.y};
    EndTransform(before);
}

void VzDbText::Scale(const CGePoint& base, double fx, double fy) {
    if (fx == 1.0 && fy == 1.0)
        return;
    const GeomRecord before = Snapshot();
    auto scaled = [&](const CGePoint& p) { return CGePoint{base.x + (p.x - base.x) * fx, base.y + (p.y - base.y) * fy}; };
    position = scaled(position);
    // A label keeps its pixel height; a text takes the smaller factor so that it never grows past its box.
    if (height > 0.0)
        height *= fx == fy ? std::fabs(fx) : std::min(std::fabs(fx), std::fabs(fy));
    if (HasAlignPoint())
        alignPoint = scaled(alignPoint);
    EndTransform(before);
}

void VzDbText::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    const GeomRecord before = Snapshot();
    const double c = std::cos(angle), s = std::sin(angle);
    position = Turned(position, base, c, s);
    rotation = NormalizeAngle(rotation + angle);
    if (HasAlignPoint())
        alignPoint = Turned(alignPoint, base, c, s);
    EndTransform(before);
}

void VzDbText::Mirror(double x1, double y1, double x2, double y2) {
    const CGeLine line{x1, y1, x2, y2};
    const GeomRecord before = Snapshot();
    // The baseline direction is mirrored through a point along it; the characters end up flipped.
    CGePoint ahead{position.x + 100.0 * std::cos(rotation), position.y + 100.0 * std::sin(rotation)};
    MirrorPointAboutLine(position, line);
    MirrorPointAboutLine(ahead, line);
    rotation = NormalizeAngle(std::atan2(ahead.y - position.y, ahead.x - position.x));
    textFlags ^= kFlagUpsideDown;
    if (HasAlignPoint())
        MirrorPointAboutLine(alignPoint, line);
    EndTransform(before);
}
