// Fuzz target of the Illustrator path reader: the input is the bytes of an Illustrator file. Whatever
// they hold, the reader must not crash, hang or read past them, and what it makes must be whole
// (vector_fuzz_sink.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ai_reader.h"
#include "vector_fuzz_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckingVectorSink sink;
    ReadAiPaths(std::string_view(reinterpret_cast<const char*>(data), size), sink);
    sink.Finish();
    return 0;
}
