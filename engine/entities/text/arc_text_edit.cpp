// Moving, scaling, turning, mirroring and exploding the arc text. Each geometry edit takes a snapshot first
// and ends with NotifyGeomChange, which reports what differs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/drawing.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "fonts/text_place.h"
#include "entities/linear/polyline.h"
#include "entities/text/arc_text.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_fit.h"
#include "foundation/live_registry.h"

void VzDbArcText::Move(const CGePoint& v) {
    if ((v.x == 0.0 && v.y == 0.0) || !std::isfinite(v.x) || !std::isfinite(v.y))
        return;
    const GeomRecord before = Snapshot();
    centre = CGePoint{centre.x + v.x, centre.y + v.y};
    NotifyGeomChange(before);
}

void VzDbArcText::Scale(const CGePoint& base, double fx, double fy) {
    if (fx == 0.0 || fy == 0.0 || !std::isfinite(fx) || !std::isfinite(fy) || (fx == 1.0 && fy == 1.0))
        return;
    const GeomRecord before = Snapshot();
    centre = CGePoint{base.x + (centre.x - base.x) * fx, base.y + (centre.y - base.y) * fy};
    const double f = fx == fy ? std::fabs(fx) : std::min(std::fabs(fx), std::fabs(fy));
    radius *= f;
    if (height > 0.0)
        height *= f;
    else if (height == 0.0 && style_)
        height = f * style_->height;
    // A negative factor flips the start direction with the centre; one negative factor mirrors, and the
    // text then runs the other way round, as after Mirror.
    if (fx < 0.0 || fy < 0.0) {
        const double c = std::cos(angle) * (fx < 0.0 ? -1.0 : 1.0), s = std::sin(angle) * (fy < 0.0 ? -1.0 : 1.0);
        angle = NormalizeAngle(std::atan2(s, c));
        if ((fx < 0.0) != (fy < 0.0))
            clockwise = !clockwise;
    }
    NotifyGeomChange(before);
}

void VzDbArcText::Rotate(const CGePoint& base, double a) {
    if (a == 0.0 || !std::isfinite(a))
        return;
    const GeomRecord before = Snapshot();
    centre.RotateAbout(base, a);
    angle = NormalizeAngle(angle + a);
    NotifyGeomChange(before);
}

void VzDbArcText::Mirror(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2)
        return;
    const GeomRecord before = Snapshot();
    const CGeLine line{x1, y1, x2, y2};
    // The start direction as a unit step from the centre, so that the angle never depends on the radius.
    CGePoint ahead{centre.x + std::cos(angle), centre.y + std::sin(angle)};
    MirrorPointAboutLine(centre, line);
    MirrorPointAboutLine(ahead, line);
    angle = NormalizeAngle(std::atan2(ahead.y - centre.y, ahead.x - centre.x));
    clockwise = !clockwise;
    NotifyGeomChange(before);
}

bool VzDbArcText::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    const VzDrawing* drawing = GetDrawing();
    CQyFont* font = Font();
    if (!owner || (drawing && drawing->locked) || IsLayerLocked() || !font || font->IsTrueType())
        return false;
    if (IsChanged())
        Update();
    const bool closed = font->filled != 0;
    // Each contour becomes a polyline of its own: strokes and separate outlines are never joined by a
    // segment that the character does not have.
    struct Piece {
        std::vector<CGePoint> points;
        std::vector<double> bulges;
    };
    std::vector<Piece> pieces;
    ForEachPlaced(kMaxChars, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t) {
        if (code == u' ' || g.TotalPoints() <= 1)
            return;
        size_t index = 0;
        for (uint32_t c = 0; c < g.ContourCount(); ++c) {
            Piece piece;
            for (uint32_t k = 0; k < g.ContourSize(c); ++k, ++index) {
                CGePoint q;
                uint8_t flag = 1;
                if (!g.PointAt(p, index, q, flag))
                    break;
                piece.points.push_back(q);
                // A control point of a quadratic outline is marked for the fit.
                piece.bulges.push_back(flag == kGlyphControlPoint ? 1.0 : 0.0);
            }
            if (piece.points.size() > 1)
                pieces.push_back(std::move(piece));
        }
    });
    const VzLiveWatch<VzDbEntity> self(this, VzLiveKind::Entity);
    for (const Piece& piece : pieces) {
        VzDbPolyline* pl = AddCurvePolyline(*this, piece.points.data(), piece.points.size(), closed,
                                            piece.bulges.data(), kGeFitLinQuad);
        if (!pl)
            break;
        if (!first)
            first = pl;
        ++count;
        // The host may have deleted this text while it heard of the piece.
        if (!self.Get())
            break;
    }
    return count > 0;
}
