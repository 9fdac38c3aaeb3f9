#pragma once

// The commands that edit the triangulated surface (TIN) the displayed block has as its current one: adding,
// editing and deleting points (cmd_tin_points.cpp), deleting and swapping triangles (cmd_tin_triangles.cpp),
// drawing and editing the boundary (cmd_tin_boundary.cpp). What they share is here (cmd_tin_common.cpp):
// the start checks, the pick tolerance, the rectangle drag and one undo step per run, made of the surface's
// whole record before the first change of the run and after the last.

#include <cstdint>
#include <vector>

#include "commands/cmd_base.h"
#include "foundation/geometry/polyline.h"

class VzDbTIN;
class CTinPoint;
class CTinTrian;

class CTinEditCmd : public CBaseCmd {
public:
    CTinEditCmd(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);

    // The surface while the command runs on it and it is still a live entity of the displayed block.
    VzDbTIN* HeldTin() { return Held(Tin); }

    VzDbTIN* Tin = nullptr;
    // The TIN point the cursor snaps to (PickTinPoint).
    CTinPoint* PickedPoint = nullptr;
    bool Dragging = false;
    VzDPoint DragStart{};
    bool SavedCrosshair = true;
    bool SavedOwnCursor = true;

    // The end of a run: a dragged rectangle let go, no point picked, the run's edits made one undo step.
    void Finish() override;
    // The right button ends the run.
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;

protected:
    // Takes the block's current TIN as Tin, with no point picked; without one the message "TIN_NOTSEL" and
    // null.
    VzDbTIN* TakeCurrentTin();
    // TakeCurrentTin for a run that needs what `enough` checks on the surface: without it, the message of
    // `refusal`, Tin forgotten and false.
    bool TakeCurrentTinWith(bool (*enough)(const VzDbTIN&), const char16_t* refusal);
    // Step 1 of a run with the prompt of `key`; true.
    bool BeginFirstStep(const char16_t* key);
    // PickedPoint: the TIN point within the pick tolerance of `in` (then `out` is that point and true), or
    // none (false).
    bool PickTinPoint(const VzDPoint& in, VzDPoint& out);
    // The message of `key` with an error icon; false.
    bool Refuse(const char16_t* key);
    // The view's pick box size in pixels times the drawing units per pixel.
    double PickTolerance() const;
    double PixelSize() const;
    // Called before each change of the surface: the first of a run keeps its record for the undo step.
    void BeforeEdit();
    // After a change: the drawing is marked modified and the view redrawn.
    void Edited();
    // The end of a run: one undo step for all the changes of the run (none when nothing changed), then the
    // extents of the surface and the block and the view brought up to date. Tin is forgotten.
    void EndEdits();
    // The selection rectangle: the view's cross-hair off and its own cursor on while it is dragged, both
    // put back as they were at its end.
    void BeginDrag(const VzDPoint& point);
    void EndDrag();
    // Whether the point is more than `pixels` pixels from DragStart in x or in y.
    bool BeyondDragStart(const VzDPoint& point, double pixels) const;

private:
    std::vector<uint8_t> before_;
    bool keptBefore_ = false;
};

// TINPT: clicked points (z 0) make a new TIN, or are added to the current one when started with 1.
class CCmd_TIN_ADDPT : public CBaseCmd {
public:
    enum MenuItem : int32_t { kItemFinalize = 1, kItemCancel = 2 };
    using CBaseCmd::CBaseCmd;
    bool Start(int32_t param) override;
    void Finish() override;
    void OnText(std::u16string_view text) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    void OnPaint(VzDC& dc, COLORREF color) override;

    CGePolyline Points;
    VzDbTIN* TargetTin = nullptr;

private:
    // Builds or extends the surface from the collected points (nothing for fewer than 3 without a target).
    void BuildTin();
};

// TINEDITPT: a picked point of the current TIN edited in the point dialog.
class CCmd_TIN_EDITPT : public CTinEditCmd {
public:
    using CTinEditCmd::CTinEditCmd;
    bool Start(int32_t param) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    bool AdjustPoint(const VzDPoint& in, VzDPoint& out, bool click) override;
};

// TINDELPT: a picked point, or the points inside a dragged rectangle, deleted from the current TIN.
class CCmd_TIN_DELPT : public CTinEditCmd {
public:
    using CTinEditCmd::CTinEditCmd;
    bool Start(int32_t param) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnLButtonUp(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    bool AdjustPoint(const VzDPoint& in, VzDPoint& out, bool click) override;
};

// TINDELTR: a clicked triangle, or the triangles of a dragged rectangle, deleted from the current TIN.
class CCmd_TIN_DELTR : public CTinEditCmd {
public:
    using CTinEditCmd::CTinEditCmd;
    bool Start(int32_t param) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnLButtonUp(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;

    // The rectangle runs from right to left: it also takes the triangles its sides cut.
    bool Crossing = true;
};

// TINSWAPTR: the edge picked between two triangles is flipped to the quadrilateral's other diagonal.
class CCmd_TIN_SWAPTR : public CTinEditCmd {
public:
    using CTinEditCmd::CTinEditCmd;
    bool Start(int32_t param) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
};

// TINBND: the boundary clicked point by point through TIN points, closed on its first point.
class CCmd_TIN_BND : public CTinEditCmd {
public:
    enum MenuItem : int32_t { kItemExit = 1 };
    using CTinEditCmd::CTinEditCmd;
    bool Start(int32_t param) override;
    void Finish() override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    bool AdjustPoint(const VzDPoint& in, VzDPoint& out, bool click) override;

    CGePolyline Vertices;

private:
    // Whether the point may be the next vertex (not a repeat, no fold back, no crossing).
    bool Accepts(const CGePoint& p) const;
    // Stores the clicked polygon as the boundary and ends the run.
    void Close();

    // The boundary the surface had when the run began: it comes back when the run ends without a new one.
    std::vector<CTinPoint*> oldBoundary_;
    bool oldDefined_ = false;
    bool closed_ = false;
};

// TINBNDED: boundary vertices dragged onto other TIN points or onto the line between their neighbours
// (removed), boundary edges dragged onto a TIN point (inserted).
class CCmd_TIN_BNDEDIT : public CTinEditCmd {
public:
    enum Mode : int32_t { kNothing = 0, kVertex = 1, kEdge = 2 };
    using CTinEditCmd::CTinEditCmd;
    bool Start(int32_t param) override;
    void Finish() override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnLButtonUp(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    bool AdjustPoint(const VzDPoint& in, VzDPoint& out, bool click) override;

    CGePolyline Vertices;
    int32_t DragMode = kNothing;
    CGeVertex* GrabbedVertex = nullptr;
    CGeVertex* GrabbedEdgeStart = nullptr;
    CGeVertex* GrabbedEdgeEnd = nullptr;
    CTinPoint* TargetPoint = nullptr;

private:
    void Rebuild();
    void ResetDrag();
};
