/*
 * Point styles of a drawing: how a point looks, with an optional block and an optional text style
 * that a style refers to. Each reference is kept as a pointer, an object id and a flag. The flag
 * decides whether the reference's group is written to the file record, and Load brings back ids
 * alone, which ResolveRefs turns into pointers once the referenced tables can be searched.
 * Properties pass through the engine's shared exchange record, filled by GetProp and read by
 * PutProp. In the table, AddStandard works on an empty table, while Add and AddDefault need one
 * that already holds a style.
 */
#include "database/point_style.h"

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "foundation/object_id.h"
#include "foundation/text_case.h"
#include "foundation/vz_stream.h"

namespace {

// Values a style takes before its file record is read, so that groups the record lacks keep them.
constexpr double kLoadBlockScale = 1.0;
constexpr double kLoadTextHeight = 2.5;
constexpr double kLoadWidthFactor = 1.0;

// Reads the exchange field that matches the kind of the put; for a kind other than bool the
// integer counts, so an intValue of 2 gives true and 0 gives false.
bool BoolOfPut(const VzPropExchange& x, int32_t kind) { return kind == kVzPropBool ? x.boolValue : x.intValue != 0; }

}  // namespace

// ---- VzDbPntStyle ------------------------------------------------------------------------------------

VzDbPntStyle::VzDbPntStyle(VzDrawing* drawing) : VzDbTableRecord(drawing, kVzRecPointStyle) {
    // A new style starts with the drawing's point display settings; without a drawing, mode and
    // size keep their initial member values.
    if (drawing) {
        mode = drawing->units.pointDisplayMode;
        SetSize(drawing->units.pointDisplaySize);
    }
}

VzDbPntStyle::~VzDbPntStyle() { ReleaseRefs(); }

// Drops the two pointers but leaves the ids and flags alone, unlike SetBlock(nullptr) and
// SetTextStyle(nullptr). Load therefore zeroes the ids itself.
void VzDbPntStyle::ReleaseRefs() {
    AssignRecordRef(block, static_cast<VzDbBlock*>(nullptr));
    AssignRecordRef(textStyle, static_cast<VzDbTextStyle*>(nullptr));
}

// Marks the style as the default one for "Standard" in any case, such as "STANDARD". Another name
// does not take the mark away, and the answer is true for every name.
bool VzDbPntStyle::CheckName(std::u16string_view newName) {
    if (EqualsNoCase(newName, u"Standard"))
        flags |= kVzRecFlagDefault;
    return true;
}

// Moves pointer, id and flag together. Save goes by the flag and ResolveRefs by flag and id, so
// assigning the pointer alone would lose the block in the next file record or lookup.
void VzDbPntStyle::SetBlock(VzDbBlock* value) {
    AssignRecordRef(block, value);
    blockId = value ? value->key : 0;
    flags = value ? (flags | kVzPntStyleHasBlock) : (flags & ~kVzPntStyleHasBlock);
}

void VzDbPntStyle::SetTextStyle(VzDbTextStyle* value) {
    AssignRecordRef(textStyle, value);
    textStyleId = value ? value->key : 0;
    flags = value ? (flags | kVzPntStyleHasTextStyle) : (flags & ~kVzPntStyleHasTextStyle);
}

// Turns the ids read by Load into pointers. An id that is not found ends in a set to null, which
// also clears the id and the flag, so a later Save leaves that group out.
void VzDbPntStyle::ResolveRefs() {
    VzDrawing* d = GetDrawing();
    VzDbBlock* foundBlock = nullptr;
    VzDbTextStyle* foundStyle = nullptr;
    if (d && (flags & kVzPntStyleHasBlock))
        foundBlock = d->Blocks().FindBlockById(blockId);
    if (d && (flags & kVzPntStyleHasTextStyle))
        foundStyle = static_cast<VzDbTextStyle*>(d->TextStyles().FindRecordById(textStyleId));
    SetBlock(foundBlock);
    SetTextStyle(foundStyle);
}

void VzDbPntStyle::SetBlockScale(double value) {
    // The comparison is false for a NaN as well as for a negative value, so both leave the old
    // scale in place; 0 is accepted.
    if (value >= 0.0)
        blockScale = value;
}

void VzDbPntStyle::SetTextHeight(double value) {
    if (value >= 0.0)
        textHeight = value;
}

bool VzDbPntStyle::SetTextWidthFactor(double value) {
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused too. Both limits themselves are accepted.
    if (!(value >= kMinWidthFactor && value <= kMaxWidthFactor))
        return false;
    textWidthFactor = value;
    return true;
}

void VzDbPntStyle::CopyFrom(const VzDbPntStyle& other) {
    if (&other == this)
        return;
    // The two reference flags describe this style's own pointers, which are not copied here.
    // Taking the other style's bits would claim a block or text style that this one does not hold,
    // or hide one that it does.
    const uint32_t own = flags & (kVzPntStyleHasBlock | kVzPntStyleHasTextStyle);
    flags = (other.flags & ~(kVzPntStyleHasBlock | kVzPntStyleHasTextStyle)) | own;
    blockScale = other.blockScale;
    textHeight = other.textHeight;
    mode = other.mode;
    size = other.size;
}

bool VzDbPntStyle::MakeCurrent() {
    VzDrawing* d = GetDrawing();
    return d && d->PointStyles().SetCurrent(this);
}

bool VzDbPntStyle::IsCurrent() const {
    const VzDrawing* d = GetDrawing();
    return d && d->PointStyles().GetCurrent() == this;
}

// ---- file record -------------------------------------------------------------------------------------

bool VzDbPntStyle::Save(VzStream& s) const {
    if (!SaveCommon(s))
        return false;
    if (flags & kVzPntStyleHasBlock) {
        // Before ResolveRefs has run there is no pointer yet, so the id read from the file is
        // written back instead of being lost.
        WriteObjectId(block ? block->key : blockId, s);
        PutValue<double>(s, blockScale);
    }
    if (flags & kVzPntStyleHasTextStyle) {
        WriteObjectId(textStyle ? textStyle->key : textStyleId, s);
        PutValue<double>(s, textHeight);
        PutValue<double>(s, textWidthFactor);
    }
    // The mode takes 16 bits in the record, so values from -32768 to 32767 come back unchanged
    // from Load. The order of the fields here must match the reads in Load exactly.
    PutValue<int16_t>(s, static_cast<int16_t>(mode));
    PutValue<double>(s, size);
    return !s.error;
}

bool VzDbPntStyle::Load(VzStream& s) {
    // Reading into a style that is already in use must first give up its old records; otherwise
    // the old pointers would stand beside the new ids, and Save prefers the pointer's key.
    ReleaseRefs();
    blockId = 0;
    textStyleId = 0;
    blockScale = kLoadBlockScale;
    textHeight = kLoadTextHeight;
    textWidthFactor = kLoadWidthFactor;
    if (!LoadCommon(s))
        return false;
    // Keeps the largest record id met while reading: with 40 noted so far, a key of 57 raises it
    // to 57, and a key of 12 changes nothing.
    if (VzDrawing* d = GetDrawing(); d && d->highestIdRead < key)
        d->highestIdRead = key;
    // The same flags that made Save write a group decide whether it is read. Testing anything else
    // would shift all the fields that follow.
    if (flags & kVzPntStyleHasBlock) {
        ReadObjectId(blockId, s);
        blockScale = StreamReadDouble(s);
    }
    if (flags & kVzPntStyleHasTextStyle) {
        ReadObjectId(textStyleId, s);
        textHeight = StreamReadDouble(s);
        textWidthFactor = StreamReadDouble(s);
    }
    mode = GetValue<int16_t>(s);
    SetSize(StreamReadDouble(s));
    return !s.error;
}

// ---- properties --------------------------------------------------------------------------------------

bool VzDbPntStyle::GetProp(int32_t id) {
    VzPropExchange& x = EnginePropExchange();
    // Ids below 4100 belong to the properties common to table records; the switch handles this
    // style's own ones.
    if (id < 4100)
        return GetCommonProp(id);
    switch (id) {
    case VZ_PROP_PSTYLE_DEFAULT:
        x.SetBool(IsDefault());
        return true;
    case VZ_PROP_PSTYLE_BLOCK:
        // Answers in both forms, the record as handle and its name as text. Without a block these
        // are null and an empty text, the same values that PutProp takes to clear the reference.
        x.handle = block;
        x.SetText(block ? std::u16string_view(block->GetName()) : std::u16string_view());
        return true;
    case VZ_PROP_PSTYLE_BSCALE:
        x.doubleValue = blockScale;
        return true;
    case VZ_PROP_PSTYLE_TSTYLE:
        x.handle = textStyle;
        x.SetText(textStyle ? std::u16string_view(textStyle->GetName()) : std::u16string_view());
        return true;
    case VZ_PROP_PSTYLE_THEIGHT:
        x.doubleValue = textHeight;
        return true;
    case VZ_PROP_PSTYLE_TWIDTH:
        x.doubleValue = textWidthFactor;
        return true;
    case VZ_PROP_PSTYLE_MODE:
        x.intValue = mode;
        return true;
    case VZ_PROP_PSTYLE_SIZE:
        x.doubleValue = size;
        return true;
    case VZ_PROP_PSTYLE_SNAP:
        x.SetBool(IsSnap());
        return true;
    case VZ_PROP_PSTYLE_FIXED:
        x.SetBool(IsFixed());
        return true;
    default:
        return false;
    }
}

bool VzDbPntStyle::PutProp(int32_t id, int32_t kind) {
    const VzPropExchange& x = EnginePropExchange();
    VzDrawing* d = GetDrawing();
    if (id == VZ_PROP_TREC_NAME) {
        // The default style keeps its name. Other styles are renamed through the table; a style
        // without a drawing has no table to ask, so it takes the formed name directly, and an
        // empty one leaves the old name while still answering true.
        if (IsDefault())
            return false;
        if (d)
            return d->PointStyles().RenameRecord(this, x.text);
        const std::u16string name = NameForm(x.text);
        if (!name.empty())
            SetName(name);
        return true;
    }
    if (id < 4100)
        return SetCommonProp(id, kind);
    switch (id) {
    case VZ_PROP_PSTYLE_BLOCK: {
        // Only a block of this drawing: a record of another drawing could be freed under the style.
        if (kind == kVzPropHandle) {
            if (!x.handle) {
                SetBlock(nullptr);
                return true;
            }
            auto* record = static_cast<VzDbTableRecord*>(x.handle);
            if (!d || !d->Blocks().IsMember(record))
                return false;
            SetBlock(static_cast<VzDbBlock*>(record));
            return true;
        }
        if (kind == kVzPropText) {
            if (x.text.empty()) {
                SetBlock(nullptr);
                return true;
            }
            VzDbBlock* found = d ? d->Blocks().FindBlock(x.text) : nullptr;
            if (!found)
                return false;
            SetBlock(found);
            return true;
        }
        return false;
    }
    case VZ_PROP_PSTYLE_TSTYLE: {
        if (kind == kVzPropHandle) {
            if (!x.handle) {
                SetTextStyle(nullptr);
                return true;
            }
            auto* record = static_cast<VzDbTableRecord*>(x.handle);
            // Membership is checked before the cast to a text style, so a handle to some other
            // kind of record is refused rather than misread.
            if (!d || !d->TextStyles().IsMember(record))
                return false;
            SetTextStyle(static_cast<VzDbTextStyle*>(record));
            return true;
        }
        if (kind == kVzPropText) {
            if (x.text.empty()) {
                SetTextStyle(nullptr);
                return true;
            }
            auto* found = d ? static_cast<VzDbTextStyle*>(d->TextStyles().FindByName(x.text)) : nullptr;
            if (!found)
                return false;
            SetTextStyle(found);
            return true;
        }
        return false;
    }
    case VZ_PROP_PSTYLE_BSCALE:
        // The setter ignores a negative scale, so a put of -1 keeps the old value and still
        // answers true.
        SetBlockScale(x.doubleValue);
        return true;
    case VZ_PROP_PSTYLE_THEIGHT:
        SetTextHeight(x.doubleValue);
        return true;
    case VZ_PROP_PSTYLE_TWIDTH:
        SetTextWidthFactor(x.doubleValue);
        return true;
    case VZ_PROP_PSTYLE_MODE:
        SetMode(x.intValue);
        return true;
    case VZ_PROP_PSTYLE_SIZE:
        SetSize(x.doubleValue);
        return true;
    case VZ_PROP_PSTYLE_SNAP:
        SetSnap(BoolOfPut(x, kind));
        return true;
    case VZ_PROP_PSTYLE_FIXED:
        SetFixed(BoolOfPut(x, kind));
        return true;
    default:
        return false;  // the default mark (4265) and unknown ids
    }
}

// ---- VzDbPntStyleTable -------------------------------------------------------------------------------

VzDbPntStyleTable::VzDbPntStyleTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecPointStyle, drawing) {}

VzDbPntStyle* VzDbPntStyleTable::AddStandard() {
    // Only the first style of a table is made here; with a style already present the answer is
    // null and nothing changes.
    if (!IsEmpty())
        return nullptr;
    auto* style = static_cast<VzDbPntStyle*>(AppendNew(new VzDbPntStyle(GetDrawing())));
    if (!style)
        return nullptr;
    style->blockScale = 1.0;
    if (GetDrawing()) {
        // The text values start from the drawing's default text style when there is one; otherwise
        // the style has no text style and keeps its initial height and width factor.
        if (VzDbTextStyle* ts = GetDrawing()->TextStyles().FindDefaultStyle()) {
            style->SetTextStyle(ts);
            style->textHeight = ts->height;
            style->textWidthFactor = ts->widthFactor;
        }
    }
    SetCurrent(style);
    style->SetName(u"Standard");
    return style;
}

std::u16string VzDbPntStyleTable::NewStyleName(std::u16string_view name) const {
    return NameForNewRecord(name, u"Style", 1, 99);
}

VzDbPntStyle* VzDbPntStyleTable::Add(std::u16string_view name, VzDbBlock* block, double blockScale,
                                     VzDbTextStyle* textStyle, double textHeight, double textWidthFactor) {
    VzDrawing* d = GetDrawing();
    // All checks come before the new record is appended, so a refused call leaves the table as it
    // was. A block or text style must belong to this drawing; null is allowed and means none.
    if (IsEmpty() || !d)
        return nullptr;
    if (block && !d->Blocks().IsMember(block))
        return nullptr;
    if (textStyle && !d->TextStyles().IsMember(textStyle))
        return nullptr;
    const std::u16string styleName = NewStyleName(name);
    if (styleName.empty())
        return nullptr;
    auto* style = static_cast<VzDbPntStyle*>(AppendNew(new VzDbPntStyle(d)));
    if (!style)
        return nullptr;
    style->SetBlock(block);
    style->blockScale = blockScale;
    style->SetTextStyle(textStyle);
    style->textHeight = textHeight;
    style->textWidthFactor = textWidthFactor;
    style->SetName(styleName);
    return style;
}

VzDbPntStyle* VzDbPntStyleTable::AddDefault(std::u16string_view name, int32_t mode, double size) {
    if (IsEmpty() || !GetDrawing())
        return nullptr;
    VzDbTextStyle* standard = GetDrawing()->TextStyles().FindDefaultStyle();
    VzDbPntStyle* style = Add(name, nullptr, 1.0, standard, 2.5, 1.0);
    if (!style)
        return nullptr;
    // Add takes no mode or size, and the constructor has filled them from the drawing's settings,
    // so the caller's values are set afterwards.
    style->SetMode(mode);
    style->SetSize(size);
    return style;
}

VzDbPntStyle* VzDbPntStyleTable::NewRecord() {
    auto* style = static_cast<VzDbPntStyle*>(AppendLoaded(new VzDbPntStyle(GetDrawing())));
    if (style) {
        // These values hold until Load runs, which puts its own starting values in their place: a
        // record without a text group ends with height 2.5, not 1.0.
        style->blockScale = 1.0;
        style->textHeight = 1.0;
        style->textWidthFactor = 1.0;
    }
    return style;
}

VzDbPntStyle* VzDbPntStyleTable::FindOrCopy(const VzDbPntStyle* other) {
    VzDrawing* d = GetDrawing();
    if (!other || !d)
        return nullptr;
    // A style of the same name wins and is returned as it is, even when its values differ from
    // those of the other style.
    if (auto* existing = FindStyle(other->GetName()))
        return existing;
    VzDbBlock* block = nullptr;
    // Block and text style are brought into this drawing first, because Add refuses records that
    // are not members of its tables.
    if (other->GetBlock())
        block = d->Blocks().AddFromBlock(other->GetBlock(), kVzImportKeep, nullptr);
    VzDbTextStyle* textStyle = nullptr;
    if (other->GetTextStyle())
        textStyle = d->TextStyles().FindOrCopy(other->GetTextStyle());
    VzDbPntStyle* copy = Add(other->GetName(), block, other->blockScale, textStyle, other->textHeight,
                             other->textWidthFactor);
    if (copy)
        copy->CopyFrom(*other);
    return copy;
}

bool VzDbPntStyleTable::Rename(VzDbPntStyle* style, std::u16string_view name) {
    if (!IsMember(style) || style->IsDefault())
        return false;
    return RenameRecord(style, name);
}

bool VzDbPntStyleTable::Delete(VzDbPntStyle* style) {
    // Membership is tested first, so a style that is not in this table is refused before its
    // default mark is read.
    if (!IsMember(style) || style->IsDefault())
        return false;
    return Remove(style);
}

bool VzDbPntStyleTable::SetCurrentBySerial(uint64_t serial) {
    VzDbTableRecord* r = FindBySerial(serial);
    return r && SetCurrent(r);
}

// Call this after the blocks and text styles have been read: a lookup that fails clears the stored
// id, so a second call cannot recover the reference.
void VzDbPntStyleTable::ResolveAllRefs() {
    for (VzDbPntStyle* s = FirstStyle(); s; s = NextStyle(s))
        s->ResolveRefs();
}
