// A stand-in for the ECW reader library: the engine's five entry points over files of a made-up form, the
// text "STANDIN <width> <height> <bands>". Such a file is a picture whose cell (c, r) has blue c % 256,
// green r % 256 and red (c + r) % 256, with its upper-left corner at (100, 200) and cells of 0.5 x 0.5
// (rows going down). Built as libNCSEcw.so for the tests of the ECW binding.
//
// The entry points have exactly the types the engine calls them through (entities/raster/ecw_reader.h): a
// call through a pointer of another function type, even one differing only in the name of a record type,
// is undefined behaviour, which the sanitizer build reports.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "entities/raster/ecw_reader.h"

#define STAND_IN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct View {
    VzEcwFileInfoRecord info{};
    uint32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0, w = 0, h = 0, line = 0;
    bool set = false;
};

std::string NarrowPath(const char16_t* name) {
    std::string out;
    for (; *name; ++name)
        out.push_back(static_cast<char>(*name));  // the tests use ASCII paths
    return out;
}

bool ReadNumber(const char*& p, const char* end, uint32_t& value) {
    while (p < end && *p == ' ')
        ++p;
    const auto [next, ec] = std::from_chars(p, end, value);
    p = next;
    return ec == std::errc();
}

}  // namespace

STAND_IN_EXPORT int32_t NCSOpenFileViewW(const char16_t* name, void** view, void* callback) {
    if (!name || !view || callback)
        return 1;
    std::FILE* f = std::fopen(NarrowPath(name).c_str(), "rb");
    if (!f)
        return 2;
    char text[64] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    const std::string_view s(text, n);
    if (s.substr(0, 8) != "STANDIN ")
        return 3;
    const char* p = text + 8;
    uint32_t w = 0, h = 0, bands = 0;
    if (!ReadNumber(p, text + n, w) || !ReadNumber(p, text + n, h) || !ReadNumber(p, text + n, bands) || !w || !h ||
        !bands)
        return 3;
    auto* v = new View;
    v->info =
        VzEcwFileInfoRecord{w, h, static_cast<uint16_t>(bands), 12, 1, 0.5, -0.5, 100.0, 200.0, "RAW", "LOCAL"};
    *view = v;
    return 0;
}

STAND_IN_EXPORT int32_t NCSCloseFileViewEx(void* view, int32_t) {
    delete static_cast<View*>(view);
    return 0;
}

STAND_IN_EXPORT int32_t NCSGetViewFileInfo(void* view, const VzEcwFileInfoRecord** info) {
    if (!view || !info)
        return 1;
    *info = &static_cast<View*>(view)->info;
    return 0;
}

STAND_IN_EXPORT int32_t NCSSetFileView(void* view, uint32_t bandCount, const uint32_t* bands, uint32_t left,
                                       uint32_t top, uint32_t right, uint32_t bottom, uint32_t width,
                                       uint32_t height) {
    auto* v = static_cast<View*>(view);
    if (!v || bandCount != v->info.bands || !bands || right < left || bottom < top || right >= v->info.width ||
        bottom >= v->info.height || width == 0 || height == 0 || width > right - left + 1 ||
        height > bottom - top + 1)
        return 1;
    for (uint32_t i = 0; i < bandCount; ++i)
        if (bands[i] != i)
            return 1;
    v->c0 = left, v->r0 = top, v->c1 = right, v->r1 = bottom, v->w = width, v->h = height, v->line = 0;
    v->set = true;
    return 0;
}

STAND_IN_EXPORT int32_t NCSReadViewLineBGR(void* view, uint8_t* line) {
    auto* v = static_cast<View*>(view);
    if (!v || !v->set || v->line >= v->h)
        return 1;
    const uint32_t r = v->r0 + static_cast<uint32_t>(uint64_t(v->line) * (v->r1 - v->r0 + 1) / v->h);
    for (uint32_t i = 0; i < v->w; ++i) {
        const uint32_t c = v->c0 + static_cast<uint32_t>(uint64_t(i) * (v->c1 - v->c0 + 1) / v->w);
        line[3 * i] = static_cast<uint8_t>(c);
        line[3 * i + 1] = static_cast<uint8_t>(r);
        line[3 * i + 2] = static_cast<uint8_t>(c + r);
    }
    ++v->line;
    return 0;
}

static_assert(std::is_same_v<decltype(&NCSOpenFileViewW), VzEcwOpenFn>);
static_assert(std::is_same_v<decltype(&NCSCloseFileViewEx), VzEcwCloseFn>);
static_assert(std::is_same_v<decltype(&NCSGetViewFileInfo), VzEcwInfoFn>);
static_assert(std::is_same_v<decltype(&NCSSetFileView), VzEcwSetViewFn>);
static_assert(std::is_same_v<decltype(&NCSReadViewLineBGR), VzEcwReadLineFn>);
