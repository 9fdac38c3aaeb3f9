#include "ai_import.h"

#include <string>

#include "ai_reader.h"
#include "engine_vector_sink.h"
#include "import_file.h"

int ImportAiFile(const VzEngineCalls& engine, void* drawing, std::u16string_view fileName) {
    if (!drawing || !VectorImportCallsFound(engine))
        return 0;
    const std::optional<std::string> bytes = ReadImportFile(fileName);
    if (!bytes)
        return 0;
    const std::u16string name(fileName);
    if (!engine.drwNew(drawing, name.c_str(), nullptr))
        return 0;
    EngineVectorSink sink(engine, drawing);
    ReadAiPaths(*bytes, sink);
    return 1;
}
