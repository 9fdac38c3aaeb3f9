#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/barcode/barcode.h"
#include "foundation/geometry/ge_point.h"

class CQyFont;
class VzDbTextStyle;

// Property ids of the barcode.
enum VzBarcodeProp : int32_t {
    VZ_PROP_BARC_XCEN = 5751,
    VZ_PROP_BARC_YCEN = 5752,
    VZ_PROP_BARC_WIDTH = 5753,
    VZ_PROP_BARC_HEIGHT = 5754,
    VZ_PROP_BARC_ROTATION = 5755,
    VZ_PROP_BARC_TYPE = 5756,
    VZ_PROP_BARC_CODE = 5757,
    VZ_PROP_BARC_CHECKSUM = 5758,
    VZ_PROP_BARC_NCHARS = 5759,
    VZ_PROP_BARC_NUBITS = 5760,
    VZ_PROP_BARC_NARSIZE = 5761,
    VZ_PROP_BARC_WIDERATIO = 5762,
    VZ_PROP_BARC_QZONE = 5763,
    VZ_PROP_BARC_OFFSET = 5764,
    VZ_PROP_BARC_INVERT = 5765,
    VZ_PROP_BARC_SHOWTEXT = 5766,
    VZ_PROP_BARC_TEXTSTYLE = 5767,
    VZ_PROP_BARC_TEXTHEIGHT = 5768,
    VZ_PROP_BARC_TEXT_W = 5769,
    VZ_PROP_BARC_TEXT_CSPACE = 5770,
    VZ_PROP_BARC_TEXT_ALIGN = 5771,
    VZ_PROP_BARC_ECLEVEL = 5773,
    VZ_PROP_BARC_MASKPAT = 5774,
    VZ_PROP_BARC_DATATYPE = 5775,
    VZ_PROP_BARC_SIZE = 5776,
    VZ_PROP_BARC_NBARS = 5777,
    VZ_PROP_BARC_NROWS = 5778,
};

// The display name of a symbology in the barcode type table ("Code 39", "QR-code" ...); empty for a code
// that is not in it.
std::u16string_view BarcodeTypeName(int64_t code);

// The barcode's placement as its geometry record holds it: five doubles, 40 bytes.
struct VzBarcodeGeom {
    double cx = 0.0;
    double cy = 0.0;
    double width = 1.0;
    double height = 1.0;
    double rotation = 0.0;
};

// The barcode entity (type 150): a linear or two-dimensional barcode symbol in a rectangle given by its
// centre, width, height and rotation (about the centre), with an optional human-readable line of text under
// linear symbols. The encoder (CGeBarcode, its second base) holds the symbology settings, the code text and
// the polygons of the last encoding; Update sizes and re-encodes the symbol, Draw hands its polygons over.
// Two-dimensional symbols are square (a rectangular Data Matrix takes the height its symbol needs).
class VzDbBarcode : public VzDbEntity, public CGeBarcode {
public:
    static constexpr size_t kGeomSize = 40;
    static constexpr double kMinSize = 1e-5;
    static constexpr size_t kMaxCodeChars = 4080;

    explicit VzDbBarcode(VzDbBlock* owner);
    ~VzDbBarcode() override;
    static VzDbBarcode* Create(VzDbBlock* block);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Barcode"; }
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    // Settings, code text, placement, text settings and style; the polygons follow at the next Update.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The target drawing's style of the same name (copied there when missing).
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // The symbol's polygons (one filled group while the drawing draws solid barcodes or the entity is
    // filled) and, for linear symbols, the human-readable text.
    void Draw(VzDrawBuffer& buffer) override;
    // Sizes the symbol, encodes it, sets the extents (the rotated rectangle) and the text anchors.
    void Update() override;
    // Inside: the extents inside the box. Crossing: a drawn run meets the box.
    bool HitTest(const CGeLine& pick, int crossing, int pickMode) override;
    size_t GetGeomSize() const override { return kGeomSize; }
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    // 0 the centre, 1 the rotation handle at the centre, 2..9 the corners and edge middles.
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    // Centre scaled about the base; sizes by the smaller factor.
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // A barcode is never mirrored.
    void Mirror(double, double, double, double) override {}
    // One closed polyline per polygon of the symbol (the barcode stays).
    bool Explode(int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override;
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    void CountOwnRecordUses() const override;

    // ---- setters (barcode_entity_setters.cpp): an equal or refused value changes nothing; otherwise the
    // value is stored, the entity marked changed and, unless the block is quiet, the change reported ----
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    void SetCenter(const CGePoint& p);
    // Above 1e-5. Two-dimensional symbols keep their proportions (the other size follows).
    bool SetWidth(double w);
    bool SetHeight(double h);
    // Brought into [0, 2pi).
    void SetRotation(double angle);
    // Codes of the barcode type table.
    bool SetType(int64_t code);
    // Control characters are dropped, at most 4080 characters are kept.
    void SetCode(std::u16string_view text);
    bool SetWideRatio(double r);
    bool SetQuietZone(double q);
    bool SetOffset(double d);
    void SetInvert(bool on);
    // True hides the human-readable text.
    void SetShowText(bool hidden);
    bool SetTextStyle(VzDbTextStyle* style);
    bool SetTextStyleByName(std::u16string_view name);
    bool SetTextStyleBySerial(uint64_t serial);
    bool SetTextHeight(double ratio);       // 0.1..0.5 of the height
    bool SetTextWidthFactor(double factor); // 0.2..3
    bool SetTextCharSpacing(double spacing);// 0..2
    bool SetTextAlign(int32_t align);       // 0 left, 1 centre, 2 right
    bool SetEcLevel(int64_t level);
    // Centre, sizes (each when above 1e-5) and rotation in one change.
    void SetPlacement(const CGePoint& centre, double width, double height, double rotation);

    // ---- reading ----
    CGePoint Center() const { return {geom_.cx, geom_.cy}; }
    double Width() const { return geom_.width; }
    double Height() const { return geom_.height; }
    double Rotation() const { return geom_.rotation; }
    bool TextHidden() const { return textHidden_ != 0; }
    VzDbTextStyle* TextStyle() const { return style_; }
    double TextHeightRatio() const { return textHeight_; }
    double TextWidthFactor() const { return textWidth_; }
    double TextCharSpacing() const { return charSpacing_; }
    int32_t TextAlign() const { return textAlign_; }
    const CGePoint* TextAnchors() const { return anchors_; }
    // The rectangle's lower-left corner, rotated with the barcode.
    CGePoint GetLowerLeft() const;
    // The corners and edge middles in the order of grips 2 to 9.
    void GetOutlinePoints(CGePoint out[8]) const;
    // The rotated rectangle as one closed run: lower-left, upper-left, upper-right, lower-right.
    void DrawOutline(VzDrawBuffer& buffer) const;
    CQyFont* Font() const;
    // How far EAN guard bars reach below the other bars: the gap and half the human-readable text's height
    // of a linear symbol whose text is shown, else 0.
    double TextBandDepth() const;

private:
    void NotifyPlacementChange(const VzBarcodeGeom& before);
    bool StoreDouble(double& slot, int32_t propId, double value);
    void AttachStyle(VzDbTextStyle* style);
    // The human-readable text's polygons, placed, into the list.
    void BuildTextPolygons(PolygonList& out, const VzDrawBuffer& buffer) const;
    CGePoint Along(const CGePoint& from, double distance) const;

    VzBarcodeGeom geom_;
    uint8_t textHidden_ = 0;
    VzDbTextStyle* style_ = nullptr;  // counted reference
    double textHeight_ = 0.2;
    double textWidth_ = 1.0;
    double charSpacing_ = 0.0;
    int32_t textAlign_ = 1;
    CGePoint anchors_[5];
};
