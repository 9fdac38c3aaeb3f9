// The keys of a view, in the order the handler offers each key press: the typed-input box, the selection
// (reversing one entity, keyboard moves), the host, a typed value for a dragged grip, the hot-key table
// and the text typed straight into the view, and last the view's fixed keys.

#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/entity.h"
#include "database/events_view.h"
#include "database/sel_edit.h"
#include "database/selection.h"
#include "database/undo_step.h"
#include "entities/barcode/barcode_entity.h"
#include "entities/tin/tin_entity.h"
#include "platform/window.h"
#include "service/hot_keys.h"
#include "view/key_to_char.h"
#include "view/view_window.h"

namespace {

bool KeyHeld(int vk) { return GetKeyState(vk) < 0; }

char16_t UpperCase(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// The view commands a hot key may run while a command waits for a point in its nested loop: they change
// only what the view shows, never the drawing or the running command.
bool IsTransparentCommand(int32_t id) { return (id >= 31 && id <= 40) || (id >= 71 && id <= 79); }

}  // namespace

bool VzWindow::OnKeyDown(uintptr_t key, intptr_t flags) {
    HandleKey(key, flags, KeyHeld(VK_SHIFT), KeyHeld(VK_CONTROL));
    return true;
}

void VzWindow::HandleKey(uintptr_t key, intptr_t flags, bool shift, bool ctrl) {
    // While a modal window is open the user cannot reach the view: a key that a program sends past it
    // could start nested modal windows or edit the drawing under the dialog, so it is dropped.
    if (window_ && IsBlockedByModal(window_))
        return;
    // Host procedures and commands called below may delete the view; it then lives until this returns,
    // and nothing more is done for the key.
    const InUse inUse(this);

    // The typed-input box: Ctrl+L, or Tab when Tab input is on. Tab with it off is ignored unless a base
    // point is set. Every other key, Ctrl+L included, goes on below.
    bool openedBox = false;
    if (key == 'L' && ctrl) {
        InputCommandText();
        openedBox = true;
    } else if (key == VK_TAB) {
        if (EngineViewGlobals().tabInput) {
            InputCommandText();
            openedBox = true;
        } else if (!baseValid_) {
            return;
        }
    }
    if (deletePending_)
        return;

    // A step-by-step triangulation of the current TIN takes every key meanwhile.
    if (VzDbTIN* tin = CurrentTin(); tin && tin->InStepMode() && TinStepKey(key, shift, ctrl))
        return;

    // The selection takes Space (one entity: reverse it) and, in keyboard-move mode, the move keys. While
    // a command runs the selection holds the command's own picks (the edges of a trim, the first entity of
    // a fillet), and once a word is typed Space ends it: Space then belongs to the command line, where it
    // does what Enter does. While a grip is dragged the entity is being edited by the drag: Space reverses
    // nothing then (it ends a value typed for the grip).
    if (VzDbBlock* block = LiveBlock(); block && block->selection.Count() > 0) {
        if (block->selection.Count() == 1 && key == VK_SPACE && !CommandRunning() && typedText_.empty() &&
            !gripDrag_) {
            const CQyObject* node = block->selection.Entities().GetFirst();
            VzDbEntity* entity = node ? static_cast<const VzEntPtr*>(node)->entity : nullptr;
            bool reversed = false;
            {
                // The reversal is one undo step of its own (or joins a group a host has open).
                VzUndoStep step(block->GetDrawing(), block);
                reversed = ReverseEntity(entity);
            }
            if (deletePending_)
                return;
            if (reversed) {
                Redraw();
                UnselectAll(false);
            } else if (entity && entity->type == kEntTypeBarcode) {
                // A QR code's mask steps to the next one (Ctrl: back to the encoder's choice) and the symbol
                // is encoded again; the selection ends as for a reversal.
                auto* barcode = static_cast<VzDbBarcode*>(entity);
                if (barcode->typeCode == kBarcodeQr && barcode->NextMask(!ctrl)) {
                    barcode->MarkChanged();
                    barcode->Update();
                    Redraw();
                }
                UnselectAll(false);
            }
            return;
        }
        if (settings_.keyMove && KeyboardMove(key, shift, ctrl))
            return;
    }

    // The host hears of the key; a non-zero answer takes it.
    if (FireKeyDown(Pointer(shift, ctrl, false), int32_t(key), int32_t(flags)) != 0 || deletePending_)
        return;

    if (gripDrag_ && drawing_ && openedBox) {
        TypeGripValue();
        return;
    }
    // While a comparison result is shown, Space belongs to it rather than to the command line.
    if (HandleCompareKey(key, shift, ctrl))
        return;

    // Hot keys: a key that types a character is looked up as a character record (upper case), any other
    // key by its virtual-key code; modifiers must match exactly.
    const char16_t c = KeyToChar(key, shift, (GetKeyState(VK_CAPITAL) & 1) != 0);
    const int32_t modifiers = (shift ? kHotKeyShift : 0) | (ctrl ? kHotKeyCtrl : 0);
    int32_t command = 0, param = 0;
    if (c) {
        const char16_t upper = UpperCase(c);
        if (EngineHotKeys().Find(int32_t(upper), 1, modifiers, command, param)) {
            RunHotKey(command, param);
            return;
        }
        if (c == u' ' || c == u'\r') {
            // Taken out first: keys typed while the text is handled (a command's nested loop) start anew.
            std::u16string text;
            text.swap(typedText_);
            SubmitCommandText(text, key);
            if (deletePending_)
                return;
        } else if (typedText_.size() < kMaxTypedChars && !IsFixedKey(key, shift, ctrl)) {
            typedText_ += upper;
            PushTypedText();
        }
    } else if (EngineHotKeys().Find(int32_t(key), 0, modifiers, command, param)) {
        RunHotKey(command, param);
        return;
    }

    // The view's fixed keys, while it has the focus (IsFixedKey lists those that would type a character
    // and type none).
    if (!hasFocus_)
        return;
    switch (key) {
    case VK_LEFT: ExecuteCommand(37, 0); return;
    case VK_RIGHT: ExecuteCommand(38, 0); return;
    case VK_UP: ExecuteCommand(39, 0); return;
    case VK_DOWN: ExecuteCommand(40, 0); return;
    case VK_ADD: ExecuteCommand(31, 0); return;
    case VK_SUBTRACT: ExecuteCommand(32, 0); return;
    case VK_ESCAPE: CancelAll(true, true, true); return;
    default: break;
    }
    if (key == 'V' && ctrl && shift) {
        ShowAboutBox();
        return;
    }
    if (key == 'A' && ctrl) {
        if (VzDbBlock* block = LiveBlock()) {
            block->SelectAll();
            Redraw();
        }
        return;
    }
    if (printPreview_) {
        if (key == VK_RETURN)
            ExecuteCommand(kCommandPrint, 0);
        return;
    }
}

bool VzWindow::IsFixedKey(uintptr_t key, bool shift, bool ctrl) const {
    // A key the view handles itself types nothing into the command line: Ctrl+A selects everything
    // without leaving an "A" to start the next command word, Ctrl+Shift+V shows the about box. The
    // keypad's plus and minus are no such keys: they type their sign (a negative coordinate, angle or
    // offset typed on the keypad) and zoom as well.
    if (!hasFocus_)
        return false;
    return ctrl && (key == 'A' || (key == 'V' && shift));
}

void VzWindow::RunHotKey(int32_t commandId, int32_t param) {
    // The drawing aids of the displayed drawing, or the view's own without one.
    VzDrawingAidSet& own = settings_.ownAids;
    const bool shown = LiveBlock() && drawing_;
    VzGridPrm& grid = shown ? drawing_->grid : own.grid;
    VzOsnapPrm& osnap = shown ? drawing_->osnap : own.osnap;
    VzPtrackPrm& ptrack = shown ? drawing_->ptrack : own.ptrack;
    switch (commandId) {
    case kHotGrid:
        grid.SetShow(!grid.show);
        Redraw();
        return;
    case kHotGridSnap:
        grid.SetSnap(!grid.snap);
        return;
    case kHotOsnap: {
        // A one-shot override decides alone: snap is on exactly when the override is "none".
        const bool on = osnap.override_ != 0 ? osnap.override_ == kVzOsnapNone : !(osnap.on && osnap.modes != 0);
        osnap.SetOn(on);
        Redraw();
        return;
    }
    case kHotPolar:
        // Switching off also ends the tracking segment and forgets it.
        if (ptrack.on && ptrack.referenceSet)
            ptrack.SetReferencePair(nullptr, nullptr);
        ptrack.SetOn(!ptrack.on);
        return;
    case kHotOrtho:
        SetOrtho(!ortho_);
        return;
    default:
        // A command waiting for a point keeps its nested loop to itself: a hot key starts no other command
        // meanwhile, only the view's own pan, zoom and magnifier commands.
        if (waitingForPoint_ && !IsTransparentCommand(commandId))
            return;
        ExecuteCommand(commandId, param);
        return;
    }
}

void VzWindow::SubmitCommandText(std::u16string_view text, uintptr_t key) {
    if (VzViewCommand* command = command_) {
        const uint64_t prompts = promptCount_;
        // Space on an empty line ends what the command is choosing exactly as Enter does.
        command->TakeTypedText(text, key == VK_RETURN || text.empty());
        // A command that took the line without prompting anew: the line still goes into the history and
        // the command window shows the same prompt again, with nothing typed.
        if (!deletePending_ && prompts == promptCount_ && CmdWindowShown()) {
            const std::u16string prompt = currentPrompt_;
            ShowPromptLine(prompt.empty() ? nullptr : &prompt);
        }
        return;
    }
    // Without a command, a line is a command word, which only a shown command window takes.
    if (!CmdWindowShown())
        return;
    // The base view knows no command words: every word is unknown.
    ShowUnknownCommand(text);
}

void VzWindow::TypeGripValue() {
    // The first picked grip of the displayed block's selection is the one being dragged.
    const VzGrip* grip = nullptr;
    if (VzDbBlock* block = LiveBlock()) {
        for (const CQyObject* node = block->selection.Grips().GetFirst(); node; node = node->GetNextItem()) {
            if (static_cast<const VzGrip*>(node)->picked) {
                grip = static_cast<const VzGrip*>(node);
                break;
            }
        }
    }
    std::u16string_view title = u"GRIP_POS";
    std::u16string value;
    const int32_t kind = grip ? grip->kind : 0;
    if (drawing_ && kind >= 1 && kind <= 3) {
        title = u"GRIP_ANG";
        value = drawing_->FormatAngle(grip->angle);
    } else if (drawing_ && kind == 6) {
        title = u"GRIP_RAD";
        value = drawing_->FormatLength(grip->value);
    }
    if (EngineViewGlobals().tabInput) {
        VzDPoint point{};
        const VzPixelPoint at{cursorPixel_.x + 10, cursorPixel_.y + 10};
        // The answer counts only while the drag it was asked for still runs.
        if (AskGripValue(title, value, at, point) && !deletePending_ && gripDrag_) {
            cursorPoint_ = point;
            MoveGrips(false, false);
            gripDrag_ = false;
            pickState_ = editMode_ ? 1 : 0;
            promptText_.clear();
            Redraw();
        }
    }
    if (!deletePending_)
        RestoreFocus();
}
