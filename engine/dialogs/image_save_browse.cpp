/*
 * Picks the default picture extension and runs the Save dialog, starting in the path's own folder
 * or else the last used one.
 */
#include "dialogs/image_save_browse.h"

#include "foundation/path_text.h"
#include "platform/shell_dialogs.h"
#include "service/engine_globals.h"
#include "service/image_library.h"

std::u16string_view DefaultImageSaveExtension() {
    return EngineGlobals().imageLibrary.IsLoaded() ? u"png" : u"bmp";
}

bool BrowseImageSavePath(HWND owner, std::u16string_view title, std::u16string_view defaultExtension,
                         std::u16string& path) {
    std::u16string folder = GetFileFolder(path, false);
    if (folder.empty())
        folder = EngineGlobals().lastFolder;
    // The dialog works on a copy, so cancelling leaves the caller's path unchanged.
    std::u16string chosen = path;
    if (!ShowSaveFileDialog(owner, title, ImageSaveFilter(), defaultExtension, folder, chosen, nullptr))
        return false;
    path = chosen;
    return true;
}
