// The undo records and their value slots.

#include <bit>
#include <utility>

#include "database/entity.h"
#include "database/undo.h"

// The cast through uint32_t keeps the upper 32 bits zero instead of sign-extending: -1 is stored
// as 0x00000000FFFFFFFF, and AsInt takes the low half back to -1.
VzUndoValue VzUndoValue::FromInt(int32_t v) { return {static_cast<uint64_t>(static_cast<uint32_t>(v))}; }
VzUndoValue VzUndoValue::FromInt64(int64_t v) { return {static_cast<uint64_t>(v)}; }
VzUndoValue VzUndoValue::FromBool(bool v) { return {v ? 1u : 0u}; }
// Keeps the bit pattern and not the number, so that a fraction, a negative zero or a NaN comes
// back from AsDouble unchanged.
VzUndoValue VzUndoValue::FromDouble(double v) { return {std::bit_cast<uint64_t>(v)}; }
int32_t VzUndoValue::AsInt() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
int64_t VzUndoValue::AsInt64() const { return static_cast<int64_t>(bits); }
// Only the low byte counts: a slot holding 0x100 reads as false.
bool VzUndoValue::AsBool() const { return (bits & 0xFF) != 0; }
double VzUndoValue::AsDouble() const { return std::bit_cast<double>(bits); }

// A record counts itself in its entity's undoRefs for as long as it points to it. NamedByUndo
// reads that count before a detached block's entities are destroyed. A null entity is accepted and
// counts nothing.
CUndoEntityRecord::CUndoEntityRecord(int16_t kind, VzDbEntity* entity) : CQyObject(0, kind), entity(entity) {
    if (entity)
        ++entity->undoRefs;
}

CUndoEntityRecord::~CUndoEntityRecord() { Forget(); }

// Gives the count back once. The pointer is cleared, so a second call, such as the one from the
// destructor, changes nothing. Unless Forget has run before, the entity must still exist when its
// record is deleted, because the count is written through the pointer.
void CUndoEntityRecord::Forget() {
    if (entity && entity->undoRefs > 0)
        --entity->undoRefs;
    entity = nullptr;
}

CUndoDrwPropVar::CUndoDrwPropVar(int32_t propId, VzUndoValueKind valueKind, VzUndoValue oldValue,
                                 VzUndoValue newValue)
    : CQyObject(0, kUndoDrwProp), propId(propId), oldValue(oldValue), newValue(newValue), valueKind(valueKind) {}

CUndoEntPropVar::CUndoEntPropVar(VzDbEntity* entity, int32_t propId, VzUndoValueKind valueKind,
                                 VzUndoValue oldValue, VzUndoValue newValue, int32_t index)
    : CUndoEntityRecord(kUndoEntProp, entity),
      propId(propId),
      oldValue(oldValue),
      newValue(newValue),
      index(index),
      valueKind(valueKind) {}

// The text form: the change lies in oldText and newText, and no number goes into the value slots.
// DoubleValue and IntValue therefore answer 0 for it.
CUndoEntPropVar::CUndoEntPropVar(VzDbEntity* entity, int32_t propId, std::u16string_view oldText,
                                 std::u16string_view newText)
    : CUndoEntityRecord(kUndoEntProp, entity),
      propId(propId),
      index(0),
      valueKind(VzUndoValueKind::Text),
      oldText(oldText),
      newText(newText) {
    tag = kUndoTextFormTag;
}

// The slot holds bare bits, so valueKind decides how they are read; Value picks the old or the new
// slot by the direction of the replay.
double CUndoEntPropVar::DoubleValue(bool redo) const {
    const VzUndoValue v = Value(redo);
    switch (valueKind) {
    case VzUndoValueKind::Int:
        return v.AsInt();
    case VzUndoValueKind::Int64:
        // Whole numbers beyond 2^53 may be rounded here: 9007199254740993 becomes
        // 9007199254740992. IntValue returns them exactly.
        return static_cast<double>(v.AsInt64());
    case VzUndoValueKind::Bool:
        return v.AsBool() ? 1.0 : 0.0;
    case VzUndoValueKind::Double:
        return v.AsDouble();
    case VzUndoValueKind::Text:
        break;
    }
    return 0.0;
}

int64_t CUndoEntPropVar::IntValue(bool redo) const {
    const VzUndoValue v = Value(redo);
    switch (valueKind) {
    case VzUndoValueKind::Int:
        return v.AsInt();
    case VzUndoValueKind::Int64:
        return v.AsInt64();
    case VzUndoValueKind::Bool:
        return v.AsBool() ? 1 : 0;
    case VzUndoValueKind::Double: {
        const double d = v.AsDouble();
        // Out of range and NaN give 0 rather than undefined behaviour.
        if (!(d > -9.2e18 && d < 9.2e18))
            return 0;
        // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int64_t>(d);
    }
    case VzUndoValueKind::Text:
        break;
    }
    return 0;
}

CUndoPlineVer::CUndoPlineVer(VzDbEntity* polyline, int32_t index, double x, double y, int32_t mode, double x2,
                             double y2)
    : CUndoEntityRecord(kUndoPlineVer, polyline), index(index), x(x), y(y), mode(mode), x2(x2), y2(y2) {}

CUndoSelEdit::CUndoSelEdit(int32_t mode, std::vector<uint64_t> ids)
    : CQyObject(0, kUndoSelEdit), mode(mode), ids(std::move(ids)) {}

CUndoSelCopy::CUndoSelCopy(std::vector<uint64_t> ids) : CQyObject(0, kUndoSelCopy), ids(std::move(ids)) {}

CUndoSelAlign::CUndoSelAlign(std::vector<Move> moves) : CQyObject(0, kUndoSelAlign), moves(std::move(moves)) {}

// The moves must stand in the order they were made: ReplayEntOrder walks them forwards for a redo
// and backwards for an undo.
CUndoEntOrder::CUndoEntOrder(std::vector<Move> moves) : CQyObject(0, kUndoEntOrder), moves(std::move(moves)) {}

CUndoBlockFlags::CUndoBlockFlags(uint32_t oldFlags, uint32_t newFlags)
    : CQyObject(0, kUndoBlockFlags), oldFlags(oldFlags), newFlags(newFlags) {}

CUndoBlockBase::CUndoBlockBase(double oldX, double oldY, double newX, double newY)
    : CQyObject(0, kUndoBlockBase), oldX(oldX), oldY(oldY), newX(newX), newY(newY) {}

CUndoExplode::CUndoExplode(std::vector<uint64_t> ids) : CQyObject(0, kUndoExplode), ids(std::move(ids)) {}

CUndoJoin::CUndoJoin(int32_t mode, std::vector<uint64_t> ids)
    : CQyObject(0, kUndoJoin), mode(mode), ids(std::move(ids)) {}

CUndoCreBlock::CUndoCreBlock(std::vector<uint64_t> ids) : CQyObject(0, kUndoCreBlock), ids(std::move(ids)) {}

CUndoResizeImage::CUndoResizeImage(VzDbEntity* image, const VzImageSizeState& before,
                                   const VzImageSizeState& after)
    : CUndoEntityRecord(kUndoResizeImage, image), before(before), after(after) {}

CUndoEntState::CUndoEntState(VzDbEntity* entity, std::vector<uint8_t> before, std::vector<uint8_t> after)
    : CUndoEntityRecord(kUndoEntState, entity), before(std::move(before)), after(std::move(after)) {}

// Tells by the type number whether a record may be treated as a CUndoEntityRecord. A new kind
// whose class derives from it has to be added to the list, or it is answered with false like a
// null record.
bool IsUndoEntityRecord(const CQyObject* record) {
    if (!record)
        return false;
    switch (record->type) {
    case kUndoEntProp:
    case kUndoAddEntity:
    case kUndoPlineVer:
    case kUndoPlineReduce:
    case kUndoResizeImage:
    case kUndoEntState:
        return true;
    default:
        return false;
    }
}
