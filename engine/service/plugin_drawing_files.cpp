#include "service/plugin_drawing_files.h"

#include <climits>
#include <string>

#include "database/drawing.h"
#include "database/drawing_file.h"
#include "foundation/path_text.h"
#include "service/plugin_records.h"

namespace {

bool ImportThroughPlugin(VzDrawing& drawing, std::u16string_view path, std::u16string& error) {
    error.clear();
    const VzPluginRecord* reader = FindPluginForFile(GetFileExtension(path), kVzPluginImport);
    return reader && reader->Import(&drawing, path, error);
}

bool ExportThroughPlugin(VzDrawing& drawing, std::u16string_view path, const void* preview, size_t previewSize,
                         void* progressWindow) {
    const VzPluginRecord* writer = FindPluginForFile(GetFileExtension(path), kVzPluginExport);
    // A preview the plug-in's size argument cannot state is not handed on.
    const bool previewFits = preview && previewSize > 0 && previewSize <= static_cast<size_t>(INT32_MAX);
    return writer && writer->Export(&drawing, path, previewFits ? preview : nullptr,
                                    previewFits ? static_cast<int32_t>(previewSize) : 0, progressWindow);
}

}  // namespace

void RegisterDrawingPlugins() {
    DrawingPluginServices& services = EngineDrawingPlugins();
    services.importFile = ImportThroughPlugin;
    services.exportFile = ExportThroughPlugin;
}
