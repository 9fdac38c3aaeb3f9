// The print settings: the current printer's page metrics, its setup and the printable area of a layout.

#include "view/view_print_settings.h"

#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "foundation/utf_convert.h"
#include "platform/gui_app.h"
#include "service/default_printer.h"
#include "service/engine_globals.h"
#include "service/engine_settings.h"
#include "service/engine_start.h"
#include "view/view_page.h"

namespace {

// Used in both directions: device pixels over pixels per inch become millimetres, and GetPrintArea
// divides millimetres by it for layouts in inches.
constexpr double kSettingsMmPerInch = 25.4;
constexpr size_t kMaxRasterNameChars = 255;
constexpr size_t kMaxDeviceNameChars = 124;

bool QueryDefault() { return EnginePrintSettings().ChooseDefaultPrinter(); }

}  // namespace

// Built on the first call and shared by the whole process, so state such as a put-off printer
// query is seen by every caller.
VzPrintSettings& EnginePrintSettings() {
    static VzPrintSettings settings;
    return settings;
}

// For the path "C:/plans/house.dat" and a page named "A4" the result is "house.dat - A4". Both
// slash kinds count as separators, and a path without one is taken whole.
std::u16string PrintJobNameOf(const VzDbBlock& block) {
    std::u16string name;
    if (const VzDrawing* drawing = block.GetDrawing(); drawing && !drawing->GetFileName().empty()) {
        const std::u16string& path = drawing->GetFileName();
        const size_t slash = path.find_last_of(u"/\\");
        name = slash == std::u16string::npos ? path : path.substr(slash + 1);
        name += u" - ";
    }
    if (block.page)
        name += block.page->GetName();
    return name;
}

void RegisterDefaultPrinterQuery() { SetDefaultPrinterQuery(QueryDefault); }

// The capabilities are replaced before the check, so when it fails paper_ and the engine's printer
// page keep their earlier values.
void VzPrintSettings::UpdatePageMetrics() {
    caps_ = PrinterCaps();
    VzDeviceCaps& c = caps_;
    if (!PrinterReady() || c.logPixelsX <= 0 || c.logPixelsY <= 0)
        return;
    // The physical sheet is raised to at least the printable size, so a driver that reports it as
    // zero or too small can't make the two margins of an axis add up to less than zero.
    c.physicalWidth = std::max(c.physicalWidth, c.horzRes);
    c.physicalHeight = std::max(c.physicalHeight, c.vertRes);
    const double dx = c.logPixelsX, dy = c.logPixelsY;
    const double pw = c.physicalWidth / dx * kSettingsMmPerInch;
    const double ph = c.physicalHeight / dy * kSettingsMmPerInch;
    paper_.SetBySize(pw, ph);
    // The far margin is what the sheet leaves after the printable width and the near offset. At
    // 600 dpi, a sheet of 4960 pixels with 4800 printable and an offset of 100 gives l = 4.23 mm
    // and r = 2.54 mm, stored below as marginLeft 2.54 and marginRight 4.23.
    const double l = c.physicalOffsetX / dx * kSettingsMmPerInch;
    const double r = pw - c.horzRes / dx * kSettingsMmPerInch - l;
    const double t = c.physicalOffsetY / dy * kSettingsMmPerInch;
    const double b = ph - c.vertRes / dy * kSettingsMmPerInch - t;
    VzPrinterPage& page = EnginePrinterPage();
    page.landscape = paper_.landscape != 0;
    // Width takes the short side and height the long one, whatever the orientation; only the
    // landscape flag tells them apart.
    page.width = paper_.shortSide;
    page.height = paper_.longSide;
    page.marginLeft = std::min(l, r);    // a1
    page.marginRight = std::max(l, r);   // a2
    page.marginBottom = std::min(t, b);  // b1
    page.marginTop = std::max(t, b);     // b2
}

int VzPrintSettings::PrintSetup(HWND parent) {
    if (!parent)
        return 0;
    const int result = PrinterSetupDialog(parent);
    if (result == 0)
        return 0;
    // Only a confirmed dialog clears the flag; a cancelled one still goes on to read the metrics
    // again.
    if (result == 1)
        EngineStartState().noPrinter = false;
    UpdatePageMetrics();
    return result;
}

bool VzPrintSettings::ChooseDefaultPrinter() {
    if (!GuiApplicationExists()) {
        defaultQueryPending_ = true;
        return false;
    }
    // Cleared before asking, so HasDevice won't repeat a question that has been put here, even if
    // it finds no printer.
    defaultQueryPending_ = false;
    if (!PrinterChooseDefault())
        return false;
    UpdatePageMetrics();
    return true;
}

bool VzPrintSettings::UsePrinter(const VzPrinterChoice& choice) {
    if (!PrinterChoose(choice))
        return false;
    EngineStartState().noPrinter = false;
    UpdatePageMetrics();
    return true;
}

bool VzPrintSettings::HasDevice() {
    if (!PrinterReady() && defaultQueryPending_) {
        // Cleared first so that the put-off question is asked once; after a failure later calls
        // just report PrinterReady.
        defaultQueryPending_ = false;
        if (PrinterChooseDefault()) {
            EngineStartState().noPrinter = false;
            UpdatePageMetrics();
        }
    }
    return PrinterReady();
}

bool VzPrintSettings::GetPrintArea(const VzLayoutPage& layout, VzDRect& out) const {
    const CGeLine paper = layout.GetPaperRect();
    const VzPrinterPage& page = EnginePrinterPage();
    // Margins are kept in millimetres, so they are divided by 1 or 25.4 to match the paper. On a
    // paper 8.5 inches wide, margins of 6.35 mm become 0.25 and leave x from 0.25 to 8.25.
    const double unit = layout.unit == VzLayoutPage::kUnitMillimetres ? 1.0 : kSettingsMmPerInch;
    const double left = std::min(paper.x1, paper.x2), right = std::max(paper.x1, paper.x2);
    const double bottom = std::min(paper.y1, paper.y2), top = std::max(paper.y1, paper.y2);
    const double x0 = left + page.marginLeft / unit, x1 = right - page.marginRight / unit;
    const double y0 = bottom + page.marginBottom / unit, y1 = top - page.marginTop / unit;
    const VzDRect r{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    if (!r.IsFinite() || r.Width() <= 0 || r.Height() <= 0)
        return false;
    // Written only on success, so the caller's rectangle survives a false result.
    out = r;
    return true;
}

double VzPrintSettings::PrintableWidth() const {
    const VzPrinterPage& p = EnginePrinterPage();
    return p.width - p.marginLeft - p.marginRight;
}

double VzPrintSettings::PrintableHeight() const {
    const VzPrinterPage& p = EnginePrinterPage();
    return p.height - p.marginTop - p.marginBottom;
}

void VzPrintSettings::GetMargins(double* a1, double* b2, double* a2, double* b1) const {
    const VzPrinterPage& p = EnginePrinterPage();
    if (a1)
        *a1 = p.marginLeft;
    if (b2)
        *b2 = p.marginTop;
    if (a2)
        *a2 = p.marginRight;
    if (b1)
        *b1 = p.marginBottom;
}

std::u16string VzPrintSettings::PrinterName(size_t maxChars) const {
    if (maxChars < 32 || !PrinterReady())
        return {};
    // The check for 32 above keeps this subtraction from wrapping below zero. The leading :: is
    // needed because the member of the same name hides the platform function.
    return std::u16string(CutText(::PrinterName(), maxChars - 2));
}

std::u16string VzPrintSettings::DriverName() const {
    return std::u16string(CutText(PrinterDriverName(), kMaxDeviceNameChars));
}

std::u16string VzPrintSettings::PortName() const {
    return std::u16string(CutText(PrinterPortName(), kMaxDeviceNameChars));
}

bool VzPrintSettings::IsLandscape() const { return PrinterLandscape(); }

void VzPrintSettings::SetRasterFileName(const char16_t* name) {
    // Null is tested first because a string_view must not be built from a null pointer.
    EngineSettings().rasterPrintFileName =
        name ? std::u16string(CutText(std::u16string_view(name), kMaxRasterNameChars)) : std::u16string();
}

void VzPrintSettings::SetJobName(std::u16string_view name) {
    EngineGlobals().printJobName = std::u16string(CutText(name, kMaxPrintJobNameChars));
}

// Refers to the engine global itself, so the text seen through it changes with the next
// SetJobName.
const std::u16string& VzPrintSettings::JobName() const { return EngineGlobals().printJobName; }

// Drops the derived values and a put-off query; the choice of printer itself is not touched here.
void VzPrintSettings::Reset() {
    caps_ = VzDeviceCaps{};
    paper_ = VzPaperSize{};
    defaultQueryPending_ = false;
    EnginePrinterPage().Reset();
}
