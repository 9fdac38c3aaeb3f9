#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

// The entity type of the 3D face.
inline constexpr int16_t kEntTypeFace = 126;

// Property ids of the 3D face: corner coordinates 6281..6292 (x, y, z of corners 1 to 4), the visibility of
// edges 1 to 4 and the hidden-edge flags.
enum VzFaceProp : int32_t {
    kPropFaceX0 = 6281,
    kPropFaceZ3 = 6292,
    kPropFaceEdge1 = 6293,
    kPropFaceEdge4 = 6296,
    kPropFaceHidden = 6297,
};

// A corner of a face: x and y are drawn, z is only kept.
struct VzFaceCorner {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    bool operator==(const VzFaceCorner&) const = default;
};

// The 3D face (type 126): a flat patch of three or four corners in space whose edges may each be hidden.
// The view shows it in plan: z is stored, edited and saved but plays no part in drawing, extents, picking or
// transforms. A face of three corners keeps its fourth corner equal to its third.
//
// Files: face.cpp (geometry, drawing, picking, grips, transforms, file record), face_props.cpp (rows and
// properties).
class VzDbFace : public VzDbEntity {
public:
    // Hidden-edge bits: edge 1 runs from corner 1 to corner 2, ..., edge 4 from corner 4 back to corner 1.
    static constexpr uint8_t kEdgeBits = 0x0F;
    // The geometry record: the twelve corner coordinates.
    static constexpr size_t kGeomSize = 12 * sizeof(double);

    // No corners (all 0, count 0), every edge shown; the closed-shape flag is set.
    explicit VzDbFace(VzDbBlock* owner);
    static VzDbFace* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"3D Face"; }
    // Common part, then the hidden-edge byte and the twelve corner coordinates.
    bool Save(VzStream& s) const override;
    // The corner count is not stored: three when corners 3 and 4 are equal, else four.
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // Every shown edge as one open run; a filled face also gives its outline as one filled run.
    void Draw(VzDrawBuffer& buffer) override;
    // Extents of the corners in x and y.
    void Update() override;
    // A window around the face, a crossing box meeting its outline (hidden edges included), or a click
    // inside it when the selection settings pick polygons by their inside.
    bool HitTest(const CGeLine& pick, int crossing, int pickMode) override;
    // End points only: the corner nearest the cursor, measured in space (the cursor at z = 0).
    bool Snap(VzSnapRequest& request) override;
    size_t GetGeomSize() const override { return kGeomSize; }
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    // Grips 0..2 at corners 1..3, grip 3 at corner 4 of a four-corner face.
    bool GetGrip(int index, VzGrip& out) const override;
    // Moves the corner's x and y; on a three-corner face corner 4 follows corner 3.
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    int GetOwnPropRowCount() const override { return count_ == 4 ? 17 : 13; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;

    // ---- the face's own values ----
    // Sets the corners: 3 (the third repeated as the fourth) or 4 of `corners`; false, nothing changed, for
    // another count or a coordinate that is not finite.
    bool SetCorners(const VzFaceCorner* corners, int count);
    const VzFaceCorner& Corner(int index) const { return corners_[static_cast<size_t>(index & 3)]; }
    int CornerCount() const { return static_cast<int>(count_); }
    uint8_t HiddenEdges() const { return hidden_; }
    void SetHiddenEdges(int32_t bits) { hidden_ = static_cast<uint8_t>(bits & kEdgeBits); }

private:
    // The corners in x and y: three or four of them (four for a face not yet filled).
    size_t OutlinePoints(CGePoint* out) const;
    // A coordinate value of property id 6281..6292 (corner (id - 6281) / 3, axis (id - 6281) % 3).
    double& CoordinateOf(int32_t id);
    // Stores a coordinate under the corner-count rules (a third corner's value also goes to corner 4 of a
    // three-corner face); other corners change nothing.
    void PutCoordinate(int32_t id, double value);

    uint8_t hidden_ = 0;
    std::array<VzFaceCorner, 4> corners_{};
    uint64_t count_ = 0;
};
