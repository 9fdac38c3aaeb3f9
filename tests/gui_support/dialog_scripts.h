#pragma once

// Scripts for the modal windows a test opens, shared by the dialog and command tests: the next dialog acted
// on and ended, the next message box answered.

#include <gtest/gtest.h>

#include <functional>

#include "platform/dialog.h"
#include "platform/test_responder.h"
#include "platform/window.h"

// The next dialog must be of the template: `act` (when given) runs on it, then the button `end` is pressed
// unless the dialog has already ended (0: the close box; -1: nothing, the script ends it itself).
inline void ScriptDialog(int templateId, std::function<void(HWND)> act, int end) {
    VzTestResponder::Expect(VzModalKind::Dialog, [templateId, act, end](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.templateId, templateId);
        if (act)
            act(m.window);
        if (end < 0 || !IsDialogRunning(m.window))
            return 0;
        if (end == 0)
            TestClose(m.window);
        else
            TestClick(m.window, end);
        return 0;
    });
}

// The next message box is answered with `answer`; `seen` (when given) receives what it showed.
inline void ScriptMessageBox(int answer, VzModal* seen = nullptr) {
    VzTestResponder::Expect(VzModalKind::MessageBox, [answer, seen](VzModal& m) -> intptr_t {
        if (seen)
            *seen = m;
        return answer;
    });
}
