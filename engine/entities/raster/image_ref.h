#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

class CQyDib;
class VzDbImage;
struct VzImageSizeState;

// Property ids of the placed image.
enum VzImageRefProp : int32_t {
    VZ_PROP_IMGREF_SIZEROW = 1,  // the size row of the property window (text only)
    VZ_PROP_IMGREF_NAME = 5551,
    VZ_PROP_IMGREF_XCEN = 5552,
    VZ_PROP_IMGREF_YCEN = 5553,
    VZ_PROP_IMGREF_WIDTH = 5554,
    VZ_PROP_IMGREF_HEIGHT = 5555,
    VZ_PROP_IMGREF_WPIX = 5556,
    VZ_PROP_IMGREF_HPIX = 5557,
    VZ_PROP_IMGREF_SCALE = 5558,
    VZ_PROP_IMGREF_SCALEX = 5560,
    VZ_PROP_IMGREF_SCALEY = 5561,
    VZ_PROP_IMGREF_SQPIX = 5562,
    VZ_PROP_IMGREF_ANGLE = 5564,
    VZ_PROP_IMGREF_BORDER = 5565,
    VZ_PROP_IMGREF_TRANSP = 5566,
    VZ_PROP_IMGREF_TRCOLOR = 5567,
    VZ_PROP_IMGREF_TRALPHA = 5568,
    VZ_PROP_IMGREF_GREY = 5569,
    VZ_PROP_IMGREF_FLIPHOR = 5570,
    VZ_PROP_IMGREF_FLIPVER = 5571,
    VZ_PROP_IMGREF_PATH = 5573,  // text only
    VZ_PROP_IMGREF_PIXX = 5574,
    VZ_PROP_IMGREF_PIXY = 5575,
    VZ_PROP_IMGREF_PIXVAL = 5576,
    VZ_PROP_IMGREF_PIXGREY = 5577,
    VZ_PROP_IMGREF_UNSCALED = 5578,
    VZ_PROP_IMGREF_UNSSCALE = 5579,
    VZ_PROP_IMGREF_UNSALIGN = 5580,
};

// The placement a geometry record (slots 11 and 12) and an undo snapshot hold: centre, size, rotation and
// the vertical flip a mirror toggles. 41 bytes in the record.
struct VzImageRefGeom {
    double cx = 0.0;
    double cy = 0.0;
    double width = 1.0;
    double height = 1.0;
    double angle = 0.0;
    uint8_t flipVertical = 0;
};

// Process-wide state of placed images, with a reset for tests.
struct VzImageRefState {
    // Drawing units per screen pixel of the last view that drew: the size of unscaled placements. 0 until a
    // view sets it.
    double unitsPerPixel = 0.0;
    void Reset() { *this = VzImageRefState{}; }
};
VzImageRefState& ImageRefState();

// A raster picture of the drawing's image table placed in a block (type 115): a rotated rectangle showing
// the record's picture with display options (border, transparency, grey levels, mirroring, a resampled pixel
// size); an unscaled placement that shows the picture at a fixed screen size about a point; or a placeholder
// for a host-drawn image known by a number.
//
// The picture is held once, by the record. The entity draws the record's picture itself unless an option
// makes a different picture (grey levels, mirroring, resampling): only then it owns a working picture, built
// when those options or the record's picture change, never when the placement moves, scales or rotates.
// The rotation is applied when the picture is drawn, so turning a placement never copies pixels.
class VzDbImageRef : public VzDbEntity {
public:
    static constexpr size_t kGeomSize = 41;
    static constexpr int kPlacementRows = 20;
    static constexpr int kUnscaledRows = 10;
    static constexpr int32_t kMaxResampleMethod = 5;
    static constexpr int32_t kDefaultResampleMethod = 3;  // bicubic
    static constexpr int32_t kMinResizePixels = 5;
    static constexpr int32_t kPlaceIdVersion = 149;       // first file version with the place id
    static constexpr int32_t kOptionsVersion = 100;       // first with the display options and a centre point
    static constexpr int32_t kAngleVersion = 44;          // first with the angle
    static constexpr int32_t kUnscaledVersion = 150;      // first with the unscaled placement

    explicit VzDbImageRef(VzDbBlock* owner);
    ~VzDbImageRef() override;
    static VzDbImageRef* Create(VzDbBlock* block) { return new VzDbImageRef(block); }

    // ---- slots (image_ref.cpp, image_ref_file.cpp, image_ref_draw.cpp, image_ref_grips.cpp,
    //      image_ref_props.cpp) ----
    const char16_t* GetTypeName() const override { return u"Image Ref"; }
    bool Save(VzStream& s) const override;
    // Reads every version; a record id that names no image record fails the record.
    bool Load(VzStream& s) override;
    // A new placed image in the block with the same record, place id and every setting.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // Into another drawing: the record of the same name there, copied into its table when missing.
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // The outline (or, unscaled, the rectangle at the last view's scale) as one closed run, through the
    // buffer's block transforms. The picture itself is drawn by the view from DrawPicture().
    void Draw(VzDrawBuffer& buffer) override;
    // Clears the changed flag, brings the working picture up to date and computes the extents.
    void Update() override;
    bool HitTest(const CGeLine& pick, int crossing, int pointPick) override;
    size_t GetGeomSize() const override { return kGeomSize; }
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    void Spare() override {}
    // The image record it shows counts one use (the image manager's "Refs" and its question on delete).
    void CountOwnRecordUses() const override;
    int GetOwnPropRowCount() const override { return unscaled_ ? kUnscaledRows : kPlacementRows; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Property changes (kind 11) through the setters and resizes (kind 21).
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (image_ref_setters.cpp): each stores, marks the entity changed and reports ----
    bool SetImage(VzDbImage* record);
    bool SetPos(const CGePoint& p);
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    bool SetWidth(double w);   // > 0; square pixels keep the aspect
    bool SetHeight(double h);  // > 0; square pixels keep the aspect
    bool SetSize(double w, double h);  // refused with square pixels
    bool SetScale(double factor);
    bool SetScaleX(double factor);
    bool SetScaleY(double factor);
    bool SetSquarePixels(bool on);
    bool SetAngle(double radians);
    bool SetBorder(bool on);
    bool SetTransparent(int32_t mode);  // 0, 1 or 2
    bool SetTransparentColor(int32_t color);
    bool SetAlpha(int32_t alpha);  // 0..255
    bool SetGrey(bool on);
    bool SetFlipHorizontal(bool on);
    bool SetFlipVertical(bool on);
    bool SetUnscaled(bool on);
    bool SetUnscaledScale(double scale);
    bool SetUnscaledAlign(int32_t code);  // 0..4
    // A placeholder for host image `placeId`: only without a record and with a size above 0. No report.
    bool SetPlace(int32_t placeId, const CGePoint& centre, double width, double height);
    // Resamples the shown picture to columns x rows with the method (0..5); fewer than 5 pixels either way
    // goes back to the picture's own size. Takes the new size when both are above 0. Recorded as one undo
    // record of its own.
    bool Resize(int32_t columns, int32_t rows, int32_t method, double newWidth, double newHeight);
    // A placement whose record's picture came from its file takes that picture's aspect. No report.
    void FitToPicture();
    // One report for each placement value that differs from `before`.
    void NotifyPlacementChange(const VzImageRefGeom& before);

    // ---- reading ----
    VzDbImage* GetImage() const { return image_; }
    int32_t GetPlaceId() const { return placeId_; }
    const VzImageRefGeom& Geom() const { return geom_; }
    CGePoint GetCenter() const { return {geom_.cx, geom_.cy}; }
    double GetWidth() const { return geom_.width; }
    double GetHeight() const { return geom_.height; }
    double GetAngle() const { return geom_.angle; }
    bool HasBorder() const { return border_ != 0; }
    bool HasSquarePixels() const { return squarePixels_ != 0; }
    bool IsUnscaled() const { return unscaled_ != 0; }
    double GetUnscaledScale() const { return unscaledScale_; }
    int32_t GetUnscaledAlign() const { return unscaledAlign_; }
    int32_t GetTransparent() const { return transparent_; }
    int32_t GetTransparentColor() const { return transparentColor_; }
    int32_t GetAlpha() const { return alpha_; }
    bool IsGrey() const { return grey_ != 0; }
    bool IsFlippedHorizontally() const { return flipHorizontal_ != 0; }
    bool IsFlippedVertically() const { return geom_.flipVertical != 0; }
    int32_t GetTargetColumns() const { return targetColumns_; }
    int32_t GetTargetRows() const { return targetRows_; }
    int32_t GetResampleMethod() const { return resampleMethod_; }

    // The picture the view draws: the working picture when an option made one, else the record's own
    // picture (shared, never copied); null without either. The view turns it by GetAngle().
    const CQyDib* DrawPicture() const;
    // Whether the entity owns a working picture (an option needed one).
    bool HasWorkingPicture() const { return working_ != nullptr; }
    // Pixel columns and rows: the target size, else the record picture's own; 0 for a placeholder.
    int32_t PixelColumns() const;
    int32_t PixelRows() const;
    double ScaleX() const;
    double ScaleY() const;

    // ---- outline and pixels (image_ref_draw.cpp, image_ref_picture.cpp) ----
    // The four corners rotated about the centre: lower left, upper left, upper right, lower right.
    std::array<CGePoint, 4> GetOutline() const;
    // The eight grip points (lower-left corner, left middle, upper-left ... bottom middle) and the centre.
    std::array<CGePoint, 9> GetCorners() const;
    // The unscaled rectangle at `unitsPerPixel` drawing units per screen pixel (never rotated).
    CGeLine GetUnscaledRect(double unitsPerPixel) const;
    // A square of the pick tolerance about the point crosses the outline, or the point lies inside it.
    bool OutlineHit(const CGePoint& p) const;
    // Drawing position and colour 0x00BBGGRR of a pixel of the draw picture (rows in storage order).
    bool GetPixel(int32_t column, int32_t row, double* x, double* y, int32_t* color) const;
    // The same with the pixel's grey level.
    bool GetPixelBytes(int32_t column, int32_t row, double* x, double* y, uint8_t* grey) const;
    // The pixel query of the API: GetPixel, or GetPixelBytes with the grey query on; the results (all 0
    // on failure) are kept as the last pixel.
    bool QueryPixel(int32_t column, int32_t row, double* x, double* y, int32_t* value);

private:
    friend bool LoadImageRefRecord(VzDbImageRef& e, VzStream& s);
    friend class VzImageRefCopier;

    // What the working picture was built from: it is rebuilt only when one of these changes.
    struct PictureKey {
        const VzDbImage* image = nullptr;
        uint64_t serial = 0;
        uint8_t grey = 0, flipH = 0, flipV = 0;
        int32_t columns = 0, rows = 0, method = 0;
        bool operator==(const PictureKey&) const = default;
    };
    PictureKey CurrentKey() const;
    // The drawing position of a pixel, written only when both outputs are given.
    void PixelPosition(int32_t column, int32_t row, double* x, double* y) const;
    // Brings the working picture in line with the options (image_ref_picture.cpp).
    void RefreshWorkingPicture();
    // A file older than the display options kept the picture's stretch: turned into a target size.
    void ApplyOldStretch();
    void ComputeExtents();
    // The common rule of the setters: store, mark changed, report; false when unchanged.
    bool StoreInt(int32_t& slot, int32_t propId, int32_t value);
    // Width and height stored together (one change), then reported.
    void StoreSize(double w, double h);
    void ApplySizeState(const VzImageSizeState& state);
    VzImageSizeState SizeState(bool effective) const;

    VzDbImage* image_ = nullptr;  // counted reference
    int32_t placeId_ = 0;
    VzImageRefGeom geom_;
    int32_t targetColumns_ = 0;
    int32_t targetRows_ = 0;
    uint8_t border_ = 1;
    uint8_t reserved_ = 0;
    int32_t transparent_ = 0;
    int32_t transparentColor_ = 0xFFFFFF;
    int32_t alpha_ = 120;
    uint8_t squarePixels_ = 1;
    uint8_t unscaled_ = 0;
    double unscaledScale_ = 1.0;
    int32_t unscaledAlign_ = 0;
    uint8_t grey_ = 0;
    int32_t resampleMethod_ = kDefaultResampleMethod;
    uint8_t flipHorizontal_ = 0;
    bool oldStretchPending_ = false;  // read from a file before the display options

    std::unique_ptr<CQyDib> working_;
    PictureKey builtKey_;
    bool workingFailed_ = false;  // the options could not be applied: the record's picture is shown as it is

    double lastPixelX_ = 0.0;
    double lastPixelY_ = 0.0;
    int32_t lastPixelColor_ = 0;
    uint8_t lastPixelGrey_ = 0;
    uint8_t greyQuery_ = 0;
};

// Block creators of placed images, shaped silently and announced by the block.
// A placement of the record with its lower-left corner at `corner`; null unless width or height > 0. The
// sizes follow the picture's aspect where one is 0, or where the two agree with it within 0.001.
VzDbImageRef* AddImageRefToBlock(VzDbBlock* block, VzDbImage* record, const CGePoint& corner, double width,
                                 double height, bool border);
// An unscaled placement at the point; a scale not above 0 becomes 1, an alignment outside 0..4 stays 0.
VzDbImageRef* AddUnscaledImageRefToBlock(VzDbBlock* block, VzDbImage* record, const CGePoint& point, double scale,
                                         int32_t align, bool border);
// A placeholder for host image `placeId` (not 0) with its lower-left corner at `corner`; null unless both
// sizes are above 0.
VzDbImageRef* AddImagePlaceToBlock(VzDbBlock* block, int32_t placeId, const CGePoint& corner, double width,
                                   double height, bool border);
