#pragma once

// The engine's current printer: a system printer or a PDF file written as a printer would print it, its
// device capabilities, its setup dialog and print jobs. The engine draws every page into bitmaps (its
// drawing surfaces draw on bitmaps) and places them on the page at device pixels.
//
// Device pixels count from the top-left corner of the printable area, as on a printer's device context.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_defs.h"

class VzBitmap;
struct VzRect;

// The capabilities of the current printer in the terms of a device context. All zero without a printer.
struct VzDeviceCaps {
    int32_t technology = 0;        // 2: a raster printer
    int32_t horzSizeMm = 0;        // printable width and height in millimetres
    int32_t vertSizeMm = 0;
    int32_t horzRes = 0;           // printable width and height in device pixels
    int32_t vertRes = 0;
    int32_t logPixelsX = 0;        // device pixels per inch
    int32_t logPixelsY = 0;
    int32_t numColors = 0;
    int32_t colorRes = 0;
    int32_t physicalWidth = 0;     // the whole sheet in device pixels (never below the printable size)
    int32_t physicalHeight = 0;
    int32_t physicalOffsetX = 0;   // where the printable area starts on the sheet, device pixels
    int32_t physicalOffsetY = 0;
    uint32_t rasterCaps = 0;
    bool banding = false, bitBlt = false, bitmap64 = false, dib = false, dibToDevice = false,
         floodFill = false, stretchBlt = false, stretchDib = false;
    uint32_t polygonCaps = 0;
    bool winding = false;
};

// A printer as a setup dialog (or a test script answering it) chooses it. With a PDF file the sheet, its
// orientation, margins and resolution are these; a system printer keeps its own unless a field is set.
struct VzPrinterChoice {
    std::u16string pdfFile;         // non-empty: print into this PDF file
    std::u16string printerName;     // a system printer by name (when no PDF file is given)
    double paperWidthMm = 210.0;    // the sheet as it lies: width > height is landscape
    double paperHeightMm = 297.0;
    double marginLeftMm = 0.0, marginTopMm = 0.0, marginRightMm = 0.0, marginBottomMm = 0.0;
    int32_t dpi = kDefaultPdfDpi;
    static constexpr int32_t kDefaultPdfDpi = 300;
};

// Device resolutions the engine prints at: PDF files at the choice's resolution within these bounds, a
// system printer at its own resolution capped at the maximum (an A4 page at 600 dpi is about 35 million
// pixels, rendered strip by strip).
inline constexpr int32_t kPrinterMinDpi = 72;
inline constexpr int32_t kPrinterMaxDpi = 600;

// The system's default printer becomes the current printer; false (and no printer) when there is none.
// Asking needs the toolkit's application, which this makes when the process has none.
bool PrinterChooseDefault();
// The choice becomes the current printer; false (the current printer unchanged) for a choice that names
// no printer, a sheet of no size or margins that leave nothing printable.
bool PrinterChoose(const VzPrinterChoice& choice);
// Forgets the current printer.
void PrinterRelease();
// True while a printer is chosen.
bool PrinterReady();
// The current printer as a choice (what a setup dialog starts from).
VzPrinterChoice PrinterCurrentChoice();
VzDeviceCaps PrinterCaps();
// Names of the current printer: a PDF printer is named by its file; empty without a printer.
std::u16string PrinterName();
std::u16string PrinterDriverName();
std::u16string PrinterPortName();
// True when the current printer's sheet lies landscape.
bool PrinterLandscape();

// The printer setup dialog, centred on the screen, owned by `owner`: 1 when the user confirmed (the
// chosen printer is current), 2 when cancelled (nothing changed), 0 when the dialog failed.
int PrinterSetupDialog(HWND owner);
// For tests: the setup dialog as it opens, shown without a loop: the texts of its visible titles, buttons
// and labels (its caption first), and its picture saved into `picture` (a PNG path; empty: none).
std::vector<std::u16string> TestPrinterSetupDialogTexts(const std::string& picture);

// One print job on the current printer: documents, each of pages, each of bitmaps placed at device
// pixels. Every document of a system printer is its own spooler job. A PDF file holds one job: the file is
// written anew by each job, and the documents of the job (the copies of a print) follow each other in it as
// pages.
class VzPrintJob {
public:
    VzPrintJob();
    ~VzPrintJob();
    VzPrintJob(const VzPrintJob&) = delete;
    VzPrintJob& operator=(const VzPrintJob&) = delete;

    // False without a printer, or when the printer refuses the document (a PDF file that cannot be
    // written).
    bool StartDocument(std::u16string_view name);
    bool StartPage();
    // Places the bitmap with its top-left pixel at device pixel (x, y), inside `clip` when given. False
    // outside a page.
    bool DrawBitmap(const VzBitmap& bitmap, int x, int y, const VzRect* clip);
    // Only the part of the bitmap (pixels of the bitmap), its top-left pixel at device pixel (x, y).
    bool DrawBitmapPart(const VzBitmap& bitmap, const VzRect& part, int x, int y);
    bool EndPage();
    bool EndDocument();
    // Drops the document being printed.
    void Abort();
    // Documents and pages finished so far.
    int32_t Documents() const;
    int32_t Pages() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
