// Outline, drawing, extents, picking and object snap of the clip rectangle.
#include "entities/linear/clip_rect.h"

#include "entities/linear/frame_edit.h"

#include <algorithm>
#include <vector>

#include "database/drawing.h"
#include "database/snap_request.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"

namespace {

// Segments per curved glyph span when the rectangle has no drawing to take the text resolution from.
constexpr int kDefaultGlyphSegments = 4;

}  // namespace

// ---- outline ----

CGePoint VzDbClipRect::ToDrawing(double u, double v) const {
    // Turns the local point by the angle, then shifts it by the centre. At a quarter turn the
    // local point (1, 0) lands one unit above the centre.
    double c = 1.0, s = 0.0;
    CachedCosSin(geom_.angle, c, s);
    return CGePoint{geom_.cx + u * c - v * s, geom_.cy + u * s + v * c};
}

std::array<CGePoint, 5> VzDbClipRect::MakeOutline() const {
    const double a = geom_.width / 2.0;
    const double b = geom_.height / 2.0;
    // Computed once and used for both ends, so the last point equals the first exactly. A 4 x 2
    // frame at (10, 5) with angle 0 gives (8, 4), (8, 6), (12, 6), (12, 4), (8, 4).
    const CGePoint first = ToDrawing(-a, -b);
    return {first, ToDrawing(-a, b), ToDrawing(a, b), ToDrawing(a, -b), first};
}

void VzDbClipRect::GetOutlineList(CItemPline& out) const {
    out.Clear();
    const std::array<CGePoint, 5> frame = MakeOutline();
    // Stops after four corners because AppendFirstVertex supplies the fifth point.
    for (size_t i = 0; i < 4; ++i)
        out.AddVertex(frame[i]);
    out.AppendFirstVertex();  // closes the frame by repeating its first point; the closed flag stays off
}

std::array<CGePoint, 8> VzDbClipRect::GetCornerAndMidPoints() const {
    const double a = geom_.width / 2.0;
    const double b = geom_.height / 2.0;
    // Corners sit at even indexes and side midpoints at odd ones. Update and Snap pick their
    // points by that, and the grips use index + 2, so the order must stay.
    return {ToDrawing(-a, -b), ToDrawing(-a, 0.0), ToDrawing(-a, b), ToDrawing(0.0, b),
            ToDrawing(a, b),   ToDrawing(a, 0.0),  ToDrawing(a, -b), ToDrawing(0.0, -b)};
}

// ---- drawing ----

void VzDbClipRect::Draw(VzDrawBuffer& buffer) {
    std::array<CGePoint, 5> frame = MakeOutline();
    // The chain is applied to the local copy of the points; geom_ keeps its own coordinates.
    if (buffer.chain)
        for (CGePoint& p : frame)
            p.TransformByChain(buffer.chain);
    buffer.AddPoints(frame.data(), frame.size(), kRunClosed);

    // The label needs a loaded font; without one the frame is drawn alone.
    VzFontTable& fonts = EngineFonts().loaded;
    CQyFont* font = fonts.count > 0 ? fonts.fonts[0].get() : nullptr;
    if (!font || !font->HasSource())
        return;
    const VzDrawing* drawing = GetDrawing();
    const double labelFactor = drawing ? drawing->clipRectLabelFactor : 0.2;
    // The label grows with the frame: at factor 0.2 a frame 10 high gets a text height of 2.
    const double height = labelFactor * geom_.height;
    const int segments = drawing ? std::clamp(drawing->units.textCurveResolution, 1, 10) : kDefaultGlyphSegments;

    // The glyph polygons along a pen from (0, 0), each kept with its own point count.
    std::vector<CGePoint> points;
    std::vector<size_t> sizes;
    std::vector<CGePoint> contour;
    VzTextPlace place;
    CGePoint pen{};
    for (char16_t code : LabelText()) {
        // A character without a glyph is skipped and does not move the pen, so it leaves no gap.
        const CQyGlyph* glyph = font->GetGlyph(code, true);
        if (!glyph)
            continue;
        place.Set(pen, height, 1.0, 0.0, 0.0, false, false, 0.0);
        // A blank adds no contours but still advances the pen below.
        if (code != u' ') {
            // One glyph can have several contours; k counts through them until the layout call
            // answers false.
            for (uint32_t k = 0; TextLayoutGlyphs(*glyph, place, k, contour, segments); ++k) {
                if (contour.empty())
                    continue;
                points.insert(points.end(), contour.begin(), contour.end());
                sizes.push_back(contour.size());
            }
        }
        // The advance is a fraction of the text height: 0.6 at height 2 moves the pen by 1.2.
        pen.x += glyph->advance * height;
    }
    // A label of blanks ends here, before extents are asked of an empty list.
    if (points.empty())
        return;

    // The point (W/2, V/2) of the label's box goes onto the centre, the label turned with the rectangle.
    CGeLine box;
    PointsExtents(points.data(), points.size(), box);
    const CGePoint pivot{(box.x2 - box.x1) / 2.0, (box.y2 - box.y1) / 2.0};
    for (CGePoint& p : points) {
        // The order matters: the turn is about the pivot in label coordinates, the shift then puts
        // the pivot on the centre, and the chain comes last because it applies to finished drawing
        // coordinates.
        p.RotateAbout(pivot, geom_.angle);
        p.x += geom_.cx - pivot.x;
        p.y += geom_.cy - pivot.y;
        if (buffer.chain)
            p.TransformByChain(buffer.chain);
    }
    size_t start = 0;
    for (size_t n : sizes) {
        // Once the run table is full, the remaining contours are left out.
        if (buffer.runCount >= buffer.runCapacity)
            break;
        buffer.AddPoints(points.data() + start, n, kRunOpen);
        start += n;
    }
}

void VzDbClipRect::Update() {
    const std::array<CGePoint, 8> p = GetCornerAndMidPoints();
    // The corners alone bound the frame, since each side midpoint lies between two of them.
    const CGePoint corners[4] = {p[0], p[2], p[4], p[6]};
    CGeLine box;
    PointsExtents(corners, 4, box);
    flags &= ~kEntChanged;
    SetExtents(box);
}

// ---- picking ----

bool VzDbClipRect::HitTest(const CGeLine& pick, int crossing, int interior) {
    const std::array<CGePoint, 5> frame = MakeOutline();
    if (interior) {
        // A click inside the frame, away from it: a click on the frame itself does not count here.
        const CGePoint centre = Midpoint(pick.Start(), pick.End());
        const double t = GeState().PointTolerance;
        CGeLine square;
        SquareBoxAround(square, centre, t);
        // The square reaches one point tolerance around the click. If a side meets it, the click
        // counts as on the frame and is refused before the inside test.
        if (BoxCrossesPointChain(square, frame.data(), frame.size(), false))
            return false;
        return InsideByCrossings(frame.data(), frame.size(), centre, t);
    }
    // Relies on a pick box with x1 <= x2 and y1 <= y2, and on extents kept current by Update.
    if (pick.x1 <= extents.x1 && extents.x2 <= pick.x2 && pick.y1 <= extents.y1 && extents.y2 <= pick.y2)
        return true;
    // The cheap overlap of the boxes is tested first, so the sides are walked only when they can
    // matter.
    return crossing && extents.BoxOverlaps(pick) &&
           BoxCrossesPointChain(pick, frame.data(), frame.size(), false);
}

// ---- object snap ----

bool VzDbClipRect::Snap(VzSnapRequest& request) {
    struct Candidate {
        CGePoint point;
        uint32_t kind;
        double distance;
    };
    // Room for the largest case: 1 centre, 4 corners, 4 midpoints, 1 nearest point and 1
    // perpendicular foot. The add helper does not check the bound, so another candidate needs a
    // larger array.
    Candidate candidates[11];
    int count = 0;
    const CGePoint cursor = request.cursor;
    const auto add = [&](const CGePoint& p, uint32_t kind) {
        candidates[count++] = Candidate{p, kind, PointDistance(cursor, p)};
    };
    const std::array<CGePoint, 8> p = GetCornerAndMidPoints();
    if (request.Wants(kSnapCenter))
        add(GetCenter(), kSnapCenter);
    if (request.Wants(kSnapEnd))
        for (int i : {0, 2, 4, 6})
            add(p[static_cast<size_t>(i)], kSnapEnd);
    if (request.Wants(kSnapMid))
        for (int i : {1, 3, 5, 7})
            add(p[static_cast<size_t>(i)], kSnapMid);
    // The outline list is built only when one of these two snaps needs it; a perpendicular also
    // needs a base point to drop from.
    if (request.Wants(kSnapNear) || (request.Wants(kSnapPerp) && request.hasBase)) {
        CItemPline frame;
        GetOutlineList(frame);
        if (request.Wants(kSnapNear)) {
            CGePoint nearest = cursor;
            const double d = frame.DistToPoint(cursor, &nearest);
            candidates[count++] = Candidate{nearest, kSnapNear, d};
        }
        CGePoint foot;
        if (request.Wants(kSnapPerp) && request.hasBase &&
            frame.SnapPerpendicular(request.base, cursor, request.aperture, foot))
            add(foot, kSnapPerp);
    }
    int best = -1;
    // The strict comparison keeps the earlier candidate on a tie. With a corner and the nearest
    // point at equal distance the corner wins, because it was added first. Distances of 1e15 or
    // more, and NaN, are passed over.
    for (int i = 0; i < count; ++i)
        if (candidates[i].distance < 1e15 && (best < 0 || candidates[i].distance < candidates[best].distance))
            best = i;
    // With no candidate the request is left unwritten.
    if (best < 0)
        return false;
    request.kind = candidates[best].kind;
    request.point = candidates[best].point;
    request.distance = candidates[best].distance;
    request.deferredEntity = nullptr;
    return true;
}
