// What Plugin_Illus tells the engine's plug-in host, and its import.

#include "ai_import.h"
#include "import_plugin.h"

namespace {

// The mark the host looks for before it loads a library as a plug-in.
__attribute__((used, section(".vizenta_plugin"))) const char kIllusMarker[] = "VIZENTA_PLUGIN Illustrator paths";

}  // namespace

const ImportPluginInfo& ThisImportPlugin() {
    static const ImportPluginInfo info = {"Read AI file", "Allows to read a file of AI format", "ai",
                                          "Adobe Illustrator file (*.ai)|*.ai|", &ImportAiFile};
    return info;
}
