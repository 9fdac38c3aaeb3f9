#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/live_registry.h"
#include "foundation/qy_object.h"

class VzDbSymbolTable;
class VzDrawing;
class VzStream;

// Record kinds: the `type` of every table record and the kind of its symbol table.
enum VzRecordKind : int16_t {
    kVzRecLayer = 1,
    kVzRecLinetype = 2,
    kVzRecTextStyle = 3,
    kVzRecDimStyle = 4,
    kVzRecPointStyle = 5,
    kVzRecImage = 6,
    kVzRecMlineStyle = 8,
    kVzRecFilling = 9,
    kVzRecBlock = 10,
};

// Version of the drawing file that the writers produce. A stream whose version is not set (0) is read as
// this version, so that what a writer writes to memory reads back.
inline constexpr int32_t kVzDrawingFormatVersion = 160;

// Record flags shared by all kinds; the kinds use further bits of their own.
inline constexpr uint32_t kVzRecFlagLinetypeKind = 0x3;   // linetypes: 1 Continuous, 2 ByBlock, 3 ByLayer
inline constexpr uint32_t kVzRecFlagDefault = 0x80;       // the kind's default record ("0", "Standard" ...)
inline constexpr uint32_t kVzRecFlagXDataText = 0x20000000;  // the extended data holds a text
inline constexpr uint32_t kVzRecFlagXData = 0x40000000;      // extended data present (saved with the record)
inline constexpr uint32_t kVzRecFlagDeleted = 0x80000000;    // marked for deletion in a table dialog

// Common record properties (ids of the record range 4000-4999).
enum VzTrecProp : int32_t {
    VZ_PROP_TREC_ID = 4001,
    VZ_PROP_TREC_NAME = 4002,
    VZ_PROP_TREC_DESCR = 4003,
    VZ_PROP_TREC_DRW = 4004,
    VZ_PROP_TREC_DELETED = 4005,
    VZ_PROP_TREC_TAG = 4010,
    VZ_PROP_TREC_KIND = 4011,
    VZ_PROP_TREC_ORDER = 4012,
    VZ_PROP_TREC_USECOUNT = 4013,
    VZ_PROP_TREC_XDATASIZE = 4051,
    VZ_PROP_TREC_XDATA = 4052,
    VZ_PROP_TREC_XDATATEXT = 4053,
    VZ_PROP_TREC_INT0 = 4060,
    VZ_PROP_TREC_INT1 = 4061,
    VZ_PROP_TREC_INT4 = 4064,
    VZ_PROP_TREC_REAL0 = 4070,
    VZ_PROP_TREC_REAL4 = 4074,
};

// The process-wide counter of record serial numbers (the table dialogs find records by them).
struct TableRecordState {
    uint64_t nextSerial = 1;
    void Reset() { nextSerial = 1; }
};
TableRecordState& EngineTableRecordState();

// Base of every named object of a drawing that entities refer to: layers, linetypes, text styles,
// dimension styles, point styles, images, multiline styles, fill styles and blocks. A record lives in one
// symbol table of its drawing, which owns it. `type` is the record kind, `tag` 2009, `key` the id.
//
// Entities (erased ones included) and other records that point at a record hold a reference on it
// (AddRef / ReleaseRef, or AssignRecordRef below); a table never frees a record whose count is above 0,
// so no pointer to a freed record can remain in the database.
class VzDbTableRecord : public CQyObject {
public:
    static constexpr size_t kMaxName = 255;
    static constexpr size_t kMaxDescription = 1023;
    static constexpr int64_t kMaxXDataSize = 1000000;
    // The fifth extra integer set to this value keeps the record's id through VzDbSymbolTable::RenumberIds.
    static constexpr int32_t kKeepIdMark = 349000349;

    // Key 0, empty name and description, all flags, values and extended data zero, a new serial number.
    VzDbTableRecord(VzDrawing* drawing, int16_t kind);
    ~VzDbTableRecord() override;  // slot 0: frees the extended data and the snapshot

    // --- virtual operations, in slot order -------------------------------------------------------
    // 1. Called with the new name after every change of the name; may set the kind's default mark.
    virtual bool CheckName(std::u16string_view name);
    // 2. Writes the common record, then the kind's own fields; true when the stream has no error.
    virtual bool Save(VzStream& s) const;
    // 3. Reads what Save writes; false on a stream error.
    virtual bool Load(VzStream& s);
    // 4. Whether the record is one of its table's default records.
    virtual bool IsDefault() const;
    // 5. Property get (ids 4000-4999) into the engine's property exchange; false for ids not handled.
    virtual bool GetProp(int32_t id);
    // 6. Property put from the exchange (kind: VzPropKind); false for ids and kinds not handled.
    virtual bool PutProp(int32_t id, int32_t kind);

    // Further hooks of the kinds.
    // The name shown in lists (GetDisplayName's rule for the kind).
    virtual std::u16string GetDisplayName() const;
    // True for records whose order value stays 0 (the model space and layouts).
    virtual bool OrderFixedAtZero() const { return false; }

    // --- identity ------------------------------------------------------------------------------
    int16_t Kind() const { return type; }
    VzDrawing* GetDrawing() const { return drawing; }
    // Changes the id and tells the record's table that its id index is stale.
    void SetId(uint64_t id);
    uint64_t Serial() const { return serial; }

    // --- name and description ----------------------------------------------------------------------
    const std::u16string& GetName() const { return name; }
    // The form in which a text is stored as a name: its first 255 characters, up to a terminator inside it.
    static std::u16string NameForm(std::u16string_view text);
    const char16_t* ListName() const override { return name.c_str(); }
    // The name becomes the first 255 characters of the text (up to a terminator inside it); the record's
    // table hears of it; then the name check runs and its result is returned.
    bool SetName(std::u16string_view text);
    const std::u16string& GetDescription() const { return description; }
    // Keeps at most 1023 characters (up to a terminator inside the text).
    void SetDescription(std::u16string_view text);

    // --- order value (4012) -----------------------------------------------------------------------
    int32_t Order() const { return order; }
    // The record's table hears of a change (its sorted index goes by the order value).
    void SetOrder(int32_t value);

    // --- flags -------------------------------------------------------------------------------------
    bool IsDeleted() const { return (flags & kVzRecFlagDeleted) != 0; }
    // Sets or clears the deleted mark and resets the order value to 0; returns the previous flags
    // without bit 31.
    uint32_t SetDeleted(bool on);

    // --- copying, file record --------------------------------------------------------------------
    // Copies flags, description, the ten extra values, the extended data and the order value; not the
    // name, the id, the serial number or the tag value.
    void CopyCommon(const VzDbTableRecord& source);
    // The common part of every record in the drawing file; true when the stream has no error.
    bool SaveCommon(VzStream& s) const;
    // Reads what SaveCommon writes (fields by the stream's version); every length is checked against
    // the stream, extended data above 1,000,000 bytes is skipped and dropped.
    bool LoadCommon(VzStream& s);

    // --- common properties -----------------------------------------------------------------------
    bool GetCommonProp(int32_t id);
    bool SetCommonProp(int32_t id, int32_t kind);

    // --- extended data ---------------------------------------------------------------------------
    // Frees the old block; 1..1,000,000 allocates a zeroed block, sets bit 30 and returns true (bit 29
    // keeps its state); any other size leaves no data, clears bits 29 and 30 and returns false.
    bool SetXDataSize(int64_t size);
    // The data as a text when there is data and bit 29 is set, else the empty text.
    std::u16string GetXDataText() const;
    // Stores the text with its terminator and sets bit 29; false (no data) when it does not fit.
    bool SetXDataText(std::u16string_view text);
    const uint8_t* XData() const { return xdata.get(); }
    uint8_t* XData() { return xdata.get(); }
    int32_t XDataSize() const { return xdataSize; }
    void FreeXData();

    // --- table dialog snapshot -----------------------------------------------------------------------
    // Frees a snapshot; with on, takes a new copy of name, description, flags and order value.
    void SaveSnapshot(bool on);
    // Copies them back when there is a snapshot.
    void RestoreSnapshot();
    bool HasSnapshot() const { return snapshot != nullptr; }

    // --- references that keep the record alive ------------------------------------------------------
    uint32_t RefCount() const { return refCount; }
    void AddRef() { ++refCount; }
    void ReleaseRef() {
        if (refCount > 0)
            --refCount;
    }

    // Fields of the host and of the table dialogs.
    int32_t useCount = 0;                    // valid right after the drawing recounted (4013)
    std::array<int32_t, 5> extraInts{};      // 4060-4064
    std::array<double, 5> extraDoubles{};    // 4070-4074
    uint32_t flags = 0;                      // record flags
    uint64_t tagValue = 0;                   // host value (4010); neither saved nor interpreted

private:
    friend class VzDbSymbolTable;  // sets `table` when it links and unlinks the record

    // Stores a name already in record form and tells the table (no name check).
    void AssignName(std::u16string text);

    struct Snapshot {
        std::u16string name;
        std::u16string description;
        uint32_t flags = 0;
        int32_t order = 0;
    };

    VzLiveMark live;  // first member: registered before anything else, unregistered last
    VzDrawing* drawing;
    std::u16string name;
    std::u16string description;
    std::unique_ptr<uint8_t[]> xdata;
    int32_t xdataSize = 0;
    uint64_t serial;
    std::unique_ptr<Snapshot> snapshot;
    uint32_t refCount = 0;
    int32_t order = 0;
    VzDbSymbolTable* table = nullptr;
};

// ---- ordering records ----
// Record names compared without regard to case: below 0 when `a` comes first, 0 when equal, above 0.
int CompareRecordNames(std::u16string_view a, std::u16string_view b);
// For sorting a table's record list (CQyList::Sort; the items are table records): -1, 0 or 1 as the
// order value of `a` is below, equal to or above that of `b`, compared as signed 32-bit values.
int CompareRecordOrder(const CQyObject* a, const CQyObject* b);
// For sorting arrays of record references, highest order value first: 1 when the order value of `a` is
// below that of `b`, -1 when above (compared as unsigned 32-bit values, so a negative value counts as the
// highest); equal values compare the names without regard to case.
int CompareRecordOrderDesc(const VzDbTableRecord* const& a, const VzDbTableRecord* const& b);

// Points a record field at another record, moving the reference from the old record to the new one.
template <class T>
void AssignRecordRef(T*& field, T* value) {
    if (field == value)
        return;
    if (value)
        value->AddRef();
    if (field)
        field->ReleaseRef();
    field = value;
}
