#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "entities/linear/attrib_record.h"
#include "foundation/geometry/ge_point.h"

class CQyFont;
class VzDbTextStyle;
struct VzTextPlace;

// Property ids of the attribute definition (5509 and 5520 to 5525 are not used).
enum VzAttdefProp : int32_t {
    kPropAttdefFlags = 5501,
    kPropAttdefStyle = 5502,
    kPropAttdefTag = 5503,
    kPropAttdefPrompt = 5504,
    kPropAttdefValue = 5505,
    kPropAttdefAlign = 5506,
    kPropAttdefPosX = 5507,
    kPropAttdefPosY = 5508,
    kPropAttdefHeight = 5510,
    kPropAttdefWidth = 5511,
    kPropAttdefRotation = 5512,
    kPropAttdefOblique = 5513,
    kPropAttdefOriginX = 5514,
    kPropAttdefOriginY = 5515,
    kPropAttdefAlignX = 5516,
    kPropAttdefAlignY = 5517,
    kPropAttdefUpsideDown = 5518,
    kPropAttdefBackward = 5519,
    kPropAttdefInvisible = 5526,
    kPropAttdefLock = 5527,
    kPropAttdefMultiline = 5528,
};

// The attribute definition (type 120): the template of a block attribute. It lives in a block, shows its
// tag as one line of text placed like a single-line text (insertion point, alignment 0..8, 11 or 12, height,
// width factor, rotation, oblique, backward and upside-down flags, text style), and carries the prompt and
// the default value that block references give their attributes. While a block reference recomputes
// itself it attaches one of its attributes (AttachAttribute); the definition then lays out, measures and
// draws that attribute's value at the attribute's place and writes the results into the attribute.
//
// Files: attdef.cpp (life cycle, copy, geometry record, texts, default tags, attaching), attdef_file.cpp
// (file record), attdef_layout.cpp (layout, extents, draw, hit test, snap, grips), attdef_setters.cpp
// (setters, transforms, change notification, undo replay), attdef_props.cpp (property rows, values, texts),
// attdef_create.cpp (the block's creators).
class VzDbAttdef : public VzDbEntity, public VzAttdefLink {
public:
    static constexpr int kOwnRowCount = 20;
    // Characters of tag, prompt and value: what the drawing reader accepts, so that every text the setters
    // take is read back whole.
    static constexpr size_t kMaxChars = 2046;
    // Characters drawn (the extents cover them all).
    static constexpr size_t kMaxDrawnChars = 100;
    // Default tags handed to copies inside one block: "TAG1" .. "TAG1000".
    static constexpr int kMaxDefaultTags = 1000;
    static constexpr double kMinHeight = -50.0;
    static constexpr double kMinWidthFactor = 0.05;
    static constexpr double kMaxWidthFactor = 20.0;
    static constexpr double kMaxOblique = 1.2217304763960306;  // 70 degrees

    // Attribute flags (the word of property 5501).
    static constexpr int32_t kAttInvisible = 0x1;
    static constexpr int32_t kAttLockPosition = 0x10;
    static constexpr int32_t kAttMultiline = 0x20;
    // Alignments whose alignment point is an input: the baseline runs to it and the height (aligned) or
    // the width factor (fit) follows.
    static constexpr uint8_t kAlignAligned = 11;
    static constexpr uint8_t kAlignFit = 12;
    static constexpr uint8_t kFlagBackward = 2;
    static constexpr uint8_t kFlagUpsideDown = 4;

    // The geometry record: insertion point, origin, alignment point, height, rotation, width factor,
    // oblique, a 0 where the text keeps its character spacing, the alignment and flags bytes, the text
    // width (104 bytes, the layout of the single-line text's record).
    struct GeomRecord {
        double px, py, ox, oy, ax, ay;
        double height, rotation, widthFactor, oblique, unused;
        uint8_t align, flags;
        double textWidth;
    };
    static_assert(sizeof(GeomRecord) == 104);

    // Height 2.5, width factor 1, everything else 0 or empty; owned by `owner`, not yet added.
    explicit VzDbAttdef(VzDbBlock* owner);
    ~VzDbAttdef() override;
    static VzDbAttdef* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Attribute Definition"; }
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    // A new definition in the block (CopyFrom): in the source's own block it takes the first free default
    // tag, elsewhere the source's tag.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // Takes the style of the same name in the target drawing (copied there when missing).
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // The first kMaxDrawnChars characters of the shown text.
    void Draw(VzDrawBuffer& buffer) override;
    // Layout, closed flag and extents (or the attached attribute's cache and box); clears the changed flag.
    void Update() override;
    // Inside: the extents inside the box. Crossing: the drawn outlines cross the box.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // The insertion point for the insertion-point snap.
    bool Snap(VzSnapRequest& request) override;
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the record as it is: no event, no changed mark.
    bool SetGeom(const void* record, size_t size) override;
    // 0 the insertion point; 1 the alignment point (aligned, fit) or the rotation grip at the insertion
    // point; 2..9 (alignments 0..8) the corners and side middles of the text's box from the lower left.
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    // Transforms (attdef_setters.cpp): a snapshot first, NotifyPlacementChange after.
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // The mirrored baseline; the text flips upside down (reported as 5518).
    void Mirror(double x1, double y1, double x2, double y2) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    void CountOwnRecordUses() const override;
    bool GetAttdefTag(std::u16string& out) const override;

    // ---- what an attribute reads of its definition ----
    CGePoint AttdefPosition() const override { return position; }
    uint16_t AttdefFlags() const override { return static_cast<uint16_t>(attFlags); }

    // ---- setters (attdef_setters.cpp) ----
    // Value setters: an equal value is no change (false); a refused value changes nothing (false).
    // Otherwise the value is stored and, unless the block is quiet, the definition is marked changed and
    // the change reported (event and undo). The flag and style setters mark the definition changed also in
    // a quiet block.
    bool SetStyle(VzDbTextStyle* style);
    bool SetStyleByName(std::u16string_view name);
    bool SetStyleById(uint64_t id);
    // By the run-time serial number the property window lists styles by.
    bool SetStyleBySerial(uint64_t serial);
    // The texts keep kMaxChars code units (a surrogate pair is never split) and drop characters below
    // U+0020; the tag is upper-cased with every blank replaced by an underscore.
    bool SetTag(std::u16string_view text);
    bool SetPrompt(std::u16string_view text);
    bool SetValue(std::u16string_view text);
    bool SetAttFlags(int32_t word);
    bool SetAlign(int32_t value);           // 0..8, 11, 12
    bool SetPosition(const CGePoint& p);    // the origin moves by the same vector
    bool SetPosX(double x);
    bool SetPosY(double y);
    bool SetHeight(double value);           // -50 and above; 0 is by style
    bool SetWidthFactor(double value);      // 0 (by style) or 0.05..20
    bool SetRotation(double angle);         // stored in [0, 2pi)
    bool SetOblique(double value);          // magnitude up to kMaxOblique; 0 is by style
    bool SetAlignPoint(const CGePoint& p);
    bool SetAlignX(double x);
    bool SetAlignY(double y);
    bool SetUpsideDown(bool on);
    bool SetBackward(bool on);
    bool SetInvisible(bool on);
    bool SetLockPosition(bool on);
    bool SetMultiline(bool on);
    // After the placement was changed directly: reports each of insertion x and y, alignment point x and
    // y, height, width factor and rotation that differs from the record, in that order, and marks the
    // definition changed.
    void NotifyPlacementChange(const GeomRecord& before);

    // ---- tags, copies and attributes (attdef.cpp) ----
    // The target takes the source's common properties, flags less the selection bits, extended data,
    // elevation, attribute flags, style, whole placement, prompt, value and text width; its tag is the
    // source's in another block, the first free default tag in the source's own block.
    static void CopyFrom(VzDbAttdef& target, const VzDbAttdef& source);
    // The first "TAG<n>" (n = 1..1000) no other live definition of the owner block carries (without regard
    // to case); the tag stays empty when all are taken. True when a tag was given.
    bool AssignDefaultTag();
    // While a block reference recomputes itself: the reference is remembered, and the attribute too when its
    // tag equals the definition's character for character. Null for both detaches.
    void AttachAttribute(VzAttrib* attribute, VzDbEntity* blockRef);
    VzAttrib* AttachedAttribute() const { return attached_; }

    // ---- reading ----
    const std::u16string& Tag() const { return tag_; }
    const std::u16string& Prompt() const { return prompt_; }
    const std::u16string& Value() const { return value_; }
    // The tag, or the attached attribute's value.
    const std::u16string& ShownText() const { return attached_ ? attached_->value : tag_; }
    VzDbTextStyle* Style() const { return style_; }
    bool HasAlignPoint() const { return align == kAlignAligned || align == kAlignFit; }
    bool IsInvisible() const { return (attFlags & kAttInvisible) != 0; }
    bool IsVisible() const { return !IsInvisible(); }
    bool IsLockPosition() const { return (attFlags & kAttLockPosition) != 0; }
    bool IsMultiline() const { return (attFlags & kAttMultiline) != 0; }
    bool IsBackward() const { return (textFlags & kFlagBackward) != 0; }
    bool IsUpsideDown() const { return (textFlags & kFlagUpsideDown) != 0; }
    // The values in effect: the own value, or the style's where it is 0 (unless `own` asks for the own
    // value as it stands).
    double GetEffHeight(bool own = false) const;
    double GetEffWidthFactor(bool own = false) const;
    double GetEffOblique(bool own = false) const;
    // The corners of the shown text's box from the lower left counter-clockwise (p0..p3) in drawing
    // coordinates; false while there is no laid-out text.
    bool GetBoxPoints(CGePoint (&corners)[4]) const;

    int32_t attFlags = 0;
    CGePoint position;    // insertion point
    CGePoint origin;      // start of the baseline (computed)
    CGePoint alignPoint;  // input for aligned and fit, computed end of the baseline otherwise
    double height = 2.5;
    double rotation = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    uint8_t align = 0;
    uint8_t textFlags = 0;
    double textWidth = 0.0;

private:
    // Where the shown text stands after the layout: the definition's own values, or those worked out for
    // the attached attribute (which never change the definition).
    struct ShownPlace {
        CGePoint origin;
        double height = 0.0, widthFactor = 1.0, rotation = 0.0;
    };

    CQyFont* Font() const;
    // An outline (TrueType or fillable vector) font: its glyphs are closed shapes.
    bool HasOutlineFont() const;
    void Layout();
    void ComputeExtents();
    // The placement of the first character of the shown text.
    void FirstPlace(VzTextPlace& place) const;
    // Curve detail and outline mode of the glyph writer for the buffer.
    int DrawDetail(const VzDrawBuffer& buffer) const;
    uint32_t OutlineMode() const;
    // Stores a text (already in its kept form) and reports it.
    bool StoreText(std::u16string& slot, int32_t propId, std::u16string text);
    bool StoreFlag(uint8_t& slot, uint8_t bit, int32_t propId, bool on);
    bool StoreAttFlag(int32_t bit, int32_t propId, bool on);
    // A text in the form the definition keeps: characters below U+0020 dropped, cut to kMaxChars.
    static std::u16string KeptText(std::u16string_view text);

    VzDbTextStyle* style_ = nullptr;  // counted reference
    std::u16string tag_;
    std::u16string prompt_;
    std::u16string value_;
    ShownPlace shown_;
    VzAttrib* attached_ = nullptr;       // not owned; only while a block reference recomputes
    VzDbEntity* attachedRef_ = nullptr;  // not owned; the same
};
