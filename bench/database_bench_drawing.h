#pragma once

// Drawings for the database and entity benchmarks.

#include <cstddef>
#include <memory>
#include <random>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/events.h"
#include "entities/linear/polyline.h"

// A new drawing with its default records. The engine's event state is reset first, so that no host
// procedure left behind by another benchmark runs.
inline std::unique_ptr<VzDrawing> NewBenchDrawing() {
    EngineEventState().Reset();
    auto drawing = std::make_unique<VzDrawing>();
    drawing->ResetToDefaults();
    return drawing;
}

// A new drawing with one empty polyline in its model space, for the polyline benchmarks to fill.
struct PolylineBenchDrawing {
    std::unique_ptr<VzDrawing> drawing = NewBenchDrawing();
    VzDbPolyline* pl = static_cast<VzDbPolyline*>(NewEntityOfType(drawing->ModelSpace(), kEntTypePolyline));
};

// `count` short lines (at most 5 units along each axis) scattered over a square of 10,000 units, the same on
// every run; the block's extents are brought up to date.
inline void AddRandomShortLines(VzDbBlock* block, size_t count) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> pos(0.0, 10000.0);
    std::uniform_real_distribution<double> len(-5.0, 5.0);
    for (size_t i = 0; i < count; ++i) {
        const double x = pos(rng), y = pos(rng);
        block->AddLine(CGePoint{x, y}, CGePoint{x + len(rng), y + len(rng)});
    }
    block->Update();
}
