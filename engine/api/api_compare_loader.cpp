// The drawing comparison's other drawing comes through the engine's drawing loader: the open-drawing
// dialog, the readers and plug-ins, and the loader's own error box for a file that cannot be read.

#include "api/api_compare_loader.h"

#include "api/api_file.h"
#include "commands/cmd_compare.h"

namespace {

int32_t LoadOtherDrawing(VzDrawing* drawing) { return LoadDrawingFile(drawing, kVzFileDialogToken, nullptr); }

// Registered while the library loads, so that view command 476 finds the loader.
struct RegisterCompareLoader {
    RegisterCompareLoader() { InstallCompareLoader(); }
} registerCompareLoader;

}  // namespace

void InstallCompareLoader() { SetCompareLoader(&LoadOtherDrawing); }
