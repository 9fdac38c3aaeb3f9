#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

class VzDbDimStyle;

// Property ids of the line.
enum VzLineProp : int32_t {
    VZ_PROP_LINE_XSTART = 5131,
    VZ_PROP_LINE_YSTART = 5132,
    VZ_PROP_LINE_ZSTART = 5133,
    VZ_PROP_LINE_XEND = 5134,
    VZ_PROP_LINE_YEND = 5135,
    VZ_PROP_LINE_ZEND = 5136,
    VZ_PROP_LINE_DX = 5137,
    VZ_PROP_LINE_DY = 5138,
    VZ_PROP_LINE_DZ = 5139,
    VZ_PROP_LINE_ANGLE = 5140,
    VZ_PROP_LINE_LENGTH = 5141,
    VZ_PROP_LINE_ARROW0 = 5142,
    VZ_PROP_LINE_ARROW1 = 5143,
    VZ_PROP_LINE_WIDTH0 = 5144,
    VZ_PROP_LINE_WIDTH1 = 5145,
    VZ_PROP_LINE_SOLID = 5146,
};

// The line entity (type 101): a segment from a start point to an end point, with an elevation and a width
// at each end and an optional arrowhead at each end taken from a dimension style. A line with a width is
// drawn as its quadrilateral (or triangle) outline, filled while the solid flag is set. The solid flag is
// bit 0x08000000 of the entity flags (the class byte).
//
// The arrows are counted references to dimension styles of the line's own drawing, so a style in use is
// never freed under it.
class VzDbLine : public VzDbEntity {
public:
    static constexpr uint32_t kSolidFlag = 0x08000000u;
    static constexpr int kOwnRowCount = 17;
    static constexpr int kMaxSplitParts = 1000;
    // Content flags of the file record.
    static constexpr uint8_t kRecElevations = 0x1;
    static constexpr uint8_t kRecWidths = 0x2;
    static constexpr uint8_t kRecArrows = 0x4;

    // From (0, 0) to (1, 0), no elevations, widths or arrows, owned by `owner` (or the owner override).
    explicit VzDbLine(VzDbBlock* owner);
    // Gives back the arrow references.
    ~VzDbLine() override;

    // ---- slots (line.cpp, line_file.cpp, line_draw.cpp, line_grips.cpp, line_edit.cpp, line_props.cpp) ----
    const char16_t* GetTypeName() const override { return u"Line"; }
    // Common part, then the line record: four doubles, a content-flags byte and what the flags announce.
    bool Save(VzStream& s) const override;
    // Common part, then the line record by the stream's file version.
    bool Load(VzStream& s) override;
    // A new line with the same geometry, elevations, widths and arrows, added to the block (or to the copy
    // collector list while one is set). Arrows go with it only into a block of the same drawing.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // After a copy into another drawing: the source's arrow styles are found by name there, or copied.
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // The segment (shortened for arrowheads) and the arrowheads, or the width outline as one closed run.
    void Draw(VzDrawBuffer& buffer) override;
    // Extents of the two points (and of the width outline); clears the changed flag.
    void Update() override;
    // Pick box test: the line inside the box; with crossing, the segment or the width outline meeting it;
    // with interior, a solid wide line containing the box's centre.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // Nearest, endpoint, midpoint and perpendicular candidates; the best becomes the request's answer.
    bool Snap(VzSnapRequest& request) override;
    // The geometry record is the segment (x1, y1, x2, y2): 32 bytes.
    size_t GetGeomSize() const override { return sizeof(CGeLine); }
    bool GetGeom(void* out, size_t size) const override;
    // Sets the four coordinates as they are: no event, no changed flag.
    bool SetGeom(const void* record, size_t size) override;
    // Grip 0 start, 1 end, 2 midpoint.
    bool GetGrip(int index, VzGrip& out) const override;
    // Drags a grip; Ctrl alone keeps the direction (end grips) or slides the line across it (middle grip).
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    // A line explodes into nothing.
    bool Explode(int& count, VzDbEntity*& first) override;
    // A parallel copy: positive distances to the right of the direction, negative ones to the left.
    bool Offset(double distance, int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    // Own row `index` (0..16).
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    double GetLength() const override;
    // Undo and redo of the line's own properties (5131-5136, 5142-5146).
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (line_setters.cpp) ----
    // An equal value changes nothing (false); otherwise the value is stored and, unless the block is
    // quiet, reported (event and undo) and the line marked changed. Non-finite values are refused. A
    // setter that moves the line recomputes once the associative hatches the line bounds.
    bool SetStartX(double value);
    bool SetStartY(double value);
    bool SetStartZ(double value);
    bool SetEndX(double value);
    bool SetEndY(double value);
    bool SetEndZ(double value);
    // Widths below 0 (and non-finite ones) are refused.
    bool SetStartWidth(double value);
    bool SetEndWidth(double value);
    bool SetSolid(bool on);
    // Moves one end; one report per coordinate that changed. False when the point is unchanged.
    bool SetStart(const CGePoint& p);
    bool SetEnd(const CGePoint& p);
    // Keeps the start point and the length and turns the end to the angle (radians).
    bool SetAngle(double angle);
    // Keeps the start point and the direction and moves the end; lengths not above 0 are refused.
    bool SetLength(double length);
    // Arrow of one end (0 start, 1 end): a dimension style of the line's drawing, or null for none.
    // False when unchanged, for another end index or for a style that is not of the line's drawing.
    bool SetArrow(int which, VzDbDimStyle* style);
    // The dimension style of that name (without regard to case); false when none has it.
    bool SetArrowByName(int which, std::u16string_view name);
    // The dimension style with that run-time serial; false when none has it.
    bool SetArrowBySerial(int which, uint64_t serial);
    // After the points were changed directly: marks the line changed, recomputes the associative hatches
    // the line bounds and, last, reports each coordinate that differs from the previous segment (5131,
    // 5132, 5134, 5135 in this order).
    void NotifyPointsChanged(const CGeLine& previous);

    // Stores both points directly (no notification) and marks the line changed.
    void SetPoints(const CGePoint& start, const CGePoint& end);

    // ---- geometry (line_draw.cpp, line_grips.cpp) ----
    // The width outline: 4 points when both widths are above 0, 3 when one is, else none (count 0).
    int GetOutline(CGePoint out[4]) const;
    // Moves the nearer end onto the point (the start only when strictly nearer); returns the extents
    // diagonal afterwards (0 when a host procedure freed the line meanwhile). These three recompute the
    // line after the move; the caller must not touch it afterwards without a watch (entity_edit.h).
    double MoveNearestEnd(const CGePoint& p);
    // Moves the end nearest to either point onto that point; `which` tells the point taken (0 a, 1 b).
    void MoveEndToNearest(const CGePoint& a, const CGePoint& b, int& which);
    // Moves the start or the end onto the point nearer the line, chosen by how its angle meets the line's
    // direction (within 1 radian: the start).
    void MoveEndByAngle(const CGePoint& a, double angleA, const CGePoint& b, double angleB);
    // Divides the line into n (2..1000) equal lines in its block; each is announced once. The source stays.
    bool Split(int parts, int& count, VzDbEntity*& first) override;

    // ---- properties (line_props.cpp) ----
    // "L=<length> A=<angle>" while end grip 0 or 1 is dragged; false for other grips.
    bool FormatLengthAngle(int grip, std::u16string& out) const;

    // ---- reading ----
    CGePoint Start() const { return seg.Start(); }
    CGePoint End() const { return seg.End(); }
    // Direction from start to end in [0, 2pi).
    double Angle() const;
    double StartZ() const { return startZ_; }
    double EndZ() const { return endZ_; }
    double StartWidth() const { return startWidth_; }
    double EndWidth() const { return endWidth_; }
    bool HasWidth() const { return startWidth_ != 0.0 || endWidth_ != 0.0; }
    bool IsSolid() const { return (flags & kSolidFlag) != 0; }
    VzDbDimStyle* GetArrow(int which) const;
    // The arrow styles count once each (once when both ends use the same).
    void CountOwnRecordUses() const override;

    CGeLine seg;  // start (x1, y1), end (x2, y2)

private:
    // Stores an arrow reference with its count, without notification.
    void StoreArrow(int which, VzDbDimStyle* style);
    // The shared rule of the coordinate, elevation and width setters: store, mark (for a value that shapes
    // the boundary, the bounded hatches too), report.
    bool StoreDouble(double& slot, int32_t propId, double value, bool boundary = false) {
        return StoreOutlineDouble(slot, propId, value, boundary);
    }
    // SetStart (0) and SetEnd (1): both coordinates stored, then reported together.
    bool SetEndPoint(int which, const CGePoint& p);
    // The dimension style with the persistent id in the line's drawing, or null.
    VzDbDimStyle* FindDimStyleById(uint64_t id) const;
    // Builds a new line of this line's block for offset and split: the segment, the common fields of this
    // line (key 0, no selection marks), extents, one announcement.
    VzDbLine* AddDerivedLine(const CGeLine& segment) const;

    double startZ_ = 0.0;
    double endZ_ = 0.0;
    double startWidth_ = 0.0;
    double endWidth_ = 0.0;
    VzDbDimStyle* arrows_[2] = {nullptr, nullptr};
};
