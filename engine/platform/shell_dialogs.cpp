/*
 * Wraps the common file, folder and colour dialogs in the engine's calling conventions. The file
 * dialogs build a request, run it and copy the results out of it, while the folder and colour
 * dialogs work on local copies. In each case the caller's arguments change only after the user
 * confirms. The one lasting state is the custom colour palette, shared by the whole process.
 */
#include "platform/shell_dialogs.h"

#include "foundation/path_text.h"
#include "foundation/utf_convert.h"
#include "platform/common_dialogs.h"

namespace {

VzShellDialogState g_shellDialogState;

// After a confirmed dialog: the chosen path, and its folder part as the folder argument.
void TakeChosenPath(const VzFileDialogRequest& request, std::u16string& folder, std::u16string& path) {
    path = request.path;
    // Derived from the path just stored, so the two results always agree.
    folder = GetFileFolder(path, false);
}

}  // namespace

VzShellDialogState& ShellDialogState() { return g_shellDialogState; }

// The save flag also picks the checks: saving asks before overwriting, opening demands an existing
// file. The texts are assigned into the request, so callers can later overwrite their own folder
// and path strings. Title, position and filter index are left for the caller to set.
VzFileDialogRequest MakeFileDialogRequest(bool save, std::u16string_view filter, std::u16string_view defaultExt,
                                          std::u16string_view folder, std::u16string_view path) {
    VzFileDialogRequest request;
    request.save = save;
    request.filter.assign(CutText(filter, kShellFilterChars));
    request.defaultExt.assign(defaultExt);
    request.folder.assign(folder);
    request.path.assign(CutText(path, kShellPathChars));
    request.overwritePrompt = save;
    request.fileMustExist = !save;
    return request;
}

bool ShowSaveFileDialog(HWND owner, std::u16string_view title, std::u16string_view filter,
                        std::u16string_view defaultExt, std::u16string& folder, std::u16string& path,
                        int* filterIndex) {
    VzFileDialogRequest request = MakeFileDialogRequest(true, filter, defaultExt, folder, path);
    request.title.assign(title);
    request.position = VzPoint{-1, -1};  // centred on the screen
    request.filterIndex = 1;             // the Save dialog always starts on the first type
    // On cancel the edits stay in the request and are dropped with it.
    if (!RunFileDialog(owner, request))
        return false;
    TakeChosenPath(request, folder, path);
    if (filterIndex)
        *filterIndex = request.filterIndex;
    return true;
}

bool ShowOpenFileDialog(HWND owner, std::u16string_view filter, std::u16string_view defaultExt,
                        std::u16string& folder, std::u16string& path, int* filterIndex) {
    VzFileDialogRequest request = MakeFileDialogRequest(false, filter, defaultExt, folder, path);
    // A null pointer, zero or a negative index falls back to the first type, as indexes count from
    // 1.
    request.filterIndex = filterIndex && *filterIndex > 0 ? *filterIndex : 1;
    if (!RunFileDialog(owner, request))
        return false;
    TakeChosenPath(request, folder, path);
    if (filterIndex)
        *filterIndex = request.filterIndex;
    return true;
}

bool ShowFolderDialog(HWND owner, std::u16string_view title, std::u16string& folder) {
    // A copy, so whatever the browser leaves in it after a cancel does not reach the caller's
    // folder.
    std::u16string chosen = folder;
    if (!RunFolderDialog(owner, title, chosen))
        return false;
    folder = chosen;
    return true;
}

bool ShowColorDialog(HWND owner, COLORREF& color, const VzPoint* position) {
    COLORREF chosen = color;
    // Also a copy, written back below before the result is tested; the chosen colour, by contrast,
    // is passed on only when confirmed.
    std::array<COLORREF, 16> custom = g_shellDialogState.customColors;
    const bool confirmed = RunColorChooser(owner, chosen, custom, position);
    // The custom colours are the user's palette: kept whether or not a colour was chosen, as the
    // system's own dialog keeps them.
    g_shellDialogState.customColors = custom;
    if (!confirmed)
        return false;
    color = chosen;
    return true;
}
