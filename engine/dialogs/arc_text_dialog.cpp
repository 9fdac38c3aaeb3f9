// "Add Arc Text Object": the parameters of a text laid along an arc, edited on the entity itself. Style and
// alignment are stored when chosen (and stay when the dialog is cancelled); the other fields on OK through
// the entity's setters, so that a refused value (a radius not above 1e-6, a negative height, a width factor
// out of range) leaves the entity's value as it was, without a message. OK refuses nothing: an empty text is
// stored as empty (the command never adds a text of blanks).

#include "dialogs/arc_text_dialog.h"

#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/units_record.h"
#include "database/value_text.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialog_view_of.h"
#include "entities/text/arc_text.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {
namespace arc_text_dlg {

using namespace arc_text_dialog_ids;

// Characters read from the fields (each with the terminator).
constexpr int kTextFieldSize = 2048;
// Ten characters are kept, so 12345.678901 is read as 12345.6789.
constexpr int kValueFieldSize = 11;
constexpr int kPointFieldSize = 17;
// Decimals of the lengths when the dialog has no drawing.
constexpr int kDefaultDecimals = 4;

// The position in this table is the stored alignment: 0 left, 1 centre, 2 right. The selected line
// goes to SetAlign unchanged, so the keys must keep this order.
constexpr const char16_t* kAlignKeys[] = {u"PROP_LEFT", u"PROP_CENTER", u"PROP_RIGHT"};

constexpr int kRowTop = 38;
constexpr int kRowStep = 16;
constexpr int kLabelX = 7, kLabelWidth = 84;
constexpr int kFieldX = 93, kFieldWidth = 52;
constexpr int kOnScreenX = 150, kOnScreenWidth = 74;
constexpr int kListWidth = 110;

// Rows count from 0: the radius is at 38, the width factor at 38 + 3 * 16 = 86, the alignment at
// 102 and the text style at 118.
int RowY(int row) { return kRowTop + row * kRowStep; }

// The four value rows come from one table, the alignment and style rows continue with the same row
// counter, and a shared helper adds the centre point group and the closing buttons. The height cy
// must be set before that helper is called, as it is passed in.
VzDialogTemplate MakeTemplate() {
    VzDialogTemplate t;
    t.id = kArcTextDialogId;
    t.cx = 348;
    t.cy = 173;
    t.caption = u"Add Arc Text Object";
    std::vector<VzControlTemplate>& c = t.controls;
    c.push_back({VzControlKind::Label, kTextLabel, 7, 7, 200, 9, u"Text contents :", 0});
    c.push_back({VzControlKind::Edit, kTextEdit, 7, 18, 334, 12, u"", kEditFieldStyle});
    // A zero onScreen means the row has no switch, as with the width factor, which is typed here
    // and has no pick choice.
    struct Row {
        int label, field, onScreen;
        const char16_t* text;
    };
    const Row rows[] = {{kRadiusLabel, kRadiusEdit, kRadiusOnScreen, u"Radius :"},
                        {kAngleLabel, kAngleEdit, kAngleOnScreen, u"Position Angle :"},
                        {kHeightLabel, kHeightEdit, kHeightOnScreen, u"Height :"},
                        {kWidthLabel, kWidthEdit, 0, u"Width factor :"}};
    int row = 0;
    for (const Row& r : rows) {
        const int y = RowY(row++);
        c.push_back({VzControlKind::Label, r.label, kLabelX, y + 2, kLabelWidth, 9, r.text, 0});
        c.push_back({VzControlKind::Edit, r.field, kFieldX, y, kFieldWidth, 12, u"", kEditFieldStyle});
        if (r.onScreen)
            c.push_back({VzControlKind::CheckBox, r.onScreen, kOnScreenX, y + 1, kOnScreenWidth, 10,
                         u"Specify on-screen", WS_TABSTOP});
    }
    int y = RowY(row++);
    c.push_back({VzControlKind::Label, kAlignLabel, kLabelX, y + 2, kLabelWidth, 9, u"Alignment :", 0});
    c.push_back({VzControlKind::ComboList, kAlignList, kFieldX, y, kListWidth, 60, u"", WS_TABSTOP | WS_VSCROLL});
    y = RowY(row++);
    c.push_back({VzControlKind::Label, kStyleLabel, kLabelX, y + 2, kLabelWidth, 9, u"Text Style :", 0});
    c.push_back({VzControlKind::ComboList, kStyleList, kFieldX, y, kListWidth, 120, u"", WS_TABSTOP | WS_VSCROLL});
    c.push_back({VzControlKind::PushButton, kStylesButton, kFieldX + kListWidth + 3, y - 1, 16, 14, u"<<", WS_TABSTOP});
    // The counter is 6 here, so the box sits at 38 + 6 * 16 + 4 = 138, four units below the
    // regular row position.
    c.push_back({VzControlKind::CheckBox, kClockwiseCheck, kLabelX, RowY(row) + 4, 150, 10, u"Clockwise direction",
                 WS_TABSTOP});
    AddTextPointGroupAndButtons(c, {kCentreGroup, kCentreOnScreen, kXEdit, kYEdit, kZEdit}, u"Center Point", t.cy);
    return t;
}

// Must stay above the registrar: these objects are initialised from top to bottom within the file,
// and the registrar is handed this template's address.
const VzDialogTemplate kArcTextTemplate = MakeTemplate();
const VzDialogTemplateRegistrar kRegisterArcText(&kArcTextTemplate);

constexpr VzKeyedText kTexts[] = {
    {0, u"DG_ARCTEXT"},
    {kTextLabel, u"DG_ATXT_TEXT"},
    {kRadiusLabel, u"DG_ATXT_RADIUS"},
    {kRadiusOnScreen, u"DG_ONSCREEN"},
    {kAngleLabel, u"DG_ATXT_ANGLE"},
    {kAngleOnScreen, u"DG_ONSCREEN"},
    {kHeightLabel, u"DG_ATXT_HEIGHT"},
    {kHeightOnScreen, u"DG_ONSCREEN"},
    {kWidthLabel, u"DG_ATXT_WSCALE"},
    {kAlignLabel, u"DG_ATXT_ALIGN"},
    {kStyleLabel, u"DG_ATXT_STYLE"},
    {kClockwiseCheck, u"DG_ATXT_CLOCKWISE"},
    {kCentreGroup, u"DG_ATXT_XYZ"},
    {kCentreOnScreen, u"DG_ONSCREEN"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

// What the dialog procedure needs during a run. RunArcTextDialog puts the view, drawing and text
// here before opening, because the procedure is a plain function that gets none of them as
// arguments. The pointers are borrowed for the length of the run, and running admits one run at a
// time.
struct ArcTextState {
    bool running = false;
    const VzDialogView* view = nullptr;
    const VzDrawing* drawing = nullptr;
    VzDbArcText* text = nullptr;
};
ArcTextState g_arcText;

std::u16string FieldText(HWND dialog, int id, int size) {
    return std::u16string(CutToBuffer(GetDlgItemText(dialog, id), size));
}

// Lengths at the drawing's linear precision.
void WriteLengthField(HWND dialog, int id, double value) {
    const int decimals = g_arcText.drawing ? g_arcText.drawing->units.linearPrecision : kDefaultDecimals;
    SetDlgItemText(dialog, id, FormatDecimal(value, decimals, false));
}

// A ticked switch disables the field it replaces, and one switch covers all three centre
// coordinates. The stored choices are read, not the check boxes, so a handler must store the new
// state before calling this. Confirm reads disabled fields too.
void EnableFields(HWND dialog) {
    const VzArcTextPickChoices& on = TextDialogsState().arcText;
    EnableDialogItem(dialog, kRadiusEdit, !on.radius);
    EnableDialogItem(dialog, kAngleEdit, !on.angle);
    EnableDialogItem(dialog, kHeightEdit, !on.height);
    for (int id : {kXEdit, kYEdit, kZEdit})
        EnableDialogItem(dialog, id, !on.centre);
}

void Fill(HWND dialog) {
    const VzDbArcText& text = *g_arcText.text;
    // This limits typing only; text set by the program is not cut by it.
    SendDlgItemMessage(dialog, kTextEdit, EM_LIMITTEXT, VzDbArcText::kMaxChars, 0);
    SetDlgItemText(dialog, kTextEdit, text.Text());
    WriteLengthField(dialog, kXEdit, text.centre.x);
    WriteLengthField(dialog, kYEdit, text.centre.y);
    WriteLengthField(dialog, kZEdit, text.elevation);
    WriteLengthField(dialog, kRadiusEdit, text.radius);
    // OK hands the contents of this field and of the width field to SetHeight and SetWidthFactor
    // even when the user left them untouched.
    WriteLengthField(dialog, kHeightEdit, text.GetEffHeight());
    WriteNumberField(dialog, kWidthEdit, text.GetEffWidthFactor());
    SetDlgItemText(dialog, kAngleEdit, FormatAngleText(g_arcText.drawing, text.angle));
    const VzArcTextPickChoices& on = TextDialogsState().arcText;
    CheckDialogItem(dialog, kCentreOnScreen, on.centre);
    CheckDialogItem(dialog, kRadiusOnScreen, on.radius);
    CheckDialogItem(dialog, kAngleOnScreen, on.angle);
    CheckDialogItem(dialog, kHeightOnScreen, on.height);
    CheckDialogItem(dialog, kClockwiseCheck, text.clockwise);
    // An alignment outside 0..2 is passed as -1, which is no line of the list, so it is not shown
    // as one of the three.
    const int align = text.align >= 0 && text.align <= 2 ? static_cast<int>(text.align) : -1;
    FillKeyedList(dialog, kAlignList, kAlignKeys, 3, align);
    FillTextStyleList(dialog, kStyleList, g_arcText.drawing, text.Style());
    // The button needs a registered styles manager to run; its handler asks for the runner again
    // before calling it.
    EnableDialogItem(dialog, kStylesButton, TextStylesManagerRunner() != nullptr);
    EnableFields(dialog);
}

// Each setter judges its own value, so a refused radius does not keep the height or the angle from
// being stored. All the calls are made before EndDialog, so the caller that sees IDOK finds the
// entity already updated.
void Confirm(HWND dialog) {
    VzDbArcText& text = *g_arcText.text;
    text.SetText(FieldText(dialog, kTextEdit, kTextFieldSize));
    text.SetCenter(CGePoint{ReadNumberField(dialog, kXEdit, kPointFieldSize),
                            ReadNumberField(dialog, kYEdit, kPointFieldSize)});
    text.SetZ(ReadNumberField(dialog, kZEdit, kPointFieldSize));
    text.SetHeight(ReadNumberField(dialog, kHeightEdit, kValueFieldSize));
    text.SetWidthFactor(ReadNumberField(dialog, kWidthEdit, kValueFieldSize));
    // Read with the same drawing that Fill formatted it with, so the text is interpreted by the
    // settings it was shown in.
    text.SetAngle(ParseAngleText(g_arcText.drawing, FieldText(dialog, kAngleEdit, kValueFieldSize)));
    text.SetRadius(ReadNumberField(dialog, kRadiusEdit, kValueFieldSize));
    const bool clockwise = DialogItemChecked(dialog, kClockwiseCheck);
    if (clockwise != text.clockwise)
        text.SetClockwise(clockwise);
    EndDialog(dialog, IDOK);
}

intptr_t ArcTextProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    ArcTextState& s = g_arcText;
    VzArcTextPickChoices& on = TextDialogsState().arcText;
    // Built anew for each message from the state, which is filled before the dialog opens. The
    // last two values are the end codes of Cancel and of the close box.
    const VzDialogFrame frame{&TextDialogsState().arcTextPlace, kTexts, s.view, kArcTextDialogHelpNumber, IDCANCEL, 0};
    // The shared frame sees each message first; Cancel and Help have no case below because they
    // are answered there.
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        Fill(dialog);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            Confirm(dialog);
            return 1;
        case kStylesButton:
            if (VzTextStylesManagerRunner runner = TextStylesManagerRunner()) {
                runner(s.view);
                // The manager may have changed the set of styles, so the list is filled again,
                // starting from the text's current style.
                FillTextStyleList(dialog, kStyleList, s.drawing, s.text->Style());
            }
            return 1;
        case kStyleList:
            // Selecting a line by program sends no CBN_SELCHANGE, so filling the list does not
            // store a style; only the user's choice does.
            if (HIWORD(wParam) == CBN_SELCHANGE)
                if (VzDbTextStyle* style = SelectedTextStyle(dialog, kStyleList, s.drawing))
                    s.text->SetStyle(style);
            return 1;
        case kAlignList:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                const intptr_t line = SendDlgItemMessage(dialog, kAlignList, CB_GETCURSEL, 0, 0);
                if (line >= 0 && line <= 2)
                    s.text->SetAlign(static_cast<int32_t>(line));
            }
            return 1;
        // The switches live in the shared text dialogs state, not in the entity, and change at the
        // click. Cancel does not put them back, and Fill shows them from there at the next
        // opening.
        case kCentreOnScreen:
            on.centre = DialogItemChecked(dialog, id);
            EnableFields(dialog);
            return 1;
        case kRadiusOnScreen:
            on.radius = DialogItemChecked(dialog, id);
            EnableFields(dialog);
            return 1;
        case kAngleOnScreen:
            on.angle = DialogItemChecked(dialog, id);
            EnableFields(dialog);
            return 1;
        case kHeightOnScreen:
            on.height = DialogItemChecked(dialog, id);
            EnableFields(dialog);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

}  // namespace arc_text_dlg
}  // namespace

int RunArcTextDialog(const VzDialogView* view, VzDbArcText& text) {
    arc_text_dlg::ArcTextState& s = arc_text_dlg::g_arcText;
    // A second run would overwrite the pointers that the open dialog is still using.
    if (s.running)
        return -1;
    intptr_t result = -1;
    {
        // Resets the state when the inner block ends, however the dialog closed, so running is
        // false again before the focus goes back to the view.
        const VzDialogStateReset<arc_text_dlg::ArcTextState> reset(s);
        s.running = true;
        s.view = view;
        // The text's own drawing comes first, the view's only when the text has none. Both may be
        // missing; lengths then use kDefaultDecimals.
        s.drawing = text.GetDrawing() ? text.GetDrawing() : DialogViewDrawing(view);
        s.text = &text;
        result = DialogBoxParam(kArcTextDialogId, DialogViewWindow(view), arc_text_dlg::ArcTextProc, 0);
    }
    RestoreDialogViewFocus(view);
    return static_cast<int>(result);
}

// Cancel (2), the close box (0) and a dialog that could not run (-1) all give false. The local
// dialogView is enough because the call returns only after the modal dialog has ended.
bool RunAddArcTextDialog(VzWindow& view, VzDbArcText& text) {
    const VzDialogView dialogView = DialogViewOf(view);
    return RunArcTextDialog(&dialogView, text) == IDOK;
}
