#pragma once

// What the multiline and Bezier commands share: both build one curve vertex by vertex from clicks and typed
// points (or add vertices to the end of an open curve of the block), preview it with a vertex at the cursor,
// close it by a click on its first vertex, and commit it from the popup, by Enter or when the command ends
// (a long new curve only after asking). Each class gives the few steps that depend on its entity.

#include <cstdint>
#include <string_view>

#include "commands/cmd_base.h"
#include "foundation/geometry/ge_point.h"

class VzUndoList;

class CVertexCurveCmd : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    // A parameter the class continues for (ContinuesFor) continues `ContinueTarget` when set, else the
    // block's last open curve of two vertices or more; false when there is none. Any other parameter starts
    // a new curve.
    bool Start(int32_t param) override;
    // Keeps or drops the curve in progress (a long new one only after asking); a continued curve keeps the
    // vertices added, as one undo step, however the run ends.
    void Finish() override;
    // Snaps the cursor to the first vertex (and marks the curve to be closed) within the pick box + 1 pixel.
    bool AdjustPoint(const VzDPoint& in, VzDPoint& out, bool click) override;
    void OnText(std::u16string_view text) override;
    // Enter, or Space on an empty line, commits a curve of two vertices or more (a point typed before it is
    // placed first); with fewer the line goes on as typed text.
    bool TakeTypedText(std::u16string_view text, bool enter) override;
    bool TakeEndKey() override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    void OnPaint(VzDC& dc, COLORREF color) override;
    // The popup: Enter, Close and Undo with two vertices or more; with none, Continue when the class has it
    // and the block has an open curve to continue; Exit always.
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;

    VzDbEntity* TempEntity = nullptr;      // the curve being drawn or continued
    CGePoint FirstPoint{};                 // its first vertex
    bool Close = false;                    // commit it closed
    bool Continuing = false;               // the run adds to an existing curve
    VzDbEntity* ContinueTarget = nullptr;  // the open curve a run continues (set by a popup or Start)

protected:
    // ---- what depends on the entity ----
    virtual const char16_t* PromptKey() const = 0;
    // The popup's item ids, as each command has always answered them; `cont` 0: no Continue item.
    struct PopupIds {
        int32_t enter, close, undo, exit, cont;
    };
    virtual PopupIds MenuIds() const = 0;
    virtual bool ContinuesFor(int32_t param) const { return param == 1; }
    // A new empty curve appended to the block (null when none can be made).
    virtual VzDbEntity* NewCurve(VzDbBlock& block) = 0;
    // The block's last live open curve of this kind with two vertices or more, or null.
    virtual VzDbEntity* FindOpenCurve(const VzDbBlock& block) const = 0;
    virtual int32_t VertexCount(const VzDbEntity& curve) const = 0;
    // Vertex i (0 to count - 1).
    virtual CGePoint VertexPoint(const VzDbEntity& curve, int32_t index) const = 0;
    // Appends a vertex at the point / takes the last one back; neither records undo.
    virtual bool AppendVertex(VzDbEntity& curve, const CGePoint& p) = 0;
    virtual void RemoveLastVertex(VzDbEntity& curve) = 0;
    virtual void SetCurveClosed(VzDbEntity& curve, bool closed) = 0;
    // A continuation ends: what the run changed on the curve (the vertices from index `countBefore` on, and
    // the closed state when it is now closed) as records of the open undo group.
    virtual void RecordContinuation(VzDbEntity& curve, VzUndoList& undo, int32_t countBefore) = 0;
    // Where a vertex clicked at (or previewed at) `p` goes; `p` itself unless the class constrains it.
    virtual CGePoint PlaceVertex(const CGePoint& p, bool /*shift*/) const { return p; }
    // After a vertex was appended by a click, taken back by the popup, or a continuation began.
    virtual void LastSegmentChanged() {}

    // ---- shared steps ----
    int32_t Count() const { return TempEntity ? VertexCount(*TempEntity) : 0; }
    CGePoint LastPoint() const { return VertexPoint(*TempEntity, Count() - 1); }
    // Commits the curve in progress: added and announced (a continued one: its changes as one undo step),
    // the view's continuation point and direction set. With `next` the command goes on with a fresh curve
    // (or ends when the view's one-shot flag is set).
    void CommitCurve(bool next);
    // Takes back the last vertex (never the first, nor one the continued curve had); the reference point goes
    // to the new last one.
    void UndoLastVertex();
    // Vertices the continued curve had before the run.
    int32_t ContinuedCount() const { return continuedCount_; }
    // Forgets the curve when it was deleted behind the command's back (a fresh one is begun).
    void ForgetDeleted();

private:
    bool NewTempCurve();
    double PickSize() const;
    int32_t continuedCount_ = 0;
};
