// The road plan command: one road plan (a horizontal alignment through intersection points) from clicked or
// typed vertices; the right button adds it and ends. Curves are given to its vertices afterwards (context
// menu "Vertex Parameters...", property window).

#include <string>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "entities/linear/road_plan.h"
#include "foundation/geometry/angles.h"
#include "platform/win_defs.h"

namespace {

class CCmd_RPLAN : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        if (!CheckActiveLayer())
            return false;
        VzDbBlock* block = Block();
        if (!block || !NewTempRoadPlan())
            return false;
        Step = 1;
        SetPromptText(u"CMD_RPLAN");
        SetBlockSilent(block, true);
        return true;
    }

    // Esc drops the road plan; any other end before the right button (another command, the host) asks
    // before a road plan of three vertices or more is thrown away.
    void Finish() override {
        Forget();
        if (RoadPlan) {
            bool keep = false;
            if (!(Cancelled && CancelByUser) && RoadPlan->VertexCount() >= 3)
                keep = Message(u"PLINE_ASKDEL", MB_YESNO | MB_ICONQUESTION) == IDNO;
            // The question's message loop may have let the host delete it.
            Forget();
            if (keep && RoadPlan)
                CommitRoadPlan();
            if (RoadPlan) {
                VzDbEntity* entity = RoadPlan;
                RoadPlan = nullptr;
                DropTempEntity(entity);
            }
        }
        RoadPlan = nullptr;
        LastVertex = nullptr;
        SetBlockSilent(Block(), false);
    }

    void OnText(std::u16string_view text) override {
        VzDPoint p{};
        if (ParsePointInput(View(), text, p, true, false))
            ClickAt(p);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        if (!Live())
            return;
        const CGePoint p = ToGe(point);
        // A second click on the last vertex would make a straight of no length.
        if (LastVertex && LastVertex->x == p.x && LastVertex->y == p.y)
            return;
        VzRPlanRec* added = RoadPlan->AddVertex(p);
        if (!added)
            return;
        LastVertex = added;
        SetRefPoint(&point);
        View().Redraw();
    }

    // The right button adds the road plan; before it has a straight, it ends the command with nothing added.
    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        if (!Live())
            return;
        if (RoadPlan->VertexCount() >= 2)
            CommitRoadPlan();
        Done();
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        if (!Live())
            return;
        const int32_t count = RoadPlan->VertexCount();
        if (count == 0 || !LastVertex) {
            SetCursorText(u"1: " + ReadoutPoint(Drawing(), point));
            return;
        }
        // The last straight runs to the cursor by the road plan's own rules while the cursor vertex is there.
        if (VzRPlanRec* cursor = RoadPlan->AddVertex(ToGe(point))) {
            DrawTempEntity(dc, *RoadPlan);
            RoadPlan->DeleteVertex(cursor);
            RoadPlan->SetCurrentVertex(RoadPlan->IndexOfVertex(LastVertex));
        }
        SetCursorText(ReadoutSegment(Drawing(), ToView(LastVertex->Point()), point, count + 1));
    }

    void OnPaint(VzDC& dc, COLORREF) override {
        if (Live() && RoadPlan->VertexCount() > 1)
            DrawTempEntity(dc, *RoadPlan);
    }

    VzDbRPlan* RoadPlan = nullptr;
    VzRPlanRec* LastVertex = nullptr;

private:
    // A road plan deleted behind the command's back is forgotten with its vertices.
    void Forget() {
        if (RoadPlan && !Held(RoadPlan))
            LastVertex = nullptr;
    }
    // The road plan under construction, a fresh one when the old one was deleted behind the command's back.
    bool Live() {
        Forget();
        return RoadPlan || (!Finished && NewTempRoadPlan());
    }

    bool NewTempRoadPlan() {
        VzDbBlock* block = Block();
        VzDbRPlan* rplan = block ? block->NewRPlan() : nullptr;
        if (!rplan)
            return false;
        BeginTempEntity(rplan);
        RoadPlan = rplan;
        LastVertex = nullptr;
        return true;
    }

    // Adds the road plan to the block (one undo step); the line and arc commands continue from its last
    // vertex in the direction of its last straight.
    void CommitRoadPlan() {
        const VzRPlanRec* last = RoadPlan->LastVertex();
        const VzRPlanRec* before = last ? last->Prev() : nullptr;
        const CGePoint end = last ? last->Point() : CGePoint{};
        const double direction =
            before && !(before->x == last->x && before->y == last->y) ? NormalizeAngle(before->Point().AngleTo(end)) : 0.0;
        if (VzDbBlock* block = Block())
            block->selection.BuildGrips(false);
        VzDbEntity* entity = RoadPlan;
        RoadPlan = nullptr;
        LastVertex = nullptr;
        CommitTempEntity(entity);
        if (last)
            View().SetContinuation(ToView(end), direction);
    }
};

}  // namespace

CBaseCmd* NewCCmd_RPLAN(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_RPLAN(v, id, w, k);
}
