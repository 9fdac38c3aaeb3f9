#pragma once

// Reading written 6.x files into the reader's model, without the engine.

#include <gtest/gtest.h>

#include "tmv_drawing.h"
#include "tmv_stream.h"
#include "tmv_test_writer.h"

namespace tmv_test {

// Loads the bytes of a whole file (header included) into `out`; the result of the load, false also for a
// refused header. `left` receives the bytes the load did not read.
inline bool LoadBytes6(const std::string& bytes, CTmvDrawing& out, size_t* left = nullptr) {
    CTmvStream s;
    s.OpenBytes(bytes);
    bool v5 = false;
    if (!s.ReadHeader(v5) || v5)
        return false;
    const bool ok = out.Load(s);
    if (left)
        *left = s.Remaining();
    return ok;
}

// The entities of the first layer.
inline const std::vector<std::unique_ptr<CEntity>>& FirstLayerEntities(const CTmvDrawing& d) {
    return d.layers.records.front()->entities;
}

template <typename T>
const T& EntityAs(const CTmvDrawing& d, size_t index) {
    return static_cast<const T&>(*FirstLayerEntities(d).at(index));
}

// A drawing of one version whose model layer holds the given entity records.
inline Drawing6 WithEntities(int version, std::vector<std::string> entities) {
    Drawing6 d;
    d.version = version;
    d.layers.front().entities = std::move(entities);
    return d;
}

}  // namespace tmv_test
