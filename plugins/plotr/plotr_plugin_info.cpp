// What Plugin_Plotr tells the engine's plug-in host, and its import.

#include "hpgl_import.h"
#include "import_plugin.h"

namespace {

// The mark the host looks for before it loads a library as a plug-in.
__attribute__((used, section(".vizenta_plugin"))) const char kPlotrMarker[] = "VIZENTA_PLUGIN HP-GL/2 plot";

}  // namespace

const ImportPluginInfo& ThisImportPlugin() {
    static const ImportPluginInfo info = {"Read HP-GL/2 file", "Allows to read a file of HP-GL/2 format", "plt",
                                          "HP-GL/2 file (*.plt)|*.plt|", &ImportHpglFile};
    return info;
}
