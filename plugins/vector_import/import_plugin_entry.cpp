// The entry points of an import plug-in with one interface (the Illustrator and the HP-GL/2 imports):
// compiled into each plug-in library, which supplies its texts and its import through ThisImportPlugin().
// The plug-in shows no message and keeps no options: a failure is told by the result alone.

#include "import_plugin.h"
#include "plugin_texts.h"

namespace {

constexpr int kImportInterface = 0;
constexpr int kKindImport = 2;
constexpr const char* kAuthor = "Zorvix developers";

}  // namespace

VZ_PLUG_EXPORT int VzPlug_CountIfaces() { return 1; }

VZ_PLUG_EXPORT int VzPlug_GetIType(int iface) { return iface == kImportInterface ? kKindImport : 0; }

VZ_PLUG_EXPORT void VzPlug_GetIName(int iface, char* name, char* description, char* author) {
    if (iface != kImportInterface)
        return;
    CopyPluginText(name, 64, ThisImportPlugin().name);
    CopyPluginText(description, 256, ThisImportPlugin().description);
    CopyPluginText(author, 64, kAuthor);
}

VZ_PLUG_EXPORT void VzPlug_GetFileExt(int iface, char* extension, char* filter) {
    if (iface != kImportInterface)
        return;
    CopyPluginText(extension, 16, ThisImportPlugin().extension);
    CopyPluginText(filter, 64, ThisImportPlugin().filter);
}

VZ_PLUG_EXPORT int VzPlug_Import(int iface, void* drawing, const char16_t* fileName, void (*progress)(int, int, void*),
                                 char16_t* error) {
    (void)progress;  // the imports are quick: no progress is shown
    (void)error;     // never written
    if (iface != kImportInterface || !drawing || !fileName || !fileName[0])
        return 0;
    VzEngineCalls engine;
    BindEngineCalls(engine);
    return ThisImportPlugin().import(engine, drawing, PluginHostText(fileName));
}

VZ_PLUG_EXPORT int VzPlug_Export(int, void*, const char16_t*, const void*, int, void (*)(int, int, void*), void*) {
    return 0;
}

VZ_PLUG_EXPORT int VzPlug_GetPreview(const char16_t*, void*, int) { return 0; }

VZ_PLUG_EXPORT int VzPlug_SetOption(const char16_t*, const char16_t*, int) { return 0; }

VZ_PLUG_EXPORT int VzPlug_GetOption(const char16_t*, char16_t*) { return 0; }

VZ_PLUG_EXPORT void VzPlug_DlgOptions(int, void*, unsigned char) {}

VZ_PLUG_EXPORT void VzPlug_LoadOptions(const char16_t*) {}
