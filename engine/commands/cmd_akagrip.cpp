// AKAGRIP: the grip edit of a selected line started from the view's grip menu: turns the line about its
// other end or its midpoint keeping its length (Rotate), or moves the picked end along the line's own
// direction (Extend), following the cursor, a click or a typed value. One undo step per edit.

#include <cmath>
#include <numbers>
#include <cstdint>
#include <string>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/selection.h"
#include "database/undo.h"
#include "entities/linear/line.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/number_text.h"
#include "platform/dc.h"

namespace akagrip_cmd {

constexpr double kPi = std::numbers::pi;

// "%.3f" with '.' whatever the locale.
std::u16string Fixed3(double value) {
    char16_t buffer[512];
    const size_t n = FormatNumber(value, buffer, 512, 3, false, false);
    return std::u16string(buffer, n);
}

class CCmd_AKAGRIP : public CBaseCmd {
public:
    enum Operation : int32_t { kExtend = VzWindow::kMenuLineExtend, kRotate = VzWindow::kMenuLineRotate };
    enum Grip : int32_t { kGripStart = 0, kGripMiddle = 1, kGripEnd = 2 };

    using CBaseCmd::CBaseCmd;

    bool Start(int32_t param) override {
        line_ = VzLiveWatch<VzDbEntity>();
        if (param != kRotate && param != kExtend)
            return false;
        const VzWindow::MenuTargets& targets = Window->ContextMenuTargets();
        VzDbEntity* e = targets.entity.Get();
        VzDbBlock* block = Block();
        const int32_t grip = targets.grip;
        if (!e || !block || !EntityInBlock(e) || e->type != kEntTypeLine || e->IsErased() || grip < kGripStart ||
            grip > kGripEnd || (param == kExtend && grip == kGripMiddle))
            return false;
        operation_ = param;
        grip_ = grip;
        line_ = targets.entity;
        Step = 1;
        SetPromptText(param == kRotate ? u"LINE_ROTATE" : u"LINE_EXTEND");
        Window->Redraw();
        return true;
    }

    void Finish() override { line_ = VzLiveWatch<VzDbEntity>(); }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) override {
        VzDbLine* line = Line();
        CGeLine target;
        if (!line || !GeometryForPoint(*line, CGePoint{point.x, point.y}, target)) {
            KeepRunning();
            return;
        }
        Apply(*line, target);
    }

    void OnText(std::u16string_view text) override {
        VzDbLine* line = Line();
        CGeLine target;
        if (!line || !GeometryForText(*line, text, target)) {
            KeepRunning();
            return;
        }
        Apply(*line, target);
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/,
                     COLORREF color) override {
        VzDbLine* line = Line();
        VzDbBlock* block = Block();
        CGeLine target;
        if (!line || !block || !GeometryForPoint(*line, CGePoint{point.x, point.y}, target))
            return;
        // The preview puts the new geometry on the line for the time of drawing it, without a change record.
        const CGeLine savedSeg = line->seg;
        const CGeLine savedExtents = line->extents;
        const double savedSize = line->extentsSize;
        const uint32_t savedFlags = line->flags;
        const bool savedQuiet = block->NoNotify;
        block->NoNotify = true;
        line->seg = target;
        line->Update();
        DrawTempEntity(dc, *line);
        const double dx = target.x2 - target.x1, dy = target.y2 - target.y1;
        if (operation_ == kRotate) {
            SetCursorText(u"A = " + Fixed3(NormalizeAngle(std::atan2(dy, dx)) * 180.0 / kPi));
        } else {
            SetCursorText(u"L = " + Fixed3(std::hypot(dx, dy)));
            const CGePoint moved = grip_ == kGripStart ? target.Start() : target.End();
            Window->DrawDottedLine(dc, point.x, point.y, moved.x, moved.y, color);
        }
        line->seg = savedSeg;
        line->extents = savedExtents;
        line->extentsSize = savedSize;
        line->flags = savedFlags;
        block->NoNotify = savedQuiet;
    }

private:
    VzDbLine* Line() const {
        VzDbEntity* e = line_.Get();
        VzDbBlock* block = Block();
        if (!e || !block || !EntityInBlock(e) || e->type != kEntTypeLine || e->IsErased())
            return nullptr;
        return static_cast<VzDbLine*>(e);
    }

    // The new segment for a target point; false when the result would be degenerate.
    bool GeometryForPoint(const VzDbLine& line, const CGePoint& c, CGeLine& out) const {
        if (!std::isfinite(c.x) || !std::isfinite(c.y))
            return false;
        const CGePoint p1 = line.seg.Start(), p2 = line.seg.End();
        const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
        out = line.seg;
        if (operation_ == kRotate) {
            const CGePoint pivot = grip_ == kGripStart ? p2 : grip_ == kGripEnd ? p1 : Mid(p1, p2);
            const double d = std::hypot(c.x - pivot.x, c.y - pivot.y);
            if (!(d > 0.0))
                return false;  // no direction from the pivot to the point
            return Turned(line, std::atan2(c.y - pivot.y, c.x - pivot.x) + (grip_ == kGripStart ? kPi : 0.0),
                          out);
        }
        if (!(length > 0.0))
            return false;
        const double ux = (p2.x - p1.x) / length, uy = (p2.y - p1.y) / length;
        const double t = (c.x - p1.x) * ux + (c.y - p1.y) * uy;
        const CGePoint projected{p1.x + t * ux, p1.y + t * uy};
        if (grip_ == kGripStart)
            out = CGeLine{projected.x, projected.y, p2.x, p2.y};
        else
            out = CGeLine{p1.x, p1.y, projected.x, projected.y};
        return !Degenerate(out);
    }

    // The new segment for a typed angle (Rotate) or length (Extend); false for a text that is no value or
    // a degenerate result.
    bool GeometryForText(const VzDbLine& line, std::u16string_view text, CGeLine& out) const {
        if (operation_ == kRotate) {
            double number = 0.0;
            if (!ParseDecimalText(text, number))
                return false;
            const double angle = ParseAngleInput(*Window, text);
            return std::isfinite(angle) && Turned(line, angle, out);
        }
        double d = 0.0;
        if (!ParseDecimalText(text, d) || !std::isfinite(d))
            return false;
        const CGePoint p1 = line.seg.Start(), p2 = line.seg.End();
        const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
        if (!(length > 0.0))
            return false;
        const double ux = (p2.x - p1.x) / length, uy = (p2.y - p1.y) / length;
        if (grip_ == kGripStart)
            out = CGeLine{p2.x - d * ux, p2.y - d * uy, p2.x, p2.y};
        else
            out = CGeLine{p1.x, p1.y, p1.x + d * ux, p1.y + d * uy};
        return !Degenerate(out);
    }

    // The line of the same length pointing at `angle` from its start to its end, turned about the pivot.
    bool Turned(const VzDbLine& line, double angle, CGeLine& out) const {
        const CGePoint p1 = line.seg.Start(), p2 = line.seg.End();
        const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
        const double ux = std::cos(angle), uy = std::sin(angle);
        if (grip_ == kGripStart) {
            out = CGeLine{p2.x - length * ux, p2.y - length * uy, p2.x, p2.y};
        } else if (grip_ == kGripEnd) {
            out = CGeLine{p1.x, p1.y, p1.x + length * ux, p1.y + length * uy};
        } else {
            const CGePoint m = Mid(p1, p2);
            const double h = length / 2.0;
            out = CGeLine{m.x - h * ux, m.y - h * uy, m.x + h * ux, m.y + h * uy};
        }
        return std::isfinite(out.x1) && std::isfinite(out.y1) && std::isfinite(out.x2) && std::isfinite(out.y2);
    }

    bool Degenerate(const CGeLine& s) const {
        const double tolerance = GeState().PointTolerance;
        return !std::isfinite(s.x1) || !std::isfinite(s.y1) || !std::isfinite(s.x2) || !std::isfinite(s.y2) ||
               (std::fabs(s.x2 - s.x1) <= tolerance && std::fabs(s.y2 - s.y1) <= tolerance);
    }

    static CGePoint Mid(const CGePoint& a, const CGePoint& b) { return CGePoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

    // A point or value that gives no line changes nothing (no undo step either) and the run goes on.
    void KeepRunning() {}

    // The new end points in one undo step, the extents and grips brought up to date; the run ends.
    void Apply(VzDbLine& line, const CGeLine& target) {
        VzDrawing* drawing = Drawing();
        VzDbBlock* block = Block();
        if (drawing)
            drawing->undo.BeginGroup();
        const bool changed = line.seg.x1 != target.x1 || line.seg.y1 != target.y1 || line.seg.x2 != target.x2 ||
                             line.seg.y2 != target.y2;
        if (changed) {
            const CGeLine previous = line.seg;
            line.seg = target;
            if (line.NotificationsSuppressed())
                line.flags |= kEntChanged;
            else
                line.NotifyPointsChanged(previous);  // one record per coordinate that changed
        }
        // A host procedure answering the change may have freed the line or the block.
        if (VzDbLine* live = Line()) {
            live->Update();
            if (block)
                block->UpdateExtents(live);
        }
        if (drawing && LiveDrawing(drawing))
            drawing->undo.EndGroup();
        if (VzDbBlock* shown = Block())
            shown->selection.BuildGrips(false);
        Done();
        if (Window->IsValid())
            Window->Redraw();
    }

    bool LiveDrawing(const VzDrawing* drawing) const { return Window->IsValid() && Window->Drawing() == drawing; }

    int32_t operation_ = kRotate;
    int32_t grip_ = kGripEnd;
    VzLiveWatch<VzDbEntity> line_;
};

}  // namespace akagrip_cmd

CBaseCmd* NewCCmd_AKAGRIP(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new akagrip_cmd::CCmd_AKAGRIP(v, id, w, k);
}
