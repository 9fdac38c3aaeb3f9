#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/entity.h"
#include "database/qy_bri.h"
#include "tin/qy_tin.h"

// Property ids of the TIN entity.
enum VzTinProp : int32_t {
    kPropTinName = 7001, kPropTinDescr = 7002, kPropTinFileName = 7003, kPropTinPtypeCount = 7004,
    kPropTinPointCount = 7005, kPropTinTriangleCount = 7006, kPropTinBoundaryCount = 7007,
    kPropTinIsolineCount = 7008, kPropTinHasFill = 7009, kPropTinImagesFolder = 7010,
    kPropTinXmin = 7020, kPropTinXmax = 7021, kPropTinYmin = 7022, kPropTinYmax = 7023, kPropTinZmin = 7024,
    kPropTinZmax = 7025, kPropTinDx = 7026, kPropTinDy = 7027, kPropTinDz = 7028,
    kPropTinIsoBase = 7031, kPropTinIsoStep = 7032, kPropTinIsoBold = 7033, kPropTinIsoSmooth = 7034,
    kPropTinFillDz = 7041, kPropTinFillCell = 7043, kPropTinFillWidth = 7044, kPropTinFillHeight = 7045,
    kPropTinViewPoints = 7051, kPropTinViewPointNames = 7052, kPropTinViewPointNumbers = 7053,
    kPropTinViewPointZ = 7054, kPropTinViewTriangles = 7055, kPropTinViewFill = 7056,
    kPropTinViewTriangleNumbers = 7058, kPropTinViewFlow = 7059, kPropTinViewBoundary = 7060,
    kPropTinViewBoundaryNumbers = 7061, kPropTinViewIsolines = 7062, kPropTinViewIsolineZ = 7063,
    kPropTinViewGrid = 7064, kPropTinViewTrackZ = 7065,
    kPropTinColFirst = 7071, kPropTinColLast = 7081,
    kPropTinHeaderFirst = 7091, kPropTinHeaderLast = 7097,
};

// The display switch a view property id stands for; -1 for any other id.
int TinSwitchOfProp(int32_t id);
// The colour slot a colour property id (7071..7081) stands for; -1 for any other id.
int TinColourOfProp(int32_t id);

// The TIN entity (type 142): a triangulated surface (CQyTIN, its second base) placed in a block. The
// drawing file holds the surface's whole binary record after the common entity part; the view draws the
// surface itself (render_tin.cpp). Moving, turning, scaling and mirroring move the points and isolines and
// recompute the triangles' planes.
//
// Files: tin_entity.cpp (construction, record, copy, extents, picking, transforms), tin_entity_props.cpp
// (rows and properties).
class VzDbTIN : public VzDbEntity, public CQyTIN {
public:
    static constexpr int kOwnRowCount = 23;

    explicit VzDbTIN(VzDbBlock* owner);
    static VzDbTIN* Create(VzDbBlock* owner) { return new VzDbTIN(owner); }

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"TIN"; }
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    // The surface's own .tin file writer and reader stay reachable beside the entity record's.
    using CQyTIN::Load;
    using CQyTIN::Save;
    // The whole surface with its settings, boundary and isolines.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The surface's x/y extents; the cached counts refreshed.
    void Update() override;
    // Only a pick inside (pickMode set): without triangles a point strictly inside the box or a boundary edge
    // meeting it; with triangles a triangle holding the box's centre.
    bool HitTest(const CGeLine& pick, int crossing, int pickMode) override;
    // The whole record, so that undo of a transform gives the surface back exactly.
    std::vector<uint8_t> TakeGeometrySnapshot() const override;
    bool PutGeometrySnapshot(const std::vector<uint8_t>& bytes) override;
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

    // Appends points at z 0 of the current point type; returns how many were added.
    size_t AddPointsXy(const std::vector<CGePoint>& xy);
    // Counts as the entity last saw them (refreshed by the extents slot, loading, copying and AddPointsXy).
    int64_t CachedPointCount() const { return cachedPoints_; }
    int64_t CachedTriangleCount() const { return cachedTriangles_; }

    // The fill Z step: 0 means a 256th of the Z range; taken when above 0 and at most half the range.
    bool SetZStep(double step);
    // The fill cell size: taken when above 0 and at most a hundredth of the smaller side.
    bool SetFillCellSize(double size);

    // The colour-fill raster, rendered by the colour fill over the surface's extents and kept in a file of
    // its own beside the drawing (GetBriFileName). The changed flag makes the next save of the drawing
    // write the raster file again.
    CQyBri fillRaster;
    bool fillRasterChanged = false;
    bool HasFillRaster() const { return !fillRaster.IsEmpty(); }
    // Removes the colour fill: the raster emptied (the next save writes the empty raster over the file).
    void ClearFillRaster();
    // After a scale, rotation or mirror: the raster no longer fits the surface and is dropped.
    void DropFillRaster();
    // The raster file of this entity for a drawing file stream: the stream file's folder and title, "_TIN",
    // the entity's id and ".bri". False for a stream without a file (memory streams).
    bool GetBriFileName(const VzStream& s, std::u16string& out) const;

    // The record written into `out`; false when it could not be written.
    bool WriteRecordBytes(std::vector<uint8_t>& out) const;
    bool ReadRecordBytes(const std::vector<uint8_t>& bytes);

private:
    // Applies `f` to every point and isoline vertex, then recomputes the triangles and marks the extents.
    template <class F>
    void TransformAll(F f);
    void RefreshCounts();

    int64_t cachedPoints_ = 0;
    int64_t cachedTriangles_ = 0;
};

// The current TIN of a block while it is a live TIN entity listed in it; null otherwise (also for a null
// block).
VzDbTIN* BlockCurrentTin(VzDbBlock* block);
