/*
 * Keeps the one set of progress hooks as a function-local static and passes a drawing's reports
 * through it to its box.
 */
#include "database/drawing_progress.h"

#include "database/drawing.h"

DrawingProgressHooks& EngineDrawingProgress() {
    static DrawingProgressHooks hooks;
    return hooks;
}

void DrawingProgress(VzDrawing& drawing, int32_t kind, int64_t value, std::u16string_view text) {
    const auto report = EngineDrawingProgress().report;
    if (report && drawing.progressBox)
        report(*drawing.progressBox, kind, value, text);
}
