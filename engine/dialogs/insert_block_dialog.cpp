// "Insert Block": the block a reference being placed shows, its insertion point, scale and rotation, each
// typed or left to be given on the screen, and whether the reference is exploded once placed. The dialog
// changes the reference as the user chooses a block and writes the typed values into it on OK; Cancel and
// the close box give the reference, the choices and the block table's current block back as they were.

#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/value_text.h"
#include "dialogs/block_dialog_parts.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "entities/blockref/block_ref.h"
#include "foundation/live_registry.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {
namespace insert_block_dlg {

using namespace insert_block_ids;

// The help number goes into the frame that Proc builds for each message.
constexpr int kHelpNumber = 45;
constexpr int kFieldSize = 13;  // 12 characters and the terminator

// The list is sorted (CBS_SORT), so a line's index says nothing about a block's place in the
// table; the code goes from line to block by the line's text. Labels with id -1 are never
// addressed, which is why the X and Y labels have no entry in kTexts.
const VzDialogTemplate kTemplate{
    kInsertBlockDialogId, 331, 166, u"Insert Block",
    {
        {VzControlKind::Label, kNameLabel, 7, 7, 200, 9, u"Select Block from the list :", 0},
        {VzControlKind::ComboList, kNameList, 7, 18, 200, 120, u"", WS_TABSTOP | WS_VSCROLL | CBS_SORT},
        {VzControlKind::PushButton, kBrowse, 214, 17, 110, 14, u"View Blocks...", WS_TABSTOP},
        {VzControlKind::GroupBox, kPointGroup, 7, 38, 100, 78, u"Insertion point", 0},
        {VzControlKind::CheckBox, kPointOnScreen, 14, 51, 88, 10, u"Specify on-screen", WS_TABSTOP},
        {VzControlKind::Label, -1, 14, 69, 10, 9, u"X:", 0},
        {VzControlKind::Edit, kX, 26, 67, 74, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, -1, 14, 87, 10, 9, u"Y:", 0},
        {VzControlKind::Edit, kY, 26, 85, 74, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kScaleGroup, 114, 38, 100, 78, u"Scale", 0},
        {VzControlKind::CheckBox, kScaleOnScreen, 121, 51, 88, 10, u"Specify on-screen", WS_TABSTOP},
        {VzControlKind::Label, -1, 121, 69, 10, 9, u"X:", 0},
        {VzControlKind::Edit, kScaleX, 133, 67, 74, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, -1, 121, 87, 10, 9, u"Y:", 0},
        {VzControlKind::Edit, kScaleY, 133, 85, 74, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, kUniform, 121, 101, 88, 10, u"Uniform scale", WS_TABSTOP},
        {VzControlKind::GroupBox, kRotationGroup, 221, 38, 103, 78, u"Rotation", 0},
        {VzControlKind::CheckBox, kRotationOnScreen, 228, 51, 90, 10, u"Specify on-screen", WS_TABSTOP},
        {VzControlKind::Label, kAngleLabel, 228, 69, 90, 9, u"Angle:", 0},
        {VzControlKind::Edit, kAngle, 228, 80, 89, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, kExplode, 7, 124, 100, 10, u"Explode", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 164, 145, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 219, 145, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 274, 145, 50, 14, u"Help", WS_TABSTOP},
    }};
// RunInsertBlockDialog opens the box by id alone, so the template must be registered beforehand.
// This object does it during static initialization and has to stay below kTemplate, whose address
// it takes.
const VzDialogTemplateRegistrar kRegister(&kTemplate);

// Pairs control ids with language keys; the three on-screen boxes share one key and so carry the
// same text.
constexpr VzKeyedText kTexts[] = {
    {0, u"DG_INSBLOCK"},
    {kNameLabel, u"DG_INS_NAME"},
    {kBrowse, u"DG_INS_BROWSE"},
    {kPointGroup, u"DG_INS_INSPNT"},
    {kPointOnScreen, u"DG_INS_ONSCR"},
    {kScaleGroup, u"DG_INS_SCALE"},
    {kScaleOnScreen, u"DG_INS_ONSCR"},
    {kUniform, u"DG_INS_UNISCALE"},
    {kRotationGroup, u"DG_INS_ROT"},
    {kRotationOnScreen, u"DG_INS_ONSCR"},
    {kAngleLabel, u"DG_INS_ANGLE"},
    {kExplode, u"DG_INS_EXPLODE"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

// What Proc and its helpers work on, as the dialog gets no creation parameter.
// RunInsertBlockDialog fills it before the box opens; the pointers are borrowed and meant only for
// that one run. `ref` is set whenever Proc runs, while `drawing` may be null, and then the name
// list is not filled and no block is taken from it.
struct State {
    // Refuses a second run, which would overwrite the pointers under the open box.
    bool running = false;
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    VzDbBlockRef* ref = nullptr;
};
State g_state;

// Decimals the position and scale fields are written with.
constexpr int kFieldDecimals = 6;

// Greys the fields whose value will be given on the screen. It reads the stored options and not
// the check boxes, so a handler must store its option before calling it. With askScale off and
// uniformScale on, scale X and the uniform box are enabled and scale Y is grey; with askScale on
// all three are grey.
void ApplyEnabling(HWND dialog) {
    const VzBlockDialogsState& o = BlockDialogsState();
    EnableDialogItems(dialog, {kX, kY}, !o.askPosition);
    EnableDialogItem(dialog, kAngle, !o.askRotation);
    EnableDialogItems(dialog, {kScaleX, kUniform}, !o.askScale);
    EnableDialogItem(dialog, kScaleY, !o.askScale && !o.uniformScale);
}

// The chosen line's block for the reference, and the block table's current block.
void TakeChosenLine(HWND dialog) {
    State& s = g_state;
    if (!s.drawing)
        return;
    const intptr_t line = SendDlgItemMessage(dialog, kNameList, CB_GETCURSEL, 0, 0);
    const std::u16string name = BlockListLineText(dialog, kNameList, true, line);
    // An empty name, or one the table does not know, leaves both the reference and the current
    // block as they are.
    VzDbBlock* block = name.empty() ? nullptr : FindAnyBlock(s.drawing->Blocks(), name);
    if (!block)
        return;
    s.ref->SetBlock(block);
    TakeAsCurrentBlock(s.drawing->Blocks(), block);
}

// Opening, and again after the Blocks manager: the list, the line of the reference's block, the values.
void Fill(HWND dialog) {
    State& s = g_state;
    const VzBlockDialogsState& o = BlockDialogsState();
    // The list has to be filled before a line is looked up and selected below.
    if (s.drawing)
        FillBlockNameList(dialog, kNameList, true, OrdinaryBlocks(s.drawing->Blocks()));
    intptr_t line = 0;
    if (const VzDbBlock* block = s.ref->Block()) {
        const std::u16string name(block->GetName());
        line = SendDlgItemMessage(dialog, kNameList, CB_FINDSTRING, static_cast<uintptr_t>(-1),
                                  reinterpret_cast<intptr_t>(name.c_str()));
        if (line < 0)
            line = 0;
    }
    SendDlgItemMessage(dialog, kNameList, CB_SETCURSEL, uintptr_t(line), 0);
    WriteDecimalField(dialog, kX, s.ref->Position().x, kFieldDecimals);
    WriteDecimalField(dialog, kY, s.ref->Position().y, kFieldDecimals);
    WriteDecimalField(dialog, kScaleX, s.ref->ScaleX(), kFieldDecimals);
    WriteDecimalField(dialog, kScaleY, s.ref->ScaleY(), kFieldDecimals);
    SetDlgItemText(dialog, kAngle, FormatAngleText(s.drawing, s.ref->Angle()));
    CheckDialogItem(dialog, kPointOnScreen, o.askPosition);
    CheckDialogItem(dialog, kScaleOnScreen, o.askScale);
    CheckDialogItem(dialog, kRotationOnScreen, o.askRotation);
    CheckDialogItem(dialog, kUniform, o.uniformScale);
    CheckDialogItem(dialog, kExplode, o.explode);
    ApplyEnabling(dialog);
    // Selecting a line by CB_SETCURSEL sends no CBN_SELCHANGE, so the block is taken here by hand.
    // A reference that came without a block thus gets the first line's block as soon as the box
    // opens.
    TakeChosenLine(dialog);
}

// OK: the typed values into the reference. Values the reference refuses (a scale of 0) leave it as it was.
void StoreValues(HWND dialog) {
    State& s = g_state;
    VzDbBlockRef& ref = *s.ref;
    // The fields are read whether or not they are grey, so a position to be given on the screen
    // still starts from the numbers shown.
    ref.SetPos(CGePoint{ReadNumberField(dialog, kX, kFieldSize), ReadNumberField(dialog, kY, kFieldSize)});
    const double sx = ReadNumberField(dialog, kScaleX, kFieldSize);
    // With uniform scale the Y field is ignored, whatever text it still holds.
    if (BlockDialogsState().uniformScale)
        ref.SetUniformScale(sx);
    else
        ref.SetScale(sx, ReadNumberField(dialog, kScaleY, kFieldSize));
    // Reads the angle with the same drawing that Fill used to write it, so that both follow the
    // same angle settings.
    ref.SetAngle(ParseAngleText(s.drawing, DialogFieldText(dialog, kAngle, kFieldSize)));
}

// Returns 1 for a message it has dealt with and 0 for one left to the default handling.
intptr_t Proc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)lParam;
    State& s = g_state;
    VzBlockDialogsState& o = BlockDialogsState();
    const VzDialogFrame frame{&o.insertPlace, kTexts, s.view, kHelpNumber, 0, 0};
    // The frame sees each message first, and what it answers never reaches the switch. The switch
    // itself has no case for Cancel, Help or the close box.
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        Fill(dialog);
        // Answering 1 lets the system give the focus to the first control that can take it.
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            // IDOK is the only result for which RunInsertBlockDialog keeps the changes, so the
            // values are stored just before it is given.
            StoreValues(dialog);
            EndDialog(dialog, IDOK);
            return 1;
        case kNameList:
            // The list reports other events under the same id, such as opening and closing; only a
            // new selection changes the block.
            if (HIWORD(wParam) == CBN_SELCHANGE)
                TakeChosenLine(dialog);
            return 1;
        case kBrowse:
            // The nested dialog may change the table's blocks and its current one. The reference
            // takes the current block first, so that Fill then finds and selects that block's line
            // in the rebuilt list.
            RunBlocksDialog(s.view, dialog);
            if (s.drawing)
                if (auto* current = static_cast<VzDbBlock*>(s.drawing->Blocks().GetCurrent()))
                    s.ref->SetBlock(current);
            Fill(dialog);
            return 1;
        case kPointOnScreen:
            // The option is changed in the shared state at once, not on OK; RunInsertBlockDialog
            // holds the earlier value for Cancel.
            o.askPosition = DialogItemChecked(dialog, id);
            ApplyEnabling(dialog);
            return 1;
        case kScaleOnScreen:
            o.askScale = DialogItemChecked(dialog, id);
            ApplyEnabling(dialog);
            return 1;
        case kRotationOnScreen:
            o.askRotation = DialogItemChecked(dialog, id);
            ApplyEnabling(dialog);
            return 1;
        case kExplode:
            o.explode = DialogItemChecked(dialog, id);
            return 1;
        case kUniform:
            o.uniformScale = DialogItemChecked(dialog, id);
            // Switching uniform scale on changes the reference immediately, with its X scale as
            // the common one. This is one reason why both scales are saved before the box opens.
            if (o.uniformScale)
                s.ref->SetUniformScale(s.ref->ScaleX());
            ApplyEnabling(dialog);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

}  // namespace insert_block_dlg
}  // namespace

// Gives 1 for OK, 0 for Cancel or closing, and a negative number when a run is already active or
// the box cannot open. Except when refused as already running, every result but OK goes through
// the restoring part.
int RunInsertBlockDialog(const VzDialogView* view, VzDbBlockRef& ref) {
    using namespace insert_block_dlg;
    State& s = g_state;
    if (s.running)
        return -1;
    // What Cancel gives back.
    VzBlockDialogsState& options = BlockDialogsState();
    // Copies are needed because the dialog edits the shared options and the reference in place.
    const bool askPosition = options.askPosition, askScale = options.askScale, askRotation = options.askRotation;
    const bool uniform = options.uniformScale, explode = options.explode;
    VzDbBlock* const block = ref.Block();
    const CGePoint position = ref.Position();
    const double scaleX = ref.ScaleX(), scaleY = ref.ScaleY(), angle = ref.Angle();
    // A reference that has no owner yet belongs to no drawing, so the view's drawing serves
    // instead.
    VzDrawing* drawing = ref.owner ? ref.owner->GetDrawing() : DialogViewDrawing(view);
    // Read before the box opens, because Fill already makes the selected line's block the current
    // one.
    VzDbBlock* const current = drawing ? static_cast<VzDbBlock*>(drawing->Blocks().GetCurrent()) : nullptr;
    intptr_t result = -1;
    {
        // The braces end the state's use together with the box; the restoring below works from the
        // local copies alone.
        const VzDialogStateReset<State> reset(s);
        s.running = true;
        s.view = view;
        s.drawing = drawing;
        s.ref = &ref;
        result = DialogBoxParam(kInsertBlockDialogId, DialogViewWindow(view), Proc, 0);
    }
    if (result == IDOK)
        return 1;
    // A block freed meanwhile (through the Blocks manager) is no block to go back to.
    if (block && LiveObjects().IsLive(block, VzLiveKind::Block))
        ref.SetBlock(block);
    ref.SetPos(position);
    ref.SetScale(scaleX, scaleY);
    ref.SetAngle(angle);
    options.askPosition = askPosition;
    options.askScale = askScale;
    options.askRotation = askRotation;
    options.uniformScale = uniform;
    options.explode = explode;
    // A previous current block that has been freed cannot be set again, so the table is left
    // without a current one.
    if (current && drawing) {
        if (LiveObjects().IsLive(current, VzLiveKind::Block))
            TakeAsCurrentBlock(drawing->Blocks(), current);
        else
            drawing->Blocks().ClearCurrent();
    }
    return result < 0 ? static_cast<int>(result) : 0;
}
