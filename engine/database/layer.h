#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"
#include "foundation/qy_list.h"
#include "foundation/sim_list.h"

class VzDbBlock;
class VzDbLinetype;
class VzLayStates;
class VzStream;

// Layer flags (in the common flags word).
inline constexpr uint32_t kVzLayerLocked = 0x2;
inline constexpr uint32_t kVzLayerNoPrint = 0x4;
inline constexpr uint32_t kVzLayerOff = 0x8;
inline constexpr uint32_t kVzLayerHidden = 0x10;   // hidden from the layer manager
inline constexpr uint32_t kVzLayerFlag20 = 0x20;   // a host switch (property 4120), not interpreted
inline constexpr uint32_t kVzLayerNoJumps = 0x400;
inline constexpr uint32_t kVzLayerNoOsnap = 0x800;

// Layer properties.
enum VzLayerProp : int32_t {
    VZ_PROP_LAYER_COLOR = 4101,
    VZ_PROP_LAYER_COLORI = 4102,
    VZ_PROP_LAYER_COLORT = 4103,
    VZ_PROP_LAYER_FCOLOR = 4104,
    VZ_PROP_LAYER_FCOLORI = 4105,
    VZ_PROP_LAYER_FCOLORT = 4106,
    VZ_PROP_LAYER_LINETYPE = 4111,
    VZ_PROP_LAYER_LWIDTH = 4112,
    VZ_PROP_LAYER_LOCKED = 4113,
    VZ_PROP_LAYER_PRINT = 4114,
    VZ_PROP_LAYER_VISIBLE = 4115,
    VZ_PROP_LAYER_DEFAULT = 4116,
    VZ_PROP_LAYER_HIDDEN = 4117,
    VZ_PROP_LAYER_JUMPS = 4118,
    VZ_PROP_LAYER_OSNAP = 4119,
    VZ_PROP_LAYER_FLAG20 = 4120,
};

// Colour values used by layers.
inline constexpr uint32_t kVzColorForeground = 0x80000007;  // palette index 7

// A layer (record kind 1): the colour, fill colour, linetype and line weight that entities on it take
// ByLayer, and its switches. Layer "0" is the table's default record. A layer holds a reference on its
// linetype, so the linetype stays while the layer uses it.
class VzDbLayer : public VzDbTableRecord {
public:
    // A layer with these values, flags 0, on. A fill colour equal to the colour.
    VzDbLayer(VzDrawing* drawing, uint32_t color, VzDbLinetype* linetype, int32_t lineWeight);
    // The blank record of the drawing reader and the layer states: foreground colour and fill colour, no
    // linetype, line weight -3, saved visibility 1, flags 0.
    explicit VzDbLayer(VzDrawing* drawing);
    ~VzDbLayer() override;  // releases the linetype

    // --- table-record slots ---
    // The name "0" (exactly) marks the default record; then the layer table event fires (property 4002),
    // except for the copies a layer state keeps. Never refuses a name.
    bool CheckName(std::u16string_view name) override;
    // The common part, then colour, fill colour, linetype id, line weight (int16), real 1, real 2.
    bool Save(VzStream& s) const override;
    // Reads what Save writes. A stored ByBlock or ByLayer colour reads as the foreground colour; files
    // before version 109 get a fill colour equal to the colour. A linetype id the drawing does not know
    // gives the drawing's "Continuous" linetype.
    bool Load(VzStream& s) override;
    bool IsDefault() const override { return (flags & kVzRecFlagDefault) != 0; }
    // Layer properties 4101-4120; the common ones through the record base (the name put renames through
    // the table).
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;

    // --- switches ---
    bool IsOn() const { return (flags & kVzLayerOff) == 0; }
    bool IsLocked() const { return (flags & kVzLayerLocked) != 0; }
    bool IsPrintable() const { return (flags & kVzLayerNoPrint) == 0; }
    bool IsHidden() const { return (flags & kVzLayerHidden) != 0; }
    bool HasOsnap() const { return (flags & kVzLayerNoOsnap) == 0; }
    bool HasJumpLines() const { return (flags & kVzLayerNoJumps) == 0; }
    // Switches the layer on or off and always fires the layer table event with property 4115.
    void SetVisible(bool on);
    void SetLocked(bool on);
    void SetPrintable(bool on);
    void SetOsnap(bool on);
    void SetJumpLines(bool on);
    // True clears 0x20, false sets it.
    void SetFlag20(bool on);
    void SetHidden(bool on);

    // --- values ---
    void SetColor(uint32_t value) { color = value; }
    void SetFillColor(uint32_t value) { fillColor = value; }
    // With `paletteIndex` the integer of the property exchange is a palette index (0..256, 259), else an
    // RGB value (masked to 0xFFFFFF).
    void SetColorFromValue(bool paletteIndex);
    void SetFillColorFromValue(bool paletteIndex);
    // The text of the property exchange as a colour (ByLayer and ByBlock refused); false when it is none.
    bool SetColorText();
    bool SetFillColorText();
    VzDbLinetype* GetLinetype() const { return linetype; }
    // Points the layer at a linetype (holding a reference on it); null is ignored.
    void SetLinetype(VzDbLinetype* value);
    // The linetype of that name (without regard to case) in the drawing; false when there is none.
    bool SetLinetypeByName(std::u16string_view name);
    // -3 or a value 0..32767 (what the file's 16 bits hold) that differs is stored; others ignored.
    void SetLineWeight(int32_t value);

    // --- the table ---
    bool MakeCurrent();
    bool IsCurrent() const;
    // Colour, fill colour, linetype, line weight, real 1 and real 2 of another layer.
    void CopyFrom(const VzDbLayer& other);
    // Deletes the entities on this layer from the block (a block record), or from every block of the
    // drawing without one. No event, no undo record; the caller redraws. Returns the number deleted.
    size_t DeleteEntities(VzDbBlock* block);
    // Fires the layer table event for the layer's drawing with the property id.
    void NotifyChanged(int32_t propId) const;

    uint32_t color;
    uint32_t fillColor;
    int32_t lineWeight;
    double real1 = 0.0;  // kept in the file and copied; not interpreted
    double real2 = 0.0;
    CSimList entityScratch;       // the layer-order sort of the layer tool window; empty otherwise
    uint8_t savedVisibility = 0;  // on/off state kept by layer isolation
    double runtimeReal = 0.0;
    int32_t runtimeInt = 0;

private:
    friend class VzLayStates;

    bool GetOwnProp(int32_t id);
    bool PutOwnProp(int32_t id, int32_t kind);

    VzDbLinetype* linetype = nullptr;
    // A copy kept by a layer state: its name changes fire no table event.
    bool stateCopy = false;
};

// The drawing's layer table (kind 1). Besides its layers it owns the named layer states and knows the one
// isolated layer.
class VzDbLayerTable : public VzDbSymbolTable {
public:
    explicit VzDbLayerTable(VzDrawing* drawing);
    ~VzDbLayerTable() override;

    VzDbLayer* FirstLayer() const { return static_cast<VzDbLayer*>(First()); }
    VzDbLayer* GetFirst() const { return FirstLayer(); }
    VzDbLayer* NextLayer(const VzDbLayer* l) const { return static_cast<VzDbLayer*>(Next(l)); }
    VzDbLayer* CurrentLayer() const { return static_cast<VzDbLayer*>(GetCurrent()); }
    VzDbLayer* FindLayer(std::u16string_view name) const { return static_cast<VzDbLayer*>(FindByName(name)); }
    VzDbLayer* FindLayerById(uint64_t id) const { return static_cast<VzDbLayer*>(FindRecordById(id)); }

    // A new layer: an empty name takes the first free "Layer%d" (1..299); a given name is cut to 255
    // characters and refused when taken. Without a linetype it takes "Continuous". Appended, current when
    // there is none, id next id + 1, unlocked, on, named. Null on failure.
    VzDbLayer* Add(std::u16string_view name, uint32_t color, VzDbLinetype* linetype, int32_t lineWeight);
    // Layer "0" (colour 7, "Continuous", line weight -3) unless a layer of that name exists (then null).
    VzDbLayer* AddDefault();
    // Appends a blank record without id or name for the drawing reader, which then runs its Load.
    VzDbLayer* NewRecord();
    // The layer of the same name as a layer of another drawing (without regard to case), or a new one
    // that takes its common part, colours, line weight, reals, run-time values and (found or copied) linetype.
    // Null when the layer cannot be added.
    VzDbLayer* FindOrCopy(const VzDbLayer* other);
    // Gives a layer a new, unused name: false for the default layer or a name in use (the layer itself
    // counts); an empty name changes nothing. Fires the table event (0).
    bool Rename(VzDbLayer* layer, std::u16string_view name);
    // Deletes a layer that nothing refers to; the first layer becomes current when it was current. Fires
    // the table event (0). False when it is not a member or is still used.
    bool Delete(VzDbLayer* layer);
    // Deletes the layers marked deleted that nothing refers to; fires the event (0).
    size_t PurgeDeleted();
    // Deletes every layer that nothing refers to and every layer state; no current or isolated layer.
    // Fires the table event (0). Returns the number of layers kept.
    size_t Clear();
    size_t ClearLayers() { return Clear(); }
    VzDbLayer* FindDefaultLayer() const { return static_cast<VzDbLayer*>(FindDefault()); }

    bool SetCurrent(VzDbLayer* layer) { return VzDbSymbolTable::SetCurrent(layer); }
    bool SetCurrentBySerial(uint64_t serial) { return VzDbSymbolTable::SetCurrent(FindBySerial(serial)); }

    // The layer tool window's isolation: with a layer isolated, every layer's on/off state comes back from
    // its saved visibility first (and the same layer again ends isolation). Then the given layer is
    // isolated: every layer saves its state and only that one stays on. Null only restores.
    void IsolateLayer(VzDbLayer* layer);
    VzDbLayer* IsolatedLayer() const { return isolated; }

    // Fires the layer table event for the drawing with the property id (0: the table changed).
    void NotifyChanged(int32_t propId = 0) const;

    // --- layer states (layer_states.cpp) ---
    const CQyList& States() const { return states; }
    // Appends an empty state whose id is the largest id of the states plus 1 (1 for the first).
    VzLayStates* AddState();
    // Gives id 0 to every state that repeats the id of an earlier one, deletes those, then resolves every
    // remaining state against the layers.
    void FixStates();
    VzLayStates* GetFirstState() const;
    VzLayStates* GetNextState(const VzLayStates* state) const;
    void ClearStates() { states.Clear(); }
    // The states' part of the layer table section: an int32 count, then each state.
    bool SaveStates(VzStream& s) const;
    // Reads what SaveStates writes, appending the states, then FixStates. False on a stream error or a
    // count the input cannot hold (the states read so far stay).
    bool LoadStates(VzStream& s);

protected:
    void OnRecordRemoving(VzDbTableRecord* record) override;

private:
    CQyList states;                 // VzLayStates, in file order
    VzDbLayer* isolated = nullptr;  // a member, or null
};

// The layer table event (303) for a drawing: to the host when events are on and a procedure is
// registered, then in every case to the engine's own listener.
void FireLayerTableEvent(VzDrawing* drawing, int32_t propId);
