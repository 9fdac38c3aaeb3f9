// The two exported functions that save and load the palette file. Without a file name they let the user
// choose the file in the palette file dialog.

#include <string>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "dialogs/palette_file_dialog.h"
#include "platform/window.h"

namespace {

// The owner of the palette file dialog: a window of the engine or the host's; null (the active window) for
// anything else. The error code is set only for a handle that is neither: it would have to be a view.
HWND PaletteDialogOwner(HANDLE hParent) {
    HWND parent = static_cast<HWND>(hParent);
    if (!parent || IsWindow(parent) || IsHostWindow(parent))
        return parent;
    SetErrorCode(kVzErrWrongObject);
    return nullptr;
}

}  // namespace

VZ_API BOOL vzColorSavePalette(const char16_t* szFileName, HANDLE hParent) {
    return ApiGuard(BOOL{0}, [&] {
        ReturnSharedText(u"");
        const std::u16string_view name = HostText(szFileName);
        std::u16string used;
        if (!SavePaletteChoosingFile(name, name.empty() ? PaletteDialogOwner(hParent) : nullptr, used))
            return 0;
        ReturnSharedText(used);
        return 1;
    });
}

VZ_API BOOL vzColorLoadPalette(const char16_t* szFileName, HANDLE hParent) {
    return ApiGuard(BOOL{0}, [&] {
        ReturnSharedText(u"");
        const std::u16string_view name = HostText(szFileName);
        std::u16string used;
        if (!LoadPaletteChoosingFile(name, name.empty() ? PaletteDialogOwner(hParent) : nullptr, used))
            return 0;
        ReturnSharedText(used);
        return 1;
    });
}
