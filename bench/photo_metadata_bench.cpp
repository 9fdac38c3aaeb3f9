// Reading a photo's camera metadata through the program's image library binding: the header and the tags
// only, compared with a full decode of the same 50-megapixel JPEG (what reading the tags cost before).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cadlink/freeimage.h"

namespace photo_metadata_bench {

namespace fs = std::filesystem;

constexpr int kWidth = 8660, kHeight = 5774;  // 50 megapixels

// The test photo: written once, with EXIF and GPS tags; empty when the library is missing.
const std::string& Photo() {
    static const std::string path = [] {
        const fs::path file = fs::temp_directory_path() / "vz_photo_metadata_bench.jpg";
        if (!FreeImage.CanLoad())
            return std::string();
        FIBITMAP* dib = FreeImage.Allocate(kWidth, kHeight, 24, 0, 0, 0);
        if (dib == nullptr)
            return std::string();
        const unsigned pitch = FreeImage.GetPitch(dib);
        uint8_t* bits = FreeImage.GetBits(dib);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = bits + size_t(y) * pitch + size_t(x) * 3;
                p[0] = uint8_t(x / 34 + ((x * y) & 7));
                p[1] = uint8_t(y / 23 + ((x ^ y) & 3));
                p[2] = uint8_t((x + y) / 56);
            }
        const bool saved = FreeImage.Save(FIF_JPEG, dib, file.c_str(), 0);
        FreeImage.Unload(dib);
        if (!saved)
            return std::string();
        const std::string tag = "/usr/bin/exiftool -q -overwrite_original -Make=Canon -Model=R5 -FocalLength=24 "
                                "-GPSLatitude=48.85 -GPSLatitudeRef=N -GPSLongitude=2.29 -GPSLongitudeRef=E '" +
                                file.string() + "'";
        if (std::system(tag.c_str()) != 0)
            return std::string();
        return file.string();
    }();
    return path;
}

void ReadTags(FIBITMAP* dib, benchmark::State& state) {
    static const struct {
        FREE_IMAGE_MDMODEL model;
        const char* key;
    } kTags[] = {{FIMD_EXIF_MAIN, "Make"}, {FIMD_EXIF_MAIN, "DateTime"}, {FIMD_EXIF_MAIN, "Model"},
                 {FIMD_EXIF_MAKERNOTE, "InternalSerialNumber"}, {FIMD_EXIF_EXIF, "FocalLength"},
                 {FIMD_EXIF_EXIF, "FocalLengthIn35mmFilm"}, {FIMD_EXIF_EXIF, "ExposureTime"},
                 {FIMD_EXIF_GPS, "GPSLongitude"}, {FIMD_EXIF_GPS, "GPSLatitude"},
                 {FIMD_EXIF_GPS, "GPSLongitudeRef"}, {FIMD_EXIF_GPS, "GPSLatitudeRef"}};
    for (const auto& t : kTags) {
        FITAG* tag = nullptr;
        if (FreeImage.GetMetadata(t.model, dib, t.key, &tag))
            benchmark::DoNotOptimize(FreeImage.TagToString(t.model, tag, nullptr));
    }
    (void)state;
}

void Read(benchmark::State& state, int flags) {
    const std::string& file = Photo();
    if (file.empty()) {
        state.SkipWithError("the image library is missing or could not write the photo");
        return;
    }
    for (auto _ : state) {
        const FREE_IMAGE_FORMAT format = FreeImage.GetFileType(file.c_str(), 0);
        FIBITMAP* dib = FreeImage.Load(format, file.c_str(), flags);
        ReadTags(dib, state);
        FreeImage.Unload(dib);
    }
}

// What the photo record does for its summary: header and tags, no pixels.
void BM_PhotoMetadataHeaderOnly(benchmark::State& state) { Read(state, FIF_LOAD_NOPIXELS); }
BENCHMARK(BM_PhotoMetadataHeaderOnly)->Unit(benchmark::kMillisecond);

// The same tags with the whole photo decoded.
void BM_PhotoMetadataFullDecode(benchmark::State& state) { Read(state, 0); }
BENCHMARK(BM_PhotoMetadataFullDecode)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace photo_metadata_bench
