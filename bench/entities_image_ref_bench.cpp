// Placed images of a 50-megapixel photo: placing one and moving, rotating, scaling and copying it (none of
// which may touch the photo's pixels), and a drawing holding the photo inside its file saved to memory and
// read back.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "entities/raster/image_ref.h"
#include "database_bench_drawing.h"

namespace entities_image_ref_bench {

constexpr uint32_t kWidth = 8660;
constexpr uint32_t kHeight = 5774;  // 50 million pixels

struct Scene {
    std::unique_ptr<VzDrawing> drawing;
    VzDbImage* image = nullptr;
};

// A drawing whose image table holds a 24-bit 50-megapixel photo (a gradient, so that it packs as a photo
// would rather than as zeros).
Scene MakeScene(bool embed) {
    Scene s;
    s.drawing = NewBenchDrawing();
    auto picture = std::make_unique<CQyDib>();
    if (!picture->Create(kWidth, kHeight, 24, nullptr, false))
        return s;
    uint8_t* bits = picture->Bits();
    for (uint32_t row = 0; row < kHeight; ++row)
        for (uint32_t i = 0; i < kWidth * 3; ++i)
            bits[size_t{row} * picture->Stride() + i] = static_cast<uint8_t>((i / 3 + row) & 0xFF);
    s.image = s.drawing->Images().AddOwnedPicture(u"Photo", std::move(picture));
    if (s.image && embed)
        s.image->SetEmbed(true);
    return s;
}

void BM_PlaceAndTransformPhoto(benchmark::State& state) {
    Scene s = MakeScene(false);
    if (!s.image) {
        state.SkipWithError("no memory for the photo");
        return;
    }
    VzDbBlock* ms = s.drawing->ModelSpace();
    for (auto _ : state) {
        VzDbImageRef* e = AddImageRefToBlock(ms, s.image, {0, 0}, 86.6, 0.0, true);
        e->Move({1.0, 2.0});
        e->Rotate({0, 0}, 0.3);
        e->Scale({0, 0}, 1.5, 1.5);
        e->Update();
        VzDbEntity* copy = e->CopyToBlock(ms);
        copy->Update();
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        ms->NoNotify = true;
        e->SetErased(true);
        copy->SetErased(true);
        ms->NoNotify = false;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaceAndTransformPhoto)->Unit(benchmark::kMicrosecond);

void BM_SaveEmbeddedPhoto(benchmark::State& state) {
    Scene s = MakeScene(true);
    if (!s.image) {
        state.SkipWithError("no memory for the photo");
        return;
    }
    const int64_t size = s.drawing->SaveToMemory(nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.drawing->SaveToMemory(bytes.data(), bytes.size()));
    state.SetBytesProcessed(state.iterations() * int64_t{s.image->GetPicture()->ImageSize()});
}
BENCHMARK(BM_SaveEmbeddedPhoto)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadEmbeddedPhoto(benchmark::State& state) {
    Scene s = MakeScene(true);
    if (!s.image) {
        state.SkipWithError("no memory for the photo");
        return;
    }
    const int64_t size = s.drawing->SaveToMemory(nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    s.drawing->SaveToMemory(bytes.data(), bytes.size());
    const size_t pixelBytes = s.image->GetPicture()->ImageSize();
    s.drawing.reset();
    for (auto _ : state) {
        auto d = NewBenchDrawing();
        benchmark::DoNotOptimize(d->LoadFromMemory(bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(pixelBytes));
}
BENCHMARK(BM_LoadEmbeddedPhoto)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace entities_image_ref_bench
