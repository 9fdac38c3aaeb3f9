#include "service/plugin_drawing_files.h"

#include <climits>
#include <string>

#include "database/drawing.h"
#include "database/drawing_file.h"
#include "foundation/lang_table.h"
#include "foundation/path_text.h"
#include "foundation/safe_file.h"
#include "foundation/utf_convert.h"
#include "service/default_texts.h"
#include "service/plugin_records.h"

namespace {

// The error texts the plug-ins write, by their language keys: each key's built-in text is the plug-in's
// English text with "%d" where it holds a number.
constexpr std::u16string_view kPluginErrorKeys[] = {u"PLUGIN_TMV_VERSION"};

// A plug-in's error text in the user's language, when the language table knows it; otherwise as it stands.
std::u16string PluginErrorInUserLanguage(std::u16string_view error) {
    for (std::u16string_view key : kPluginErrorKeys) {
        std::u16string_view english;
        for (const VzDefaultText& entry : DefaultTexts())
            if (entry.key == key)
                english = entry.text;
        const size_t at = english.find(u"%d");
        if (at == std::u16string_view::npos || error.substr(0, at) != english.substr(0, at))
            continue;
        // The number: an optional minus sign and digits, followed by the rest of the English text.
        size_t end = at;
        if (end < error.size() && error[end] == u'-')
            ++end;
        const size_t digits = end;
        while (end < error.size() && error[end] >= u'0' && error[end] <= u'9')
            ++end;
        if (end == digits || error.substr(end) != english.substr(at + 2))
            continue;
        std::u16string text(EngineLangTable().Lookup(key));
        const size_t slot = text.find(u"%d");
        if (slot == std::u16string::npos)
            continue;
        return text.replace(slot, 2, error.substr(at, end - at));
    }
    return std::u16string(error);
}

bool ImportThroughPlugin(VzDrawing& drawing, std::u16string_view path, std::u16string& error) {
    error.clear();
    const VzPluginRecord* reader = FindPluginForFile(GetFileExtension(path), kVzPluginImport);
    const bool ok = reader && reader->Import(&drawing, path, error);
    if (!error.empty())
        error = PluginErrorInUserLanguage(error);
    return ok;
}

// The plug-in writes a temporary file beside the target, which replaces the target only when the plug-in
// reports success and the file is there, written: a plug-in that fails half-way, or writes somewhere else,
// leaves the old file as it was and no partial or empty one.
bool ExportThroughPlugin(VzDrawing& drawing, std::u16string_view path, const void* preview, size_t previewSize,
                         void* callerValue) {
    const VzPluginRecord* writer = FindPluginForFile(GetFileExtension(path), kVzPluginExport);
    if (!writer)
        return false;
    SafeFileWriter file;
    if (!file.Open(path, true, SafeFileWriter::Filler::ByName))
        return false;
    // The plug-in takes the name as text: a name the text cannot carry back to the same bytes (a folder
    // whose name is not UTF-8) would send it elsewhere.
    const std::u16string tempName = FromUtf8(file.TempPath());
    if (ToUtf8(tempName) != file.TempPath()) {
        file.Discard();
        return false;
    }
    // A preview the plug-in's size argument cannot state is not handed on.
    const bool previewFits = preview && previewSize > 0 && previewSize <= static_cast<size_t>(INT32_MAX);
    if (!writer->Export(&drawing, tempName, previewFits ? preview : nullptr,
                        previewFits ? static_cast<int32_t>(previewSize) : 0, callerValue) ||
        !file.CheckWrittenByName()) {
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
