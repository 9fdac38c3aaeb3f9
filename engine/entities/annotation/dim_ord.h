#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "entities/annotation/dim.h"
#include "foundation/geometry/ge_point.h"

// Property ids of the ordinate dimension.
enum VzDimOrdProp : int32_t {
    VZ_PROP_DIMORD_XDATUM = 6101,
    VZ_PROP_DIMORD_DPX = 6102,
    VZ_PROP_DIMORD_DPY = 6103,
    VZ_PROP_DIMORD_TPX = 6104,
    VZ_PROP_DIMORD_TPY = 6105,
};

// The ordinate dimension (type 133): one coordinate of a point of the drawing, its x (x-datum) or its y
// (y-datum), written at the end of a leader drawn from the point. It has no arrowheads and no extension
// lines; its dimension style gives the text height and style, the offset of the leader from the point, the
// arrow size (the leader's first leg is twice as long), the text gap and the frame.
//
// Bits of the dimension flags word: kFlagXDatum, the x-coordinate is measured; kFlagSnapped, the leader
// end lies on the defining point's line (x-datum: same x; y-datum: same y) and follows the point.
//
// Files: dim_ord.cpp (life cycle, copy, geometry record, update, transforms), dim_ord_file.cpp (file
// record), dim_ord_draw.cpp (display geometry, hit test, grips), dim_ord_setters.cpp (setters and undo
// replay), dim_ord_props.cpp (property rows, values and texts), dim_ord_create.cpp (the block's creators).
class VzDbDimOrd : public VzDbDim {
public:
    // The class's own rows (the points) between the common ones. The elevation is not among them: every
    // entity's general rows show it already.
    static constexpr int kOwnRowCount = 4 + kCommonRowCount;
    static constexpr uint32_t kFlagSnapped = 0x1;
    static constexpr uint32_t kFlagXDatum = 0x2;

    // The geometry record: defining point and leader end (32 bytes).
    struct GeomRecord {
        double dpx, dpy, lex, ley;
    };
    static_assert(sizeof(GeomRecord) == 32);

    // Both points at the origin, y-datum, no style; the dimension family's pen flag.
    explicit VzDbDimOrd(VzDbBlock* owner);
    ~VzDbDimOrd() override;
    static VzDbDimOrd* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Ordinate Dimension"; }
    // Common part, the style's id, the flags word, DP and LE, the text override.
    bool Save(VzStream& s) const override;
    // A record whose style is not in the drawing, or whose override is too long, fails.
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // The point, the leader, the frame of a framed text and the text outlines.
    void Draw(VzDrawBuffer& buffer) override;
    // Measured value from the defining point by the axis, measured text, extents of what it draws.
    void Update() override;
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    // Grip 0 the defining point, 1 the leader end.
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    // The transforms move both points; the axis and the snap stay, and the value follows at the next
    // update. (A turn may leave a snapped leader end off the point's line; it lines up again when the
    // point is next set. Undo of a transform restores the points alone, so the flags must not change.)
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (dim_ord_setters.cpp); none updates the dimension ----
    // DP = p and the measured value taken from it; a snapped leader end follows along the measured axis.
    // A coordinate that is not finite keeps its old value. False when nothing changed.
    bool SetDefPoint(const CGePoint& p);
    // LE = p, the snap released; then, when LE lies within `snap` of DP along the measured axis, LE is put
    // on DP's line and the snap set. A negative `snap` stands for half the style's text height times its
    // overall scale; 0 snaps nothing. A coordinate that is not finite keeps its old value.
    bool SetTextPos(const CGePoint& p, double snap);
    bool SetLeaderEndX(double x);
    bool SetLeaderEndY(double y);
    // The measured axis (true: x-datum); the value is taken again from DP. Reports 6101 when it changed.
    bool SetAxis(bool xDatum);
    // Reports each of DP.x, DP.y, LE.x, LE.y (6102..6105) that differs from the record taken before an edit.
    void NotifyGeometryChange(const GeomRecord& before);

    // ---- reading ----
    GeomRecord Geom() const { return GeomRecord{defPoint_.x, defPoint_.y, leaderEnd_.x, leaderEnd_.y}; }
    const CGePoint& DefPoint() const { return defPoint_; }
    const CGePoint& LeaderEnd() const { return leaderEnd_; }
    bool IsXDatum() const { return (dimFlags & kFlagXDatum) != 0; }
    bool IsSnapped() const { return (dimFlags & kFlagSnapped) != 0; }

private:
    // The coordinate of DP on the measured axis.
    double AxisValue() const { return IsXDatum() ? defPoint_.x : defPoint_.y; }
    // Both points replaced, the entity marked changed and the change reported.
    void ApplyGeometry(const CGePoint& dp, const CGePoint& le, uint32_t newFlags);
    // The leader end lies on the defining point's line along the measured axis (within rounding).
    static bool OnPointLine(uint32_t flags, const CGePoint& dp, const CGePoint& le);
    // The undo replay of point values: both stored as given, the snap set when they are aligned.
    bool ReplayPoints(const CGePoint& dp, const CGePoint& le);

    CGePoint defPoint_;
    CGePoint leaderEnd_;
};
