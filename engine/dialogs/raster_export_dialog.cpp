// "Export to Raster Image" of the RASTER command: the file, the area (extents, display, a picked rectangle)
// and the resolution in dots per inch, with the picture's size in pixels refreshed as they change.

#include "dialogs/raster_export_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/image_save_browse.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {
namespace raster_export_dlg {

using namespace raster_export_ids;

// Characters read from the file field. The resolution field is read whole: a value cut after a few
// characters would silently give a picture ten or a hundred times too small.
constexpr int kFileFieldSize = 251;
constexpr int kResolutionFieldSize = 32;

const VzDialogTemplate kRasterExportTemplate{
    kRasterExportDialogId, 308, 93, u"Export to Raster Image",
    {
        {VzControlKind::Label, kFileLabel, 7, 9, 40, 9, u"File :", 0},
        {VzControlKind::Edit, kFileEdit, 50, 7, 226, 12, u"", kEditFieldStyle},
        {VzControlKind::PushButton, kBrowseButton, 280, 6, 21, 14, u"<", WS_TABSTOP},
        {VzControlKind::GroupBox, kAreaGroup, 7, 25, 140, 60, u"Output region:", WS_GROUP},
        {VzControlKind::RadioButton, kExtentsRadio, 14, 37, 70, 10, u"Extents", WS_TABSTOP | WS_GROUP},
        {VzControlKind::RadioButton, kDisplayRadio, 14, 51, 70, 10, u"Display", 0},
        {VzControlKind::RadioButton, kRectangleRadio, 14, 65, 70, 10, u"Rectangle", 0},
        {VzControlKind::PushButton, kPickButton, 86, 63, 55, 14, u"< Pick", WS_TABSTOP | WS_GROUP},
        {VzControlKind::Label, kResolutionLabel, 155, 30, 85, 9, u"Resolution (dpi):", 0},
        {VzControlKind::Edit, kResolutionEdit, 242, 28, 59, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kSizeText, 155, 47, 146, 9, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 141, 71, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 196, 71, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 251, 71, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterRasterExport(&kRasterExportTemplate);

constexpr VzKeyedText kRasterExportTexts[] = {
    {0, u"DG_BMPEXPORT"},
    {kFileLabel, u"DG_BMP_FILE"},
    {kAreaGroup, u"DG_BMP_AREA"},
    {kExtentsRadio, u"DG_BMP_ALL"},
    {kDisplayRadio, u"DG_BMP_DISP"},
    {kRectangleRadio, u"DG_BMP_WIN"},
    {kPickButton, u"DG_BMP_PICK"},
    {kResolutionLabel, u"DG_BMP_RES"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

struct RasterExportState {
    bool running = false;
    bool filling = false;      // the fields are being filled: their change notes are not the user's
    bool initialised = false;  // the opening is over: changes of the file field count
    VzWindow* view = nullptr;
    VzDialogView dialogView;
    RasterExportParams params;  // the working copy
};
RasterExportState g_rasterExport;

// The rectangle of an area kind: the view's extents box, what it shows, or the record's own.
CGeLine AreaRect(const VzWindow& view, const RasterExportParams& p) {
    const auto of = [](const VzDRect& r) { return CGeLine{r.x0, r.y0, r.x1, r.y1}; };
    switch (p.AreaKind) {
    case RasterExportParams::kExtents: return of(view.state().extents.Ordered());
    case RasterExportParams::kDisplay: return of(view.Visible().Ordered());
    default: return p.Rect;
    }
}

// Pixels along a side, as the render will count them; held within what the text can show.
int64_t PixelsAlong(double length, double resolution) {
    const double n = std::trunc(std::fabs(length) * resolution + 0.5);
    if (!(n >= 0))
        return 0;
    return static_cast<int64_t>(std::min(n, 9.0e15));
}

// The size text, and the area's rectangle kept as the one to export.
void RefreshSize(HWND dialog) {
    RasterExportParams& p = g_rasterExport.params;
    p.Rect = AreaRect(*g_rasterExport.view, p);
    SetDlgItemTextFormat(dialog, kSizeText, DialogText(u"DG_BMP_SIZE"),
                         {PixelsAlong(p.Rect.x2 - p.Rect.x1, p.Resolution),
                          PixelsAlong(p.Rect.y2 - p.Rect.y1, p.Resolution)});
}

void Fill(HWND dialog) {
    const RasterExportParams& p = g_rasterExport.params;
    g_rasterExport.filling = true;
    SetDlgItemText(dialog, kFileEdit, p.FileName);
    WriteNumberField(dialog, kResolutionEdit, p.Resolution * RasterExportParams::kMmPerInch);
    const int radio = p.AreaKind == RasterExportParams::kDisplay     ? kDisplayRadio
                      : p.AreaKind == RasterExportParams::kRectangle ? kRectangleRadio
                                                                      : kExtentsRadio;
    CheckRadioButton(dialog, kExtentsRadio, kRectangleRadio, radio);
    RefreshSize(dialog);
    EnableDialogItem(dialog, kPickButton, p.AreaKind == RasterExportParams::kRectangle);
    g_rasterExport.filling = false;
}

void ReadResolution(HWND dialog) {
    g_rasterExport.params.Resolution =
        ReadNumberField(dialog, kResolutionEdit, kResolutionFieldSize) / RasterExportParams::kMmPerInch;
}

void ReadFileAndResolution(HWND dialog) {
    g_rasterExport.params.FileName = DialogFieldText(dialog, kFileEdit, kFileFieldSize);
    ReadResolution(dialog);
}

// "<": the Save dialog with the image types, starting in the folder of the file named, else in the last
// folder.
void Browse(HWND dialog) {
    RasterExportParams& p = g_rasterExport.params;
    std::u16string path = p.FileName;
    if (!BrowseImageSavePath(dialog, u"", DefaultImageSaveExtension(), path))
        return;
    p.FileName = std::u16string(CutToBuffer(path, RasterExportParams::kMaxFileName + 1));
    g_rasterExport.filling = true;
    SetDlgItemText(dialog, kFileEdit, p.FileName);
    g_rasterExport.filling = false;
}

intptr_t RasterExportProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    RasterExportState& s = g_rasterExport;
    const VzDialogFrame frame{nullptr, kRasterExportTexts, &s.dialogView, kRasterExportHelpNumber,
                              kRasterExportCancelled, kRasterExportCancelled};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        Fill(dialog);
        HideHelpWithoutHost(dialog, {IDOK, IDCANCEL});
        s.initialised = true;
        return 1;
    case WM_COMMAND: {
        if (s.filling)
            return 1;
        const int id = LOWORD(wParam);
        switch (id) {
        case kExtentsRadio:
        case kDisplayRadio:
        case kRectangleRadio:
            if (DialogItemChecked(dialog, id)) {
                s.params.AreaKind = id - kExtentsRadio;
                Fill(dialog);
            }
            return 1;
        case kResolutionEdit:
            if (HIWORD(wParam) == EN_CHANGE) {
                ReadResolution(dialog);
                RefreshSize(dialog);
            }
            return 1;
        case kFileEdit:
            if (HIWORD(wParam) == EN_CHANGE && s.initialised)
                ReadFileAndResolution(dialog);
            return 1;
        case kBrowseButton:
            Browse(dialog);
            return 1;
        case IDOK:
            ReadFileAndResolution(dialog);
            EndDialog(dialog, kRasterExportConfirmed);
            return 1;
        case kPickButton:
            ReadFileAndResolution(dialog);
            EndDialog(dialog, kRasterExportPick);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

}  // namespace raster_export_dlg
}  // namespace

int RunRasterExportDialog(VzWindow& view, RasterExportParams& params) {
    raster_export_dlg::RasterExportState& s = raster_export_dlg::g_rasterExport;
    if (s.running)
        return kRasterExportCancelled;
    // A host that deletes the view meanwhile only marks it: it is freed when this run lets go of it.
    VzWindow::InUse hold(&view);
    // The first export has the view's own pixel size.
    if (!(params.Resolution > 0) && view.UnitsPerPixel() > 0)
        params.Resolution = 1.0 / view.UnitsPerPixel();
    if (params.AreaKind < RasterExportParams::kExtents || params.AreaKind > RasterExportParams::kRectangle)
        params.AreaKind = RasterExportParams::kExtents;
    const VzDialogView dialogView = DialogViewOf(view);
    intptr_t result = -1;
    {
        s = raster_export_dlg::RasterExportState{};
        s.running = true;
        s.view = &view;
        s.dialogView = dialogView;
        s.params = params;
        const VzDialogStateReset<raster_export_dlg::RasterExportState> reset(s);
        result = DialogBoxParam(kRasterExportDialogId, view.Window(), raster_export_dlg::RasterExportProc, 0);
        if (result == kRasterExportConfirmed || result == kRasterExportPick)
            params = s.params;
    }
    if (view.IsValid())
        RestoreDialogViewFocus(&dialogView);
    return result == kRasterExportConfirmed || result == kRasterExportPick ? int(result) : kRasterExportCancelled;
}
