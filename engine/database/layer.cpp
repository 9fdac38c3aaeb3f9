/*
 * Implements a drawing's layers and the table that holds them: creation, renaming, copying between
 * drawings, the file record, deletion and isolation. Layer and table report changes through
 * FireLayerTableEvent, where a property id names what changed and 0 means the table itself. A new
 * layer is appended first and named afterwards through Rename, which is also where the default
 * layer becomes fixed. The isolated pointer ties IsolateLayer, OnRecordRemoving and Clear
 * together: it has to be a member or null whenever the host gets control.
 */
#include "database/layer.h"

#include <cstdint>
#include <vector>

#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/layer_states.h"
#include "database/linetype.h"
#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

// Files before this version carry a fill colour that is not one.
constexpr int32_t kFillColorVersion = 109;

}  // namespace

// ---- the layer table event -------------------------------------------------------------------------

void FireLayerTableEvent(VzDrawing* drawing, int32_t propId) {
    if (VzEventRecord* record = BeginEvent(VZ_EVENT_LAYERTABLE)) {
        record->drawing = drawing;
        record->ints[0] = propId;
        CallEvent(record);
    }
    // The engine's own listener hears of every change, whether or not events are on.
    VzEventRecord* listener = EventRecordById(VZ_EVENT_LISTENER);
    if (listener && listener->proc) {
        const F_VZEVENT proc = listener->proc;
        listener->ClearParams();
        listener->drawing = drawing;
        // The listener has an id of its own, so the event it is hearing about travels in extra and
        // the property id in ints[0].
        listener->extra = VZ_EVENT_LAYERTABLE;
        listener->ints[0] = propId;
        proc(listener);
    }
}

// ---- VzDbLayer -------------------------------------------------------------------------------------

VzDbLayer::VzDbLayer(VzDrawing* drawing, uint32_t color, VzDbLinetype* linetype, int32_t lineWeight)
    : VzDbTableRecord(drawing, kVzRecLayer), color(color), fillColor(color), lineWeight(lineWeight) {
    // The member is still null from its initializer, so there is no earlier reference to give up;
    // the destructor releases the one taken here.
    AssignRecordRef(this->linetype, linetype);
}

VzDbLayer::VzDbLayer(VzDrawing* drawing)
    : VzDbTableRecord(drawing, kVzRecLayer), color(kVzColorForeground), fillColor(kVzColorForeground),
      lineWeight(-3), savedVisibility(1) {}

VzDbLayer::~VzDbLayer() { AssignRecordRef(linetype, static_cast<VzDbLinetype*>(nullptr)); }

bool VzDbLayer::CheckName(std::u16string_view newName) {
    // The flag is only set here, never cleared; it is what IsDefault reads and what makes the
    // table's Rename refuse the layer later.
    if (newName == u"0")
        flags |= kVzRecFlagDefault;
    if (!stateCopy)
        FireLayerTableEvent(GetDrawing(), VZ_PROP_TREC_NAME);
    return true;
}

// ---- switches ----

void VzDbLayer::SetVisible(bool on) {
    // The bit means off, so switching on clears it: a locked layer (0x2) becomes 0xA when switched
    // off and 0x2 again when switched on.
    flags = on ? (flags & ~kVzLayerOff) : (flags | kVzLayerOff);
    FireLayerTableEvent(GetDrawing(), VZ_PROP_LAYER_VISIBLE);
}

// Unlike SetVisible, this switch and those below fire no event; a caller that wants one calls
// NotifyChanged.
void VzDbLayer::SetLocked(bool on) { flags = on ? (flags | kVzLayerLocked) : (flags & ~kVzLayerLocked); }

void VzDbLayer::SetPrintable(bool on) { flags = on ? (flags & ~kVzLayerNoPrint) : (flags | kVzLayerNoPrint); }

void VzDbLayer::SetOsnap(bool on) { flags = on ? (flags & ~kVzLayerNoOsnap) : (flags | kVzLayerNoOsnap); }

void VzDbLayer::SetJumpLines(bool on) { flags = on ? (flags & ~kVzLayerNoJumps) : (flags | kVzLayerNoJumps); }

void VzDbLayer::SetFlag20(bool on) { flags = on ? (flags & ~kVzLayerFlag20) : (flags | kVzLayerFlag20); }

void VzDbLayer::SetHidden(bool on) { flags = on ? (flags | kVzLayerHidden) : (flags & ~kVzLayerHidden); }

// ---- values ----

void VzDbLayer::SetLinetype(VzDbLinetype* value) {
    // Null leaves the present linetype in place, so callers may pass a failed lookup straight
    // through.
    if (value)
        AssignRecordRef(linetype, value);
}

bool VzDbLayer::SetLinetypeByName(std::u16string_view name) {
    VzDrawing* drawing = GetDrawing();
    VzDbLinetype* lt = drawing ? drawing->Linetypes().FindLinetype(name) : nullptr;
    if (!lt)
        return false;
    SetLinetype(lt);
    return true;
}

// A value such as 32768 would come back from the file as -32768, so it is ignored, as are -1 and
// -2.
void VzDbLayer::SetLineWeight(int32_t value) {
    // The drawing file keeps a layer's line weight in 16 bits.
    if ((value == -3 || (value >= 0 && value <= INT16_MAX)) && value != lineWeight)
        lineWeight = value;
}

// ---- the table ----

bool VzDbLayer::MakeCurrent() {
    VzDrawing* drawing = GetDrawing();
    return drawing && drawing->Layers().SetCurrent(this);
}

bool VzDbLayer::IsCurrent() const {
    VzDrawing* drawing = GetDrawing();
    return drawing && drawing->Layers().GetCurrent() == this;
}

// Name, flags and run-time values stay as they are; FindOrCopy is the way to bring over a whole
// layer from another drawing.
void VzDbLayer::CopyFrom(const VzDbLayer& other) {
    if (&other == this)
        return;
    color = other.color;
    fillColor = other.fillColor;
    // A layer refers to linetypes of its own drawing only.
    if (other.GetDrawing() == GetDrawing())
        SetLinetype(other.linetype);
    lineWeight = other.lineWeight;
    real1 = other.real1;
    real2 = other.real2;
}

size_t VzDbLayer::DeleteEntities(VzDbBlock* block) {
    VzDrawing* drawing = GetDrawing();
    if (!drawing)
        return 0;
    auto clearBlock = [this](VzDbBlock* b) -> size_t {
        // The entities are gathered first because deleting them during the walk would pull the
        // chain from under NextEntity.
        std::vector<VzDbEntity*> doomed;
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            const bool onLayer = e->GetLayer() == this;
            // The mark is written on each entity of the block, so marks set earlier on entities of
            // other layers are cleared.
            e->SetPickMark(onLayer);
            if (onLayer)
                doomed.push_back(e);
        }
        // Through the block's one deletion path, so that undo records, event records and the selection
        // forget the entities before they are freed.
        return doomed.empty() ? 0 : b->DestroyEntities(doomed);
    };
    if (block) {
        if (block->Kind() != kVzRecBlock || block->GetDrawing() != drawing)
            return 0;
        return clearBlock(block);
    }
    size_t deleted = 0;
    VzDbBlockTable& blocks = drawing->Blocks();
    for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b))
        deleted += clearBlock(b);
    return deleted;
}

void VzDbLayer::NotifyChanged(int32_t propId) const { FireLayerTableEvent(GetDrawing(), propId); }

// ---- file record ----

bool VzDbLayer::Save(VzStream& s) const {
    // The order and widths here must match Load field by field; a layer without a linetype writes
    // id 0.
    if (!SaveCommon(s))
        return false;
    PutValue<uint32_t>(s, color);
    PutValue<uint32_t>(s, fillColor);
    WriteObjectId(linetype ? linetype->key : 0, s);
    PutValue<int16_t>(s, static_cast<int16_t>(lineWeight));
    PutValue<double>(s, real1);
    PutValue<double>(s, real2);
    return !s.error;
}

bool VzDbLayer::Load(VzStream& s) {
    const int32_t version = RecordVersion(s);
    if (!LoadCommon(s))
        return false;
    VzDrawing* drawing = GetDrawing();
    // Raises the drawing's highest id seen so far, once the common part has been read.
    if (drawing && drawing->highestIdRead < key)
        drawing->highestIdRead = key;

    color = GetValue<uint32_t>(s);
    // Entities take their ByLayer colour from the layer, so a layer cannot itself defer to another
    // colour and gets a real one.
    if (color == kVzColorByBlockValue || color == kVzColorByLayerValue)
        color = kVzColorForeground;
    // The value is read for older files too, since its bytes are in the stream and skipping them
    // would shift what follows. Version 108 then replaces it with the colour already corrected
    // above; version 109 keeps it.
    fillColor = GetValue<uint32_t>(s);
    if (version < kFillColorVersion)
        fillColor = color;
    uint64_t linetypeId = 0;
    ReadObjectId(linetypeId, s);
    lineWeight = GetValue<int16_t>(s);
    real1 = StreamReadDouble(s);
    real2 = StreamReadDouble(s);
    // These two are not in the file, so a loaded layer starts them at zero.
    runtimeReal = 0.0;
    runtimeInt = 0;
    if (s.error)
        return false;
    if (drawing) {
        // The linetypes are read before the layers. A linetype the drawing does not have (a damaged or
        // foreign file) is replaced by "Continuous" rather than losing the drawing.
        VzDbLinetypeTable& linetypes = drawing->Linetypes();
        auto* lt = static_cast<VzDbLinetype*>(linetypes.FindRecordById(linetypeId));
        if (!lt)
            lt = linetypes.FindContinuous();
        if (!lt)
            lt = static_cast<VzDbLinetype*>(linetypes.First());
        // With no linetype in the table at all, lt is null and the layer keeps what it had.
        SetLinetype(lt);
    }
    return true;
}

// ---- VzDbLayerTable --------------------------------------------------------------------------------

VzDbLayerTable::VzDbLayerTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecLayer, drawing) {}

VzDbLayerTable::~VzDbLayerTable() {
    isolated = nullptr;
    states.Clear();
}

VzDbLayer* VzDbLayerTable::Add(std::u16string_view name, uint32_t color, VzDbLinetype* linetype,
                               int32_t lineWeight) {
    // The name is settled before the record is made, so a refused name leaves the table untouched.
    const std::u16string layerName = NameForNewRecord(name, u"Layer", 1, 299);
    if (layerName.empty())
        return nullptr;
    if (!linetype && GetDrawing())
        linetype = GetDrawing()->Linetypes().FindContinuous();
    auto* layer = static_cast<VzDbLayer*>(AppendNew(new VzDbLayer(GetDrawing(), color, linetype, lineWeight)));
    if (!layer)
        return nullptr;
    layer->SetLocked(false);
    layer->SetVisible(true);
    // The default flag is not set yet, so Rename lets even "0" through this once.
    Rename(layer, layerName);
    return layer;
}

VzDbLayer* VzDbLayerTable::AddDefault() {
    if (FindByName(u"0"))
        return nullptr;
    return Add(u"0", kVzColorForeground, nullptr, -3);
}

VzDbLayer* VzDbLayerTable::NewRecord() {
    return static_cast<VzDbLayer*>(AppendLoaded(new VzDbLayer(GetDrawing())));
}

VzDbLayer* VzDbLayerTable::FindOrCopy(const VzDbLayer* other) {
    if (!other)
        return nullptr;
    // A layer already here wins as it is; none of the other's values are copied onto it.
    if (VzDbLayer* same = FindLayer(other->GetName()))
        return same;
    // The colour, linetype and line weight given here are only placeholders, overwritten below.
    VzDbLayer* layer = Add(other->GetName(), kVzColorForeground, nullptr, -3);
    if (!layer)
        return nullptr;
    layer->CopyCommon(*other);
    layer->color = other->color;
    layer->fillColor = other->fillColor;
    layer->lineWeight = other->lineWeight;
    layer->real1 = other->real1;
    layer->real2 = other->real2;
    layer->runtimeReal = other->runtimeReal;
    layer->runtimeInt = other->runtimeInt;
    // The other layer's linetype belongs to its own drawing, so a counterpart from this one is
    // used; if none results, the one from Add stays.
    if (GetDrawing())
        layer->SetLinetype(GetDrawing()->Linetypes().FindOrCopy(other->GetLinetype()));
    return layer;
}

bool VzDbLayerTable::Rename(VzDbLayer* layer, std::u16string_view name) {
    if (!IsMember(layer) || layer->IsDefault())
        return false;
    if (!RenameRecord(layer, name))
        return false;
    NotifyChanged(0);
    return true;
}

bool VzDbLayerTable::Delete(VzDbLayer* layer) {
    // After success the pointer must not be used again; the event carries only the drawing and 0.
    if (!Remove(layer))
        return false;
    NotifyChanged(0);
    return true;
}

size_t VzDbLayerTable::PurgeDeleted() {
    const size_t removed = VzDbSymbolTable::PurgeDeleted();
    // Fires even when nothing was removed.
    NotifyChanged(0);
    return removed;
}

size_t VzDbLayerTable::Clear() {
    // The states go with the layers: they describe this drawing's layers and hold references on linetypes.
    states.Clear();
    isolated = nullptr;
    const size_t kept = VzDbSymbolTable::Clear();
    NotifyChanged(0);
    return kept;
}

// Keeps isolated from pointing at a removed layer. The remaining layers are not restored and keep
// their present on/off state.
void VzDbLayerTable::OnRecordRemoving(VzDbTableRecord* record) {
    if (record == isolated)
        isolated = nullptr;
}

// Take A on, B off, C on. Isolating A saves 1, 0, 1 and leaves only A on. Isolating C next first
// restores on, off, on, then saves 1, 0, 1 again and leaves only C on, so the saved states never
// come from an isolated view. Isolating C once more just restores.
void VzDbLayerTable::IsolateLayer(VzDbLayer* layer) {
    if (layer && !IsMember(layer))
        return;
    // The host may change the table from inside the events, so the layers are taken first and checked
    // again before each change.
    auto members = [this] {
        std::vector<VzDbLayer*> all;
        for (VzDbLayer* l = FirstLayer(); l; l = NextLayer(l))
            all.push_back(l);
        return all;
    };
    if (isolated) {
        const VzDbLayer* was = isolated;
        for (VzDbLayer* l : members()) {
            if (!IsMember(l))
                continue;
            l->flags = l->savedVisibility ? (l->flags & ~kVzLayerOff) : (l->flags | kVzLayerOff);
            NotifyChanged(VZ_PROP_LAYER_VISIBLE);
        }
        isolated = nullptr;
        if (layer == was)
            return;
    }
    // The events of the restore may have led the host to delete the layer, so membership is tested
    // a second time.
    if (!layer || !IsMember(layer))
        return;
    // Set before the first event, so that a removal during the switching below can still clear it
    // through OnRecordRemoving.
    isolated = layer;
    // All states are saved before any layer is switched, because SetVisible fires events and a
    // handler could alter layers not yet saved.
    for (VzDbLayer* l : members())
        l->savedVisibility = l->IsOn() ? 1 : 0;
    for (VzDbLayer* l : members())
        if (IsMember(l))
            l->SetVisible(l == layer);
}

void VzDbLayerTable::NotifyChanged(int32_t propId) const { FireLayerTableEvent(GetDrawing(), propId); }
