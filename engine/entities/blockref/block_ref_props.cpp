// The property side of the block reference: its rows (the attributes' values among them), values through
// the property exchange and their texts in the property window.
#include <algorithm>
#include <climits>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "entities/blockref/block_ref.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace {

// Read-only texts of the block: its length unit (2) and the unit's factor (3).
constexpr int32_t kPropBlockUnit = 2;
constexpr int32_t kPropBlockUnitFactor = 3;

// Table rows take indexes 0 to 14, so the attribute heading falls on 15 and the first attribute on
// 16. A row added to the table moves all three numbers together, or the heading would hide a table
// row.
constexpr int kPlainRowCount = 15;
constexpr int kAttribHeadingRow = 15;
constexpr int kFirstAttribRow = 16;
// These two are positions in kBlockRefRows, not property ids. A row inserted above them shifts
// them, and the block choices or the read-only mark would then land on the wrong row.
constexpr int kBlockRow = 1;
constexpr int kScaleYRow = 5;
// Longest attribute value the property window is given.
constexpr size_t kMaxAttribText = 7999;
// Blocks offered by the block row.
constexpr size_t kMaxBlockChoices = 2000;

// The position in this table is the index GetPropRow is asked for, so the order here is the order
// of the rows. Too many entries fail to compile, but too few would leave zeroed rows at the end
// without a word from the compiler.
constexpr VzPropRowSpec kBlockRefRows[kPlainRowCount] = {
    {0, VZ_EDIT_HEADING, u"PROP_BLKREF", 0},
    {kPropBlkRefBlock, VZ_EDIT_LIST, u"PROP_BLOCK_NAME", 0},
    {kPropBlkRefX, VZ_EDIT_VALUE, u"PROP_POSX", 0},
    {kPropBlkRefY, VZ_EDIT_VALUE, u"PROP_POSY", 0},
    {kPropBlkRefScaleX, VZ_EDIT_VALUE, u"PROP_BLKREF_SCX", 0},
    {kPropBlkRefScaleY, VZ_EDIT_VALUE, u"PROP_BLKREF_SCY", 0},
    {kPropBlkRefAngle, VZ_EDIT_VALUE, u"PROP_ROTATION", 0},
    {kPropBlockUnit, VZ_EDIT_VALUE, u"PROP_BLKREF_UNIT", VZ_ROW_READONLY},
    {kPropBlockUnitFactor, VZ_EDIT_VALUE, u"PROP_BLKREF_UNITFAC", VZ_ROW_READONLY},
    {0, VZ_EDIT_HEADING, u"PROP_BLKREF_ARRAY", 0},
    {kPropBlkRefColumns, VZ_EDIT_VALUE, u"PROP_BLKREF_ARNX", 0},
    {kPropBlkRefColumnSpacing, VZ_EDIT_VALUE, u"PROP_BLKREF_ARDX", 0},
    {kPropBlkRefRows, VZ_EDIT_VALUE, u"PROP_BLKREF_ARNY", 0},
    {kPropBlkRefRowSpacing, VZ_EDIT_VALUE, u"PROP_BLKREF_ARDY", 0},
    {kPropBlkRefArrayAngle, VZ_EDIT_VALUE, u"PROP_ROTATION", 0},
};

// Language keys of the length units by code.
constexpr std::u16string_view kUnitKeys[] = {
    u"IU_UNDEF",  u"IU_INCH",  u"IU_FEET",   u"IU_MILE",   u"IU_MILLI",     u"IU_CENTI",  u"IU_METER",
    u"IU_KILOM",  u"IU_MICROINCH", u"IU_MILS", u"IU_YARDS", u"IU_ANGST",    u"IU_NANOM",  u"IU_MICRON",
    u"IU_DECIM",  u"IU_DEKAM", u"IU_HECTOM", u"IU_GIGAM",  u"IU_ASTRO",     u"IU_LIGHT",  u"IU_PARS",
};

// The leading integer of the text as a 32-bit value (beyond the range: the nearest end of it).
int32_t TextToInt32(std::u16string_view text) {
    // Read as 64 bits and clamped afterwards, so that 3000000000 becomes 2147483647 instead of
    // wrapping to a negative number. The array setters still apply their own range to the result.
    const int64_t v = TextToInt64(text);
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

std::u16string UnitText(int32_t code) {
    // The code is the index into kUnitKeys, so the order of that table must stay: 4 gives IU_MILLI
    // and 6 gives IU_METER. With 21 keys the valid codes are 0 to 20; -1 or 21 gives a question
    // mark.
    if (code < 0 || code >= static_cast<int32_t>(std::size(kUnitKeys)))
        return u"?";
    return std::u16string(EngineLangTable().Lookup(kUnitKeys[code]));
}

}  // namespace

// ---- attribute values ----

int32_t VzDbBlockRef::AttribPropId(size_t index) { return kPropBlkRefFirstAttrib + static_cast<int32_t>(index); }

// The inverse of AttribPropId. The index is written before it is checked: with three attributes,
// the first id plus 2 gives index 2 and true, while plus 3 writes 3 and answers false. Callers use
// the index only after a true answer.
bool VzDbBlockRef::AttribIndexOf(int32_t id, size_t& index) const {
    if (id < kPropBlkRefFirstAttrib || !HasAttribs())
        return false;
    index = static_cast<size_t>(id - kPropBlkRefFirstAttrib);
    return index < AttribCount();
}

// Both the property window (SetPropText) and undo (ReplayUndo) store a single attribute value
// here. True means that the attribute exists and holds the value, even when nothing had to change.
bool VzDbBlockRef::SetAttribValueAt(size_t index, std::u16string_view value) {
    VzAttrib* a = AttribAt(index);
    if (!a)
        return false;
    if (a->value == value)
        return true;
    // Copied before SetValue overwrites it, since the report below needs the old text and the new
    // one. The new one is read back from the attribute, so the report carries what was really
    // stored.
    const std::u16string old = a->value;
    a->SetValue(value);
    // The value is already stored at this point; suppression only leaves out the change mark and
    // the report.
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Text(AttribPropId(index), old, a->value));
    return true;
}

// ---- rows ----

int VzDbBlockRef::GetOwnPropRowCount() const {
    // With two attributes this gives 18 rows: 15 from the table, the attribute heading at 15 and
    // the values at 16 and 17.
    return HasAttribs() ? kFirstAttribRow + static_cast<int>(AttribCount()) : kPlainRowCount;
}

bool VzDbBlockRef::GetPropRow(int index, VzPropItem& row) const {
    // Rows from 15 on are not in the table and are made from the attributes. Without attributes
    // they do not exist, which agrees with GetOwnPropRowCount.
    if (index >= kAttribHeadingRow) {
        if (!HasAttribs())
            return false;
        if (index == kAttribHeadingRow) {
            SetHeadingRow(row, u"PROP_BLKATT");
            return true;
        }
        // Row 17 is attribute 1. A row past the last attribute finds none and is refused.
        const VzAttrib* a = AttribAt(static_cast<size_t>(index - kFirstAttribRow));
        if (!a)
            return false;
        row.Init();
        row.id = AttribPropId(static_cast<size_t>(index - kFirstAttribRow));
        row.editKind = VZ_EDIT_VALUE;
        row.SetCaption(a->tag);  // the tag itself, not a language key
        return true;
    }
    if (!SetRowFromTable(kBlockRefRows, kPlainRowCount, index, row))
        return false;
    if (index == kBlockRow) {
        // Every block definition but the one holding this reference.
        const VzDrawing* drawing = GetDrawing();
        const VzDbBlockTable* blocks = drawing ? &drawing->Blocks() : nullptr;
        // The choices are block ids, the same form GetPropText gives for this row and SetPropText
        // reads back. The walk ends at 2000 choices, so later blocks of a larger drawing are not
        // offered. Without a drawing the list stays empty.
        for (VzDbBlock* b = blocks ? blocks->FirstBlock() : nullptr; b && row.choices.size() < kMaxBlockChoices;
             b = blocks->NextBlock(b))
            if (b->kind == kVzBlockDefinition && b != owner)
                row.AddChoice(static_cast<int64_t>(b->GetId()));
    }
    // Blocks with this flag are scaled alike on both axes: SetPropText puts the text of the X
    // scale row into both scales, so the Y row only shows the result.
    if (index == kScaleYRow && block_ && (block_->flags & kVzBlockPlainFlag))
        row.readOnly = 1;
    return true;
}

// ---- values ----

bool VzDbBlockRef::GetProp(int32_t id) {
    // Ids below 5100 are left to the base entity, here and in PutProp; a case for such an id in
    // the switch below would not be reached.
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropBlkRefBlock:
        if (!block_)
            return false;
        // The block is given both as a pointer and by name, matching the two kinds PutProp accepts
        // for it.
        x.handle = block_;
        x.SetText(block_->GetName());
        return true;
    case kPropBlkRefX: x.doubleValue = insert_.x; return true;
    case kPropBlkRefY: x.doubleValue = insert_.y; return true;
    // The common scale reads the X scale alone: scales of 2 and 3 answer 2. A caller who needs to
    // know whether that stands for both axes asks for kPropBlkRefUniform.
    case kPropBlkRefScale:
    case kPropBlkRefScaleX: x.doubleValue = scaleX_; return true;
    case kPropBlkRefScaleY: x.doubleValue = scaleY_; return true;
    case kPropBlkRefUniform: x.SetBool(scaleX_ == scaleY_); return true;
    case kPropBlkRefAngle: x.doubleValue = angle_; return true;
    case kPropBlkRefColumns: x.intValue = columns_; return true;
    case kPropBlkRefColumnSpacing: x.doubleValue = columnSpacing_; return true;
    case kPropBlkRefRows: x.intValue = rows_; return true;
    case kPropBlkRefRowSpacing: x.doubleValue = rowSpacing_; return true;
    case kPropBlkRefArrayAngle: x.doubleValue = arrayAngle_; return true;
    case kPropBlkRefHasAttribs: x.SetBool(HasAttribs()); return true;
    default: return false;
    }
}

bool VzDbBlockRef::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropBlkRefBlock: {
        VzDrawing* drawing = GetDrawing();
        if (!drawing)
            return false;
        // A block can be put by name or by pointer; a value of another kind is refused.
        if (kind == kVzPropText)
            return SetBlockByName(x.text);
        if (kind != kVzPropHandle)
            return false;
        // Compared by address: a stale or foreign pointer is refused without being read.
        auto* record = static_cast<VzDbTableRecord*>(x.handle);
        // Membership must be tested first: it is what makes the cast from a table record to a
        // block valid, and the && keeps SetBlock from running without it.
        return drawing->Blocks().IsMember(record) && SetBlock(static_cast<VzDbBlock*>(record));
    }
    // Position and angle answer true even when the setter refuses or ignores the number. The scale
    // and array cases pass on the setter's own answer, and for columns and rows that is false also
    // when the count is already the one asked for.
    case kPropBlkRefX: SetX(x.NumberOf(kind)); return true;
    case kPropBlkRefY: SetY(x.NumberOf(kind)); return true;
    case kPropBlkRefScale: return SetScale(x.NumberOf(kind), x.NumberOf(kind));
    case kPropBlkRefScaleX: return SetScaleX(x.NumberOf(kind));
    case kPropBlkRefScaleY: return SetScaleY(x.NumberOf(kind));
    case kPropBlkRefAngle: SetAngle(x.NumberOf(kind)); return true;
    case kPropBlkRefColumns: return SetArrayColumns(x.IntOf(kind));
    case kPropBlkRefColumnSpacing: return SetArrayColumnSpacing(x.NumberOf(kind));
    case kPropBlkRefRows: return SetArrayRows(x.IntOf(kind));
    case kPropBlkRefRowSpacing: return SetArrayRowSpacing(x.NumberOf(kind));
    case kPropBlkRefArrayAngle: return SetArrayAngle(x.NumberOf(kind));
    default: return false;  // 5537 and 5544 are read only
    }
}

// ---- texts ----

bool VzDbBlockRef::GetPropText(int32_t id, std::u16string& out) const {
    const VzDrawing* drawing = GetDrawing();
    size_t attrib = 0;
    // Attribute ids run on from kPropBlkRefFirstAttrib as far as there are attributes, so they
    // cannot be cases of the switch. The true answer also guarantees that the index is below the
    // attribute count.
    if (AttribIndexOf(id, attrib)) {
        out = AttribAt(attrib)->value.substr(0, kMaxAttribText);
        return true;
    }
    switch (id) {
    case kPropBlockUnit:
        if (!block_)
            return false;
        out = UnitText(block_->GetUnits());
        return true;
    case kPropBlockUnitFactor:
        if (!block_)
            return false;
        out = FormatLengthText(drawing, block_->GetUnitsFactor());
        return true;
    case kPropBlkRefBlock:
        if (!block_)
            return false;
        // The id, not the name, because the row's choices are ids. GetProp answers the name for
        // the same property.
        out = UInt64ToText(block_->GetId());
        return true;
    case kPropBlkRefX: out = FormatLengthText(drawing, insert_.x); return true;
    case kPropBlkRefY: out = FormatLengthText(drawing, insert_.y); return true;
    case kPropBlkRefScaleX: out = FormatLengthText(drawing, scaleX_); return true;
    case kPropBlkRefScaleY: out = FormatLengthText(drawing, scaleY_); return true;
    case kPropBlkRefColumnSpacing: out = FormatLengthText(drawing, columnSpacing_); return true;
    case kPropBlkRefRowSpacing: out = FormatLengthText(drawing, rowSpacing_); return true;
    // Angles are stored in radians, as the atan2 in MoveGrip delivers them. Their texts go through
    // FormatAngleText here and ParseAngleText in SetPropText; a plain TextToDouble would not undo
    // the formatting.
    case kPropBlkRefAngle: out = FormatAngleText(drawing, angle_); return true;
    case kPropBlkRefArrayAngle: out = FormatAngleText(drawing, arrayAngle_); return true;
    case kPropBlkRefColumns: out = IntToText(columns_); return true;
    case kPropBlkRefRows: out = IntToText(rows_); return true;
    default: return VzDbEntity::GetPropText(id, out);
    }
}

bool VzDbBlockRef::SetPropText(int32_t id, std::u16string_view text) {
    const VzDrawing* drawing = GetDrawing();
    size_t attrib = 0;
    if (AttribIndexOf(id, attrib))
        return SetAttribValueAt(attrib, text);
    // A text put answers true whatever the setter decided: the property window shows the value as it is.
    switch (id) {
    // The text is a block id in decimals, as GetPropText writes it. Names are taken by PutProp
    // only.
    case kPropBlkRefBlock: SetBlockById(static_cast<uint64_t>(TextToInt64(text))); return true;
    case kPropBlkRefX: SetX(TextToDouble(text)); return true;
    case kPropBlkRefY: SetY(TextToDouble(text)); return true;
    case kPropBlkRefScaleX:
        // For a block scaled alike on both axes one entry sets both: typing 2 on a reference at 1,
        // 1 makes it 2, 2. For other blocks Y stays at 1.
        if (block_ && (block_->flags & kVzBlockPlainFlag))
            SetUniformScale(TextToDouble(text));
        else
            SetScaleX(TextToDouble(text));
        return true;
    case kPropBlkRefScaleY: SetScaleY(TextToDouble(text)); return true;
    case kPropBlkRefColumnSpacing: SetArrayColumnSpacing(TextToDouble(text)); return true;
    case kPropBlkRefRowSpacing: SetArrayRowSpacing(TextToDouble(text)); return true;
    case kPropBlkRefAngle: SetAngle(ParseAngleText(drawing, text)); return true;
    case kPropBlkRefArrayAngle: SetArrayAngle(ParseAngleText(drawing, text)); return true;
    // A text of 0 is refused by the setter, so the columns stay as they were, yet the answer is
    // true.
    case kPropBlkRefColumns: SetArrayColumns(TextToInt32(text)); return true;
    case kPropBlkRefRows: SetArrayRows(TextToInt32(text)); return true;
    default: return VzDbEntity::SetPropText(id, text);
    }
}
