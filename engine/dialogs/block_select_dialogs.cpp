// Choosing blocks: "Select Block" (one block of the view's drawing, or none), the blocks of a drawing file
// marked in "Select blocks" and copied into the view's drawing (the manager's Add), and the question asked
// before such a copy redefines a block of the same name, which can answer for all later ones.

#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/undo_step.h"
#include "dialogs/block_dialog_parts.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/block_preview.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/popup_window.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_globals.h"

// ---- the reload question ----------------------------------------------------------------------------------

bool AskReloadBlockQuestion(void* parent, std::u16string_view blockName) {
    // A reference into the kept state, so the answer assigned below is remembered for later calls.
    // Only the two "to all" answers are acted on without asking; a plain Yes or No is stored too,
    // but the next block brings the question up again.
    int& answer = BlockDialogsState().reloadAnswer;
    if (answer == kAnswerYesToAll)
        return true;
    if (answer == kAnswerNoToAll)
        return false;
    const std::u16string question = FormatDialogText(DialogText(u"BLK_EXIST"), {QuotedBlockName(blockName)});
    answer = RunQuestionDialog(LiveWindowOrNull(parent), DialogText(u"DG_BLF_RELOAD"), question);
    // Every answer other than the two forms of Yes counts as a refusal.
    return answer == kAnswerYes || answer == kAnswerYesToAll;
}

void InstallReloadQuestion() {
    // A question already in place is left alone, so calling this again changes nothing.
    BlockImportServices& imports = EngineBlockImportServices();
    if (!imports.askReload)
        imports.askReload = &AskReloadBlockQuestion;
}

// A "to all" answer holds across imports until it is cleared, since AskReloadBlockQuestion returns
// before it could store another one.
void ForgetReloadAnswer() { BlockDialogsState().reloadAnswer = 0; }

namespace {

// ---- "Select Block" ---------------------------------------------------------------------------------------
namespace select_block_dlg {

using namespace select_block_ids;

constexpr int kHelpNumber = 30;

// The list has no LBS_SORT on purpose of its indexes: Open works out the line to select from a
// block's position in the vector, which holds only while lines stay where they were put.
// LBS_NOTIFY is what makes the list report selections and double clicks to Proc.
const VzDialogTemplate kTemplate{
    kSelectBlockDialogId, 160, 221, u"Select Block",
    {
        {VzControlKind::ListBox, kList, 7, 7, 146, 84, u"", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
        {VzControlKind::GroupBox, kPreviewGroup, 7, 95, 146, 98, u"Preview", 0},
        {VzControlKind::OwnerDraw, kPreview, 13, 106, 134, 81, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 7, 200, 45, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 57, 200, 45, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 108, 200, 45, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegister(&kTemplate);

constexpr VzKeyedText kTexts[] = {
    {0, u"DG_SELBLOCK"}, {kPreviewGroup, u"DG_SBL_PREVIEW"}, {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"}, {kIdHelp, u"DG_HELP"},
};

// What the open dialog works on. The procedure gets no parameter of its own, so the runner fills
// this before DialogBoxParam and copies the choice out before the state is reset.
struct State {
    bool running = false;
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    // Starts as the caller's block and then follows the selected line; null stands for the blank
    // line.
    VzDbBlock* choice = nullptr;
    VzBlockPreview* preview = nullptr;
};
State g_state;

// Goes from the selected line to its serial number, from there to the block, and shows that block.
// The blank line carries 0, so a serial that is not positive gives null without a look-up.
void LineChosen(HWND dialog) {
    State& s = g_state;
    const intptr_t line = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
    // With no line selected the choice stays as it was. This matters when the caller's block is
    // not among the listed ones: OK then hands that same block back.
    if (line < 0)
        return;
    const intptr_t serial = SendDlgItemMessage(dialog, kList, LB_GETITEMDATA, uintptr_t(line), 0);
    s.choice = serial > 0 && s.drawing ? BlockBySerial(s.drawing->Blocks(), static_cast<uint64_t>(serial)) : nullptr;
    s.preview->Show(s.choice);
    RedrawDialogItem(dialog, kPreview);
}

void Open(HWND dialog) {
    State& s = g_state;
    const std::vector<VzDbBlock*> blocks = s.drawing ? OrdinaryBlocks(s.drawing->Blocks()) : std::vector<VzDbBlock*>{};
    FillBlockNameList(dialog, kList, false, blocks);
    // Inserted after the names are filled in, because FillBlockNameList empties the list first. It
    // takes index 0 and moves each name down by one.
    SendDlgItemMessage(dialog, kList, LB_INSERTSTRING, 0, reinterpret_cast<intptr_t>(u" "));
    SendDlgItemMessage(dialog, kList, LB_SETITEMDATA, 0, 0);
    intptr_t line = s.choice ? -1 : 0;
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i] == s.choice)
            line = static_cast<intptr_t>(i) + 1;
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, static_cast<uintptr_t>(line), 0);
    // Setting the selection by message sends no LBN_SELCHANGE, so the choice and the preview are
    // brought up to date by hand.
    LineChosen(dialog);
}

intptr_t Proc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    State& s = g_state;
    const VzDialogFrame frame{&BlockDialogsState().selectBlockPlace, kTexts, s.view, kHelpNumber, IDCANCEL, 16};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        Open(dialog);
        return 1;
    case WM_DRAWITEM:
        return PaintBlockPreviewItem(s.preview, lParam, kPreview);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kList:
            // A double click can end the dialog at once, because the choice already follows the
            // selection by then.
            if (HIWORD(wParam) == LBN_SELCHANGE)
                LineChosen(dialog);
            else if (HIWORD(wParam) == LBN_DBLCLK)
                EndDialog(dialog, IDOK);
            return 1;
        case IDOK:
            EndDialog(dialog, IDOK);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace select_block_dlg

// ---- "Select blocks" --------------------------------------------------------------------------------------
namespace select_blocks_dlg {

using namespace select_blocks_ids;

// The list is owner-drawn, so what its lines show comes from DrawLine alone. The name field is
// read-only and shows the current line's block.
const VzDialogTemplate kTemplate{
    kSelectBlocksDialogId, 333, 190, u"Add blocks from file",
    {
        {VzControlKind::Label, kMarkedLabel, 7, 7, 110, 9, u"", 0},
        {VzControlKind::Label, kMarked, 118, 7, 1, 9, u"0", 0},
        {VzControlKind::RightLabel, kPosition, 100, 7, 50, 9, u"", 0},
        {VzControlKind::ListBox, kList, 7, 19, 143, 145, u"",
         WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED},
        {VzControlKind::Frame, -1, 157, 19, 169, 125, u"", SS_SUNKEN},
        {VzControlKind::OwnerDraw, kPreview, 158, 20, 167, 123, u"", 0},
        {VzControlKind::Edit, kName, 157, 150, 169, 12, u"", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY},
        {VzControlKind::PushButton, kSelectAll, 7, 169, 68, 14, u"Select All", WS_TABSTOP},
        {VzControlKind::PushButton, kUnselectAll, 82, 169, 68, 14, u"Unselect All", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 221, 169, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 276, 169, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegister(&kTemplate);

constexpr VzKeyedText kTexts[] = {
    {kSelectAll, u"DG_BLF_SELALL"}, {kUnselectAll, u"DG_BLF_UNSELALL"},
    {IDOK, u"DG_OK"},               {IDCANCEL, u"DG_CANCEL"},
};

struct State {
    bool running = false;
    const VzDrawing* other = nullptr;
    std::u16string fileName;
    std::vector<VzDbBlock*> lines;  // line 0 the other drawing's model space, then its ordinary blocks
    // Runs parallel to `lines`: the same length and the same index, so it is sized only after
    // `lines` is complete.
    std::vector<bool> marks;
    VzBlockPreview* preview = nullptr;
};
State g_state;

size_t MarkedCount() {
    size_t n = 0;
    for (bool m : g_state.marks)
        n += m ? 1 : 0;
    return n;
}

// "%d blocks selected" with the number of marked lines (the number alone in the hidden 102 as well).
void ShowCount(HWND dialog) {
    const int64_t marked = static_cast<int64_t>(MarkedCount());
    SetDlgItemTextFormat(dialog, kMarkedLabel, DialogText(u"DG_BLF_NSEL"), {marked});
    SetDlgItemText(dialog, kMarked, IntToText(static_cast<int32_t>(marked)));
}

void ShowLine(HWND dialog) {
    State& s = g_state;
    const intptr_t line = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
    // Covers both no selection (a negative index) and an empty list, so the line look-up below is
    // always in range.
    if (line < 0 || static_cast<size_t>(line) >= s.lines.size())
        return;
    VzDbBlock* b = s.lines[static_cast<size_t>(line)];
    s.preview->Show(b);
    // Positions are shown from one: the first of five lines reads "1/5".
    SetDlgItemText(dialog, kPosition, IntToText(static_cast<int32_t>(line + 1)) + u"/" +
                                          IntToText(static_cast<int32_t>(s.lines.size())));
    SetDlgItemText(dialog, kName, b->GetName());
    RedrawDialogItem(dialog, kPreview);
}

// Whether the mouse press that chose the current line fell on its tick picture (x 1 to 13).
bool PressOnTick(HWND dialog) {
    VzPoint at;
    // The range matches the box that DrawLine paints from x 1 to 12, with the name starting at 14;
    // change them together. Without a press point the answer is false, so a selection made that
    // way toggles nothing.
    return GetListPressPoint(GetDlgItem(dialog, kList), &at) && at.x >= 1 && at.x <= 13;
}

void ToggleCurrentMark(HWND dialog) {
    State& s = g_state;
    const intptr_t line = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
    if (line >= 0 && static_cast<size_t>(line) < s.marks.size())
        s.marks[static_cast<size_t>(line)] = !s.marks[static_cast<size_t>(line)];
    ShowCount(dialog);
    // The list box knows nothing of the marks, so it has to be told to draw its lines again.
    RedrawDialogItem(dialog, kList);
}

// A line: its tick box (red text for a marked line) and the block's name.
void DrawLine(const VzDrawItem& item) {
    State& s = g_state;
    // An owner-drawn list may ask for item -1, for instance to show the focus while it is empty;
    // there is no line to draw then.
    if (item.itemId < 0 || static_cast<size_t>(item.itemId) >= s.lines.size())
        return;
    VzDC& dc = *item.dc;
    const bool selected = (item.state & ODS_SELECTED) != 0;
    const bool marked = s.marks[static_cast<size_t>(item.itemId)];
    const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255);
    // The selection colour wins over the red of a marked line, so on the selected line only the
    // tick tells that it is marked.
    const COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : marked ? RGB(255, 0, 0) : RGB(0, 0, 0);
    dc.FillSolidRect(item.rect, back);
    // Centres a strip 14 pixels high in the line. For a line with top 20 and height 18 this gives
    // 20 + 2 + 1 = 23, and the box then runs from y 24 to 35, 11 pixels each way.
    const int top = item.rect.top + (item.rect.Height() - 14) / 2 + 1;
    const VzRect box{1, top + 1, 12, top + 12};
    dc.FillSolidRect(box, RGB(255, 255, 255));
    dc.FrameRect(box, VzBrush{BS_SOLID, HS_HORIZONTAL, RGB(0, 0, 0)});
    if (marked) {
        // The tick goes down to the right and then up in two strokes. The former pen is selected
        // again afterwards, so later drawing on this device context does not inherit the thick
        // one.
        const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 2, RGB(0, 0, 0)});
        dc.MoveTo(3, top + 6);
        dc.LineTo(6, top + 9);
        dc.LineTo(11, top + 3);
        dc.SelectPen(old);
    }
    dc.SetTextColor(text);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(14, item.rect.top + 1, s.lines[static_cast<size_t>(item.itemId)]->GetName());
}

void Open(HWND dialog) {
    State& s = g_state;
    SetWindowText(dialog, DialogText(u"DG_ADDBLOCKF") + u":  " + s.fileName);
    ShowWindow(GetDlgItem(dialog, kMarked), SW_HIDE);
    for (size_t i = 0; i < s.lines.size(); ++i) {
        // The text is a mere placeholder, since DrawLine takes the name from `lines`. What counts
        // is that one line is added per entry in the same order, so that a list index is also an
        // index into `lines` and `marks`.
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u"!"));
        SendDlgItemMessage(dialog, kList, LB_SETITEMDATA, i, static_cast<intptr_t>(s.lines[i]->Serial()));
    }
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 0, 0);
    ShowCount(dialog);
    // As in "Select Block", selecting by message reports nothing, so the first line's preview,
    // position and name are shown by hand.
    ShowLine(dialog);
}

intptr_t Proc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    State& s = g_state;
    const VzDialogFrame frame{&BlockDialogsState().selectBlocksPlace, kTexts, nullptr, 0, IDCANCEL, 16};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        Open(dialog);
        return 1;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const VzDrawItem*>(lParam);
        // Both the list and the preview draw through the item's device context, so without one the
        // message is left unanswered.
        if (!item || !item->dc)
            return 0;
        if (item->ctlId == kList)
            DrawLine(*item);
        else if (item->ctlId == kPreview && s.preview)
            s.preview->Paint(*item);
        return 1;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kList:
            if (HIWORD(wParam) == LBN_SELCHANGE) {
                ShowLine(dialog);
                // A click on a line's tick picture marks the line, or clears its mark.
                if (PressOnTick(dialog))
                    ToggleCurrentMark(dialog);
            } else if (HIWORD(wParam) == LBN_DBLCLK && !PressOnTick(dialog)) {
                // A double click elsewhere on a line does the same (on the tick, its first click did).
                ToggleCurrentMark(dialog);
            }
            return 1;
        case kSelectAll:
        case kUnselectAll:
            // Line 0, the whole drawing, keeps its mark.
            for (size_t i = 1; i < s.marks.size(); ++i)
                s.marks[i] = LOWORD(wParam) == kSelectAll;
            ShowCount(dialog);
            RedrawDialogItem(dialog, kList);
            return 1;
        // Nothing is gathered here: the marks stay in the state, and LoadBlocksFromFile reads them
        // after the dialog has ended.
        case IDOK:
            EndDialog(dialog, IDOK);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace select_blocks_dlg

// The question of the imports while the Add of the manager runs, whatever the host set up.
class ReloadQuestionScope {
public:
    // Keeps the question in force, which may be null, and the destructor puts exactly that back on
    // every way out of the scope. Two such scopes must end in reverse order, or the wrong question
    // would remain.
    ReloadQuestionScope() : saved_(EngineBlockImportServices().askReload) {
        EngineBlockImportServices().askReload = &AskReloadBlockQuestion;
    }
    ~ReloadQuestionScope() { EngineBlockImportServices().askReload = saved_; }
    ReloadQuestionScope(const ReloadQuestionScope&) = delete;
    ReloadQuestionScope& operator=(const ReloadQuestionScope&) = delete;

private:
    bool (*saved_)(void*, std::u16string_view);
};

}  // namespace

bool RunSelectBlockDialog(const VzDialogView* view, HWND parent, VzDbBlock*& block) {
    using namespace select_block_dlg;
    State& s = g_state;
    // The state exists once, so a second call while the dialog is open is refused and leaves the
    // caller's block alone.
    if (s.running)
        return false;
    intptr_t result = -1;
    VzDbBlock* choice = nullptr;
    {
        // Declared before the preview and therefore destroyed after it. Since the state does not
        // outlast this scope, the choice is copied out before the closing brace.
        const VzDialogStateReset<State> reset(s);
        s.running = true;
        s.view = view;
        // The displayed block's own drawing comes first; the view's drawing is used only when no
        // block is displayed. If neither gives a drawing, the list holds just the blank line.
        s.drawing = view && view->displayedBlock ? view->displayedBlock->GetDrawing() : DialogViewDrawing(view);
        s.choice = block;
        VzBlockPreview preview;
        s.preview = &preview;
        result = DialogBoxParam(kSelectBlockDialogId, parent ? parent : DialogViewWindow(view), Proc, 0);
        preview.Show(nullptr);
        choice = s.choice;
    }
    // Anything but OK, a dialog that failed to open included, leaves the caller's `block`
    // untouched.
    if (result != IDOK)
        return false;
    block = choice;
    return true;
}

VzDbBlock* LoadBlocksFromFile(const VzDialogView* view, HWND parent) {
    using namespace select_blocks_dlg;
    State& s = g_state;
    VzDbBlock* shown = view ? view->displayedBlock : nullptr;
    VzDrawing* target = shown ? shown->GetDrawing() : nullptr;
    // The copies go into the displayed block's drawing, so without one there is nothing to add to,
    // and the user is not asked for a file.
    if (s.running || !target)
        return nullptr;
    std::u16string path;
    // Giving up the file choice ends the Add without a message; only a file that cannot be read
    // brings one up.
    if (!OpenDrawingFileDialog(parent, path))
        return nullptr;
    const auto read = EngineBlockImportServices().loadDrawing;
    // Owns the drawing read from the file until this function returns. The lines, the marked
    // blocks and the preview all point into it, so it must outlive the copying below and not just
    // the dialog.
    auto other = std::make_unique<VzDrawing>();
    std::u16string error;
    // With no reader installed the user gets the same message as for a file that fails to load.
    if (!read || !read(*other, path, error)) {
        VzMessageBox(parent, FormatDialogText(DialogText(u"APP_CANT_OPEN_FILE"), {path}), EngineGlobals().appName,
                     MB_OK | MB_ICONERROR);
        return nullptr;
    }
    intptr_t result = -1;
    std::vector<VzDbBlock*> marked;
    bool wholeDrawing = false;
    {
        const VzDialogStateReset<State> reset(s);
        s.running = true;
        s.other = other.get();
        s.fileName = GetFileTitle(path, true);
        if (VzDbBlock* model = other->Blocks().FirstBlock())
            s.lines.push_back(model);
        for (VzDbBlock* b : OrdinaryBlocks(other->Blocks()))
            s.lines.push_back(b);
        s.marks.assign(s.lines.size(), false);
        VzBlockPreview preview;
        s.preview = &preview;
        result = DialogBoxParam(kSelectBlocksDialogId, parent, Proc, 0);
        // The preview lets go of the other drawing's block while that drawing still exists.
        preview.Show(nullptr);
        // The marks are gathered while the state still holds them, whatever the dialog's result;
        // the test after the scope decides whether they are used.
        for (size_t i = 0; i < s.lines.size(); ++i) {
            if (!s.marks[i])
                continue;
            marked.push_back(s.lines[i]);
            // The whole drawing is recognised by the kind of the marked block, not by its line
            // number.
            wholeDrawing = wholeDrawing || s.lines[i]->kind == kVzBlockModel;
        }
    }
    // OK with nothing marked ends like Cancel, before an undo step is opened or the import
    // question replaced.
    if (result != IDOK || marked.empty())
        return nullptr;
    VzDbBlockTable& table = target->Blocks();
    VzDbBlock* last = nullptr;
    {
        // Declared before the undo step, so the step ends first and the former question comes back
        // last. The step spans all the copies of this Add.
        const ReloadQuestionScope question;
        VzUndoStep step(target);
        // Cleared on both sides of the copying: this import starts without marks from an earlier
        // one and leaves none behind.
        table.ClearImportMarks();
        if (wholeDrawing) {
            // Named after the file, whatever name the reader gave the drawing.
            last = table.AddFromDrawing(GetFileTitle(path, false), other.get(), kVzImportAsk, parent);
        } else {
            // Copies in list order. A block that gives null, as a refused one may, is passed over:
            // if the third of three gives null, the second one's copy is returned.
            for (VzDbBlock* b : marked)
                if (VzDbBlock* added = table.AddFromBlock(b, kVzImportAsk, parent))
                    last = added;
        }
        table.ClearImportMarks();
    }
    return last;
}
