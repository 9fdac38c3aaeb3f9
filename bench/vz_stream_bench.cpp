// The binary stream under the drawing writer and reader: many small values per record, to memory and to a
// file. Each record mimics an entity's common part: an id, a type, flags, a layer id, a name and a few
// coordinates.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/utf_convert.h"
#include "foundation/vz_stream.h"

namespace vz_stream_bench {

constexpr std::u16string_view kName = u"Layer 0";

// ReadRecord takes these fields back in the same order and widths: id, 16-bit type, 32-bit flags,
// one byte, layer id, name, four doubles. A field added, dropped or widened here needs the same
// change there, or each later read starts at the wrong byte.
void WriteRecord(VzStream& s, int64_t i) {
    WriteObjectId(static_cast<uint64_t>(i + 1), s);
    const uint16_t type = 3;
    // The low eight bits keep the flags between 0 and 255 however many records are written; record
    // 300 gets 44.
    const int32_t flags = static_cast<int32_t>(i & 0xFF);
    const uint8_t visible = 1;
    StreamWrite(s, &type, sizeof type);
    StreamWrite(s, &flags, sizeof flags);
    StreamWrite(s, &visible, sizeof visible);
    WriteObjectId(7, s);
    StreamWriteString(s, kName);
    for (int k = 0; k < 4; ++k) {
        // Steps of a quarter are exact in binary; record 2 holds 2.0, 2.25, 2.5 and 2.75.
        const double v = static_cast<double>(i) + 0.25 * k;
        StreamWrite(s, &v, sizeof v);
    }
}

// Folds the id and the four coordinates into one number, so the caller has a result that depends
// on the reads. Record i gives (i + 1) + (4i + 1.5), which is 12.5 for record 2.
double ReadRecord(VzStream& s) {
    uint64_t id = 0;
    ReadObjectId(id, s);
    s.ReadUInt16();
    s.ReadInt32();
    s.ReadByte();
    uint64_t layer = 0;
    ReadObjectId(layer, s);
    char16_t name[256];
    StreamReadString(s, name, 255);
    double sum = 0;
    for (int k = 0; k < 4; ++k)
        sum += StreamReadDouble(s);
    return sum + static_cast<double>(id);
}

void WriteRecords(VzStream& s, int64_t records) {
    for (int64_t i = 0; i < records; ++i)
        WriteRecord(s, i);
}

// The sum of what ReadRecord gives for the records.
double ReadRecords(VzStream& s, int64_t records) {
    double sum = 0;
    for (int64_t i = 0; i < records; ++i)
        sum += ReadRecord(s);
    return sum;
}

// Runs the same writer over a memory stream that has no block behind it and takes the byte count
// from StreamClose. The benchmarks size their blocks and work out their throughput from this, so
// it follows any change to WriteRecord.
uint64_t MeasureRecords(int64_t records) {
    VzStream s;
    StreamOpenMemory(s, nullptr, 1);
    WriteRecords(s, records);
    return StreamClose(s);
}

// Writes the records to the file; false when the stream reports an error.
bool WriteRecordFile(const std::u16string& path, int64_t records) {
    VzStream s;
    StreamOpenWrite(s, path.c_str());
    WriteRecords(s, records);
    StreamClose(s);
    // The flag is read after closing, so an error raised by the close itself counts too.
    return !s.error;
}

std::u16string BenchFile() {
    return FromUtf8((std::filesystem::temp_directory_path() / "vz_stream_bench.vzd").string());
}

void BM_StreamWriteMemory(benchmark::State& state) {
    const int64_t records = state.range(0);
    // One byte more than the records need; the throughput below takes it off again.
    std::vector<uint8_t> block(MeasureRecords(records) + 1);
    for (auto _ : state) {
        VzStream s;
        StreamOpenMemory(s, block.data(), block.size());
        WriteRecords(s, records);
        benchmark::DoNotOptimize(StreamClose(s));
        if (s.error)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size() - 1));
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_StreamWriteMemory)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_StreamReadMemory(benchmark::State& state) {
    const int64_t records = state.range(0);
    std::vector<uint8_t> block(MeasureRecords(records) + 1);
    {
        // The inner scope ends the writing stream before the timed loop opens its own streams on
        // the block. The resize then cuts the block to the bytes written, so the readers get the
        // records and no spare byte.
        VzStream s;
        StreamOpenMemory(s, block.data(), block.size());
        WriteRecords(s, records);
        block.resize(StreamClose(s));
    }
    for (auto _ : state) {
        VzStream s;
        StreamOpenMemory(s, block.data(), block.size());
        benchmark::DoNotOptimize(ReadRecords(s, records));
        if (s.error)
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_StreamReadMemory)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_StreamWriteFile(benchmark::State& state) {
    const int64_t records = state.range(0);
    const std::u16string path = BenchFile();
    for (auto _ : state) {
        if (!WriteRecordFile(path, records))
            state.SkipWithError("write failed");
    }
    // The size comes from a memory measurement made after the loop, so it adds nothing to the
    // timed part.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(MeasureRecords(records)));
    state.SetItemsProcessed(state.iterations() * records);
    std::filesystem::remove(ToNativePath(path));
}
BENCHMARK(BM_StreamWriteFile)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_StreamReadFile(benchmark::State& state) {
    const int64_t records = state.range(0);
    const std::u16string path = BenchFile();
    // The file is written once, ahead of the loop, so that only opening, reading and closing it
    // are timed.
    WriteRecordFile(path, records);
    for (auto _ : state) {
        VzStream s;
        StreamOpenRead(s, path.c_str());
        benchmark::DoNotOptimize(ReadRecords(s, records));
        StreamClose(s);
        if (s.error)
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(MeasureRecords(records)));
    state.SetItemsProcessed(state.iterations() * records);
    std::filesystem::remove(ToNativePath(path));
}
BENCHMARK(BM_StreamReadFile)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace vz_stream_bench
