// The points-array creator: a new points array in the block, its points read from a text file while a
// progress box shows how many have been read.

#include <string>

#include "api/api_create_state.h"
#include "api/api_entity_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity_create.h"
#include "dialogs/popup_window.h"
#include "dialogs/progress_box.h"
#include "dialogs/pt_array_progress.h"
#include "entities/linear/pt_array.h"
#include "foundation/lang_table.h"
#include "service/engine_globals.h"

namespace {

constexpr int kPtArrayBoxWidth = 300, kPtArrayBoxHeight = 100;

}  // namespace

// The entity is returned whether or not its file could be read: the host reads VZ_PROP_PTARR_LOADED.
VZ_API HANDLE vzBlockAddPtArray(HANDLE hBlock, const char16_t* szFileName, HWND hWndParent) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        auto* array = static_cast<VzDbPtArray*>(NewEntityOfType(block, kEntTypePtArray));
        if (!array)
            return nullptr;
        const std::u16string path(HostText(szFileName, VzDbPtArray::kMaxPathChars + 1));
        VzProgressBox box;
        box.Open(LiveWindowOrNull(hWndParent), kPtArrayBoxWidth, kPtArrayBoxHeight, EngineGlobals().baseName);
        box.SetText(EngineLangTable().Lookup(u"PTARR_LOADING"));
        box.SetRange(0, 1000);
        array->LoadFile(path, box.IsOpen() ? PointsArrayProgress(box) : VzPointsReadProgress{});
        box.Close();
        return FinishCreation(block, array, true, true);
    });
}
