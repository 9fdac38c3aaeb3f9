#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "database/entity.h"
#include "entities/linear/attrib_record.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/qy_list.h"
#include "foundation/transform_chain.h"

class VzDbAttdef;

// Property ids of the block reference.
enum VzBlockRefProp : int32_t {
    kPropBlkRefBlock = 5531,
    kPropBlkRefX = 5532,
    kPropBlkRefY = 5533,
    kPropBlkRefScale = 5534,
    kPropBlkRefScaleX = 5535,
    kPropBlkRefScaleY = 5536,
    kPropBlkRefUniform = 5537,
    kPropBlkRefAngle = 5538,
    kPropBlkRefColumns = 5539,
    kPropBlkRefColumnSpacing = 5540,
    kPropBlkRefRows = 5541,
    kPropBlkRefRowSpacing = 5542,
    kPropBlkRefArrayAngle = 5543,
    kPropBlkRefHasAttribs = 5544,
    // Every attribute's tag and value in one text (reported when a change of block replaces the values).
    kPropBlkRefAttribValues = 5545,
    // Attribute i's value is property kPropBlkRefFirstAttrib + i (texts only).
    kPropBlkRefFirstAttrib = 30100,
};

// The intersection finder of the reference's snap: the crossing of two entities of the block that lies
// strictly inside the pick box, nearest its centre (VzDbEntity::NearestIntersection, which lives with the
// geometry editing above this library; the engine registers it as it attaches). While none is registered
// the reference offers no intersection snap.
using VzIntersectionFinder = bool (*)(const VzDbEntity& a, const VzDbEntity& b, const CGeLine& pick,
                                      CGePoint& out);
void SetBlockRefIntersectionFinder(VzIntersectionFinder finder);

// The block reference entity (type 105): places a block definition of the drawing into another block at
// an insertion point with x and y scales and a rotation, optionally as a rectangular array of copies, and
// keeps one attribute (the reference's own value) per attribute definition of that block. It has no
// geometry of its own: its extents are those of its block's entities carried through its placement.
//
// A point p of the block lands at R(rotation) * diag(scaleX, scaleY) * (p - base point) + c, c being the
// insertion point of the array cell; cell (i, j) (row i, column j) has
// c = insertion + R(arrayAngle) * (j * columnSpacing, i * rowSpacing).
//
// Files: block_ref.cpp (life cycle, copy, binding, geometry record, transforms, recompute), block_ref_file.cpp
// (file record), block_ref_setters.cpp (setters), block_ref_attribs.cpp (the attribute list).
class VzDbBlockRef : public VzDbEntity {
public:
    // Scales must lie strictly between these in size.
    static constexpr double kMinScale = 1e-7;
    static constexpr double kMaxScale = 1e9;
    static constexpr int32_t kMaxArrayCount = 1000;
    // Whether a scale lies within the range above.
    static bool IsValidScale(double value) {
        const double size = value < 0.0 ? -value : value;
        return size > kMinScale && size < kMaxScale;
    }
    // Insertion x and y, scale x and y, rotation, array angle, single box (10 doubles).
    static constexpr size_t kGeomSize = 10 * sizeof(double);

    // No block, insertion (0, 0), scales 1, rotation 0, one row and one column with spacings 1, no
    // attributes; owned by `owner`, not yet added.
    explicit VzDbBlockRef(VzDbBlock* owner);
    ~VzDbBlockRef() override;
    static VzDbBlockRef* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Block Reference"; }
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    // A new reference with the same block and placement; copies of the attributes when the block has
    // attribute definitions. Null when it cannot be added.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // Binds to the target drawing's block of the source block's name (without regard to case); none: no
    // block.
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // Extents of the whole array from the block's entities; waits (keeps the changed mark) while there is no
    // block or the block's entities are not up to date.
    void Update() override;
    // Every array cell of the block's entities through the placement, each behind the buffer's own chain
    // (block_ref_draw.cpp). A reference inside the block draws its first cell only.
    void Draw(VzDrawBuffer& buffer) override;
    // Window pick: the whole array inside the box. Crossing: any cell's visible entity meets it.
    bool HitTest(const CGeLine& pick, int crossing, int pointPick) override;
    // The insertion point when asked; else the nearest snap of the block's entities in any cell.
    bool Snap(VzSnapRequest& request) override;
    // Placement grips (by the drawing's grip mode), then one per visible, unlocked attribute; a block kept to
    // its insertion grip gives that grip alone, and only it moves (block_ref_grips.cpp).
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    // Copies of the block's entities in the first cell's place, added to the owner block; attribute
    // definitions become single-line texts of the reference's values.
    bool Explode(int& count, VzDbEntity*& first) override;
    // Property rows and values (block_ref_props.cpp).
    int GetOwnPropRowCount() const override;
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    size_t GetGeomSize() const override { return kGeomSize; }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the record as it is: no event, no changed mark.
    bool SetGeom(const void* record, size_t size) override;
    void Move(const CGePoint& vector) override;
    // Scales and insertion point about the base; spacings and angles stay. A zero factor does nothing.
    void Scale(const CGePoint& base, double fx, double fy) override;
    // Insertion point about the base; the angle is added to the rotation and to the array angle.
    void Rotate(const CGePoint& base, double angle) override;
    // Insertion point and rotation direction mirrored; scale y changes sign; the array angle stays.
    void Mirror(double x1, double y1, double x2, double y2) override;
    // Undo and redo of the block (5531), placement (5532, 5533, 5535, 5536, 5538) and array (5539..5543).
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    VzDbBlock* ReferencedBlock() const override { return block_; }
    // A reference is a use of its block.
    void CountOwnRecordUses() const override;
    bool GetAttribValue(std::u16string_view tag, std::u16string& value) const override;
    // Binds the block read by id (ResolveBlock); false has the reader erase the reference.
    bool StandsAfterLoad() override { return ResolveBlock(); }

    // ---- block binding ----
    VzDbBlock* Block() const { return block_; }
    uint64_t BlockId() const { return blockId_; }
    // Null: false. The same block: no change (true). A block that is not a definition of the same drawing,
    // or one that leads back to the reference's own block, is refused (false). Otherwise stores it, reports
    // the id and, when the new block has attribute definitions, rebuilds the attributes with their defaults.
    bool SetBlock(VzDbBlock* block);
    // The block table's block of that name (without regard to case) / that id, through SetBlock.
    bool SetBlockByName(std::u16string_view name);
    bool SetBlockById(uint64_t id);
    // Stores the id only; the reader binds it later.
    void SetBlockId(uint64_t id) { blockId_ = id; }
    // Looks the id up in the block table; false (and no block bound) when none or when the block holds no
    // live entity. Otherwise the attributes are rebuilt keeping their values (or cleared when the block has
    // no definitions).
    bool ResolveBlock();

    // ---- placement setters (block_ref_setters.cpp) ----
    // An equal point is ignored (false) unless forced; one report per coordinate that changed.
    bool SetPos(const CGePoint& p, bool force = false);
    void SetX(double x);
    void SetY(double y);
    // Refused (false) unless kMinScale < |value| < kMaxScale; an equal value is true without a report.
    bool SetScaleX(double value);
    bool SetScaleY(double value);
    bool SetScale(double x, double y);
    bool SetUniformScale(double value);
    // Stored brought into [0, 2pi).
    void SetAngle(double value);
    // False when unchanged or outside 1..kMaxArrayCount.
    bool SetArrayColumns(int32_t n);
    bool SetArrayRows(int32_t n);
    // False when unchanged, 0 or not finite; negative spacings are allowed.
    bool SetArrayColumnSpacing(double d);
    bool SetArrayRowSpacing(double d);
    bool SetArrayAngle(double value);

    // ---- attributes (block_ref_attribs.cpp) ----
    // Whether the block is bound and has attribute definitions.
    bool HasAttribs() const;
    // With `clear` the list is emptied first, else only unbound. Every live definition of the block binds
    // the first attribute of its tag (a new one with the default value when none); unbound ones are dropped.
    void UpdateAttribs(bool clear);
    VzAttrib* FindAttrib(std::u16string_view tag) const;
    VzAttrib* FirstAttrib() const;
    VzAttrib* NextAttrib(const VzAttrib* attrib) const;
    size_t AttribCount() const { return attribs_.Count(); }
    // Appends an unbound attribute (no duplicate check); the next rebuild drops it unless the block defines
    // its tag.
    VzAttrib* AddAttrib(std::u16string_view tag, std::u16string_view value);
    // Appends an attribute with the other's tag, value and definition, displacement (0, 0).
    VzAttrib* AppendAttribCopy(const VzAttrib& other);
    // The attribute a definition of the block shows for this reference: the one of its tag, bound to a
    // visible definition; null when there is none.
    VzAttrib* ShownAttribFor(const VzDbAttdef& def) const;
    // Lays the definition out with this reference's attribute attached and gives the attribute's box
    // (block coordinates); false when the definition shows nothing here.
    bool AttribBoxOf(VzDbAttdef& def, CGeLine& box);
    // The attribute number `index` in list order, or null.
    VzAttrib* AttribAt(size_t index) const;
    // Replaces attribute `index`'s value, reported (undone like any property) and marked for recompute;
    // false when there is no such attribute.
    bool SetAttribValueAt(size_t index, std::u16string_view value);
    // The property id of attribute `index`'s value, and back (false: not an attribute row of this
    // reference, or its block has no attribute definitions).
    static int32_t AttribPropId(size_t index);
    // Whether a property id is one of the attribute values (AttribPropId of some index).
    static bool IsAttribPropId(int32_t id) { return id >= kPropBlkRefFirstAttrib; }
    // Every attribute as tag, NUL, value, NUL, in list order; and back: each attribute of a tag the text
    // holds takes its value (the others keep theirs). False for a text not made that way.
    std::u16string AttribValuesText() const;
    bool PutAttribValuesText(std::u16string_view text);
    bool AttribIndexOf(int32_t id, size_t& index) const;

    // ---- placement ----
    CGePoint Position() const { return insert_; }
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }
    double Angle() const { return angle_; }
    int32_t Rows() const { return rows_; }
    int32_t Columns() const { return columns_; }
    double RowSpacing() const { return rowSpacing_; }
    double ColumnSpacing() const { return columnSpacing_; }
    double ArrayAngle() const { return arrayAngle_; }
    const CGeLine& SingleBox() const { return singleBox_; }
    // The offset of array cell (row, column) from the insertion point.
    CGePoint CellOffset(int32_t row, int32_t column) const;
    // The placement link of array cell (row, column), the next (outer) link being `outer`.
    TransformLink CellLink(int32_t row, int32_t column, TransformLink* outer = nullptr) const;
    // A definition of the block drawn into the buffer (behind its chain) with this reference's attribute
    // value; nothing when the reference carries no live attribute of its tag.
    void DrawAttdef(VzDbAttdef& def, VzDrawBuffer& buffer);

    // Reports every one of insertion x and y, scales, rotation and array angle that differs from the record
    // (a geometry record taken before a transform) and marks the reference changed. The array angle is
    // among them because a rotation turns it too: unreported, undo would leave the array turned.
    void NotifyPlacementChange(const double* before);

private:
    // What SetBlock does. With `defaultValues` false the attributes keep the values of tags the new block
    // also defines: undo and redo of a change of block, whose replaced values come back by their own record.
    bool StoreBlock(VzDbBlock* block, bool defaultValues);
    // Draws cell (row, column) of the block's entities behind the buffer's chain.
    void DrawCell(VzDrawBuffer& buffer, int32_t row, int32_t column);
    // Whether a shown entity of the block, carried through the chain, meets the pick box; this reference
    // nested behind `outer` (its first cell); one entity of the block that is not a reference.
    bool BlockHit(const CGeLine& pick, bool pointPick, const TransformLink& chain);
    bool NestedHit(const CGeLine& pick, bool pointPick, const TransformLink& outer);
    bool EntityHit(VzDbEntity& e, const CGeLine& pick, bool pointPick, const TransformLink& chain);
    // A drawing point carried into block coordinates through the placement at the cell's insertion point.
    CGePoint ToBlock(const CGePoint& p, const CGePoint& cellInsert) const;
    // Placement grips by the drawing's grip mode: 1, 2 or all ten.
    int PlacementGripCount() const;
    // Whether the referenced block keeps its references to their insertion grip.
    bool SingleGrip() const;
    // The single-line text an exploded definition leaves: this reference's value where the attribute
    // stands, placed like the other copies; null when the definition shows nothing here.
    VzDbEntity* AttribText(VzDbAttdef& def, const VzCloneTransform& place);
    // Attaches the attribute to the definition and lays it out (the definition stays attached until the
    // caller detaches it); false when the definition does not take it.
    bool LayOutAttrib(VzDbAttdef& def, VzAttrib& attrib);
    // Replaces the attribute list by copies of the other's.
    void CopyAttribsFrom(const VzDbBlockRef& other);
    bool StoreScale(double& slot, int32_t propId, double value);
    // Every block the reference points at goes through here, so that the block knows it is referenced
    // (the loop check relies on it).
    void Bind(VzDbBlock* block);

    uint64_t blockId_ = 0;
    VzDbBlock* block_ = nullptr;  // not owned
    CGePoint insert_;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    double angle_ = 0.0;
    CQyList attribs_;  // of VzAttrib, owned
    int32_t rows_ = 1;
    int32_t columns_ = 1;
    double rowSpacing_ = 1.0;
    double columnSpacing_ = 1.0;
    double arrayAngle_ = 0.0;
    CGeLine singleBox_{0.0, 0.0, 0.0, 0.0};
};
