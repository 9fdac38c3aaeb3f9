// The four-way question: Yes, Yes to All, No, No to All.

#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/input_dialogs.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

// Asks a modal question with four possible answers and returns the one chosen. RunQuestionDialog
// puts the caller's texts and the placement into one shared state, then blocks in DialogBoxParam.
// QuestionProc copies that state into the controls at WM_INITDIALOG and ends the dialog with the
// result code. Only one question can be open at a time.
constexpr int kQuestionText = 101;

const VzDialogTemplate kQuestionTemplate{
    kQuestionDialogId, 300, 47, u"Question",
    {
        {VzControlKind::CenterLabel, kQuestionText, 7, 5, 286, 18, u"Question", 0},
        {VzControlKind::DefPushButton, kAnswerYes, 18, 28, 60, 14, u"Yes", WS_TABSTOP},
        {VzControlKind::PushButton, kAnswerYesToAll, 86, 28, 60, 14, u"Yes to All", WS_TABSTOP},
        {VzControlKind::PushButton, kAnswerNo, 154, 28, 60, 14, u"No", WS_TABSTOP},
        {VzControlKind::PushButton, kAnswerNoToAll, 222, 28, 60, 14, u"No to All", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterQuestion(&kQuestionTemplate);

constexpr VzKeyedText kQuestionTexts[] = {
    {kAnswerYes, u"DG_YES"}, {kAnswerYesToAll, u"DG_YESTOALL"}, {kAnswerNo, u"DG_NO"}, {kAnswerNoToAll, u"DG_NOTOALL"}};

struct QuestionState {
    bool running = false;
    // The views borrow the caller's text, which must stay alive until the modal run returns.
    std::u16string_view caption;
    std::u16string_view question;
    VzDialogPlacement placement;
};
QuestionState g_question;

intptr_t QuestionProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    QuestionState& s = g_question;
    switch (message) {
    case WM_INITDIALOG:
        ApplyDialogPlacement(dialog, s.placement);
        SetDialogIcons(dialog);
        SetDlgItemText(dialog, kQuestionText, s.question);
        SetWindowText(dialog, s.caption);
        ApplyDialogTexts(dialog, kQuestionTexts);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // The button ids double as results, so the four answers must stay consecutive, with no
        // other command id between them.
        if (id >= kAnswerYes && id <= kAnswerNoToAll) {
            EndDialog(dialog, id);
            return 1;
        }
        if (id == IDOK) {  // Enter
            EndDialog(dialog, kAnswerYes);
            return 1;
        }
        // Escape ends with IDCANCEL but the close box with kAnswerClosed, so callers must expect
        // both besides the four answers.
        if (id == IDCANCEL) {  // Escape
            EndDialog(dialog, IDCANCEL);
            return 1;
        }
        return 0;
    }
    case WM_CLOSE:
        EndDialog(dialog, kAnswerClosed);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

int RunQuestionDialog(HWND parent, std::u16string_view caption, std::u16string_view question) {
    QuestionState& s = g_question;
    // A nested call gets -1 before it can overwrite the open question's state.
    if (s.running)
        return -1;
    // Filled before the dialog is created, because WM_INITDIALOG already reads it.
    s = QuestionState{true, caption, question, PlacementAtPointOrCentred(parent, VzPoint{-1, -1})};
    const VzDialogStateReset<QuestionState> reset(s);
    return static_cast<int>(DialogBoxParam(kQuestionDialogId, parent, QuestionProc, 0));
}
