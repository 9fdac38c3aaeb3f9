#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "database/qy_dib.h"
#include "foundation/utf_convert.h"
#include "service/image_library.h"

namespace picture_bench {

namespace fs = std::filesystem;

constexpr uint32_t kPhotoWidth = 6000, kPhotoHeight = 4000;  // 24 megapixels

// A photo-like 24-bit picture: smooth gradients with some texture, so JPEG packs it as it packs photos.
CQyDib Photo(uint32_t width, uint32_t height) {
    CQyDib p;
    p.Create(width, height, 24, nullptr, false);
    for (uint32_t r = 0; r < height; ++r) {
        uint8_t* row = p.Row(r);
        for (uint32_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<uint8_t>(x / 24 + ((x * r) & 7));
            row[3 * x + 1] = static_cast<uint8_t>(r / 16 + ((x ^ r) & 3));
            row[3 * x + 2] = static_cast<uint8_t>((x + r) / 40);
        }
    }
    return p;
}

VzImageLibrary& Library() {
    static VzImageLibrary library;
    if (!library.IsLoaded())
        LoadImageLibrary(library, u"");
    return library;
}

// The 24-megapixel JPEG file, written once.
const std::string& PhotoJpeg() {
    static const std::string path = [] {
        const std::string p = (fs::temp_directory_path() / ("vz_bench_photo_" + std::to_string(::getpid()) + ".jpg")).string();
        if (Library().IsLoaded())
            SaveImageFile(Photo(kPhotoWidth, kPhotoHeight), FromUtf8(p));
        return p;
    }();
    return path;
}

// Loading the photo through the engine: the library's decoding plus the copy into the picture.
void BM_LoadJpeg24MPThroughEngine(benchmark::State& state) {
    if (!Library().IsLoaded() || !fs::exists(PhotoJpeg()))
        return state.SkipWithError("the image library is not installed");
    const std::u16string path = FromUtf8(PhotoJpeg());
    for (auto _ : state) {
        CQyDib p;
        if (!LoadImageFile(p, path))
            return state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(p.Bits());
    }
}
BENCHMARK(BM_LoadJpeg24MPThroughEngine)->Unit(benchmark::kMillisecond);

// The same file through the library alone: the bound the engine's load is measured against.
void BM_LoadJpeg24MPLibraryAlone(benchmark::State& state) {
    if (!Library().IsLoaded() || !fs::exists(PhotoJpeg()))
        return state.SkipWithError("the image library is not installed");
    using LoadFn = void* (*)(int, const char*, int);
    using UnloadFn = void (*)(void*);
    const auto load = reinterpret_cast<LoadFn>(Library().Symbol("FreeImage_Load"));
    const auto unload = reinterpret_cast<UnloadFn>(Library().Symbol("FreeImage_Unload"));
    for (auto _ : state) {
        void* bitmap = load(2, PhotoJpeg().c_str(), 0);
        benchmark::DoNotOptimize(bitmap);
        unload(bitmap);
    }
}
BENCHMARK(BM_LoadJpeg24MPLibraryAlone)->Unit(benchmark::kMillisecond);

// Reading and writing every pixel of a 24-bit picture through the pixel functions.
void BM_PixelsReadWrite(benchmark::State& state) {
    CQyDib p = Photo(2000, 1000);
    for (auto _ : state) {
        for (uint32_t r = 0; r < p.Rows(); ++r)
            for (uint32_t x = 0; x < 2000; ++x) {
                uint8_t red, green, blue;
                p.GetPixel24(x, r, red, green, blue);
                p.SetPixel24(x, r, blue, red, green);
            }
        benchmark::DoNotOptimize(p.Bits());
    }
    state.SetItemsProcessed(state.iterations() * 2000 * 1000);
}
BENCHMARK(BM_PixelsReadWrite)->Unit(benchmark::kMillisecond);

// The engine's own BMP reader and writer on a 24-megapixel picture.
void BM_BmpWriteRead24MP(benchmark::State& state) {
    const CQyDib photo = Photo(kPhotoWidth, kPhotoHeight);
    const std::u16string path = FromUtf8((fs::temp_directory_path() / ("vz_bench_" + std::to_string(::getpid()) + ".bmp")).string());
    for (auto _ : state) {
        photo.WriteBmp(path);
        CQyDib read;
        read.ReadBmp(path);
        benchmark::DoNotOptimize(read.Bits());
    }
    fs::remove(ToUtf8(path));
}
BENCHMARK(BM_BmpWriteRead24MP)->Unit(benchmark::kMillisecond);

// The copy of a turned quadrilateral of a 24-megapixel photo onto a 24-megapixel picture.
void BM_CopyQuadRotated24MP(benchmark::State& state) {
    const CQyDib photo = Photo(kPhotoWidth, kPhotoHeight);
    const double a = 0.3, cx = 3000, cy = 2000, hw = 2800, hh = 1900;
    auto corner = [&](double dx, double dy) {
        return CGePoint{cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)};
    };
    for (auto _ : state) {
        CQyDib out;
        out.CopyQuad(photo, kPhotoWidth, kPhotoHeight, corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh));
        benchmark::DoNotOptimize(out.Bits());
    }
}
BENCHMARK(BM_CopyQuadRotated24MP)->Unit(benchmark::kMillisecond);

}  // namespace picture_bench
