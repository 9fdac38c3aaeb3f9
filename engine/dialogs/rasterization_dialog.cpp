// "Rasterization": the pixel size for turning the view's displayed block into a picture, checked against
// the block's size as it is typed.

#include "dialogs/rasterization_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "database/block.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view_of.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

// Kept apart from g_rasterization, which starts afresh at each opening: this object carries the
// choices from one opening to the next and changes here only after OK.
VzRasterizeMemory g_rasterizeMemory;

namespace rasterization_dlg {

using namespace rasterization_ids;

// The pixel size is read whole: a value cut after a few characters would be another value.
constexpr int kPixelSizeFieldSize = 32;
// The smallest picture side the dialog allows, in pixels.
constexpr double kMinPictureSide = 100.0;

const VzDialogTemplate kRasterizationTemplate{
    kRasterizationDialogId, 170, 166, u"Rasterization",
    {
        {VzControlKind::GroupBox, kDrawingGroup, 7, 5, 156, 68, u"Drawing size", 0},
        {VzControlKind::Label, kDrawingWidthLabel, 14, 19, 58, 9, u"Width :", 0},
        {VzControlKind::Label, kDrawingWidth, 74, 19, 82, 9, u"", 0},
        {VzControlKind::Label, kDrawingHeightLabel, 14, 33, 58, 9, u"Height :", 0},
        {VzControlKind::Label, kDrawingHeight, 74, 33, 82, 9, u"", 0},
        {VzControlKind::Label, kPixelSizeLabel, 14, 52, 58, 9, u"Pixel size", 0},
        {VzControlKind::Edit, kPixelSizeEdit, 74, 50, 82, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kImageGroup, 7, 78, 156, 44, u"Raster image size (pixels)", 0},
        {VzControlKind::Label, kImageWidthLabel, 14, 92, 58, 9, u"Width :", 0},
        {VzControlKind::Label, kImageWidth, 74, 92, 82, 9, u"", 0},
        {VzControlKind::Label, kImageHeightLabel, 14, 106, 58, 9, u"Height :", 0},
        {VzControlKind::Label, kImageHeight, 74, 106, 82, 9, u"", 0},
        {VzControlKind::CheckBox, kSaveCheck, 9, 128, 154, 10, u"Save image in a file", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 58, 145, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 113, 145, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterRasterization(&kRasterizationTemplate);

constexpr VzKeyedText kRasterizationTexts[] = {
    {0, u"DG_BRIPIXSIZE"},
    {kDrawingGroup, u"DG_BPS_DRWSIZE"},
    {kDrawingWidthLabel, u"DG_BPS_WIDTH"},
    {kDrawingHeightLabel, u"DG_BPS_HEIGHT"},
    {kPixelSizeLabel, u"DG_BPS_PIXSIZE"},
    {kImageGroup, u"DG_BPS_IMGSIZE"},
    {kImageWidthLabel, u"DG_BPS_WIDTH"},
    {kImageHeightLabel, u"DG_BPS_HEIGHT"},
    {kSaveCheck, u"DG_BPS_SAVE"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

// The dialog procedure gets no pointer to its data, so it and RunRasterizationDialog share this
// one global object. That is why only one such dialog can run at a time.
struct RasterizationState {
    bool running = false;
    // Set while WM_INITDIALOG writes the fields, so that the notifications this causes are not
    // taken for typing.
    bool filling = false;
    double width = 100.0, height = 100.0;  // the drawing's size
    double pixelSize = 0.0;                // the last valid pixel size typed
    bool saveImage = true;
    bool valid = false;                    // the pixel size shown is taken
};
RasterizationState g_rasterization;

// Pixels along a side at the pixel size, to the nearest whole pixel.
int64_t PixelCount(double length, double pixelSize) {
    // Adding a half before cutting rounds positive values: 100 / 0.15 = 666.67 gives 667, while
    // 100 / 0.3 = 333.33 gives 333. The cap keeps a tiny pixel size from producing a quotient too
    // large for int64_t, whose conversion would be undefined.
    return static_cast<int64_t>(std::min(std::trunc(length / pixelSize + 0.5), 9.0e15));
}

// The typed pixel size against the drawing: the picture's size, or "?" and OK off.
void CheckPixelSize(HWND dialog) {
    RasterizationState& s = g_rasterization;
    const double p = ReadNumberField(dialog, kPixelSizeEdit, kPixelSizeFieldSize);
    // The limit leaves the smaller side at least 100 pixels: for a 200 by 50 block it is 50 / 100
    // = 0.5, which gives 400 by 100. A block with a side of zero has a limit of 0, so no size
    // passes.
    s.valid = p > 0 && p <= std::min(s.width, s.height) / kMinPictureSide;
    if (s.valid) {
        // Stored only when accepted; a rejected entry leaves the previous value here, so s.valid
        // must be asked before this one is used.
        s.pixelSize = p;
        SetDlgItemTextFormat(dialog, kImageWidth, u"%d", {PixelCount(s.width, p)});
        SetDlgItemTextFormat(dialog, kImageHeight, u"%d", {PixelCount(s.height, p)});
    } else {
        SetDlgItemText(dialog, kImageWidth, u"?");
        SetDlgItemText(dialog, kImageHeight, u"?");
    }
    EnableDialogItem(dialog, IDOK, s.valid);
}

intptr_t RasterizationProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    RasterizationState& s = g_rasterization;
    const VzDialogFrame frame{nullptr, kRasterizationTexts, nullptr, 0, 0, 0};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        s.filling = true;
        WriteNumberField(dialog, kDrawingWidth, s.width);
        WriteNumberField(dialog, kDrawingHeight, s.height);
        WriteNumberField(dialog, kPixelSizeEdit, s.pixelSize);
        CheckDialogItem(dialog, kSaveCheck, s.saveImage);
        s.filling = false;
        // Checked once, after all fields are filled: the remembered size may be too large for this
        // block, and the picture size must show before anything is typed.
        CheckPixelSize(dialog);
        return 1;
    case WM_COMMAND:
        if (s.filling)
            return 1;
        switch (LOWORD(wParam)) {
        case kPixelSizeEdit:
            if (HIWORD(wParam) == EN_CHANGE)
                CheckPixelSize(dialog);
            return 1;
        case kSaveCheck:
            // Copied at each click because RunRasterizationDialog reads the choice after the
            // dialog has ended, when the check box can no longer be asked.
            s.saveImage = DialogItemChecked(dialog, kSaveCheck);
            return 1;
        case IDOK:
            // Enter reaches OK even while the button is off: a size that is not taken ends nothing.
            if (s.valid)
                EndDialog(dialog, IDOK);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace rasterization_dlg
}  // namespace

// Callers get the object itself, not a copy, so what they write is what the next opening starts
// from.
VzRasterizeMemory& RasterizeMemory() { return g_rasterizeMemory; }

bool RunRasterizationDialog(VzWindow& view) {
    rasterization_dlg::RasterizationState& s = rasterization_dlg::g_rasterization;
    // A second opening would overwrite the state the first dialog is still using.
    if (s.running)
        return false;
    VzWindow::InUse hold(&view);
    const VzDialogView dialogView = DialogViewOf(view);
    intptr_t result = 0;
    bool taken = false;
    {
        // The fresh state has running false, so the flag is set after this assignment. Everything
        // the procedure reads at WM_INITDIALOG must be in place before DialogBoxParam.
        s = rasterization_dlg::RasterizationState{};
        s.running = true;
        const VzDbBlock* block = view.DisplayedBlock();
        // Without a displayed block a 100 by 100 box stands in, for which the largest accepted
        // pixel size is 1.
        const CGeLine box = block ? block->GetDisplayExtents() : CGeLine{0, 0, 100, 100};
        s.width = box.x2 - box.x1;
        s.height = box.y2 - box.y1;
        s.pixelSize = g_rasterizeMemory.pixelSize;
        s.saveImage = g_rasterizeMemory.saveImage;
        const VzDialogStateReset<rasterization_dlg::RasterizationState> reset(s);
        result = DialogBoxParam(kRasterizationDialogId, view.Window(), rasterization_dlg::RasterizationProc, 0);
        // Any result other than IDOK, a failure to open included, leaves the remembered values
        // alone. They are copied inside this block because the state is cleared when it ends.
        taken = result == IDOK && s.pixelSize > 0;
        if (taken) {
            g_rasterizeMemory.pixelSize = s.pixelSize;
            g_rasterizeMemory.saveImage = s.saveImage;
        }
    }
    // The dialog runs a message loop of its own, during which the view may have gone, so it is
    // asked again before the focus is given back.
    if (view.IsValid())
        RestoreDialogViewFocus(&dialogView);
    return taken;
}
