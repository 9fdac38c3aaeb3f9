#pragma once

// The polyline and spline commands: both build one polyline vertex by vertex (or add vertices to the end of
// an open polyline of the block) and share its life cycle, the closing snap to the first vertex and the end
// of a run; the polyline command makes straight and tangent arc segments, the spline command a fitted
// spline with tangents at its ends.

#include <cstdint>
#include <string_view>
#include <vector>

#include "commands/cmd_base.h"
#include "foundation/geometry/ge_point.h"

class VzDbPolyline;
class VzVertex;

class CPolylineCmd : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    // Param 1 continues `ContinueTarget` (set by the popup), param 2 the polyline the view's context menu
    // was opened on; either falls back to the block's last open polyline. Any other param starts a new one.
    bool Start(int32_t param) override;
    // Keeps or drops the polyline in progress (a long one only after asking) and removes what is temporary.
    void Finish() override;
    // Snaps the cursor to the first vertex (and marks the polyline to be closed) within the pick box + 1.
    bool AdjustPoint(const VzDPoint& in, VzDPoint& out, bool click) override;

    VzDbPolyline* TempEntity = nullptr;
    // Forgets the polyline (and its vertices) when it was deleted behind the command's back.
    void ForgetDeleted();
    VzVertex* LastVertex = nullptr;
    CGePoint FirstPoint{};
    bool Continuing = false;
    VzDbPolyline* ContinueTarget = nullptr;
    bool Close = false;

protected:
    virtual bool IsSpline() const = 0;
    // Commits the polyline in progress: added and announced (a continued one: its new vertices as one undo
    // step), the view's continuation point and direction set. With `next` the command goes on with a fresh
    // polyline (or ends when the view's one-shot flag is set).
    void CommitPolyline(bool next);
    // Appends a fresh temporary polyline to the block (a spline one for the spline command).
    bool NewTempPolyline();
    // Takes back the last vertex (never the first); the reference point goes to the new last one.
    void UndoLastVertex();
    // The pick box half size in drawing units.
    double PickSize() const;
    // The closing target: a square of the pick box around the first vertex.
    void DrawCloseTarget(VzDC& dc) const;
    // The "Continue" item when the block has an open polyline (which becomes `ContinueTarget`).
    void AddContinueItem(std::vector<VzMenuItem>& items);
    // Vertex changes that the rubber band makes and takes back are not recorded for undo.
    class NoUndoScope {
    public:
        explicit NoUndoScope(VzDrawing* drawing);
        ~NoUndoScope();
        NoUndoScope(const NoUndoScope&) = delete;
        NoUndoScope& operator=(const NoUndoScope&) = delete;

    private:
        VzDrawing* drawing_;
        bool was_ = false;
    };

private:
    // Vertices and bulge of a continued polyline before the run, to record what the run added.
    int32_t continuedCount_ = 0;
    double continuedLastBulge_ = 0.0;
    void RecordContinuedVertices();
};
