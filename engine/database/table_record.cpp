/*
 * Holds the state that every kind of drawing record shares, writes it to and reads it from the
 * drawing file, and exposes it through the engine's property exchange. Changes of id, name and
 * order value go through setters that tell the owning table, if there is one, because its indexes
 * go by these values; a plain assignment would leave them out of step. Loading uses the same
 * setters, so a record can be read before or after it joins a table. The extended data block, its
 * size and flag bits 29 and 30 belong together and are changed together. The comparison functions
 * at the end give the orders in which records are sorted.
 */
#include "database/table_record.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "database/block.h"
#include "database/drawing.h"
#include "database/layout_page.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "database/symbol_table.h"
#include "foundation/lang_table.h"
#include "foundation/object_id.h"
#include "foundation/text_case.h"
#include "foundation/vz_stream.h"
#include "foundation/utf_convert.h"

namespace {

TableRecordState g_tableRecordState;

}  // namespace

TableRecordState& EngineTableRecordState() { return g_tableRecordState; }

// Each record built takes the next number of the process-wide counter, starting at 1. Copying and
// loading leave the serial alone, so it still tells apart two records with equal names or ids.
VzDbTableRecord::VzDbTableRecord(VzDrawing* drawing, int16_t kind)
    : CQyObject(0, kind, kQyTagTableRecord),
      live(this, kind == kVzRecBlock ? VzLiveKind::Block : VzLiveKind::TableRecord),
      drawing(drawing),
      serial(g_tableRecordState.nextSerial++) {}

VzDbTableRecord::~VzDbTableRecord() = default;

// ---- virtual operations --------------------------------------------------------------------------

bool VzDbTableRecord::CheckName(std::u16string_view) { return true; }

bool VzDbTableRecord::Save(VzStream& s) const { return SaveCommon(s); }

bool VzDbTableRecord::Load(VzStream& s) { return LoadCommon(s); }

bool VzDbTableRecord::IsDefault() const { return false; }

bool VzDbTableRecord::GetProp(int32_t id) { return GetCommonProp(id); }

bool VzDbTableRecord::PutProp(int32_t id, int32_t kind) { return SetCommonProp(id, kind); }

// Relies on `type` being kVzRecBlock only for objects that really are VzDbBlock, since the cast is
// unchecked. A layout without a page shows an empty text, not its record name; other blocks and
// all other kinds fall through to the name.
std::u16string VzDbTableRecord::GetDisplayName() const {
    if (type == kVzRecBlock) {
        // The model space shows the language text of "BLK_MODEL", a layout its page's name.
        const auto* block = static_cast<const VzDbBlock*>(this);
        if (block->kind == kVzBlockModel)
            return std::u16string(EngineLangTable().Lookup(u"BLK_MODEL"));
        if (block->kind == kVzBlockLayout)
            return block->page ? block->page->GetName() : std::u16string();
    }
    return name;
}

// ---- identity, name ----------------------------------------------------------------------------------

void VzDbTableRecord::SetId(uint64_t id) {
    key = id;
    if (table)
        table->IdsChanged();
}

std::u16string VzDbTableRecord::NameForm(std::u16string_view text) {
    return std::u16string(CutCText(text, kMaxName));
}

void VzDbTableRecord::AssignName(std::u16string text) {
    // Swapping keeps the old name alive for the table, which needs it to find the entry to take
    // out of its name index.
    name.swap(text);  // `text` now holds the old name
    if (table)
        table->RecordRenamed(this, text);
}

bool VzDbTableRecord::SetName(std::u16string_view text) {
    // The new string is built before the old name is let go, so `text` may be a view of the
    // record's own name. The check below gets the stored, possibly shortened name and not `text`,
    // which may no longer be valid by then.
    AssignName(std::u16string(CutCText(text, kMaxName)));
    return CheckName(name);
}

void VzDbTableRecord::SetOrder(int32_t value) {
    // An unchanged value must not reach the table, which would otherwise sort its index afresh for
    // nothing.
    if (value == order)
        return;
    order = value;
    if (table)
        table->RecordReordered(this);
}

void VzDbTableRecord::SetDescription(std::u16string_view text) {
    description.assign(CutCText(text, kMaxDescription));
}

uint32_t VzDbTableRecord::SetDeleted(bool on) {
    // Flags 0x80000080 give 0x80: the caller gets the other bits back, but not whether the record
    // was already marked.
    const uint32_t previous = flags & ~kVzRecFlagDeleted;
    flags = on ? (flags | kVzRecFlagDeleted) : (flags & ~kVzRecFlagDeleted);
    SetOrder(0);
    return previous;
}

// ---- copying and the file record -------------------------------------------------------------------

void VzDbTableRecord::CopyCommon(const VzDbTableRecord& source) {
    // Copying a record onto itself would free the extended data below before it could be copied.
    if (&source == this)
        return;
    flags = source.flags;
    description = source.description;
    extraInts = source.extraInts;
    extraDoubles = source.extraDoubles;
    SetOrder(source.order);
    xdata.reset();
    xdataSize = 0;
    if (source.xdata && source.xdataSize > 0) {
        xdata.reset(new (std::nothrow) uint8_t[static_cast<size_t>(source.xdataSize)]);
        if (xdata) {
            std::memcpy(xdata.get(), source.xdata.get(), static_cast<size_t>(source.xdataSize));
            xdataSize = source.xdataSize;
        }
    }
    // Reached both when the source has no data and when the allocation failed. The flags were
    // copied whole, so the two bits must go, or they would announce data that this record does not
    // hold.
    if (!xdata)
        flags &= ~(kVzRecFlagXData | kVzRecFlagXDataText);
}

// Writes the current layout without looking at a version, so the order of fields here must match
// what LoadCommon reads for the newest one. Errors gather in the stream and are looked at once, at
// the end.
bool VzDbTableRecord::SaveCommon(VzStream& s) const {
    WriteObjectId(key, s);
    StreamWriteString(s, std::u16string_view(name));
    StreamWriteString(s, std::u16string_view(description));
    const int32_t savedFlags = static_cast<int32_t>(flags);
    StreamWrite(s, &savedFlags, sizeof savedFlags);
    StreamWrite(s, &order, sizeof order);
    StreamWrite(s, extraInts.data(), sizeof(int32_t) * extraInts.size());
    StreamWrite(s, extraDoubles.data(), sizeof(double) * extraDoubles.size());
    if (flags & kVzRecFlagXData) {
        // Flags that promise data the record does not hold write an empty block, which reads back as none.
        const int32_t length = xdata ? xdataSize : 0;
        StreamWrite(s, &length, sizeof length);
        if (length > 0)
            StreamWrite(s, xdata.get(), static_cast<size_t>(length));
    }
    return !s.error;
}

bool VzDbTableRecord::LoadCommon(VzStream& s) {
    // Cleared first because older versions do not store these values; a record loaded a second
    // time would otherwise keep its former ones.
    extraInts.fill(0);
    extraDoubles.fill(0.0);
    FreeXData();
    const int32_t version = RecordVersion(s);

    uint64_t id = 0;
    if (ReadObjectId(id, s))
        SetId(id);
    std::u16string text;
    StreamReadString(s, text, kMaxName);
    std::u16string descr;
    StreamReadString(s, descr, kMaxDescription);
    flags = static_cast<uint32_t>(s.ReadInt32());
    // Each version threshold adds fields: a version 100 record has the extra values (from 45 on)
    // but no order value (from 106 on), so it gets 0.
    SetOrder(version >= 106 ? s.ReadInt32() : 0);
    // The name check runs on the flags read, so that a record gets its default mark from its name even
    // when the file's flags lack it.
    SetName(text);
    SetDescription(descr);

    bool hasData = false;
    if (version >= 45) {
        StreamRead(s, extraInts.data(), sizeof(int32_t) * extraInts.size());
        for (double& d : extraDoubles)
            d = StreamReadDouble(s);
        if ((flags & kVzRecFlagXData) && !s.error) {
            const int32_t length = s.ReadInt32();
            const std::optional<uint64_t> left = StreamBytesLeft(s);
            // Checked before anything is allocated, so a false length cannot claim memory. When
            // the stream cannot tell how much is left, the size limit and the result of the read
            // decide.
            if (length > 0 && left && static_cast<uint64_t>(length) > *left) {
                s.error = true;  // the input does not hold the data it announces
            } else if (length > 0 && length <= kMaxXDataSize) {
                std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(length)]);
                if (bytes) {
                    // The block is read into a buffer of its own first; the record gets its data
                    // only once all bytes have arrived. SetXDataSize sets bit 30 and leaves bit 29
                    // as read from the file, so a text stays a text.
                    if (StreamRead(s, bytes.get(), static_cast<size_t>(length)) && SetXDataSize(length)) {
                        std::memcpy(xdata.get(), bytes.get(), static_cast<size_t>(length));
                        hasData = true;
                    }
                } else {
                    // Without memory the data is lost, but its bytes must still be stepped over,
                    // or the next field would be read from the middle of them.
                    SkipRecordBytes(s, static_cast<uint64_t>(length));
                }
            } else if (length > 0) {
                SkipRecordBytes(s, static_cast<uint64_t>(length));  // too large to keep: dropped
            }
        }
    }
    // Also covers a length of 0 or below and versions before 45, whose flags may carry the bits
    // although no data follows.
    if (!hasData) {
        FreeXData();
        flags &= ~(kVzRecFlagXData | kVzRecFlagXDataText);
    }
    if (s.error)
        extraInts.fill(0), extraDoubles.fill(0.0);
    return !s.error;
}

// ---- extended data ----------------------------------------------------------------------------------

void VzDbTableRecord::FreeXData() {
    // Leaves the flag bits alone; the callers here set or clear them afterwards.
    xdata.reset();
    xdataSize = 0;
}

bool VzDbTableRecord::SetXDataSize(int64_t size) {
    // The old data goes before the size is checked, so a refused size also leaves the record
    // without data.
    FreeXData();
    if (size <= 0 || size > kMaxXDataSize) {
        flags &= ~(kVzRecFlagXData | kVzRecFlagXDataText);
        return false;
    }
    // The trailing parentheses zero the block; SetXDataText counts on that for its terminator.
    xdata.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
    if (!xdata) {
        flags &= ~(kVzRecFlagXData | kVzRecFlagXDataText);
        return false;
    }
    xdataSize = static_cast<int32_t>(size);
    flags |= kVzRecFlagXData;
    return true;
}

std::u16string VzDbTableRecord::GetXDataText() const {
    if (!xdata || !(flags & kVzRecFlagXDataText))
        return {};
    // Whole characters only: 7 bytes give 3 units and the last byte is ignored. The text then ends
    // at the first terminator, or at the end of the block when there is none.
    const size_t units = static_cast<size_t>(xdataSize) / sizeof(char16_t);
    std::u16string text(units, u'\0');
    std::memcpy(text.data(), xdata.get(), units * sizeof(char16_t));
    const size_t end = text.find(u'\0');
    if (end != std::u16string::npos)
        text.resize(end);
    return text;
}

bool VzDbTableRecord::SetXDataText(std::u16string_view text) {
    // "abc" takes (3 + 1) * 2 = 8 bytes. With the limit of 1,000,000 bytes the longest text has
    // 499,999 characters.
    const int64_t bytes = (static_cast<int64_t>(text.size()) + 1) * static_cast<int64_t>(sizeof(char16_t));
    if (!SetXDataSize(bytes))
        return false;
    std::memcpy(xdata.get(), text.data(), text.size() * sizeof(char16_t));  // the terminator is zeroed
    flags |= kVzRecFlagXDataText;
    return true;
}

// ---- snapshot ----------------------------------------------------------------------------------------

void VzDbTableRecord::SaveSnapshot(bool on) {
    snapshot.reset();
    if (on)
        snapshot.reset(new Snapshot{name, description, flags, order});
}

void VzDbTableRecord::RestoreSnapshot() {
    if (!snapshot)
        return;
    // AssignName rather than SetName: the table must hear of the name, but it is already in record
    // form, and the flags come from the snapshot, not from a name check. The snapshot stays, so it
    // can be restored again.
    AssignName(snapshot->name);
    description = snapshot->description;
    flags = snapshot->flags;
    SetOrder(snapshot->order);
}

// ---- common properties -------------------------------------------------------------------------------

bool VzDbTableRecord::GetCommonProp(int32_t id) {
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_TREC_ID:
        // The id goes out in three forms. The plain integer holds only the low 32 bits: id
        // 0x100000005 reads as 5 there.
        x.SetText(FormatHandleHex(key));
        x.intValue = static_cast<int32_t>(static_cast<uint32_t>(key));
        x.int64Value = static_cast<int64_t>(key);
        return true;
    case VZ_PROP_TREC_NAME:
        x.SetText(name);
        return true;
    case VZ_PROP_TREC_DESCR:
        x.SetText(description);
        return true;
    case VZ_PROP_TREC_DRW:
        x.handle = drawing;
        return true;
    case VZ_PROP_TREC_DELETED:
        x.boolValue = IsDeleted();
        x.intValue = x.boolValue ? 1 : 0;
        return true;
    case VZ_PROP_TREC_TAG:
        x.SetText(FormatHandleHex(tagValue));
        return true;
    case VZ_PROP_TREC_KIND:
        x.intValue = type;
        return true;
    case VZ_PROP_TREC_ORDER:
        x.intValue = order;
        return true;
    case VZ_PROP_TREC_USECOUNT:
        x.intValue = useCount;
        return true;
    case VZ_PROP_TREC_XDATASIZE:
        x.intValue = xdataSize;
        return true;
    case VZ_PROP_TREC_XDATA:
        x.handle = xdata.get();
        return true;
    case VZ_PROP_TREC_XDATATEXT:
        x.SetText(GetXDataText());
        return true;
    default:
        break;
    }
    // The extra values have consecutive ids, so the distance from the first is the index: 4062 is
    // extraInts[2].
    if (id >= VZ_PROP_TREC_INT0 && id <= VZ_PROP_TREC_INT4) {
        x.intValue = extraInts[static_cast<size_t>(id - VZ_PROP_TREC_INT0)];
        return true;
    }
    if (id >= VZ_PROP_TREC_REAL0 && id <= VZ_PROP_TREC_REAL4) {
        x.doubleValue = extraDoubles[static_cast<size_t>(id - VZ_PROP_TREC_REAL0)];
        return true;
    }
    return false;
}

// Name, drawing, deleted mark, kind and use count have no case here, so putting them returns
// false. For the sizes and texts below, true means that the id was handled; a size or text that
// does not fit leaves the record without extended data.
bool VzDbTableRecord::SetCommonProp(int32_t id, int32_t kind) {
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_TREC_ID:
        if (kind == kVzPropInt) {
            // Widened with its sign: -1 becomes an id with all 64 bits set.
            SetId(static_cast<uint64_t>(static_cast<int64_t>(x.intValue)));
            return true;
        }
        if (kind == kVzPropText) {
            SetId(ParseHexHandle(std::u16string_view(x.text)));
            return true;
        }
        return false;
    case VZ_PROP_TREC_DESCR:
        SetDescription(x.text);
        return true;
    case VZ_PROP_TREC_TAG:
        tagValue = ParseHexHandle(std::u16string_view(x.text));
        return true;
    case VZ_PROP_TREC_ORDER:
        SetOrder(OrderFixedAtZero() ? 0 : x.intValue);
        return true;
    case VZ_PROP_TREC_XDATASIZE:
        SetXDataSize(x.intValue);
        return true;
    case VZ_PROP_TREC_XDATA:
        // The size must have been put first, as it decides how many bytes are copied; the caller's
        // buffer must hold at least that many.
        if (xdataSize <= 0 || !xdata || !x.handle)
            return false;
        // memmove, because the handle may be the record's own block, as handed out by
        // GetCommonProp.
        std::memmove(xdata.get(), x.handle, static_cast<size_t>(xdataSize));
        return true;
    case VZ_PROP_TREC_XDATATEXT:
        SetXDataText(x.text);
        return true;
    default:
        break;
    }
    if (id >= VZ_PROP_TREC_INT0 && id <= VZ_PROP_TREC_INT4) {
        extraInts[static_cast<size_t>(id - VZ_PROP_TREC_INT0)] = x.intValue;
        return true;
    }
    if (id >= VZ_PROP_TREC_REAL0 && id <= VZ_PROP_TREC_REAL4) {
        extraDoubles[static_cast<size_t>(id - VZ_PROP_TREC_REAL0)] = x.doubleValue;
        return true;
    }
    return false;
}

// ---- ordering records ----

int CompareRecordNames(std::u16string_view a, std::u16string_view b) {
    // Compares character by character in lower case, without regard to numbers: "Layer10" comes
    // before "layer2" because '1' is below '2'. When one name begins with the other, the shorter
    // comes first.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t ca = ToLowerChar(a[i]);
        const char16_t cb = ToLowerChar(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareRecordOrder(const CQyObject* a, const CQyObject* b) {
    const int32_t oa = static_cast<const VzDbTableRecord*>(a)->Order();
    const int32_t ob = static_cast<const VzDbTableRecord*>(b)->Order();
    // Compared rather than subtracted, since the difference of two 32-bit values can overflow.
    return oa < ob ? -1 : (oa > ob ? 1 : 0);
}

int CompareRecordOrderDesc(const VzDbTableRecord* const& a, const VzDbTableRecord* const& b) {
    // As unsigned, -1 becomes 4294967295, so a record with order -1 comes before one with 5;
    // CompareRecordOrder puts -1 first too, but as the smallest value.
    const uint32_t oa = static_cast<uint32_t>(a->Order());
    const uint32_t ob = static_cast<uint32_t>(b->Order());
    if (oa != ob)
        return oa < ob ? 1 : -1;
    return CompareRecordNames(a->GetName(), b->GetName());
}
