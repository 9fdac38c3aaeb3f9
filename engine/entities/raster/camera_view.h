#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

// Property ids of the camera view.
enum VzCameraProp : int32_t {
    VZ_PROP_CAMERA_LEFT = 5621,
    VZ_PROP_CAMERA_BOTTOM = 5622,
    VZ_PROP_CAMERA_WIDTH = 5623,
    VZ_PROP_CAMERA_HEIGHT = 5624,
};

// The geometry record of a camera view: its box as left, bottom, right, top (32 bytes).
struct VzCameraBox {
    double left = 0.0;
    double bottom = 0.0;
    double right = 100.0;
    double top = 70.0;
};

// The camera view (type 303): an axis-aligned rectangle in which a view shows the picture of the connected
// camera (or the placeholder picture while none is connected). The entity holds only the rectangle; it
// stays axis-aligned, so a rotation moves its centre only, and it is never mirrored, exploded or offset.
class VzDbCamera : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 5;

    // The box (0, 0)-(100, 70); the closed-shape flag cleared.
    explicit VzDbCamera(VzDbBlock* owner);
    static VzDbCamera* Create(VzDbBlock* block) { return new VzDbCamera(block); }

    // ---- slots (camera_view.cpp, camera_view_file.cpp, camera_view_edit.cpp, camera_view_props.cpp) ----
    const char16_t* GetTypeName() const override { return u"Camera"; }
    bool Save(VzStream& s) const override;
    // The corners are stored ordered whatever order the record gives them in.
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The box as one closed run.
    void Draw(VzDrawBuffer& buffer) override;
    void Update() override;
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    size_t GetGeomSize() const override { return sizeof(VzCameraBox); }
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    // Grips 0-3 the corners from the lower left, clockwise; 4 the centre.
    bool GetGrip(int index, VzGrip& out) const override;
    // A corner resizes the box with its proportions kept and the opposite corner fixed; the centre moves it.
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    // The centre is scaled about the base; the sizes by the factors' magnitudes, so the box stays ordered.
    void Scale(const CGePoint& base, double fx, double fy) override;
    // The centre turns about the base; the box keeps its width and height and stays axis-aligned.
    void Rotate(const CGePoint& base, double angle) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Undo and redo of 5621-5624 through the setters.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (camera_view_edit.cpp): each reports its change; none marks the entity changed ----
    // Moves the box so that its left (bottom) edge is at the value; false for an equal or non-finite value.
    bool SetLeft(double x);
    bool SetBottom(double y);
    // Refused unless above 0, finite and different from the present size.
    bool SetWidth(double w);
    bool SetHeight(double h);
    // Stores the box (x1, y1)-(x2, y2) ordered and reports the values that changed. Refused (false) when a
    // value is not finite: four NaN values are the callers' way to say "no change".
    bool SetRect(double x1, double y1, double x2, double y2);
    // Reports 5621-5624 for each of left, bottom, width and height that differs from the earlier box.
    void NotifyGeometryChange(const VzCameraBox& before);

    const VzCameraBox& Box() const { return box_; }
    CGeLine Frame() const { return CGeLine{box_.left, box_.bottom, box_.right, box_.top}; }
    double GetWidth() const { return box_.right - box_.left; }
    double GetHeight() const { return box_.top - box_.bottom; }
    CGePoint GetCenter() const { return {(box_.left + box_.right) / 2.0, (box_.bottom + box_.top) / 2.0}; }

private:
    VzCameraBox box_;
};
