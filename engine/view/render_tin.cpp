// Triangulated surfaces (TIN entities), which the view draws itself from their surface model: the
// triangles with their numbers and flow arrows, the isolines, the points in the colours of their point types
// with their labels, and the boundary with its vertex markers, or, while a step-by-step triangulation runs,
// the triangles made so far, its front and a status box. The TIN's display switches and colours choose the
// layers.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "entities/tin/tin_entity.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/item_list.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/utf_convert.h"
#include "platform/dc.h"
#include "platform/win_defs.h"
#include "view/tin_isoline_labels.h"
#include "view/view_window.h"

namespace {

// Above this many points in view, points are single pixels without labels.
constexpr size_t kTinMaxLabelledPoints = 500;
// From this many drawable triangles on, the triangle layer is left out.
constexpr size_t kTinMaxDrawnTriangles = 11000;
// A triangle shows its number and flow arrow when its box's smaller side is more pixels than this.
constexpr double kTinBigTrianglePixels = 30.0;
// Length of a flow arrow's shaft in pixels.
constexpr double kTinArrowPixels = 24.0;
// Length of the arrowhead of a front edge in pixels; edges up to 2.5 times as long have none.
constexpr double kTinFrontHeadPixels = 15.0;

// Built once per call of DrawTinEntity and passed to each layer painter, so they all share one
// surface, one view rectangle and one scale. It holds references and must not outlive that call.
// `v` must be ordered (x0 <= x1, y0 <= y1), since the tests below compare against its sides
// directly. `upp` is drawing units per pixel: multiply by it to turn a pixel length into a drawing
// length.
struct TinPaint {
    VzDC& dc;
    const CCoordSpace& view;
    VzDRect v;
    double upp;

    VzPoint Px(double x, double y) const {
        const VzPixelPoint p = view.DrawingToPixel(x, y);
        return VzPoint{p.x, p.y};
    }
    // A point exactly on the view's edge does not count, nor does one with a NaN coordinate.
    bool StrictlyInView(double x, double y) const { return x > v.x0 && x < v.x1 && y > v.y0 && y < v.y1; }
    // Touching counts as meeting, and a box that encloses the whole view passes too. The arguments
    // must come minimum first.
    bool BoxMeetsView(double x0, double y0, double x1, double y1) const {
        return x0 <= v.x1 && x1 >= v.x0 && y1 >= v.y0 && y0 <= v.y1;
    }
};

std::u16string TinDecimal(int64_t n) { return FromUtf8(std::to_string(n)); }

// Marks the points in view (strictly inside, of a visible point type); returns how many.
size_t MarkTinPoints(const TinPaint& paint, CQyTIN& tin) {
    size_t inView = 0;
    for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        // The flag stays on the point for later steps: MarkTinTriangles and DrawTinPoints both
        // read it. A point without a type counts as one of a visible type.
        p->visibleInView = paint.StrictlyInView(p->x, p->y) && (!p->ptype || p->ptype->visible);
        inView += p->visibleInView;
    }
    return inView;
}

// Marks the triangles with a point in view or a box meeting the view; returns how many.
size_t MarkTinTriangles(const TinPaint& paint, CQyTIN& tin) {
    size_t drawable = 0;
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        // Reads the flags MarkTinPoints has just set, so that must run first. The box catches
        // triangles that cover or cross the view with no corner in it. It can also pass one that
        // only slips by a corner of the view, so the count is an upper bound. All three corner
        // pointers must be set.
        t->visibleInView = t->p1->visibleInView || t->p2->visibleInView || t->p3->visibleInView ||
                           paint.BoxMeetsView(t->xmin, t->ymin, t->xmax, t->ymax);
        drawable += t->visibleInView;
    }
    return drawable;
}

// Works in two passes over the triangles flagged by MarkTinTriangles: edges and numbers first,
// then the arrows, so that no later triangle's edge is drawn across an arrow and the arrow pen and
// brush are selected once.
void DrawTinTriangles(const TinPaint& paint, CQyTIN& tin) {
    VzDC& dc = paint.dc;
    const bool numbers = tin.show[kTinShowTriangleNumbers], arrows = tin.show[kTinShowFlow];
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, tin.colours[kTinColTriangle]});
    const COLORREF oldColor = dc.SetTextColor(tin.colours[kTinColTriangleNumber]);
    const uint32_t oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    std::vector<const CTinTrian*> withArrow;
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        if (!t->visibleInView)
            continue;
        // The first corner is repeated because a polyline does not close itself.
        const VzPoint ring[4] = {paint.Px(t->p1->x, t->p1->y), paint.Px(t->p2->x, t->p2->y),
                                 paint.Px(t->p3->x, t->p3->y), paint.Px(t->p1->x, t->p1->y)};
        dc.Polyline(ring, 4);
        // With upp 0.5, a box of 20 by 12 units has a smaller side of 24 pixels and gets neither
        // number nor arrow; at 20 by 16 it is 32 pixels and gets both, if they are switched on.
        const bool big = std::min(t->xmax - t->xmin, t->ymax - t->ymin) / paint.upp > kTinBigTrianglePixels;
        if (!big)
            continue;
        if (arrows)
            withArrow.push_back(t);
        if (numbers) {
            const VzPoint c = paint.Px(t->cx, t->cy);
            dc.TextOut(c.x, c.y, TinDecimal(t->number));
        }
    }
    if (!withArrow.empty()) {
        // Each arrow points down the slope from the centroid: 24 pixels of shaft, a head 12 long, 6 wide.
        const COLORREF colour = tin.colours[kTinColFlow];
        dc.SelectPen(VzPen{PS_SOLID, 1, colour});
        const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, colour});
        // In drawing units, because the arrow is built there before it is mapped: at upp 0.5 the
        // shaft is 12 units, which is 24 pixels again at any zoom.
        const double len = kTinArrowPixels * paint.upp;
        for (const CTinTrian* t : withArrow) {
            // Downhill: the horizontal part of the normal that faces up, whichever way round the
            // triangle's vertices go. A level triangle has no arrow.
            const double up = t->nz < 0 ? -1.0 : 1.0;
            // For a normal of (0.3, 0, -0.9) `up` is -1 and the direction becomes (-0.3, 0): the
            // surface rises with x, so the arrow points toward smaller x.
            const double dx = up * t->nx, dy = up * t->ny;
            // Without a horizontal part there is no direction to take an angle from.
            if (dx == 0.0 && dy == 0.0)
                continue;
            const CGePoint c{t->cx, t->cy};
            const double theta = c.AngleTo(CGePoint{c.x + dx, c.y + dy});
            const CGePoint e{c.x + len * std::cos(theta), c.y + len * std::sin(theta)};
            const VzPoint shaft[2] = {paint.Px(c.x, c.y), paint.Px(e.x, e.y)};
            dc.Polyline(shaft, 2);
            // A point at distance `d` and angle `a` from the shaft's end. The head starts there, 3
            // pixels to either side, and its tip lies 12 pixels further on, so the whole arrow
            // reaches 36 pixels from the centroid.
            auto at = [&](double d, double a) { return paint.Px(e.x + d * std::cos(a), e.y + d * std::sin(a)); };
            const double half = 3.14159265358979323846 / 2.0;
            const VzPoint head[3] = {at(len / 8, theta - half), at(len / 2, theta), at(len / 8, theta + half)};
            dc.Polygon(head, 3);
        }
        dc.SelectBrush(oldBrush);
    }
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColor);
    dc.SelectPen(oldPen);
}

// Draws with whatever pen is current; the caller selects it. Isolines and fill outlines both come
// through here.
void DrawTinPolyline(const TinPaint& paint, const CItemPline& line) {
    std::vector<VzPoint> pts;
    pts.reserve(line.Count() + 1);
    for (const CGeVertex* v = line.First(); v; v = v->Next())
        pts.push_back(paint.Px(v->x, v->y));
    // A closed line does not store its first vertex again, so it is added here: four vertices give
    // five points and four sides.
    if (line.IsClosed() && !pts.empty())
        pts.push_back(pts.front());
    // A lone point makes no segment and is left out.
    if (pts.size() >= 2)
        paint.dc.Polyline(pts.data(), static_cast<int>(pts.size()));
}

void DrawTinIsolines(const TinPaint& paint, CQyTIN& tin) {
    VzDC& dc = paint.dc;
    const VzPen ordinary{PS_SOLID, 1, tin.colours[kTinColIsoline]};
    const VzPen bold{PS_SOLID, 1, tin.colours[kTinColMajorIsoline]};
    const VzPen oldPen = dc.SelectPen(ordinary);
    const COLORREF oldColor = dc.SetTextColor(ordinary.color);
    const uint32_t oldAlign = dc.SetTextAlign(TA_BOTTOM | TA_CENTER);
    VzFontSpec labelFont = DefaultGuiFont();
    // A negative height asks the font for characters of 12 pixels, without the internal leading a
    // positive cell height would include.
    labelFont.height = -12;
    const VzFontSpec oldFont = dc.SelectFont(labelFont);
    for (auto* o = tin.isolines.GetFirst(); o; o = o->GetNextItem()) {
        const auto& line = *static_cast<const CItemPline*>(o);
        // The line carries its own data: the flag tells a major isoline from an ordinary one, and
        // the carried value is the level its label shows.
        const bool major = line.carriedFlag != 0;
        dc.SelectPen(major ? bold : ordinary);
        DrawTinPolyline(paint, line);
        if (!tin.show[kTinShowIsolineZ])
            continue;
        // The level at up to three places, along the line and turned for reading.
        dc.SetTextColor(major ? bold.color : ordinary.color);
        // The spaces keep the digits off the anchor when the label starts or ends exactly there.
        const std::u16string label = u" " + FormatDecimal(line.carriedValue, 2, true) + u" ";
        TinLabelPlace places[3];
        const int n = TinIsolineLabelPlaces(line, places);
        for (int i = 0; i < n; ++i) {
            // Each place has its own angle, and a font has one fixed escapement, so every label
            // needs its own copy. The escapement is in tenths of a degree: an angle of pi/6 gives
            // 300.
            VzFontSpec font = labelFont;
            font.escapement = static_cast<int>(places[i].angle * 180.0 / 3.14159265358979323846 * 10.0 + 0.5);
            dc.SelectFont(font);
            // Alignment 0 starts the text at the place, 2 ends it there, and any other value
            // centres it above the place.
            dc.SetTextAlign(places[i].align == 0   ? TA_BASELINE | TA_LEFT
                            : places[i].align == 2 ? TA_BASELINE | TA_RIGHT
                                                   : TA_BOTTOM | TA_CENTER);
            const VzPoint at = paint.Px(places[i].at.x, places[i].at.y);
            dc.TextOut(at.x, at.y, label);
        }
    }
    // Part of the isoline layer: these outlines are drawn over the isolines and do not show when
    // that layer is off.
    if (!tin.fillOutlines.IsEmpty()) {
        dc.SelectPen(VzPen{PS_SOLID, 1, tin.colours[kTinColFillOutline]});
        for (auto* o = tin.fillOutlines.GetFirst(); o; o = o->GetNextItem())
            DrawTinPolyline(paint, *static_cast<const CItemPline*>(o));
    }
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColor);
    dc.SelectPen(oldPen);
}

// `inView` must be the count from MarkTinPoints, as it chooses the form for all points alike: at
// 500 each is a small square with its labels, at 501 each is a single pixel.
void DrawTinPoints(const TinPaint& paint, CQyTIN& tin, size_t inView) {
    VzDC& dc = paint.dc;
    const bool names = tin.show[kTinShowPointNames], numbers = tin.show[kTinShowPointNumbers];
    const bool heights = tin.show[kTinShowPointZ];
    const bool labels = inView <= kTinMaxLabelledPoints && (names || numbers || heights);
    // Black only stands in until the first point sets its colour; selecting here yields the
    // previous pen, brush and text colour to put back at the end.
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, 0});
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, 0});
    const COLORREF oldColor = dc.SetTextColor(0);
    const uint32_t oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    // Mirrors the alignment set in the surface just above, and must start equal to it, or setAlign
    // would skip a change that is needed.
    uint32_t align = TA_LEFT | TA_TOP;
    auto setAlign = [&](uint32_t a) {
        if (a != align)
            dc.SetTextAlign(align = a);
    };
    const CTinPtype* lastType = nullptr;
    for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        if (!p->visibleInView)
            continue;
        // The mask keeps the three colour bytes. A point without a type is red, which is the low
        // byte of a COLORREF.
        const COLORREF colour = p->ptype ? p->ptype->colour & 0x00FFFFFF : 0x0000FF;
        const VzPoint at = paint.Px(p->x, p->y);
        if (inView > kTinMaxLabelledPoints) {
            dc.SetPixel(at.x, at.y, colour);
            continue;
        }
        // Pen, brush and text colour change only when the type does, so runs of one type are
        // cheap. The second test is for points without a type: at the first one both pointers are
        // null, and the comparison alone would leave it black.
        if (p->ptype != lastType || !lastType) {
            dc.SelectPen(VzPen{PS_SOLID, 1, colour});
            dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, colour});
            dc.SetTextColor(colour);
            lastType = p->ptype;
        }
        // With its outline the square covers three by three pixels around the point.
        const VzPoint square[4] = {{at.x - 1, at.y - 1}, {at.x - 1, at.y + 1}, {at.x + 1, at.y + 1}, {at.x + 1, at.y - 1}};
        dc.Polygon(square, 4);
        if (!labels)
            continue;
        if (names) {
            // The three labels keep clear of each other: the name ends to the left of the point,
            // the number starts to its right, and the height is centred below.
            setAlign(TA_RIGHT | TA_BOTTOM);
            // The point's own name comes first, then the name of its type, then nothing.
            const std::u16string text = p->name ? *p->name : p->ptype ? p->ptype->name : std::u16string();
            dc.TextOut(at.x - 5, at.y + 1, text);
        }
        if (numbers) {
            setAlign(TA_LEFT | TA_BOTTOM);
            dc.TextOut(at.x + 4, at.y - 1, TinDecimal(static_cast<int64_t>(p->number)));
        }
        if (heights) {
            setAlign(TA_CENTER | TA_TOP);
            dc.TextOut(at.x, at.y + 3, FormatDecimal(p->z, 3, true));
        }
    }
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColor);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// Paints in three passes, line, markers and numbers, so that each lies over the one before. Null
// entries in the boundary array are skipped in every pass.
void DrawTinBoundary(const TinPaint& paint, CQyTIN& tin) {
    VzDC& dc = paint.dc;
    std::vector<VzPoint> ring;
    for (uint64_t i = 0; i < tin.boundaryCount; ++i)
        if (const CTinPoint* p = tin.boundary[i])
            ring.push_back(paint.Px(p->x, p->y));
    // Fewer than three usable points enclose nothing: markers and numbers are left out too.
    // Nothing has been selected yet, so there is nothing to put back.
    if (ring.size() < 3)
        return;
    ring.push_back(ring.front());
    const COLORREF colour = tin.colours[kTinColBoundary];
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 2, colour});
    // The whole ring is drawn, not just the points in view, since an edge between two points
    // outside can still cross the view.
    dc.Polyline(ring.data(), static_cast<int>(ring.size()));
    dc.SelectPen(VzPen{PS_SOLID, 1, colour});
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, tin.colours[kTinColBoundaryVertex]});
    for (uint64_t i = 0; i < tin.boundaryCount; ++i) {
        const CTinPoint* p = tin.boundary[i];
        if (!p || !paint.StrictlyInView(p->x, p->y))
            continue;
        const VzPoint c = paint.Px(p->x, p->y);
        // Seven pixels across, from -3 to +3 about the vertex, outlined in the boundary colour and
        // filled in the vertex colour.
        const VzPoint octagon[8] = {{c.x - 1, c.y - 3}, {c.x + 1, c.y - 3}, {c.x + 3, c.y - 1}, {c.x + 3, c.y + 1},
                                    {c.x + 1, c.y + 3}, {c.x - 1, c.y + 3}, {c.x - 3, c.y + 1}, {c.x - 3, c.y - 1}};
        dc.Polygon(octagon, 8);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    if (!tin.show[kTinShowBoundaryNumbers])
        return;
    const COLORREF oldColor = dc.SetTextColor(colour);
    const uint32_t oldAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (uint64_t i = 0; i < tin.boundaryCount; ++i) {
        const CTinPoint* p = tin.boundary[i];
        if (!p || !paint.StrictlyInView(p->x, p->y))
            continue;
        const VzPoint c = paint.Px(p->x, p->y);
        // The number is the index in the boundary array, counted from 0. A null entry keeps its
        // index: with entry 2 null, the numbers run 0, 1, 3.
        dc.TextOut(c.x + 3, c.y, TinDecimal(static_cast<int64_t>(i)));
    }
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColor);
}

// The cells of the triangle grid index that hold triangles, each with its count at its centre.
void DrawTinGridCells(const TinPaint& paint, CQyTIN& tin) {
    VzDC& dc = paint.dc;
    const COLORREF colour = tin.colours[kTinColFlow];
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 1, colour});
    const COLORREF oldColor = dc.SetTextColor(colour);
    const uint32_t oldAlign = dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    for (uint64_t i = 0; i < tin.grid.count; ++i) {
        const TinGridCell* cell = tin.GetGridCell(i);
        // Empty cells are skipped, so only the occupied part of the index shows.
        if (!cell || cell->triangles.empty() || !paint.BoxMeetsView(cell->xmin, cell->ymin, cell->xmax, cell->ymax))
            continue;
        const VzPoint a = paint.Px(cell->xmin, cell->ymin), b = paint.Px(cell->xmax, cell->ymax);
        const VzPoint ring[5] = {a, {b.x, a.y}, b, {a.x, b.y}, a};
        dc.Polyline(ring, 5);
        const VzPoint c = paint.Px((cell->xmin + cell->xmax) / 2, (cell->ymin + cell->ymax) / 2);
        dc.TextOut(c.x, c.y, TinDecimal(static_cast<int64_t>(cell->triangles.size())));
    }
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColor);
    dc.SelectPen(oldPen);
}

// The triangles a step-by-step triangulation has shown so far, filled.
void DrawTinStepTriangles(const TinPaint& paint, CQyTIN& tin) {
    VzDC& dc = paint.dc;
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 0, tin.colours[kTinColTriangle]});
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, tin.colours[kTinColStepFill]});
    // `stepNext` may run past the list: at 12 with 10 faces, 10 are drawn. DrawTinEntity caps the
    // number in the status box the same way.
    const size_t shown = std::min(tin.stepNext, tin.stepFaces.size());
    for (size_t i = 0; i < shown; ++i) {
        const auto& f = tin.stepFaces[i];
        if (!f[0] || !f[1] || !f[2])
            continue;
        // A step face is just three points with no stored box, so its bounds are worked out here
        // for the view test.
        const double x0 = std::min({f[0]->x, f[1]->x, f[2]->x}), x1 = std::max({f[0]->x, f[1]->x, f[2]->x});
        const double y0 = std::min({f[0]->y, f[1]->y, f[2]->y}), y1 = std::max({f[0]->y, f[1]->y, f[2]->y});
        if (!paint.BoxMeetsView(x0, y0, x1, y1))
            continue;
        const VzPoint tri[3] = {paint.Px(f[0]->x, f[0]->y), paint.Px(f[1]->x, f[1]->y), paint.Px(f[2]->x, f[2]->y)};
        dc.Polygon(tri, 3);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// The front of a step-by-step triangulation: the outline of the part still to triangulate, each edge with
// that part on its right. The edge the next triangle stands on is drawn thick in the first front colour, the
// others thin in the other one; an edge longer than 2.5 arrowheads carries one at its end.
void DrawTinFronts(const TinPaint& paint, const CQyTIN& tin) {
    std::vector<std::array<const CTinPoint*, 2>> front;
    // The order of the edges matters: the first one is taken as the edge the next triangle stands
    // on.
    tin.StepFront(front);
    if (front.empty())
        return;
    VzDC& dc = paint.dc;
    const CGeLine view{paint.v.x0, paint.v.y0, paint.v.x1, paint.v.y1};
    // In drawing units, like the edge lengths it is compared with. At upp 0.2 the head is 3 units,
    // and edges up to 7.5 units (37.5 pixels) stay without one.
    const double head = kTinFrontHeadPixels * paint.upp;
    const double half = 3.14159265358979323846 / 2.0;
    const VzPen oldPen = dc.SelectPen(VzPen{PS_SOLID, 3, tin.colours[kTinColFront]});
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, tin.colours[kTinColFront]});
    for (size_t i = 0; i < front.size(); ++i) {
        // Stands before the view test so that the switch happens even when edge 0 or edge 1 is out
        // of view; below it, the later edges could keep the thick pen.
        if (i == 1) {
            dc.SelectPen(VzPen{PS_SOLID, 0, tin.colours[kTinColFrontMark]});
            dc.SelectBrush(VzBrush{BS_SOLID, HS_HORIZONTAL, tin.colours[kTinColFrontMark]});
        }
        const CTinPoint& a = *front[i][0];
        const CTinPoint& b = *front[i][1];
        // With both ends in view the edge is certain to show; otherwise it is drawn only if it
        // crosses the view's box.
        if (!(paint.StrictlyInView(a.x, a.y) && paint.StrictlyInView(b.x, b.y)) &&
            !BoxCrossesSegment(view, CGeLine{a.x, a.y, b.x, b.y}))
            continue;
        const VzPoint line[2] = {paint.Px(a.x, a.y), paint.Px(b.x, b.y)};
        dc.Polyline(line, 2);
        if (std::hypot(b.x - a.x, b.y - a.y) <= 2.5 * head)
            continue;
        const double theta = std::atan2(b.y - a.y, b.x - a.x);
        // The middle of the arrowhead's base, one head length back from the edge's end. The base
        // corners lie a quarter of that length to either side, so the head is 15 pixels long and
        // 7.5 wide, with its tip on the end point.
        const double mx = b.x - head * std::cos(theta), my = b.y - head * std::sin(theta);
        auto side = [&](double angle) { return paint.Px(mx + head / 4 * std::cos(angle), my + head / 4 * std::sin(angle)); };
        const VzPoint arrow[3] = {side(theta + half), paint.Px(b.x, b.y), side(theta - half)};
        dc.Polygon(arrow, 3);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

}  // namespace

// The caller must pass a TIN entity, as the cast is not checked here. Layers are painted from the
// bottom up, so the order of the calls decides what covers what. Each painter puts back the pen,
// brush, colour and alignment it changed, while the background mode and font are set and restored
// here for all of them.
void VzWindow::DrawTinEntity(VzDC& dc, VzDbEntity& entity, bool preview) {
    auto& tin = static_cast<VzDbTIN&>(entity);
    if (preview || tin.points.IsEmpty())
        return;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const VzFontSpec oldFont = dc.SelectFont(DefaultGuiFont());
    const TinPaint paint{dc, *this, Visible().Ordered(), UnitsPerPixel()};

    if (tin.show[kTinShowFill] && tin.HasFillRaster())
        DrawTinFillRaster(dc, tin);
    // Both marking passes run on every paint, whichever layers are on, because the flags are kept
    // in the TIN and would otherwise be those of an earlier view. Points go first, as the
    // triangles read their flags.
    const size_t pointsInView = MarkTinPoints(paint, tin);
    const size_t drawable = MarkTinTriangles(paint, tin);
    // 10999 triangles are still drawn; at 11000 the whole layer goes, numbers and arrows included.
    if (tin.show[kTinShowTriangles] && drawable < kTinMaxDrawnTriangles)
        DrawTinTriangles(paint, tin);
    if (tin.show[kTinShowGridCells])
        DrawTinGridCells(paint, tin);
    // A level surface has no height range to draw lines through. The test also fails when a limit
    // is NaN.
    if (tin.show[kTinShowIsolines] && tin.zmax - tin.zmin > 0.0)
        DrawTinIsolines(paint, tin);
    if (tin.show[kTinShowPoints])
        DrawTinPoints(paint, tin, pointsInView);
    // While stepping, the boundary is not drawn even if it is switched on. The front comes after
    // the filled triangles, which would otherwise cover its edges.
    if (tin.InStepMode()) {
        DrawTinStepTriangles(paint, tin);
        DrawTinFronts(paint, tin);
        const std::u16string shown = TinDecimal(static_cast<int64_t>(std::min(tin.stepNext, tin.stepFaces.size())));
        const std::u16string fronts = TinDecimal(static_cast<int64_t>(tin.stepFrontCount));
        const std::u16string status = FormatLangText(EngineLangTable().Lookup(u"TIN_STEP_STATUS"), {shown, fronts});
        DrawCursorPrompt(dc, 3, 3, true, status);
    } else if (tin.show[kTinShowBoundary] && tin.HasBoundary()) {
        DrawTinBoundary(paint, tin);
    }
    dc.SelectFont(oldFont);
    dc.SetBkMode(oldMode);
}
