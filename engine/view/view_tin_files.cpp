// The view's TIN files: a surface loaded from a .tin or .tot file or from a points file as a new TIN entity
// of the displayed block, and the current TIN saved as a .tin file or a points file (whole, or only what
// lies inside its boundary).

#include <memory>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/undo.h"
#include "entities/tin/tin_entity.h"
#include "foundation/path_text.h"
#include "foundation/text_case.h"
#include "platform/message_box.h"
#include "platform/shell_dialogs.h"
#include "platform/win_defs.h"
#include "platform/window.h"
#include "service/engine_error_code.h"
#include "service/engine_globals.h"
#include "view/view_tin_text.h"
#include "view/view_window.h"

namespace {

// The folder of the last TIN file dialog takes the folder of the chosen file.
void RememberTinFolder(const std::u16string& path) { VzWindow::TinOps().folder = GetFileFolder(path, false); }

// The open dialog of a TIN file; a cancelled one sets the engine's error code "User cancelled operation".
bool AskTinFileToOpen(VzWindow& view, const char16_t* filterKey, const char16_t* ext, std::u16string& path) {
    std::u16string folder = VzWindow::TinOps().folder;
    if (!ShowOpenFileDialog(view.Window(), TinLangText(filterKey), ext, folder, path, nullptr)) {
        SetErrorCode(kVzErrCancelled);
        return false;
    }
    RememberTinFolder(path);
    return true;
}

}  // namespace

// A surface read by `fill` becomes a new TIN entity of the block: one undo step, the drawing changed, the
// view shows it (zoomed to it unless locked). False, with the block as it was, when nothing was read.
static bool AddLoadedTin(VzWindow& view, VzDbBlock& block, const std::u16string& path, bool points) {
    std::unique_ptr<VzDbTIN> tin(VzDbTIN::Create(&block));
    bool read = false;
    if (points) {
        read = tin->LoadCsvPoints(path);
    } else {
        read = tin->Load(path);
        if (read && tin->grid.count == 0)
            tin->BuildTriangleGrid(nullptr, nullptr);
    }
    if (!read)
        return false;
    if (tin->fileName.empty() && !points)
        tin->fileName = path;
    tin->SetPropText(kPropTinName, GetFileTitle(path, false));
    VzDrawing* drawing = block.GetDrawing();
    if (!block.AddEntity(tin.get()))
        return false;
    VzDbTIN* added = tin.release();
    added->Update();
    if (drawing) {
        drawing->undo.BeginGroup();
        if (drawing->undo.IsCollecting())
            drawing->undo.AddEntity(added);
        drawing->undo.EndGroup();
        drawing->changed = 1;
    }
    block.UpdateExtents(nullptr);
    view.UpdateFromBlock();
    if (!view.IsLocked()) {
        const double cx = (added->xmin + added->xmax) / 2.0, cy = (added->ymin + added->ymax) / 2.0;
        const double hx = (added->xmax - added->xmin) / 2.0 * 1.2, hy = (added->ymax - added->ymin) / 2.0 * 1.2;
        const bool zero = added->xmin == 0 && added->ymin == 0 && added->xmax == 0 && added->ymax == 0;
        view.ZoomWindow(zero ? VzDRect{} : VzDRect{cx - hx, cy - hy, cx + hx, cy + hy}, true);
    }
    view.Redraw();
    return true;
}

bool VzWindow::TinLoadFile() {
    VzDbBlock* block = LiveBlock();
    std::u16string path;
    if (!block || !AskTinFileToOpen(*this, u"TIN_FILTER_OPEN", u"tin", path)) {
        RestoreFocus();
        return false;
    }
    const bool added = AddLoadedTin(*this, *block, path, false);
    RestoreFocus();
    return added;
}

bool VzWindow::TinLoadPoints() {
    VzDbBlock* block = LiveBlock();
    std::u16string path;
    if (!block || !AskTinFileToOpen(*this, u"TIN_FILTER_POINTS", u"csv", path)) {
        RestoreFocus();
        return false;
    }
    const bool added = AddLoadedTin(*this, *block, path, true);
    if (!added)
        ShowMessage(TinLangText(u"TIN_PTNOADD"), MB_OK | MB_ICONERROR);
    RestoreFocus();
    return added;
}

void VzWindow::TinSaveFile(bool insideBoundary) {
    VzDbTIN* tin = CurrentTin();
    if (!tin) {
        RestoreFocus();
        return;
    }
    std::u16string folder = TinOps().folder, path;
    if (!ShowSaveFileDialog(Window(), {}, TinLangText(u"TIN_FILTER_SAVE"), u"tin", folder, path, nullptr)) {
        SetErrorCode(kVzErrCancelled);
        RestoreFocus();
        return;
    }
    RememberTinFolder(path);
    const std::u16string ext = GetFileExtension(path);
    bool written = false;
    if (EqualsNoCase(ext, u"tin"))
        written = tin->Save(path, insideBoundary);
    else if (EqualsNoCase(ext, u"csv"))
        written = tin->SavePoints(path, insideBoundary);
    else {
        RestoreFocus();
        return;
    }
    const std::u16string text = FillTinConversions(TinLangText(written ? u"TIN_FILE_WRITTEN" : u"TIN_FILE_WRITEERR"), {path});
    ShowMessage(text, MB_OK | (written ? MB_ICONINFORMATION : MB_ICONERROR));
    RestoreFocus();
}
