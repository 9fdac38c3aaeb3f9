#pragma once

// What the drawing command tests share: the command view fixture with lookups of the entities a run left in
// model space, the undo steps of the drawing, the popup, message box and Input box answers, and the one-shot
// setting.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "command_view_fixture.h"
#include "database/layer.h"
#include "database/undo.h"
#include "dialogs/input_dialogs.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/test_responder.h"

namespace draw_commands_fixture {

constexpr double kPi = 3.14159265358979323846;

// An ASCII text of a test table for failure messages.
inline std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text)
        out += static_cast<char>(c < 128 ? c : u'?');
    return out;
}

class DrawCommandTest : public CommandViewTest {
protected:
    // The live entities of model space of one type, in list order; hidden (temporary) ones included so
    // that a test sees one left behind.
    template <class T>
    std::vector<T*> Entities(int16_t type) const {
        std::vector<T*> out;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (!(e->flags & kEntErased) && e->type == type)
                out.push_back(static_cast<T*>(e));
        return out;
    }
    size_t HiddenCount() const {
        size_t n = 0;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (e->flags & kEntHidden)
                ++n;
        return n;
    }
    // Undoes step after step: the live entity count after each one; stops when nothing is left to undo.
    std::vector<size_t> UndoAll() {
        std::vector<size_t> counts;
        for (int guard = 0; guard < 100 && drawing_->undo.Undo(ms_); ++guard)
            counts.push_back(EntityCount());
        return counts;
    }
    // The closed undo steps the drawing holds, undone ones included / only those that can be undone (before
    // the undo list's position).
    size_t UndoSteps() const { return CountUndoSteps(nullptr); }
    size_t UndoableSteps() const { return CountUndoSteps(drawing_->undo.Position()); }
    void SetOneShot(bool on) { ASSERT_TRUE(vzPropPutBool(h_, 359, on ? 1 : 0)); }

    // The next popup over the view answers `id` (0: dismissed); its items are kept in `items` when given.
    static void AnswerPopup(int32_t id, std::vector<VzMenuItem>* items = nullptr) {
        VzTestResponder::Expect(VzModalKind::PopupMenu, [id, items](VzModal& m) -> intptr_t {
            if (items && m.menu)
                *items = *m.menu;
            return id;
        });
    }
    // The next message box answers `button`; its text is kept in `text` when given.
    static void AnswerMessage(int button, std::u16string* text = nullptr) {
        VzTestResponder::Expect(VzModalKind::MessageBox, [button, text](VzModal& m) -> intptr_t {
            if (text)
                *text = m.text;
            return button;
        });
    }
    // The next message box is answered with OK; its caption, text and type are kept and its openings
    // counted.
    struct MessageSeen {
        std::u16string caption;
        std::u16string text;
        uint32_t type = 0;
        int count = 0;
    };
    static void WatchMessage(MessageSeen& seen) {
        VzTestResponder::Expect(VzModalKind::MessageBox, [&seen](VzModal& m) -> intptr_t {
            seen.caption = m.caption;
            seen.text = m.text;
            seen.type = m.type;
            ++seen.count;
            return IDOK;
        });
    }
    // The next box is the Input box: what it showed is kept in `seen` when given, then `typed` replaces its
    // text and OK is pressed, or the box is cancelled when `typed` is null.
    struct InputBoxSeen {
        int opened = 0;
        std::u16string caption, prompt, proposed;
    };
    static void AnswerInputBox(const char16_t* typed, InputBoxSeen* seen = nullptr) {
        constexpr int kPromptId = 101, kEditId = 102;
        const bool cancel = typed == nullptr;
        VzTestResponder::Expect(VzModalKind::Dialog, [text = std::u16string(typed ? typed : u""), cancel,
                                                      seen](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kInputDialogId);
            if (seen) {
                ++seen->opened;
                seen->caption = GetWindowText(m.window);
                seen->prompt = GetDlgItemText(m.window, kPromptId);
                seen->proposed = GetDlgItemText(m.window, kEditId);
            }
            if (cancel) {
                TestClick(m.window, IDCANCEL);
            } else {
                TestType(m.window, kEditId, text);
                TestClick(m.window, IDOK);
            }
            return 0;
        });
    }

    // The ids of a popup's items (separators as -1) and the ids of its ticked items.
    static std::vector<int> Ids(const std::vector<VzMenuItem>& items) {
        std::vector<int> ids;
        for (const VzMenuItem& i : items)
            ids.push_back(i.separator ? -1 : i.id);
        return ids;
    }
    static std::vector<int> Ticked(const std::vector<VzMenuItem>& items) {
        std::vector<int> ids;
        for (const VzMenuItem& i : items)
            if (i.checked)
                ids.push_back(i.id);
        return ids;
    }

private:
    size_t CountUndoSteps(const CQyObject* end) const {
        size_t n = 0;
        for (const CQyObject* r = drawing_->undo.Records().GetFirst(); r && r != end; r = r->GetNextItem())
            if (r->type == kUndoGroupEnd)
                ++n;
        return n;
    }
};

}  // namespace draw_commands_fixture
