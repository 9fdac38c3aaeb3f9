// CMPD: the drawing comparison of a view (see cmd_compare.h), its progress receivers and its result file.

#include "commands/cmd_compare.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "commands/cmd_generic_ops.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/qy_bri.h"
#include "dialogs/dialog_text.h"
#include "dialogs/progress_box.h"
#include "dialogs/rasterization_dialog.h"
#include "foundation/path_text.h"
#include "platform/win_defs.h"
#include "view/compare_display.h"

namespace {

VzCompareLoader g_compareLoader = nullptr;

// The raster's build, file and load progress codes.
constexpr int kBuildStart = 100, kBuildTile = 101;
constexpr int kPyramidStart = 200, kPyramidTile = 201;
constexpr int kRenderStart = 300, kRenderTile = 301;
constexpr int kFileStart = 100, kFileRange = 101, kFileTile = 102;
constexpr int kLoadStart = 200, kLoadRange = 201, kLoadTile = 202;
constexpr intptr_t kFileKindComparison = 2;

VzProgressBox* BoxOf(intptr_t box) { return reinterpret_cast<VzProgressBox*>(box); }

// The raster written beside the shown drawing, with its own progress box; then the user hears where, or
// that it could not be written.
void SaveCompareResult(VzCmdView& window, CQyBri& raster, const std::u16string& name) {
    VzProgressBox box;
    box.Open(window.Window(), kCompareBoxWidth, kCompareBoxHeight, GetFileTitle(name, true));
    raster.SetFileCallback(CompareSaveProgress, reinterpret_cast<intptr_t>(&box), kFileKindComparison);
    const bool written = raster.Save(name);
    raster.SetFileCallback(nullptr, 0, 0);
    box.Close();
    if (!window.IsValid())
        return;
    const std::u16string text = FormatDialogText(DialogText(written ? u"CMPD_WRITTEN" : u"CMPD_NOT_WRITTEN"), {name});
    GenericMessage(window, text, written ? MB_OK | MB_ICONINFORMATION : MB_OK | MB_ICONERROR);
}

}  // namespace

void SetCompareLoader(VzCompareLoader loader) { g_compareLoader = loader; }

bool CompareRasterFits(const VzDRect& area, double pixelSize, int64_t& width, int64_t& height) {
    const double w = std::floor(area.Width() / pixelSize + 0.5), h = std::floor(area.Height() / pixelSize + 0.5);
    constexpr double kMaxSide = 4.0e9;
    width = std::isfinite(w) ? int64_t(std::clamp(w, 0.0, kMaxSide)) : 0;
    height = std::isfinite(h) ? int64_t(std::clamp(h, 0.0, kMaxSide)) : 0;
    const int64_t side = CQyBri::kTileSize;
    const double tiles = double((width + side - 1) / side) * double((height + side - 1) / side);
    // The reduced levels add a ninth and an eighty-first of the full level.
    return tiles * CQyBri::kTileBytes * (1.0 + 1.0 / 9 + 1.0 / 81) <= double(kCompareMemoryLimit);
}

std::u16string CompareResultFileName(std::u16string_view folder, std::u16string_view shownTitle,
                                     std::u16string_view otherTitle) {
    std::u16string name(folder);
    name += u"/(";
    name += shownTitle;
    name += u") vs (";
    name += otherTitle;
    name += u") .bri";
    return name;
}

void CompareProgress(int code, int64_t value, intptr_t user, intptr_t phase) {
    VzProgressBox* box = BoxOf(user);
    if (!box)
        return;
    switch (code) {
    case kBuildStart:
    case kPyramidStart:
    case kRenderStart: {
        std::u16string_view key = code == kBuildStart ? u"CMPD_EMPTY_IMAGE" : u"CMPD_RESAMPLING";
        if (code == kRenderStart)
            key = phase == 1 ? u"CMPD_RENDER_FIRST" : u"CMPD_RENDER_SECOND";
        box->SetText(DialogText(key));
        box->SetRange(1, value);
        return;
    }
    case kBuildTile:
    case kPyramidTile:
    case kRenderTile: box->SetPos(value); return;
    default: return;
    }
}

void CompareSaveProgress(int code, int64_t value, intptr_t user, intptr_t kind) {
    VzProgressBox* box = BoxOf(user);
    if (!box)
        return;
    switch (code) {
    case kFileStart:
        box->SetText(DialogText(kind == kFileKindComparison ? u"CMPD_SAVING" : u"TINFILL_SAVING"));
        return;
    case kLoadStart: box->SetText(DialogText(u"TINFILL_LOADING")); return;
    case kFileRange:
    case kLoadRange: box->SetRange(1, value); return;
    case kFileTile:
    case kLoadTile: box->SetPos(value); return;
    default: return;
    }
}

void TinFillProgress(int code, int64_t value, intptr_t user, intptr_t kind) {
    VzProgressBox* box = BoxOf(user);
    if (!box)
        return;
    switch (code) {
    case 100:
    case 200:
        if (code == 100)
            box->SetText(DialogText(kind == 2 ? u"TINFILL_WATER" : u"TINFILL_RASTER"));
        else
            box->SetText(DialogText(u"TINFILL_SUBTILES"));
        box->Paint(nullptr);
        // SetRange orders the ends itself and starts at the lower one; equal ends count without percentage.
        box->SetRange(0, value);
        return;
    case 101:
    case 201: box->Step(); return;
    default: return;
    }
}

bool CompareDrawings(VzCmdView& window) {
    VzWindow::InUse hold(&window);
    window.CancelCommand(false);
    if (!window.IsValid())
        return false;
    window.CancelAll(false, false);
    window.SetCursorText(u"");
    VzDbBlock* block = window.DisplayedBlock();
    VzDrawing* shown = block ? block->GetDrawing() : nullptr;
    if (!shown || block->kind != kVzBlockModel)
        return false;

    // The other drawing lives only for the comparison. Whatever happens from here, an earlier result goes.
    auto other = std::make_unique<VzDrawing>();
    const bool loaded = g_compareLoader && g_compareLoader(other.get()) != 0;
    VzDbBlock* otherSpace = loaded ? other->ModelSpace() : nullptr;
    ClearCompareRaster();
    if (!window.IsValid() || !otherSpace || window.DisplayedBlock() != block) {
        if (window.IsValid())
            window.RestoreFocus();
        return false;
    }

    // The extents of both drawings as they are now; the dialog reads the shown one's.
    window.UpdateFromBlock();
    otherSpace->upToDate = otherSpace->UpdateChanged(true);
    if (!RunRasterizationDialog(window) || !window.IsValid() || window.DisplayedBlock() != block) {
        if (window.IsValid())
            window.RestoreFocus();
        return false;
    }
    const double pixelSize = RasterizeMemory().pixelSize;
    const bool save = RasterizeMemory().saveImage;
    // The raster is held whole in memory: one too large for it is refused before anything is made.
    const CGeLine e = block->GetDisplayExtents();
    const double m = kCompareMargin;
    const VzDRect area{e.x1 - m, e.y1 - m, e.x2 + m, e.y2 + m};
    int64_t width = 0, height = 0;
    if (!CompareRasterFits(area, pixelSize, width, height)) {
        GenericMessage(window, FormatDialogText(DialogText(u"CMPD_TOO_LARGE"), {width, height}),
                       MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    CQyBri& raster = BriShared().raster;
    VzProgressBox box;
    raster.SetBuildCallback(CompareProgress, reinterpret_cast<intptr_t>(&box));
    raster.buildUser2 = 0;
    box.Open(window.Window(), kCompareBoxWidth, kCompareBoxHeight, DialogText(u"CMPD_TITLE"));

    const std::u16string& shownFile = shown->GetFileName();
    const std::u16string folder = GetFileFolder(shownFile, false);
    const std::u16string shownTitle = GetFileTitle(shownFile, false);
    const std::u16string otherTitle = GetFileTitle(other->GetFileName(), false);

    window.compareMargin_ = m;
    CompareDisplay().running = true;
    bool ran = window.RenderCompareBitmap(area, pixelSize, raster);
    // A first pass cut short would leave the shown drawing's mask standing as if it were a result.
    if (!ran)
        raster.Clear();
    else if (window.IsValid())
        ran = window.RenderCompareDifferencesOf(otherSpace, raster);
    CompareDisplay().running = false;
    CompareDisplay().showEntities = false;
    raster.SetBuildCallback(nullptr, 0);
    raster.buildUser2 = 0;
    box.Close();
    other.reset();
    if (!window.IsValid())
        return ran;

    // A drawing never saved has no folder to write beside: the result stays on screen only.
    if (ran && save && !folder.empty())
        SaveCompareResult(window, raster, CompareResultFileName(folder, shownTitle, otherTitle));
    if (window.IsValid()) {
        window.RestoreFocus();
        window.Redraw();
    }
    return ran;
}
