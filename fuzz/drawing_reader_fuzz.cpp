// Fuzz target of the drawing reader: the input is a memory image of a drawing, read as the engine reads
// memory images (8-byte ids) or, when its first byte is odd, the rest of it as a drawing file (ids by
// version). Whatever the bytes, the reader must not crash or read past them, and a drawing it accepts must
// save, read back and save the same image again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "database/drawing.h"
#include "entities/block_ops/entity_kinds.h"
#include "foundation/vz_stream.h"

namespace {

// What an accepted drawing must allow: every image the writer makes of it reads back, and the drawing read
// from it, saved without a change, writes that same image again.
// ZORVIX_FUZZ_NO_REOPEN in the environment leaves this check out (crashes and sanitizer reports only).
void CheckSavesAndReopens(const VzDrawing& drawing) {
    if (std::getenv("ZORVIX_FUZZ_NO_REOPEN"))
        return;
    const int64_t size = drawing.SaveToMemory(nullptr, 0);
    if (size == 0)
        return;  // holds a record the writer cannot write: nothing is saved
    std::vector<uint8_t> image(static_cast<size_t>(size));
    if (drawing.SaveToMemory(image.data(), image.size()) != size)
        std::abort();
    VzDrawing again;
    again.ResetToDefaults();
    if (!again.LoadFromMemory(image.data(), static_cast<size_t>(size - 8)))
        std::abort();
    std::vector<uint8_t> second(static_cast<size_t>(size));
    if (again.SaveToMemory(second.data(), second.size()) != size || second != image)
        std::abort();
}

}  // namespace

// The reader builds every entity kind, as in the engine: the kinds are registered before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterEntityKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    if (size > 0 && (data[0] & 1) != 0) {
        // A drawing file: object ids by version, as files of old versions hold them.
        std::vector<uint8_t> bytes(data + 1, data + size);
        if (bytes.empty())
            return 0;
        VzStream s;
        StreamOpenMemory(s, bytes.data(), bytes.size());
        s.idsByVersion = true;
        drawing.Clear(true);
        if (drawing.Read(s, nullptr, false) && drawing.PostLoad(nullptr))
            CheckSavesAndReopens(drawing);
        return 0;
    }
    if (drawing.LoadFromMemory(data, size))
        CheckSavesAndReopens(drawing);
    return 0;
}
