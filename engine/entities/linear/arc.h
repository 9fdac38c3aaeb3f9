#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/ge_point.h"

struct AffineMap;  // foundation/transform_chain.h

// Property ids of the arc (5233 is not used).
enum VzArcProp : int32_t {
    kPropArcXCen = 5231,
    kPropArcYCen = 5232,
    kPropArcRadius = 5234,
    kPropArcStartAngle = 5235,
    kPropArcSweep = 5236,
    kPropArcEndAngle = 5237,
    kPropArcXStart = 5238,
    kPropArcYStart = 5239,
    kPropArcZStart = 5240,
    kPropArcXMid = 5241,
    kPropArcYMid = 5242,
    kPropArcXEnd = 5243,
    kPropArcYEnd = 5244,
    kPropArcZEnd = 5245,
    kPropArcLength = 5246,
    kPropArcChord = 5247,
    kPropArcArea = 5248,
    kPropArcCcw = 5249,
    kPropArcSector = 5250,
};

// The arc entity (type 104): a circular arc given by its centre, radius, start angle and signed sweep
// (positive counter-clockwise), drawn open or, as a sector, closed through its centre. The geometry is the
// arc's own CGeArc part, so every routine of the geometry library works on it directly. Besides the geometry
// it keeps an elevation for each end; they are written to the file only while one of them is not 0 (bit 0
// of the class's flag byte says so).
//
// Files: arc.cpp (life cycle, copy, geometry record, transforms, builders, curve queries), arc_file.cpp
// (file record), arc_draw.cpp (draw, extents, hit test, snap, grips), arc_setters.cpp (setters and undo
// replay), arc_props.cpp (property rows, values and texts), arc_edit.cpp (explode, offset, split, end moves),
// arc_create.cpp (the block's arc creators).
class VzDbArc : public VzDbEntity, public CGeArc {
public:
    static constexpr int kOwnRowCount = 15;
    // Radii up to this are refused by the setters.
    static constexpr double kMinRadius = 1e-6;
    // Sweeps up to this in size are refused (the geometry's own limit).
    static constexpr double kMinSweep = 1e-4;
    // Centre x, centre y, radius, start angle, sweep (doubles), then the sector byte.
    static constexpr size_t kGeomSize = 5 * sizeof(double) + 1;
    // Bit of the class's flag byte (bit 24 of the flags): the elevations of the ends are kept in the file.
    static constexpr uint32_t kFlagEndElevations = 0x01000000u;

    // Radius 1 at (0, 0), start angle 0, sweep 1 radian, not a sector; owned by `owner` (or the owner
    // override), not yet added.
    explicit VzDbArc(VzDbBlock* owner);
    // Allocates and constructs an arc for the block (not added to it).
    static VzDbArc* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Arc"; }
    // Common part, then centre x, centre y, radius, start angle, sweep (doubles), the sector byte and, while
    // an end elevation is not 0, both elevations (doubles).
    bool Save(VzStream& s) const override;
    // Common part, then the arc record of the stream's file version.
    bool Load(VzStream& s) override;
    // A new arc with the same geometry, added to the block (or to the copy collector list while one is set);
    // null when it cannot be added.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The arc refers to no record of its own.
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override { (void)source, (void)target; }
    // One run of points (a sector: closed through the centre); the segment count per turn follows the
    // buffer's request or the size on screen.
    void Draw(VzDrawBuffer& buffer) override;
    // Extents of the arc (a sector's take in the centre); clears the changed flag.
    void Update() override;
    // The arc inside the box; with crossing, the arc meeting it.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // End, middle, centre, quadrant, nearest, perpendicular and tangent candidates; the nearest wins.
    bool Snap(VzSnapRequest& request) override;
    size_t GetGeomSize() const override { return kGeomSize; }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the geometry as it is: no event, no changed mark.
    bool SetGeom(const void* record, size_t size) override;
    // Grips 0..2 the start, middle and end points, 3 the centre, 4 the rotation about the centre, 5 and 6
    // the directions of the ends, 7 the radius.
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    // Both factors positive: the centre scaled and the radius by the smaller factor; otherwise the arc goes
    // through its transformed start, middle and end points. A zero factor changes nothing.
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // The mirrored arc runs the other way round.
    void Mirror(double x1, double y1, double x2, double y2) override;
    // One polyline of the drawing's circle resolution, while the drawing explodes curves.
    bool Explode(int& count, VzDbEntity*& first) override;
    // A concentric arc of radius r + distance; false on a locked layer or drawing, or when that radius is
    // not positive.
    bool Offset(double distance, int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // The arc length.
    double GetLength() const override { return Length(); }
    // Undo and redo of the arc's properties 5231, 5232, 5234, 5235, 5236 and 5250.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (arc_setters.cpp) ----
    // An equal value changes nothing (false); non-finite values are refused. Otherwise the value is stored
    // and, unless the block is quiet, reported (event and undo), the bounded hatches recomputed and the arc
    // marked changed.
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    // Both coordinates; one report per coordinate that changed. False when the point is unchanged.
    bool SetCenter(const CGePoint& p);
    // Radii up to kMinRadius are refused; an equal radius is stored and reported too.
    bool SetRadius(double r);
    // The angle is compared as given, then stored brought into [0, 2pi).
    bool SetStartAngle(double angle);
    // The sweep reduced to one turn with its sign kept; sizes up to kMinSweep are refused.
    bool SetArcAngle(double sweep);
    // Also keeps the closed flag equal to it.
    bool SetSector(bool on);
    // The elevations of the ends: stored (as floats) without a report or a changed mark; the class flag bit
    // that keeps them in the file follows them.
    void SetStartElevation(double z);
    void SetEndElevation(double z);
    // After the geometry was changed directly: reports each of centre x, centre y, radius, start angle,
    // sweep and sector that differs from the values before, recomputes the bounded hatches and marks the arc
    // changed.
    void NotifyGeometryChange(const CGeArc& before);

    // ---- builders (arc.cpp): the geometry from other data; false, and the arc untouched, when the data
    // give no arc ----
    bool SetCenterStartEnd(const CGePoint& centre, const CGePoint& start, const CGePoint& endDir, bool clockwise);
    bool SetStartDirEnd(const CGePoint& start, double direction, const CGePoint& end);
    bool Set3Points(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3);
    bool SetStartEndRadius(const CGePoint& start, const CGePoint& end, double radius, bool clockwise, bool longWay);
    bool SetStartEndAngle(const CGePoint& start, const CGePoint& end, double angle);
    // The same points run the other way: the start moves to the old end and the sweep changes sign.
    void ReverseDirection();
    // The start, middle and end points mapped through the affine chain (foundation/transform_chain.h); the
    // arc rebuilt through them. False, nothing changed, for an empty chain or mapped points in one line.
    bool TransformByChain(const CQyList* chain);
    // The arc through its start, middle and end points mapped by the affine map; false for mapped points in
    // one line.
    bool MappedGeometry(const AffineMap& map, CGeArc& out) const;
    // Distance from the centre to the point less the radius; true when it is not 0.
    bool RadialOffset(const CGePoint& p, double& d) const;

    // ---- end moves and split (arc_edit.cpp) ----
    // The nearer end (the start only when strictly nearer) takes the direction of the point from the
    // centre; the other end stays. False, nothing changed, when the point is the centre or the arc left
    // would be too short.
    bool MoveNearestEnd(const CGePoint& p);
    // MoveNearestEnd with whichever of the two points lies nearer the arc (a tie: b).
    bool MoveEndToNearest(const CGePoint& a, const CGePoint& b);
    // `parts` equal arcs (2..1000) added to the block, each announced; the arc itself stays. False when
    // none was made.
    bool Split(int parts, int& count, VzDbEntity*& first) override;

    // ---- reading ----
    bool IsSector() const { return sector; }
    float StartElevation() const { return startZ_; }
    float EndElevation() const { return endZ_; }
    // The geometry part alone.
    const CGeArc& Geometry() const { return *this; }

private:
    // An elevation as the arc keeps it: a value a float cannot hold becomes its largest (a damaged file
    // must not make the narrowing undefined), one that is not a number 0.
    static float NarrowElevation(double z);
    // The class flag bit kept equal to "an elevation is not 0".
    void SyncElevationFlag();
    // The geometry replaced by `next` and the change reported (unless the block is quiet).
    void ApplyGeometry(const CGeArc& next);
    // This arc with its ends in the two directions from the centre, run in the arc's own sense; false when
    // the sweep between them would be too small.
    bool WithEndDirections(double start, double end, CGeArc& next) const;
    // A new arc of the geometry with this arc's common properties, added to the block and announced.
    VzDbArc* AddDerivedArc(const CGeArc& geometry) const;
    // Segments per full turn for the buffer: its request, the drawing's resolution or the size on screen.
    int DrawSegments(const VzDrawBuffer& buffer) const;

    float startZ_ = 0.0f;
    float endZ_ = 0.0f;
};
