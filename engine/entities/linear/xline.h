#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/intersect.h"

// Property ids of the construction line (5153 is not used).
enum VzXlineProp : int32_t {
    VZ_PROP_XLINE_XBASE = 5151,
    VZ_PROP_XLINE_YBASE = 5152,
    VZ_PROP_XLINE_ANGLE = 5154,
    VZ_PROP_XLINE_DIRX = 5155,
    VZ_PROP_XLINE_DIRY = 5156,
    VZ_PROP_XLINE_RAY = 5157,
};

// The construction line entity (type 108): a line through a base point in a direction, infinite both ways,
// or a ray from the base point. It has no display geometry of its own (the view clips it to its rectangle),
// its extents are the base point and the block's extents leave it out. It never marks itself changed: its
// setters and transforms only report.
class VzDbXline : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 7;
    // Callers size their snapshot buffer from GetGeomSize; the record fills its first kGeomBytes.
    static constexpr size_t kGeomSize = 49;
    static constexpr size_t kGeomBytes = 25;
    // The hit test stands the line in by a segment reaching this many pixels of the picking view.
    static constexpr double kHitReachPixels = 1e6;
    static constexpr size_t kMaxAngleText = 62;

    // Base (0, 0), angle 0, no ray.
    explicit VzDbXline(VzDbBlock* owner);
    static VzDbXline* Create(VzDbBlock* owner) { return new VzDbXline(owner); }

    // ---- slots (xline.cpp, xline_file.cpp, xline_props.cpp) ----
    const char16_t* GetTypeName() const override { return u"Xline"; }
    // Common part, then base x, base y, angle (doubles) and the ray byte.
    bool Save(VzStream& s) const override;
    // Common part, then the record by the stream's file version (old direction records included).
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // Nothing to draw: the view draws the line.
    void Draw(VzDrawBuffer& buffer) override { (void)buffer; }
    // Extents: the base point; clears the changed flag.
    void Update() override;
    // The base point inside the box, or the line (a long segment) crossing it.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // Nearest, endpoint (rays) and perpendicular candidates.
    bool Snap(VzSnapRequest& request) override;
    size_t GetGeomSize() const override { return kGeomSize; }
    // Fills the first 25 bytes: base x, base y, angle, ray byte.
    bool GetGeom(void* out, size_t size) const override;
    // Stores the four values as they are: no events.
    bool SetGeom(const void* record, size_t size) override;
    // Grip 0 the base point, grip 1 the direction handle at the base point.
    bool GetGrip(int index, VzGrip& out) const override;
    // Grip 1 turns the line to the direction from the base point to the dragged point.
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    // Moves the base point; the angle stays.
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    bool Explode(int& count, VzDbEntity*& first) override;
    // A parallel line at the distance, positive to the right of the direction, added and announced.
    bool Offset(double distance, int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Undo and redo of 5151, 5152, 5154 and 5157.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (xline_setters.cpp): unless quiet the property event (which records undo); an
    // unchanged value does nothing (false); non-finite values are refused ----
    bool SetBaseX(double x);
    bool SetBaseY(double y);
    // Stores NormalizeAngle(a).
    bool SetAngle(double a);
    bool SetRay(bool on);
    // Stores the point, then NotifyGeometryChange with the values before.
    bool SetBasePoint(const CGePoint& p);
    // The angle becomes the vector's direction; the zero vector is refused.
    bool SetDirection(const CGePoint& v);
    // Unless quiet: events 5151, 5152, 5154, 5157 for each value that differs from `before`, in that order.
    void NotifyGeometryChange(const CGeXline& before);

    // ---- reading ----
    CGePoint Base() const { return geom.Base(); }
    double Angle() const { return geom.angle; }
    bool IsRay() const { return geom.ray != 0; }
    // (cos angle, sin angle).
    void GetDirection(CGePoint& out) const;
    // The point at distance 1 along the angle.
    void GetSecondPoint(CGePoint& out) const;
    // Signed distance of the point from the line (positive on the left of the direction); true when not 0.
    bool DistanceTo(const CGePoint& p, double& d) const;

    CGeXline geom;

private:
    bool StoreDouble(double& slot, int32_t propId, double value);
};
