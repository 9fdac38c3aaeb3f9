#include "database/layer.h"

#include "database/drawing.h"
#include "database/events.h"
#include "database/linetype.h"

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
        listener->extra = VZ_EVENT_LAYERTABLE;
        listener->ints[0] = propId;
        proc(listener);
    }
}

// ---- VzDbLayer -------------------------------------------------------------------------------------

VzDbLayer::VzDbLayer(VzDrawing* drawing, uint32_t color, VzDbLinetype* linetype, int32_t lineWeight)
    : VzDbTableRecord(drawing, kVzRecLayer), color(color), fillColor(color), lineWeight(lineWeight) {
    AssignRecordRef(this->linetype, linetype);
}

VzDbLayer::~VzDbLayer() { AssignRecordRef(linetype, static_cast<VzDbLinetype*>(nullptr)); }

bool VzDbLayer::CheckName(std::u16string_view newName) {
    if (newName == u"0")
        flags |= kVzRecFlagDefault;
    FireLayerTableEvent(GetDrawing(), VZ_PROP_TREC_NAME);
    return true;
}

void VzDbLayer::SetLinetype(VzDbLinetype* value) {
    if (value)
        AssignRecordRef(linetype, value);
}

void VzDbLayer::SetLineWeight(int32_t value) {
    if (value == -3 || value >= 0)
        lineWeight = value;
}

void VzDbLayer::SetVisible(bool on) {
    flags = on ? (flags & ~kVzLayerOff) : (flags | kVzLayerOff);
    FireLayerTableEvent(GetDrawing(), VZ_PROP_LAYER_VISIBLE);
}

void VzDbLayer::SetLocked(bool on) { flags = on ? (flags | kVzLayerLocked) : (flags & ~kVzLayerLocked); }

// ---- VzDbLayerTable --------------------------------------------------------------------------------

VzDbLayerTable::VzDbLayerTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecLayer, drawing) {}

VzDbLayer* VzDbLayerTable::Add(std::u16string_view name, uint32_t color, VzDbLinetype* linetype,
                               int32_t lineWeight) {
    std::u16string layerName = VzDbTableRecord::NameForm(name);
    if (layerName.empty()) {
        layerName = MakeNumberedName(u"Layer", 1, 299);
        if (layerName.empty())
            return nullptr;
    } else if (IsNameTaken(layerName)) {
        return nullptr;
    }
    if (!linetype && GetDrawing())
        linetype = GetDrawing()->Linetypes().FindContinuous();
    auto* layer = static_cast<VzDbLayer*>(AppendNew(new VzDbLayer(GetDrawing(), color, linetype, lineWeight)));
    if (!layer)
        return nullptr;
    layer->SetLocked(false);
    layer->SetVisible(true);
    Rename(layer, layerName);
    return layer;
}

VzDbLayer* VzDbLayerTable::AddDefault() {
    if (FindByName(u"0"))
        return nullptr;
    return Add(u"0", kVzColorForeground, nullptr, -3);
}

bool VzDbLayerTable::Rename(VzDbLayer* layer, std::u16string_view name) {
    if (!IsMember(layer) || layer->IsDefault())
        return false;
    const std::u16string newName = VzDbTableRecord::NameForm(name);
    if (!newName.empty()) {
        if (IsNameTaken(newName))
            return false;
        layer->SetName(newName);
    }
    BuildSortedIndex();
    NotifyChanged(0);
    return true;
}

size_t VzDbLayerTable::ClearLayers() {
    const size_t kept = Clear();
    BuildSortedIndex();
    NotifyChanged(0);
    return kept;
}

void VzDbLayerTable::NotifyChanged(int32_t propId) const { FireLayerTableEvent(GetDrawing(), propId); }
