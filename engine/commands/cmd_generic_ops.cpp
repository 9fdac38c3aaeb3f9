// Undo and redo, unhiding, the built-in texts, and the dialogs the id-only commands run for the view.

#include "commands/cmd_generic_ops.h"

#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/plugins_dialog.h"
#include "entities/layout/viewport.h"
#include "foundation/lang_table.h"
#include "platform/win_defs.h"
#include "service/default_texts.h"
#include "service/engine_globals.h"
#include "view/view_settings.h"

// The answer is returned even when the view did not outlive the box, so a caller that goes on
// using the view has to ask IsValid itself.
int GenericMessage(VzCmdView& window, std::u16string_view text, uint32_t type) {
    VzWindow::InUse hold(&window);
    const int answer = window.MessageOver(text, EngineGlobals().messageCaption, type);
    if (window.IsValid())
        window.RestoreFocus();
    return answer;
}

// ---- undo ----------------------------------------------------------------------------------------------------

bool UndoStep(VzCmdView& window, bool redo) {
    // A grip drag, the selection, print preview and the cursor text would refer to the state before the step.
    window.CancelAll(false, false);
    window.SetCursorText(u"");
    VzDbBlock* block = window.DisplayedBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    const bool stepped = drawing && (redo ? drawing->undo.Redo(block) : drawing->undo.Undo(block));
    // The view may be gone after the step. The result still tells whether a step was replayed, but
    // neither the redraw nor the box may be attempted.
    if (!window.IsValid())
        return stepped;
    if (stepped) {
        window.UpdateFromBlock();
        window.Redraw();
        return true;
    }
    // Reached without a drawing as well as with an empty list; both give the same optional box.
    if (EngineViewGlobals().undoMessage)
        GenericMessage(window, EngineLangTable().Lookup(redo ? u"REDO_EMPTY" : u"UNDO_EMPTY"), MB_OK | MB_ICONINFORMATION);
    return false;
}

bool ClearUndo(VzCmdView& window) {
    VzDbBlock* block = window.DisplayedBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!drawing)
        return false;
    drawing->undo.Clear();
    return true;
}

// ---- unhide --------------------------------------------------------------------------------------------------

size_t UnhideAll(VzCmdView& window) {
    VzDrawing* drawing = window.DisplayedBlock() ? window.DisplayedBlock()->GetDrawing() : nullptr;
    if (!drawing)
        return 0;
    size_t count = 0;
    VzDbBlockTable& blocks = drawing->Blocks();
    // Every block is walked, not just the displayed one, so entities hidden in other layouts or
    // block definitions come back too.
    for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b)) {
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            if (!(e->flags & kEntHidden))
                continue;
            // Cleared before the erased test below, so an erased entity loses the flag and is
            // counted as well, although it gets no update.
            e->SetHiddenFlag(false);
            ++count;
            // An erased entity stays out of its block's extents.
            if (e->IsErased())
                continue;
            // The order matters: the entity is marked changed and updated first, so that the
            // block's extents are then extended by its current geometry.
            e->flags |= kEntChanged;
            e->Update();
            b->UpdateExtents(e);
        }
    }
    // With nothing unhidden the view is left alone, without a needless rebuild and redraw.
    if (count && window.IsValid()) {
        window.UpdateFromBlock();
        window.Redraw();
    }
    return count;
}

// ---- the built-in texts --------------------------------------------------------------------------------------

void BuildOriginalStrings(const VzLangTable& current, VzLangTable& out) {
    // `out` is emptied before `current` is read, so the two must be different tables.
    out.Reset();
    out.SetLanguageName(u"English");
    VzLangTable builtIn;
    for (const VzDefaultText& t : DefaultTexts())
        builtIn.Add(t.key, t.text);
    // The walk over `current` decides both the order and the set of keys: a built-in key that
    // `current` lacks is not written, and a key without a built-in text keeps its current one.
    for (const CQyLangStr* s = current.GetFirst(); s; s = current.GetNext(s)) {
        const CQyLangStr* original = builtIn.Find(s->GetKey());
        out.Add(s->GetKey(), original ? original->GetText() : s->GetText());
    }
}

bool SaveOriginalStrings(VzCmdView& window) {
    const std::u16string& folder = EngineGlobals().languageFolder;
    std::u16string path = folder;
    // The separator is added only where it is missing: "lang" and "lang/" both lead to
    // "lang/VZ_original.lng".
    if (!path.empty() && path.back() != u'/')
        path += u'/';
    path += kOriginalStringsFile;
    // The running table keeps its language: a translation loaded now is not what the file is meant to hold.
    VzLangTable original;
    BuildOriginalStrings(EngineLangTable(), original);
    // An empty folder fails here before SaveFile is called; otherwise the bare file name would be
    // written relative to the current directory. The failure box then shows just that name.
    const bool saved = !folder.empty() && original.SaveFile(path);
    const char16_t* format = saved ? u"Original strings have been saved into the file\n%s"
                                   : u"Can not write the file\n%s";
    GenericMessage(window, FormatLangText(format, {path}), MB_OK | (saved ? MB_ICONINFORMATION : MB_ICONERROR));
    return saved;
}

// ---- dialogs ---------------------------------------------------------------------------------------------------

bool RunLayersForView(VzCmdView& window) {
    // The target is checked for its type before the cast and for being erased. Anything but a live
    // viewport becomes null, and the dialog still opens, just without a viewport.
    VzDbEntity* target = window.ContextMenuTargets().viewport.Get();
    VzDbViewport* viewport =
        target && target->type == kEntTypeViewport && !target->IsErased() ? static_cast<VzDbViewport*>(target) : nullptr;
    return window.RunLayersDialog(viewport);
}

bool RunPluginsForView(VzCmdView& window) {
    // This lives on the stack and is handed over by address, so it is good only until the dialog
    // call returns.
    const VzDialogView dialogView = DialogViewOf(window);
    return RunPluginsDialog(&dialogView);
}
