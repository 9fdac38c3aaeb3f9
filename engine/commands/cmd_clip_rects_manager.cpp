// The registration of the clip-rectangle manager's runner. The engine's own manager is registered from the
// start; tests and hosts may register another one, or none.

#include "commands/cmd_clip_rects_manager.h"

#include "commands/cmd_view.h"
#include "dialogs/clip_rects_manager.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialog_view_of.h"

namespace {

// The "Clipping Rectangles" dialog over the view. Its "Always visible" check box is the engine-wide display
// setting of clip rectangles outside the edit mode, which the view copies at once.
int32_t RunEngineClipRectsManager(VzCmdView& view, bool& editMode) {
    VzWindow::RenderOptions& options = VzWindow::RenderOptionSettings();
    bool visible = options.showClipRects;
    const VzDialogView dialogView = DialogViewOf(view);
    const int32_t result = RunClipRectsDialog(&dialogView, editMode, visible);
    const bool changed = visible != options.showClipRects;
    options.showClipRects = visible;
    if (view.IsValid()) {
        view.UpdateClipRectDisplay();
        if (changed)
            view.Redraw();
    }
    return result;
}

VzClipRectsManagerRunner gClipRectsManagerRunner = &RunEngineClipRectsManager;

}  // namespace

void SetClipRectsManagerRunner(VzClipRectsManagerRunner runner) { gClipRectsManagerRunner = runner; }

VzClipRectsManagerRunner ClipRectsManagerRunner() { return gClipRectsManagerRunner; }

VzClipRectsManagerRunner EngineClipRectsManagerRunner() { return &RunEngineClipRectsManager; }
