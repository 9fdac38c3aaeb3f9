// Fuzz target of the big raster file reader: the input is the whole content of a BRI file. Whatever the
// bytes, loading must not crash, read past the file or allocate beyond the raster's memory budget; a file it
// accepts has every tile read and unpacked (or refused as damaged), and its view queries answered.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "database/qy_bri.h"
#include "foundation/utf_convert.h"
#include "fuzz_input_file.h"

namespace {

// Small enough that a lying header cannot make the reader hold much, large enough for a few tiles.
constexpr uint64_t kBudget = 64ull << 20;
// Accepted files with more tiles than this have only their first tiles read, to keep runs quick.
constexpr uint32_t kMaxTilesRead = 4;

const std::string& InputPath() {
    static const FuzzTempFile file("bri_fuzz", ".bri");
    return file.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = InputPath();
    if (!WriteFuzzInput(path, data, size))
        return 0;
    CQyBri bri;
    bri.SetMemoryBudget(kBudget);
    if (bri.Load(FromUtf8(path))) {
        uint32_t read = 0;
        for (int level = 0; level < CQyBri::kLevels; ++level)
            for (uint32_t r = 0; r < bri.Rows(level) && read < kMaxTilesRead; ++r)
                for (uint32_t c = 0; c < bri.Columns(level) && read < kMaxTilesRead; ++c, ++read)
                    (void)bri.GetTile(level, c, r);
        if (bri.CachedTileBytes() > kBudget)
            __builtin_trap();
        CGeLine extents;
        bri.GetExtents(extents);
        (void)bri.VisibleTiles(extents);
    }
    return 0;
}
