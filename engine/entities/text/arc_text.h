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

// Property ids of the text on an arc. The single-line text's ids of the same meaning are accepted too
// (kArcTextAliases in arc_text_props.cpp).
enum VzArcTextProp : int32_t {
    kPropArcTextStyle = 5481,
    kPropArcTextText = 5482,
    kPropArcTextDisplay = 5483,
    kPropArcTextChars = 5484,
    kPropArcTextXCen = 5485,
    kPropArcTextYCen = 5486,
    kPropArcTextRadius = 5487,
    kPropArcTextAngle = 5488,
    kPropArcTextStartAngle = 5489,
    kPropArcTextEndAngle = 5490,
    kPropArcTextClockwise = 5491,
    kPropArcTextHeight = 5492,
    kPropArcTextWidth = 5493,
    kPropArcTextSpacing = 5494,
    kPropArcTextAlign = 5495,
};

// Text on an arc (type 123): one line of characters set one by one along a circle, each upright on it and
// turned so that its baseline is the tangent at the character's middle. Clockwise text stands on the circle
// of the radius with its tops outward; counter-clockwise text hangs from the circle of radius plus height
// with its tops toward the centre, so either way the characters fill the band from the radius to radius plus
// height and read left to right.
//
// Files: arc_text.cpp (life cycle, copy, geometry record, effective values), arc_text_file.cpp (file record),
// arc_text_draw.cpp (placement, extents, draw, hit test, grips), arc_text_setters.cpp (setters, change
// notification, undo replay), arc_text_props.cpp (property rows, values and texts), arc_text_edit.cpp
// (transforms, explode), arc_text_create.cpp (the block's creators).
class VzDbArcText : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 14;
    // Characters the text holds; SetText cuts longer texts (never inside a surrogate pair).
    static constexpr size_t kMaxChars = 2047;
    // Characters the drawing reader accepts. The text is limited to what the reader takes back, so that
    // every drawing the engine writes loads again.
    static constexpr size_t kMaxFileChars = 2047;
    // Characters drawn and picked (the extents and Explode place them all).
    static constexpr size_t kMaxDrawnChars = 500;
    // Radii up to this are refused.
    static constexpr double kMinRadius = 1e-6;
    static constexpr double kMinWidthFactor = 0.05;
    static constexpr double kMaxWidthFactor = 20.0;
    static constexpr double kMaxSpacing = 10.0;

    enum Align : int32_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

    // The geometry record: centre, radius, start angle, height and the clockwise flag (its padding zeroed).
    // The flag belongs to it because a mirror turns it over, and undo of a mirror must give it back.
    struct GeomRecord {
        double cx, cy, radius, angle, height;
        uint8_t clockwise;
    };

    explicit VzDbArcText(VzDbBlock* owner);
    ~VzDbArcText() override;
    static VzDbArcText* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Arc Text"; }
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // Takes the style of the same name in the target drawing (copied there when missing).
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // One draw part per character (the first kMaxDrawnChars), glyph outlines at a detail that follows the
    // character's size on the device.
    void Draw(VzDrawBuffer& buffer) override;
    // Display text, the outline flag 0x10, extents; clears the changed flag.
    void Update() override;
    // Inside: the extents inside the box. Crossing: a character cell meets the box and the glyph's outline
    // crosses it (or, for a filled font, holds the box's centre).
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the record as it is: no event, no changed mark.
    bool SetGeom(const void* record, size_t size) override;
    // 0 the centre, 1 the start point (radius), 2 the start point turning about the centre (angle), 3 the
    // point a height beyond the start point (height).
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    // The centre scaled; radius and height by |factor| (the smaller one when they differ); a height by
    // style becomes the scaled style height. A zero factor changes nothing.
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // The centre and start point mirrored, the running sense turned over: the characters stay in the band
    // along the mirrored arc, turned, never mirrored.
    void Mirror(double x1, double y1, double x2, double y2) override;
    // One polyline per drawn character of a vector font; false on a locked layer or drawing or with a
    // TrueType font.
    bool Explode(int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    void CountOwnRecordUses() const override;

    // ---- setters (arc_text_setters.cpp): an equal value changes nothing (false); refused values change
    // nothing (false). Otherwise the value is stored and, unless the block is quiet, the entity is marked
    // changed and the change reported (event and undo). ----
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    // One report per coordinate that changed.
    bool SetCenter(const CGePoint& p);
    bool SetRadius(double r);                 // above kMinRadius
    bool SetAngle(double angle);              // stored in [0, 2pi)
    bool SetClockwise(bool on);
    bool SetHeight(double h);                 // 0 (by style) or more
    bool SetWidthFactor(double w);            // 0 (by style), or kMinWidthFactor..kMaxWidthFactor
    bool SetCharSpacing(double s);            // 0..kMaxSpacing
    bool SetAlign(int32_t align);             // kAlignLeft, kAlignCentre, kAlignRight
    // A style of this entity's drawing, or none.
    bool SetStyle(VzDbTextStyle* style);
    bool SetStyleByName(std::u16string_view name);  // without regard to case
    bool SetStyleBySerial(uint64_t serial);
    // Drops characters below U+0020 and cuts after kMaxChars code units (a pair is never split); reports
    // only a change. True.
    bool SetText(std::u16string_view text);
    // After the geometry was changed directly: reports each of centre x, centre y, radius, start angle,
    // height and the clockwise flag that differs from the snapshot and marks the entity changed.
    void NotifyGeomChange(const GeomRecord& before);

    // ---- reading ----
    const std::u16string& Text() const { return text_; }
    const std::u16string& DisplayText() const { return display_; }
    VzDbTextStyle* Style() const { return style_; }
    bool IsBlank() const { return text_.find_first_not_of(u' ') == std::u16string::npos; }
    // The own value, or the style's when it is 0 (unless `own` is asked).
    double GetEffHeight(bool own = false) const;
    double GetEffWidthFactor(bool own = false) const;
    // The point at the start angle on the circle of the radius.
    CGePoint GetStartPoint() const;
    // Where the text begins and ends on the circle (radians in [0, 2pi)), from the display text as the last
    // Update left it.
    double GetStartAngle() const;
    double GetEndAngle() const;
    // The length of the text along its baseline circle before the alignment is applied (unscaled by the
    // band): (1 + spacing) * H * W * (advances of all characters but the last + the last one's width).
    double TextLength(size_t limit) const;
    // Calls fn(glyph, place, code, index) for each character of the display text (at most `limit`),
    // spaces included, with its placement on the arc (in arc_text_draw.cpp).
    template <class Fn>
    void ForEachPlaced(size_t limit, Fn fn) const;

    CGePoint centre;
    double radius = 1.0;
    double angle = 0.0;  // start angle, [0, 2pi)
    bool clockwise = true;
    double height = 1.0;
    double widthFactor = 1.0;
    double charSpacing = 0.0;
    int32_t align = kAlignLeft;

private:
    CQyFont* Font() const;
    GeomRecord Snapshot() const;
    void StoreStyle(VzDbTextStyle* style);
    // The placement of each character on the arc (see ForEachPlaced).
    void PlaceCharacters(size_t limit, void (*visit)(void*, const CQyGlyph&, const VzTextPlace&, uint32_t, size_t),
                         void* context) const;
    void ComputeExtents();

    VzDbTextStyle* style_ = nullptr;  // counted reference
    std::u16string text_;
    std::u16string display_;
};

template <class Fn>
void VzDbArcText::ForEachPlaced(size_t limit, Fn fn) const {
    PlaceCharacters(
        limit,
        [](void* context, const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t index) {
            (*static_cast<Fn*>(context))(g, p, code, index);
        },
        &fn);
}
