#pragma once

// Saving and loading the engine's palette where the user may choose the file: a palette function given no
// file name asks for one in a file dialog (the save or open dialog of palette files), which starts in the
// folder the last palette dialog used.

#include <string>
#include <string_view>

#include "platform/win_defs.h"

// Writes the palette to `fileName`, or to the file the user chooses when the name is empty. True when
// written; `usedName` then holds the file's name (else it is emptied). `parent` is the dialog's owner (null:
// the active window), which gets the focus back after the dialog.
bool SavePaletteChoosingFile(std::u16string_view fileName, HWND parent, std::u16string& usedName);
// Reads the palette from `fileName`, or from the file the user chooses when the name is empty;
// "<default>" (exactly) restores the default palette and leaves `usedName` empty. True when the palette was
// read or reset.
bool LoadPaletteChoosingFile(std::u16string_view fileName, HWND parent, std::u16string& usedName);

// The palette file dialogs: the save dialog (`save`) or the open dialog. True when the user chose a file
// (`path`); the folder is remembered for the next palette dialog.
bool AskPaletteFileName(HWND parent, bool save, std::u16string& path);
