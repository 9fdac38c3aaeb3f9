/*
 * Saves and loads the engine's one palette, taking the caller's file name or, when that is empty,
 * one chosen in a dialog. Saving and loading both clear usedName first, settle the name through
 * PaletteFileName, then do the file work on EnginePalette and fill usedName only on success. The
 * folder last chosen from is kept in the engine's dialog state and shared by the save and open
 * dialogs.
 */
#include "dialogs/palette_file_dialog.h"

#include "database/color_text.h"
#include "dialogs/palette_file.h"
#include "dialogs/dialogs_state.h"
#include "platform/shell_dialogs.h"
#include "platform/window.h"

namespace {

constexpr std::u16string_view kSavePaletteFilter = u"Vizenta color palette  (*.vzp)|*.vzp|";
constexpr std::u16string_view kOpenPaletteFilter = u"Vizenta color palette  (*.vzp*.tmq)|*.vzp;*.tmq|";

// The name to use: the caller's, or the one the user chooses. False when the user cancelled.
bool PaletteFileName(std::u16string_view fileName, HWND parent, bool save, std::u16string& name) {
    if (!fileName.empty()) {
        name.assign(fileName);
        return true;
    }
    return AskPaletteFileName(parent, save, name);
}

}  // namespace

bool AskPaletteFileName(HWND parent, bool save, std::u16string& path) {
    VzDialogsState& state = EngineDialogsState();
    std::u16string chosenPath;
    // A copy, so that a cancelled dialog leaves the remembered folder unchanged.
    std::u16string folder = state.paletteFolder;
    const bool chosen = save ? ShowSaveFileDialog(parent, u"", kSavePaletteFilter, u"vzp", folder, chosenPath, nullptr)
                             : ShowOpenFileDialog(parent, kOpenPaletteFilter, u"vzp", folder, chosenPath, nullptr);
    if (chosen) {
        path = chosenPath;
        state.paletteFolder = folder;
    }
    if (IsWindow(parent))
        SetFocus(parent);
    return chosen && !path.empty();
}

bool SavePaletteChoosingFile(std::u16string_view fileName, HWND parent, std::u16string& usedName) {
    usedName.clear();
    std::u16string name;
    // The file is written only if a name was settled; a cancel and a failed write both return
    // false with usedName empty.
    if (!PaletteFileName(fileName, parent, true, name) || !SavePaletteFile(name, EnginePalette()))
        return false;
    usedName = name;
    return true;
}

bool LoadPaletteChoosingFile(std::u16string_view fileName, HWND parent, std::u16string& usedName) {
    usedName.clear();
    // Tested before the name is settled, or it would be taken for the path of a file.
    if (fileName == kDefaultPaletteName) {
        LoadDefaultPalette();
        return true;
    }
    std::u16string name;
    if (!PaletteFileName(fileName, parent, false, name) || !LoadPaletteFile(name, EnginePalette()))
        return false;
    usedName = name;
    return true;
}
