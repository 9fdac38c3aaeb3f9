// Importing a large shapefile: checking and listing the records alone, and the whole import into a fresh
// drawing (polygon rings and a point file).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/block_ops/shapefile_import.h"
#include "foundation/utf_convert.h"

namespace database_shapefile_bench {

// Appends the most significant byte first, so 1000 becomes 00 00 03 E8. A shapefile mixes byte
// orders: the file code, the lengths and the record numbers use this one, the other fields are
// little-endian. The cast to unsigned keeps the shifts free of sign bits.
void Big32(std::string& b, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (24 - 8 * i)) & 0xFF));
}
void Little32(std::string& b, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}
// Takes the bit pattern through memcpy, which avoids aliasing trouble, and writes it by shifts, so
// the bytes come out the same whatever the host's byte order.
void LittleDouble(std::string& b, double v) {
    uint64_t u = 0;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// A shapefile of `records` records: polygons of one ring of `points` points (the last repeating the
// first), or single points when `points` is 0.
std::string MakeShapefile(int32_t records, int32_t points) {
    const bool polygon = points > 0;
    std::string b;
    Big32(b, kShpFileCode);
    b.append(20, '\0');
    Big32(b, 0);  // the length, filled in below
    Little32(b, 1000);
    Little32(b, polygon ? kShpPolygon : kShpPoint);
    // Completes the 100-byte header: 4 + 20 + 4 + 4 + 4 bytes before it, then 64 for the bounding
    // ranges, left at zero.
    b.append(64, '\0');
    for (int32_t r = 0; r < records; ++r) {
        // Records stand 50 apart, 100 to a row: record 250 is centred on (2500, 100). Polygons
        // reach 20 from their centre, so neighbours do not touch.
        const double cx = (r % 100) * 50.0, cy = (r / 100) * 50.0;
        Big32(b, r + 1);
        if (!polygon) {
            // Content lengths count 16-bit words: 4 bytes of type and 16 of coordinates make 20
            // bytes, or 10 words.
            Big32(b, 10);
            Little32(b, kShpPoint);
            LittleDouble(b, cx);
            LittleDouble(b, cy);
            continue;
        }
        // 44 bytes hold the type, the box and the two counts, 4 more the start of the single ring,
        // and each point takes 16. With 101 points that is 1664 bytes, or 832 words.
        Big32(b, (44 + 4 + 16 * points) / 2);
        Little32(b, kShpPolygon);
        for (double v : {cx - 20, cy - 20, cx + 20, cy + 20})
            LittleDouble(b, v);
        Little32(b, 1);
        Little32(b, points);
        Little32(b, 0);
        for (int32_t i = 0; i < points; ++i) {
            // The last point reuses index 0, which closes the ring exactly.
            const int32_t k = i == points - 1 ? 0 : i;
            // The remainders scatter the points but keep both offsets within -20 to 20, inside the
            // box written above. Index 0 gives (cx - 18, cy - 20).
            LittleDouble(b, cx + 20.0 * (k % 2 ? 1.0 : 0.9) * ((k * 7) % 13 - 6) / 6.0);
            LittleDouble(b, cy + 20.0 * ((k * 5) % 11 - 5) / 5.0);
        }
    }
    // The file length also counts 16-bit words, header included, and goes big-endian into bytes 24
    // to 27. One point record gives 100 + 28 bytes, or 64 words.
    const int32_t words = static_cast<int32_t>(b.size() / 2);
    for (int i = 0; i < 4; ++i)
        b[24 + i] = static_cast<char>((static_cast<uint32_t>(words) >> (24 - 8 * i)) & 0xFF);
    return b;
}

std::filesystem::path WriteTemp(const std::string& bytes, const char* name) {
    const auto path = std::filesystem::temp_directory_path() / name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

void BM_IndexShapefile(benchmark::State& state) {
    const std::string file = MakeShapefile(static_cast<int32_t>(state.range(0)), 101);
    // The span only views the string's buffer, so the string has to outlive the loop.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    VzShpIndex index;
    for (auto _ : state)
        benchmark::DoNotOptimize(IndexShapefile(bytes, index));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_IndexShapefile)->Arg(10000)->Unit(benchmark::kMillisecond);

// The file is written once and read again by every iteration; making and destroying the drawing
// stays outside the timing.
void Import(benchmark::State& state, int32_t points, const char* name) {
    const std::string file = MakeShapefile(static_cast<int32_t>(state.range(0)), points);
    const auto path = WriteTemp(file, name);
    const std::u16string u16 = FromUtf8(path.string());
    size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        state.ResumeTiming();
        count = drawing->ModelSpace()->LoadShapefile(u16, nullptr);
        benchmark::DoNotOptimize(count);
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.counters["entities"] = double(count);
    std::filesystem::remove(path);
}

// 10000 rings of 100 vertices: one million vertices.
void BM_ImportPolygons(benchmark::State& state) { Import(state, 101, "vz_bench_polygons.shp"); }
BENCHMARK(BM_ImportPolygons)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportPoints(benchmark::State& state) { Import(state, 0, "vz_bench_points.shp"); }
BENCHMARK(BM_ImportPoints)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace database_shapefile_bench
