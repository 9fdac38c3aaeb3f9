#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "entities/annotation/dim.h"
#include "foundation/geometry/ge_point.h"

// Property ids of the diametric and radial dimensions.
enum VzDimRadialProp : int32_t {
    VZ_PROP_DIMDIA_CPX = 6071,
    VZ_PROP_DIMDIA_CPY = 6072,
    VZ_PROP_DIMDIA_RPX = 6073,
    VZ_PROP_DIMDIA_RPY = 6074,
    VZ_PROP_DIMDIA_FPX = 6075,
    VZ_PROP_DIMDIA_FPY = 6076,
    VZ_PROP_DIMDIA_TPX = 6077,
    VZ_PROP_DIMDIA_TPY = 6078,
    VZ_PROP_DIMRAD_CPX = 6086,
    VZ_PROP_DIMRAD_CPY = 6087,
    VZ_PROP_DIMRAD_RPX = 6088,
    VZ_PROP_DIMRAD_RPY = 6089,
    VZ_PROP_DIMRAD_TPX = 6090,
    VZ_PROP_DIMRAD_TPY = 6091,
};

// What the diametric (type 135) and radial (type 134) dimensions share: a circle given by its centre and a
// point on it (the radius point), and a text point on the ray from the centre through the radius point.
// The setters keep the three points on that ray, at the stored direction, with the radius point at the
// circle's radius, so drawing needs only offsets along one direction. The text stands inside the circle
// (dimension flag 0x4) when it is nearer the centre than the radius point.
//
// The two kinds differ only in what they measure (the diameter or the radius), in the far end of the
// diameter that the diametric one draws, grips and shows, and in their property ids; VzDbDimDia and
// VzDbDimRad below give these differences.
//
// Files: dim_radial.cpp (life cycle, copy, geometry record, update, transforms), dim_radial_file.cpp (file
// record), dim_radial_draw.cpp (draw, hit test, grips), dim_radial_setters.cpp (setters and undo replay),
// dim_radial_props.cpp (property rows, values and texts), dim_radial_create.cpp (the block's creators).
class VzDbDimRadial : public VzDbDim {
public:
    // Bit of the dimension flags word: the text stands inside the circle.
    static constexpr uint32_t kFlagTextInside = 0x4;

    // The geometry record: centre, radius point, text point, direction (56 bytes).
    struct GeomRecord {
        double cx, cy, rx, ry, tx, ty;
        double direction;
    };
    static_assert(sizeof(GeomRecord) == 56);

    // The property ids of one kind, in the order its changes are reported.
    struct PropIds {
        int32_t cx, cy, rx, ry, tx, ty;
    };

    // ---- slots shared by both kinds ----
    bool Save(VzStream& s) const override;
    // A record whose style is not in the drawing, or whose text override is too long, fails.
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    void Draw(VzDrawBuffer& buffer) override;
    // Rebuilds the measured text and the extents; no point, direction or measured value changes.
    void Update() override;
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (dim_radial_setters.cpp). A point with a coordinate that is not a finite number is
    // refused (false, nothing changed); otherwise the points, direction, measured value and text-inside bit
    // are made consistent, the dimension marked changed and, unless the block is quiet, each coordinate
    // that changed reported ----
    // The text keeps its distance beyond (or, inside, before) the radius point.
    bool SetCenter(const CGePoint& p);
    bool SetRadiusPoint(const CGePoint& p);
    // The text point; with snap distance d != 0 (negative: half the style's scaled text height) a point
    // within d of the present dimension line slides the text along it without turning the dimension.
    bool SetTextPos(const CGePoint& p, double snapDistance);
    bool SetCenterX(double x) { return SetCenter(CGePoint{x, center_.y}); }
    bool SetCenterY(double y) { return SetCenter(CGePoint{center_.x, y}); }
    bool SetRadiusPointX(double x) { return SetRadiusPoint(CGePoint{x, radiusPoint_.y}); }
    bool SetRadiusPointY(double y) { return SetRadiusPoint(CGePoint{radiusPoint_.x, y}); }
    bool SetTextPosX(double x) { return SetTextPos(CGePoint{x, textPoint_.y}, -1.0); }
    bool SetTextPosY(double y) { return SetTextPos(CGePoint{textPoint_.x, y}, -1.0); }
    // Recomputes the text-inside bit from the points.
    void UpdateTextInside();
    // Reports each coordinate that differs from the record taken before an edit (a NaN differs).
    void NotifyGeometryChange(const GeomRecord& before);

    // ---- reading ----
    GeomRecord Geom() const;
    const CGePoint& Center() const { return center_; }
    const CGePoint& RadiusPoint() const { return radiusPoint_; }
    const CGePoint& TextPoint() const { return textPoint_; }
    double Direction() const { return direction_; }
    // The measured value is the diameter (diametric) or the radius (radial).
    bool IsTextInside() const { return (dimFlags & kFlagTextInside) != 0; }
    // The circle's radius.
    double Radius() const { return IsDiametric() ? MeasuredValue() / 2.0 : MeasuredValue(); }
    bool IsDiametric() const { return type == kEntTypeDimDia; }
    // What an empty style prefix stands for: the diameter sign or "R".
    std::u16string_view DefaultPrefix() const { return IsDiametric() ? u"\u2205" : u"R"; }
    // The other end of the diameter: the radius point moved back by the diameter.
    CGePoint FarPoint() const;

protected:
    VzDbDimRadial(VzDbBlock* owner, int16_t type);
    // The kind's property ids.
    const PropIds& Ids() const;
    // The kind's measured value for a centre and radius point.
    double MeasureFrom(const CGePoint& c, const CGePoint& r) const;
    // New points stored (the direction given), the measured value and the text-inside bit recomputed, the
    // dimension marked changed and the change reported.
    void ApplyGeometry(const CGePoint& c, const CGePoint& r, const CGePoint& t, double direction);
    // The direction of the ray through the points: centre to text point, or centre to radius point when the
    // text stands on the centre.
    double RayDirection(const CGePoint& c, const CGePoint& r, const CGePoint& t) const;
    // The point moved by m along the direction.
    CGePoint AlongDirection(const CGePoint& from, double m) const;

    CGePoint center_;
    CGePoint radiusPoint_;
    CGePoint textPoint_;
    double direction_ = 0.0;

private:
    // The leader from `from` towards `to`, going no farther than the text reaches along it and ending where
    // it meets the text's frame (none when the text covers its start or lies wholly behind it); the whole
    // segment without a text.
    static void AddLeader(VzDrawBuffer& buffer, const CGePoint& from, const CGePoint& to, const VzDimTextOutline* text,
                          double gap);
    // Centre or radius point moved: the other points follow as SetCenter and SetRadiusPoint describe.
    bool MoveDefiningPoint(const CGePoint& c, const CGePoint& r);
    // The coordinate behind one of the kind's point property ids; false for other ids.
    bool CoordinateById(int32_t id, double& value) const;
    // The coordinate setter of one of the kind's point property ids; false for other ids.
    bool SetCoordinate(int32_t id, double value);
    // The text's snap distance: half the style's text height times its overall scale.
    double DefaultSnapDistance() const;
};

// The diametric dimension: measures the diameter, draws the whole diameter with arrowheads at both ends
// when the text stands outside, and shows the far point as a grip and as properties 6075, 6076.
class VzDbDimDia : public VzDbDimRadial {
public:
    static constexpr int kOwnRowCount = 11;
    explicit VzDbDimDia(VzDbBlock* owner);
    static VzDbDimDia* Create(VzDbBlock* owner);

    const char16_t* GetTypeName() const override { return u"Diametric Dimension"; }
    // Grips 0 centre, 1 radius point, 2 far point, 3 text point.
    bool GetGrip(int index, VzGrip& out) const override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;

    // The radius point set diametrically opposite the point.
    bool SetFarPoint(const CGePoint& p);
};

// The radial dimension: measures the radius and draws from the centre to the radius point.
class VzDbDimRad : public VzDbDimRadial {
public:
    static constexpr int kOwnRowCount = 10;
    explicit VzDbDimRad(VzDbBlock* owner);
    static VzDbDimRad* Create(VzDbBlock* owner);

    const char16_t* GetTypeName() const override { return u"Radial Dimension"; }
    // Grips 0 centre, 1 radius point, 2 text point.
    bool GetGrip(int index, VzGrip& out) const override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
};
