#pragma once

// The program's side of loading the engine library: the library is looked up beside the program first, then
// through the system's library search, and every export is bound by name. An engine file that lacks an
// export is told to the user in one box captioned "Introuvable" that names the first missing export; the
// program goes on either way, with the exports bound before it usable and the others answering zero.

#include "api/vizenta_binding.h"

// Shows the box that names a missing export. The program's box is a QMessageBox; tests put their own.
using NotFoundBox = void (*)(const char* szFuncName);

// Replaces the box shown for a missing export (null restores the program's own); returns the previous one.
NotFoundBox SetNotFoundBox(NotFoundBox box);

// The program's own box: owner the active window (none when there is none), the export's name as its text,
// the caption "Introuvable", one OK button and no icon. Without a QApplication nothing can be shown: the name
// goes to the standard error instead.
void ShowNotFoundBox(const char* szFuncName);

// Loads and binds the engine library beside the program ("libVizenta64.so"); 1 when every export is bound.
// No box when no library is found; one box for the first missing export otherwise.
BOOL LoadEngineLibrary();

// The same with the library file given by its path.
BOOL LoadEngineLibraryFrom(const char* szPath);
