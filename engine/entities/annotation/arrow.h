#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

// Property ids of the arrow.
enum VzArrowProp : int32_t {
    VZ_PROP_ARROW_XSTA = 5801,
    VZ_PROP_ARROW_YSTA = 5802,
    VZ_PROP_ARROW_XEND = 5803,
    VZ_PROP_ARROW_YEND = 5804,
    VZ_PROP_ARROW_ANGLE = 5805,
    VZ_PROP_ARROW_LENGTH = 5806,
    VZ_PROP_ARROW_W = 5807,
    VZ_PROP_ARROW_SW = 5808,
    VZ_PROP_ARROW_SL = 5809,
    VZ_PROP_ARROW_VALUE = 5810,
    VZ_PROP_ARROW_SHARP = 5811,
};

// The block arrow (type 301): one closed outline from a start point (the tail) to an end point (the tip),
// a straight shaft and a triangular head whose sizes are fractions of the arrow's length, with a square
// or a pointed ("sharp") start. It also keeps an integer value of 0 or more that the engine gives no
// meaning.
//
// Files: arrow.cpp (life cycle, copy, geometry record, outline, transforms), arrow_file.cpp (file record),
// arrow_draw.cpp (draw, extents, hit test, grips), arrow_setters.cpp (setters and undo replay),
// arrow_props.cpp (property rows, values and texts), arrow_edit.cpp (explode, offset), arrow_create.cpp
// (the block's arrow creators).
class VzDbArrow : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 11;
    static constexpr int kMaxOutlinePoints = 7;

    static constexpr double kDefaultWidth = 0.0572;
    static constexpr double kDefaultSpikeWidth = 0.1168;
    static constexpr double kDefaultSpikeLength = 0.115;
    // The ranges the ratio setters accept.
    static constexpr double kMinWidth = 0.01, kMaxWidth = 0.5;
    static constexpr double kMinSpikeWidth = 0.01, kMaxSpikeWidth = 1.0;
    static constexpr double kMinSpikeLength = 0.05, kMaxSpikeLength = 0.5;

    // The geometry record: start, end, value and the sharp byte.
    struct GeomRecord {
        double sx, sy, ex, ey;
        int32_t value;
        uint8_t sharp;
    };

    // Start and end at the origin, the default ratios, value 0, a square start; closed.
    explicit VzDbArrow(VzDbBlock* owner);
    static VzDbArrow* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Arrow"; }
    // Common part, then start, end (doubles), value (int32), sharp byte and the three ratios (doubles).
    bool Save(VzStream& s) const override;
    // Older files lack the sharp byte (before 114: square start) and the ratios (before 126: defaults).
    bool Load(VzStream& s) override;
    // A new arrow with every value of this one, added to the block; null when the block refuses it.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The outline as one closed run (filled when the entity is).
    void Draw(VzDrawBuffer& buffer) override;
    // Extents of the outline; clears the changed flag.
    void Update() override;
    // Inside: the extents inside the box. Crossing: an edge of the outline meets the box (a box inside the
    // outline touching no edge does not hit).
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the record as it is: no event, no changed mark.
    bool SetGeom(const void* record, size_t size) override;
    // Grips 0 the start, 1 the end, 2 the midpoint (moves the arrow), 3 the midpoint as a turning grip
    // (turns the arrow about its midpoint towards the point, keeping its length).
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    // The transforms move start and end; the ratios stay. Each reports the coordinates that changed.
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    // One closed polyline through the outline points.
    bool Explode(int& count, VzDbEntity*& first) override;
    // A new arrow on the same line, longer by twice the distance (shorter for a negative one).
    bool Offset(double distance, int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    double GetLength() const override { return Length(); }
    // Undo and redo of the arrow's properties 5801 to 5804 and 5807 to 5811.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (arrow_setters.cpp) ----
    // A finite value that differs is stored and, unless the block is quiet, reported with the arrow marked
    // changed; false for an equal or non-finite value.
    bool SetStartX(double value);
    bool SetStartY(double value);
    bool SetEndX(double value);
    bool SetEndY(double value);
    // Both coordinates; one report per coordinate that changed. False when the point is unchanged.
    bool SetStartPoint(const CGePoint& p);
    bool SetEndPoint(const CGePoint& p);
    bool SetPoints(const CGePoint& start, const CGePoint& end);
    // The end moves to the present length from the start in the direction.
    bool SetAngle(double angle);
    // The end moves to that distance from the start in the present direction (behind the start for a
    // negative length); 0 changes nothing.
    bool SetLength(double length);
    // The ratios: values outside their ranges are refused (false); an equal value is taken (true) without
    // a report.
    bool SetWidth(double ratio);
    bool SetSpikeWidth(double ratio);
    bool SetSpikeLength(double ratio);
    // Below 0 or equal: false. Reported, but the outline does not depend on it: the arrow is not marked
    // changed.
    bool SetValue(int32_t value);
    // Equal: false. The hatches the arrow bounds follow.
    bool SetSharp(bool on);
    // After the geometry was changed directly: reports each of start x, start y, end x and end y that
    // differs from the record taken before and marks the arrow changed.
    void NotifyGeomChange(const GeomRecord& before);

    // ---- reading ----
    const CGePoint& Start() const { return start_; }
    const CGePoint& End() const { return end_; }
    double Length() const;
    // Direction from the start to the end, in [0, 2pi).
    double Angle() const { return start_.AngleTo(end_); }
    double WidthRatio() const { return width_; }
    double SpikeWidthRatio() const { return spikeWidth_; }
    double SpikeLengthRatio() const { return spikeLength_; }
    int32_t Value() const { return value_; }
    bool IsSharp() const { return sharp_; }
    // The outline points in order (7 for a square start, 6 for a sharp one); the last joins the first.
    int GetOutline(CGePoint (&out)[kMaxOutlinePoints]) const;
    GeomRecord Geom() const;

private:
    // Start and end replaced and the change reported (unless the block is quiet).
    bool ApplyPoints(const CGePoint& start, const CGePoint& end);
    // A ratio within [low, high] stored as the ratio setters do.
    bool StoreRatio(double& slot, int32_t propId, double value, double low, double high);
    // Ratios, value and sharp flag of this arrow given to another (a copy or an offset).
    void PassShapeTo(VzDbArrow& target) const;

    CGePoint start_;
    CGePoint end_;
    double width_ = kDefaultWidth;
    double spikeWidth_ = kDefaultSpikeWidth;
    double spikeLength_ = kDefaultSpikeLength;
    int32_t value_ = 0;
    bool sharp_ = false;
};
