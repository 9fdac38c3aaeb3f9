/*
 * Creates, empties, resets and frees a drawing, and checks and stores its settings. The
 * constructor only makes empty tables, and ResetToDefaults empties them through Clear and
 * ClearTables before filling them with default records. Both emptying and destruction follow one
 * order: selections while the blocks still exist, then entities, then records that point at other
 * records, then the records pointed at. New objects draw their ids from one counter, which Clear
 * sets back to 0, so anything that remembers objects by id has to be emptied along with the
 * tables.
 */
#include "database/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/external_drawings.h"
#include "database/notify.h"
#include "database/qy_bri.h"
#include "foundation/object_id.h"
#include "foundation/path_text.h"
#include "foundation/utf_convert.h"

namespace {

// Held without its dot, because KeptFileName adds the dot only when the name does not already end
// with one.
constexpr char16_t kDefaultExtension[] = u"vzd";

}  // namespace

bool IsBarcodeTypeCode(int32_t code) {
    // The codes are neither contiguous nor sorted, so a range test or binary search would not do:
    // 9 is accepted, while 5 and 10 are not.
    static constexpr int32_t kCodes[] = {0, 1, 6, 9, 7, 8, 21, 22, 23, 24};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

// The block comes from calloc in SetXDataSize, so it must go back through free; the default
// deleter's delete would not match it.
void VzDrawing::FreeDeleter::operator()(uint8_t* p) const { std::free(p); }

// ---- creation and destruction -------------------------------------------------------------------------

VzDrawing::VzDrawing()
    : live(this, VzLiveKind::Drawing),
      blockTable(new VzDbBlockTable(this)),
      layerTable(new VzDbLayerTable(this)),
      linetypeTable(new VzDbLinetypeTable(this)),
      textStyleTable(new VzDbTextStyleTable(this)),
      pointStyleTable(new VzDbPntStyleTable(this)),
      dimStyleTable(new VzDbDimStyleTable(this)),
      mlineStyleTable(new VzDbMlineStyleTable(this)),
      imageTable(new VzDbImageTable(this)),
      fillingTable(new VzDbFillingTable(this)) {
    identifier = NewRandomId();
    ResetUnitsRecord(units);
    ResetColorChoices();
    grid.owner = this;
    osnap.owner = this;
    ptrack.owner = this;
    ptrack.Reset();
    rectSnap.owner = this;
}

VzDrawing::~VzDrawing() {
    ClearSelections();
    undo.Clear();
    ClearXData();
    // Entities before the records they use; records that point at other records before those.
    if (blockTable)
        for (VzDbBlock* b = blockTable->FirstBlock(); b; b = blockTable->NextBlock(b))
            b->DestroyAllEntities();
    FreeDetachedBlocks();
    // Reset explicitly because the members' own destruction, in reverse order of declaration,
    // would free the linetypes before the layers that point at them.
    pointStyleTable.reset();
    dimStyleTable.reset();
    mlineStyleTable.reset();
    layerTable.reset();
    blockTable.reset();
    textStyleTable.reset();
    linetypeTable.reset();
    imageTable.reset();
    fillingTable.reset();
    undo.Clear();
    ForgetEventObject(this);
}

// Null comes back for a kind without a table, and also for a table the destructor has already
// reset.
VzDbSymbolTable* VzDrawing::TableOfKind(int32_t kind) const {
    switch (kind) {
    case kVzRecLayer:
        return layerTable.get();
    case kVzRecLinetype:
        return linetypeTable.get();
    case kVzRecTextStyle:
        return textStyleTable.get();
    case kVzRecDimStyle:
        return dimStyleTable.get();
    case kVzRecPointStyle:
        return pointStyleTable.get();
    case kVzRecImage:
        return imageTable.get();
    case kVzRecMlineStyle:
        return mlineStyleTable.get();
    case kVzRecFilling:
        return fillingTable.get();
    case kVzRecBlock:
        return blockTable.get();
    default:
        return nullptr;
    }
}

// The first block is the model space because ResetToDefaults creates it in a block table that was
// just emptied. The null test covers calls made while the destructor runs.
VzDbBlock* VzDrawing::ModelSpace() const { return blockTable ? blockTable->FirstBlock() : nullptr; }

void VzDrawing::NewGuid() { identifier = NewRandomId(); }

// ---- emptying and resetting ---------------------------------------------------------------------------

void VzDrawing::KeepDetachedBlock(VzDbBlock* block) {
    // Hand each block over only once: the list does not look for duplicates, and
    // FreeDetachedBlocks deletes every entry.
    if (block)
        detachedBlocks_.push_back(block);
}

void VzDrawing::FreeDetachedBlocks() {
    // Entities first: a reference in one kept block may name another.
    for (VzDbBlock* b : detachedBlocks_)
        b->DestroyAllEntities();
    for (VzDbBlock* b : detachedBlocks_)
        delete b;
    // Leaves no pointers to freed blocks behind, so the destructor can call this again after an
    // earlier Clear.
    detachedBlocks_.clear();
}

// Removes the contents but keeps the table objects, so references given out by Blocks(), Layers()
// and the like stay valid.
void VzDrawing::ClearTables() {
    // Every entity goes first, through each block's one deletion path (undo records, selections and event
    // records forget them). Then the records that point at other records (point styles at blocks and text
    // styles, dimension styles at text styles, multiline styles and layers at linetypes), then the rest.
    for (VzDbBlock* b = blockTable->FirstBlock(); b; b = blockTable->NextBlock(b))
        b->DestroyAllEntities();
    // Detached blocks are in no table, so the loop above does not reach their entities; these must
    // also go before the records they use.
    FreeDetachedBlocks();
    pointStyleTable->Clear();
    dimStyleTable->Clear();
    mlineStyleTable->Clear();
    blockTable->ClearBlocks();
    layerTable->ClearLayers();  // fires the layer table event (the property window refreshes from it)
    linetypeTable->Clear();
    textStyleTable->Clear();
    imageTable->Clear();
    fillingTable->Clear();
}

// Leaves the file name, description, user values and current settings alone; ResetToDefaults
// handles those it resets itself.
void VzDrawing::Clear(bool release) {
    if (!release)
        return;
    ReleaseExternalDrawings(*this);
    ClearSelections();
    // Records that name objects by id would find the new objects that reuse those ids. Cleared before the
    // tables, so that the records an undone step holds are let go while the tables they came from are whole.
    undo.Clear();
    ClearTables();
    // TakeNextId increments before returning, so the first object made after this gets id 1.
    nextId = 0;
    highestIdRead = 0;
    // These are plain pointers to a block and an entity that ClearTables has just freed, so they
    // must not outlive it.
    activeLayout = nullptr;
    currentClipRect_ = nullptr;
    modelCentre = CGePoint{};
    modelCentreScale = 0.0;
}

void VzDrawing::ResetToDefaults() {
    {
        // Covers only the inner scope, so events are on again for the steps after the closing
        // brace.
        VzEventsOffScope eventsOff;
        ClearSelections();
        NewGuid();
        Clear(true);

        fileName.clear();
        ClearXData();

        minPixelSize = 0.0001;
        limits.fill(0.0);
        limitsOn = 0;

        blockRefGrips = 0;
        color = 0x80000100;
        lineWeight = kVzLwByLayer;
        barcodeType = 0;
        solidBarcodes = 1;
        contextTargets.fill(0);

        // Pointed-at records come before those that use them: linetypes before the layer and the
        // multiline style, text styles before the point and dimension styles.
        blockTable->CreateModelSpace();
        linetypeTable->AddDefaults();
        layerTable->AddDefault();
        textStyleTable->AddDefault();
        pointStyleTable->AddStandard();
        fillingTable->Add(u"N", kVzFillNone);
        fillingTable->Add(u"D", kVzFillDefault);
        // The new style takes the drawing's first text style, which therefore has to exist by now.
        dimStyleTable->AddStandard();
        mlineStyleTable->AddStandard();

        ResetColorChoices();
        textStyleTable->ReloadFonts();
    }
    // Cleared after the default records exist, so that no step recorded while making them can be
    // undone; the changed flag follows for the same reason.
    undo.Clear();
    changed = 0;
    // A drawing comparison's result (the engine's shared tiled raster) no longer fits what is shown.
    BriShared().raster.Clear();
    transparencyPresent = 0;
    syncZoom = 0;
}

void VzDrawing::ClearSelections() {
    if (!blockTable)
        return;
    // The host may change the database from inside the selection event, so the blocks and entities are
    // noted by id first and looked up again before each firing.
    struct Pending {
        uint64_t blockId;
        // Stays 0 unless exactly one entity is selected.
        uint64_t entityId;
        // Taken before the selection is cleared, since the event reports how many entities were
        // selected.
        int32_t count;
    };
    std::vector<Pending> pending;
    for (VzDbBlock* b = blockTable->FirstBlock(); b; b = blockTable->NextBlock(b)) {
        const size_t count = b->selection.Count();
        if (count == 0)
            continue;
        uint64_t entityId = 0;
        if (count == 1)
            if (const CQyObject* node = b->selection.Entities().GetFirst())
                if (const VzDbEntity* e = static_cast<const VzEntPtr*>(node)->entity)
                    entityId = e->key;
        // The event carries a 32-bit count, so a larger one is capped rather than wrapped.
        pending.push_back({b->key, entityId, static_cast<int32_t>(std::min<size_t>(count, INT32_MAX))});
    }
    for (const Pending& p : pending) {
        if (!blockTable)
            return;
        // An earlier event may have let the host delete this block or empty its selection; such a
        // block gets no event.
        VzDbBlock* block = blockTable->FindBlockById(p.blockId);
        if (!block || block->selection.Count() == 0)
            continue;
        // The event names an entity only for a selection of one. With 3 entities selected in one
        // block and 1 in another, the first event carries 3 and null, the second 1 and that
        // entity, or null if it has gone meanwhile.
        VzDbEntity* single = p.count == 1 ? block->FindEntityById(p.entityId) : nullptr;
        // Cleared before the event, so the host already sees an empty selection, and cleared even
        // when no event record is given.
        block->selection.Clear();
        if (VzEventRecord* record = BeginEvent(VZ_EVENT_SELECT)) {
            record->window = EngineEventState().currentWindow;
            record->drawing = this;
            record->block = block;
            record->entity = single;
            record->ints[0] = p.count;
            CallEvent(record);
        }
    }
}

// ---- ids ----------------------------------------------------------------------------------------------

bool VzDrawing::ComputeNextId(uint64_t id) {
    if (id != 0) {
        // With nextId at 10, ids 7 and 10 change nothing, while 12 raises it to 12 and the next
        // object gets 13.
        if (id <= nextId)
            return false;
        nextId = id;
        return true;
    }
    uint64_t highest = blockTable->MaxEntityId();
    for (int32_t kind : {kVzRecBlock, kVzRecLayer, kVzRecLinetype, kVzRecTextStyle, kVzRecPointStyle, kVzRecImage,
                         kVzRecFilling, kVzRecDimStyle, kVzRecMlineStyle})
        if (const VzDbSymbolTable* table = TableOfKind(kind))
            highest = std::max(highest, table->MaxId());
    // Assigned outright, so unlike the branch above this can also lower nextId.
    nextId = highest;
    return true;
}

// ---- setters ------------------------------------------------------------------------------------------

void VzDrawing::SetFileName(const char16_t* name) {
    // A string view cannot be built from a null pointer, so null is handled before the conversion.
    if (!name) {
        fileName.clear();
        return;
    }
    SetFileName(std::u16string_view(name));
}

void VzDrawing::SetFileName(std::u16string_view name) { fileName = KeptFileName(name); }

std::u16string VzDrawing::KeptFileName(std::u16string_view name) {
    // The cut comes before the extension, so the result can exceed the limit: 250 characters
    // without an extension become 254. "plan" and "plan." both give "plan.vzd", and "plan.dxf"
    // stays as it is.
    std::u16string kept(CutCText(name, kMaxFileName));  // no half of a surrogate pair at the cut
    if (kept.empty() || !GetFileExtension(kept).empty())
        return kept;
    if (kept.back() != u'.')
        kept += u'.';
    kept += kDefaultExtension;
    return kept;
}

// The second test admits names that the cut shortens and the extension restores. A 250-character
// stem without a dot plus ".vzd" has 254 characters, is cut to the stem and completed to the same
// name, so a name made by KeptFileName passes again.
bool VzDrawing::FileNameFits(std::u16string_view name) {
    name = UpToTerminator(name);
    return name.size() <= kMaxFileName || KeptFileName(name) == name;
}

void VzDrawing::SetDescription(const char16_t* text) {
    SetDescription(text ? std::u16string_view(text) : std::u16string_view());
}

void VzDrawing::SetDescription(std::u16string_view text) { description.assign(UpToTerminator(text)); }

void VzDrawing::ClearXData() {
    userInts.fill(0);
    userDoubles.fill(0.0);
    // Swapping with an empty string gives the memory back, whereas clear() may keep the capacity.
    for (std::u16string& t : userTexts)
        std::u16string().swap(t);
    extraData.reset();
    extraDataSize = 0;
}

// The old block is freed before the size is checked, so a refused size also loses the former data.
// The size is nonzero only while a block is held.
bool VzDrawing::SetXDataSize(int64_t size) {
    extraData.reset();
    extraDataSize = 0;
    if (size < 1 || size > kMaxXDataSize)
        return false;
    extraData.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size), 1)));
    if (!extraData)
        return false;
    // The upper bound checked above fits into 32 bits, so the cast loses nothing.
    extraDataSize = static_cast<int32_t>(size);
    return true;
}

void VzDrawing::SetUserText(int32_t index, std::u16string_view text) {
    if (index < 0 || index >= kUserValueCount)
        return;
    userTexts[static_cast<size_t>(index)].assign(UpToTerminator(text));
}

// The view points into the stored text and holds only until that text is changed or cleared.
std::u16string_view VzDrawing::GetUserText(int32_t index) const {
    if (index < 0 || index >= kUserValueCount)
        return {};
    return userTexts[static_cast<size_t>(index)];
}

void VzDrawing::SetLineWeight(int32_t value) {
    // Widths are thousandths of a millimetre, like the default weight and the entities' weights.
    if ((value >= 0 && value <= kMaxLineWeight) || (value >= -3 && value <= -1))
        lineWeight = value;
}

// Written as a negated comparison so that NaN, which compares false with everything, is refused
// too.
bool VzDrawing::SetLwScale(double scale) {
    // Not a positive finite number, or unchanged: ignored.
    if (!(scale > 0.0) || !std::isfinite(scale) || scale == lwScale)
        return false;
    // The notification needs both values, and the new one is stored first, so whoever reacts to it
    // reads the new scale.
    const double old = lwScale;
    lwScale = scale;
    NotifyDrwPropDouble(this, VZ_PROP_DRW_LWSCALE, old, scale);  // event 134, undo kind 10, changed flag
    return true;
}

bool VzDrawing::SetBarcodeType(int32_t code) {
    if (!IsBarcodeTypeCode(code))
        return false;
    barcodeType = code;
    return true;
}

void VzDrawing::SetSolidBarcodes(bool on) {
    // Brought to 0 or 1 so that it compares directly with the stored byte, and an unchanged
    // setting skips the walk over all entities.
    const uint8_t value = on ? 1 : 0;
    if (value == solidBarcodes)
        return;
    solidBarcodes = value;
    for (VzDbBlock* b = blockTable->FirstBlock(); b; b = blockTable->NextBlock(b))
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
            if (e->type == kEntTypeBarcode)
                e->Update();
}

bool VzDrawing::SetCurBlock(VzDbBlock* block) {
    if (!block)
        return false;
    return blockTable->SetCurrentBlock(block);
}

void VzDrawing::ResetColorChoices() {
    static constexpr uint32_t kStandard[kStandardColorChoices] = {
        0x80000100, 0x80000000, 0x80000007, 0x80000103, 0x80000001, 0x80000002,
        0x80000003, 0x80000004, 0x80000005, 0x80000006, 0x80000008, 0x80000009,
    };
    // Zeroes all 150 places, so the 138 after the standard ones keep no earlier colours;
    // colorChoiceCount tells which places are in use.
    colorChoices.fill(0);
    std::copy(std::begin(kStandard), std::end(kStandard), colorChoices.begin());
    colorChoiceCount = kStandardColorChoices;
}
