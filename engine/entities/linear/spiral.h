#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"


// Property ids of the spiral (5828 is not used).
enum VzSpiralProp : int32_t {
    kPropSpiralXCen = 5821,
    kPropSpiralYCen = 5822,
    kPropSpiralRadius = 5823,
    kPropSpiralRadius2 = 5824,
    kPropSpiralRatio = 5825,
    kPropSpiralRotation = 5826,
    kPropSpiralTurns = 5827,
    kPropSpiralClockwise = 5829,
    kPropSpiralClosed = 5830,
    kPropSpiralTurnDistance = 5831,
};

// The spiral's geometry record (GetGeom/SetGeom): five doubles, 40 bytes. Turns, winding and the outer
// circle are not part of it.
struct VzSpiralGeom {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 1.0;
    double ratio = 1.0;
    double rotation = 0.0;
};
static_assert(sizeof(VzSpiralGeom) == 40);

// Everything SetParams sets at once.
struct VzSpiralParams {
    CGePoint centre;
    double radius = 1.0;
    double ratio = 1.0;
    double rotation = 0.0;
    double turns = 3.0;
    bool clockwise = false;
};

// The spiral entity (type 302): a plane Archimedean spiral winding out from its centre to the outer radius in
// a number of turns, optionally closed by one full outer circle. Its own y axis is scaled by the ratio (the
// second radius is radius x ratio) and the whole figure is turned by the rotation.
//
// Files: spiral.cpp (life cycle, copy, geometry record, transforms), spiral_setters.cpp (setters and undo
// replay), spiral_draw.cpp (point generator, draw, extents, hit test, snap, grips), spiral_file.cpp (file
// record), spiral_props.cpp (property rows and values), spiral_edit.cpp (explode, offset),
// spiral_create.cpp (the block's spiral creators).
class VzDbSpiral : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 11;
    static constexpr size_t kGeomSize = sizeof(VzSpiralGeom);
    static constexpr size_t kRecordSize = 58;  // the file record after the common part
    static constexpr double kMaxTurns = 100.0;
    // Steps per turn of the extents and of a hit test without a view scale, and of an explode.
    static constexpr int kExtentsSteps = 32;
    static constexpr int kExplodeSteps = 128;
    // Most points any path of the spiral holds (the draw buffer's capacity); paths that would need more are
    // made with fewer steps per turn.
    static constexpr size_t kMaxPathPoints = 64000;
    // Points of the small-on-screen stand-in circle (16 segments, the first point repeated at the end).
    static constexpr int kSmallCircleSegments = 16;
    static constexpr uint64_t kSmallDeviceSteps = 20;

    // Radius 1 at (0, 0), ratio 1, rotation 0, 3 turns, counter-clockwise, outer circle on; owned by `owner`
    // (or the owner override), not yet added.
    explicit VzDbSpiral(VzDbBlock* owner);
    static VzDbSpiral* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Spiral"; }
    // Common part, then the 58-byte spiral record.
    bool Save(VzStream& s) const override;
    // Common part, then the spiral record (the same in every file version), taken without range checks.
    bool Load(VzStream& s) override;
    // A new spiral with the same centre, radius, ratio, rotation, turns, winding and outer circle, added to
    // the block (or to the copy collector list); null when it cannot be added.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override { (void)source, (void)target; }
    // One open run: the spiral with steps per turn by the buffer's request or the size on the device; a
    // spiral of at most 20 device units as 16 segments of its circle.
    void Draw(VzDrawBuffer& buffer) override;
    // Extents of the spiral drawn with 32 steps per turn; the end point; clears the changed flag.
    void Update() override;
    // The spiral inside the box; with crossing, a drawn segment meeting the box.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // The centre only.
    bool Snap(VzSnapRequest& request) override;
    size_t GetGeomSize() const override { return kGeomSize; }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the five values as they are: no checks, no events, no changed flag.
    bool SetGeom(const void* record, size_t size) override;
    // 0 centre, 1 rotation handle at the centre, 2/3 the ends of the own x axis at the radius, 4/5 the ends
    // of the own y axis at the second radius.
    bool GetGrip(int index, VzGrip& out) const override;
    // Grip 0 moves the centre, 1 turns the spiral towards the point, 2/3 set the radius (Ctrl: keeping the
    // second radius), 4/5 the second radius (Ctrl: through the ratio, else through the radius). True for
    // 0..5 even when a setter refused the value.
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    // No change for a zero factor; the radius takes |fx| when the factors are equal, else the smaller of
    // |fx| and |fy|; the ratio stays. Negative factors reflect the figure (rotation and, with one negative
    // factor, the winding follow).
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // Centre and own x direction mirrored; the winding reverses.
    void Mirror(double x1, double y1, double x2, double y2) override;
    // One open polyline of 128 steps per turn, announced once; the spiral stays.
    bool Explode(int& count, VzDbEntity*& first) override;
    // Not supported: false.
    bool Offset(double distance, int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Undo and redo of 5821-5830.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (spiral_setters.cpp) ----
    // An equal value changes nothing (false); non-finite values and out-of-range ones are refused (false,
    // no event). Otherwise the value is stored and, unless the block is quiet, reported (event and undo);
    // the spiral is marked changed. True when stored.
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    // Both coordinates stored, then one report per coordinate that changed.
    bool SetCenter(const CGePoint& p);
    // Above 0.
    bool SetRadius(double r);
    // Above 0: the ratio becomes r2 / radius (reported as the ratio, 5825).
    bool SetRadius2(double r2);
    // At least 0; 0 is stored as 1.
    bool SetRatio(double ratio);
    // Radius (above 0) and ratio (as SetRatio takes it; an unusable one keeps the ratio) as one change.
    bool SetSize(double radius, double ratio);
    // Brought into [0, 2pi) before it is compared.
    bool SetRotation(double angle);
    // 0..100, fractions allowed.
    bool SetTurns(double turns);
    bool SetClockwise(bool clockwise);
    // The outer circle after the last turn.
    bool SetClosed(bool closed);
    // Centre, radius (above 0), ratio (>= 0, 0 meaning 1), rotation (brought into [0, 2pi)), turns (0..100)
    // and winding at once; one report per value that changed.
    void SetParams(const VzSpiralParams& params);
    // After centre, radius, ratio, rotation or winding were changed directly: marks the spiral changed and,
    // last, unless the block is quiet, reports each that differs from `before` (the winding from
    // `clockwiseBefore`).
    void NotifyGeometryChange(const VzSpiralGeom& before, bool clockwiseBefore);

    // ---- geometry (spiral_draw.cpp) ----
    // Number of points the path takes at `stepsPerTurn` (at least 1) steps per turn; 0 when the count is not
    // a finite number.
    uint64_t PathPointCount(int64_t stepsPerTurn) const;
    // The path at `stepsPerTurn` steps per turn into `out` (room for `capacity` points): the centre, the
    // spiral points, then the outer circle when closed; ratio applied to y, then turned by the rotation.
    // When the path does not fit, fewer steps per turn are taken so that it does; 0 (nothing written) when
    // even one step per turn does not fit. Returns the number of points written.
    size_t ComputePath(CGePoint* out, size_t capacity, int64_t stepsPerTurn) const;

    // ---- reading ----
    CGePoint Center() const { return CGePoint{geom_.cx, geom_.cy}; }
    double Radius() const { return geom_.radius; }
    double Radius2() const { return geom_.radius * geom_.ratio; }
    double Ratio() const { return geom_.ratio; }
    double Rotation() const { return geom_.rotation; }
    double Turns() const { return turns_; }
    bool IsClockwise() const { return clockwise_ != 0; }
    bool IsClosed() const { return closed_ != 0; }
    // The last point of the most recent extents drawing.
    CGePoint EndPoint() const { return endPoint_; }
    const VzSpiralGeom& Geom() const { return geom_; }

private:
    VzSpiralGeom geom_;
    CGePoint endPoint_;
    double turns_ = 3.0;
    uint8_t clockwise_ = 0;
    uint8_t closed_ = 1;
};
