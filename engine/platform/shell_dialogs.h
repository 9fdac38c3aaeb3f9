#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/common_dialogs.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

// The system's file, folder and colour dialogs as the engine's dialogs and exports call them, with the
// engine's conventions:
// - A filter is one text of description and pattern parts separated by '|'
//   ("Drawings (*.vzd)|*.vzd|Pictures|*.bmp;*.png|"); only its first 2040 characters are used.
// - A proposed path is at most 255 characters (longer ones are cut); the folder argument is where the
//   dialog opens and, once the user confirmed, receives the folder part of the chosen path: the text
//   before its last separator, empty when it has none.
// - Filter indexes count the file types from 1.

inline constexpr size_t kShellFilterChars = 2040;
inline constexpr size_t kShellPathChars = 255;

// A file dialog's request with the conventions above: the filter and the proposed path cut, the starting
// folder and the extension added to a typed name without one.
VzFileDialogRequest MakeFileDialogRequest(bool save, std::u16string_view filter, std::u16string_view defaultExt,
                                          std::u16string_view folder, std::u16string_view path);

// The Save dialog, centred on the screen, asking before it overwrites a file. `title` is used when not
// empty; `defaultExt` (without the dot) is added to a typed name that has none. The dialog starts on the
// first file type; `filterIndex` (may be null) receives the type chosen. True when the user confirmed.
bool ShowSaveFileDialog(HWND owner, std::u16string_view title, std::u16string_view filter,
                        std::u16string_view defaultExt, std::u16string& folder, std::u16string& path,
                        int* filterIndex);

// The Open dialog, without a title of its own; only existing files are accepted. `filterIndex` (may be
// null: the first type) is the type shown first and receives the type chosen.
bool ShowOpenFileDialog(HWND owner, std::u16string_view filter, std::u16string_view defaultExt,
                        std::u16string& folder, std::u16string& path, int* filterIndex);

// The folder browser, titled, starting at `folder`, which receives the folder chosen. True when one was.
bool ShowFolderDialog(HWND owner, std::u16string_view title, std::u16string& folder);

// The full colour dialog, opened with `color` and the 16 custom colours the engine keeps between calls;
// with a position (may be null) its top-left goes to that screen point. The chosen colour is written back;
// the custom colours the user changed are kept. True when a colour was chosen.
bool ShowColorDialog(HWND owner, COLORREF& color, const VzPoint* position);

// The custom colours of the colour dialog, kept for the process (white at first), with their reset for
// tests.
struct VzShellDialogState {
    std::array<COLORREF, 16> customColors{};

    VzShellDialogState() { Reset(); }
    void Reset() { customColors.fill(RGB(255, 255, 255)); }
};

VzShellDialogState& ShellDialogState();
