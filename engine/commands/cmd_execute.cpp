// Running a command of a view by id: the view's own navigation and magnifier ids inline, the cancel-all id,
// and every other id as a command of the list in a nested loop of its own.

#include <algorithm>

#include "commands/cmd_aid_dialogs.h"
#include "commands/cmd_base.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/entity.h"
#include "foundation/lang_table.h"
#include "platform/command_loop.h"
#include "platform/win_defs.h"
#include "platform/window.h"
#include "service/engine_globals.h"

namespace {

// Ids the view handles itself, leaving a running command running: zoom and pan, the magnifier.
bool IsInlineId(int32_t id) { return (id >= 31 && id <= 40) || (id >= 71 && id <= 79); }

constexpr int32_t kCancelAll = 1003;
constexpr int32_t kMagnifierParameters = 73;
constexpr int32_t kPrint = 3;
constexpr uintptr_t kCommandTimer = 350;
constexpr uint32_t kCommandTimerMs = 50;

}  // namespace

bool VzCmdView::ExecuteCommand(int32_t id, int32_t param) {
    const int32_t pickState = pickState_;
    if (inputMode_ == kInputPaintOnly || deletePending_)
        return false;
    if (InPrintPreview() && id != kCancelAll && id != kPrint) {
        MessageOver(EngineLangTable().Lookup(u"NOCMD_PRNPREVIEW"), EngineGlobals().messageCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    if (!InPrintPreview() && id == kMagnifierParameters)
        return RunMagnifierDialogForView(*this);
    if (!InPrintPreview() && IsInlineId(id))
        return VzWindow::ExecuteCommand(id, param);
    if (id == kCancelAll) {
        // Everything stops: copy marks, grip drags, the running command, the selection, print preview.
        if (VzDrawing* drawing = Drawing()) {
            VzDbBlockTable& blocks = drawing->Blocks();
            for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b))
                for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
                    e->flags &= ~kEntCopied;
        }
        gripDrag_ = false;
        pickState_ = editMode_ ? 1 : 0;
        CancelCommand(false);
        UnselectAll(false);
        LeavePrintPreview();
        promptText_.clear();
        RestoreFocus();
        Redraw();
        return true;
    }

    // Any other id ends the running command first.
    CancelCommand(false);
    CBaseCmd* command = FindCommandById(id);
    if (!command)
        return false;
    SetRunningCommand(command);
    if (command->RecentCandidate())
        PushRecent(id);
    pickState_ = 0;
    ResetLastClickPoint();
    SetSwallowClick(false);
    if (window_ && IsWindow(window_)) {
        SetTimer(window_, kCommandTimer, kCommandTimerMs);
        StartHoverWatch();
    }
    command->Finished = false;
    ForgetCurrentPrompt();
    InUse hold(this);
    const bool running = command->Start(param);
    if (running && !command->Finished && RunningCommand() == command && !deletePending_) {
        Redraw();
        VzCommandLoop loop;
        runs_.push_back(Run{command, &loop});
        const std::u16string name = command->Key.empty() ? command->Word : command->KeyText();
        const VzCommandLoop::End end = loop.Run(window_, name);
        runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [&](const Run& r) { return r.loop == &loop; }),
                    runs_.end());
        if (deletePending_)
            return false;
        // Cancelled or replaced by another command while a message was handled.
        if (RunningCommand() != command)
            return false;
        // A loop that ended with the command unfinished (a test script that left it running) cancels it.
        if (end == VzCommandLoop::End::Exited && !command->Finished) {
            CancelCommand(false);
            return false;
        }
    }
    if (deletePending_)
        return false;
    if (RunningCommand() == command) {
        SetRunningCommand(nullptr);
        command->EndRun(false);
        commandPrompt_.clear();
        promptText_.clear();
        baseValid_ = previousBaseValid_ = false;
        pickState_ = pickState;
        ShowCommandPrompt(nullptr);
    }
    PostCommandReset(id);
    if (!IsValid())
        return true;
    Redraw();
    // Edit mode on and off set the pick state themselves.
    if (id != 59 && id != 60)
        pickState_ = pickState;
    return true;
}

void VzCmdView::CommandDone(CBaseCmd& command) { ExitLoopsOf(&command); }

void VzCmdView::ExitLoopsOf(const CBaseCmd* command) {
    for (Run& run : runs_)
        if (!command || run.command == command)
            run.loop->Exit();
}

void VzCmdView::OnDeletePending() { ExitLoopsOf(nullptr); }

void VzCmdView::PushRecent(int32_t id) {
    std::array<int32_t, kRecentCount> next{};
    size_t n = 0;
    next[n++] = id;
    for (int32_t old : recent_) {
        if (old == 0)
            break;
        if (old != id && n < kRecentCount)
            next[n++] = old;
    }
    recent_ = next;
}

void VzCmdView::PostCommandReset(int32_t id) {
    OsnapSettings().ClearOverride();
    if (PtrackSettings().referenceSet)
        PtrackSettings().SetReferencePair(nullptr, nullptr);
    // The viewport a context menu offered the Layers dialog for applies to that one command only.
    menuTargets_.viewport = {};
    RefreshPropertyWindow(false);
    if (id >= 71 && id <= 79)
        FireMagnifierEvent();
}
