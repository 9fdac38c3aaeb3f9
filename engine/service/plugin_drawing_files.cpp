#include "service/plugin_drawing_files.h"

#include <climits>
#include <string>

#include "database/drawing.h"
#include "database/drawing_file.h"
#include "foundation/path_text.h"
#include "foundation/safe_file.h"
#include "foundation/utf_convert.h"
#include "service/plugin_records.h"

namespace {

bool ImportThroughPlugin(VzDrawing& drawing, std::u16string_view path, std::u16string& error) {
    error.clear();
    const VzPluginRecord* reader = FindPluginForFile(GetFileExtension(path), kVzPluginImport);
    return reader && reader->Import(&drawing, path, error);
}

// The plug-in writes a temporary file beside the target, which replaces the target only when the plug-in
// reports success: a plug-in that fails half-way leaves the old file as it was and no partial one.
bool ExportThroughPlugin(VzDrawing& drawing, std::u16string_view path, const void* preview, size_t previewSize,
                         void* callerValue) {
    const VzPluginRecord* writer = FindPluginForFile(GetFileExtension(path), kVzPluginExport);
    if (!writer)
        return false;
    SafeFileWriter file;
    if (!file.Open(path, true))
        return false;
    // A preview the plug-in's size argument cannot state is not handed on.
    const bool previewFits = preview && previewSize > 0 && previewSize <= static_cast<size_t>(INT32_MAX);
    if (!writer->Export(&drawing, FromUtf8(file.TempPath()), previewFits ? preview : nullptr,
                        previewFits ? static_cast<int32_t>(previewSize) : 0, callerValue)) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

}  // namespace

void RegisterDrawingPlugins() {
    DrawingPluginServices& services = EngineDrawingPlugins();
    services.importFile = ImportThroughPlugin;
    services.exportFile = ExportThroughPlugin;
}
