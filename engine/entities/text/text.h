#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

class CQyFont;
class VzDbTextStyle;
struct VzTextPlace;

// The single-line text entity (type 110): one line of characters in the outline or stroke glyphs of a text
// style's font, placed by an insertion point and an alignment, sized by a height and a width factor, turned
// by a rotation, slanted by an oblique angle and optionally mirrored (backward) or flipped (upside down).
// A negative height makes it a label kept at a pixel size by the view; it has no extents of its own.
//
// Files: text.cpp (life cycle, copy, geometry record, display text), text_file.cpp (file record),
// text_layout.cpp (layout, extents, draw, hit test), text_transform.cpp (move, scale, rotate, mirror),
// text_create.cpp (the block's creators).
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
    // Inside: the extents inside the box. Crossing: a character cell meets the box or holds its centre.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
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

    // ---- plain setters: store and mark changed, no event (file reading, creators, copies) ----
    // Drops characters below U+0020 and cuts after kMaxChars code units (a pair is never split).
    void SetText(std::u16string_view text);
    void SetStyle(VzDbTextStyle* style);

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
    // Expands the control codes of a text (%%d, %%c, %%p, %%%, %%nnn, %%o/%%u dropped, \U+XXXX).
    static std::u16string ExpandControlCodes(std::u16string_view text);
    // The placement of the first character at the origin with the effective values.
    void FirstPlace(VzTextPlace& place) const;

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

private:
    CQyFont* Font() const;
    void Layout();
    void ComputeExtents();

    VzDbTextStyle* style_ = nullptr;  // counted reference
    std::u16string text_;
    std::u16string display_;
};
