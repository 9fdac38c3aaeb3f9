#pragma once

#include <cstdint>
#include <string_view>

#include "database/symbol_table.h"
#include "database/table_record.h"

class VzDbLinetype;

// Layer flags (in the common flags word).
inline constexpr uint32_t kVzLayerLocked = 0x2;
inline constexpr uint32_t kVzLayerNoPrint = 0x4;
inline constexpr uint32_t kVzLayerOff = 0x8;
inline constexpr uint32_t kVzLayerHidden = 0x10;
inline constexpr uint32_t kVzLayerNoJumps = 0x400;
inline constexpr uint32_t kVzLayerNoOsnap = 0x800;

// Layer property ids used here.
inline constexpr int32_t VZ_PROP_LAYER_VISIBLE = 4115;

// Colour values used by layers.
inline constexpr uint32_t kVzColorForeground = 0x80000007;  // palette index 7

// A layer (record kind 1): the colour, fill colour, linetype and line weight that entities on it take
// ByLayer, and its switches. Layer "0" is the table's default record.
class VzDbLayer : public VzDbTableRecord {
public:
    // A layer with these values, flags 0, on. A fill colour equal to the colour.
    VzDbLayer(VzDrawing* drawing, uint32_t color, VzDbLinetype* linetype, int32_t lineWeight);
    ~VzDbLayer() override;  // releases the linetype

    // The name "0" (exactly) marks the default record; then the layer table event fires (property 4002).
    bool CheckName(std::u16string_view name) override;
    bool IsDefault() const override { return (flags & kVzRecFlagDefault) != 0; }

    VzDbLinetype* GetLinetype() const { return linetype; }
    // Points the layer at a linetype (holding a reference on it); null is ignored.
    void SetLinetype(VzDbLinetype* value);
    // -3 or a value >= 0 that differs is stored; others ignored.
    void SetLineWeight(int32_t value);

    bool IsOn() const { return (flags & kVzLayerOff) == 0; }
    bool IsLocked() const { return (flags & kVzLayerLocked) != 0; }
    // Switches the layer on or off and always fires the layer table event with property 4115.
    void SetVisible(bool on);
    void SetLocked(bool on);

    uint32_t color;
    uint32_t fillColor;
    int32_t lineWeight;
    double real1 = 0.0;
    double real2 = 0.0;
    uint8_t savedVisibility = 0;  // on/off state kept by layer isolation
    double runtimeReal = 0.0;
    int32_t runtimeInt = 0;

private:
    VzDbLinetype* linetype = nullptr;
};

// The drawing's layer table (kind 1).
class VzDbLayerTable : public VzDbSymbolTable {
public:
    explicit VzDbLayerTable(VzDrawing* drawing);

    VzDbLayer* FirstLayer() const { return static_cast<VzDbLayer*>(First()); }
    VzDbLayer* NextLayer(const VzDbLayer* l) const { return static_cast<VzDbLayer*>(Next(l)); }
    VzDbLayer* CurrentLayer() const { return static_cast<VzDbLayer*>(GetCurrent()); }
    VzDbLayer* FindLayer(std::u16string_view name) const { return static_cast<VzDbLayer*>(FindByName(name)); }

    // A new layer: an empty name takes the first free "Layer%d" (1..299); a given name is cut to 255
    // characters and refused when taken. Without a linetype it takes "Continuous". Appended, current when
    // there is none, id next id + 1, unlocked, on, named. Null on failure.
    VzDbLayer* Add(std::u16string_view name, uint32_t color, VzDbLinetype* linetype, int32_t lineWeight);
    // Layer "0" (colour 7, "Continuous", line weight -3) unless a layer of that name exists (then null).
    VzDbLayer* AddDefault();
    // First layer carrying the default mark (layer "0").
    VzDbLayer* FindDefaultLayer() const { return static_cast<VzDbLayer*>(FindDefault()); }
    // Gives a layer a new, unused name: false for the default layer or a name in use (the layer itself
    // counts); an empty name changes nothing. Rebuilds the sorted index and fires the table event (0).
    bool Rename(VzDbLayer* layer, std::u16string_view name);
    // Deletes every layer that nothing refers to, rebuilds the sorted index, fires the table event (0).
    size_t ClearLayers();
    // Fires the layer table event for the drawing with the property id (0: the table changed).
    void NotifyChanged(int32_t propId = 0) const;
};

// The layer table event (303) for a drawing: to the host when events are on and a procedure is
// registered, then in every case to the engine's own listener.
void FireLayerTableEvent(VzDrawing* drawing, int32_t propId);
