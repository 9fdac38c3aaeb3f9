// "Points array...": the insertion of a points array from a text file into the displayed block.
#include "commands/cmd_pt_array.h"

#include <string>

#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "dialogs/progress_box.h"
#include "dialogs/pt_array_progress.h"
#include "entities/linear/pt_array.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/lang_table.h"
#include "foundation/path_text.h"
#include "platform/message_box.h"
#include "platform/shell_dialogs.h"
#include "platform/win_defs.h"
#include "service/engine_globals.h"

namespace {

constexpr char16_t kPointsFilter[] = u"Points array (*.txt)|*.txt";
constexpr int kProgressWidth = 300, kProgressHeight = 100;
constexpr double kZoomRoom = 1.05;

}  // namespace

bool VzCmdView::InsertPointsArray(VzDbEntity* existing) {
    if (!existing || existing->type != kEntTypePtArray)
        return false;
    return RunPointsArrayInsertion(*this, static_cast<VzDbPtArray*>(existing));
}

VzPointsInsertState& PointsInsertState() {
    static VzPointsInsertState state;
    return state;
}

bool RunPointsArrayInsertion(VzCmdView& window, VzDbPtArray* existing) {
    VzDbBlock* block = window.DisplayedBlock();
    if (!block)
        return false;
    std::u16string& folder = PointsInsertState().folder;
    std::u16string path;
    if (existing) {
        folder = GetFileFolder(existing->Path(), false);
        path = GetFileTitle(existing->Path(), true);
    } else if (folder.empty()) {
        folder = EngineGlobals().lastFolder;
    }
    std::u16string dialogFolder = folder;
    if (!ShowOpenFileDialog(window.Window(), kPointsFilter, u"txt", dialogFolder, path, nullptr))
        return false;
    folder = GetFileFolder(path, false);

    VzProgressBox box;
    box.Open(window.Window(), kProgressWidth, kProgressHeight, EngineGlobals().baseName);
    const VzPointsReadProgress progress = box.IsOpen() ? PointsArrayProgress(box) : VzPointsReadProgress{};
    VzDbPtArray* array = existing;
    bool added = false;
    if (!array) {
        array = static_cast<VzDbPtArray*>(NewEntityOfType(block, kEntTypePtArray));
        added = array != nullptr;
    }
    const uint64_t readsBefore = array ? array->ReadCount() : 0;
    if (array)
        array->LoadFile(path, progress);
    box.Close();
    if (!array)
        return false;
    // A file that gives no point inserts nothing: the new entity goes, and the user hears why.
    if (array->ReadCount() == readsBefore) {
        if (added)
            RemoveFailedCreation(block, array);
        window.MessageOver(FormatLangText(EngineLangTable().Lookup(u"PTARR_CANTREAD"), {path}),
                           EngineGlobals().baseName, MB_OK | MB_ICONERROR);
        window.RestoreFocus();
        return false;
    }
    array->flags |= kEntChanged;
    array->Update();
    block->UpdateExtents(nullptr);
    // Read before the host hears of the entity, which it may free then. A little room around the points
    // keeps those on the box's border inside the view, which draws only the points strictly inside it.
    CGeLine points = array->extents;
    ScaleBoxAboutCentre(points, kZoomRoom);
    if (added)
        NotifyEntityAdded(window.Drawing(), array, true);
    if (!window.IsValid())
        return true;
    window.UpdateFromBlock();
    window.ZoomWindow(VzDRect{points.x1, points.y1, points.x2, points.y2}, true);
    window.Redraw();
    window.RestoreFocus();
    return true;
}
