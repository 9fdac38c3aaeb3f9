#include "entities/raster/ecw_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/regular_file.h"
#include "foundation/utf_convert.h"

namespace {

VzEcwEntryPoints g_entries;
bool g_available = false;
// The views opened through the installed entry points. Only these are handed to the library: a view kept by
// an image across an unload (or a reload of another library) is refused instead of reaching freed memory.
std::unordered_set<void*> g_openViews;

bool IsOpenView(void* view) { return g_available && view && g_openViews.count(view) != 0; }

// At most this many bytes of a name are looked at: a name without a terminator never leads the read on.
constexpr size_t kMaxNameBytes = 256;

std::u16string NameOf(const char* text) {
    if (!text)
        return {};
    const size_t length = ::strnlen(text, kMaxNameBytes);
    const std::u16string wide = FromUtf8(std::string_view(text, length));
    return std::u16string(CutText(wide, VzEcwFileInfo::kMaxName));
}

}  // namespace

void SetEcwReaderEntryPoints(const VzEcwEntryPoints& entries) {
    ClearEcwReaderEntryPoints();
    g_entries = entries;
    g_available = entries.open && entries.close && entries.info && entries.setView && entries.readLine;
    if (!g_available)
        g_entries = VzEcwEntryPoints{};
}

void ClearEcwReaderEntryPoints() {
    // The library is still loaded here: the views still open are closed before it goes.
    if (g_available)
        for (void* view : g_openViews)
            g_entries.close(view, 0);
    g_openViews.clear();
    g_entries = VzEcwEntryPoints{};
    g_available = false;
}

bool IsEcwReaderAvailable() { return g_available; }

void* OpenEcwView(std::u16string_view fileName) {
    if (!g_available || fileName.empty())
        return nullptr;
    const std::u16string name(UpToTerminator(fileName));  // the library reads up to a terminator
    // The library opens the file itself: a pipe, a device or a folder of that name never reaches it.
    if (IsNonRegularFile(name))
        return nullptr;
    void* view = nullptr;
    if (g_entries.open(name.c_str(), &view, nullptr) != 0 || !view)
        return nullptr;
    g_openViews.insert(view);
    return view;
}

void CloseEcwView(void* view) {
    if (IsOpenView(view)) {
        g_openViews.erase(view);
        g_entries.close(view, 0);
    }
}

bool GetEcwFileInfo(void* view, VzEcwFileInfo& out) {
    if (!IsOpenView(view))
        return false;
    const VzEcwFileInfoRecord* info = nullptr;
    if (g_entries.info(view, &info) != 0 || !info)
        return false;
    out.width = info->width;
    out.height = info->height;
    out.bands = info->bands;
    out.compressionRate = info->compressionRate;
    out.cellUnits = info->cellUnits;
    out.cellIncrementX = info->cellIncrementX;
    out.cellIncrementY = info->cellIncrementY;
    out.originX = info->originX;
    out.originY = info->originY;
    out.datum = NameOf(info->datum);
    out.projection = NameOf(info->projection);
    return true;
}

bool ReadEcwRegion(void* view, const VzEcwRegion& region, size_t rowBytes, uint8_t* buffer, size_t bufferSize,
                   uint32_t& outWidth, uint32_t& outHeight) {
    outWidth = outHeight = 0;
    if (!IsOpenView(view) || !buffer)
        return false;
    VzEcwFileInfo info;
    if (!GetEcwFileInfo(view, info) || info.bands == 0)
        return false;
    // The region must lie in the file: the library is never asked for cells it does not have.
    if (region.c0 > region.c1 || region.r0 > region.r1 || region.c1 >= info.width || region.r1 >= info.height)
        return false;
    const uint64_t w = std::min<uint64_t>(uint64_t(region.c1) - region.c0 + 1, region.width);
    const uint64_t h = std::min<uint64_t>(uint64_t(region.r1) - region.r0 + 1, region.height);
    if (w == 0 || h == 0)
        return false;
    // The library writes w pixels of 3 bytes per line; each line's row and all h rows must fit.
    if (rowBytes < 3 * w || h > bufferSize / rowBytes)
        return false;

    std::vector<uint32_t> bands(info.bands);
    for (uint32_t i = 0; i < info.bands; ++i)
        bands[i] = i;
    if (g_entries.setView(view, info.bands, bands.data(), region.c0, region.r0, region.c1, region.r1,
                          static_cast<uint32_t>(w), static_cast<uint32_t>(h)) != 0)
        return false;
    std::vector<uint8_t> line(rowBytes + 8);
    for (uint64_t i = 0; i < h; ++i) {
        if (g_entries.readLine(view, line.data()) != 0)
            return false;
        std::memcpy(buffer + (h - 1 - i) * rowBytes, line.data(), rowBytes);
    }
    outWidth = static_cast<uint32_t>(w);
    outHeight = static_cast<uint32_t>(h);
    return true;
}
