#include "service/image_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "database/image_table.h"
#include "database/qy_dib.h"
#include "database/qy_dib_hooks.h"
#include "foundation/memory_left.h"
#include "foundation/path_text.h"
#include "foundation/regular_file.h"
#include "foundation/safe_file.h"
#include "foundation/utf_convert.h"
#include "service/engine_folders.h"

namespace {

// The library's types as its entry points take them (plain C, 32-bit BOOL, opaque bitmaps).
struct FIBITMAP;
using LibBool = int32_t;
struct LibInfoHeader {  // the Windows info header layout the library hands out
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t imageSize;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t colorsUsed;
    uint32_t colorsImportant;
};

// Format numbers of the library.
enum : int { kFifUnknown = -1, kFifBmp = 0, kFifJpeg = 2, kFifPng = 13, kFifTiff = 18, kFifGif = 25 };
constexpr int kWuQuantizer = 0;

// The library the hooks lead to while it is loaded.
const VzImageLibrary* g_active = nullptr;

// An entry point looked up at the moment of the call; null (the unbound answer) when the library is not
// loaded or lacks the name.
template <class Fn>
Fn Entry(const char* name) {
    return g_active ? reinterpret_cast<Fn>(g_active->Symbol(name)) : nullptr;
}

// Calls an entry point, or gives the unbound answer.
template <class R, class... Args>
R Call(const char* name, R unbound, Args... args) {
    const auto fn = Entry<R (*)(Args...)>(name);
    return fn ? fn(args...) : unbound;
}

void Unload(FIBITMAP* bitmap) {
    if (bitmap)
        if (const auto fn = Entry<void (*)(FIBITMAP*)>("FreeImage_Unload"))
            fn(bitmap);
}

// Releases a library bitmap when it goes.
struct LibBitmap {
    FIBITMAP* p = nullptr;
    explicit LibBitmap(FIBITMAP* bitmap) : p(bitmap) {}
    LibBitmap(const LibBitmap&) = delete;
    LibBitmap& operator=(const LibBitmap&) = delete;
    ~LibBitmap() { Unload(p); }
    void Reset(FIBITMAP* bitmap) {
        if (bitmap != p)
            Unload(p);
        p = bitmap;
    }
};

const LibInfoHeader* InfoOf(FIBITMAP* b) { return Call<const LibInfoHeader*>("FreeImage_GetInfoHeader", nullptr, b); }
uint8_t* BitsOf(FIBITMAP* b) { return Call<uint8_t*>("FreeImage_GetBits", nullptr, b); }
uint8_t* PaletteOf(FIBITMAP* b) { return Call<uint8_t*>("FreeImage_GetPalette", nullptr, b); }
uint32_t PitchOf(FIBITMAP* b) { return Call<uint32_t>("FreeImage_GetPitch", 0u, b); }

// The picture's header for a library bitmap's (height negative for rows stored top row first).
VzBitmapInfoHeader PictureHeaderOf(const LibInfoHeader& lib, int32_t height) {
    VzBitmapInfoHeader info;
    info.width = lib.width;
    info.height = height;
    info.planes = 1;
    info.bitCount = lib.bitCount;
    info.xPelsPerMeter = lib.xPelsPerMeter;
    info.yPelsPerMeter = lib.yPelsPerMeter;
    info.colorsImportant = lib.colorsImportant;
    return info;
}

// The palette entries a library bitmap holds: those its depth has, fewer when it says it uses fewer.
uint32_t PaletteEntriesOf(const LibInfoHeader& lib) {
    const uint32_t entries = CQyDib::PaletteEntriesOf(lib.bitCount);
    return entries != 0 && lib.colorsUsed != 0 && lib.colorsUsed < entries ? lib.colorsUsed : entries;
}

bool IsPictureDepth(uint32_t depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// A library bitmap of the picture: its palette, its rows bottom row first (`bottomUp`) or as stored. A
// 32-bit picture without any alpha (every alpha byte 0, as pictures are created) is handed over opaque, as
// the BMP reader reads such pixels, rather than wholly transparent.
FIBITMAP* ToLibraryBitmap(const CQyDib& picture, bool bottomUp) {
    if (!picture.IsValid() || !IsPictureDepth(picture.BitCount()))
        return nullptr;
    FIBITMAP* bitmap = Call<FIBITMAP*>("FreeImage_Allocate", nullptr, static_cast<int>(picture.Width()),
                                       static_cast<int>(picture.Rows()), static_cast<int>(picture.BitCount()), 0u,
                                       0u, 0u);
    uint8_t* bits = bitmap ? BitsOf(bitmap) : nullptr;
    const uint32_t pitch = bitmap ? PitchOf(bitmap) : 0;
    if (!bits || pitch < picture.Stride()) {
        Unload(bitmap);
        return nullptr;
    }
    const bool reverse = bottomUp && picture.IsTopDown();
    for (uint32_t r = 0; r < picture.Rows(); ++r)
        std::memcpy(bits + size_t{r} * pitch, picture.Row(reverse ? picture.Rows() - 1 - r : r), picture.Stride());
    if (const uint32_t entries = CQyDib::PaletteEntriesOf(picture.BitCount()))
        if (uint8_t* pal = PaletteOf(bitmap))
            std::memcpy(pal, picture.palette.data(), size_t{entries} * 4);
    // The picture's resolution goes with it, so that files the library writes keep it.
    using SetDots = void (*)(FIBITMAP*, unsigned);
    if (auto setX = Entry<SetDots>("FreeImage_SetDotsPerMeterX"); setX && picture.header.xPelsPerMeter > 0)
        setX(bitmap, static_cast<unsigned>(picture.header.xPelsPerMeter));
    if (auto setY = Entry<SetDots>("FreeImage_SetDotsPerMeterY"); setY && picture.header.yPelsPerMeter > 0)
        setY(bitmap, static_cast<unsigned>(picture.header.yPelsPerMeter));
    if (picture.BitCount() == 32) {
        bool anyAlpha = false;
        for (uint32_t r = 0; r < picture.Rows() && !anyAlpha; ++r) {
            const uint8_t* p = picture.Row(r);
            for (int32_t x = 0; x < picture.Width() && !anyAlpha; ++x)
                anyAlpha = p[4 * x + 3] != 0;
        }
        if (!anyAlpha)
            for (uint32_t r = 0; r < picture.Rows(); ++r)
                for (int32_t x = 0; x < picture.Width(); ++x)
                    bits[size_t{r} * pitch + 4 * size_t(x) + 3] = 255;
    }
    return bitmap;
}

// The picture of a library bitmap, rows in the library's order (bottom-up) unless `topDown`. The
// library's own bit count and palette are taken, so a result the library gave in another depth is read as
// what it is.
bool FromLibraryBitmap(CQyDib& picture, FIBITMAP* bitmap, bool topDown) {
    picture.Clear();
    const LibInfoHeader* libInfo = bitmap ? InfoOf(bitmap) : nullptr;
    const uint8_t* bits = bitmap ? BitsOf(bitmap) : nullptr;
    if (!libInfo || !bits || !IsPictureDepth(libInfo->bitCount) || libInfo->width <= 0 || libInfo->height == 0 ||
        libInfo->height == INT32_MIN)
        return false;
    const uint32_t rows = static_cast<uint32_t>(libInfo->height < 0 ? -int64_t{libInfo->height} : libInfo->height);
    const uint64_t stride = CQyDib::RowStride(static_cast<uint64_t>(libInfo->width), libInfo->bitCount);
    const uint32_t pitch = PitchOf(bitmap);
    if (stride * rows < 4 || stride * rows > CQyDib::kMaxImageSize || pitch < stride)
        return false;
    const int32_t height = static_cast<int32_t>(rows);
    const VzBitmapInfoHeader info = PictureHeaderOf(*libInfo, topDown ? -height : height);
    const uint32_t entries = PaletteEntriesOf(*libInfo);
    const uint8_t* pal = entries ? PaletteOf(bitmap) : nullptr;
    if (!picture.TakePixels(info, pal, pal ? entries : 0, pitch == stride && !topDown ? bits : nullptr, rows,
                            static_cast<uint32_t>(stride)))
        return false;
    if (pitch != stride || topDown)
        for (uint32_t r = 0; r < rows; ++r)
            std::memcpy(picture.Row(topDown ? rows - 1 - r : r), bits + size_t{r} * pitch, stride);
    return true;
}

// ---- reading a file through the library without a second copy of its pixels ----

// The library's file access callbacks (its FreeImageIO) and its message callback.
using ReadFn = unsigned (*)(void* buffer, unsigned size, unsigned count, void* handle);
using SeekFn = int (*)(void* handle, long offset, int origin);
using TellFn = long (*)(void* handle);
struct LibraryIO {
    ReadFn read;
    ReadFn write;
    SeekFn seek;
    TellFn tell;
};

// The library's load flag that reads a file's header and metadata only.
constexpr int kLoadNoPixels = 0x8000;
// The library's kinds of bitmap: the standard one, then one-channel and several-channel kinds of other
// sample types (16- and 32-bit integers, floating point, complex numbers).
enum : int {
    kTypeBitmap = 1,
    kTypeUint16 = 2,
    kTypeComplex = 8,
    kTypeRgb16 = 9,
    kTypeRgba16 = 10,
    kTypeRgbFloat = 11,
    kTypeRgbaFloat = 12,
};

// Messages the library gives while it reads one file longer than this are cut.
constexpr size_t kMaxLibraryMessageChars = 300;

// One file being read by the library: where its reads have got to (for the progress, which the caller
// follows while the library decodes on a thread of its own), whether it wanted bytes past the end, and
// what the library said meanwhile.
struct LibraryRead {
    std::FILE* file = nullptr;
    uint64_t size = 0;
    std::atomic<uint64_t> position{0};
    bool pastEnd = false;
    uint32_t messages = 0;
    std::string firstMessage;

    LibraryRead() = default;
    LibraryRead(const LibraryRead&) = delete;
    LibraryRead& operator=(const LibraryRead&) = delete;
    ~LibraryRead() {
        if (file)
            std::fclose(file);
    }
    bool Open(const std::string& name) {
        file = OpenRegularFileStreamNative(name);
        if (!file)
            return false;
        struct stat st {};
        if (::fstat(::fileno(file), &st) != 0)
            return false;
        size = static_cast<uint64_t>(st.st_size);
        return true;
    }
    // Back to the start of the file, as a fresh read finds it.
    bool Rewind() {
        position = 0;
        pastEnd = false;
        messages = 0;
        firstMessage.clear();
        return ::fseeko(file, 0, SEEK_SET) == 0;
    }
    void Note(std::string_view message) {
        if (messages++ == 0)
            firstMessage.assign(message.substr(0, kMaxLibraryMessageChars));
    }
};
// The file the library is reading on this thread (its callbacks come on the thread that called it).
thread_local LibraryRead* t_read = nullptr;

unsigned ReadProc(void* buffer, unsigned size, unsigned count, void* handle) {
    auto* r = static_cast<LibraryRead*>(handle);
    const size_t got = std::fread(buffer, size, count, r->file);
    if (got == 0 && size != 0 && count != 0)
        r->pastEnd = true;
    const off_t at = ::ftello(r->file);
    r->position.store(at > 0 ? static_cast<uint64_t>(at) : 0);
    return static_cast<unsigned>(got);
}
unsigned WriteProc(void*, unsigned, unsigned, void*) { return 0; }
int SeekProc(void* handle, long offset, int origin) {
    return ::fseeko(static_cast<LibraryRead*>(handle)->file, offset, origin);
}
long TellProc(void* handle) { return static_cast<long>(::ftello(static_cast<LibraryRead*>(handle)->file)); }

void OnLibraryMessage(int /*format*/, const char* message) {
    if (t_read && message)
        t_read->Note(message);
}

// The TIFF codec under the library prints its warnings and errors on the error output unless it is given
// handlers of its own: they join the library's messages of the read (and are dropped outside a read).
using TiffHandler = void (*)(const char* module, const char* format, va_list args);
void OnTiffMessage(const char* module, const char* format, va_list args) {
    if (!t_read || !format)
        return;
    char text[kMaxLibraryMessageChars + 1];
    std::vsnprintf(text, sizeof text, format, args);
    std::string message = module && *module ? std::string(module) + ": " : std::string();
    t_read->Note(message + text);
}
// The handlers the TIFF codec had before the library was loaded, given back when it is unloaded.
struct TiffHandlers {
    TiffHandler (*setError)(TiffHandler) = nullptr;
    TiffHandler (*setWarning)(TiffHandler) = nullptr;
    TiffHandler error = nullptr;
    TiffHandler warning = nullptr;
};
TiffHandlers g_tiffHandlers;

// What a file claims before anything is decoded: its size in pixels, the bits a pixel takes as the
// library decodes it and as a picture holds it (a bitmap of another sample type is held converted to the
// standard one).
struct ClaimedPicture {
    uint64_t width = 0;
    uint64_t height = 0;
    uint32_t decodedBits = 0;
    uint32_t heldBits = 0;
};

// The depth a picture of the library's kind and bits a pixel is held at, once converted to the standard
// kind: grey for the one-channel kinds, colour with or without alpha for the others; 0 for a kind it
// does not know.
uint32_t HeldDepth(int type, uint32_t bits) {
    if (type == kTypeBitmap)
        return bits;
    if (type >= kTypeUint16 && type <= kTypeComplex)
        return 8;
    if (type == kTypeRgb16 || type == kTypeRgbFloat)
        return 24;
    if (type == kTypeRgba16 || type == kTypeRgbaFloat)
        return 32;
    return 0;
}

uint32_t Little16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }

// The size a GIF file claims, read from its headers: the logical screen and the first image's own size
// (the library reads the first image). False when the headers are not there.
bool GifClaim(std::FILE* file, ClaimedPicture& claim) {
    uint8_t head[13];
    if (std::fread(head, 1, sizeof head, file) != sizeof head || std::memcmp(head, "GIF", 3) != 0)
        return false;
    uint64_t width = Little16(head + 6), height = Little16(head + 8);
    if (head[10] & 0x80)
        ::fseeko(file, 3L << ((head[10] & 7) + 1), SEEK_CUR);
    // Extensions (each a label and sub-blocks) until the first image descriptor; a bounded walk.
    for (int blocks = 0; blocks < 4096; ++blocks) {
        const int kind = std::fgetc(file);
        if (kind == 0x2C) {
            uint8_t descriptor[8];
            if (std::fread(descriptor, 1, sizeof descriptor, file) != sizeof descriptor)
                break;
            width = std::max<uint64_t>(width, Little16(descriptor + 4));
            height = std::max<uint64_t>(height, Little16(descriptor + 6));
            break;
        }
        if (kind != 0x21 || std::fgetc(file) == EOF)
            break;
        for (int length = std::fgetc(file); length > 0; length = std::fgetc(file))
            ::fseeko(file, length, SEEK_CUR);
    }
    claim.width = width;
    claim.height = height;
    claim.decodedBits = claim.heldBits = 8;
    return true;
}

// The size the file claims, from its headers alone: through the library's header-only read where the
// format has one, from the GIF headers, and unknown (false) for the other formats. The file is read from
// its start again afterwards.
bool ReadClaim(int format, const LibraryIO& io, LibraryRead& read, ClaimedPicture& claim) {
    bool known = false;
    if (format == kFifGif) {
        known = GifClaim(read.file, claim);
    } else if (Call<LibBool>("FreeImage_FIFSupportsNoPixels", 0, format)) {
        LibBitmap header(Call<FIBITMAP*>("FreeImage_LoadFromHandle", nullptr, format, &io, static_cast<void*>(&read),
                                         kLoadNoPixels));
        if (header.p) {
            claim.width = Call<unsigned>("FreeImage_GetWidth", 0u, header.p);
            claim.height = Call<unsigned>("FreeImage_GetHeight", 0u, header.p);
            claim.decodedBits = Call<unsigned>("FreeImage_GetBPP", 0u, header.p);
            claim.heldBits = HeldDepth(Call<int>("FreeImage_GetImageType", 0, header.p), claim.decodedBits);
            known = true;
        }
    }
    read.Rewind();
    return known;
}

// Whether the picture a file claims can be held: within the largest picture there is and, with what its
// decoding takes besides (the library's bitmap of another sample type, converted afterwards), within the
// memory the process can still take.
bool ClaimFits(const ClaimedPicture& claim) {
    if (claim.width == 0 || claim.height == 0 || claim.heldBits == 0)
        return false;
    const uint64_t held = CQyDib::RowStride(claim.width, claim.heldBits) * claim.height;
    if (held > CQyDib::kMaxImageSize)
        return false;
    uint64_t need = CQyDib::RowStride(claim.width, std::max(claim.decodedBits, 1u)) * claim.height;
    if (claim.decodedBits != claim.heldBits)
        need += held;
    return need <= static_cast<uint64_t>(MemoryLeft());
}

// Runs `work` (the library's reading of the file) on a thread of its own while the calling thread tells the
// picture progress hook how far the reads have got, about every 40 ms: a reader may read the whole file
// first and decode at length afterwards, and the window that shows the progress is kept on the screen all
// the while. Without a thread the calling thread does the work.
template <class Work>
void ReadWithProgress(LibraryRead& read, Work work) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    const auto run = [&] {
        t_read = &read;
        work();
        t_read = nullptr;
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ended.notify_one();
    };
    std::thread worker;
    try {
        worker = std::thread(run);
    } catch (const std::system_error&) {
        run();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex);
    while (!ended.wait_for(lock, std::chrono::milliseconds(40), [&] { return done; })) {
        lock.unlock();
        EnginePictureProgress().Report(read.position.load(), read.size);
        lock.lock();
    }
    lock.unlock();
    worker.join();
}

// Library bitmaps whose pixels pictures hold: the library stays loaded while any is left, and the unload
// entry point they go back through is the one they came from.
using UnloadFn = void (*)(FIBITMAP*);
struct AdoptedBitmaps {
    uint64_t live = 0;
    UnloadFn unload = nullptr;
    void* closeWhenNone = nullptr;  // the library, unloaded while bitmaps were still held
};
AdoptedBitmaps g_adopted;

void ReleaseAdoptedBitmap(void* owner) {
    if (g_adopted.unload)
        g_adopted.unload(static_cast<FIBITMAP*>(owner));
    if (g_adopted.live > 0 && --g_adopted.live == 0 && g_adopted.closeWhenNone) {
        ::dlclose(g_adopted.closeWhenNone);
        g_adopted.closeWhenNone = nullptr;
        g_adopted.unload = nullptr;
    }
}

// The library bitmap's pixels become the picture's without a copy (rows bottom-up, padded to 4 bytes as
// the picture's own); the bitmap is then the picture's and `bitmap` lets it go. A layout the picture cannot
// hold as it is goes through a copy.
bool AdoptLibraryBitmap(CQyDib& picture, LibBitmap& bitmap) {
    const LibInfoHeader* libInfo = InfoOf(bitmap.p);
    uint8_t* bits = BitsOf(bitmap.p);
    const auto unload = Entry<UnloadFn>("FreeImage_Unload");
    if (!libInfo || !bits || !unload || !IsPictureDepth(libInfo->bitCount) || libInfo->width <= 0 ||
        libInfo->height <= 0)
        return FromLibraryBitmap(picture, bitmap.p, false);
    const uint32_t rows = static_cast<uint32_t>(libInfo->height);
    const uint64_t stride = CQyDib::RowStride(static_cast<uint64_t>(libInfo->width), libInfo->bitCount);
    if (PitchOf(bitmap.p) != stride || stride * rows < 4 || stride * rows > CQyDib::kMaxImageSize)
        return FromLibraryBitmap(picture, bitmap.p, false);
    const VzBitmapInfoHeader info = PictureHeaderOf(*libInfo, static_cast<int32_t>(rows));
    const uint32_t entries = PaletteEntriesOf(*libInfo);
    const uint8_t* pal = entries ? PaletteOf(bitmap.p) : nullptr;
    if (entries != 0 && !pal)
        return FromLibraryBitmap(picture, bitmap.p, false);
    g_adopted.unload = unload;
    if (!picture.AdoptPixels(info, pal, entries, bits, rows, static_cast<uint32_t>(stride), ReleaseAdoptedBitmap,
                             bitmap.p))
        return false;
    ++g_adopted.live;
    bitmap.p = nullptr;  // the picture's now
    return true;
}

int FormatOfExtension(std::u16string_view ext) {
    if (ext == u"bmp")
        return kFifBmp;
    if (ext == u"png")
        return kFifPng;
    if (ext == u"gif")
        return kFifGif;
    if (ext == u"jpg" || ext == u"jpeg" || ext == u"jif" || ext == u"jpe")
        return kFifJpeg;
    if (ext == u"tif" || ext == u"tiff")
        return kFifTiff;
    return kFifUnknown;
}

int LibraryFilter(uint32_t mode) {
    // The library's numbers: box 0, bicubic 1, bilinear 2, B-spline 3, Catmull-Rom 4, Lanczos 3 5.
    static constexpr int kFilters[] = {0, 2, 3, 1, 4, 5};
    return mode < 6 ? kFilters[mode] : -1;
}

bool HookLoad(CQyDib& picture, std::u16string_view path) { return LoadImageFile(picture, path); }
bool HookSave(const CQyDib& picture, std::u16string_view path) { return SaveImageFile(picture, path); }
bool HookFlip(CQyDib& picture, bool vertical) { return FlipImage(picture, vertical); }

void InstallHooks() {
    PictureLibraryHooks& hooks = EnginePictureLibrary();
    hooks.load = HookLoad;
    hooks.save = HookSave;
    hooks.rescale = RescaleImage;
    hooks.rotate = RotateImage;
    hooks.rotate180 = RotateImage180;
    hooks.flip = HookFlip;
}

void RemoveHooks() {
    EnginePictureLibrary().Reset();
}

// The library from the engine's own folder when it lies there, else wherever the system keeps it.
void* OpenLibrary(std::u16string_view engineFolder, std::string_view name) {
    const std::u16string local = JoinPath(engineFolder, FromUtf8(name));
    if (!engineFolder.empty() && IsExistingFile(local)) {
        if (void* handle = ::dlopen(ToNativePath(local).c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
    }
    return ::dlopen(std::string(name).c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

void* VzImageLibrary::Symbol(const char* name) const {
    return handle ? ::dlsym(handle, name) : nullptr;
}

bool LoadImageLibrary(VzImageLibrary& library, std::u16string_view engineFolder) {
    if (library.handle)
        return true;
    library.handle = OpenLibrary(engineFolder, kImageLibraryName);
    if (!library.handle)
        return false;
    g_active = &library;
    if (auto init = Entry<void (*)(LibBool)>("FreeImage_Initialise"))
        init(1);
    if (auto messages = Entry<void (*)(void (*)(int, const char*))>("FreeImage_SetOutputMessage"))
        messages(OnLibraryMessage);
    // The TIFF codec's entry points are found through the library, which depends on it.
    g_tiffHandlers.setError = Entry<TiffHandler (*)(TiffHandler)>("TIFFSetErrorHandler");
    g_tiffHandlers.setWarning = Entry<TiffHandler (*)(TiffHandler)>("TIFFSetWarningHandler");
    if (g_tiffHandlers.setError && g_tiffHandlers.setWarning) {
        g_tiffHandlers.error = g_tiffHandlers.setError(OnTiffMessage);
        g_tiffHandlers.warning = g_tiffHandlers.setWarning(OnTiffMessage);
    }
    InstallHooks();
    return true;
}

void UnloadImageLibrary(VzImageLibrary& library) {
    if (!library.handle)
        return;
    if (g_active == &library) {
        RemoveHooks();
        if (g_tiffHandlers.setError && g_tiffHandlers.setWarning) {
            g_tiffHandlers.setError(g_tiffHandlers.error);
            g_tiffHandlers.setWarning(g_tiffHandlers.warning);
        }
        g_tiffHandlers = TiffHandlers{};
        if (auto deinit = Entry<void (*)()>("FreeImage_DeInitialise"))
            deinit();
        g_active = nullptr;
    }
    // Pictures still holding the library's bitmaps give them back through it: it goes with the last one.
    if (g_adopted.live > 0) {
        g_adopted.closeWhenNone = library.handle;
        library.handle = nullptr;
        return;
    }
    if (::dlclose(library.handle) == 0)
        library.handle = nullptr;
}

bool LoadImageFile(CQyDib& picture, std::u16string_view path) {
    picture.Clear();
    if (!g_active)
        return false;
    const std::string name = ToNativePath(path);
    int format = Call<int>("FreeImage_GetFileType", kFifUnknown, name.c_str(), 0);
    if (format == kFifUnknown)
        format = Call<int>("FreeImage_GetFIFFromFilename", kFifUnknown, name.c_str());
    if (format == kFifUnknown || !Call<LibBool>("FreeImage_FIFSupportsReading", 0, format))
        return false;
    LibraryRead read;
    if (!read.Open(name))
        return false;
    const LibraryIO io{ReadProc, WriteProc, SeekProc, TellProc};
    const auto load = Entry<FIBITMAP* (*)(int, const LibraryIO*, void*, int)>("FreeImage_LoadFromHandle");
    if (!load)
        return false;
    LibBitmap loaded(nullptr);
    ReadWithProgress(read, [&] {
        // A size the headers claim is checked before any pixel is decoded: a few bytes may claim gigabytes.
        ClaimedPicture claim;
        if (ReadClaim(format, io, read, claim) && !ClaimFits(claim))
            return;
        loaded.Reset(load(format, &io, &read, 0));
        // Samples of another type than 8 bits a channel (16-bit, floating point) are brought to the
        // standard bitmap as the library converts them, each channel scaled linearly from its smallest to
        // its largest value.
        if (loaded.p && Call<int>("FreeImage_GetImageType", kTypeBitmap, loaded.p) != kTypeBitmap)
            loaded.Reset(Call<FIBITMAP*>("FreeImage_ConvertToStandardType", nullptr, loaded.p, LibBool{1}));
    });
    if (!loaded.p || !AdoptLibraryBitmap(picture, loaded))
        return false;
    // A JPEG decoder warns about data it had to make up (a file cut short, damaged segments) and fills the
    // blocks it lacked with grey; any format is damaged when its reader wanted bytes past the file's end.
    picture.damaged = read.pastEnd || (format == kFifJpeg && read.messages > 0);
    picture.libraryMessages = read.messages;
    picture.libraryMessage = FromUtf8(read.firstMessage);
    if (picture.BitCount() == 32)
        for (uint32_t r = 0; r < picture.Rows(); ++r) {
            uint8_t* p = picture.Row(r);
            for (int32_t x = 0; x < picture.Width(); ++x, p += 4)
                if (p[3] != 255) {
                    p[0] = PremultiplyByAlpha(p[3], p[0]);
                    p[1] = PremultiplyByAlpha(p[3], p[1]);
                    p[2] = PremultiplyByAlpha(p[3], p[2]);
                }
        }
    return true;
}

bool SaveImageFile(const CQyDib& picture, std::u16string_view path) {
    const int format = FormatOfExtension(GetFileExtension(path));
    if (!g_active || format == kFifUnknown || !picture.IsValid())
        return false;
    LibBitmap bitmap(ToLibraryBitmap(picture, true));
    if (!bitmap.p)
        return false;
    // A depth the format cannot hold (32-bit JPEG, 24-bit GIF ...) is written as 24-bit colour, for GIF
    // then Wu-quantised to 8 bits.
    const int depth = static_cast<int>(picture.BitCount());
    if (!Call<LibBool>("FreeImage_FIFSupportsExportBPP", 1, format, depth)) {
        if (depth != 24)
            bitmap.Reset(Call<FIBITMAP*>("FreeImage_ConvertTo24Bits", nullptr, bitmap.p));
        if (bitmap.p && format == kFifGif)
            bitmap.Reset(Call<FIBITMAP*>("FreeImage_ColorQuantize", nullptr, bitmap.p, kWuQuantizer));
    }
    if (!bitmap.p)
        return false;
    // The library writes a temporary file beside the target, which then replaces the target whole.
    SafeFileWriter writer;
    if (!writer.Open(path, false, SafeFileWriter::Filler::ByName))
        return false;
    bool saved = Call<LibBool>("FreeImage_Save", 0, format, bitmap.p, writer.TempPath().c_str(), 0);
    // A format may claim a depth it cannot write from these pixels (JPEG's 32 bits are CMYK): 24-bit colour
    // then.
    if (!saved && depth != 24 && format != kFifGif) {
        bitmap.Reset(Call<FIBITMAP*>("FreeImage_ConvertTo24Bits", nullptr, bitmap.p));
        saved = bitmap.p && Call<LibBool>("FreeImage_Save", 0, format, bitmap.p, writer.TempPath().c_str(), 0);
    }
    if (!saved || !writer.CheckWrittenByName()) {
        writer.Discard();
        return false;
    }
    return writer.Commit();
}

bool RescaleImage(CQyDib& target, const CQyDib& source, uint32_t width, uint32_t height, uint32_t mode) {
    const int filter = LibraryFilter(mode);
    if (filter < 0)
        return target.Copy(source);
    if (!g_active || width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX)
        return false;
    LibBitmap bitmap(ToLibraryBitmap(source, false));
    if (!bitmap.p)
        return false;
    LibBitmap result(Call<FIBITMAP*>("FreeImage_Rescale", nullptr, bitmap.p, static_cast<int>(width),
                                     static_cast<int>(height), filter));
    if (!result.p)
        return false;
    // The rows came back in the order they went.
    CQyDib made;
    if (!FromLibraryBitmap(made, result.p, false))
        return false;
    made.header.height = source.IsTopDown() ? -static_cast<int32_t>(made.Rows()) : static_cast<int32_t>(made.Rows());
    made.header.xPelsPerMeter = made.header.yPelsPerMeter = CQyDib::kDefaultResolution;
    target.SwapPixels(made);
    return true;
}

namespace {

bool RotateByDegrees(CQyDib& target, const CQyDib& source, double degrees) {
    if (!g_active)
        return false;
    LibBitmap bitmap(ToLibraryBitmap(source, true));
    if (!bitmap.p)
        return false;
    LibBitmap result(Call<FIBITMAP*>("FreeImage_Rotate", nullptr, bitmap.p, degrees, static_cast<const void*>(nullptr)));
    CQyDib made;
    if (!result.p || !FromLibraryBitmap(made, result.p, false))
        return false;
    made.header.xPelsPerMeter = made.header.yPelsPerMeter = CQyDib::kDefaultResolution;
    target.SwapPixels(made);
    return true;
}

}  // namespace

bool RotateImage(CQyDib& target, const CQyDib& source, double angle) {
    // A quarter turn given in radians misses 90 degrees by a rounding error, which would make the library
    // resample onto a larger canvas: such angles go as the exact multiple of 90 degrees.
    double degrees = angle * 57.29577951308232;
    const double quarters = std::round(degrees / 90.0);
    if (std::fabs(degrees - quarters * 90.0) < 1e-9)
        degrees = quarters * 90.0;
    return RotateByDegrees(target, source, degrees);
}

bool RotateImage180(CQyDib& target, const CQyDib& source) { return RotateByDegrees(target, source, 180.0); }

bool FlipImage(CQyDib& picture, bool vertical) {
    if (!g_active)
        return false;
    LibBitmap bitmap(ToLibraryBitmap(picture, false));
    if (!bitmap.p || !Call<LibBool>(vertical ? "FreeImage_FlipVertical" : "FreeImage_FlipHorizontal", 0, bitmap.p))
        return false;
    const uint8_t* bits = BitsOf(bitmap.p);
    const uint32_t pitch = PitchOf(bitmap.p);
    if (!bits || pitch < picture.Stride())
        return false;
    for (uint32_t r = 0; r < picture.Rows(); ++r)
        std::memcpy(picture.Row(r), bits + size_t{r} * pitch, picture.Stride());
    return true;
}
