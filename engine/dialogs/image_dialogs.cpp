// "Insert Image" and "Img Pos": the two dialogs of the image commands. Both edit working copies and give
// them back only on OK. Numbers are read as the engine's number fields read them (a text that does not
// begin with a number reads 0); no value is refused with a message.

#include "dialogs/image_dialogs.h"

#include <string>

#include "database/image_table.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dialogs_state.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {
namespace image_dlg {

// Characters read from the number fields, with the terminator.
constexpr int kFieldSize = 13;
// Runs two modal dialogs, one for an image's insertion point and resolution, one for a pair of
// points. Each Run function fills a file-wide state with the caller's values, starts its dialog
// procedure, and copies the state back when the result is 1; the procedures reach their data
// through that state, so it has to be filled first. In the first dialog two resolution fields show
// one value in two units, and typing in either rewrites the other. The `writing` flag keeps that
// rewrite from being taken for typing, and on OK only the dpi field is read.
constexpr double kMmPerInch = 25.4;

// ---- "Insert Image" -------------------------------------------------------------------------------------

using namespace insert_image_ids;

constexpr int kInsertImageHelpNumber = 23;
constexpr int kInsertImageDecimals = 6;

const VzDialogTemplate kInsertImageTemplate{
    kInsertImageDialogId, 322, 113, u"Insert Image",
    {
        {VzControlKind::Label, kNameLabel, 7, 7, 40, 9, u"Name :", 0},
        {VzControlKind::Label, kImageName, 50, 7, 265, 9, u"", 0},
        {VzControlKind::Label, kPathLabel, 7, 19, 40, 9, u"Path :", 0},
        {VzControlKind::Label, kImagePath, 50, 19, 265, 9, u"", 0},
        {VzControlKind::GroupBox, kPointGroup, 7, 33, 150, 56, u"Insertion point", 0},
        {VzControlKind::CheckBox, kPointOnScreen, 14, 45, 136, 10, u"Specify on-screen", WS_TABSTOP},
        {VzControlKind::Label, IDC_STATIC, 14, 60, 12, 9, u"X:", 0},
        {VzControlKind::Edit, kPointX, 28, 58, 122, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, IDC_STATIC, 14, 74, 12, 9, u"Y:", 0},
        {VzControlKind::Edit, kPointY, 28, 72, 122, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kScaleGroup, 165, 33, 150, 56, u"Scale", 0},
        {VzControlKind::CheckBox, kScaleOnScreen, 172, 45, 136, 10, u"Specify on-screen", WS_TABSTOP},
        {VzControlKind::Edit, kDpi, 172, 58, 62, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kDpiLabel, 238, 60, 72, 9, u"dpi", 0},
        {VzControlKind::Edit, kPixelsPerUnit, 172, 72, 62, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kPixelsPerUnitLabel, 238, 74, 72, 9, u"pixel / unit", 0},
        {VzControlKind::DefPushButton, IDOK, 155, 94, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 210, 94, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 265, 94, 50, 14, u"Help", WS_TABSTOP},
    }};
// RunInsertImageDialog passes DialogBoxParam only the id, so the template has to be registered
// under it beforehand. The registrar is given the template's address, which is why both live at
// file scope.
const VzDialogTemplateRegistrar kRegisterInsertImage(&kInsertImageTemplate);

// The "X:" and "Y:" labels share IDC_STATIC, so no entry can single one of them out; nothing here
// replaces their template text.
constexpr VzKeyedText kInsertImageTexts[] = {
    {0, u"DG_INSIMAGE"},
    {kNameLabel, u"DG_IIM_NAME"},
    {kPathLabel, u"DG_IIM_PATH"},
    {kPointGroup, u"DG_IIM_POINT"},
    {kPointOnScreen, u"DG_IIM_ONSCR"},
    {kScaleGroup, u"DG_IIM_SCALE"},
    {kScaleOnScreen, u"DG_IIM_ONSCR"},
    {kDpiLabel, u"DG_IIM_UNIT1"},
    {kPixelsPerUnitLabel, u"DG_IIM_UNIT2"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

struct InsertImageState {
    bool running = false;
    const VzDialogView* view = nullptr;
    VzImageInsPrm prm;     // the working copy
    bool writing = false;  // a field is being written by the dialog itself: its notification is not a user's
};
InsertImageState g_insertImage;

// An edit field reports EN_CHANGE while its text is being set, so the flag has to be up across the
// whole call. Without it, filling the partner field would run DpiTyped for that field, which would
// in turn rewrite the one the user is typing in.
void WriteDecimal(HWND dialog, int id, double value) {
    g_insertImage.writing = true;
    WriteDecimalField(dialog, id, value, kInsertImageDecimals);
    g_insertImage.writing = false;
}

// The star does not begin with a number and so reads as 0. If it stands in the dpi field at OK,
// UsableDpi refuses it and the earlier resolution stays.
void WriteStar(HWND dialog, int id) {
    g_insertImage.writing = true;
    SetDlgItemText(dialog, id, u"*");
    g_insertImage.writing = false;
}

// Both ends are excluded, and NaN fails the comparisons too.
bool UsableDpi(double dpi) { return dpi > 0.0 && dpi < kMaxImageDpi; }

// The point fields only while the point is typed, the resolution fields only while the scale is.
void EnableInsertImage(HWND dialog) {
    const VzImageInsPrm& prm = g_insertImage.prm;
    EnableDialogItems(dialog, {kPointX, kPointY}, prm.PositionGiven);
    EnableDialogItems(dialog, {kDpi, kPixelsPerUnit}, prm.ScaleGiven);
}

void FillInsertImage(HWND dialog) {
    const VzImageInsPrm& prm = g_insertImage.prm;
    g_insertImage.writing = true;
    // Without an image the name and path labels keep the empty text of the template.
    if (prm.Image) {
        SetDlgItemText(dialog, kImageName, prm.Image->GetName());
        // A path as the user knows it, with '/'.
        std::u16string path = prm.Image->GetFileName();
        for (char16_t& c : path)
            if (c == u'\\')
                c = u'/';
        SetDlgItemText(dialog, kImagePath, path);
    }
    // The boxes say "on-screen" while the flags say "given by typing", so each box shows the
    // opposite of its flag.
    CheckDialogItem(dialog, kPointOnScreen, !prm.PositionGiven);
    CheckDialogItem(dialog, kScaleOnScreen, !prm.ScaleGiven);
    // Lowered here because WriteDecimal raises and lowers the flag itself around each of the
    // writes below.
    g_insertImage.writing = false;
    WriteDecimal(dialog, kPointX, prm.Position.x);
    WriteDecimal(dialog, kPointY, prm.Position.y);
    WriteDecimal(dialog, kDpi, prm.Dpi);
    WriteDecimal(dialog, kPixelsPerUnit, prm.Dpi / kMmPerInch);
    EnableInsertImage(dialog);
}

// The resolution typed in dots per inch or in pixels per unit; the other field follows, or shows "*" while
// the typed value is not a usable resolution.
void DpiTyped(HWND dialog, int id) {
    const double value = ReadNumberField(dialog, id, kFieldSize);
    const bool perInch = id == kDpi;
    // Typing 300 as dpi puts 300 / 25.4 = 11.811024 into the other field; typing 10 pixels per
    // unit puts 10 * 25.4 = 254 into the dpi field.
    const double dpi = perInch ? value : value * kMmPerInch;
    const int partner = perInch ? kPixelsPerUnit : kDpi;
    if (value > 0.0 && value < kMaxImageDpi)
        WriteDecimal(dialog, partner, perInch ? dpi / kMmPerInch : dpi);
    else
        WriteStar(dialog, partner);
}

// OK: the point and the resolution as typed. A resolution that is no resolution (0, negative, too large,
// no number) would place an image of no or endless size: the one before stays.
void StoreInsertImage(HWND dialog) {
    VzImageInsPrm& prm = g_insertImage.prm;
    // The point is read even when it is to be specified on-screen and its fields are disabled;
    // PositionGiven tells the caller which case applies.
    prm.Position = CGePoint{ReadNumberField(dialog, kPointX, kFieldSize), ReadNumberField(dialog, kPointY, kFieldSize)};
    // The pixels-per-unit field is not read: a value typed there has already reached the dpi field
    // through DpiTyped, rounded to six decimals. Typing 11.811024 there thus stores about
    // 300.00001.
    const double dpi = ReadNumberField(dialog, kDpi, kFieldSize);
    if (UsableDpi(dpi))
        prm.Dpi = dpi;
}

intptr_t InsertImageProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    InsertImageState& s = g_insertImage;
    // The place is kept in the engine's dialog state, not in g_insertImage, because that one is
    // cleared at the start of each run.
    const VzDialogFrame frame{&EngineDialogsState().insertImagePlace, kInsertImageTexts, s.view,
                              kInsertImageHelpNumber, 0, 0};
    // The shared frame code sees each message first, and what it answers never reaches the switch.
    // IDCANCEL has no case of its own below.
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        FillInsertImage(dialog);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            StoreInsertImage(dialog);
            EndDialog(dialog, 1);
            return 1;
        case kPointOnScreen:
            // The flag is flipped, not read from the box, so the two agree only because
            // FillInsertImage set the box from the flag at the start.
            s.prm.PositionGiven = !s.prm.PositionGiven;
            EnableInsertImage(dialog);
            return 1;
        case kScaleOnScreen:
            s.prm.ScaleGiven = !s.prm.ScaleGiven;
            EnableInsertImage(dialog);
            return 1;
        case kDpi:
        case kPixelsPerUnit:
            // Changes made by WriteDecimal and WriteStar arrive here as well; the flag leaves only
            // the user's typing to be converted.
            if (HIWORD(wParam) == EN_CHANGE && !s.writing)
                DpiTyped(dialog, id);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

// ---- "Img Pos" ------------------------------------------------------------------------------------------

using namespace image_position_ids;

constexpr int kImagePositionDecimals = 5;

const VzDialogTemplate kImagePositionTemplate{
    kImagePositionDialogId, 150, 152, u"Image Position",
    {
        {VzControlKind::GroupBox, kFirstGroup, 7, 7, 136, 50, u"First point", 0},
        {VzControlKind::Label, IDC_STATIC, 15, 22, 14, 9, u"X :", 0},
        {VzControlKind::Edit, kFirstX, 32, 20, 104, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, IDC_STATIC, 15, 38, 14, 9, u"Y :", 0},
        {VzControlKind::Edit, kFirstY, 32, 36, 104, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kSecondGroup, 7, 63, 136, 50, u"Second point", 0},
        {VzControlKind::Label, IDC_STATIC, 15, 78, 14, 9, u"X :", 0},
        {VzControlKind::Edit, kSecondX, 32, 76, 104, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, IDC_STATIC, 15, 94, 14, 9, u"Y :", 0},
        {VzControlKind::Edit, kSecondY, 32, 92, 104, 12, u"", kEditFieldStyle},
        {VzControlKind::DefPushButton, IDOK, 38, 131, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 93, 131, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterImagePosition(&kImagePositionTemplate);

constexpr VzKeyedText kImagePositionTexts[] = {
    {0, u"DG_IMGPOS"},
    {kFirstGroup, u"DG_IPOS_PT1"},
    {kSecondGroup, u"DG_IPOS_PT2"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

// The points are held by value, so the caller's own points stay untouched until the dialog has
// ended with 1.
struct ImagePositionState {
    bool running = false;
    CGePoint first, second;  // the working copies
};
ImagePositionState g_imagePosition;

void WritePoint(HWND dialog, int xId, int yId, const CGePoint& p) {
    WriteDecimalField(dialog, xId, p.x, kImagePositionDecimals);
    WriteDecimalField(dialog, yId, p.y, kImagePositionDecimals);
}

// Each coordinate is read on its own: "abc" in X and "5" in Y give the point (0, 5).
CGePoint ReadPoint(HWND dialog, int xId, int yId) {
    return CGePoint{ReadNumberField(dialog, xId, kFieldSize), ReadNumberField(dialog, yId, kFieldSize)};
}

intptr_t ImagePositionProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    ImagePositionState& s = g_imagePosition;
    // Centred on the screen at every opening; no Help.
    const VzDialogFrame frame{nullptr, kImagePositionTexts, nullptr, 0, 0, 0};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        WritePoint(dialog, kFirstX, kFirstY, s.first);
        WritePoint(dialog, kSecondX, kSecondY, s.second);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            s.first = ReadPoint(dialog, kFirstX, kFirstY);
            s.second = ReadPoint(dialog, kSecondX, kSecondY);
            EndDialog(dialog, 1);
            return 1;
        }
        // Commands other than OK are left unhandled; the fields are not followed while typing,
        // since both points are read together at OK.
        return 0;
    default:
        return 0;
    }
}

}  // namespace image_dlg
}  // namespace

bool RunInsertImageDialog(const VzDialogView* view, VzImageInsPrm& prm) {
    using image_dlg::g_insertImage;
    // The procedure works on a single shared state, so a second run inside the first would replace
    // the values being edited.
    if (g_insertImage.running)
        return false;
    intptr_t result = -1;
    {
        g_insertImage = image_dlg::InsertImageState{};
        g_insertImage.running = true;
        g_insertImage.view = view;
        g_insertImage.prm = prm;
        const VzDialogStateReset<image_dlg::InsertImageState> reset(g_insertImage);
        result = DialogBoxParam(kInsertImageDialogId, DialogViewWindow(view), image_dlg::InsertImageProc, 0);
        // Has to stay inside the block: `reset` is tied to the same state and ends with it, so the
        // working copy is taken while it is still whole.
        if (result == 1)
            prm = g_insertImage.prm;
    }
    // Done after any ending of the dialog, Cancel included, but not on the early return above,
    // where the first dialog is still open.
    RestoreDialogViewFocus(view);
    return result == 1;
}

int RunImagePositionDialog(const VzDialogView* view, CGePoint& first, CGePoint& second) {
    using image_dlg::g_imagePosition;
    // Returns -1 and not 0, so the caller can tell a dialog that did not run from one that was
    // cancelled.
    if (g_imagePosition.running)
        return -1;
    intptr_t result = -1;
    {
        g_imagePosition = image_dlg::ImagePositionState{};
        g_imagePosition.running = true;
        g_imagePosition.first = first;
        g_imagePosition.second = second;
        const VzDialogStateReset<image_dlg::ImagePositionState> reset(g_imagePosition);
        result = DialogBoxParam(kImagePositionDialogId, DialogViewWindow(view), image_dlg::ImagePositionProc, 0);
        if (result == 1) {
            first = g_imagePosition.first;
            second = g_imagePosition.second;
        }
    }
    RestoreDialogViewFocus(view);
    // Folds the dialog's result into three values: 1 for OK, -1 for a negative result, where no
    // dialog was completed, and 0 for anything else. A result of 2, for example, becomes 0.
    return result == 1 ? 1 : result < 0 ? -1 : 0;
}
