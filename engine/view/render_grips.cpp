// The grips a view shows: the selection's grips of the displayed block (drawn by the selection pass) and
// the host's own grips (drawn after the paint event over the block), both in the grip colours of the
// selection settings, and the host grip list itself.

#include <cmath>
#include <memory>
#include <numbers>

#include "database/block.h"
#include "database/events.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "platform/dc.h"
#include "view/view_window.h"

// The four drawing objects of a grip pass: outline, leader, dotted leader and fill.
struct VzWindow::GripPens {
    VzPen outline, leader, dotted;
    VzBrush fill;
    int32_t size = 4;  // half-size of a square grip in pixels
};

namespace render_grips {

VzWindow::GripPens MakeGripPens() {
    const VzSelSettings& sel = EngineSelSettings();
    VzWindow::GripPens pens;
    const COLORREF fill = COLORREF(sel.gripColorFill) & 0xFFFFFF;
    pens.outline = VzPen{PS_SOLID, 1, COLORREF(sel.gripColorBorder) & 0xFFFFFF};
    pens.leader = VzPen{PS_SOLID, 2, fill};
    pens.dotted = VzPen{PS_DOT, 1, fill};
    pens.fill = VzBrush{BS_SOLID, HS_HORIZONTAL, fill};
    pens.size = sel.gripSize < 0 ? 0 : sel.gripSize;
    return pens;
}

void Octagon(VzDC& dc, int x, int y) {
    const VzPoint p[9] = {{x - 3, y - 1}, {x - 1, y - 3}, {x + 1, y - 3}, {x + 3, y - 1}, {x + 3, y + 1},
                          {x + 1, y + 3}, {x - 1, y + 3}, {x - 3, y + 1}, {x - 3, y - 1}};
    dc.Polygon(p, 8);
    dc.Polyline(p, 9);
}

}  // namespace render_grips

void VzWindow::DrawGripShape(VzDC& dc, const VzGrip& grip, const VzDPoint& marker, const GripPens& pens,
                             bool passive) {
    const VzPixelPoint m = DrawingToPixel(marker.x, marker.y);
    const int x = m.x, y = m.y;
    if (passive) {
        // A grip that cannot be taken shows as a small square, and only for point grips.
        if (grip.kind == 0) {
            const VzPoint p[4] = {{x - 2, y - 2}, {x - 2, y + 2}, {x + 2, y + 2}, {x + 2, y - 2}};
            dc.Polygon(p, 4);
        }
        return;
    }
    switch (grip.kind) {
    case 0: {
        const int s = pens.size;
        if (s > 0) {
            const VzPoint p[4] = {{x - s, y - s}, {x - s, y + s}, {x + s, y + s}, {x + s, y - s}};
            dc.Polygon(p, 4);
        } else {
            const VzPoint p[2] = {{x, y}, {x + 1, y + 1}};
            dc.Polyline(p, 2);
        }
        break;
    }
    case 1:
    case 2:
    case 3: {
        const VzPixelPoint from = DrawingToPixel(grip.basePoint.x, grip.basePoint.y);
        const VzPoint leader[2] = {{from.x, from.y}, {x, y}};
        dc.SelectPen(grip.kind == 1 ? pens.leader : pens.dotted);
        dc.Polyline(leader, 2);
        dc.SelectPen(pens.outline);
        render_grips::Octagon(dc, x, y);
        break;
    }
    case 4:
    case 5: render_grips::Octagon(dc, x, y); break;
    case 6:
    case 7: {
        const double u = UnitsPerPixel(), a = grip.angle;
        const double ca = std::cos(a), sa = std::sin(a);
        const VzDPoint tip{marker.x + 8 * u * ca, marker.y + 8 * u * sa};
        const VzDPoint back{marker.x - 2 * u * ca, marker.y - 2 * u * sa};
        // Across the angle: (cos(a + pi/2), sin(a + pi/2)) = (-sin a, cos a).
        const VzDPoint c1{back.x - 4 * u * sa, back.y + 4 * u * ca};
        const VzDPoint c2{back.x + 4 * u * sa, back.y - 4 * u * ca};
        const VzPixelPoint t = DrawingToPixel(tip.x, tip.y), p1 = DrawingToPixel(c1.x, c1.y),
                           p2 = DrawingToPixel(c2.x, c2.y);
        const VzPoint tri[4] = {{t.x, t.y}, {p1.x, p1.y}, {p2.x, p2.y}, {t.x, t.y}};
        dc.Polygon(tri, 3);
        dc.Polyline(tri, 4);
        break;
    }
    default: break;  // no shape for other kinds
    }
}

bool VzWindow::DrawGrips(VzDC& dc) {
    VzDbBlock* block = LiveBlock();
    if (!block)
        return false;
    // The grips are shown where their entities are now; a grip drag keeps the grips it took until the drop,
    // which builds them anew.
    if (!gripDrag_)
        block->selection.RefreshGrips();
    if (block->selection.GripCount() == 0)
        return false;
    const GripPens pens = render_grips::MakeGripPens();
    const VzSavedPenBrush saved(dc);
    dc.SelectPen(pens.outline);
    dc.SelectBrush(pens.fill);
    const double u = UnitsPerPixel();
    if (block->selection.frameMode) {
        CGeLine box;
        if (block->GetSelBounds(box)) {
            dc.SelectPen(pens.dotted);
            DrawRect(dc, box.x1, box.y1, box.x2, box.y2);
        }
        dc.SelectPen(pens.outline);
    }
    const VzDRect& vis = Visible();
    // Grips closer than 11 pixels to the previous one drawn are left out: dense selections would turn
    // into blots.
    const double minGap = 11.0 * u;
    VzDPoint previous{1234567.8, -987654321.0};
    for (const CQyObject* node = block->selection.Grips().GetFirst(); node; node = node->GetNextItem()) {
        const auto* g = static_cast<const VzGrip*>(node);
        const CGePoint mp = g->GetMarkerPoint(u, pens.size);
        const VzDPoint m{mp.x, mp.y};
        if (!(m.x > vis.x0 && m.x < vis.x1 && m.y > vis.y0 && m.y < vis.y1))
            continue;
        if (!(std::hypot(m.x - previous.x, m.y - previous.y) > minGap))
            continue;
        DrawGripShape(dc, *g, m, pens, g->locked != 0);
        previous = m;
    }
    return true;
}

void VzWindow::DrawHostGrips(VzDC& dc) {
    if (hostGrips_.empty())
        return;
    const GripPens pens = render_grips::MakeGripPens();
    const VzSavedPenBrush saved(dc);
    dc.SelectPen(pens.outline);
    dc.SelectBrush(pens.fill);
    const double u = UnitsPerPixel();
    // The host's procedure may change the list while it hears of a grip: walk by index, re-checking.
    for (size_t i = 0; i < hostGrips_.size(); ++i) {
        const VzGrip& g = *hostGrips_[i];
        const CGePoint mp = g.GetMarkerPoint(u, pens.size);
        if (VzEventRecord* record = BeginEvent(VZ_EVENT_GRIPDRAW)) {
            record->window = this;
            record->dc = &dc;
            record->entity = g.entity;
            record->floats = {mp.x, mp.y, g.basePoint.x, g.basePoint.y, g.angle, 0.0};
            record->ints[0] = g.index;
            record->ints[1] = g.kind;
            if (CallEvent(record) != 0)
                continue;
            if (i >= hostGrips_.size())
                break;
        }
        DrawGripShape(dc, *hostGrips_[i], VzDPoint{mp.x, mp.y}, pens, false);
    }
}

// ---- the host grip list ----------------------------------------------------------------------------------

VzGrip* VzWindow::FindHostGrip(const void* owner, int32_t key) {
    for (const auto& g : hostGrips_)
        if (static_cast<const void*>(g->entity) == owner && g->index == key)
            return g.get();
    return nullptr;
}

bool VzWindow::AddHostGripCopy(const VzGrip& grip) {
    auto copy = std::make_unique<VzGrip>();
    // A host grip's owner is the host's own value, kept in the entity field and never dereferenced.
    copy->entity = grip.entity;
    copy->index = grip.index;
    copy->point = grip.point;
    copy->basePoint = grip.basePoint;
    copy->kind = grip.kind;
    copy->angle = grip.angle;
    copy->value = grip.value;
    copy->picked = 0;
    copy->locked = grip.locked;
    copy->tag = grip.tag;
    hostGrips_.push_back(std::move(copy));
    return true;
}

void VzWindow::ClearHostGrips() {
    hostGrips_.clear();
    hostHotCount_ = 0;
}
