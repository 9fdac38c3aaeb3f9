#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/item_list.h"

// The entity type of the points array.
inline constexpr int16_t kEntTypePtArray = 304;

// Property ids of the points array.
enum VzPtArrayProp : int32_t {
    kPropPtArrPath = 5112,
    kPropPtArrFileName = 5113,
    kPropPtArrLoaded = 5115,
    kPropPtArrCount = 5116,
    kPropPtArrVisible = 5117,
    kPropPtArrTextLimit = 5118,
    kPropPtArrLimit10 = 5119,
    kPropPtArrLimit100 = 5120,
};

// Told of a points file being read: once with 0 before the first point, then after every 1,000 points
// with the number read so far.
using VzPointsReadProgress = std::function<void(uint64_t pointsRead)>;

// The points array (type 304): a large set of survey points (x, y, z) shown from a text file. The drawing
// keeps only the file's path, the display settings and the last extents; the points are read from the file
// again whenever the drawing is opened. The view draws the points itself (thinned when zoomed out, labelled
// with their z when zoomed in) and picks them through the grid of the point list. The entity cannot be
// moved, turned, scaled, gripped or snapped to.
//
// Files: pt_array.cpp (copy, extents, picking), pt_array_file.cpp (drawing record, points file),
// pt_array_props.cpp (rows and properties).
class VzDbPtArray : public VzDbEntity {
public:
    // Longest path kept (the record's reader accepts no more).
    static constexpr size_t kMaxPathChars = 255;
    static constexpr int kOwnRowCount = 9;
    // The progress is told after every so many points.
    static constexpr uint64_t kProgressStep = 1000;
    // Most points a file may give (some 600 MB held); a file with more is refused.
    static constexpr uint64_t kMaxFilePoints = 10'000'000;

    explicit VzDbPtArray(VzDbBlock* owner);
    static VzDbPtArray* Create(VzDbBlock* owner) { return new VzDbPtArray(owner); }

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Points array"; }
    bool Save(VzStream& s) const override;
    // The path, settings and extents; the points are not read (the drawing's reader reloads them).
    bool Load(VzStream& s) override;
    // The copy has the path, point mode and size, and is not loaded.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // When loaded, the extents of the points.
    void Update() override;
    // A window around the points, or (crossing) a point within the square of the box's width about its
    // centre.
    bool HitTest(const CGeLine& pick, int crossing, int pickMode) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Freshly read from a drawing: the points are read again from the stored file (looked for beside the
    // drawing too); a file that is missing leaves the entity not loaded with its stored extents.
    bool StandsAfterLoad() override;

    // ---- the points file ----
    // Reads the points of a text file (empty path: the stored one). Every line gives the point of its first
    // three numbers; a number is a run of the characters '-', '.' and '0' to '9', every other character
    // separates. On success the path is stored, the entity loaded and its extents those of the points; the
    // answer is whether the grid index could be built too (not for points on one line, nor for extents
    // under three cells either way). A file that does not open, holds no point or more than `maxPoints`
    // points, or a path longer than kMaxPathChars, gives false and leaves the entity as it was.
    bool LoadFile(std::u16string_view path, const VzPointsReadProgress& progress = {},
                  uint64_t maxPoints = kMaxFilePoints);

    // ---- values ----
    const std::u16string& Path() const { return path_; }
    bool IsLoaded() const { return loaded_; }
    // Files read with points since construction: a caller compares it before and after LoadFile to know
    // whether the file gave points (LoadFile's answer also says whether the grid was built).
    uint64_t ReadCount() const { return reads_; }
    const VzPointList& Points() const { return points_; }
    uint64_t PointCount() const { return points_.count; }
    bool HasGrid() const { return points_.cells != nullptr; }
    int32_t PointMode() const { return pointMode_; }
    double PointSize() const { return pointSize_; }
    void SetPointMode(int32_t mode) { pointMode_ = static_cast<int16_t>(mode); }
    void SetPointSize(double size);
    double TextViewLimit() const { return textLimit_; }
    double ViewLimit10() const { return limit10_; }
    double ViewLimit100() const { return limit100_; }
    // Refused (false) when negative or not finite.
    bool SetTextViewLimit(double value);
    // Negative values are ignored; 0 always taken; a positive 1/10 limit only below a positive 1/100 limit,
    // a positive 1/100 limit only above the 1/10 limit. True when stored.
    bool SetViewLimit10(double value);
    bool SetViewLimit100(double value);
    int32_t VisibleCount() const { return visibleCount_; }
    // The view's count of the points it drew last.
    void SetVisibleCount(int32_t n) { visibleCount_ = n; }

private:
    std::u16string path_;
    bool loaded_ = false;
    int32_t pointMode_ = 0;
    double pointSize_ = 1.0;
    double textLimit_ = 0.0;
    double limit10_ = 0.0;
    double limit100_ = 0.0;
    VzPointList points_;
    int32_t visibleCount_ = 0;
    uint64_t reads_ = 0;
};
