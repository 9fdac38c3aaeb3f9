// "Print" and "Printer Raster Mode". The Print dialog works on a copy of the view's print options: the
// area kind list, the scale pair, the offsets and the switches change the copy as the user goes; the ends
// that go on printing (print, pick, preview) give the copy back, Cancel drops it.

#include "dialogs/print_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "database/layout_page.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/image_save_browse.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "service/engine_settings.h"
#include "view/view_page.h"
#include "view/view_print_settings.h"
#include "view/view_window.h"

// Created at the first call and shared by later ones. PrintProc hands the frame a pointer to
// printPlace inside it, so the object must outlive each run of the dialog.
VzPrintDialogsState& PrintDialogsState() {
    static VzPrintDialogsState state;
    return state;
}

// Takes the smaller of the two side ratios, so that neither side overruns the printable area. For
// a 200 x 287 printable area and a 100 x 50 window, portrait gives min(200/100, 287/50) = 2,
// landscape min(200/50, 287/100) = 2.87. With numerator 1 the portrait denominator becomes 0.5.
bool FitPrintScale(VzPagePrintSettings& prm, const VzPrinterPage& page) {
    const double first = page.width - page.marginLeft - page.marginRight;
    const double second = page.height - page.marginTop - page.marginBottom;
    const double w = std::abs(prm.window.x2 - prm.window.x1), h = std::abs(prm.window.y2 - prm.window.y1);
    const double s1 = page.landscape ? first / h : first / w;
    const double s2 = page.landscape ? second / w : second / h;
    const double scale = std::min(s1, s2);
    // The test is written as !(scale > 0.0) so that a NaN fails it too. Margins wider than the
    // sheet give a negative scale; a window of no width and no height divides by zero and gives
    // infinity. A window flat in one direction only still fits by its other side.
    if (!(scale > 0.0) || !std::isfinite(scale) || !(prm.scaleNumerator > 0.0))
        return false;
    prm.scale = scale;
    prm.scaleDenominator = prm.scaleNumerator / scale;
    return true;
}

// Uses prm.scale as it stands, so a fit has to be computed first. With 5 mm margins, a 200 x 287
// printable area and a 100 x 50 window at scale 2, portrait gives offsetX = 5 + (200 - 200) / 2 =
// 5 and offsetY = 5 + (287 - 100) / 2 = 98.5. An area larger than the printable part gives offsets
// smaller than the margin, possibly negative.
void CentrePrintOffsets(VzPagePrintSettings& prm, const VzPrinterPage& page) {
    const double first = page.width - page.marginLeft - page.marginRight;
    const double second = page.height - page.marginTop - page.marginBottom;
    const double a = std::abs(prm.window.x2 - prm.window.x1) * prm.scale;
    const double b = std::abs(prm.window.y2 - prm.window.y1) * prm.scale;
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    // Offsets are measured from the sheet's edges: the centred area lies halfway across the printable area,
    // one margin in from the edge. Turned to landscape, the sheet's top margin lies along the print's x.
    if (page.landscape) {
        prm.offsetY = page.marginTop + (second - a) / 2;
        prm.offsetX = page.marginLeft + (first - b) / 2;
    } else {
        prm.offsetX = page.marginLeft + (first - a) / 2;
        prm.offsetY = page.marginTop + (second - b) / 2;
    }
}

namespace {
namespace print_dlg {

using namespace print_dialog_ids;

// Characters read from the scale and offset fields, and from the copies field, with the terminator.
constexpr int kNumberFieldSize = 12;
constexpr int kCopiesFieldSize = 3;
constexpr int kHelpNumber = 1;
constexpr size_t kMaxPrinterNameChars = 256;
// Offsets smaller than this are shown as 0 while the print is fitted (the fit leaves crumbs).
constexpr double kOffsetCrumb = 0.7;

// The value labels (name, resolution, paper, printable area, margins) start empty and are filled
// by WritePrinterLines. The controls with id -1 are never looked up and have no entry in
// kPrintTexts.
const VzDialogTemplate kPrintTemplate{
    kPrintDialogId, 330, 221, u"Print",
    {
        {VzControlKind::GroupBox, kDeviceGroup, 7, 4, 316, 88, u"Printer Device", 0},
        {VzControlKind::Label, kNameLabel, 14, 16, 70, 9, u"Name :", 0},
        {VzControlKind::Label, kName, 86, 16, 230, 9, u"", 0},
        {VzControlKind::Label, kResolutionLabel, 14, 28, 70, 9, u"Resolution :", 0},
        {VzControlKind::Label, kResolution, 86, 28, 230, 9, u"", 0},
        {VzControlKind::Label, kPaperLabel, 14, 40, 70, 9, u"Paper size :", 0},
        {VzControlKind::Label, kPaper, 86, 40, 230, 9, u"", 0},
        {VzControlKind::Label, kPrintableLabel, 14, 52, 70, 9, u"Printable area :", 0},
        {VzControlKind::Label, kPrintable, 86, 52, 230, 9, u"", 0},
        {VzControlKind::Label, kMarginsLabel, 14, 64, 70, 9, u"Margins :", 0},
        {VzControlKind::Label, kMargins, 86, 64, 230, 9, u"", 0},
        {VzControlKind::PushButton, kChange, 196, 74, 60, 14, u"Change...", WS_TABSTOP},
        {VzControlKind::PushButton, kRaster, 259, 74, 60, 14, u"Raster...", WS_TABSTOP},
        {VzControlKind::GroupBox, kAreaGroup, 7, 96, 104, 52, u"Print area", 0},
        {VzControlKind::ComboList, kAreaList, 14, 108, 90, 60, u"", WS_TABSTOP | WS_VSCROLL},
        {VzControlKind::PushButton, kPick, 14, 128, 60, 14, u"< Pick", WS_TABSTOP},
        {VzControlKind::GroupBox, kScaleGroup, 115, 96, 208, 52, u"Print scale", 0},
        {VzControlKind::Label, kScaleLabel, 122, 109, 88, 9, u"Scale :", 0},
        {VzControlKind::Edit, kNumerator, 212, 107, 46, 12, u"", kEditFieldStyle},
        {VzControlKind::CenterLabel, -1, 259, 109, 8, 9, u":", 0},
        {VzControlKind::Edit, kDenominator, 268, 107, 46, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, kFit, 122, 122, 196, 10, u"Fit to paper", WS_TABSTOP},
        {VzControlKind::CheckBox, kScaleLineweights, 122, 134, 196, 10, u"Scale lineweights", WS_TABSTOP},
        {VzControlKind::GroupBox, kOffsetGroup, 7, 152, 160, 44, u"Print offset", 0},
        {VzControlKind::CheckBox, kCentre, 14, 164, 146, 10, u"Center the print", WS_TABSTOP},
        {VzControlKind::Label, -1, 14, 180, 12, 9, u"X :", 0},
        {VzControlKind::Edit, kOffsetX, 27, 178, 44, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kOffsetXUnit, 73, 180, 12, 9, u"mm", 0},
        {VzControlKind::Label, -1, 90, 180, 12, 9, u"Y :", 0},
        {VzControlKind::Edit, kOffsetY, 103, 178, 44, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kOffsetYUnit, 149, 180, 12, 9, u"mm", 0},
        {VzControlKind::Label, kCopiesLabel, 174, 158, 100, 9, u"Number of copies :", 0},
        {VzControlKind::Edit, kCopies, 290, 156, 24, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, kBlack, 174, 174, 146, 10, u"Force all colors to black", WS_TABSTOP},
        {VzControlKind::PushButton, kPreview, 7, 202, 60, 14, u"Preview...", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 157, 202, 52, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 214, 202, 52, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 271, 202, 52, 14, u"Help", WS_TABSTOP},
    }};
// Defined after the template it points to, since objects in one source file are initialised in
// order. RunPrintDialog then names the template by its id alone.
const VzDialogTemplateRegistrar kRegisterPrint(&kPrintTemplate);

// The millimetre texts given to the two unit labels are only a start: WriteFields sets both again
// according to options[3].
constexpr VzKeyedText kPrintTexts[] = {
    {0, u"DG_PRINT"},
    {kDeviceGroup, u"DG_PRN_DEVICE"},
    {kNameLabel, u"DG_PRN_NAME"},
    {kResolutionLabel, u"DG_PRN_RES"},
    {kPaperLabel, u"DG_PRN_PAPERSIZE"},
    {kPrintableLabel, u"DG_PRN_PRINTABLE"},
    {kMarginsLabel, u"DG_PRN_MARGINS"},
    {kChange, u"DG_PRN_CHANGE"},
    {kRaster, u"DG_PRN_RASTER"},
    {kAreaGroup, u"DG_PRN_AREA"},
    {kPick, u"DG_PRN_PICK"},
    {kScaleGroup, u"DG_PRN_SCALE"},
    {kScaleLabel, u"DG_PRN_SCALE2"},
    {kFit, u"DG_PRN_SCALEFIT"},
    {kScaleLineweights, u"DG_PRN_SCALELW"},
    {kOffsetGroup, u"DG_PRN_OFFSET"},
    {kCentre, u"DG_PRN_CENTER"},
    {kOffsetXUnit, u"DG_PRN_MM"},
    {kOffsetYUnit, u"DG_PRN_MM"},
    {kCopiesLabel, u"DG_PRN_NCOPIES"},
    {kBlack, u"DG_PRN_NOCOLOR"},
    {kPreview, u"DG_PRN_PREVIEW"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

const VzDialogTemplate kRasterTemplate{
    kPrintRasterDialogId, 256, 90, u"Printer Raster Mode",
    {
        {VzControlKind::CheckBox, kRasterOn, 10, 10, 236, 10, u"Use raster mode", WS_TABSTOP},
        {VzControlKind::CheckBox, kRasterSave, 10, 28, 236, 10, u"Save raster image into the file:", WS_TABSTOP},
        {VzControlKind::Edit, kRasterFile, 10, 43, 214, 12, u"", kEditFieldStyle},
        {VzControlKind::PushButton, kRasterBrowse, 228, 42, 18, 14, u"<", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 138, 68, 52, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 194, 68, 52, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterRaster(&kRasterTemplate);

constexpr VzKeyedText kRasterTexts[] = {
    {0, u"DG_PRNRASTER"},
    {kRasterOn, u"DG_PRR_ON"},
    {kRasterSave, u"DG_PRR_FILE"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

// One instance serves the dialog, because PrintProc ignores its lParam and finds its data here.
// That is why `running` has to keep a second Print dialog from starting over the first.
struct PrintDialogState {
    bool running = false;
    VzWindow* view = nullptr;
    VzDialogView dialogView;
    VzPagePrintSettings prm;  // the working copy
    bool hasPaper = false;    // the view's page has a sheet: "Paper" is offered
    bool filling = false;     // the fields are being written: their notifications are the dialog's own
};
PrintDialogState g_print;

// Working copy of the engine's raster options. The two switches follow each click, while fileName
// is brought up to date only by a successful browse or by OK.
struct RasterDialogState {
    bool running = false;
    bool on = false;
    bool saveFile = false;
    std::u16string fileName;
};
RasterDialogState g_raster;

// A number with exactly `decimals` decimals, for the printer lines.
std::u16string Fixed(double v, int decimals) { return FormatNumber(v, decimals, false, false); }

// ---- Print --------------------------------------------------------------------------------------------

VzPrinterPage& Page() { return EnginePrinterPage(); }

// Name, resolution, paper, printable area and margins of the current printer.
void WritePrinterLines(HWND dialog) {
    VzPrintSettings& settings = EnginePrintSettings();
    const bool device = settings.HasDevice();
    // The metrics are brought up to date before the page is read below. Without a device the name
    // and resolution lines are blank, while the other lines still show what the page record holds.
    if (device)
        settings.UpdatePageMetrics();
    SetDlgItemText(dialog, kName, device ? settings.PrinterName(kMaxPrinterNameChars) : std::u16string());
    const VzDeviceCaps& caps = settings.Caps();
    SetDlgItemText(dialog, kResolution,
                   device ? FormatDialogText(u"%d x %d ppp", {int(caps.logPixelsX), int(caps.logPixelsY)})
                          : std::u16string());
    const VzPrinterPage& page = Page();
    const std::u16string mm = DialogText(u"DG_PRN_MM");
    SetDlgItemText(dialog, kPaper,
                   FormatDialogText(u"%s x %s %s,  %s",
                                    {Fixed(page.width, 2), Fixed(page.height, 2), mm,
                                     DialogText(page.landscape ? u"DG_PRN_ALBUM" : u"DG_PRN_BOOK")}));
    SetDlgItemText(dialog, kPrintable,
                   FormatDialogText(u"%s x %s %s", {Fixed(page.width - page.marginLeft - page.marginRight, 2),
                                                    Fixed(page.height - page.marginTop - page.marginBottom, 2), mm}));
    // The margins line is a printf format of four numbers: each %.2f becomes a %s of its text.
    std::u16string format = DialogText(u"DG_PRN_MARGINS2");
    // The search goes on from the place just replaced; "%s" does not contain "%.2f", so the loop
    // moves forward and ends. A text without "%.2f" is left as it is.
    for (size_t at = format.find(u"%.2f"); at != std::u16string::npos; at = format.find(u"%.2f", at))
        format.replace(at, 4, u"%s");
    SetDlgItemText(dialog, kMargins,
                   FormatDialogText(format, {Fixed(page.marginLeft, 2), Fixed(page.marginTop, 2),
                                             Fixed(page.marginRight, 2), Fixed(page.marginBottom, 2)}));
}

// Kept apart from WriteFields so that typing a scale can refresh the offsets without rewriting the
// field being typed in. In a fitted print an offset of 0.42 or -0.42 is shown as 0, while 0.7 is
// shown as it is; the rounding to 0 touches the display, not the working copy.
void WriteOffsets(HWND dialog) {
    const VzPagePrintSettings& p = g_print.prm;
    const bool fit = p.options[1] != 0;
    const auto shown = [fit](double v) { return fit && std::abs(v) < kOffsetCrumb ? 0.0 : v; };
    g_print.filling = true;
    CheckDialogItem(dialog, kCentre, p.options[2] != 0);
    WriteFixedField(dialog, kOffsetX, shown(p.offsetX), 2);
    WriteFixedField(dialog, kOffsetY, shown(p.offsetY), 2);
    g_print.filling = false;
}

// Every option field and the enabling that goes with the options.
void WriteFields(HWND dialog) {
    const VzPagePrintSettings& p = g_print.prm;
    g_print.filling = true;
    const std::u16string unit = DialogText(p.options[3] ? u"DG_PRN_INCH" : u"DG_PRN_MM");
    SetDlgItemText(dialog, kOffsetXUnit, unit);
    SetDlgItemText(dialog, kOffsetYUnit, unit);
    CheckDialogItem(dialog, kFit, p.options[1] != 0);
    CheckDialogItem(dialog, kScaleLineweights, p.options[0] != 0);
    WriteDecimalField(dialog, kNumerator, p.scaleNumerator, 4);
    WriteDecimalField(dialog, kDenominator, p.scaleDenominator, 4);
    SetDlgItemText(dialog, kCopies, IntToText(p.count));
    CheckDialogItem(dialog, kBlack, p.option6 != 0);
    // Cleared before the call below because WriteOffsets raises and drops the same flag itself;
    // the flag does not count nested uses.
    g_print.filling = false;
    WriteOffsets(dialog);
    const bool fit = p.options[1] != 0, centre = p.options[2] != 0;
    // Pick serves to choose another window once the kind is already Window. Changing the list to
    // Window from another kind ends the dialog for a pick by itself, in ApplyAreaKind.
    EnableDialogItem(dialog, kPick, p.option5 == kPrintAreaWindow);
    EnableDialogItems(dialog, {kNumerator, kDenominator}, !fit);
    EnableDialogItems(dialog, {kOffsetX, kOffsetY}, !centre);
}

// The scale pair typed (each value only when above 0), unless the print is fitted.
void ReadScale(HWND dialog) {
    VzPagePrintSettings& p = g_print.prm;
    // In a fitted print the fields show a derived pair cut to four decimals. Reading it back would
    // replace the exact fit: a scale of 0.347 with numerator 1 has the denominator 2.88184...,
    // shown with four decimals only.
    if (p.options[1])
        return;
    const double numerator = ReadNumberField(dialog, kNumerator, kNumberFieldSize);
    const double denominator = ReadNumberField(dialog, kDenominator, kNumberFieldSize);
    if (numerator > 0.0 && std::isfinite(numerator))
        p.scaleNumerator = numerator;
    if (denominator > 0.0 && std::isfinite(denominator))
        p.scaleDenominator = denominator;
    // A value that was refused leaves the earlier one in the pair, so the scale stays usable while
    // a field is half typed. With 1 : 50 the scale is 0.02; if the denominator then reads as 0, it
    // stays 50 and so does the scale.
    p.scale = p.scaleNumerator / p.scaleDenominator;
}

// What the fields hold into the working copy, before the dialog ends or the printer changes.
void ReadFields(HWND dialog) {
    ReadScale(dialog);
    VzPagePrintSettings& p = g_print.prm;
    // Centred offsets are computed values and the fields hold them with two decimals only, so they
    // are not read back.
    if (!p.options[2]) {
        p.offsetX = ReadNumberField(dialog, kOffsetX, kNumberFieldSize);
        p.offsetY = ReadNumberField(dialog, kOffsetY, kNumberFieldSize);
    }
}

// The fit scale and the centred offsets where the switches ask for them.
void Recompute() {
    // The fit must come first, because centring measures the area at prm.scale. When the fit
    // fails, the earlier scale stays and the offsets are centred with that.
    VzPagePrintSettings& p = g_print.prm;
    if (p.options[1])
        FitPrintScale(p, Page());
    if (p.options[2])
        CentrePrintOffsets(p, Page());
}

// The area of the kind selected in the list; false when the dialog ended to pick a window.
bool ApplyAreaKind(HWND dialog) {
    // Runs both when the dialog opens and when the list changes. It turns the selected line into a
    // rectangle in the working copy, then recomputes the scale and offsets and rewrites the fields
    // from them. With no line selected nothing changes.
    VzPagePrintSettings& p = g_print.prm;
    const intptr_t line = SendDlgItemMessage(dialog, kAreaList, CB_GETCURSEL, 0, 0);
    const intptr_t data = line < 0 ? CB_ERR : SendDlgItemMessage(dialog, kAreaList, CB_GETITEMDATA, uintptr_t(line), 0);
    if (data == CB_ERR)
        return true;
    const uint8_t previous = p.option5;
    const auto kind = uint8_t(data);
    // The kind is stored before the dialog can end for a pick. RunPrintDialog gives the copy back
    // for that end, so the view already says Window at the next run; `previous` then equals the
    // new kind and opening the dialog does not end it again.
    p.option5 = kind;
    VzWindow& view = *g_print.view;
    VzDRect area{};
    bool have = false;
    switch (kind) {
    case kPrintAreaDisplay:
        area = view.Visible().Ordered();
        have = true;
        break;
    case kPrintAreaExtents:
        area = view.state().extents.Ordered();
        have = true;
        break;
    case kPrintAreaPaper:
        have = EnginePrintSettings().GetPrintArea(view.Page(), area);
        break;
    case kPrintAreaWindow:
        // When the kind was Window already, the rectangle picked earlier stays in prm.window:
        // `have` remains false and only the scale, offsets and fields are refreshed.
        if (previous != kPrintAreaWindow) {
            EndDialog(dialog, kPrintDialogPick);
            return false;
        }
        break;
    default:
        break;
    }
    // An area that could not be had, or one with infinite or NaN corners, leaves the earlier
    // rectangle in place.
    if (have && area.IsFinite())
        p.window = CGeLine{area.x0, area.y0, area.x1, area.y1};
    Recompute();
    WriteFields(dialog);
    return true;
}

void FillAreaList(HWND dialog) {
    struct Line {
        const char16_t* key;
        uint8_t kind;
    };
    const Line lines[] = {{u"DG_PRN_DISPLAY", kPrintAreaDisplay},
                          {u"DG_PRN_EXTENTS", kPrintAreaExtents},
                          {u"DG_PRN_WINDOW", kPrintAreaWindow},
                          {u"DG_PRN_PAPER", kPrintAreaPaper}};
    // Each line carries its kind as item data, which ApplyAreaKind reads back. Paper stands last,
    // so leaving it out does not shift the other lines; the selection at the end depends on this.
    for (const Line& l : lines) {
        if (l.kind == kPrintAreaPaper && !g_print.hasPaper)
            continue;
        const std::u16string text = DialogText(l.key);
        const intptr_t at = SendDlgItemMessage(dialog, kAreaList, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text.c_str()));
        SendDlgItemMessage(dialog, kAreaList, CB_SETITEMDATA, uintptr_t(at), l.kind);
    }
    VzPagePrintSettings& p = g_print.prm;
    // Settles on a kind the list really offers. Kind 0 becomes Paper when the page has a sheet and
    // Extents otherwise; Paper without a sheet, or a value above 4, becomes Extents as well.
    if (g_print.hasPaper && p.option5 == 0)
        p.option5 = kPrintAreaPaper;
    else if (!g_print.hasPaper && (p.option5 == 0 || p.option5 == kPrintAreaPaper))
        p.option5 = kPrintAreaExtents;
    if (p.option5 > kPrintAreaPaper)
        p.option5 = kPrintAreaExtents;
    SendDlgItemMessage(dialog, kAreaList, CB_SETCURSEL, uintptr_t(p.option5 - 1), 0);
}

// The typed values are read first, because WriteFields rewrites the fields from the working copy
// and would otherwise drop typed offsets. After a successful setup the printer lines come before
// Recompute, since they refresh the page metrics that the fit and the centring use.
void ChangePrinter(HWND dialog) {
    ReadFields(dialog);
    if (EnginePrintSettings().PrintSetup(dialog) != 1)
        return;
    WritePrinterLines(dialog);
    Recompute();
    WriteFields(dialog);
}

// The shared frame sees each message first, and what it answers does not reach the switch. Here 1
// means handled and 0 not handled. The ends that go on printing read the fields into the working
// copy before they call EndDialog.
intptr_t PrintProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    PrintDialogState& s = g_print;
    const VzDialogFrame frame{&PrintDialogsState().printPlace, kPrintTexts, &s.dialogView, kHelpNumber,
                              kPrintDialogCancelled, kPrintDialogCancelled};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        s.prm.options[3] = 0;  // lengths in millimetres
        // The order matters: the list must have its selection and the page its current metrics
        // before ApplyAreaKind takes the area, computes from the page and writes the option fields
        // for the first time.
        FillAreaList(dialog);
        if (!EngineSettings().rasterPrintButton)
            ShowWindow(GetDlgItem(dialog, kRaster), SW_HIDE);
        WritePrinterLines(dialog);
        ApplyAreaKind(dialog);
        HideHelpWithoutHost(dialog, {IDOK, IDCANCEL});
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        VzPagePrintSettings& p = s.prm;
        switch (id) {
        case kAreaList:
            if (code == CBN_SELCHANGE)
                ApplyAreaKind(dialog);
            return 1;
        case kNumerator:
        case kDenominator:
            // Writing the numerator can raise EN_CHANGE before the denominator is written. Without
            // the `filling` test ReadScale would pair the new numerator with the old denominator
            // and store that in the working copy.
            if (s.filling || code != EN_CHANGE)
                return 1;
            ReadScale(dialog);
            // A new scale changes the size of the printed area, so centred offsets have to follow.
            // Only the offsets are rewritten; rewriting the scale fields would disturb the text
            // being typed.
            if (p.options[2]) {
                CentrePrintOffsets(p, Page());
                WriteOffsets(dialog);
            }
            return 1;
        case kFit:
            // The option is flipped here and WriteFields sets the check mark from it. Switching
            // the fit off keeps the last fitted pair, which becomes the starting point in the
            // fields now enabled.
            p.options[1] = p.options[1] ? 0 : 1;
            if (p.options[1])
                Recompute();
            WriteFields(dialog);
            return 1;
        case kScaleLineweights:
            p.options[0] = p.options[0] ? 0 : 1;
            return 1;
        case kBlack:
            p.option6 = p.option6 ? 0 : 1;
            return 1;
        case kCentre:
            // Switching off leaves the last centred offsets in place for editing. Switching on
            // needs no new fit, as the centring works with whatever scale is in force.
            p.options[2] = p.options[2] ? 0 : 1;
            if (p.options[2])
                CentrePrintOffsets(p, Page());
            WriteFields(dialog);
            return 1;
        case kCopies:
            // The count is taken at each change, because ReadFields does not read the copies
            // field.
            if (!s.filling && code == EN_CHANGE)
                p.count = ReadWholeNumberField(dialog, kCopies, kCopiesFieldSize);
            return 1;
        case kChange:
            ChangePrinter(dialog);
            return 1;
        case kRaster:
            // On OK the raster dialog stores into the engine's settings at once, not into this
            // dialog's working copy, so cancelling Print afterwards does not undo it.
            RunPrintRasterDialog(dialog);
            return 1;
        case kPick:
            ReadFields(dialog);
            EndDialog(dialog, kPrintDialogPick);
            return 1;
        case kPreview:
            ReadFields(dialog);
            EndDialog(dialog, kPrintDialogPreview);
            return 1;
        case IDOK:
            ReadFields(dialog);
            EndDialog(dialog, kPrintDialogPrint);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

// ---- Printer Raster Mode ------------------------------------------------------------------------------

void EnableRasterFields(HWND dialog) {
    // The file name and its browse button need both switches. Turning raster mode off greys out
    // everything below it but keeps saveFile, so turning it on again brings the earlier choice
    // back.
    const RasterDialogState& s = g_raster;
    EnableDialogItem(dialog, kRasterSave, s.on);
    EnableDialogItems(dialog, {kRasterFile, kRasterBrowse}, s.on && s.saveFile);
}

// Starts from the text in the field, which may be newer than g_raster.fileName. When the browse
// gives no path, the field and the state stay as they are.
void BrowseRasterFile(HWND dialog) {
    std::u16string path = GetDlgItemText(dialog, kRasterFile);
    if (!BrowseImageSavePath(dialog, DialogText(u"DG_PRNRASTER"), DefaultImageSaveExtension(), path))
        return;
    g_raster.fileName = path;
    SetDlgItemText(dialog, kRasterFile, path);
}

// Works on g_raster alone; RunPrintRasterDialog moves the result into the engine's settings after
// OK. The frame gets no kept place, so the position of this dialog is not remembered in
// PrintDialogsState.
intptr_t RasterProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    RasterDialogState& s = g_raster;
    const VzDialogFrame frame{nullptr, kRasterTexts, nullptr, 0, 0, 0};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        // Hiding the three controls does not clear their values: the file name and the save switch
        // are still loaded, and OK stores them again.
        if (!EngineSettings().rasterPrintFileOptions)
            for (int id : {kRasterSave, kRasterFile, kRasterBrowse})
                ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
        // The limit applies to what the user types; text set by the program is not cut by it.
        SendDlgItemMessage(dialog, kRasterFile, EM_LIMITTEXT, 255, 0);
        SetDlgItemText(dialog, kRasterFile, s.fileName);
        CheckDialogItem(dialog, kRasterOn, s.on);
        CheckDialogItem(dialog, kRasterSave, s.saveFile);
        EnableRasterFields(dialog);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kRasterOn:
            s.on = !s.on;
            EnableRasterFields(dialog);
            return 1;
        case kRasterSave:
            s.saveFile = !s.saveFile;
            EnableRasterFields(dialog);
            return 1;
        case kRasterBrowse:
            BrowseRasterFile(dialog);
            return 1;
        case IDOK:
            // Typing in the field is not followed as it happens, so the name has to be fetched
            // before the dialog closes.
            s.fileName = GetDlgItemText(dialog, kRasterFile);
            EndDialog(dialog, IDOK);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace print_dlg
}  // namespace

// Lends the dialog a copy of the view's options for the length of the modal call. A second call
// while the dialog is up returns -1 before it touches the state in use.
int RunPrintDialog(VzWindow& view) {
    using print_dlg::g_print;
    if (g_print.running)
        return -1;
    g_print = print_dlg::PrintDialogState{};
    // Set after the assignment above, which puts the whole state back to its defaults, `running`
    // included.
    g_print.running = true;
    const VzDialogStateReset<print_dlg::PrintDialogState> reset(g_print);
    g_print.view = &view;
    g_print.dialogView = DialogViewOf(view);
    g_print.prm = view.PrintParams();
    g_print.hasPaper = view.PaperEnabled();
    const intptr_t result = DialogBoxParam(kPrintDialogId, view.Window(), print_dlg::PrintProc, 0);
    if (result < 0)
        return -1;
    if (result == kPrintDialogCancelled)
        return kPrintDialogCancelled;
    // Reached for print, pick and preview alike, so a pick keeps the other choices for the next
    // time the dialog is shown. The copy is still whole here, as `reset` is destroyed only on
    // return.
    view.PrintParams() = g_print.prm;
    return int(result);
}

// Follows the same pattern as RunPrintDialog with a state of its own, which is what lets it run on
// top of an open Print dialog.
int RunPrintRasterDialog(HWND parent) {
    using print_dlg::g_raster;
    if (g_raster.running)
        return -1;
    g_raster = print_dlg::RasterDialogState{};
    g_raster.running = true;
    const VzDialogStateReset<print_dlg::RasterDialogState> reset(g_raster);
    const VzEngineSettings& settings = EngineSettings();
    g_raster.on = settings.rasterPrintOn;
    g_raster.saveFile = settings.rasterPrintSaveFile;
    g_raster.fileName = settings.rasterPrintFileName;
    const intptr_t result = DialogBoxParam(kPrintRasterDialogId, parent, print_dlg::RasterProc, 0);
    if (result < 0)
        return -1;
    // Each answer other than IDOK becomes 0, and the engine's settings are left untouched.
    if (result != IDOK)
        return 0;
    EngineSettings().rasterPrintOn = g_raster.on;
    EngineSettings().rasterPrintSaveFile = g_raster.saveFile;
    // The name goes through the print settings object instead of being assigned like the two
    // switches above.
    EnginePrintSettings().SetRasterFileName(g_raster.fileName.c_str());
    return 1;
}
