// Fuzz target of the HP-GL/2 plot reader: the input is the bytes of a plot file (bare HP-GL/2, or a PJL or
// PCL job around it). Whatever they hold, the reader must not crash, hang or read past them, and what it
// makes must be whole (vector_fuzz_sink.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hpgl_import.h"
#include "vector_fuzz_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckingVectorSink sink;
    ReadHpglPlot(std::string_view(reinterpret_cast<const char*>(data), size), sink);
    sink.Finish();
    return 0;
}
