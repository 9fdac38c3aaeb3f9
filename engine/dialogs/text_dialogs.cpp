// "Add Text Object" and "Add WinText Object": the parameters of a single-line text about to be placed,
// edited on the entity itself. The style and the alignment go to the entity as soon as they are chosen (and
// stay there when the dialog is cancelled); the other fields on OK, each through the entity's setter, so a
// value the setter refuses leaves the entity's value as it was, without a message.

#include "foundation/geometry/angles.h"
#include "dialogs/text_dialogs.h"

#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/text_style.h"
#include "database/value_text.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialog_view_of.h"
#include "entities/text/text.h"
#include "entities/text/text_win.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace {
namespace text_dlg {

using namespace text_dialog_ids;

// Characters read from the fields (each with the terminator): the text, the numbers and angles, X Y Z.
constexpr int kTextFieldSize = 8000;
constexpr int kValueFieldSize = 11;
constexpr int kPointFieldSize = 17;

// The alignment list: its lines and the entity's alignment code of each ("Add WinText Object" shows the
// first nine).
constexpr const char16_t* kAlignKeys[] = {
    u"PROP_TEXT_LEFBOT", u"PROP_TEXT_CENBOT", u"PROP_TEXT_RIGBOT", u"PROP_TEXT_LEFCEN", u"PROP_TEXT_CENTER",
    u"PROP_TEXT_RIGCEN", u"PROP_TEXT_LEFTOP", u"PROP_TEXT_CENTOP", u"PROP_TEXT_RIGTOP", u"PROP_TEXT_ALIGNED",
    u"PROP_TEXT_FIT"};
// Parallel to kAlignKeys: the line number in the list is the index into both, so the two must keep
// the same order and length. Fill searches the codes for the line to select, NewAlignment turns
// the chosen line back into a code.
constexpr int32_t kAlignCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, VzDbText::kAlignAligned, VzDbText::kAlignFit};
constexpr int kTextAlignLines = 11;
// Stops before the aligned and fitted entries, so a system-font text is never offered those two
// codes.
constexpr int kTextWinAlignLines = 9;

// ---- templates ----

constexpr int kRowTop = 38;
constexpr int kRowStep = 16;
constexpr int kLabelX = 7, kLabelWidth = 84;
constexpr int kFieldX = 93, kFieldWidth = 52;
constexpr int kOnScreenX = 150, kOnScreenWidth = 74;
constexpr int kListWidth = 110;

// A label and its field on row `row` of the left column.
void AddRow(std::vector<VzControlTemplate>& c, int row, int labelId, int fieldId, const char16_t* label) {
    // Row 2, the width factor, lands at 38 + 2 * 16 = 70; its label sits 2 lower, at 72, to line
    // up with the characters inside the taller edit field.
    const int y = kRowTop + row * kRowStep;
    c.push_back({VzControlKind::Label, labelId, kLabelX, y + 2, kLabelWidth, 9, label, 0});
    c.push_back({VzControlKind::Edit, fieldId, kFieldX, y, kFieldWidth, 12, u"", kEditFieldStyle});
}

// Belongs beside a field that AddRow has put on the same row; its own +1 centres the 10-high box
// on the 12-high field.
void AddOnScreen(std::vector<VzControlTemplate>& c, int row, int id) {
    c.push_back({VzControlKind::CheckBox, id, kOnScreenX, kRowTop + row * kRowStep + 1, kOnScreenWidth, 10,
                 u"Specify on-screen", WS_TABSTOP});
}

// The rows of both dialogs; the system-font one lacks the obliquing row and the two flags, and is shorter.
VzDialogTemplate MakeTemplate(bool win) {
    VzDialogTemplate t;
    t.id = win ? kTextWinDialogId : kTextDialogId;
    t.cx = 348;
    t.cy = win ? 160 : 172;
    t.caption = win ? u"Add WinText Object" : u"Add Text Object";
    std::vector<VzControlTemplate>& c = t.controls;
    c.push_back({VzControlKind::Label, kTextLabel, 7, 7, 200, 9, u"Text contents :", 0});
    c.push_back({VzControlKind::Edit, kTextEdit, 7, 18, 334, 12, u"", kEditFieldStyle});
    int row = 0;
    AddRow(c, row, kHeightLabel, kHeightEdit, u"Height :");
    // The row number moves on here and not in the AddRow before it, because the field and its
    // switch share one row.
    AddOnScreen(c, row++, kHeightOnScreen);
    AddRow(c, row, kRotationLabel, kRotationEdit, u"Rotation :");
    AddOnScreen(c, row++, kRotationOnScreen);
    AddRow(c, row++, kWidthLabel, kWidthEdit, u"Width factor :");
    // The extra row pushes what follows down by one: alignment is row 4 (y 102) in "Add Text
    // Object" and row 3 (y 86) in the other dialog.
    if (!win)
        AddRow(c, row++, kObliqueLabel, kObliqueEdit, u"Obliquing :");
    int y = kRowTop + row++ * kRowStep;
    c.push_back({VzControlKind::Label, kAlignLabel, kLabelX, y + 2, kLabelWidth, 9, u"Alignment :", 0});
    // For a combo box the height of 120 takes in the dropped-down list, so it does not collide
    // with the rows below while closed.
    c.push_back({VzControlKind::ComboList, kAlignList, kFieldX, y, kListWidth, 120, u"", WS_TABSTOP | WS_VSCROLL});
    y = kRowTop + row++ * kRowStep;
    c.push_back({VzControlKind::Label, kStyleLabel, kLabelX, y + 2, kLabelWidth, 9, u"Text Style :", 0});
    c.push_back({VzControlKind::ComboList, kStyleList, kFieldX, y, kListWidth, 120, u"", WS_TABSTOP | WS_VSCROLL});
    c.push_back({VzControlKind::PushButton, kStylesButton, kFieldX + kListWidth + 3, y - 1, 16, 14, u"<<", WS_TABSTOP});
    if (!win) {
        // Six rows come before the flags, so y = 38 + 6 * 16 + 4 = 138 and the boxes end at 148,
        // just above the buttons at 151. Another row would need a greater t.cy.
        y = kRowTop + row * kRowStep + 4;
        c.push_back({VzControlKind::CheckBox, kUpsideDownCheck, kLabelX, y, 90, 10, u"Upside down", WS_TABSTOP});
        c.push_back({VzControlKind::CheckBox, kBackwardCheck, 100, y, 90, 10, u"Backward", WS_TABSTOP});
    }
    AddTextPointGroupAndButtons(c, {kPointGroup, kPositionOnScreen, kXEdit, kYEdit, kZEdit}, u"Insertion Point", t.cy);
    return t;
}

// The registrars below keep to the addresses of these two objects, so the templates must be
// defined before them and stay at namespace scope.
const VzDialogTemplate kTextTemplate = MakeTemplate(false);
const VzDialogTemplate kTextWinTemplate = MakeTemplate(true);
const VzDialogTemplateRegistrar kRegisterText(&kTextTemplate);
const VzDialogTemplateRegistrar kRegisterTextWin(&kTextWinTemplate);

// Controls that both templates contain. Those of one dialog alone have their own tables below, so
// that no text is looked up for a control the dialog lacks.
constexpr VzKeyedText kTexts[] = {
    {kTextLabel, u"DG_TXT_TEXT"},
    {kHeightLabel, u"DG_TXT_HEIGHT"},
    {kHeightOnScreen, u"DG_ONSCREEN"},
    {kRotationLabel, u"DG_TXT_ANGLE"},
    {kRotationOnScreen, u"DG_ONSCREEN"},
    {kWidthLabel, u"DG_TXT_WSCALE"},
    {kAlignLabel, u"DG_TXT_ALIGN"},
    {kStyleLabel, u"DG_TXT_STYLE"},
    {kPointGroup, u"DG_TXT_XYZ"},
    {kPositionOnScreen, u"DG_ONSCREEN"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};
constexpr VzKeyedText kTextOnlyTexts[] = {
    {0, u"DG_TEXT"},
    {kObliqueLabel, u"DG_TXT_OBLIQUE"},
    {kUpsideDownCheck, u"DG_TXT_UPDOWN"},
    {kBackwardCheck, u"DG_TXT_BACKWARD"},
};
constexpr VzKeyedText kTextWinOnlyTexts[] = {{0, u"DG_TEXTWIN"}};

// ---- state ----

struct StraightTextState {
    // Set for the length of a run; Run answers -1 to a second call for the same dialog meanwhile.
    bool running = false;
    // Tells which of the two entity pointers is valid; the other is null, so each access through
    // them has to test this first.
    bool win = false;
    const VzDialogView* view = nullptr;
    const VzDrawing* drawing = nullptr;
    VzDbText* text = nullptr;        // "Add Text Object"
    VzDbTextWin* textWin = nullptr;  // "Add WinText Object"
};
// One state for each dialog, bound to its procedure by TextProc and TextWinProc: the dialogs get
// no creation parameter, and one kind running does not block the other.
StraightTextState g_text;
StraightTextState g_textWin;

// A reference into the engine-wide state, not into `s`: a change made through it outlasts the
// dialog, also when that is cancelled.
VzTextPickChoices& Switches(const StraightTextState& s) {
    return s.win ? TextDialogsState().textWin : TextDialogsState().text;
}
VzKeptPlace& Place(const StraightTextState& s) {
    return s.win ? TextDialogsState().textWinPlace : TextDialogsState().textPlace;
}

// Returns a string of its own, so the result does not hang on the temporary that GetDlgItemText
// gives.
std::u16string FieldText(HWND dialog, int id, int size) {
    return std::u16string(CutToBuffer(GetDlgItemText(dialog, id), size));
}

int32_t Alignment(const StraightTextState& s) { return s.win ? s.textWin->align : s.text->align; }

// The fields the switches govern; the height of an aligned text follows its base line and the width factor
// of a fitted one its length: neither is typed.
void EnableFields(HWND dialog, const StraightTextState& s) {
    // Works from the stored switches and the entity's alignment, not from the controls, so callers
    // must update those two first.
    const VzTextPickChoices& on = Switches(s);
    const int32_t align = Alignment(s);
    // Typed only when it is neither picked on screen nor derived. With the switch off and an
    // aligned text the second condition is false, and the field is still greyed.
    EnableDialogItem(dialog, kHeightEdit, !on.height && !(!s.win && align == VzDbText::kAlignAligned));
    EnableDialogItem(dialog, kRotationEdit, !on.rotation);
    // No switch governs the width factor; a fitted text alone greys it.
    EnableDialogItem(dialog, kWidthEdit, s.win || align != VzDbText::kAlignFit);
    for (int id : {kXEdit, kYEdit, kZEdit})
        EnableDialogItem(dialog, id, !on.position);
}

// Only for "Add Text Object": the other template has no such boxes.
void ShowFlags(HWND dialog, const VzDbText& text) {
    CheckDialogItem(dialog, kUpsideDownCheck, (text.textFlags & VzDbText::kFlagUpsideDown) != 0);
    CheckDialogItem(dialog, kBackwardCheck, (text.textFlags & VzDbText::kFlagBackward) != 0);
}

VzDbTextStyle* EntityStyle(const StraightTextState& s) { return s.win ? s.textWin->Style() : s.text->Style(); }

void Fill(HWND dialog, const StraightTextState& s) {
    // The two classes are reached through their common base here because the elevation is read the
    // same way from both.
    const VzDbEntity& entity = s.win ? static_cast<const VzDbEntity&>(*s.textWin) : *s.text;
    const CGePoint position = s.win ? s.textWin->position : s.text->position;
    // Limits what the user types; text set by the program, as on the next line, is not cut by it.
    SendDlgItemMessage(dialog, kTextEdit, EM_LIMITTEXT, s.win ? VzDbTextWin::kMaxChars : VzDbText::kMaxChars, 0);
    SetDlgItemText(dialog, kTextEdit, s.win ? s.textWin->Text() : s.text->Text());
    WriteNumberField(dialog, kXEdit, position.x);
    WriteNumberField(dialog, kYEdit, position.y);
    WriteNumberField(dialog, kZEdit, entity.elevation);
    // The effective value is shown, and OK hands the shown value to SetHeight even when nobody has
    // edited it.
    WriteNumberField(dialog, kHeightEdit, s.win ? s.textWin->GetEffHeight() : s.text->EffHeight());
    WriteNumberField(dialog, kWidthEdit, s.win ? s.textWin->GetEffWidthFactor() : s.text->EffWidthFactor());
    // Written by the drawing's angle format; the confirm routines parse it with the same drawing,
    // so both directions agree.
    SetDlgItemText(dialog, kRotationEdit, FormatAngleText(s.drawing, s.win ? s.textWin->rotation : s.text->rotation));
    const VzTextPickChoices& on = Switches(s);
    CheckDialogItem(dialog, kPositionOnScreen, on.position);
    CheckDialogItem(dialog, kHeightOnScreen, on.height);
    CheckDialogItem(dialog, kRotationOnScreen, on.rotation);
    if (!s.win) {
        // The entity keeps radians and the field shows degrees: about 0.2618 appears as 15, and
        // ConfirmText multiplies it back.
        WriteNumberField(dialog, kObliqueEdit, s.text->EffOblique() * kDegreesPerRadian);
        ShowFlags(dialog, *s.text);
    }
    const int lines = s.win ? kTextWinAlignLines : kTextAlignLines;
    // Stays -1 when the entity's alignment has no line in this dialog's list.
    int selected = -1;
    for (int i = 0; i < lines; ++i)
        if (kAlignCodes[i] == Alignment(s))
            selected = i;
    FillKeyedList(dialog, kAlignList, kAlignKeys, lines, selected);
    FillTextStyleList(dialog, kStyleList, s.drawing, EntityStyle(s));
    EnableDialogItem(dialog, kStylesButton, TextStylesManagerRunner() != nullptr);
    EnableFields(dialog, s);
}

void NewStyle(HWND dialog, const StraightTextState& s) {
    VzDbTextStyle* style = SelectedTextStyle(dialog, kStyleList, s.drawing);
    // No line chosen, or no drawing to look in: the entity keeps the style it has.
    if (!style)
        return;
    if (s.win) {
        s.textWin->SetStyle(style);
        s.textWin->MarkChanged();
        // Leaves before ShowFlags, whose boxes this dialog does not have.
        return;
    }
    // A system-font style clears the flags it cannot draw: the boxes show it.
    s.text->SetStyle(style);
    ShowFlags(dialog, *s.text);
}

void NewAlignment(HWND dialog, const StraightTextState& s) {
    const intptr_t line = SendDlgItemMessage(dialog, kAlignList, CB_GETCURSEL, 0, 0);
    const int lines = s.win ? kTextWinAlignLines : kTextAlignLines;
    // Keeps the index inside kAlignCodes, and for the system-font text inside its first nine
    // codes. CB_GETCURSEL gives -1 when nothing is selected.
    if (line < 0 || line >= lines)
        return;
    const int32_t code = kAlignCodes[line];
    if (s.win) {
        s.textWin->SetAlign(code);
    } else {
        s.text->SetAlign(code);
        // An aligned text takes its height from its base line: no height to give on screen either.
        if (code == VzDbText::kAlignAligned) {
            // This turns off the engine-wide switch, so it stays off for later texts too; choosing
            // another alignment does not turn it on again, but makes the height field editable.
            Switches(s).height = false;
            CheckDialogItem(dialog, kHeightOnScreen, false);
        }
    }
    // Has to come last, since it reads both the new alignment and the switch that may just have
    // been cleared.
    EnableFields(dialog, s);
}

// Z is handed back separately because the entities take it through a setter of its own.
// Coordinates are read with the longer buffer, as they can need more digits than a height or an
// angle.
void ReadPoint(HWND dialog, CGePoint& p, double& z) {
    p = CGePoint{ReadNumberField(dialog, kXEdit, kPointFieldSize), ReadNumberField(dialog, kYEdit, kPointFieldSize)};
    z = ReadNumberField(dialog, kZEdit, kPointFieldSize);
}

// OK on "Add Text Object": refused (the dialog stays open) while the text is empty or blanks only.
void ConfirmText(HWND dialog, const StraightTextState& s) {
    VzDbText& text = *s.text;
    // Set ahead of the test because IsBlank() judges the text the entity holds, not the field.
    text.SetText(FieldText(dialog, kTextEdit, kTextFieldSize));
    if (text.IsBlank()) {
        VzMessageBox(dialog, DialogText(u"DG_TXT_NOTEXT"), DialogText(u"DG_TEXT"), MB_OK | MB_ICONERROR);
        // Returning without EndDialog keeps the dialog open, and none of the other fields has been
        // written yet.
        return;
    }
    CGePoint p;
    double z = 0.0;
    ReadPoint(dialog, p, z);
    text.SetPosition(p);
    text.SetZ(z);
    // Greyed fields are read as well: a height or rotation to be picked on screen still reaches
    // the entity with the value shown.
    text.SetHeight(ReadNumberField(dialog, kHeightEdit, kValueFieldSize));
    text.SetWidthFactor(ReadNumberField(dialog, kWidthEdit, kValueFieldSize));
    text.SetRotation(ParseAngleText(s.drawing, FieldText(dialog, kRotationEdit, kValueFieldSize)));
    text.SetOblique(ReadNumberField(dialog, kObliqueEdit, kValueFieldSize) * kRadiansPerDegree);
    // The two flag boxes have no case in Procedure, so a click on them changes nothing in the
    // entity until this point.
    text.SetUpsideDown(DialogItemChecked(dialog, kUpsideDownCheck));
    text.SetBackward(DialogItemChecked(dialog, kBackwardCheck));
    // RunAddTextDialog compares the result with this value to tell a confirmed text from a dropped
    // one.
    EndDialog(dialog, IDOK);
}

// OK on "Add WinText Object": never refused (the command asks again for an empty text).
void ConfirmTextWin(HWND dialog, const StraightTextState& s) {
    VzDbTextWin& text = *s.textWin;
    text.SetText(FieldText(dialog, kTextEdit, kTextFieldSize));
    CGePoint p;
    double z = 0.0;
    ReadPoint(dialog, p, z);
    text.SetPosition(p);
    text.SetZ(z);
    text.MarkChanged();
    // From here the order is that of ConfirmText, without obliquing and flags, for which this
    // dialog has no controls.
    text.SetHeight(ReadNumberField(dialog, kHeightEdit, kValueFieldSize));
    text.SetWidthFactor(ReadNumberField(dialog, kWidthEdit, kValueFieldSize));
    text.SetRotation(ParseAngleText(s.drawing, FieldText(dialog, kRotationEdit, kValueFieldSize)));
    EndDialog(dialog, IDOK);
}

intptr_t Procedure(StraightTextState& s, HWND dialog, uint32_t message, uintptr_t wParam) {
    // Built anew for each message from the current state; the place is a pointer to the
    // engine-wide one, so what the frame writes there is kept.
    const VzDialogFrame frame{&Place(s), kTexts, s.view, kTextDialogHelpNumber, IDCANCEL, 0};
    // The frame sees each message first, and what it answers never reaches the switch. That is why
    // Cancel and Help have no case below.
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        if (s.win)
            ApplyDialogTexts(dialog, kTextWinOnlyTexts);
        else
            ApplyDialogTexts(dialog, kTextOnlyTexts);
        Fill(dialog, s);
        // A nonzero answer to WM_INITDIALOG lets Windows put the focus on the first control.
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            if (s.win)
                ConfirmTextWin(dialog, s);
            else
                ConfirmText(dialog, s);
            return 1;
        case kStylesButton:
            if (VzTextStylesManagerRunner runner = TextStylesManagerRunner()) {
                // The result is not looked at: the manager changes styles directly and its Cancel
                // undoes nothing, so the list must be filled again either way. The refill selects
                // the entity's style.
                runner(s.view);
                FillTextStyleList(dialog, kStyleList, s.drawing, EntityStyle(s));
            }
            return 1;
        case kStyleList:
            // A drop-down list also reports opening, closing and focus changes; only a new
            // selection may touch the entity. Filling the list by program does not send this one,
            // so a refill does not come back here.
            if (HIWORD(wParam) == CBN_SELCHANGE)
                NewStyle(dialog, s);
            return 1;
        case kAlignList:
            if (HIWORD(wParam) == CBN_SELCHANGE)
                NewAlignment(dialog, s);
            return 1;
        case kPositionOnScreen:
            // Read from the box rather than toggled, so a repeated notification stores the same
            // value. It is stored at once, without waiting for OK.
            Switches(s).position = DialogItemChecked(dialog, id);
            EnableFields(dialog, s);
            return 1;
        case kHeightOnScreen:
            // EnableFields must follow, as the height field is open only while this is off and the
            // text is not aligned.
            Switches(s).height = DialogItemChecked(dialog, id);
            EnableFields(dialog, s);
            return 1;
        case kRotationOnScreen:
            Switches(s).rotation = DialogItemChecked(dialog, id);
            EnableFields(dialog, s);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

intptr_t TextProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    return Procedure(g_text, dialog, message, wParam);
}
intptr_t TextWinProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    return Procedure(g_textWin, dialog, message, wParam);
}

int Run(StraightTextState& s, int templateId, VzDlgProc proc, const VzDialogView* view, VzDbText* text,
        VzDbTextWin* textWin) {
    // The state is a single global, so a nested run of the same dialog would overwrite the entity
    // the open one is editing.
    if (s.running)
        return -1;
    // Exactly one of the two pointers must be given: the next line dereferences the one chosen
    // here.
    const bool win = textWin != nullptr;
    const VzDbEntity& entity = win ? static_cast<const VzDbEntity&>(*textWin) : *text;
    intptr_t result = -1;
    {
        // Nothing below clears `running` or the pointers by hand; that is left to this guard at
        // the end of the block, before the focus returns to the view.
        const VzDialogStateReset<StraightTextState> reset(s);
        s.running = true;
        s.win = win;
        s.view = view;
        // A text about to be placed may not belong to a drawing yet; styles and angle format then
        // come from the view's drawing.
        s.drawing = entity.GetDrawing() ? entity.GetDrawing() : DialogViewDrawing(view);
        s.text = text;
        s.textWin = textWin;
        // Modal, so the state set above has to be complete before this call: WM_INITDIALOG already
        // reads it, and the call returns only after EndDialog.
        result = DialogBoxParam(templateId, DialogViewWindow(view), proc, 0);
    }
    RestoreDialogViewFocus(view);
    // Still -1 when the dialog could not be created, which callers comparing with IDOK take as not
    // confirmed.
    return static_cast<int>(result);
}

}  // namespace text_dlg
}  // namespace

int RunTextDialog(const VzDialogView* view, VzDbText& text) {
    return text_dlg::Run(text_dlg::g_text, kTextDialogId, text_dlg::TextProc, view, &text, nullptr);
}

int RunWinTextDialog(const VzDialogView* view, VzDbTextWin& text) {
    return text_dlg::Run(text_dlg::g_textWin, kTextWinDialogId, text_dlg::TextWinProc, view, nullptr, &text);
}

bool RunAddTextDialog(VzWindow& view, VzDbText& text) {
    // A local is enough: the state holds its address only while the modal dialog runs, and this
    // function waits for that.
    const VzDialogView dialogView = DialogViewOf(view);
    return RunTextDialog(&dialogView, text) == IDOK;
}

bool RunAddWinTextDialog(VzWindow& view, VzDbTextWin& text) {
    const VzDialogView dialogView = DialogViewOf(view);
    // Cancel, a failed start and a refused second run all come out as false. An empty text may
    // still come out as true, since ConfirmTextWin does not check for one.
    return RunWinTextDialog(&dialogView, text) == IDOK;
}
