#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/qy_object.h"

class VzDbLayer;
class VzDrawing;
class VzStream;

// A named layer state: a snapshot of the switches and colours of the layers of one drawing. For each
// layer it keeps a copy of the layer record, matched to the drawing's layer by its id; the on, locked and
// printed switches, the colour and the line weight of each copy are stored in the drawing file. The layer
// table owns the states (in file order).
class VzLayStates : public CQyObject {
public:
    static constexpr size_t kMaxName = 255;
    // Object kind of a layer state in its list.
    static constexpr int16_t kKind = 0;

    // An empty state: empty name, no layers.
    VzLayStates();
    // A state with that id and `count` blank layer copies (no drawing until one is set).
    VzLayStates(uint64_t id, int32_t count);
    ~VzLayStates() override;

    const std::u16string& GetName() const { return name; }
    // Keeps at most 255 characters (up to a terminator inside the text).
    void SetName(std::u16string_view text);

    // Replaces the saved layers by `count` blank copies (none for a count below 1).
    void SetCount(int32_t count, VzDrawing* drawing = nullptr);
    // Number of saved layers, and the copy at an index (null outside 0..count-1).
    int32_t Count() const { return static_cast<int32_t>(layers.size()); }
    VzDbLayer* LayerAt(int32_t index) const;
    // Copies the whole layer record (common part with name and description, and every layer field) into
    // slot `index`; false when the index is not below the count or the layer is null.
    bool SetLayer(int32_t index, const VzDbLayer* layer);

    // Keeps only the copies whose id names a layer of the drawing's layer table, in their order.
    void Resolve(VzDrawing* drawing);

    // One state of the drawing file: id, name, count, then per copy its id, on, locked and printed
    // switches, colour, a linetype id of 0 and the line weight. False on a stream error.
    bool Save(VzStream& s) const;
    // Reads what Save writes into copies of the drawing (the on switch through SetVisible, which fires the
    // layer table event). False on a stream error or a count the input cannot hold.
    bool Load(VzStream& s, VzDrawing* drawing);

    // Ordinal comparison of the names (UTF-16 code units): below 0, 0 or above 0.
    static int CompareNames(const VzLayStates& a, const VzLayStates& b);

private:
    std::u16string name;
    std::vector<std::unique_ptr<VzDbLayer>> layers;
};
