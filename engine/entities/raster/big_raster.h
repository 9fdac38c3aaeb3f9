#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "database/qy_bri.h"
#include "foundation/geometry/ge_point.h"

class CGePolyline;

// Property ids of the big raster image. Ids 1 and 2 serve only the property rows' texts (the loaded file's
// name without folder and extension; the size in pixels).
enum VzBriProp : int32_t {
    VZ_PROP_BRI_ROW_NAME = 1,
    VZ_PROP_BRI_ROW_SIZE = 2,
    VZ_PROP_BRI_FILENAME = 5601,
    VZ_PROP_BRI_LOADED = 5602,
    VZ_PROP_BRI_WPIX = 5603,
    VZ_PROP_BRI_HPIX = 5604,
    VZ_PROP_BRI_XMIN = 5605,
    VZ_PROP_BRI_YMIN = 5606,
    VZ_PROP_BRI_XMAX = 5607,
    VZ_PROP_BRI_YMAX = 5608,
    VZ_PROP_BRI_WIDTH = 5609,
    VZ_PROP_BRI_HEIGHT = 5610,
    VZ_PROP_BRI_PIXSIZE = 5611,
    VZ_PROP_BRI_BORDER = 5612,
};

// Where LoadFile reports the tiled raster's file progress: an upper layer (the view's progress box)
// registers its receiver here. Reset for tests.
struct VzBriLoadProgress {
    CQyBri::ProgressCallback callback = nullptr;
    intptr_t user = 0;
    void Reset() { *this = VzBriLoadProgress{}; }
};
VzBriLoadProgress& BriLoadProgress();

// The big raster image entity (type 161): a tiled raster file placed in the drawing by the file itself. It
// keeps the file name, the rectangle the image covers and a border flag, loads the file's tiles (on demand,
// see CQyBri) and draws its frame; the view paints the tiles. It is placed by its file, so it is not moved,
// scaled, rotated, mirrored, exploded, copied or edited by grips.
class VzDbBRI : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 8;
    // Longest file name the record reader takes: every name a raster loads from (CQyBri::kMaxFileName).
    static constexpr size_t kMaxFileName = CQyBri::kMaxFileName;

    explicit VzDbBRI(VzDbBlock* owner);
    ~VzDbBRI() override;
    static VzDbBRI* Create(VzDbBlock* block);

    // ---- slots (big_raster.cpp, big_raster_file.cpp, big_raster_props.cpp) ----
    const char16_t* GetTypeName() const override { return u"Big Raster Image"; }
    // Common part, then the file name, the frame and the border byte.
    bool Save(VzStream& s) const override;
    // Common part and the record, then the file is loaded; a file that does not load leaves the saved frame
    // and name and still reads true.
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override { (void)block; return nullptr; }
    // The frame's corners lower-left, upper-left, upper-right, lower-right as one open run.
    void Draw(VzDrawBuffer& buffer) override;
    // Extents are the frame.
    void Update() override;
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // Grips 0..3 at the frame's corners; none can be moved.
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override { (void)index, (void)p; return false; }
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Undo and redo of the border flag.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    // Erasing lets the tiles go; restoring reads them again from the file.
    void ErasedChanged(bool erased) override;

    // ---- the file ----
    // Loads a BRI file (resolved against the drawing's folder when it is not found as given). On success
    // the frame and the file name follow the file; on failure both stay as they were.
    bool LoadFile(std::u16string_view name);
    // LoadFile with the entity's file name; false when it has none.
    bool Reload();
    void FreeTiles() { raster_.Clear(); }
    bool IsLoaded() const { return raster_.loaded; }

    // ---- values ----
    const std::u16string& GetFileName() const { return fileName_; }
    const CGeLine& GetFrame() const { return frame_; }
    // The frame as a closed polyline of four corners.
    void GetFramePolyline(CGePolyline& out) const;
    bool GetBorder() const { return border_; }
    // Stores the flag; a change is reported (event and undo) unless the block is quiet.
    void SetBorder(bool on);
    CQyBri& Raster() { return raster_; }
    const CQyBri& Raster() const { return raster_; }

private:
    CQyBri raster_;
    std::u16string fileName_;
    CGeLine frame_;
    bool border_ = false;
};
