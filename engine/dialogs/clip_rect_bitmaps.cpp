// The clip rectangles of a view written as 1-bit bitmap files: the series of all of them and the one
// selected with its "ClipRect to bitmap" dialog.

#include "dialogs/clip_rect_bitmaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "database/block.h"
#include "database/drawing.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/image_save_browse.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/rasterization_dialog.h"
#include "entities/linear/clip_rect.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"
#include "foundation/utf_convert.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "view/view_window.h"

namespace {
namespace clip_bitmap {

using namespace clip_rect_bitmap_ids;

// Characters of the Input box, and read from the dialog's fields. The pixel size is read whole: a value
// cut after a few characters would be another value.
constexpr int kInputBoxSize = 30;
constexpr int kFileFieldSize = 251;
constexpr int kPixelSizeFieldSize = 32;
// Decimals the Input box shows at least, so that a remembered pixel size comes back as it was even in a
// drawing of few decimals.
constexpr int kMinPixelSizeDecimals = 5;

const VzDialogTemplate kClipRectBitmapTemplate{
    kClipRectBitmapDialogId, 270, 115, u"ClipRect to bitmap",
    {
        {VzControlKind::Label, kFileLabel, 7, 9, 62, 9, u"Output File :", 0},
        {VzControlKind::Edit, kFileEdit, 72, 7, 168, 12, u"", kEditFieldStyle},
        {VzControlKind::PushButton, kBrowseButton, 244, 6, 19, 14, u"<", WS_TABSTOP},
        {VzControlKind::Label, kPixelSizeLabel, 7, 30, 80, 9, u"Pixel size (mm):", 0},
        {VzControlKind::Edit, kPixelSizeEdit, 90, 28, 60, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kRectSizeText, 7, 50, 256, 9, u"", 0},
        {VzControlKind::Label, kBitmapSizeText, 7, 65, 256, 9, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 103, 94, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 158, 94, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 213, 94, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterClipRectBitmap(&kClipRectBitmapTemplate);

constexpr VzKeyedText kClipRectBitmapTexts[] = {
    {0, u"DG_CRBITMAP"},
    {kFileLabel, u"DG_CRB_FILE"},
    {kPixelSizeLabel, u"DG_CRB_RES"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

struct ClipRectBitmapState {
    bool running = false;
    bool initialised = false;  // the opening is over: the fields' notes are the user's
    VzDialogView dialogView;
    int linearPrecision = 2;
    CGeLine box;               // what the bitmap shows
    double pixelSize = 0.1;    // the working pixel size, always above 0
    std::u16string fileName;
};
ClipRectBitmapState g_clipRectBitmap;

// The axis-parallel box round a clip rectangle.
CGeLine ClipBox(const VzDbClipRect& rect) {
    const double c = std::fabs(std::cos(rect.GetAngle())), s = std::fabs(std::sin(rect.GetAngle()));
    const double hw = rect.GetWidth() / 2.0, hh = rect.GetHeight() / 2.0;
    const double dx = hw * c + hh * s, dy = hw * s + hh * c;
    const CGePoint m = rect.GetCenter();
    return CGeLine{m.x - dx, m.y - dy, m.x + dx, m.y + dy};
}

// The name of a clip rectangle as it goes into a file name: path separators and control characters would
// put the file elsewhere or make it unwritable, and become '_'.
std::u16string FileSafeName(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& ch : out)
        if (ch < 32 || IsPathSeparator(ch))
            ch = u'_';
    return out;
}

// The start of the files' names: the drawing's folder and title, or the process's current folder for a
// drawing without a file; then `tag`, after an underscore when the drawing's title precedes.
std::u16string FilePrefix(const VzDrawing* drawing, std::u16string_view tag) {
    const std::u16string path = drawing ? drawing->GetFileName() : std::u16string();
    if (!path.empty())
        return GetFileFolder(path, true) + GetFileTitle(path, false) + u"_" + std::u16string(tag);
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    return (ec ? std::u16string(u".") : FromUtf8(current.string())) + u"/" + std::u16string(tag);
}

// Pixels along a side at the pixel size, to the nearest whole pixel.
int64_t PixelCount(double length, double pixelSize) {
    const double n = std::trunc(std::fabs(length) / pixelSize + 0.5);
    return n >= 0 ? static_cast<int64_t>(std::min(n, 9.0e15)) : 0;
}

// The box written as a 1-bit bitmap, as printed, without the view's screen aids.
bool WriteBoxBitmap(VzWindow& view, const CGeLine& box, double pixelSize, std::u16string_view file) {
    bool& marker = view.Settings().basePointMarker;
    const bool shown = marker;
    marker = false;
    const bool saved = view.SaveRectBitmap(VzDRect{box.x1, box.y1, box.x2, box.y2}, pixelSize, file, true, true);
    if (view.IsValid())
        marker = shown;
    return saved;
}

void ReportFailure(VzWindow& view) {
    if (view.IsValid())
        view.ShowMessage(DialogText(u"RASTER_ERROR"), MB_OK | MB_ICONERROR);
}

std::u16string PixelSizeText(double pixelSize, int decimals) { return FormatDecimal(pixelSize, decimals, false); }

// ---- the dialog ----

void WriteSizes(HWND dialog) {
    const ClipRectBitmapState& s = g_clipRectBitmap;
    const double w = s.box.x2 - s.box.x1, h = s.box.y2 - s.box.y1;
    SetDlgItemTextFormat(dialog, kRectSizeText, DialogText(u"DG_CRB_SIZECR"),
                         {FormatDecimal(w, s.linearPrecision, false), FormatDecimal(h, s.linearPrecision, false)});
    SetDlgItemTextFormat(dialog, kBitmapSizeText, DialogText(u"DG_CRB_SIZE"),
                         {PixelCount(w, s.pixelSize), PixelCount(h, s.pixelSize)});
}

// A pixel size above 0 is taken; any other leaves the one before.
void ReadPixelSize(HWND dialog) {
    const double p = ReadNumberField(dialog, kPixelSizeEdit, kPixelSizeFieldSize);
    if (p > 0)
        g_clipRectBitmap.pixelSize = p;
}

void Browse(HWND dialog) {
    ClipRectBitmapState& s = g_clipRectBitmap;
    std::u16string path = s.fileName;
    if (!BrowseImageSavePath(dialog, u"", u"bmp", path))
        return;
    s.fileName = path;
    SetDlgItemText(dialog, kFileEdit, s.fileName);
}

intptr_t ClipRectBitmapProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    ClipRectBitmapState& s = g_clipRectBitmap;
    const VzDialogFrame frame{nullptr, kClipRectBitmapTexts, &s.dialogView, kClipRectBitmapHelpNumber, 0, 0};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        SetDlgItemText(dialog, kFileEdit, s.fileName);
        SetDlgItemText(dialog, kPixelSizeEdit, PixelSizeText(s.pixelSize, 5));
        WriteSizes(dialog);
        s.initialised = true;
        return 1;
    case WM_COMMAND:
        if (!s.initialised)
            return 1;
        switch (LOWORD(wParam)) {
        case kPixelSizeEdit:
            ReadPixelSize(dialog);
            WriteSizes(dialog);
            return 1;
        case kBrowseButton:
            Browse(dialog);
            return 1;
        case IDOK:
            s.fileName = DialogFieldText(dialog, kFileEdit, kFileFieldSize);
            ReadPixelSize(dialog);
            EndDialog(dialog, IDOK);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// The live clip rectangles of the block in entity order.
template <class Visit>
void ForEachClipRect(VzDbBlock& block, Visit visit) {
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        if (!e->IsErased() && e->type == kEntTypeClipRect)
            if (!visit(static_cast<VzDbClipRect&>(*e)))
                return;
}

}  // namespace clip_bitmap
}  // namespace

bool SaveClipRectBitmaps(VzWindow& view) {
    using namespace clip_bitmap;
    VzWindow::InUse hold(&view);
    VzDbBlock* block = view.DisplayedBlock();
    if (!block)
        return false;
    bool any = false;
    ForEachClipRect(*block, [&](VzDbClipRect&) {
        any = true;
        return false;
    });
    if (!any)
        return false;
    const VzDrawing* drawing = block->GetDrawing();
    const int precision = drawing ? drawing->units.linearPrecision : 2;
    std::u16string text = PixelSizeText(RasterizeMemory().clipRectPixelSize, std::max(precision, kMinPixelSizeDecimals));
    const bool confirmed = RunInputDialog(view.Window(), VzPoint{-1, -1}, DialogText(u"DG_CRBITMAP"),
                                          DialogText(u"DG_CRB_RES"), text, kInputBoxSize);
    if (!view.IsValid())
        return false;
    view.RestoreFocus();
    double pixelSize = 0.0;
    if (!confirmed || !ParseDecimalText(text, pixelSize) || !(pixelSize > 0) || !std::isfinite(pixelSize))
        return false;
    RasterizeMemory().clipRectPixelSize = pixelSize;

    // The block and its drawing again: the box above let the host run.
    block = view.DisplayedBlock();
    if (!block)
        return false;
    const std::u16string prefix = FilePrefix(block->GetDrawing(), u"CR_");
    std::set<std::u16string> used;
    int32_t written = 0;
    bool failed = false;
    ForEachClipRect(*block, [&](VzDbClipRect& rect) {
        const std::u16string number = IntToText(rect.GetNumber());
        std::u16string name = rect.HasName() ? FileSafeName(rect.GetName()) : number;
        // A name met before gets the rectangle's number, then a counter, until it is new.
        for (int32_t k = 1; used.count(name); ++k)
            name = (rect.HasName() ? FileSafeName(rect.GetName()) : number) + u"_" + number +
                   (k > 1 ? u"_" + IntToText(k) : u"");
        used.insert(name);
        if (!WriteBoxBitmap(view, ClipBox(rect), pixelSize, prefix + name + u".bmp")) {
            failed = true;
            return false;
        }
        ++written;
        return view.IsValid() && view.DisplayedBlock() == block;
    });
    if (failed) {
        ReportFailure(view);
        return false;
    }
    if (view.IsValid())
        view.ShowMessage(FormatDialogText(DialogText(u"CRBITMAPS_OK"), {written, prefix + u"*"}),
                         MB_OK | MB_ICONINFORMATION);
    return true;
}

bool SaveClipRectBitmap(VzWindow& view) {
    using namespace clip_bitmap;
    ClipRectBitmapState& s = g_clipRectBitmap;
    if (s.running)
        return false;
    VzWindow::InUse hold(&view);
    VzDbBlock* block = view.DisplayedBlock();
    if (!block || block->selection.Count() != 1)
        return false;
    VzDbClipRect* rect = nullptr;
    for (VzDbEntity* e = block->FirstEntity(); e && !rect; e = block->NextEntity(e))
        if (e->IsSelected() && !e->IsErased())
            rect = e->type == kEntTypeClipRect ? static_cast<VzDbClipRect*>(e) : nullptr;
    if (!rect)
        return false;
    const VzDrawing* drawing = block->GetDrawing();
    const VzDialogView dialogView = DialogViewOf(view);
    intptr_t result = 0;
    {
        s = ClipRectBitmapState{};
        s.running = true;
        s.dialogView = dialogView;
        s.linearPrecision = drawing ? drawing->units.linearPrecision : 2;
        s.box = ClipBox(*rect);
        s.pixelSize = RasterizeMemory().clipRectPixelSize > 0 ? RasterizeMemory().clipRectPixelSize : 0.1;
        s.fileName = FilePrefix(drawing, u"CR") + FileSafeName(rect->GetName()) + u".bmp";
        const VzDialogStateReset<ClipRectBitmapState> reset(s);
        result = DialogBoxParam(kClipRectBitmapDialogId, view.Window(), ClipRectBitmapProc, 0);
        if (result == IDOK) {
            RasterizeMemory().clipRectPixelSize = s.pixelSize;
            if (!view.IsValid())
                return true;
            view.RestoreFocus();
            if (WriteBoxBitmap(view, s.box, s.pixelSize, s.fileName)) {
                if (view.IsValid())
                    view.ShowMessage(FormatDialogText(DialogText(u"RASTER_OK"), {s.fileName}),
                                     MB_OK | MB_ICONINFORMATION);
            } else {
                ReportFailure(view);
            }
        }
    }
    if (view.IsValid())
        RestoreDialogViewFocus(&dialogView);
    return result == IDOK;
}
