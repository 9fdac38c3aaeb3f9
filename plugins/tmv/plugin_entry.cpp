// The entry points through which the engine's plug-in host uses the library: one interface, the reader of
// Tolmar drawings (.tmv, generations 5.x and 6.x). The plug-in shows no message: a failure is told by the
// result and, for a file of an unknown version, by the error text.

#include <string>

#include "engine_calls.h"
#include "plugin_texts.h"
#include "tmv_import.h"
#include "tmv_options.h"

namespace {

// The mark the host looks for before it loads a library as a plug-in.
__attribute__((used, section(".vizenta_plugin"))) const char kTmvPluginMarker[] = "VIZENTA_PLUGIN Tolmar drawing";

constexpr int kReadInterface = 0;
constexpr int kKindImport = 2;
// The host's option value and error buffers hold this many UTF-16 units with the terminator.
constexpr size_t kHostTextCapacity = 256;

// Keeps the host's progress procedure for the length of one import.
class TmvRunningImport {
public:
    explicit TmvRunningImport(TmvProgressProc progress) { TmvState().progress = progress; }
    ~TmvRunningImport() { TmvState().progress = nullptr; }
    TmvRunningImport(const TmvRunningImport&) = delete;
    TmvRunningImport& operator=(const TmvRunningImport&) = delete;
};

}  // namespace

VZ_PLUG_EXPORT int VzPlug_CountIfaces() { return 1; }

VZ_PLUG_EXPORT int VzPlug_GetIType(int iface) { return iface == kReadInterface ? kKindImport : 0; }

VZ_PLUG_EXPORT void VzPlug_GetIName(int iface, char* name, char* description, char* author) {
    if (iface != kReadInterface)
        return;
    CopyPluginText(name, 64, "Read Tolmar drawing");
    CopyPluginText(description, 256, "Allows to read a file Tolmar format");
    CopyPluginText(author, 64, "Zorvix developers");
}

VZ_PLUG_EXPORT void VzPlug_GetFileExt(int iface, char* extension, char* filter) {
    if (iface != kReadInterface)
        return;
    CopyPluginText(extension, 16, TmvState().fileExt.c_str());
    CopyPluginText(filter, 64, TmvState().fileInfo.c_str());
}

VZ_PLUG_EXPORT void VzPlug_LoadOptions(const char16_t* folder) { LoadTmvOptions(PluginHostText(folder)); }

VZ_PLUG_EXPORT int VzPlug_SetOption(const char16_t* name, const char16_t* value, int save) {
    return SetTmvOption(PluginHostText(name), PluginHostText(value), save != 0);
}

VZ_PLUG_EXPORT int VzPlug_GetOption(const char16_t* name, char16_t* out) {
    std::u16string value;
    const bool known = GetTmvOption(PluginHostText(name), value);
    CopyPluginWideText(out, kHostTextCapacity, value);
    return known ? 1 : 0;
}

VZ_PLUG_EXPORT void VzPlug_DlgOptions(int iface, void* owner, unsigned char engineValue) {
    (void)iface;
    (void)owner;
    (void)engineValue;
    // No dialog: the host lists the plug-in among those with options, changed through VzPlug_SetOption.
}

VZ_PLUG_EXPORT int VzPlug_Import(int iface, void* drawing, const char16_t* fileName, TmvProgressProc progress,
                                 char16_t* error) {
    if (iface != kReadInterface || !fileName)
        return 0;
    const TmvRunningImport running(progress);
    VzEngineCalls engine;
    BindEngineCalls(engine);
    const TmvImportResult result = ImportTmvFile(engine, drawing, PluginHostText(fileName), progress);
    if (result.versionError)
        CopyPluginWideText(error, kHostTextCapacity, TmvVersionErrorText(result.version));
    return result.ok ? 1 : 0;
}

VZ_PLUG_EXPORT int VzPlug_Export(int iface, void* drawing, const char16_t* fileName, const void* preview,
                                 int previewSize, TmvProgressProc progress, void* progressObject) {
    (void)iface, (void)drawing, (void)fileName, (void)preview, (void)previewSize, (void)progress,
        (void)progressObject;
    return 0;  // the plug-in writes no files
}

VZ_PLUG_EXPORT int VzPlug_GetPreview(const char16_t* fileName, void* buffer, int size) {
    (void)fileName, (void)buffer, (void)size;
    return 0;  // no preview pictures
}
