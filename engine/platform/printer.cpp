// The current printer on the toolkit's printing: a QPrinter for a system printer or a PDF file, its
// capabilities in device-context terms, the setup dialog and print jobs that place bitmaps on pages.

#include "platform/printer.h"

#include <QFileInfo>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "foundation/safe_file.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "platform/modal_script.h"
#include "platform/qt_text.h"
#include "platform/window_impl.h"

namespace {

// The current printer, shared by the functions below and by print jobs. A null `printer` means
// that none is chosen; `pdf` is then false and `choice` is a default one.
struct PrinterState {
    std::unique_ptr<QPrinter> printer;
    VzPrinterChoice choice;  // what made the printer (PDF file, sheet, margins)
    bool pdf = false;
};

PrinterState& State() {
    static PrinterState state;
    return state;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t Round(double v) { return int32_t(std::lround(v)); }

// The comparisons are written as negated ranges so that a NaN fails them. The margins must leave
// more than 1 mm each way: on a sheet 210 mm wide, 105 and 104 are refused because 209 is not
// below 209. The resolution is not tested here; MakePdfPrinter clamps it.
bool SaneChoice(const VzPrinterChoice& c) {
    const double w = c.paperWidthMm, h = c.paperHeightMm;
    const double m[] = {c.marginLeftMm, c.marginTopMm, c.marginRightMm, c.marginBottomMm};
    if (!(w >= 1.0 && w <= 10000.0 && h >= 1.0 && h <= 10000.0))
        return false;
    for (double v : m)
        if (!(v >= 0.0 && v < 10000.0))
            return false;
    return c.marginLeftMm + c.marginRightMm < w - 1.0 && c.marginTopMm + c.marginBottomMm < h - 1.0;
}

// A system printer prints at its own resolution, at most the engine's maximum.
void CapResolution(QPrinter& printer) {
    if (printer.resolution() > kPrinterMaxDpi)
        printer.setResolution(kPrinterMaxDpi);
    if (printer.resolution() < kPrinterMinDpi)
        printer.setResolution(kPrinterMinDpi);
}

std::unique_ptr<QPrinter> MakePdfPrinter(const VzPrinterChoice& c) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(ToQt(c.pdfFile));
    printer->setResolution(std::clamp(c.dpi, kPrinterMinDpi, kPrinterMaxDpi));
    printer->setFullPage(false);
    // The page size is given upright and the orientation turns it: a 420 x 297 mm sheet becomes
    // 297 x 420 with Landscape. A square sheet counts as portrait.
    const bool landscape = c.paperWidthMm > c.paperHeightMm;
    const QSizeF portrait(std::min(c.paperWidthMm, c.paperHeightMm), std::max(c.paperWidthMm, c.paperHeightMm));
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // The last argument sets the minimum margins to zero, so margins down to 0 mm are accepted.
    const QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(c.marginLeftMm, c.marginTopMm, c.marginRightMm, c.marginBottomMm),
                             QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
    if (!printer->setPageLayout(layout))
        return nullptr;
    return printer;
}

// What a printer looks like as a choice: its sheet as it lies and its margins in millimetres.
VzPrinterChoice ChoiceOf(const QPrinter& printer, bool pdf) {
    // Just one of pdfFile and printerName is filled, and PrinterChoose picks its branch by that.
    VzPrinterChoice c;
    if (pdf)
        c.pdfFile = FromQt(printer.outputFileName());
    else
        c.printerName = FromQt(printer.printerName());
    const QPageLayout layout = printer.pageLayout();
    // The full rectangle follows the orientation, so a landscape sheet reads wider than high,
    // which is how MakePdfPrinter recognises it again.
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    c.paperWidthMm = paper.width();
    c.paperHeightMm = paper.height();
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    c.marginLeftMm = m.left();
    c.marginTopMm = m.top();
    c.marginRightMm = m.right();
    c.marginBottomMm = m.bottom();
    c.dpi = printer.resolution();
    return c;
}

// Takes ownership of a printer that must not be null and destroys the previous one. The choice is
// read back from the printer, so it records the values the toolkit settled on, and it has to be
// read before the pointer is moved away.
void Adopt(std::unique_ptr<QPrinter> printer, bool pdf) {
    PrinterState& s = State();
    s.pdf = pdf;
    s.choice = ChoiceOf(*printer, pdf);
    s.printer = std::move(printer);
}

// Makes the system printer the current device; false when it does not exist or cannot print.
bool AdoptSystemPrinter(const QPrinterInfo& info) {
    // Both refusals come before Adopt, so a failed attempt leaves the current printer in place.
    if (info.isNull())
        return false;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid())
        return false;
    // Done before Adopt, whose recorded choice includes the resolution.
    CapResolution(*printer);
    Adopt(std::move(printer), false);
    return true;
}

void CentreOnScreen(QWidget* dialog) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The size hint is used because the dialog has not been shown and laid out yet. A dialog 600
    // wide on a screen 1920 wide goes to x = 660.
    const QSize size = dialog->sizeHint();
    dialog->move((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}

// The toolkit's print dialog speaks French: the toolkit's French catalogue is installed before the dialog
// is made (EnsureToolkitFrench); the few texts the catalogue leaves in English (two-sided printing, the
// hint of the page range) are written in French once the dialog is made.
void WriteResidualFrench(QPrintDialog& dialog) {
    struct Text {
        const char* name;
        const char* text;
    };
    static const Text texts[] = {
        {"duplex", "Impression recto verso"},
        {"duplexLong", "Reliure côté long"},
        {"duplexShort", "Reliure côté court"},
    };
    // Widgets are found by object name, and their class decides whether a title or a text is set.
    // A name that the dialog lacks gives null, which fails the three casts and is passed over.
    for (const Text& t : texts) {
        QWidget* w = dialog.findChild<QWidget*>(QLatin1String(t.name));
        if (auto* box = qobject_cast<QGroupBox*>(w))
            box->setTitle(QString::fromUtf8(t.text));
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(QString::fromUtf8(t.text));
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(QString::fromUtf8(t.text));
    }
    if (auto* pages = dialog.findChild<QWidget*>(QStringLiteral("pagesLineEdit")))
        pages->setToolTip(QStringLiteral("Indiquez des pages ou des plages séparées par des virgules. Une plage "
                                         "s'écrit avec deux numéros séparés par un tiret. Exemple : 3,5-7,9 "
                                         "imprime les pages 3, 5, 6, 7 et 9."));
}

// The setup dialog on a copy of the current printer (cancelling leaves the current one as it was).
std::unique_ptr<QPrinter> SetupCopy() {
    PrinterState& s = State();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // A system printer is opened anew from its description; for a PDF the default QPrinter made
    // above is kept and switched to PDF output below.
    if (s.printer && !s.pdf)
        printer = std::make_unique<QPrinter>(QPrinterInfo(*s.printer), QPrinter::HighResolution);
    if (s.printer)
        printer->setPageLayout(s.printer->pageLayout());
    // `pdf` implies a printer: Adopt sets them together and PrinterRelease clears them together,
    // so the pointer can be used without a test.
    if (s.pdf) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(s.printer->outputFileName());
    }
    return printer;
}

// Shared by the real dialog and the test's listing of its texts, so both see the same options and
// wording. setOptions replaces the whole set, which turns off the options not named here.
void PrepareSetupDialog(QPrintDialog& dialog) {
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    WriteResidualFrench(dialog);
    CentreOnScreen(&dialog);
}

}  // namespace

bool PrinterChooseDefault() {
    if (!EnsureGuiApplication())
        return false;
    // Without a default printer the toolkit returns a null description, which AdoptSystemPrinter
    // refuses.
    return AdoptSystemPrinter(QPrinterInfo::defaultPrinter());
}

// A PDF file name takes precedence over a printer name, and a choice with neither is refused. For
// a system printer just the name is used; its sheet and margins come from the printer itself. On
// failure the current printer stays.
bool PrinterChoose(const VzPrinterChoice& choice) {
    if (!SaneChoice(choice) || !EnsureGuiApplication())
        return false;
    if (!choice.pdfFile.empty()) {
        std::unique_ptr<QPrinter> printer = MakePdfPrinter(choice);
        if (!printer)
            return false;
        Adopt(std::move(printer), true);
        return true;
    }
    return !choice.printerName.empty() && AdoptSystemPrinter(QPrinterInfo::printerInfo(ToQt(choice.printerName)));
}

// Clears the three fields together, since SetupCopy relies on `pdf` being false when there is no
// printer.
void PrinterRelease() {
    State().printer.reset();
    State().pdf = false;
    State().choice = VzPrinterChoice{};
}

bool PrinterReady() { return State().printer != nullptr; }

VzPrinterChoice PrinterCurrentChoice() { return State().choice; }

// Without a printer the caps keep their default values. The resolution, the printable area and the
// offsets are in device pixels, the sizes ending in Mm in millimetres.
VzDeviceCaps PrinterCaps() {
    VzDeviceCaps caps;
    const QPrinter* printer = State().printer.get();
    if (!printer)
        return caps;
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    // The resolution stands in for a logical dpi that is not positive, because the sizes below
    // divide by it.
    const int dpiX = printer->logicalDpiX() > 0 ? printer->logicalDpiX() : printer->resolution();
    const int dpiY = printer->logicalDpiY() > 0 ? printer->logicalDpiY() : printer->resolution();
    caps.technology = 2;
    caps.logPixelsX = dpiX;
    caps.logPixelsY = dpiY;
    caps.horzRes = Round(page.width());
    caps.vertRes = Round(page.height());
    // Pixels to millimetres through inches: 4677 pixels at 600 dpi are 7.795 inches, rounded to
    // 198 mm.
    caps.horzSizeMm = Round(page.width() / dpiX * 25.4);
    caps.vertSizeMm = Round(page.height() / dpiY * 25.4);
    caps.numColors = -1;
    caps.colorRes = 24;
    // The sheet from its size in millimetres: the device rectangle is rounded through points, which would
    // make an A4 sheet read 0.12 mm narrow.
    const QRectF sheet = printer->pageLayout().fullRect(QPageLayout::Millimeter);
    // A sheet 210 mm wide at 600 dpi gives 4961 pixels. The maximum keeps the sheet at least as
    // large as the printable area when the two round differently.
    caps.physicalWidth = std::max(Round(sheet.width() / 25.4 * dpiX), caps.horzRes);
    caps.physicalHeight = std::max(Round(sheet.height() / 25.4 * dpiY), caps.vertRes);
    // Where the printable area starts on the sheet: the distance between the two rectangles'
    // corners.
    caps.physicalOffsetX = Round(page.left() - paper.left());
    caps.physicalOffsetY = Round(page.top() - paper.top());
    // Block transfers, bitmaps over 64 KB, device-independent bitmaps, stretching: what drawing a bitmap
    // on the page needs.
    caps.rasterCaps = 0x0001u | 0x0008u | 0x0080u | 0x0200u | 0x0800u | 0x2000u;
    // The flags are read back from the masks, so the two cannot disagree. Bits 0x0002 and 0x1000
    // are not set above, which leaves banding and floodFill false.
    caps.bitBlt = (caps.rasterCaps & 0x0001u) != 0;
    caps.banding = (caps.rasterCaps & 0x0002u) != 0;
    caps.bitmap64 = (caps.rasterCaps & 0x0008u) != 0;
    caps.dib = (caps.rasterCaps & 0x0080u) != 0;
    caps.dibToDevice = (caps.rasterCaps & 0x0200u) != 0;
    caps.stretchBlt = (caps.rasterCaps & 0x0800u) != 0;
    caps.floodFill = (caps.rasterCaps & 0x1000u) != 0;
    caps.stretchDib = (caps.rasterCaps & 0x2000u) != 0;
    caps.polygonCaps = 0x0004u;
    caps.winding = (caps.polygonCaps & 0x0004u) != 0;
    return caps;
}

std::u16string PrinterName() {
    const PrinterState& s = State();
    if (!s.printer)
        return {};
    // For a PDF the name comes from the recorded choice, because the printer's own file name is a
    // temporary path while a job is painting.
    return s.pdf ? s.choice.pdfFile : FromQt(s.printer->printerName());
}

std::u16string PrinterDriverName() {
    const PrinterState& s = State();
    if (!s.printer)
        return {};
    return s.pdf ? std::u16string(u"PDF") : FromQt(QPrinterInfo(*s.printer).makeAndModel());
}

std::u16string PrinterPortName() {
    const PrinterState& s = State();
    if (!s.printer)
        return {};
    return s.pdf ? s.choice.pdfFile : FromQt(s.printer->printerName());
}

bool PrinterLandscape() {
    const PrinterState& s = State();
    return s.printer && s.printer->pageLayout().orientation() == QPageLayout::Landscape;
}

// Returns 1 when a printer was taken over, 2 when the dialog was cancelled and 0 on failure. In
// the last two cases the current printer is unchanged.
int PrinterSetupDialog(HWND owner) {
    if (!EnsureGuiApplication())
        return 0;
    VzModal modal;
    modal.kind = VzModalKind::PrinterSetup;
    VzPrinterChoice choice = PrinterCurrentChoice();
    // A script can edit this copy through the pointer; a positive answer then applies it through
    // PrinterChoose, while 0 means cancelled and a negative answer means failure.
    modal.printer = &choice;
    if (const std::optional<intptr_t> answer = AnswerWithoutUser(modal)) {
        if (*answer == 0)
            return 2;
        if (*answer < 0)
            return 0;
        return PrinterChoose(choice) ? 1 : 0;
    }

    std::unique_ptr<QPrinter> printer = SetupCopy();
    EnsureToolkitFrench();
    // The dialog writes the user's settings straight into the copy, which is declared first and so
    // outlives it. After Adopt the object lives on in the shared state.
    QPrintDialog dialog(printer.get(), WidgetFromHandle(owner));
    PrepareSetupDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    // Read after the dialog, since the user may have switched between a printer and printing to a
    // file.
    const bool pdf = printer->outputFormat() == QPrinter::PdfFormat;
    if (pdf) {
        if (printer->outputFileName().isEmpty())
            return 0;
        // A PDF taken from the dialog gets the default resolution, whatever it had before.
        printer->setResolution(VzPrinterChoice::kDefaultPdfDpi);
    } else {
        CapResolution(*printer);
    }
    Adopt(std::move(printer), pdf);
    return 1;
}

// Lists the window title and the texts of the visible group boxes, buttons and labels, and saves a
// picture if a path is given. It works on a copy that is dropped at the end, so the current
// printer does not change.
std::vector<std::u16string> TestPrinterSetupDialogTexts(const std::string& picture) {
    std::vector<std::u16string> texts;
    if (!EnsureGuiApplication())
        return texts;
    std::unique_ptr<QPrinter> printer = SetupCopy();
    EnsureToolkitFrench();
    QPrintDialog dialog(printer.get());
    PrepareSetupDialog(dialog);
    dialog.show();
    // Lets the pending show and layout events run before the texts are read and the picture is
    // taken.
    QCoreApplication::processEvents();
    texts.push_back(FromQt(dialog.windowTitle()));
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&dialog))
            continue;
        if (auto* box = qobject_cast<QGroupBox*>(w))
            texts.push_back(FromQt(box->title()));
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts.push_back(FromQt(button->text()));
        else if (auto* label = qobject_cast<QLabel*>(w))
            texts.push_back(FromQt(label->text()));
    }
    if (!picture.empty())
        dialog.grab().save(QString::fromStdString(picture));
    dialog.hide();
    return texts;
}

// ---- print jobs ----

struct VzPrintJob::Impl {
    // Stays active from one document to the next for a PDF, but ends with each document on a
    // system printer.
    QPainter painter;
    bool pdf = false;
    // A PDF is written to a temporary file beside its target, which replaces the target when the job ends
    // whole; the printer's file name is the target again meanwhile.
    SafeFileWriter pdfFile;
    QString pdfTarget;

    // Ends the painting; a PDF's temporary file then replaces its target (commit) or goes.
    void EndPainting(bool commit) {
        // The painter has to finish before the file is committed, because ending it writes the
        // rest of the PDF. A painter that is not active counts as ended.
        const bool ended = !painter.isActive() || painter.end();
        // An empty target means that no temporary file is open, so a second call, such as the
        // destructor's after Abort, leaves the files alone.
        if (pdfTarget.isEmpty())
            return;
        // The printer may have been released during the job; the temporary file is still settled
        // below.
        if (QPrinter* printer = State().printer.get())
            printer->setOutputFileName(pdfTarget);
        pdfTarget.clear();
        // If the painter fails to end, the file is discarded even on commit and the old target
        // stays as it was.
        if (commit && ended)
            pdfFile.Commit();
        else
            pdfFile.Discard();
    }
    // A page can be open only inside a document: StartPage demands one, and EndDocument and Abort
    // close both.
    bool inDocument = false;
    bool inPage = false;
    bool firstPagePending = false;  // the painter's start opened a page that no StartPage took yet
    int32_t documents = 0;
    int32_t pages = 0;
};

VzPrintJob::VzPrintJob() : impl_(std::make_unique<Impl>()) {}

// A PDF reaches its target here, not in EndDocument, because later documents may still add pages
// to it. After Abort nothing is left to commit.
VzPrintJob::~VzPrintJob() { impl_->EndPainting(true); }

bool VzPrintJob::StartDocument(std::u16string_view name) {
    QPrinter* printer = State().printer.get();
    if (!printer || impl_->inDocument)
        return false;
    impl_->pdf = State().pdf;
    // Only a PDF gets here with an active painter. The new document's name is not used, and its
    // first StartPage adds a page, unless the page opened by the painter's start is still unused.
    if (impl_->painter.isActive()) {
        // A PDF file goes on with the next document's pages.
        impl_->inDocument = true;
        return true;
    }
    printer->setDocName(ToQt(name));
    if (impl_->pdf) {
        // Only a regular file is replaced: a pipe, a device or a folder in the PDF's place is refused.
        const QString target = printer->outputFileName();
        if (!impl_->pdfFile.Open(FromQt(target), true, SafeFileWriter::Filler::ByName))
            return false;
        impl_->pdfTarget = target;
        // The painter must see the temporary path when it begins; EndPainting gives the printer
        // its target name back.
        printer->setOutputFileName(QString::fromUtf8(impl_->pdfFile.TempPath()));
    }
    if (!impl_->painter.begin(printer)) {
        // Discards the temporary file and restores the printer's file name, so StartDocument can
        // be tried again.
        impl_->EndPainting(false);
        return false;
    }
    impl_->inDocument = true;
    impl_->firstPagePending = true;
    return true;
}

bool VzPrintJob::StartPage() {
    QPrinter* printer = State().printer.get();
    if (!impl_->inDocument || impl_->inPage || !printer)
        return false;
    // The painter's start has already opened page one, and newPage here would leave it blank. A
    // document of three pages thus calls newPage twice when it starts the painter.
    if (impl_->firstPagePending)
        impl_->firstPagePending = false;
    else if (!printer->newPage())
        return false;
    impl_->inPage = true;
    return true;
}

bool VzPrintJob::DrawBitmap(const VzBitmap& bitmap, int x, int y, const VzRect* clip) {
    if (!impl_->inPage || bitmap.IsEmpty())
        return false;
    // The image wraps the bitmap's own memory without a copy, at 4 bytes a pixel: a row 100 pixels
    // wide takes 400 bytes.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                       qsizetype(bitmap.Width()) * 4, QImage::Format_RGB32);
    QPainter& p = impl_->painter;
    // Saving and restoring keeps the clip and the hint of this bitmap from acting on later
    // drawing.
    p.save();
    if (clip)
        p.setClipRect(QRect(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top));
    // Lossless: lines and texts of a drawing are no photograph (a lossy encoding blurs and tints them).
    p.setRenderHint(QPainter::LosslessImageRendering);
    p.drawImage(QPoint(x, y), image);
    p.restore();
    return true;
}

bool VzPrintJob::DrawBitmapPart(const VzBitmap& bitmap, const VzRect& part, int x, int y) {
    // The part is cut to the bitmap first, so the image below stays within its memory; a part
    // wholly outside is refused.
    const QRect r = QRect(part.left, part.top, part.right - part.left, part.bottom - part.top)
                        .intersected(QRect(0, 0, bitmap.Width(), bitmap.Height()));
    if (!impl_->inPage || r.isEmpty())
        return false;
    // The image starts at the part's first pixel but keeps the row length of the whole bitmap:
    // columns 20 to 50 of a bitmap 100 wide make an image 30 wide with 400 bytes a row.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.Row(r.top()) + r.left()), r.width(), r.height(),
                       qsizetype(bitmap.Width()) * 4, QImage::Format_RGB32);
    QPainter& p = impl_->painter;
    p.setRenderHint(QPainter::LosslessImageRendering);
    p.drawImage(QPoint(x, y), image);
    return true;
}

// Only marks and counts the page. The page break itself waits for the next StartPage, so no blank
// page follows the last one.
bool VzPrintJob::EndPage() {
    if (!impl_->inPage)
        return false;
    impl_->inPage = false;
    ++impl_->pages;
    return true;
}

bool VzPrintJob::EndDocument() {
    if (!impl_->inDocument)
        return false;
    // A page still open is closed without being counted in `pages`.
    impl_->inPage = false;
    impl_->inDocument = false;
    ++impl_->documents;
    // On a system printer, ending the painter finishes the job, and the next StartDocument begins
    // a new one. A PDF's painter stays active for further documents.
    if (!impl_->pdf)
        return impl_->painter.end();
    return true;
}

// For a PDF this drops the documents painted so far into the temporary file, and the target keeps
// its old content. A system printer is told to abort while the painter is still active, before
// EndPainting ends it.
void VzPrintJob::Abort() {
    if (QPrinter* printer = State().printer.get(); printer && impl_->painter.isActive() && !impl_->pdf)
        printer->abort();
    impl_->EndPainting(false);
    impl_->inPage = impl_->inDocument = false;
}

// Both counts run over the life of the job object; Abort does not reset them.
int32_t VzPrintJob::Documents() const { return impl_->documents; }
int32_t VzPrintJob::Pages() const { return impl_->pages; }
