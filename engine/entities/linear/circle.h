#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ge_point.h"

// Property ids of the circle (5203 is not used).
enum VzCircleProp : int32_t {
    kPropCircleXCen = 5201,
    kPropCircleYCen = 5202,
    kPropCircleRadius = 5204,
    kPropCircleDiameter = 5205,
    kPropCircleLength = 5206,
    kPropCircleArea = 5207,
    kPropCircleStartAngle = 5208,
    kPropCircleClockwise = 5209,
};

// The circle entity (type 103): a full circle given by its centre and radius, always a closed curve. Besides
// the geometry it keeps a start angle and a direction, which fix where its polygon approximation (drawing,
// explode) begins and in which order it runs, and where measuring along it starts.
//
// Files: circle.cpp (life cycle, copy, geometry record, transforms, curve queries), circle_file.cpp (file
// record), circle_draw.cpp (draw, extents, hit test, snap, grips), circle_setters.cpp (setters and undo
// replay), circle_props.cpp (property rows and values), circle_edit.cpp (explode, offset),
// circle_create.cpp (the block's circle creators).
class VzDbCircle : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 7;
    // Radii, circumferences and areas up to this are refused by the setters.
    static constexpr double kMinSize = 1e-6;
    static constexpr size_t kGeomSize = sizeof(CGeCircleCenterRecord);  // centre x, centre y, radius

    // Radius 1 at (0, 0), start angle 0, counter-clockwise, closed; owned by `owner` (or the owner
    // override), not yet added.
    explicit VzDbCircle(VzDbBlock* owner);
    // Allocates and constructs a circle for the block (not added to it).
    static VzDbCircle* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Circle"; }
    // Common part, then centre x, centre y, radius, start angle (doubles) and the clockwise byte.
    bool Save(VzStream& s) const override;
    // Common part, then the circle record of the stream's file version; a radius that is not positive
    // keeps the circle's radius.
    bool Load(VzStream& s) override;
    // A new circle with the same centre, radius, start angle and direction, added to the block (or to the
    // copy collector list while one is set); null when it cannot be added.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The circle refers to no record of its own.
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override { (void)source, (void)target; }
    // One closed run of points; the segment count follows the buffer's request or the size on screen.
    void Draw(VzDrawBuffer& buffer) override;
    // Extents centre +- radius; clears the changed flag.
    void Update() override;
    // The circle inside the box; with crossing, the circle meeting it; with interior, a click inside the
    // circle (as the selection settings allow).
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // Centre, quadrant, nearest, perpendicular and tangent candidates; the nearest to the cursor wins.
    bool Snap(VzSnapRequest& request) override;
    // The geometry record: centre x, centre y, radius (24 bytes).
    size_t GetGeomSize() const override { return kGeomSize; }
    bool GetGeom(void* out, size_t size) const override;
    // Stores centre and radius as they are: no event, no changed mark.
    bool SetGeom(const void* record, size_t size) override;
    // Grip 0 the centre, 1..4 the quadrant points (+x, -x, +y, -y).
    bool GetGrip(int index, VzGrip& out) const override;
    // Grip 0 moves the centre; grips 1..4 set the radius to the distance from the centre. True for 0..4,
    // even when the setter refused the value.
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    // Under a non-uniform scale the circle stays a circle: the radius takes the smaller factor.
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    // One closed polyline of the drawing's circle resolution, while the drawing explodes curves.
    bool Explode(int& count, VzDbEntity*& first) override;
    // A concentric circle of radius r + distance; false on a locked layer or drawing, or when that
    // radius would be refused.
    bool Offset(double distance, int& count, VzDbEntity*& first) override;
    // Divides the circle into n (2..1000) equal arcs in its block, the first from the start angle on in the
    // circle's direction; each takes the circle's common properties and is announced once. The source stays.
    bool Split(int parts, int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // The circumference.
    double GetLength() const override;
    // Undo and redo of the circle's properties 5201, 5202 and 5204.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (circle_setters.cpp) ----
    // An equal value changes nothing; non-finite values are refused. Otherwise the value is stored and,
    // unless the block is quiet, reported (event and undo), the bounded hatches recomputed and the circle
    // marked changed.
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    // Both coordinates; one report per coordinate that changed. False when the point is unchanged.
    bool SetCenter(const CGePoint& p);
    // Radii up to kMinSize are refused; an unchanged radius is refused too. True when stored.
    bool SetRadius(double r);
    bool SetDiameter(double d) { return SetRadius(d / 2.0); }
    // Radius from the circumference or the area; values up to kMinSize are refused. True unless refused.
    bool SetCircumference(double length);
    bool SetArea(double area);
    // The direction of the approximation and of measuring; marks the circle changed, no event.
    void SetClockwise(bool clockwise);
    // Toggles the direction; marks the circle changed, no event, and joins an undo step being collected.
    // Returns the new direction.
    bool Reverse();
    // Start angle := NormalizeAngle of the exchange's double; no event, no mark. Returns the stored angle.
    double PutStartAngle();
    // Stores the start angle brought into [0, 2pi); no event, no mark.
    void SetStartAngle(double angle);
    // After centre or radius were changed directly: recomputes the bounded hatches, marks the circle
    // changed and, last, reports each of centre x, centre y and radius that differs from the values before.
    void NotifyGeometryChange(const CGeCircle& before);

    // ---- curve queries (circle.cpp) ----
    // Distance from the centre to the point less the radius (negative inside); true when not 0.
    bool DistanceTo(const CGePoint& p, double& d) const;
    // The point of the circle nearest p (null: not wanted) and its distance along the circle from the
    // start point in the circle's direction (null: not wanted); returns the distance from p to that point.
    double GetClosestPoint(const CGePoint& p, CGePoint* closest, double* along) const;
    // The point at distance d along the circle from the start point (0 <= d <= circumference) and the
    // direction of travel there (null: not wanted); false outside that range.
    bool GetPointAtDistance(double d, CGePoint& point, double* tangent) const;
    // "R=<radius>" anchored at the centre, for label indices from 1; false below.
    bool GetLabel(int index, std::u16string& text, CGePoint& anchor) const;

    // ---- reading ----
    CGePoint Center() const { return circle.Centre(); }
    double Radius() const { return circle.radius; }
    double StartAngle() const { return startAngle_; }
    bool IsClockwise() const { return clockwise_ != 0; }

    CGeCircle circle{1.0, 0.0, 0.0};  // radius, centre x, centre y

private:
    double startAngle_ = 0.0;
    uint8_t clockwise_ = 0;
};
