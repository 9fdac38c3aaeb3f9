#pragma once

// Drawings for the database and entity benchmarks.

#include <memory>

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
