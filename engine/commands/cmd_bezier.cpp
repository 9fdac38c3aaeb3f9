// The Bezier command: a smooth curve through the clicked points. Each inner vertex gets its two handles
// along the direction from its previous to its next vertex, each a third of the distance to that neighbour
// (the tangents of a Catmull-Rom spline), so the curve passes through every point without a corner; the
// end vertices have none, which makes the first and last segments quadratic. The handles of a vertex are
// set when its next vertex comes, and taken back with it.

#include <cmath>
#include <numbers>

#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_vertex_curve.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/undo.h"
#include "entities/linear/bezier.h"
#include "foundation/geometry/angles.h"

namespace {

enum : int32_t {
    kBezierMenuExit = 1, kBezierMenuEnter = 3, kBezierMenuClose = 4, kBezierMenuUndo = 5, kBezierMenuContinue = 6
};

// The handles of a vertex by its neighbours: none for an end vertex or one whose neighbours coincide.
void SmoothBezierVertex(VzBezVertex& v) {
    const VzBezVertex* a = v.Prev();
    const VzBezVertex* c = v.Next();
    if (!a || !c || (a->x == c->x && a->y == c->y)) {
        v.SetHandle(VzBezVertex::kIn, 0.0, 0.0);
        v.SetHandle(VzBezVertex::kOut, 0.0, 0.0);
        return;
    }
    const double along = std::atan2(c->y - a->y, c->x - a->x);
    v.SetHandle(VzBezVertex::kIn, PointDistance(a->Point(), v.Point()) / 3.0, NormalizeAngle(along + std::numbers::pi));
    v.SetHandle(VzBezVertex::kOut, PointDistance(v.Point(), c->Point()) / 3.0, NormalizeAngle(along));
}

class CCmd_BEZIER : public CVertexCurveCmd {
public:
    using CVertexCurveCmd::CVertexCurveCmd;

protected:
    const char16_t* PromptKey() const override { return u"CMD_BEZIER"; }
    PopupIds MenuIds() const override {
        return {kBezierMenuEnter, kBezierMenuClose, kBezierMenuUndo, kBezierMenuExit, kBezierMenuContinue};
    }
    // 2: the curve the view designates; the program designates none, so the block's open one is taken.
    bool ContinuesFor(int32_t param) const override { return param == 1 || param == 2; }
    VzDbEntity* NewCurve(VzDbBlock& block) override { return block.NewBezier(); }
    VzDbEntity* FindOpenCurve(const VzDbBlock& block) const override { return block.FindOpenBezier(); }
    int32_t VertexCount(const VzDbEntity& curve) const override { return Bezier(curve).VertexCount(); }
    CGePoint VertexPoint(const VzDbEntity& curve, int32_t index) const override {
        const VzBezVertex* v = Bezier(curve).GetVertex(index);
        return v ? v->Point() : CGePoint{};
    }
    bool AppendVertex(VzDbEntity& curve, const CGePoint& p) override {
        VzDbBezier& b = Bezier(curve);
        VzBezVertex* v = b.AddVertex(p);
        if (!v)
            return false;
        if (VzBezVertex* before = v->Prev()) {
            // The joint of a continued curve: its own handles are kept to be given back.
            if (Continuing && b.VertexCount() == ContinuedCount() + 1)
                jointBefore_ = VzDbBezier::HandleData(*before);
            SmoothBezierVertex(*before);
        }
        b.MarkChanged();
        return true;
    }
    void RemoveLastVertex(VzDbEntity& curve) override {
        VzDbBezier& b = Bezier(curve);
        if (!b.DeleteVertex(b.LastVertex()))
            return;
        VzBezVertex* last = b.LastVertex();
        if (Continuing && b.VertexCount() == ContinuedCount()) {
            last->SetHandle(VzBezVertex::kIn, jointBefore_.z, jointBefore_.bulge);
            last->SetHandle(VzBezVertex::kOut, jointBefore_.startWidth, jointBefore_.endWidth);
        } else {
            SmoothBezierVertex(*last);
        }
        b.MarkChanged();
    }
    void SetCurveClosed(VzDbEntity& curve, bool closed) override { Bezier(curve).SetClosed(closed); }
    // The joint is recorded as taken out with its old handles and put back with its new ones, then each
    // vertex added; undo replays them backwards.
    void RecordContinuation(VzDbEntity& curve, VzUndoList& undo, int32_t countBefore) override {
        VzDbBezier& b = Bezier(curve);
        if (b.VertexCount() > countBefore && countBefore > 0) {
            const int32_t j = countBefore - 1;
            const VzBezVertex* joint = b.GetVertex(j);
            const VzUndoVertexData after = VzDbBezier::HandleData(*joint);
            undo.AddPlineVertexDeleted(&b, j, joint->x, joint->y, &jointBefore_);
            undo.AddPlineVertex(&b, j, joint->x, joint->y, &after);
            for (int32_t i = countBefore; i < b.VertexCount(); ++i) {
                const VzBezVertex* v = b.GetVertex(i);
                const VzUndoVertexData data = VzDbBezier::HandleData(*v);
                undo.AddPlineVertex(&b, i, v->x, v->y, &data);
            }
        }
        if (b.IsClosed())
            undo.AddEntPropBool(&b, kPropBezierClosed, false, true);
    }

private:
    static VzDbBezier& Bezier(const VzDbEntity& e) { return static_cast<VzDbBezier&>(const_cast<VzDbEntity&>(e)); }
    // The handles the joint of a continued curve had before the run (as VzDbBezier::HandleData gives them).
    VzUndoVertexData jointBefore_{};
};

}  // namespace

CBaseCmd* NewCCmd_BEZIER(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_BEZIER(v, id, w, k);
}
