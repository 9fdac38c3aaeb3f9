// The vertex numbers of the one selected entity: each vertex's index next to its grip, and the mark of
// the entity's current vertex (the one the vertex menus act on).

#include <cmath>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/selection_settings.h"
#include "entities/linear/bezier.h"
#include "entities/linear/face.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline.h"
#include "entities/linear/road_plan.h"
#include "platform/dc.h"
#include "view/view_window.h"

namespace {

// Strictly inside the visible rectangle: a vertex on its edge gets no label.
bool StrictlyVisible(const VzDRect& v, const CGePoint& p) {
    return p.x > v.x0 && p.x < v.x1 && p.y > v.y0 && p.y < v.y1;
}

// Vertices closer to the last labelled one than this many pixels get no label of their own.
constexpr double kLabelSpacingPixels = 11.0;

// The pen of the numbers and marks, selected for one routine and put back at its end.
class NumberPen {
public:
    explicit NumberPen(VzDC& dc) : dc_(dc), old_(dc.SelectPen(VzPen{PS_SOLID, 1, Colour()})) {}
    ~NumberPen() { dc_.SelectPen(old_); }
    NumberPen(const NumberPen&) = delete;
    NumberPen& operator=(const NumberPen&) = delete;
    static COLORREF Colour() { return COLORREF(EngineSelSettings().gripColorFill) & 0xFFFFFFu; }

private:
    VzDC& dc_;
    VzPen old_;
};

template <class Vertex>
std::vector<CGePoint> PointsOf(const Vertex* first) {
    std::vector<CGePoint> points;
    for (const Vertex* v = first; v; v = static_cast<const Vertex*>(v->GetNextItem()))
        points.push_back(v->Point());
    return points;
}

}  // namespace

void VzWindow::DrawVertexNumbers(VzDC& dc) {
    VzDbBlock* block = LiveBlock();
    if (!block || block->selection.Count() != 1)
        return;
    const auto* first = static_cast<const VzEntPtr*>(block->selection.Entities().GetFirst());
    if (!first || !first->entity)
        return;
    const VzDbEntity& e = *first->entity;
    switch (e.type) {
    case kEntTypeLine: DrawLineGripNumbers(dc, e); break;
    case kEntTypeFace: DrawFaceGripNumbers(dc, e); break;
    case kEntTypePolyline: DrawPlineVertexNumbers(dc, e); break;
    case kEntTypeMline: DrawMlineVertexNumbers(dc, e); break;
    case kEntTypeBezier: DrawBezierVertexNumbers(dc, e); break;
    case kEntTypeRPlan: DrawRPlanVertexNumbers(dc, e); break;
    default: break;
    }
}

void VzWindow::DrawVertexLabel(VzDC& dc, const CGePoint& p, size_t index) {
    if (!StrictlyVisible(Visible(), p))
        return;
    const int32_t s = EngineSelSettings().gripSize;
    const VzPixelPoint px = DrawingToPixel(p.x, p.y);
    dc.SelectFont(DefaultGuiFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(NumberPen::Colour());
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    const std::string digits = std::to_string(index);
    dc.TextOut(px.x + s + 4, px.y - s - 4, std::u16string(digits.begin(), digits.end()));
}

void VzWindow::DrawCurrentVertexMark(VzDC& dc, const CGePoint& p) {
    if (!StrictlyVisible(Visible(), p))
        return;
    const int32_t s = EngineSelSettings().gripSize;
    const VzPixelPoint px = DrawingToPixel(p.x, p.y);
    if (s == -2) {
        const VzPoint dot[2] = {{px.x, px.y}, {px.x + 1, px.y + 1}};
        dc.Polyline(dot, 2);
        return;
    }
    const int32_t m = s + 2;
    const VzPoint square[5] = {{px.x - m, px.y - m}, {px.x - m, px.y + m}, {px.x + m, px.y + m},
                               {px.x + m, px.y - m}, {px.x - m, px.y - m}};
    dc.Polyline(square, 5);
}

void VzWindow::DrawVertexLabels(VzDC& dc, const std::vector<CGePoint>& points, bool spaced) {
    const double reach = kLabelSpacingPixels * UnitsPerPixel();
    CGePoint previous{1234567.8, -987654321.0};
    for (size_t i = 0; i < points.size(); ++i) {
        const CGePoint& p = points[i];
        if (spaced) {
            // Not greater than the spacing (a NaN distance included): no label, and the last labelled
            // vertex stays the reference.
            if (!(std::hypot(p.x - previous.x, p.y - previous.y) > reach))
                continue;
            previous = p;
        }
        DrawVertexLabel(dc, p, i);
    }
}

void VzWindow::DrawLineGripNumbers(VzDC& dc, const VzDbEntity& e) {
    if (!EngineSelSettings().gripNumbers)
        return;
    const auto& line = static_cast<const VzDbLine&>(e);
    NumberPen pen(dc);
    DrawVertexLabel(dc, line.Start(), 0);
    DrawVertexLabel(dc, line.End(), 1);
}

void VzWindow::DrawFaceGripNumbers(VzDC& dc, const VzDbEntity& e) {
    if (!EngineSelSettings().gripNumbers)
        return;
    const auto& face = static_cast<const VzDbFace&>(e);
    NumberPen pen(dc);
    for (int i = 0; i < face.CornerCount(); ++i)
        DrawVertexLabel(dc, CGePoint{face.Corner(i).x, face.Corner(i).y}, static_cast<size_t>(i));
}

namespace {

// Labels only when numbers are on and the selection shows its vertex grips, not the frame around it.
bool VertexLabelsShown(const VzDbEntity& e) {
    if (!EngineSelSettings().gripNumbers)
        return false;
    const VzDbBlock* block = e.owner;
    return !block || !block->selection.HasFrameGrips();
}

}  // namespace

void VzWindow::DrawPlineVertexNumbers(VzDC& dc, const VzDbEntity& e) {
    const auto& pline = static_cast<const VzDbPolyline&>(e);
    NumberPen pen(dc);
    if (pline.current)
        DrawCurrentVertexMark(dc, pline.current->Point());
    if (VertexLabelsShown(e))
        DrawVertexLabels(dc, PointsOf(pline.FirstVertex()), true);
}

void VzWindow::DrawMlineVertexNumbers(VzDC& dc, const VzDbEntity& e) {
    const auto& mline = static_cast<const VzDbMline&>(e);
    NumberPen pen(dc);
    if (mline.current)
        DrawCurrentVertexMark(dc, mline.current->Point());
    if (VertexLabelsShown(e))
        DrawVertexLabels(dc, PointsOf(mline.FirstVertex()), true);
}

void VzWindow::DrawBezierVertexNumbers(VzDC& dc, const VzDbEntity& e) {
    const auto& curve = static_cast<const VzDbBezier&>(e);
    NumberPen pen(dc);
    if (const VzBezVertex* c = curve.CurrentVertex())
        DrawCurrentVertexMark(dc, c->Point());
    if (VertexLabelsShown(e))
        DrawVertexLabels(dc, PointsOf(curve.FirstVertex()), true);
}

void VzWindow::DrawRPlanVertexNumbers(VzDC& dc, const VzDbEntity& e) {
    const auto& plan = static_cast<const VzDbRPlan&>(e);
    NumberPen pen(dc);
    if (const VzRPlanRec* c = plan.CurrentVertex())
        DrawCurrentVertexMark(dc, c->Point());
    // Every vertex in view, in frame mode too and however close together.
    if (EngineSelSettings().gripNumbers)
        DrawVertexLabels(dc, PointsOf(plan.FirstVertex()), false);
}
