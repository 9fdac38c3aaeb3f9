// The multiline command: a multiline of the drawing's current style, justification and scale, vertex by
// vertex; Shift keeps the direction of the last segment and takes only the distance from the cursor.

#include <cmath>

#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_vertex_curve.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/undo.h"
#include "entities/linear/mline.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/angles.h"

namespace {

// The ids reach the base class through MenuIds in the order enter, close, undo, exit; the fifth
// slot there stays 0.
enum : int32_t { kMlineMenuEnter = 1, kMlineMenuClose = 2, kMlineMenuUndo = 15, kMlineMenuExit = 21 };

// Supplies the multiline part of the vertex-by-vertex drawing in CVertexCurveCmd: creating the
// curve, reading and changing its vertices, recording undo and placing a vertex when Shift is
// held.
class CCmd_MLINE : public CVertexCurveCmd {
public:
    using CVertexCurveCmd::CVertexCurveCmd;

    // Kept by LastSegmentChanged and read by PlaceVertex, so it has to be refreshed after a vertex
    // is added or removed.
    double LastAngle = 0.0;

protected:
    const char16_t* PromptKey() const override { return u"CMD_MLINE"; }
    PopupIds MenuIds() const override { return {kMlineMenuEnter, kMlineMenuClose, kMlineMenuUndo, kMlineMenuExit, 0}; }
    VzDbEntity* NewCurve(VzDbBlock& block) override { return block.NewMline(); }
    VzDbEntity* FindOpenCurve(const VzDbBlock& block) const override { return block.FindOpenMline(); }
    int32_t VertexCount(const VzDbEntity& curve) const override { return Mline(curve).VertexCount(); }
    // An index without a vertex gives a default point instead of a null access.
    CGePoint VertexPoint(const VzDbEntity& curve, int32_t index) const override {
        const VzVertex* v = Mline(curve).VertexAt(index);
        return v ? v->Point() : CGePoint{};
    }
    bool AppendVertex(VzDbEntity& curve, const CGePoint& p) override {
        return Mline(curve).AddVertex(p) != nullptr;
    }
    void RemoveLastVertex(VzDbEntity& curve) override {
        VzDbMline& m = Mline(curve);
        m.DeleteVertex(m.LastVertex());
    }
    void SetCurveClosed(VzDbEntity& curve, bool closed) override { Mline(curve).SetClosed(closed); }
    // Records just what this run added to an existing multiline. With countBefore 3 and five
    // vertices now, indices 3 and 4 are recorded, in ascending order.
    void RecordContinuation(VzDbEntity& curve, VzUndoList& undo, int32_t countBefore) override {
        VzDbMline& m = Mline(curve);
        for (int32_t i = countBefore; i < m.VertexCount(); ++i) {
            const VzVertex* v = m.VertexAt(i);
            const VzUndoVertexData data{v->z, v->bulge, 0.0, 0.0, 0};
            undo.AddPlineVertex(&m, i, v->x, v->y, &data);
        }
        // The curve was open when it was continued, so being closed now is a change from false to
        // true that undo must reverse.
        if (m.IsClosed())
            undo.AddEntPropBool(&m, kPropMlineClosed, false, true);
    }
    // With the last vertex at (0, 0) and the cursor at (3, 4), Shift gives the point 5 units along
    // LastAngle; the cursor's own direction is dropped.
    CGePoint PlaceVertex(const CGePoint& p, bool shift) const override {
        if (!shift || Count() == 0)
            return p;
        const CGePoint last = LastPoint();
        if (last.x == p.x && last.y == p.y)
            return p;
        CGePoint along;
        PolarPoint(last, along, LastAngle, PointDistance(last, p));
        return along;
    }
    // The direction of the last segment, 0 while there is none or its ends coincide.
    void LastSegmentChanged() override {
        // Resetting first means that undoing back to a single vertex leaves no stale direction
        // behind.
        const int32_t n = Count();
        LastAngle = 0.0;
        if (n < 2)
            return;
        const CGePoint a = VertexPoint(*TempEntity, n - 2), b = VertexPoint(*TempEntity, n - 1);
        if (a.x != b.x || a.y != b.y)
            LastAngle = NormalizeAngle(a.AngleTo(b));
    }

private:
    // The cast is unchecked: the entity must be a multiline, as NewCurve and FindOpenCurve return.
    // It also drops const, so the const methods must only read through the result.
    static VzDbMline& Mline(const VzDbEntity& e) { return static_cast<VzDbMline&>(const_cast<VzDbEntity&>(e)); }
};

}  // namespace

CBaseCmd* NewCCmd_MLINE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_MLINE(v, id, w, k);
}
