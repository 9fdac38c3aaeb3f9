// Fuzz target of the surface record reader (the body of .tin files and of TIN entities in drawings): the
// input is a whole record. Whatever the bytes, reading must not crash or read past the record; a record
// that reads is searched through the grid index it brought, written back, and must read again alike.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/vz_stream.h"
#include "tin/qy_tin.h"

namespace {

bool ReadTinBytes(CQyTIN& tin, std::vector<uint8_t>& bytes) {
    VzStream s;
    if (!StreamOpenMemory(s, bytes.data(), bytes.size())) return false;
    return tin.ReadStream(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;  // a memory stream needs a block of at least one byte
    std::vector<uint8_t> input(data, data + size);
    CQyTIN tin;
    if (!ReadTinBytes(tin, input)) return 0;
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        const auto* t = static_cast<const CTinTrian*>(o);
        double z = 0;
        (void)tin.GetZAt(t->cx, t->cy, z);
    }

    VzStream counter;
    StreamOpenMemory(counter, nullptr, uint64_t{1} << 40);
    tin.WriteStream(counter);
    std::vector<uint8_t> copy(StreamClose(counter) + 1);
    VzStream out;
    StreamOpenMemory(out, copy.data(), copy.size());
    if (!tin.WriteStream(out)) return 0;  // an outline too long for the record is refused by the writer
    copy.resize(StreamClose(out));
    CQyTIN again;
    if (!ReadTinBytes(again, copy) || again.points.Count() != tin.points.Count() ||
        again.triangles.Count() != tin.triangles.Count() || again.isolines.Count() != tin.isolines.Count() ||
        again.boundaryCount != tin.boundaryCount || again.grid.count != tin.grid.count)
        __builtin_trap();
    return 0;
}
