#pragma once

// The 5.x loader's state for one file and the reading of its entity section (tmv5_entities.cpp).

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine_calls.h"
#include "tmv_options.h"

class CTmvStream;

// Where a block member goes: its block and its position in the block's member list.
struct Tmv5Member {
    void* block = nullptr;
    int position = 0;
};

struct Tmv5LoadState {
    const VzEngineCalls* engine = nullptr;
    void* drawing = nullptr;
    int version = 0;
    // Added to a block's id in the file to give its engine id.
    int blockIdOffset = 0;
    void* model = nullptr;
    void *currentLayout = nullptr, *currentLayer = nullptr, *currentLinetype = nullptr, *currentTextStyle = nullptr;
    // The text styles made from the file, by their ids in the file: the dimension styles find theirs here,
    // before the engine's renumbering has settled which records keep which ids.
    std::unordered_map<uint16_t, void*> textStyles;
    // The block of each member entity id (the first block that lists it, in file order).
    std::unordered_map<uint32_t, Tmv5Member> members;
};

// A line weight of the file (millimetres) in the engine's hundredths, rounded; a value beyond the integers
// (or not a number) stays at their ends (0 for not a number), which the engine refuses.
inline int Tmv5LineWeight(float millimetres) {
    const double v = double{millimetres} * 100.0 + 0.5;
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// The engine's paper size of a layout's paper size code: 0 the engine's 100, 255 its 0, the codes both
// share unchanged, any other 1.
int Tmv5PaperSize(int16_t code);

// Reads the u32 entity count and every entity record into the drawing; false at the first damaged record.
bool ReadTmv5Entities(Tmv5LoadState& state, CTmvStream& s, TmvProgressProc progress);
