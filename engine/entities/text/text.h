#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

class CQyFont;
class CQyGlyph;
class VzDbTextStyle;
struct VzTextPlace;

// Property ids of the single-line text (5411 is not used).
enum VzTextProp : int32_t {
    kPropTextStyle = 5401,
    kPropTextText = 5402,
    kPropTextDisplayText = 5403,
    kPropTextLength = 5404,
    kPropTextAlign = 5405,
    kPropTextHeight = 5406,
    kPropTextPosX = 5407,
    kPropTextPosY = 5408,
    kPropTextLabelDx = 5409,
    kPropTextLabelDy = 5410,
    kPropTextWidthFactor = 5412,
    kPropTextRotation = 5413,
    kPropTextOblique = 5414,
    kPropTextCharSpacing = 5415,
    kPropTextWidth = 5416,
    kPropTextOriginX = 5417,
    kPropTextOriginY = 5418,
    kPropTextAlignX = 5419,
    kPropTextAlignY = 5420,
    kPropTextUpsideDown = 5421,
    kPropTextBackward = 5422,
};

// The single-line text entity (type 110): one line of characters in the outline or stroke glyphs of a text
// style's font, placed by an insertion point and an alignment, sized by a height and a width factor, turned
// by a rotation, slanted by an oblique angle and optionally mirrored (backward) or flipped (upside down).
// A negative height makes it a label kept at a pixel size by the view; it has no extents of its own.
//
// Files: text.cpp (life cycle, copy, geometry record, display text), text_file.cpp (file record),
// text_layout.cpp (layout, extents), text_draw.cpp (draw, hit test, snap, grips), text_setters.cpp (setters,
// change reports, undo replay), text_props.cpp (property rows and values), text_transform.cpp (move, scale,
// rotate, mirror), text_edit.cpp (explode), text_create.cpp (the block's creators).
class VzDbText : public VzDbEntity {
public:
    // The geometry record: insertion point, origin, alignment point, height, rotation, width factor,
    // oblique, character spacing, the alignment and flags bytes, the text width (104 bytes).
    struct GeomRecord {
        double px, py, ox, oy, ax, ay;
        double height, rotation, widthFactor, oblique, charSpacing;
        uint8_t align, flags;
        double textWidth;
    };
    static_assert(sizeof(GeomRecord) == 104);

    // Characters the text holds; longer texts given to SetText are cut (never inside a surrogate pair).
    static constexpr size_t kMaxChars = 4095;
    // Characters the drawing reader accepts.
    static constexpr size_t kMaxFileChars = 4090;
    // Characters drawn and picked.
    static constexpr size_t kMaxDrawnChars = 500;

    enum Align : uint8_t {
        kAlignLeftBottom = 0,
        kAlignRightTop = 8,
        kAlignAligned = 11,  // baseline from the insertion to the alignment point; the height follows
        kAlignFit = 12,      // the same; the width factor follows
    };
    static constexpr uint8_t kFlagBackward = 2;
    static constexpr uint8_t kFlagUpsideDown = 4;
    // Limits of the setters.
    static constexpr double kMinHeight = -50.0;  // labels: down to 50 pixels
    static constexpr double kMinWidthFactor = 0.05;
    static constexpr double kMaxWidthFactor = 20.0;
    static constexpr double kMaxOblique = 1.2217304763960306;  // 70 degrees
    static constexpr double kMaxCharSpacing = 3.0;
    static constexpr int32_t kMaxLabelOffset = 50;
    static constexpr int kOwnRowCount = 15;
    // Value texts are cut to this many characters.
    static constexpr size_t kMaxPropText = 7999;
    static constexpr size_t kMaxAngleText = 62;

    explicit VzDbText(VzDbBlock* owner);
    ~VzDbText() override;
    static VzDbText* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Text"; }
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // Takes the style of the same name in the target drawing (copied there when missing).
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    void Draw(VzDrawBuffer& buffer) override;
    // Display text, layout (origin, text width, alignment point, and the height or width factor the
    // aligned and fit alignments derive), extents; clears the changed flag.
    void Update() override;
    // Inside: the extents inside the box. Crossing: the character whose cell meets the box (or holds its
    // centre) is found first, then its outlines at a detail fit for the pick decide.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // The insertion point, when insertion points are asked for.
    bool Snap(VzSnapRequest& request) override;
    // Grip 0 the insertion point; 1 the alignment point (aligned, fit) or a rotation grip at the insertion
    // point; 2..9 the corners and side middles of the text's box (other alignments). A label has grip 0 only.
    bool GetGrip(int index, VzGrip& out) const override;
    // 0 moves the text, 1 the alignment point or the rotation; side middles stretch the width or the height,
    // corners scale the height. Ends with Update.
    bool MoveGrip(int index, const CGePoint& p) override;
    // One polyline per glyph contour in the text's block (the text stays); false when none was made.
    bool Explode(int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Undo and redo of every property the setters report.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    // The style is counted as used.
    void CountOwnRecordUses() const override;
    // Transforms (text_transform.cpp): the insertion point, and the alignment point of the aligned and fit
    // alignments, follow; Scale multiplies a positive height by the smaller factor; Mirror flips the text
    // upside down along the mirrored baseline.
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the record as it is: no event, no changed mark.
    bool SetGeom(const void* record, size_t size) override;

    // ---- setters (text_setters.cpp) ----
    // Each refuses a value out of its range (false, nothing changed) and does nothing more for an equal
    // value; otherwise it stores the value, marks the text changed and, unless the block is quiet, reports
    // the change (event and undo).
    // Drops characters below U+0020 and cuts after kMaxChars code units (a pair is never split). The text is
    // marked changed even in a quiet block, so that its display text is rebuilt.
    bool SetText(std::u16string_view text);
    // A style of the text's drawing (null refused). A system-font style cannot draw backward or upside-down
    // text: both flags are cleared first, each reported.
    bool SetStyle(VzDbTextStyle* style);
    // The drawing's style of that name (without regard to case) or of that object id; false when none.
    bool SetStyleByName(std::u16string_view name);
    bool SetStyleById(uint64_t id);
    bool SetAlign(int32_t value);          // 0..8, 11, 12
    bool SetHeight(double value);          // -50 and above; 0 by style; below 0 a label
    bool SetWidthFactor(double value);     // 0 (by style) or 0.05..20
    bool SetRotation(double value);        // any finite angle, kept in [0, 2pi)
    bool SetOblique(double value);         // |value| up to 70 degrees; 0 by style
    bool SetCharSpacing(double value);     // 0..3
    // The insertion point; the origin follows by the same vector. One report per coordinate that changed.
    bool SetPosition(const CGePoint& p);
    bool SetPosX(double x) { return SetPosition(CGePoint{x, position.y}); }
    bool SetPosY(double y) { return SetPosition(CGePoint{position.x, y}); }
    bool SetAlignPoint(const CGePoint& p);
    bool SetAlignX(double x) { return SetAlignPoint(CGePoint{x, alignPoint.y}); }
    bool SetAlignY(double y) { return SetAlignPoint(CGePoint{alignPoint.x, y}); }
    bool SetUpsideDown(bool on);
    bool SetBackward(bool on);
    // Label offsets in pixels, -50..50; marked changed, not reported.
    bool SetLabelOffsetX(int32_t value);
    bool SetLabelOffsetY(int32_t value);
    // After the geometry was changed directly (a transform): marks the text changed and reports, in this
    // order, each of insertion x and y, alignment point x and y, height, width factor and rotation that
    // differs from the snapshot, then the upside-down flag.
    void NotifyGeometryChange(const GeomRecord& before);

    // ---- reading ----
    const std::u16string& Text() const { return text_; }
    const std::u16string& DisplayText() const { return display_; }
    VzDbTextStyle* Style() const { return style_; }
    // The aligned and fit alignments, whose alignment point is an input (and part of the file record).
    bool HasAlignPoint() const { return align == kAlignAligned || align == kAlignFit; }
    bool IsLabel() const { return height < 0.0; }
    bool IsBlank() const { return text_.find_first_not_of(u' ') == std::u16string::npos; }
    // The height, width factor and oblique in effect: the text's own, or the style's where it is 0.
    double EffHeight() const;
    double EffWidthFactor() const;
    double EffOblique() const;
    // Expands the control codes of a text (%%d, %%c, %%p, %%%, %%nnn, %%o/%%u dropped, \U+XXXX, \M+nXXXX).
    static std::u16string ExpandControlCodes(std::u16string_view text);
    // The placement of the first character at the origin with the effective values.
    void FirstPlace(VzTextPlace& place) const;
    // The text's box from the origin: p0 the origin, p1 above it by the height (below when upside down),
    // p2 and p3 the far corners along the text width (leftwards when backward), then the side middles
    // m01, m12, m23, m30.
    struct BoxPoints {
        CGePoint p0, p1, p2, p3, m01, m12, m23, m30;
    };
    BoxPoints GetBoxPoints() const;
    // Whether the style's glyphs are outlines (TrueType faces and fillable vector fonts).
    bool HasOutlineFont() const;

    CGePoint position;     // insertion point
    CGePoint origin;       // start of the baseline (computed)
    CGePoint alignPoint;   // second point (aligned, fit) or computed end of the baseline
    double height = 1.0;
    double rotation = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    double charSpacing = 0.0;
    uint8_t align = 0;
    uint8_t textFlags = 0;
    double textWidth = 0.0;
    int32_t labelDx = 0;
    int32_t labelDy = 0;

    CQyFont* Font() const;

private:
    void Layout();
    void ComputeExtents();
    // Plain stores for the reader and copies: no report, no range check.
    void StoreText(std::u16string_view text);
    void AttachStyle(VzDbTextStyle* style);
    bool StoreFlag(uint8_t bit, int32_t propId, bool on);
    bool StorePoint(CGePoint& slot, const CGePoint& p, bool originFollows);
    bool StoreLabelOffset(int32_t& slot, int32_t value);
    GeomRecord Snapshot() const {
        GeomRecord r;
        GetGeom(&r, sizeof r);
        return r;
    }
    void EndTransform(const GeomRecord& before);
    // The glyph writer's draw flags for the style and the entity's fill; a text known to stand fewer than 15
    // device steps high is drawn unfilled.
    uint32_t GlyphDrawFlags(uint64_t heightSteps, bool sized) const;
    // One grip move (MoveGrip's work before the recompute): `from` is where the grip stood.
    bool ApplyGripMove(int index, const CGePoint& from, const CGePoint& p);

    VzDbTextStyle* style_ = nullptr;  // counted reference
    std::u16string text_;
    std::u16string display_;
};
