#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "entities/annotation/dim.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_point.h"

// Property ids of the linear dimension.
enum VzDimLinProp : int32_t {
    VZ_PROP_DIMLIN_ANGLE = 6121,
    VZ_PROP_DIMLIN_DP1X = 6122,
    VZ_PROP_DIMLIN_DP1Y = 6123,
    VZ_PROP_DIMLIN_DP2X = 6124,
    VZ_PROP_DIMLIN_DP2Y = 6125,
    VZ_PROP_DIMLIN_TPX = 6126,
    VZ_PROP_DIMLIN_TPY = 6127,
};

// The linear dimension (type 131): the distance between two definition points measured along a measuring
// angle (0 horizontal, pi/2 vertical, any other a rotated dimension). Its dimension line runs through the
// text point in the measuring direction, from E1 to E2, the definition points projected onto it; extension
// lines lead from the definition points to the line's ends, arrowheads of the dimension style mark the ends.
// Bit 0 of the dimension flags says that the text sits at the middle of the dimension line.
//
// E1, E2, the line's direction and the measured value are derived: Update recomputes them.
//
// Files: dim_lin.cpp (life cycle, copy, geometry record, derived geometry, transforms), dim_lin_file.cpp
// (file record), dim_lin_draw.cpp (draw, hit test, grips), dim_lin_setters.cpp (setters, text placement,
// undo replay), dim_lin_props.cpp (rows and properties), dim_lin_create.cpp (the block's creators).
class VzDbDimLin : public VzDbDim {
public:
    // Bit of the dimension flags: the text is centred on the dimension line.
    static constexpr uint32_t kFlagTextCentred = 0x1;
    // Characters of the text override the reader accepts.
    static constexpr size_t kMaxOverrideChars = 252;

    // The geometry record: DP1, DP2, TP, E1, E2, measuring angle, dimension-line direction (96 bytes).
    struct GeomRecord {
        double dp1x, dp1y, dp2x, dp2y, tpx, tpy, e1x, e1y, e2x, e2y;
        double angle, direction;
    };
    static_assert(sizeof(GeomRecord) == 96);

    // The ends of the dimension line through `tp` in the direction `angle` and the distance between them:
    // DP1 and DP2 projected onto the line. Coincident points give coincident ends and 0.
    static double DimLineEnds(const CGePoint& dp1, const CGePoint& dp2, const CGePoint& tp, double angle,
                              CGePoint& e1, CGePoint& e2);

    // Everything at 0, no style; the dimension family's pen flag.
    explicit VzDbDimLin(VzDbBlock* owner);
    ~VzDbDimLin() override;
    static VzDbDimLin* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Rotated Dimension"; }
    // Common part, the style's id, the flags word, DP1, DP2, TP, the angle, the text override.
    bool Save(VzStream& s) const override;
    // A record whose style is missing, whose points are not numbers or whose override is too long fails.
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The style of the same name in the target drawing (copied there when missing).
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // Dimension line cut around the text, definition points, extension lines, arrowheads, the frame of a
    // framed text and the measurement text.
    void Draw(VzDrawBuffer& buffer) override;
    // Line ends, direction and measured value, then the extents of what it draws.
    void Update() override;
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // A dimension offers no snap points (the base slot), nor explodes or offsets.
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    // A record holding a value that is not a number is refused whole.
    bool SetGeom(const void* record, size_t size) override;
    // Grips 0 DP1, 1 DP2, 2 TP, 3 E1, 4 E2 (the ends computed from the present points).
    bool GetGrip(int index, VzGrip& out) const override;
    // 0 and 1 move a definition point, 2 places the text, 3 and 4 move the dimension line through the point.
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    // The points scale about the base; the measuring angle stays.
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // The new measuring angle runs from the mirrored E1 to the mirrored E2.
    void Mirror(double x1, double y1, double x2, double y2) override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    // Rows: the dimension heading and style, the angle, the points' coordinates, the measured value and
    // the override (dim_lin_props.cpp).
    static constexpr int kOwnRowCount = 11;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    // Coordinates as the drawing writes lengths, the angle as it writes angles; ids the class does not
    // know give false.
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;

    // ---- setters (dim_lin_setters.cpp): a coordinate that is not a number is refused (false) ----
    // DP1 replaced; a centred text moves to the middle of the new dimension line; Update.
    bool SetPoint1(const CGePoint& p);
    bool SetPoint2(const CGePoint& p);
    // Measuring angle brought into [0, 2pi); Update.
    bool SetAngle(double angle);
    // Places the text point near P (no Update): within `snap` of the present dimension line the text moves
    // along it (unless `freeText`), within `snap` of its middle it is centred there; elsewhere TP = P. A
    // negative snap is half the style's scaled text height; 0 never snaps.
    bool SetLinePoint(const CGePoint& p, double snap, bool freeText);
    bool SetTextPointX(double x);
    bool SetTextPointY(double y);

    // ---- reading ----
    GeomRecord Geom() const;
    const CGePoint& Point1() const { return dp1_; }
    const CGePoint& Point2() const { return dp2_; }
    const CGePoint& TextPoint() const { return tp_; }
    const CGePoint& LineStart() const { return e1_; }
    const CGePoint& LineEnd() const { return e2_; }
    double Angle() const { return angle_; }
    double LineDirection() const { return direction_; }
    bool IsTextCentred() const { return (dimFlags & kFlagTextCentred) != 0; }

protected:
    VzDbDimLin(VzDbBlock* owner, int16_t type);
    // The property ids the geometry is reported under: DP1 x, y, DP2 x, y, TP x, y, angle (0: not reported).
    struct PropIds {
        int32_t dp1x, dp1y, dp2x, dp2y, tpx, tpy, angle;
    };
    virtual PropIds GeomPropIds() const;
    // The coordinates of DP1, DP2, TP and the angle under their property ids, in the order their changes
    // are reported; the count (the aligned dimension reports no angle).
    size_t GeomValues(std::array<VzDimGeomValue, 7>& out) const;
    // The value of one of the geometry's property ids; false for any other id.
    bool GeomValueById(int32_t id, double& value) const;
    // Puts a value through the setter of one of the geometry's property ids; false for any other id.
    bool SetGeomValueById(int32_t id, double value);
    // The measuring angle for the definition points: the linear dimension keeps its own.
    virtual double AngleForPoints(const CGePoint& dp1, const CGePoint& dp2) const {
        (void)dp1, (void)dp2;
        return angle_;
    }
    // Points and angle replaced, the entity marked changed and the change reported.
    void ApplyGeometry(const CGePoint& dp1, const CGePoint& dp2, const CGePoint& tp, double angle);
    // The same, then Update while the dimension outlives the report.
    void ApplyGeometryAndUpdate(const CGePoint& dp1, const CGePoint& dp2, const CGePoint& tp, double angle);
    // A definition point replaced; a centred text follows the middle of the line.
    bool SetDefPoint(int which, const CGePoint& p);
    // The frame of the dimension line: E1, E2 and their direction for the present points (the measuring
    // angle when the ends coincide).
    void LineFrame(CGePoint& e1, CGePoint& e2, double& theta) const;
    // Moves the dimension line parallel to itself through `p` (grips 3 and 4); not reported.
    void MoveLineThrough(const CGePoint& p);
    // Copies the fields a copy shares into `copy`.
    void CopyFieldsTo(VzDbDimLin& copy) const;
    // The record with or without the measuring angle (the aligned dimension takes it from the points).
    bool SaveRecord(VzStream& s, bool withAngle) const;
    bool LoadRecord(VzStream& s, bool withAngle);
    // Reads a double that must be a number; a damaged value fails the record.
    static bool ReadFinite(VzStream& s, double& out);

    CGePoint dp1_;
    CGePoint dp2_;
    CGePoint tp_;
    double angle_ = 0.0;
    CGePoint e1_;
    CGePoint e2_;
    double direction_ = 0.0;
};
