#include "service/plugin_host.h"

namespace {

VzFileTypeLists g_fileTypes;

}  // namespace

VzFileTypeLists& EngineFileTypes() { return g_fileTypes; }

// The engine has no plug-in records yet: the scan finds none, and the enable list has nothing to apply to
// or to write (an existing list file is left as it is for the plug-ins it names).
int ScanPlugins() { return 0; }

void LoadPluginList(std::u16string_view path) {}

void SavePluginList(std::u16string_view path) {}

void BuildFileFilters() {
    VzFileTypeLists& lists = g_fileTypes;
    lists.Reset();
    lists.open[0].Set(kNativeDrawingExt, kNativeDrawingFilter);
    lists.openCount = 1;
    lists.save[0].Set(kNativeDrawingExt, kNativeDrawingFilter);
    lists.saveCount = 1;
}
