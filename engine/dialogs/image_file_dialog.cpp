/*
 * Runs the open dialog on working copies of folder and path, so cancelling leaves the caller's
 * name untouched.
 */
#include "dialogs/image_file_dialog.h"

#include "foundation/path_text.h"
#include "platform/shell_dialogs.h"
#include "service/image_library.h"

namespace {

constexpr size_t kImageFileNameChars = 260;

}  // namespace

bool LoadImageFileDialog(HWND parent, std::u16string& fileName) {
    std::u16string folder = GetFileFolder(fileName, false);
    std::u16string path = fileName.substr(0, kImageFileNameChars);
    if (!ShowOpenFileDialog(parent, ImageOpenFilter(), u"bmp", folder, path, nullptr))
        return false;
    fileName = path.substr(0, kImageFileNameChars);
    // An empty path reports false, but by then it has already replaced fileName.
    return !fileName.empty();
}
