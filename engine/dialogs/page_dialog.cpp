// "Page Setup": the dialog works on copies of the sheet's id, sides and orientation and sets the sheet
// through its own setters only when confirmed.

#include "dialogs/page_dialog.h"

#include <algorithm>
#include <span>

#include "database/layout_page.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

// Constructed on first use and kept between runs; PageProc hands its place to the dialog frame on
// each message.
VzPageDialogState& PageDialogState() {
    static VzPageDialogState state;
    return state;
}

namespace {
namespace page_dlg {

using namespace page_dialog_ids;

// Characters read from the two size fields, with the terminator.
constexpr int kSizeFieldSize = 8;
constexpr int kHelpNumber = 34;

const VzDialogTemplate kPageTemplate{
    kPageDialogId, 236, 132, u"Page Setup",
    {
        {VzControlKind::GroupBox, kSizeGroup, 7, 4, 222, 70, u"Paper Size", 0},
        {VzControlKind::ComboList, kSizeList, 14, 17, 208, 120, u"", WS_TABSTOP | WS_VSCROLL},
        {VzControlKind::Label, kWidthLabel, 14, 37, 90, 9, u"Width, mm. :", 0},
        {VzControlKind::Edit, kWidth, 110, 35, 60, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kHeightLabel, 14, 54, 90, 9, u"Height, mm. :", 0},
        {VzControlKind::Edit, kHeight, 110, 52, 60, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kOrientGroup, 7, 78, 222, 28, u"Orientation", 0},
        {VzControlKind::RadioButton, kPortrait, 14, 90, 90, 10, u"Book", WS_TABSTOP | WS_GROUP},
        {VzControlKind::RadioButton, kLandscape, 110, 90, 90, 10, u"Album", 0},
        {VzControlKind::DefPushButton, IDOK, 63, 112, 52, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 120, 112, 52, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 177, 112, 52, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterPage(&kPageTemplate);

constexpr VzKeyedText kPageTexts[] = {
    {0, u"DG_PAGEPROP"},
    {kSizeGroup, u"DG_PG_SIZE"},
    {kWidthLabel, u"DG_PG_WIDTH"},
    {kHeightLabel, u"DG_PG_HEIGHT"},
    {kOrientGroup, u"DG_PG_ORIENT"},
    {kPortrait, u"DG_PG_BOOK"},
    {kLandscape, u"DG_PG_ALBUM"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

// Kept at file scope because DialogBoxParam is given 0 and so PageProc receives no pointer to its
// data. RunPageDialog fills it before the dialog opens and reads it back after OK.
struct PageDialogWork {
    // Set for the whole run, so that a second call cannot overwrite the values the open dialog
    // works on.
    bool running = false;
    const VzDialogView* view = nullptr;
    int32_t id = 0;
    int32_t orientation = 0;  // 0 portrait, 1 landscape
    double width = 0, height = 0;
};
PageDialogWork g_page;

void WriteSides(HWND dialog) {
    WriteFixedField(dialog, kWidth, g_page.width, 1);
    WriteFixedField(dialog, kHeight, g_page.height, 1);
}

// A user's size leaves sides and orientation open, a standard size only the orientation, an
// unlimited sheet neither.
void EnablePageFields(HWND dialog) {
    const bool custom = g_page.id == kVzPaperCustom, unlimited = g_page.id == kVzPaperUnlimited;
    EnableDialogItems(dialog, {kWidthLabel, kWidth, kHeightLabel, kHeight}, custom);
    EnableDialogItems(dialog, {kOrientGroup, kPortrait, kLandscape}, !unlimited);
}

int ListLineOf(int32_t id) {
    if (id == kVzPaperUnlimited)
        return kPageListUnlimited;
    const std::span<const VzPaperRow> rows = StandardPaperSizes();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            return int(i) + 1;
    return 0;
}

// The lines must be added in the order ListLineOf and ChooseLine count them: the user's size, the
// table rows, then unlimited. With the table's 30 rows the last line is 31, which is
// kPageListUnlimited; a table of another length needs that constant changed too.
void FillPage(HWND dialog) {
    const auto add = [dialog](const std::u16string& text) {
        SendDlgItemMessage(dialog, kSizeList, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text.c_str()));
    };
    add(DialogText(u"PAPER_CUSTOM"));
    for (const VzPaperRow& row : StandardPaperSizes())
        add(DialogText(row.key));
    add(DialogText(u"PAPER_UNLIMITED"));
    SendDlgItemMessage(dialog, kSizeList, CB_SETCURSEL, uintptr_t(ListLineOf(g_page.id)), 0);
    WriteSides(dialog);
    CheckRadioButton(dialog, kPortrait, kLandscape, g_page.orientation == 1 ? kLandscape : kPortrait);
    EnablePageFields(dialog);
}

// A standard or unlimited line changes only the id; the two size fields keep the numbers they
// show, and RunPageDialog ignores them for such an id.
void ChooseLine(HWND dialog) {
    const intptr_t line = SendDlgItemMessage(dialog, kSizeList, CB_GETCURSEL, 0, 0);
    const std::span<const VzPaperRow> rows = StandardPaperSizes();
    if (line == kPageListUnlimited) {
        g_page.id = kVzPaperUnlimited;
    } else if (line >= 1 && size_t(line) <= rows.size()) {
        g_page.id = rows[size_t(line) - 1].id;
    } else if (line == 0) {
        // A landscape sheet made the user's own shows its wider side as its width.
        if (g_page.id != kVzPaperCustom && g_page.orientation == 1) {
            // With sides 210 and 297 in landscape, the fields turn to width 297 and height 210.
            // Choosing the line again swaps nothing, as the id is custom by then.
            std::swap(g_page.width, g_page.height);
            WriteSides(dialog);
        }
        g_page.id = kVzPaperCustom;
    }
    EnablePageFields(dialog);
}

intptr_t PageProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    // Built afresh for each message from g_page and the kept state. The frame sees the message
    // first, and what it answers never reaches the switch below, which has no case for Cancel or
    // Help.
    const VzDialogFrame frame{&PageDialogState().place, kPageTexts, g_page.view, kHelpNumber, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        FillPage(dialog);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kSizeList:
            if (HIWORD(wParam) == CBN_SELCHANGE)
                ChooseLine(dialog);
            return 1;
        case kPortrait:
            g_page.orientation = 0;
            return 1;
        case kLandscape:
            g_page.orientation = 1;
            return 1;
        case IDOK:
            // Typed sides reach g_page only here; until then it holds the sides the dialog was
            // opened with, swapped or not.
            g_page.width = ReadNumberField(dialog, kWidth, kSizeFieldSize);
            g_page.height = ReadNumberField(dialog, kHeight, kSizeFieldSize);
            EndDialog(dialog, IDOK);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace page_dlg
}  // namespace

bool RunPageDialog(HWND parent, VzPaperSize& paper, const VzDialogView* view) {
    using page_dlg::g_page;
    if (g_page.running)
        return false;
    g_page = page_dlg::PageDialogWork{};
    g_page.running = true;
    const VzDialogStateReset<page_dlg::PageDialogWork> reset(g_page);
    g_page.view = view;
    g_page.id = paper.id;
    g_page.orientation = paper.landscape ? 1 : 0;
    g_page.width = paper.shortSide;
    g_page.height = paper.longSide;
    if (DialogBoxParam(kPageDialogId, parent, page_dlg::PageProc, 0) != IDOK)
        return false;
    // The sides are sorted, so typing 420 by 297 gives a short side of 297 and a long side of 420;
    // whether the sheet lies in landscape comes from the radio buttons alone.
    if (g_page.id != kVzPaperCustom)
        paper.SetById(g_page.id);
    else
        paper.SetBySize(std::min(g_page.width, g_page.height), std::max(g_page.width, g_page.height));
    // Must come last, since choosing a standard size by its id puts the sheet in portrait.
    paper.SetLandscape(g_page.orientation);
    return true;
}
