/*
 * Hands the shared vector import the path reader, with no set-up step.
 */
#include "ai_import.h"

#include "ai_reader.h"
#include "engine_vector_sink.h"

int ImportAiFile(const VzEngineCalls& engine, void* drawing, std::u16string_view fileName) {
    return ImportVectorFile(engine, drawing, fileName, &ReadAiPaths, nullptr);
}
