// Fuzz target of the whole DXF import and export: the input is the bytes of a DXF file. It is read into a
// drawing of the engine library (loaded and started once, as the program does) by the DXF plug-in's import,
// and the drawing that import made is written as a DXF file by the plug-in's export, which the import reads
// again. Whatever the bytes hold, neither side may crash, hang, leak or read past what it was given; a
// drawing the import made must export, and what the export wrote must import. An import that succeeds
// must hold the entities the file gives its model space: a damaged file (lines lost, repeated or cut) is
// refused or read in part, never taken for a drawing with an empty model.

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dxf_export_report.h"
#include "dxf_groups.h"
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

// The lines of a text, each without its line end (a CR before the LF dropped).
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string_view Trimmed(std::string_view line) {
    const size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// Whether a line is the code `code` between blanks, as writers pad codes.
bool IsCodeLine(std::string_view line, std::string_view code) { return Trimmed(line) == code; }

// Whether a line is a number (digits between blanks): never the name of a record or entity.
bool IsNumberLine(std::string_view line) {
    const std::string_view t = Trimmed(line);
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsModelSpaceName(std::string_view name) {
    constexpr std::string_view kName = "*MODEL_SPACE";
    if (name.size() != kName.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] != kName[i] && !(name[i] >= 'a' && name[i] <= 'z' && name[i] - 'a' + 'A' == kName[i]))
            return false;
    return true;
}

// Whether the text holds an entity that a reading of the file puts in its model space: a POINT or a LINE in
// an ENTITIES section, before the file's end, whose owner (code 330), when it names one, is the model space.
// The text is taken by its lines alone: a line "0" before a line that is no number is a group of code 0
// wherever it stands (a value "0" stands before a code, and codes are numbers), so that a file whose pairs
// of code and value lines a lost or repeated line shifted still shows what it holds. An owner is the model
// space when its handle is written once after a code 5, right after the name of a BLOCK_RECORD whose last
// name is *Model_Space: no other block can take that handle (those the import gives are above every
// handle of the file), and an owner no block has leaves the entity in the model space. This reading shares
// nothing with the import's but the reading of a handle's digits.
bool HoldsModelEntities(std::string_view text) {
    const std::vector<std::string_view> lines = LinesOf(text);
    auto starts = [&](size_t i) {
        return i + 1 < lines.size() && IsCodeLine(lines[i], "0") && !IsNumberLine(lines[i + 1]);
    };
    size_t end = lines.size();
    for (size_t i = 0; i < end; ++i)
        if (starts(i) && lines[i + 1] == "EOF")
            end = i;
    std::unordered_map<uint64_t, int> handles;  // how often each is written after a line "5"
    for (size_t i = 0; i + 1 < end; ++i)
        if (IsCodeLine(lines[i], "5"))
            ++handles[DxfTextToHandle(lines[i + 1])];
    std::unordered_set<uint64_t> model;
    for (size_t i = 0; i + 3 < end; ++i) {
        if (!starts(i) || lines[i + 1] != "BLOCK_RECORD" || !IsCodeLine(lines[i + 2], "5"))
            continue;
        std::string_view name;  // the last one counts
        for (size_t k = i + 2; k + 1 < end && !starts(k); ++k)
            if (IsCodeLine(lines[k], "2"))
                name = lines[k + 1];
        if (IsModelSpaceName(name))
            model.insert(DxfTextToHandle(lines[i + 3]));
    }
    auto inModelSpace = [&](uint64_t owner) {
        return owner != 0 && owner != UINT64_MAX && model.count(owner) && handles[owner] == 1;
    };
    bool inEntities = false;
    for (size_t i = 0; i < end; ++i) {
        if (!starts(i))
            continue;
        const std::string_view name = lines[i + 1];
        if (!inEntities) {
            inEntities = name == "SECTION" && i + 3 < end && IsCodeLine(lines[i + 2], "2") && lines[i + 3] == "ENTITIES";
        } else if (name == "ENDSEC") {
            inEntities = false;
        } else if (name == "POINT" || name == "LINE") {
            bool owned = true;
            for (size_t k = i + 2; k + 1 < end && !starts(k); ++k)
                if (IsCodeLine(lines[k], "330"))
                    owned = owned && inModelSpace(DxfTextToHandle(lines[k + 1]));
            if (owned)
                return true;
        }
    }
    return false;
}

// Whether the drawing's model space holds an entity.
bool ModelHoldsEntities(const Engine& engine, Handle drawing) {
    Handle model = engine.calls.propGetHandle(drawing, vzapi::VZ_PROP_DRW_BLOCK_MODEL);
    return model && engine.calls.blockGetFirstEnt(model);
}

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
        if (!ModelHoldsEntities(engine, drawing) &&
            HoldsModelEntities(std::string_view(reinterpret_cast<const char*>(data), size)))
            std::abort();  // an empty drawing taken for the file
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
