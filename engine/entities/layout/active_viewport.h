#pragma once

#include <cstdint>

#include "database/entity_edit.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/qy_object.h"

class VzDbBlock;
class VzDbViewport;

// What a drag would do, for the view to draw while the mouse moves: the centre, the rotation handle, the
// four corners and the upright mark after the drag.
struct VzActVportPreview {
    CGePoint centre, rotationHandle, upright;
    CGePoint corners[4];
};

// An activated viewport: its model frame (the rectangle the viewport shows, turned and scaled into the
// model) with the handles the user drags in the model space to move, turn and resize the view. The entries
// live in the model space block's list (VzDbBlock::ActiveViewports) from activation to deactivation; each
// drag writes the new view centre, angle or scale back into the viewport. The viewport is watched, not
// owned: an entry whose viewport was freed answers nothing and is dropped when met.
class VzActVport : public CQyObject {
public:
    // Handles by index: 0 the centre, 1 the rotation handle, 2 to 5 the corners.
    static constexpr int kHandleCount = 6;

    explicit VzActVport(VzDbViewport* viewport);
    void Reset();

    VzDbViewport* Viewport() const;
    const CGePoint& Centre() const { return centre_; }
    const CGePoint& RotationHandle() const { return rotationHandle_; }
    const CGePoint& Upright() const { return upright_; }
    const CGePoint& Corner(int i) const { return corners_[i]; }
    const CGeLine& Box() const { return box_; }
    // The handle's position; the centre for an index out of range.
    CGePoint Handle(int index) const;
    int selected = -1;

    // The frame recomputed from the viewport's rectangle size and view.
    void Refresh();
    void UpdateBox();

    // The drags: with a preview they fill it and change nothing; without one they change the frame and
    // write the view back into the viewport. False when nothing is done.
    bool MoveTo(const CGePoint& p, VzActVportPreview* preview = nullptr);
    bool RotateTo(const CGePoint& p, VzActVportPreview* preview = nullptr);
    bool ScaleTo(const CGePoint& p, VzActVportPreview* preview = nullptr);
    // The drag of the selected handle; false when none is selected (or the viewport is gone).
    bool DragTo(const CGePoint& p, VzActVportPreview* preview = nullptr);

private:
    VzActVportPreview Current() const;
    void Apply(const VzActVportPreview& next);

    VzEntityWatch viewport_;
    CGePoint centre_, rotationHandle_, upright_;
    CGePoint corners_[4];
    CGeLine box_{};
};

// Activation: on appends an entry for a viewport not listed (setting its active byte and computing its
// frame); off removes its entry and clears the byte. Without a viewport, off drops every entry.
void SetViewportActive(VzDbBlock* model, VzDbViewport* viewport, bool on);
// The viewport's entry recomputed (looked up when not given); nothing when it has none.
void UpdateActiveViewport(VzDbBlock* model, VzDbViewport* viewport, VzActVport* entry = nullptr);
VzActVport* FindActiveEntry(VzDbBlock* model, const VzDbViewport* viewport);
bool HasActiveViewports(VzDbBlock* model);
// The first entry with a selected handle, or null.
VzActVport* GetDraggedEntry(VzDbBlock* model);
// Whether the point lies inside the entry's frame: a point within `tolerance` of an edge is on it, not in.
bool PointInActiveFrame(const VzActVport& entry, const CGePoint& p, double tolerance);
VzActVport* FindActiveViewportAt(VzDbBlock* model, const CGePoint& p, double tolerance);
// The first handle within the tolerance of the point in x and y: the point snaps to it, and with `select`
// it becomes its entry's selected handle unless some entry already has one. False when none is near.
bool HitActiveHandle(VzDbBlock* model, CGePoint& p, double tolerance, bool select);
