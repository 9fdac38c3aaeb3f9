// Small plug-ins for the plug-in host tests, built from this one file in four forms:
// - VZ_TEST_PLUGIN_IN: a reader (interface 0, kind 2, "tsi,tsj") with options, an option dialog, a version and
//   a legal notice, and an interface 1 of a kind the host does not know. Import succeeds for a file
//   beginning with "OK", adding a
//   line from (1, 2) to (3, 4) to the model space through the engine's exports, and otherwise leaves the
//   message "Not a test drawing".
// - VZ_TEST_PLUGIN_OUT: a writer (interface 0, kind 3, "tso") and an image loader (interface 1, kind 4,
//   "tsp", whose name buffer it leaves unterminated); option entry points but no option dialog. Export
//   switches the drawing's linear units to 5 through the engine (as a writer converting units might) and
//   writes "written by interface N: E entities, units U" with what it reads of the drawing through the
//   engine's exports. For a name holding "fail" it writes part of the file, leaves the message "Disk full"
//   in the caller's buffer and fails. For a name holding "nothing" it reports success without writing
//   anything, and for one holding "elsewhere" it writes the file under the name with ".moved" added and
//   reports success: writers that say they wrote a file they did not.
// - VZ_TEST_PLUGIN_NOMARK: a reader without the plug-in marker.
// - VZ_TEST_PLUGIN_NOCOUNT: a reader with the marker but without VzPlug_CountIfaces.
// Every call is recorded in TestPlug_LastCall for the tests to read. Both progress procedures' calls are
// made with the drawing, with null and with an address that is no drawing.
//
// The engine's exports are found by name at run time, as a plug-in finds them: in the engine library when
// it is loaded, else in the program (the test program exports them).

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#define PLUG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

#ifndef VZ_TEST_PLUGIN_NOMARK
__attribute__((used, section(".vizenta_plugin"))) const char kMarker[] = "VIZENTA_PLUGIN test";
#endif
#ifdef VZ_TEST_PLUGIN_IN
// The reader tells its version and legal notice; the writer tells neither.
__attribute__((used, section(".vizenta_version"))) const char kVersion[] =
    "FileVersion=2.5.0.40017\nLegalCopyright=\u00a9 2026 Essais\n";
#endif

struct LastCall {
    char entry[32] = {};
    int iface = -1;
    void* drawing = nullptr;
    char16_t fileName[260] = {};
    char16_t configFolder[260] = {};
    void* progressWindow = nullptr;
    int previewSize = -1;
    int saveFlag = -1;
};
LastCall g_last;
char16_t g_optionValue[256] = u"metres";

void Record(const char* entry, int iface, void* drawing, const char16_t* fileName) {
    std::snprintf(g_last.entry, sizeof g_last.entry, "%s", entry);
    g_last.iface = iface;
    g_last.drawing = drawing;
    size_t n = 0;
    for (; fileName && fileName[n] && n + 1 < 260; ++n)
        g_last.fileName[n] = fileName[n];
    g_last.fileName[n] = 0;
}

// An export of the engine by name; null when there is none.
void* EngineEntry(const char* name) {
    static void* const engine = ::dlopen("libVizenta64.so", RTLD_NOW | RTLD_NOLOAD);
    return ::dlsym(engine ? engine : RTLD_DEFAULT, name);
}

template <typename Fn>
Fn Engine(const char* name) {
    return reinterpret_cast<Fn>(EngineEntry(name));
}

using Handle = void*;
constexpr int kBlockKind = 10;        // vzDrwGetFirstObject: the first block is the model space
constexpr int kLinearUnitsProp = 3031;

void* ModelSpace(void* drawing) {
    const auto first = Engine<Handle (*)(Handle, int)>("vzDrwGetFirstObject");
    return first ? first(drawing, kBlockKind) : nullptr;
}

void ReportProgress(void (*progress)(int, int, void*), int stage, int value, void* drawing) {
    if (!progress)
        return;
    progress(stage, value, drawing);
    progress(stage, value, nullptr);
    progress(stage, value, &g_last);  // no drawing: must be ignored
}

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

}  // namespace

PLUG_EXPORT const void* TestPlug_LastCall() { return &g_last; }

#ifndef VZ_TEST_PLUGIN_NOCOUNT
PLUG_EXPORT int VzPlug_CountIfaces() { return 2; }
#endif

PLUG_EXPORT int VzPlug_GetIType(int iface) {
#if defined(VZ_TEST_PLUGIN_OUT)
    return iface == 0 ? 3 : 4;
#else
    return iface == 0 ? 2 : 7;
#endif
}

PLUG_EXPORT void VzPlug_GetIName(int iface, char* name, char* description, char* author) {
#if defined(VZ_TEST_PLUGIN_OUT)
    if (iface == 1) {
        // Fills the whole name buffer and leaves it unterminated.
        std::memset(name, 'N', 64);
        std::snprintf(description, 256, "Reads test pictures");
        return;
    }
#endif
    std::snprintf(name, 64, "Test interface %d", iface);
    std::snprintf(description, 256, "Reads and writes the test formats (caf\xE9)");
    std::snprintf(author, 64, "Zorvix tests");
}

PLUG_EXPORT void VzPlug_GetFileExt(int iface, char* extensions, char* filter) {
#if defined(VZ_TEST_PLUGIN_OUT)
    std::snprintf(extensions, 16, "%s", iface == 0 ? "tso" : "tsp");
    std::snprintf(filter, 64, "%s", iface == 0 ? "Test output (*.tso)|*.tso|" : "Test picture (*.tsp)|*.tsp|");
#else
    (void)iface;
    std::snprintf(extensions, 16, "tsi,tsj");
    std::snprintf(filter, 64, "Test drawing (*.tsi)|*.tsi|");
#endif
}

PLUG_EXPORT void VzPlug_LoadOptions(const char16_t* configFolder) {
    size_t n = 0;
    for (; configFolder && configFolder[n] && n + 1 < 260; ++n)
        g_last.configFolder[n] = configFolder[n];
    g_last.configFolder[n] = 0;
}

PLUG_EXPORT int VzPlug_Import(int iface, void* drawing, const char16_t* fileName,
                              void (*progress)(int, int, void*), char16_t* error) {
    Record("Import", iface, drawing, fileName);
    ReportProgress(progress, 2, 1, drawing);
    ReportProgress(progress, 3, 0, drawing);
    char head[2] = {};
    std::FILE* f = std::fopen(Narrow(fileName).c_str(), "rb");
    const bool ok = f && std::fread(head, 1, 2, f) == 2 && std::memcmp(head, "OK", 2) == 0;
    if (f)
        std::fclose(f);
    if (!ok) {
        const char16_t message[] = u"Not a test drawing";
        std::memcpy(error, message, sizeof message);
        return 0;
    }
    const auto addLine = Engine<Handle (*)(Handle, double, double, double, double)>("vzBlockAddLine");
    void* model = ModelSpace(drawing);
    return addLine && model && addLine(model, 1, 2, 3, 4) ? 1 : 0;
}

PLUG_EXPORT int VzPlug_Export(int iface, void* drawing, const char16_t* fileName, const void* preview,
                              int previewSize, void (*progress)(int, int, void*), void* callerValue) {
    (void)preview;
    Record("Export", iface, drawing, fileName);
    g_last.previewSize = previewSize;
    g_last.progressWindow = callerValue;
    ReportProgress(progress, 4, 1, drawing);
    const auto putInt = Engine<int (*)(Handle, int, int)>("vzPropPutInt");
    const auto getInt = Engine<int (*)(Handle, int)>("vzPropGetInt");
    const auto firstEnt = Engine<Handle (*)(Handle)>("vzBlockGetFirstEnt");
    const auto nextEnt = Engine<Handle (*)(Handle, Handle)>("vzBlockGetNextEnt");
    if (!putInt || !getInt || !firstEnt || !nextEnt)
        return 0;
    putInt(drawing, kLinearUnitsProp, 5);
    int entities = 0;
    void* model = ModelSpace(drawing);
    for (void* e = model ? firstEnt(model) : nullptr; e; e = nextEnt(model, e))
        ++entities;

    const std::string name = Narrow(fileName);
    if (name.find("nothing") != std::string::npos)
        return 1;
    const bool elsewhere = name.find("elsewhere") != std::string::npos;
    std::FILE* f = std::fopen((elsewhere ? name + ".moved" : name).c_str(), "wb");
    if (!f)
        return 0;
    std::fprintf(f, "written by interface %d", iface);
    if (name.find("fail") != std::string::npos) {
        std::fclose(f);
        const char16_t message[] = u"Disk full";
        if (callerValue)
            std::memcpy(callerValue, message, sizeof message);
        return 0;
    }
    std::fprintf(f, ": %d entities, units %d", entities, getInt(drawing, kLinearUnitsProp));
    std::fclose(f);
    return 1;
}

#if defined(VZ_TEST_PLUGIN_IN)
PLUG_EXPORT void VzPlug_DlgOptions(int iface, void* parent, unsigned char saveSettings) {
    Record("DlgOptions", iface, parent, nullptr);
    g_last.saveFlag = saveSettings;
}
#endif

PLUG_EXPORT int VzPlug_SetOption(const char16_t* option, const char16_t* value, int save) {
    Record("SetOption", -1, nullptr, option);
    g_last.saveFlag = save;
    size_t n = 0;
    for (; value[n] && n + 1 < 256; ++n)
        g_optionValue[n] = value[n];
    g_optionValue[n] = 0;
    return 7;
}

PLUG_EXPORT int VzPlug_GetOption(const char16_t* option, char16_t* value) {
    Record("GetOption", -1, nullptr, option);
    std::memcpy(value, g_optionValue, sizeof g_optionValue);
    return 1;
}
