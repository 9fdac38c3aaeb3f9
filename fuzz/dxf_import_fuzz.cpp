// Fuzz target of the whole DXF import and export: the input is the bytes of a DXF file. It is read into a
// drawing of the engine library (loaded and started once, as the program does) by the DXF plug-in's import,
// and the drawing that import made is written as a DXF file by the plug-in's export, which the import reads
// again. Whatever the bytes hold, neither side may crash, hang, leak or read past what it was given; a
// drawing the import made must export, and what the export wrote must import.

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "dxf_export_report.h"
#include "dxf_import.h"
#include "dxf_options.h"
#include "dxf_writer.h"
#include "engine_calls.h"
#include "foundation/utf_convert.h"
#include "fuzz_input_file.h"

namespace {

using Handle = void*;

// The largest export read back (bytes).
constexpr uintmax_t kMaxReadBack = 4u << 20;

// The engine library's exports this target calls itself; the import and export reach the rest through
// the plug-in's own binding (BindEngineCalls).
struct Engine {
    int (*initialize)() = nullptr;
    int (*uninitialize)(int save) = nullptr;
    Handle (*createDrawing)() = nullptr;
    int (*deleteDrawing)(Handle drawing) = nullptr;
    VzEngineCalls calls;
};

template <typename Fn>
void Bind(void* library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(::dlsym(library, name));
    if (!fn)
        std::abort();
}

// The process's scratch folder: the input file, the export and the engine's settings folder.
FuzzTempFolder& Scratch() {
    static FuzzTempFolder folder("dxf_import");
    return folder;
}

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

// Matches the start, so that the engine frees what it keeps for its run before the leak check at exit.
void StopEngine() { TheEngine().uninitialize(0); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The engine keeps its settings under XDG_CONFIG_HOME: never the user's own.
    const std::string config = Scratch().File("config");
    std::filesystem::create_directory(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    void* library = ::dlopen(VZ_FUZZ_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        std::abort();
    Engine& engine = TheEngine();
    Bind(library, "vzInitialize", engine.initialize);
    Bind(library, "vzUninitialize", engine.uninitialize);
    Bind(library, "vzCreateDrawing", engine.createDrawing);
    Bind(library, "vzDeleteDrawing", engine.deleteDrawing);
    if (!engine.initialize() || !BindEngineCalls(engine.calls) || !engine.calls.Complete() ||
        !engine.calls.ImportComplete())
        std::abort();
    std::atexit(StopEngine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Engine& engine = TheEngine();
    static const std::string input = Scratch().File("input.dxf");
    static const std::u16string inputPath = FromUtf8(input);
    static const std::string exportFile = Scratch().File("export.dxf");
    static const std::u16string exportPath = FromUtf8(exportFile);
    if (!WriteFuzzInput(input, data, size))
        return 0;
    Handle drawing = engine.createDrawing();
    if (!drawing)
        std::abort();
    if (ImportDxfFile(engine.calls, drawing, inputPath, DxfImportSettings{})) {
        DxfExportReport report;
        if (!ExportDxfFile(engine.calls, drawing, exportPath, DxfState().precision, &report))
            std::abort();
        volatile size_t sink = report.Text().size();
        (void)sink;
        // A few hundred bytes can make a hatch of a million lines, which the export writes one by one: such
        // an export is not read back, so that an input stays within seconds under the sanitizers.
        std::error_code ec;
        const uintmax_t written = std::filesystem::file_size(exportFile, ec);
        if (ec)
            std::abort();
        if (written <= kMaxReadBack && !ImportDxfFile(engine.calls, drawing, exportPath, DxfImportSettings{}))
            std::abort();
    }
    engine.deleteDrawing(drawing);
    return 0;
}
