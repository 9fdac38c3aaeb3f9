#pragma once

#include <cstdint>

class VzDbLayer;

// Where layer property calls go while another object answers them for the layers: the engine's
// layer-property viewport, which the entities layer keeps and registers here at start-up (a layer record
// knows nothing of viewports). While `take` answers true the call went there and `answer` is its result;
// the layer itself is not touched.
struct LayerPropRedirect {
    // `put` false for a get (then `kind` is 0).
    bool (*take)(VzDbLayer& layer, int32_t id, int32_t kind, bool put, bool& answer) = nullptr;
    void Reset() { *this = LayerPropRedirect{}; }
};
LayerPropRedirect& EngineLayerPropRedirect();
