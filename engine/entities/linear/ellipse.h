#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/ge_point.h"

// Property ids of the ellipse (5263, 5275, 5280 and 5281 are not used).
enum VzEllipseProp : int32_t {
    kPropEllXCen = 5261,
    kPropEllYCen = 5262,
    kPropEllR1 = 5264,
    kPropEllR2 = 5265,
    kPropEllRatio = 5266,
    kPropEllRotation = 5267,
    kPropEllStartAngle = 5268,
    kPropEllArcAngle = 5269,
    kPropEllEndAngle = 5270,
    kPropEllXStart = 5271,
    kPropEllYStart = 5272,
    kPropEllXEnd = 5273,
    kPropEllYEnd = 5274,
    kPropEllLength = 5276,
    kPropEllArea = 5277,
    kPropEllFull = 5278,
    kPropEllCcw = 5279,
    kPropEllSector = 5282,
};

// The ellipse entity (type 109): a whole ellipse or an elliptic arc, optionally closed through its centre
// as a sector. The geometry is the entity's own CGeEllipse part: r1 lies along `rotation`, r2 across it,
// the start angle is a polar angle from the first axis and the sweep is signed, 0 meaning the whole
// ellipse. The closed flag (kEntClosed) is set exactly while the ellipse is whole or a sector.
//
// Files: ellipse.cpp (life cycle, copy, geometry record, transforms, curve queries), ellipse_file.cpp
// (file record), ellipse_draw.cpp (draw, extents, hit test, snap), ellipse_grips.cpp (grips),
// ellipse_setters.cpp (setters and undo replay), ellipse_props.cpp (property rows, values and texts),
// ellipse_edit.cpp (offset), ellipse_create.cpp (the block's ellipse creators), ellipse_replace.cpp
// (circles and arcs in place of nearly circular ellipses).
class VzDbEllipse : public VzDbEntity, public CGeEllipse {
public:
    static constexpr int kOwnRowCount = 17;
    // The geometry record: centre x, centre y, r1, r2, rotation, start angle, sweep (doubles), sector byte.
    static constexpr size_t kGeomSize = 7 * sizeof(double) + 1;

    // A whole circle of radius 1 at (0, 0), closed; owned by `owner` (or the owner override), not added.
    explicit VzDbEllipse(VzDbBlock* owner);
    // Allocates and constructs an ellipse for the block (not added to it).
    static VzDbEllipse* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Ellipse"; }
    // Common part, then centre x, centre y, r1, r2, rotation, start angle, sweep (doubles), sector byte.
    bool Save(VzStream& s) const override;
    // Common part, then the ellipse record of the stream's file version. Radii are taken only when both
    // are positive (else both become 1); angles are normalised and the sweep passes the whole-ellipse rule.
    bool Load(VzStream& s) override;
    // A new ellipse with the same geometry, added to the block (or to the copy collector list while one is
    // set); null when it cannot be added.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override { (void)source, (void)target; }
    // One run of points: closed for a whole ellipse or a sector (filled as the entity is), open for an arc.
    void Draw(VzDrawBuffer& buffer) override;
    // Extents of the 32-segment outline; clears the changed flag.
    void Update() override;
    // The ellipse inside the box; with crossing, its outline meeting the box; with interior, a click
    // inside a whole ellipse (as the selection settings allow).
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // End, centre, quadrant, nearest and perpendicular candidates; the nearest to the cursor wins.
    bool Snap(VzSnapRequest& request) override;
    size_t GetGeomSize() const override { return kGeomSize; }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the record as it is (the closed flag following it): no event, no changed mark.
    bool SetGeom(const void* record, size_t size) override;
    // Grip 0 the centre, 1 the rotation, 2..3 the ends of the first axis, 4..5 of the second, 6 the start
    // point and 7 the end point (both also on a whole ellipse: moving one makes it an arc).
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    // The centre scales about the base; the radii take the factor's size (the smaller of two different
    // ones): the ellipse keeps its shape and its rotation.
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    // An ellipse is never exploded.
    bool Explode(int& count, VzDbEntity*& first) override { count = 0, first = nullptr; return false; }
    // One ellipse with r1 + distance and the same axis ratio, centre and angles; false when that radius
    // is not positive, and on a locked layer or drawing.
    bool Offset(double distance, int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    double GetLength() const override { return CGeEllipse::Length(); }
    // Undo and redo of the ellipse's reported properties.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (ellipse_setters.cpp) ----
    // An equal value changes nothing (false). Otherwise the value is stored and, unless the block is
    // quiet, the bounded hatches are recomputed, the ellipse marked changed and the change reported.
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    // Both coordinates; one report per coordinate that changed.
    bool SetCenter(const CGePoint& p);
    // Radii that are not positive are refused.
    bool SetRadius1(double r);
    bool SetRadius2(double r);
    // r2 := ratio * r1 (0 and 1 make the ellipse a circle of r1); a negative ratio is refused. Reports r2.
    bool SetRatio(double ratio);
    // Stored brought into [0, 2pi]; compared after that.
    bool SetRotation(double angle);
    bool SetStartAngle(double angle);
    // Through the whole-ellipse rule of CGeEllipse::SetSweep: a sweep that makes the ellipse whole also
    // clears the start angle and the sector (reported as the sweep alone).
    bool SetArcAngle(double sweep);
    // Only an elliptic arc can be a sector: a whole ellipse refuses it.
    bool SetSector(bool on);
    // After the geometry was changed directly (CGeEllipse routines): the closed flag follows, the bounded
    // hatches are recomputed, the ellipse marked changed and each value that differs from `before` is
    // reported (centre x, centre y, rotation, r1, r2, start angle, sweep, sector). Quiet blocks: nothing
    // is reported.
    void NotifyGeometryChange(const CGeEllipse& before);

    // ---- curve queries (ellipse.cpp) ----
    // d * r1 / rho - r1, d being the point's distance from the centre and rho the distance from the
    // centre to the ellipse in the point's direction; true when not 0.
    bool RadialOffset(const CGePoint& p, double& value) const;
    // The point at the start angle and at the end angle.
    CGePoint StartPoint() const;
    CGePoint EndPoint() const;
    bool IsWhole() const { return sweep == 0.0; }
    // The two radii differ by less than a thousandth of their sum: the ellipse is a circle or an arc to
    // all purposes.
    bool IsNearlyCircular() const { return (r1 + r2) / 1000.0 > std::fabs(r1 - r2); }
    // A nearly circular ellipse read from a file puts a circle or an arc in its place (ellipse_replace.cpp).
    bool ReplaceAfterLoad() override;

private:
    // The closed flag as the geometry says: whole or sector.
    void SyncClosedFlag() { SetClosedFlag(IsClosed()); }
};
