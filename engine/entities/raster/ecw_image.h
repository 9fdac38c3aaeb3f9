#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "entities/raster/ecw_reader.h"
#include "foundation/geometry/ge_point.h"

// Property ids of the ECW image.
enum VzEcwProp : int32_t {
    VZ_PROP_ECW_FILENAME = 5581,
    VZ_PROP_ECW_OPEN = 5582,
    VZ_PROP_ECW_WPIX = 5583,
    VZ_PROP_ECW_HPIX = 5584,
    VZ_PROP_ECW_NBANDS = 5585,
    VZ_PROP_ECW_XMIN = 5586,
    VZ_PROP_ECW_YMIN = 5587,
    VZ_PROP_ECW_XMAX = 5588,
    VZ_PROP_ECW_YMAX = 5589,
    VZ_PROP_ECW_WIDTH = 5590,
    VZ_PROP_ECW_HEIGHT = 5591,
    VZ_PROP_ECW_SCALEX = 5592,
    VZ_PROP_ECW_SCALEY = 5593,
    VZ_PROP_ECW_BORDER = 5594,
};

// A georeferenced ECW or JPEG 2000 image (type 121). The picture stays in its file and is decoded by the
// ECW reader library for each paint; the entity keeps the library's open view of the file, the file's
// information and the rectangle the image covers. It is placed by its file: it cannot be moved, scaled,
// rotated, mirrored, exploded, copied or edited by grips. Without the library the view stays closed and the
// entity keeps the rectangle its record gives.
class VzDbEcw : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 9;
    static constexpr size_t kMaxFileName = 255;
    // Row ids of the two text-only rows (file title and size in cells).
    static constexpr int32_t kRowName = 1;
    static constexpr int32_t kRowSize = 2;

    // Empty name, origin (0, 0), size 1 x 1, border on, no view.
    explicit VzDbEcw(VzDbBlock* owner);
    // Closes the file view.
    ~VzDbEcw() override;
    static VzDbEcw* Create(VzDbBlock* block) { return new VzDbEcw(block); }

    // ---- slots (ecw_image.cpp, ecw_image_file.cpp, ecw_image_props.cpp) ----
    const char16_t* GetTypeName() const override { return u"ECW image"; }
    // Common part, file name, x0, y0, width, height, border byte.
    bool Save(VzStream& s) const override;
    // Reads the record and opens the file: a file that opens places the image by its georeference, one
    // that does not keeps the saved rectangle. True unless the record is damaged.
    bool Load(VzStream& s) override;
    // Not copied: null.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The frame as one open run of its four corners.
    void Draw(VzDrawBuffer& buffer) override;
    // Extents of the frame; clears the changed flag.
    void Update() override;
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // Grips 0-3 at the corners; none can be moved.
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Undo and redo of the border flag.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // Takes `view` (from OpenEcwView) or, when null, opens the file; reads the file's information and places
    // the image by its georeference. False when no view could be had (nothing changed) or the library gave
    // no information (the view is kept, to be closed with the entity).
    bool Open(std::u16string_view fileName, void* view);
    // Stores the flag; reports a change of it (5594).
    void SetBorder(bool on);

    // ---- reading ----
    bool IsOpen() const { return view_ != nullptr; }
    void* View() const { return view_; }
    const std::u16string& GetFileName() const { return fileName_; }
    const VzEcwFileInfo& Info() const { return info_; }
    double X0() const { return x0_; }
    double Y0() const { return y0_; }
    double GetWidth() const { return width_; }
    double GetHeight() const { return height_; }
    bool HasBorder() const { return border_; }
    // Drawing units per cell; 0 while the file's size is not known.
    double GetPixelSizeX() const { return info_.width ? width_ / info_.width : 0.0; }
    double GetPixelSizeY() const { return info_.height ? height_ / info_.height : 0.0; }
    // (x0, y0, x0 + width, y0 + height).
    CGeLine GetFrame() const { return CGeLine{x0_, y0_, x0_ + width_, y0_ + height_}; }
    // The corners and the middles of the edges from (x0, y0): up the left edge, along the top, down the
    // right edge and back along the bottom.
    std::array<CGePoint, 8> GetOutlinePoints() const;

private:
    void* view_ = nullptr;
    std::u16string fileName_;
    double x0_ = 0.0;
    double y0_ = 0.0;
    double width_ = 1.0;
    double height_ = 1.0;
    bool border_ = true;
    VzEcwFileInfo info_;
};
