/*
 * Keeps named snapshots of a drawing's layers and stores them in the drawing file. A state holds
 * its own copies of layer records, tied to the live layers by id alone, so copies can outlive
 * their layers until Resolve drops them. The layer table holds the list of states: LoadStates
 * appends each state, has it read itself, and then calls FixStates to remove repeated ids and
 * resolve the copies against the drawing. For that reason the layers of the drawing have to be in
 * the table before the states are loaded. Save and Load must agree field by field, since the
 * record carries no field tags.
 */
#include "database/layer_states.h"

#include <algorithm>
#include <unordered_set>

#include "database/drawing.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

// Smallest record of a saved layer: a 4-byte id (oldest files), three bytes, the colour, a 4-byte
// linetype id and the line weight.
constexpr uint64_t kMinSavedLayer = 4 + 3 + 4 + 4 + 2;
// Smallest state: a 4-byte id, an empty name and the count.
constexpr uint64_t kMinState = 4 + 2 + 4;

}  // namespace

// ---- VzLayStates -----------------------------------------------------------------------------------

VzLayStates::VzLayStates() : CQyObject(0, kKind, kQyTagPlain) {}

VzLayStates::VzLayStates(uint64_t id, int32_t count) : CQyObject(id, kKind, kQyTagPlain) { SetCount(count); }

// The old copies are destroyed first, so pointers from LayerAt end here, as they also do in Load.
void VzLayStates::SetCount(int32_t count, VzDrawing* drawing) {
    layers.clear();
    for (int32_t i = 0; i < count; ++i) {
        layers.emplace_back(new VzDbLayer(drawing));
        layers.back()->stateCopy = true;
    }
}

VzLayStates::~VzLayStates() = default;

void VzLayStates::SetName(std::u16string_view text) {
    const size_t end = text.find(u'\0');
    if (end != std::u16string_view::npos)
        text = text.substr(0, end);
    // The cut counts UTF-16 units. If unit 255 of a longer text is the first half of a surrogate
    // pair, it is dropped too and 254 units remain.
    if (text.size() > kMaxName) {
        text = text.substr(0, kMaxName);
        if (text.back() >= 0xD800 && text.back() <= 0xDBFF)
            text.remove_suffix(1);  // no half of a surrogate pair at the cut
    }
    name.assign(text);
}

VzDbLayer* VzLayStates::LayerAt(int32_t index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return layers[static_cast<size_t>(index)].get();
}

bool VzLayStates::SetLayer(int32_t index, const VzDbLayer* layer) {
    if (!layer || index < 0 || index >= Count())
        return false;
    // A fresh copy of the layer's drawing, so that its name and switches read as the layer's.
    auto copy = std::make_unique<VzDbLayer>(layer->GetDrawing(), layer->color, layer->GetLinetype(),
                                            layer->lineWeight);
    copy->stateCopy = true;
    copy->key = layer->key;  // not SetId: the copy is no member of the table's id index
    copy->CopyCommon(*layer);
    copy->SetName(layer->GetName());
    copy->flags = layer->flags;
    copy->fillColor = layer->fillColor;
    copy->real1 = layer->real1;
    copy->real2 = layer->real2;
    copy->savedVisibility = layer->savedVisibility;
    copy->runtimeReal = layer->runtimeReal;
    copy->runtimeInt = layer->runtimeInt;
    copy->useCount = layer->useCount;
    // The slot is replaced last, when the copy is complete. Its old record is destroyed here, so
    // `layer` may even be the copy that already sits in this slot.
    layers[static_cast<size_t>(index)] = std::move(copy);
    return true;
}

void VzLayStates::Resolve(VzDrawing* drawing) {
    // Without a drawing no id can be matched, so the state is left with no layers.
    if (!drawing) {
        layers.clear();
        return;
    }
    const VzDbLayerTable& table = drawing->Layers();
    std::erase_if(layers, [&table](const std::unique_ptr<VzDbLayer>& copy) {
        return !table.FindRecordById(copy->key);
    });
}

bool VzLayStates::Save(VzStream& s) const {
    WriteObjectId(key, s);
    StreamWriteString(s, std::u16string_view(name));
    PutValue<int32_t>(s, Count());
    // Only these fields reach the file. The fill colour, flags beyond the three switches and the
    // other values that SetLayer copies are lost on saving, and a loaded copy has a new layer's
    // values there.
    for (const auto& copy : layers) {
        WriteObjectId(copy->key, s);
        PutValue<uint8_t>(s, copy->IsOn() ? 1 : 0);
        PutValue<uint8_t>(s, copy->IsLocked() ? 1 : 0);
        PutValue<uint8_t>(s, copy->IsPrintable() ? 1 : 0);
        PutValue<uint32_t>(s, copy->color);
        WriteObjectId(0, s);
        PutValue<int16_t>(s, static_cast<int16_t>(copy->lineWeight));
    }
    return !s.error;
}

bool VzLayStates::Load(VzStream& s, VzDrawing* drawing) {
    uint64_t id = 0;
    ReadObjectId(id, s);
    key = id;
    std::u16string text;
    StreamReadString(s, text, kMaxName);
    name = text;
    const int32_t n = GetValue<int32_t>(s);
    layers.clear();
    if (s.error)
        return false;
    // Checked before any layer is built, so that a damaged count can't start a huge loop. The
    // smallest layer takes 4 + 3 + 4 + 4 + 2 = 17 bytes: with 170 bytes left a count of 10 passes
    // and 11 fails.
    if (n < 0 || static_cast<uint64_t>(n) > RecordBytesLeft(s) / kMinSavedLayer)
        return FailRecord(s);
    // Room for the count only where the input's size bounds it; otherwise the list grows as layers read.
    if (StreamBytesLeft(s))
        layers.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        auto copy = std::make_unique<VzDbLayer>(drawing);
        copy->stateCopy = true;
        uint64_t layerId = 0;
        ReadObjectId(layerId, s);
        copy->key = layerId;
        const uint8_t on = GetValue<uint8_t>(s);
        const uint8_t locked = GetValue<uint8_t>(s);
        const uint8_t printed = GetValue<uint8_t>(s);
        copy->color = GetValue<uint32_t>(s);
        uint64_t linetypeId = 0;
        ReadObjectId(linetypeId, s);  // written as 0; not used
        const int16_t lineWeight = GetValue<int16_t>(s);
        // Tested before the setters run, so a half-read layer neither joins the list nor fires the
        // table event. The layers read before it stay in the state.
        if (s.error)
            return false;
        copy->SetVisible(on != 0);
        copy->SetLocked(locked != 0);
        copy->SetPrintable(printed != 0);
        copy->SetLineWeight(lineWeight);
        layers.push_back(std::move(copy));
    }
    return true;
}

int VzLayStates::CompareNames(const VzLayStates& a, const VzLayStates& b) {
    const int c = a.name.compare(b.name);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- the layer table's states ---------------------------------------------------------------------------

VzLayStates* VzDbLayerTable::AddState() {
    // The new id is one above the highest in the list: ids 2 and 7 give 8, an empty list gives 1.
    // Gaps are not filled, and 0 is not given out because FixStates treats it as the mark for
    // removal.
    uint64_t highest = 0;
    for (const CQyObject* s = states.GetFirst(); s; s = s->GetNextItem())
        highest = std::max(highest, s->key);
    auto* state = new VzLayStates();
    state->key = highest + 1;
    states.Append(state);
    return state;
}

void VzDbLayerTable::FixStates() {
    // The first state with an id keeps it; later ones get 0 and are removed with those that were
    // read with 0. Ids 3, 5, 3 leave the first two states. Resolving comes after, so no work goes
    // into states about to be dropped.
    std::unordered_set<uint64_t> seen;
    for (CQyObject* s = states.GetFirst(); s; s = s->GetNextItem())
        if (!seen.insert(s->key).second)
            s->key = 0;
    states.RemoveZeroIds();
    for (CQyObject* s = states.GetFirst(); s; s = s->GetNextItem())
        static_cast<VzLayStates*>(s)->Resolve(GetDrawing());
}

VzLayStates* VzDbLayerTable::GetFirstState() const { return static_cast<VzLayStates*>(states.GetFirst()); }

VzLayStates* VzDbLayerTable::GetNextState(const VzLayStates* state) const {
    return static_cast<VzLayStates*>(states.GetNext(state));
}

bool VzDbLayerTable::SaveStates(VzStream& s) const {
    PutValue<int32_t>(s, static_cast<int32_t>(states.Count()));
    for (const CQyObject* st = states.GetFirst(); st && !s.error; st = st->GetNextItem())
        static_cast<const VzLayStates*>(st)->Save(s);
    return !s.error;
}

bool VzDbLayerTable::LoadStates(VzStream& s) {
    const int32_t n = GetValue<int32_t>(s);
    if (s.error)
        return false;
    // The smallest state takes 4 + 2 + 4 = 10 bytes, so 35 bytes left allow at most 3 states.
    if (n < 0 || static_cast<uint64_t>(n) > RecordBytesLeft(s) / kMinState)
        return FailRecord(s);
    for (int32_t i = 0; i < n; ++i) {
        auto* state = new VzLayStates();
        // The list holds the state before it is read, so a failed Load doesn't leak it. The
        // failing return leaves the states read so far in the list and skips FixStates.
        states.Append(state);
        if (!state->Load(s, GetDrawing()))
            return false;
    }
    FixStates();
    return true;
}
