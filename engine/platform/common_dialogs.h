#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

// The system's file, folder and colour dialogs (the toolkit's own), run modally.

struct VzFileDialogRequest {
    bool save = false;
    std::u16string title;
    // Windows form: pairs of description and patterns separated by '|', e.g.
    // u"Drawings (*.vzd)|*.vzd|Pictures|*.bmp;*.png|".
    std::u16string filter;
    std::u16string defaultExt;  // without the dot; added to a typed name without an extension
    std::u16string folder;      // in: where the dialog opens; out: the chosen file's folder with a final '/'
    std::u16string path;        // in: a proposed file (name or path); out: the chosen file
    int filterIndex = 1;        // 1-based, in and out
    bool overwritePrompt = true;
    bool fileMustExist = false;
    bool pathMustExist = true;
    // In: top-left of the dialog on the screen, negative: centred on the screen. Out: its position when the
    // user confirmed.
    VzPoint position{-1, -1};
    // With a preview, the dialog shows a square pane at the right of the file list, titled previewLabel,
    // with the picture this returns for the selected file, fitted and centred; the pane shows the button
    // face colour when it returns false.
    std::function<bool(const std::u16string& path, VzBitmap& picture)> preview;
    std::u16string previewLabel;
};

// True when the user confirmed; `request` receives the path, folder, filter index and position.
bool RunFileDialog(HWND owner, VzFileDialogRequest& request);
// What a user sees of the file dialog made for `request` once its folder is listed (for tests): the column
// titles, then one line per entry of the list, its cells separated by '|'; a cell whose text does not fit
// its column ends with "…". The dialog is saved as a picture when `picture` is not empty.
std::vector<std::u16string> TestFileDialogList(const VzFileDialogRequest& request, const std::string& picture);
// The same of the folder dialog opening on `folder`.
std::vector<std::u16string> TestFolderDialogList(const std::u16string& folder, const std::string& picture);
// A folder; `folder` is the starting folder and, when confirmed, the chosen one (without a final '/').
bool RunFolderDialog(HWND owner, std::u16string_view title, std::u16string& folder);
// A colour, with the 16 custom colours of the chooser in and out; `position` (may be null) is the dialog's
// top-left on the screen.
bool RunColorChooser(HWND owner, COLORREF& color, std::array<COLORREF, 16>& customColors,
                     const VzPoint* position);
