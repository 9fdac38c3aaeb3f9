// Deleting the selected clip rectangles of the view's clip-rectangle edit mode.

#include "commands/cmd_clip_rect_delete.h"

#include <string>

#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/selection.h"
#include "database/undo_step.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "foundation/utf_convert.h"
#include "platform/win_defs.h"
#include "service/engine_globals.h"

// Counts the selection into a question and, on Yes, erases it as a single undo step and resets the
// view. The view is held in use throughout, yet it can still become invalid while the message box
// is open or the erase runs, so its validity is tested after both, and the block is fetched anew
// once the answer is in. The result reports a Yes given while a block was shown, even if the view
// went away during the erase.
bool DeleteSelectedClipRects(VzCmdView& window) {
    VzWindow::InUse hold(&window);
    VzDbBlock* block = window.ShownBlock();
    if (!window.ClipRectMode() || !block || block->selection.Count() == 0)
        return false;
    // The question counts every selected entity, whatever its kind: all of them go.
    std::u16string question(EngineLangTable().Lookup(u"CLRECT_ASKDEL"));
    const std::u16string count = FromUtf8(std::to_string(block->selection.Count()));
    // A text without the placeholder is asked unchanged.
    if (const size_t at = question.find(u"%d"); at != std::u16string::npos)
        question.replace(at, 2, count);
    const int answer = window.MessageOver(question, EngineGlobals().messageCaption, MB_YESNO | MB_ICONQUESTION);
    if (!window.IsValid())
        return false;
    block = window.ShownBlock();
    const bool erase = answer == IDYES && block;
    if (erase) {
        // Set before the erase, so the refresh below can tell whether the block outlived it.
        const VzLiveWatch<VzDbBlock> blockWatch(block, VzLiveKind::Block);
        {
            const VzUndoStep step(block->GetDrawing(), block);
            block->SelErase();
        }
        if (window.IsValid()) {
            // The running command ends and the selection goes, without questions.
            window.CancelAll(false, true, false);
            window.LeavePrintPreview();
            window.SetCursorText(u"");
            if (blockWatch.Get() && window.ShownBlock() == block)
                window.UpdateFromBlock();
            window.Redraw();
        }
    }
    if (window.IsValid())
        window.RestoreFocus();
    return erase;
}
