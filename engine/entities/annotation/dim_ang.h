#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "entities/annotation/dim.h"
#include "foundation/geometry/ge_point.h"

// Property ids of the angular dimension.
enum VzDimAngProp : int32_t {
    VZ_PROP_DIMANG_THREEPOINT = 6011,
    VZ_PROP_DIMANG_TWOLINES = 6012,
    VZ_PROP_DIMANG_CPX = 6013,
    VZ_PROP_DIMANG_CPY = 6014,
    VZ_PROP_DIMANG_DP1X = 6015,
    VZ_PROP_DIMANG_DP1Y = 6016,
    VZ_PROP_DIMANG_DP2X = 6017,
    VZ_PROP_DIMANG_DP2Y = 6018,
    VZ_PROP_DIMANG_V11X = 6021,  // the first definition point again, under its two-lines name
    VZ_PROP_DIMANG_V11Y = 6022,
    VZ_PROP_DIMANG_V12X = 6023,
    VZ_PROP_DIMANG_V12Y = 6024,
    VZ_PROP_DIMANG_V21X = 6025,  // the second definition point again
    VZ_PROP_DIMANG_V21Y = 6026,
    VZ_PROP_DIMANG_V22X = 6027,
    VZ_PROP_DIMANG_V22Y = 6028,
    VZ_PROP_DIMANG_APX = 6029,
    VZ_PROP_DIMANG_APY = 6030,
    VZ_PROP_DIMANG_EXT1 = 6031,
    VZ_PROP_DIMANG_EXT2 = 6032,
    VZ_PROP_DIMANG_RAD = 6033,
    VZ_PROP_DIMANG_TPOS = 6034,
};

// The angular dimension (type 136): a dimension arc about the angle's vertex, an extension line from the
// measured geometry to each end of the arc, an arrowhead at each end and the angle as text, on the arc or
// beyond one of its ends. Two forms, fixed at creation:
// - three points: the vertex (centre), one point on each leg, and an arc point whose distance from the
//   vertex is the arc radius and whose direction picks which of the two angles is measured;
// - two lines, each from a start to an end point: the vertex is where they meet, and the arc point picks
//   one of the four angles between them.
// Update solves the geometry once and keeps every point that drawing, picking and the grips need.
//
// Files: dim_ang.cpp (life cycle, copy, geometry record, Update), dim_ang_file.cpp (file record),
// dim_ang_draw.cpp (draw, hit test, grips), dim_ang_setters.cpp (setters, transforms, undo replay),
// dim_ang_props.cpp (property rows, values and texts), dim_ang_create.cpp (the block's creators),
// dim_ang_text.cpp (the angle text).
class VzDbDimAng : public VzDbDim {
public:
    // Bits of the dimension flags word.
    static constexpr uint32_t kFlagTextOnArc = 0x4;    // the text position lies in [0, 1]
    static constexpr uint32_t kFlagTextSide = 0x8;     // text-side rule of the last update
    static constexpr uint32_t kFlagTwoLines = 0x10;    // two-lines form, fixed at creation
    static constexpr uint32_t kFlagNoAngle = 0x20;     // the last update found no angle
    static constexpr uint32_t kFlagHideExt1 = 0x40;    // the first extension line is not drawn
    static constexpr uint32_t kFlagHideExt2 = 0x80;    // the second extension line is not drawn
    static constexpr int kThreePointRowCount = 16;
    static constexpr int kTwoLinesRowCount = 18;
    // The text position accepted by the setter lies strictly between these.
    static constexpr double kTextPosLimit = 10.0;

    // The geometry record (160 bytes): centre, first and second definition points, first and second line
    // ends, arc start, arc end, arc point, text point, radius, text position.
    struct GeomRecord {
        double cx, cy, p1x, p1y, p2x, p2y, e1x, e1y, e2x, e2y, asx, asy, aex, aey, apx, apy, tx, ty;
        double radius, textPos;
    };
    static_assert(sizeof(GeomRecord) == 160);

    // Three-point form, every point at the origin, text position 0.5, radius 100; measured text "*".
    explicit VzDbDimAng(VzDbBlock* owner);
    ~VzDbDimAng() override;
    static VzDbDimAng* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Angular Dimension"; }
    bool Save(VzStream& s) const override;
    // A record whose style is missing or whose override is too long fails.
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    void Draw(VzDrawBuffer& buffer) override;
    // Solves the arc, the extension origins, the text place and the arrows, and rebuilds the text. A
    // geometry that gives no angle sets kFlagNoAngle and keeps the last good display.
    void Update() override;
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    // Three points: 0 centre, 1 first point, 2 second point, 3 arc point, 4 text. Two lines: 0 first line
    // start, 1 first line end, 2 second line start, 3 second line end, 4 arc point, 5 text.
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // Also exchanges the extension-line flags: the arc runs the other way round afterwards.
    void Mirror(double x1, double y1, double x2, double y2) override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    // Property rows by form; values through the property exchange; texts for the form's ids. The extension
    // lines are set as text only; the radius, the measurement and the form are read-only.
    int GetOwnPropRowCount() const override { return IsTwoLines() ? kTwoLinesRowCount : kThreePointRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;

    // ---- setters (dim_ang_setters.cpp): a non-finite coordinate is refused (false, nothing changed);
    // otherwise the value is stored, the entity marked changed and what differs reported ----
    // Three-point form only.
    bool SetCenter(const CGePoint& p);
    bool SetPoint1(const CGePoint& p);
    bool SetPoint2(const CGePoint& p);
    bool SetLine1End(const CGePoint& p);
    bool SetLine2End(const CGePoint& p);
    bool SetArcPoint(const CGePoint& p);
    // Only -10 < t < 10.
    bool SetTextPos(double t);
    // Places the text from a picked point on the geometry of the last update; a snap distance below 0
    // stands for half the style's scaled text height, 0 for no snapping to the middle of the arc.
    void SetTextPosFromPoint(const CGePoint& p, double snap);
    bool SetExtLine1(bool shown);
    bool SetExtLine2(bool shown);
    // Reports each user value that differs from the record taken before an edit.
    void NotifyGeometryChange(const GeomRecord& before);

    // ---- reading ----
    GeomRecord Geom() const;
    bool IsTwoLines() const { return (dimFlags & kFlagTwoLines) != 0; }
    // Sets the form; only right after construction, before any point is stored.
    void SetTwoLinesForm(bool twoLines);
    const CGePoint& Center() const { return center_; }
    const CGePoint& Point1() const { return point1_; }
    const CGePoint& Point2() const { return point2_; }
    const CGePoint& Line1End() const { return line1End_; }
    const CGePoint& Line2End() const { return line2End_; }
    const CGePoint& ArcPoint() const { return arcPoint_; }
    const CGePoint& ArcStart() const { return arcStart_; }
    const CGePoint& ArcEnd() const { return arcEnd_; }
    const CGePoint& ExtOrigin1() const { return extOrigin1_; }
    const CGePoint& ExtOrigin2() const { return extOrigin2_; }
    const CGePoint& ArrowBase1() const { return arrowBase1_; }
    const CGePoint& ArrowBase2() const { return arrowBase2_; }
    const CGePoint& TextPoint() const { return textPoint_; }
    double TextPos() const { return textPos_; }
    double TextAngle() const { return textAngle_; }
    double Radius() const { return radius_; }
    double ArcLength() const { return arcLength_; }
    bool ArrowsOutside() const { return arrowsOutside_; }

private:
    // The extension origins and arc ends of each form; false when the geometry gives no angle. The arc
    // last tested (centre, radius, start and sweep) is left for a degenerate arc start.
    bool SolveThreePoint(double& testStart, double& testSweep);
    bool SolveTwoLines(double& testStart, double& testSweep);
    // Update's geometry part: the arc, the arc point moved to a quarter of it, the text place and the
    // arrows. False, with kFlagNoAngle set and the last good display kept, when there is no angle.
    bool SolveGeometry();
    // A geometry edit: snapshot, the change, the arc point placed as the next update places it (so that the
    // report, and the undo of it, holds that move too), the changed mark and the report.
    template <class Change>
    bool EditGeometry(Change&& change);
    bool StoreFlag(uint32_t bit, int32_t propId, bool shown);
    // ---- properties (dim_ang_props.cpp) ----
    // The point whose coordinate the id names (isY: its y), or null.
    CGePoint* PropPoint(int32_t id, bool& isY);
    bool HasPropText(int32_t id) const;
    // One coordinate stored as a geometry edit; false for a non-finite value or another id.
    bool SetCoordinate(int32_t id, double value);

    CGePoint point1_;
    CGePoint point2_;
    CGePoint arcPoint_;
    CGePoint center_;
    double textPos_ = 0.5;
    CGePoint line1End_;
    CGePoint line2End_;
    CGePoint extOrigin1_;
    CGePoint extOrigin2_;
    CGePoint arcStart_;
    CGePoint arcEnd_;
    CGePoint arrowBase1_;
    CGePoint arrowBase2_;
    double arcLength_ = 0.0;
    CGePoint textPoint_;
    double textAngle_ = 0.0;
    bool arrowsOutside_ = false;
    double radius_ = 100.0;
    // Set while an undo step replays a value: the values are restored as they were recorded.
    bool replaying_ = false;
};
