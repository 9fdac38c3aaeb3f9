#pragma once

// The process-wide print settings: the current printer's capabilities and the page metrics derived from
// them (the sheet, its orientation and the unprintable margins), the printer setup, and the printable area
// of a layout's paper. The sheet and margins live in the engine's printer page (view_page.h), which the
// preview frames and the page rectangles read; the raster options are engine settings, the job name an
// engine global.

#include <cstddef>
#include <string>

#include "database/layout_page.h"
#include "platform/printer.h"
#include "platform/win_defs.h"
#include "view/coord_space.h"

class VzPrintSettings {
public:
    // Reads the capabilities of the current printer and derives the paper (VzPaperSize::SetBySize of the
    // physical page) and the margins a1 <= a2 (left and right), b1 <= b2 (top and bottom). Without a printer
    // only the capabilities are zeroed.
    void UpdatePageMetrics();
    // The printer setup dialog over `parent`: 1 confirmed (the chosen printer becomes current and the
    // no-printer flag is cleared), 2 cancelled, 0 refused (no parent) or failed. Confirmed or cancelled, the
    // page metrics are read again.
    int PrintSetup(HWND parent);
    // The system's default printer as at engine start: false (no-printer flag) when there is none. A
    // process without a widget application (a headless host) is not made one at start: the question is
    // put off until a print needs a device (HasDevice), and false is answered meanwhile.
    bool ChooseDefaultPrinter();
    // A printer chosen by the program (a PDF file, or a system printer by name): the page metrics follow
    // and the no-printer flag is cleared. False, nothing changed, for a choice that is no printer.
    bool UsePrinter(const VzPrinterChoice& choice);
    // True when a printer is chosen: the print functions have a device. Asks for the default printer the
    // start put off.
    bool HasDevice();

    // The printable area of a layout's paper: the paper rectangle less the margins, in the layout's length
    // units (millimetres for unit 4, else inches). False for an empty or non-finite result.
    bool GetPrintArea(const VzLayoutPage& page, VzDRect& out) const;

    // Printable width W - a1 - a2 and height H - b2 - b1, millimetres.
    double PrintableWidth() const;
    double PrintableHeight() const;
    // a1, b2, a2, b1 in that order; each output optional.
    void GetMargins(double* a1, double* b2, double* a2, double* b1) const;
    // The printer's name, at most maxChars - 2 characters; empty for maxChars below 32 or without a printer.
    std::u16string PrinterName(size_t maxChars) const;
    // Driver and port names, at most 124 characters; empty without a printer.
    std::u16string DriverName() const;
    std::u16string PortName() const;
    bool IsLandscape() const;
    // The raster print file name (at most 255 characters; null or empty clears it) and the job name (at
    // most 95 characters).
    void SetRasterFileName(const char16_t* name);
    void SetJobName(std::u16string_view name);
    const std::u16string& JobName() const;

    const VzDeviceCaps& Caps() const { return caps_; }
    const VzPaperSize& Paper() const { return paper_; }

    void Reset();

private:
    VzDeviceCaps caps_;
    VzPaperSize paper_;
    bool defaultQueryPending_ = false;
};

VzPrintSettings& EnginePrintSettings();

class VzDbBlock;
// The name of the print job of a block: "<file name> - <page name>", or the page name alone for a drawing
// without a file.
std::u16string PrintJobNameOf(const VzDbBlock& block);

// Registers the print settings' default-printer query with the engine start-up (which sits below the
// view and reaches the printer only through this hook).
void RegisterDefaultPrinterQuery();
