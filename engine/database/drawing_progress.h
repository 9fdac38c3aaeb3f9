#pragma once

#include <cstdint>
#include <string_view>

class VzDrawing;
class VzProgressBox;

// The progress of a drawing's load or save, shown in the progress box that the loader or saver attached to
// the drawing for that call (VzDrawing::progressBox). The box belongs to the dialogs layer, which registers
// how it is driven; without that hook, or while the drawing has no box, the progress is not shown.
struct DrawingProgressHooks {
    // Drives the box: kind 0 or 1 shows `text`, 2 starts a range of `value` steps, 3 advances one step,
    // 4 sets the position to `value`; any other kind does nothing.
    void (*report)(VzProgressBox& box, int32_t kind, int64_t value, std::u16string_view text) = nullptr;
    void Reset() { *this = DrawingProgressHooks{}; }
};
DrawingProgressHooks& EngineDrawingProgress();

// Hands one progress report to the drawing's progress box through the registered hook.
void DrawingProgress(VzDrawing& drawing, int32_t kind, int64_t value, std::u16string_view text = {});
