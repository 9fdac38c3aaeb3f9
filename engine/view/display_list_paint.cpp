// The display-list painter and the filling-line painter: outlines and areas that come as item lists
// rather than as draw buffer runs.
#include <cstdlib>
#include <vector>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/hatch_scan.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polyline.h"
#include "foundation/qy_list.h"
#include "platform/draw_helpers.h"
#include "platform/win_defs.h"
#include "view/buffer_paint.h"
#include "view/run_pixels.h"

namespace {

// The vertices of an item as plain points.
void ItemPoints(const CItemPline& item, std::vector<CGePoint>& out) {
    out.clear();
    for (const CGeVertex* v = item.First(); v; v = v->Next())
        out.push_back(v->Point());
}

}  // namespace

void DrawDisplayList(VzDC& dc, const CQyList& items, const VzDisplayListOptions& options,
                     const VzBufferPaintStyle& style) {
    VzRunPixels pixels(dc, style.mapping, style.penWidth);
    if (!pixels.Usable())
        return;
    const VzStylePenScope pen(dc, style);
    const bool outlinesOnly = options.forced || options.panning;
    std::vector<CGePoint> points;
    bool filling = false;  // from the first filled region on, every item is a ring of one area
    for (const CQyObject* o = items.GetFirst(); o; o = items.GetNext(o)) {
        // Lists hold polyline items only; anything else is passed over.
        const auto* item = dynamic_cast<const CItemPline*>(o);
        if (!item || item->Count() == 0)
            continue;
        ItemPoints(*item, points);
        if (!filling && item->userValue == kDisplayItemWhilePanning && !outlinesOnly)
            continue;
        if (!filling && item->userValue == kDisplayItemFilledRegion && !outlinesOnly) {
            filling = true;
            pixels.BeginArea();
        }
        if (filling) {
            if (points.size() > 2)
                pixels.AddRing(points.data(), points.size(), 1);
            continue;
        }
        if (points.size() == 1) {
            pixels.Dot(points[0]);
            continue;
        }
        // A selected item that shrinks to one pixel is marked so that it can still be seen.
        VzPoint first, other;
        bool onePixel = options.selectedLook && pixels.PixelInView(points[0], first);
        for (size_t i = 1; i < points.size() && onePixel; ++i)
            onePixel = pixels.PixelInView(points[i], other) && std::abs(other.x - first.x) <= 1 &&
                       std::abs(other.y - first.y) <= 1;
        if (onePixel)
            DrawPlusMarker(dc, first.x, first.y, 2);
        else
            pixels.Stroke(points.data(), points.size(), item->IsClosed(), 1);
    }
    if (filling)
        pixels.FillArea(VzBrush{BS_SOLID, HS_HORIZONTAL, style.penColor}, 255);
}

void DrawFillingLines(VzDC& dc, const VzDrawBuffer& buffer, const VzFillingLines& filling,
                      const VzBufferPaintStyle& style) {
    VzRunPixels pixels(dc, style.mapping, style.penWidth);
    if (!pixels.Usable())
        return;
    const VzStylePenScope pen(dc, style);
    CQyList lines;
    for (size_t s = 0; s < buffer.PointSetCount(); ++s) {
        for (const VzFillingLineFamily& family : filling.families) {
            if (!family.enabled)
                continue;
            CGeHatchParams params(family.spacing, family.angle, 0.0);
            if (filling.followRotation && filling.rotation != 0.0)
                params.angle += filling.rotation;
            params.firstOffset = family.offset;
            GenerateHatchLines(params, buffer.PointSet(s), lines, nullptr);
            for (const CGeLine& line : LineListSegments(lines)) {
                const CGePoint seg[2] = {{line.x1, line.y1}, {line.x2, line.y2}};
                pixels.Stroke(seg, 2, false, 0);
            }
        }
    }
    lines.Clear();
}
