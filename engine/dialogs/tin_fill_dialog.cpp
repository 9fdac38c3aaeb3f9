// "TIN filling": the height step of the colour bands and the cell size of the fill raster of a triangulated
// surface. Each edit is checked as it changes (the number of colours, the raster's dimensions); Create Image
// is offered only while both values are valid.

#include <algorithm>
#include <string>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_on_copy.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/tin_dialogs.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "tin/qy_tin.h"
#include "view/view_window.h"

namespace {
namespace tin_fill_dlg {

namespace ids = tin_fill_ids;

constexpr int kNumberField = 14;  // 13 characters
// The limit serves twice: Fill divides the height range by it to show the smallest step, and
// EvaluateZStep refuses a step that gives more bands. Both uses have to keep the same number.
constexpr int kMaxColours = 256;

// The labels with empty text get theirs while the dialog runs: Fill writes the ranges and the
// smallest step, and the two Evaluate functions write the number of colours and the raster's
// dimensions.
const VzDialogTemplate kTemplate{
    kTinFillDialogId, 206, 170, u"TIN filling",
    {
        {VzControlKind::GroupBox, ids::kPaletteGroup, 7, 7, 192, 70, u"Color palette", 0},
        {VzControlKind::Label, ids::kZRange, 14, 19, 178, 9, u"", 0},
        {VzControlKind::Label, ids::kMinStep, 14, 31, 178, 9, u"", 0},
        {VzControlKind::Label, ids::kStepLabel, 14, 45, 80, 9, u"Z step :", 0},
        {VzControlKind::Edit, ids::kStep, 96, 43, 96, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, ids::kColours, 14, 61, 178, 9, u"", 0},
        {VzControlKind::GroupBox, ids::kImageGroup, 7, 81, 192, 62, u"Raster Image", 0},
        {VzControlKind::Label, ids::kXRange, 14, 93, 178, 9, u"", 0},
        {VzControlKind::Label, ids::kYRange, 14, 104, 178, 9, u"", 0},
        {VzControlKind::Label, ids::kPixelLabel, 14, 117, 80, 9, u"Pixel size :", 0},
        {VzControlKind::Edit, ids::kPixel, 96, 115, 96, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, ids::kDims, 14, 131, 178, 9, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 79, 149, 65, 14, u"Create Image", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 149, 149, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegister(&kTemplate);

constexpr VzKeyedText kTexts[] = {
    {0, u"DG_TIN_FILL"},
    {ids::kPaletteGroup, u"GR_TINF_PALETTE"},
    {ids::kStepLabel, u"DG_TINF_DZ"},
    {ids::kImageGroup, u"GR_TINF_IMAGE"},
    {ids::kPixelLabel, u"DT_TINF_PIXSIZE"},
    {IDOK, u"DT_TINF_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

// The valid flags travel with the values to the store callback. They start false, so a value
// counts only after its Evaluate function has accepted the text in the edit.
struct Settings {
    double zStep = 0, cellSize = 0;
    bool zStepValid = false, cellSizeValid = false;
};
struct State : VzDialogCopyState<Settings> {
    double xRange = 0, yRange = 0, zRange = 0;
    bool filling = false;  // the edits are being filled: their changes are evaluated afterwards
};
State g_state;

std::u16string Named(std::u16string_view key, double value, int decimals) {
    return FormatDialogText(u"%s = %s", {DialogText(key), FormatDecimal(value, decimals, false)});
}

// The number of bands is the height range over the step, rounded to the nearest whole number. With
// a range of 100, a step of 30 gives 3.83 and shows 3 colours, a step of 60 is over half the range
// and refused, and 0.38 gives about 263 and is refused as too many.
void EvaluateZStep(HWND dialog) {
    State& s = g_state;
    const double dz = ReadNumberField(dialog, ids::kStep, kNumberField);
    s.copy.zStepValid = false;
    // The upper bound keeps at least two bands. On a flat surface the range is 0, so no step
    // passes, and the test also keeps zero out of the division below.
    if (dz > 0 && dz <= s.zRange * 0.5) {
        s.copy.zStep = dz;
        const double colours = s.zRange / dz + 0.5;
        // The comparison is made on the double, before the cast, since a tiny step could give a
        // number too large for an int. The margin of one lets the smallest step through: range 512
        // and step 2 give 256.5, which is below 257 and becomes 256.
        s.copy.zStepValid = colours < kMaxColours + 1;
        if (s.copy.zStepValid)
            SetDlgItemText(dialog, ids::kColours,
                           FormatDialogText(u"%s = %d", {DialogText(u"DT_TINF_NCOLORS"), static_cast<int>(colours)}));
    }
    // Reached both for a step outside the bounds and for one with too many bands, so the count of
    // an earlier valid step does not stay on screen.
    if (!s.copy.zStepValid)
        SetDlgItemText(dialog, ids::kColours, FormatDialogText(u"%s = ?", {DialogText(u"DT_TINF_NCOLORS")}));
}

// The cell may be at most a hundredth of the shorter side, which gives that side 100 pixels or
// more. For a surface of 500 by 200 the largest size is 2, giving 250 x 100; 2.5 is refused and
// the dimensions show question marks.
void EvaluateCellSize(HWND dialog) {
    State& s = g_state;
    const double p = ReadNumberField(dialog, ids::kPixel, kNumberField);
    s.copy.cellSizeValid = p > 0 && p <= std::min(s.xRange, s.yRange) / 100;
    if (s.copy.cellSizeValid) {
        s.copy.cellSize = p;
        // A tiny cell over a wide surface gives more pixels than an int holds: held at its end.
        auto pixels = [p](double range) { return static_cast<int>(std::min(range / p + 0.5, 2.0e9)); };
        const int w = pixels(s.xRange), h = pixels(s.yRange);
        SetDlgItemText(dialog, ids::kDims, FormatDialogText(u"%s :  %d x %d", {DialogText(u"DT_TINF_DIMS"), w, h}));
    } else {
        SetDlgItemText(dialog, ids::kDims, FormatDialogText(u"%s :  ? x ?", {DialogText(u"DT_TINF_DIMS")}));
    }
}

// Only reads the flags, so it has to follow the Evaluate call for the edit that changed.
void EnableCreate(HWND dialog) {
    EnableDialogItem(dialog, IDOK, g_state.copy.zStepValid && g_state.copy.cellSizeValid);
}

void Fill(HWND dialog) {
    State& s = g_state;
    // Writing an edit's text sends EN_CHANGE to Proc at once. Without this flag the first write
    // would start an evaluation while the dialog is only half filled.
    s.filling = true;
    SetDlgItemText(dialog, ids::kZRange, Named(u"DG_TINF_ZRANGE", s.zRange, 3));
    SetDlgItemText(dialog, ids::kMinStep, Named(u"DT_TINF_DZMIN", s.zRange / kMaxColours, 7));
    SetDlgItemText(dialog, ids::kXRange, Named(u"DT_TINF_XRANGE", s.xRange, 2));
    SetDlgItemText(dialog, ids::kYRange, Named(u"DT_TINF_YRANGE", s.yRange, 2));
    WriteDecimalField(dialog, ids::kStep, s.copy.zStep, 7);
    WriteDecimalField(dialog, ids::kPixel, s.copy.cellSize, 7);
    s.filling = false;
    // Both edits are evaluated here because their change messages were ignored during the fill. A
    // stored step or cell size that does not suit this surface thus opens with question marks and
    // Create Image disabled.
    EvaluateZStep(dialog);
    EvaluateCellSize(dialog);
    EnableCreate(dialog);
}

intptr_t Proc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    State& s = g_state;
    const VzDialogFrame frame{nullptr, kTexts, s.view, 0, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        Fill(dialog);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDOK) {
            // Nothing is read here: each change of an edit has already brought the copy and its
            // flags up to date.
            EndDialog(dialog, IDOK);
            return 1;
        }
        if (HIWORD(wParam) == EN_CHANGE && !s.filling && (id == ids::kStep || id == ids::kPixel)) {
            if (id == ids::kStep)
                EvaluateZStep(dialog);
            else
                EvaluateCellSize(dialog);
            EnableCreate(dialog);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace tin_fill_dlg
}  // namespace

bool RunTinFillDialog(VzWindow& view, CQyTIN& tin) {
    using namespace tin_fill_dlg;
    const VzDialogView dialogView = DialogViewOf(view);
    const Settings record{tin.fillZStep, tin.fillCellSize, false, false};
    bool stored = false;
    RunDialogOnCopy(
        g_state, &dialogView, record, kTinFillDialogId, &Proc, false,
        [&tin](State& s) {
            // The extents are taken once for the run, and Fill and both Evaluate functions measure
            // against them, so they must be set before the dialog initialises.
            s.xRange = tin.xmax - tin.xmin;
            s.yRange = tin.ymax - tin.ymin;
            s.zRange = tin.zmax - tin.zmin;
        },
        [&](const Settings& c) {
            // The flags are tested rather than the values, because EvaluateZStep also keeps a step
            // in the copy when it gives too many bands.
            if (!c.zStepValid || !c.cellSizeValid) {
                view.ShowMessage(DialogText(u"DG_TIN_ERRPRM"), MB_OK | MB_ICONERROR);
                return;
            }
            // Both were checked against the same ranges the surface checks them against.
            const double oldStep = tin.fillZStep;
            stored = tin.SetZStep(c.zStep) && tin.SetFillCellSize(c.cellSize);
            // If the surface takes the step but refuses the cell size, the former step is put
            // back, so the two values are stored together or not at all.
            if (!stored)
                tin.fillZStep = oldStep;
        });
    return stored;
}
