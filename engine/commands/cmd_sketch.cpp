// The sketch command: freehand strokes, each pressed, dragged and released, each becoming one polyline
// through the points the cursor passed (one point every time it moved two pixels or more). The command goes
// on stroke after stroke until the right button or Esc; a stroke still being drawn then is dropped.

#include <cstdlib>
#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "entities/linear/polyline.h"

namespace {

class CCmd_SKETCH : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t) override {
        if (!CheckActiveLayer())
            return false;
        Step = 1;
        PenDown = false;
        Stroke.clear();
        SetPromptText(u"CMD_SKETCH");
        return true;
    }

    void Finish() override {
        Stroke.clear();
        PenDown = false;
    }

    // A typed point acts as a press of the button there.
    void OnText(std::u16string_view text) override {
        VzDPoint p{};
        if (ParsePointInput(View(), text, p, false, false))
            ClickAt(p);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        PenDown = true;
        Stroke.push_back(point);
    }

    void OnLButtonUp(const VzDPoint&, VzPixelPoint, bool, bool) override {
        if (Stroke.size() > 1)
            AddStroke();
        Stroke.clear();
        PenDown = false;
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override { Done(); }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool, bool, COLORREF) override {
        if (!PenDown || Stroke.empty())
            return;
        const VzPixelPoint last = View().DrawingToPixel(Stroke.back().x, Stroke.back().y);
        if (std::abs(pixel.x - last.x) > 1 || std::abs(pixel.y - last.y) > 1)
            Stroke.push_back(point);
        const VzDrawing* drawing = Drawing();
        const COLORREF color = drawing ? ColorToRgb(drawing->color, drawing) & 0xFFFFFF : RGB(255, 255, 255);
        const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, color});
        DrawStroke(dc);
        dc.SelectPen(old);
    }

    void OnPaint(VzDC& dc, COLORREF) override {
        if (PenDown)
            DrawStroke(dc);
    }

    std::vector<VzDPoint> Stroke;
    bool PenDown = false;

private:
    void DrawStroke(VzDC& dc) const {
        View().DrawPointArray(dc, Stroke.data(), static_cast<int>(Stroke.size()), false);
    }

    // The stroke as a new polyline of one vertex a point, announced as one undo step.
    void AddStroke() {
        VzDbBlock* block = Block();
        auto* pl = block ? static_cast<VzDbPolyline*>(NewEntityOfType(block, kEntTypePolyline)) : nullptr;
        if (!pl)
            return;
        BeginTempEntity(pl);
        {
            // The vertices of a polyline nobody has heard of yet record nothing of their own.
            VzQuietSetterScope quiet(block);
            for (const VzDPoint& p : Stroke)
                pl->AddVertex(ToGe(p));
        }
        VzDbEntity* entity = pl;
        CommitTempEntity(entity);
    }
};

}  // namespace

CBaseCmd* NewCCmd_SKETCH(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_SKETCH(v, id, w, k);
}
