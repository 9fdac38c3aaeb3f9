#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "entities/text/mtext_layout.h"
#include "foundation/geometry/ge_point.h"

class CQyGlyph;
class VzDbTextStyle;
struct VzTextPlace;

// Property ids of the multi-line text (5457 is not used). The single-line text's ids of the same meaning
// are answered too (MTextPropAlias).
enum VzMTextProp : int32_t {
    kPropMTextStyle = 5451,
    kPropMTextText = 5452,
    kPropMTextLength = 5453,
    kPropMTextAlign = 5454,
    kPropMTextPosX = 5455,
    kPropMTextPosY = 5456,
    kPropMTextHeight = 5458,
    kPropMTextWidthFactor = 5459,
    kPropMTextRotation = 5460,
    kPropMTextOblique = 5461,
    kPropMTextBlockWidth = 5462,
    kPropMTextBlockHeight = 5463,
    kPropMTextWrapWidth = 5464,
    kPropMTextLineSpacing = 5465,
    kPropMTextCharSpacing = 5466,
    kPropMTextMirror = 5467,
    // Rows only: the number of laid-out characters, and the line spacing as a distance.
    kPropMTextRecordCount = 1,
    kPropMTextLineDistance = 2,
};

// The multi-line text entity (type 122): a text with inline format codes laid out by its VzMText part
// (wrapped at a width, aligned about the insertion point by one of nine alignments, mirrored on request)
// and turned by a rotation. Every Update lays the text out again; drawing, extents, picking, grips and
// explode read the laid-out character records.
//
// Files: mtext.cpp (life cycle, copy, geometry record, placement of records, extents),
// mtext_file.cpp (file record), mtext_draw.cpp (draw, per-record outlines, hit test, grips),
// mtext_setters.cpp (setters, change reports, undo replay), mtext_props.cpp (property rows, values, texts),
// mtext_transform.cpp (move, scale, rotate, mirror), mtext_edit.cpp (explode),
// mtext_create.cpp (the block's creators).
class VzDbMText : public VzDbEntity, public VzMText {
public:
    static constexpr int kOwnRowCount = 18;
    // Limits of the setters.
    static constexpr double kMinWidthFactor = 0.05;
    static constexpr double kMaxWidthFactor = 20.0;
    static constexpr double kMaxOblique = 1.2217304763960306;  // 70 degrees
    static constexpr double kMinLineSpacing = 0.25;
    static constexpr double kMaxLineSpacing = 4.0;
    static constexpr double kMaxCharSpacing = 3.0;

    // The geometry record: insertion point, height, rotation, width factor, oblique, the alignment and mirror
    // bytes, wrap width, line spacing, character spacing, rotation cosine and sine (96 bytes).
    struct GeomRecord {
        double px, py, height, rotation, widthFactor, oblique;
        uint8_t align, mirror;
        double wrapWidth, lineSpacing, charSpacing, cosine, sine;
    };
    static_assert(sizeof(GeomRecord) == 96);

    explicit VzDbMText(VzDbBlock* owner);
    ~VzDbMText() override;
    static VzDbMText* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"MText"; }
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // Takes the style of the same name in the target drawing (copied there when missing).
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // Every record's outline (BuildLineOutline), one draw part per record while an export collects parts.
    void Draw(VzDrawBuffer& buffer) override;
    // Lays the text out, sets kEntClosed for an outline font drawn hollow, and takes the extents from the
    // glyph boxes (a text without visible characters keeps its box); clears the changed flag.
    void Update() override;
    // Inside: the extents inside the box. Crossing: a record's outline crosses the box (with `interior`, a
    // box inside a character's cell counts when the outline, drawn finer, crosses it or holds its centre).
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the record as it is: no event, no changed mark.
    bool SetGeom(const void* record, size_t size) override;
    // 0 the insertion point, 1 the rotation grip, 2..5 the frame corners (only with a wrap width).
    bool GetGrip(int index, VzGrip& out) const override;
    // 0 moves the text, 1 turns it, 2..5 set the wrap width from the corner's distance across the text.
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    // The insertion point is scaled; height and wrap width take |fx| (the smaller factor when they differ).
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // Mirrors the insertion point and the direction, and toggles the mirror flag.
    void Mirror(double x1, double y1, double x2, double y2) override;
    // One polyline per glyph contour of every visible character.
    bool Explode(int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    void CountOwnRecordUses() const override;

    // ---- setters (mtext_setters.cpp): a value out of range is refused (false) and nothing changes; a
    // changed value is reported (event and undo) unless the block is quiet ----
    bool SetText(std::u16string_view text);
    bool SetStyle(VzDbTextStyle* style);
    bool SetStyleByName(std::u16string_view name);
    bool SetStyleById(uint64_t id);
    bool SetAlign(int32_t value);                // 0..8
    bool SetPosX(double x) { return SetPosition(CGePoint{x, position.y}); }
    bool SetPosY(double y) { return SetPosition(CGePoint{position.x, y}); }
    bool SetPosition(const CGePoint& p);
    bool SetCharHeight(double value);            // at least 0 (0: the style's)
    bool SetWidthFactor(double value);           // 0 or 0.05..20
    bool SetRotation(double value);              // normalised to [0, 2pi)
    bool SetOblique(double value);               // |value| <= 70 degrees
    bool SetWrapWidth(double value);             // at least 0
    bool SetLineSpacing(double value);           // 0.25..4
    bool SetCharSpacing(double value);           // 0..3
    bool SetMirror(bool on);
    // After a transform or grip move changed the geometry directly: marks the text changed and reports
    // insertion x and y, height, wrap width and rotation that differ from the snapshot.
    void NotifyGeometryChange(const GeomRecord& before);

    // ---- the records in the drawing ----
    // The origin of record `index` in drawing coordinates (rotation and insertion point applied).
    CGePoint RecordOrigin(const VzMTextChar& r) const;
    // The glyph placement of a record: its origin, height, width factor, oblique, the rotation and mirror.
    void RecordPlace(const VzMTextChar& r, VzTextPlace& place) const;
    // Writes one record's display geometry into the buffer and its colour into `color` (when given): a bar
    // as a segment, a character's outline, its overline and underline. False, writing nothing, past the
    // last record, or outside box mode for a record with a font and no positive height.
    bool BuildLineOutline(size_t index, VzDrawBuffer& buffer, int16_t* color = nullptr) const;
    // The frame corners (lower left, upper left, upper right, lower right) of a text with a wrap width.
    bool FrameCorners(CGePoint corners[4]) const;

    VzDbTextStyle* Style() const { return textStyle; }
    // Whether the style's font has closed outlines (TrueType, or a filled vector font).
    bool HasOutlineFont() const;

    CGePoint position;
    double rotCos = 1.0;
    double rotSin = 0.0;

private:
    GeomRecord Snapshot() const;
    void EndTransform(const GeomRecord& before);
    void AttachStyle(VzDbTextStyle* style);
    void StoreRotation(double value);
    bool StoreLayoutDouble(double& slot, int32_t propId, double value);
};
