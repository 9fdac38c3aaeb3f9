/*
 * Binds the FreeImage library at run time and forwards calls to it. The constructor opens the
 * library, fills one function pointer per entry of VZ_FREEIMAGE_FUNCTIONS and then initialises the
 * library. Each method tests its own pointer before calling through it, so a partly bound library
 * still serves the functions it has. Saving under a wide name first turns the name into UTF-8 and
 * then takes the same path as an ordinary save.
 */
#include "cadlink/freeimage.h"

#include <dlfcn.h>

#include <cwchar>
#include <string>

// Built during static initialisation, whose order between source files is not fixed: constructors
// of globals elsewhere must not count on it being ready.
cFreeImage FreeImage;

namespace freeimage_names {

// A wide (UTF-32 on this system) file name as UTF-8, the encoding of the system's file names.
std::string WideToUtf8(const wchar_t* text) {
    // A null name gives an empty string, the same result as an empty name.
    std::string out;
    if (text == nullptr)
        return out;
    for (const wchar_t* p = text; *p; ++p) {
        auto c = static_cast<uint32_t>(*p);
        // Surrogates and values above 0x10FFFF have no valid UTF-8 form and become U+FFFD. The
        // unsigned cast brings negative wchar_t values under the same test.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes: U+20AC gives E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Four bytes: U+1F600 gives F0 9F 98 80.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace freeimage_names

cFreeImage::cFreeImage(const char* libraryFile) {
    // A null name must not reach dlopen, which would answer with a handle to the program itself.
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // the library's symbols from resolving those of libraries loaded later.
    FreeLib = libraryFile ? dlopen(libraryFile, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (FreeLib == nullptr) {
        // dlerror can return null, notably when dlopen was not called, hence the fixed text. The
        // message is copied because the loader may reuse its buffer.
        const char* why = dlerror();
        loadError_ = why ? why : "no library file";
        return;
    }
// dlsym returns an untyped address, so the compiler cannot check the signatures listed in the
// header against the library.
#define VZ_FREEIMAGE_BIND(suffix, libname, result, params, args)                         \
    pfFree##suffix = reinterpret_cast<tfFree##suffix>(dlsym(FreeLib, libname));          \
    if (pfFree##suffix)                                                                  \
        ++boundCount_;
    // The pointers must be filled before Initialise runs, since it does nothing while its own is
    // null.
    VZ_FREEIMAGE_FUNCTIONS(VZ_FREEIMAGE_BIND)
#undef VZ_FREEIMAGE_BIND
    Initialise(0);
}

void cFreeImage::Initialise(FIBOOL load_local_plugins_only) {
    if (pfFreeInitialise)
        pfFreeInitialise(load_local_plugins_only);
}

// Each method calls its function with the arguments unchanged, or answers the zero of its result.
#define VZ_FREEIMAGE_CALL(pointer, zero, args) \
    if (pointer == nullptr)                    \
        return zero;                           \
    return pointer args;

// The zero answered here equals FIF_BMP, not FIF_UNKNOWN, so the result alone does not reveal a
// missing library; CanLoad does.
FREE_IMAGE_FORMAT cFreeImage::GetFileType(const char* filename, int size) {
    // Without the library the answer is 0, as the library's own zero.
    VZ_FREEIMAGE_CALL(pfFreeGetFileType, FREE_IMAGE_FORMAT(0), (filename, size))
}
FIBITMAP* cFreeImage::Load(FREE_IMAGE_FORMAT fif, const char* filename, int flags) {
    VZ_FREEIMAGE_CALL(pfFreeLoad, nullptr, (fif, filename, flags))
}
void cFreeImage::Unload(FIBITMAP* dib) {
    if (pfFreeUnload)
        pfFreeUnload(dib);
}
FIBOOL cFreeImage::GetMetadata(FREE_IMAGE_MDMODEL model, FIBITMAP* dib, const char* key, FITAG** tag) {
    VZ_FREEIMAGE_CALL(pfFreeGetMetadata, 0, (model, dib, key, tag))
}
const char* cFreeImage::TagToString(FREE_IMAGE_MDMODEL model, FITAG* tag, char* make) {
    VZ_FREEIMAGE_CALL(pfFreeTagToString, nullptr, (model, tag, make))
}
// Starts a walk that FindNextMetadata continues and FindCloseMetadata ends. A null result means
// there is nothing to walk or close.
FIMETADATA* cFreeImage::FindFirstMetadata(FREE_IMAGE_MDMODEL model, FIBITMAP* dib, FITAG** tag) {
    VZ_FREEIMAGE_CALL(pfFreeFindFirstMetadata, nullptr, (model, dib, tag))
}
FIBOOL cFreeImage::FindNextMetadata(FIMETADATA* mdhandle, FITAG** tag) {
    VZ_FREEIMAGE_CALL(pfFreeFindNextMetadata, 0, (mdhandle, tag))
}
void cFreeImage::FindCloseMetadata(FIMETADATA* mdhandle) {
    if (pfFreeFindCloseMetadata)
        pfFreeFindCloseMetadata(mdhandle);
}
uint16_t cFreeImage::GetTagID(FITAG* tag) { VZ_FREEIMAGE_CALL(pfFreeGetTagID, 0, (tag)) }
const char* cFreeImage::GetTagDescription(FITAG* tag) { VZ_FREEIMAGE_CALL(pfFreeGetTagDescription, nullptr, (tag)) }
const char* cFreeImage::GetTagKey(FITAG* tag) { VZ_FREEIMAGE_CALL(pfFreeGetTagKey, nullptr, (tag)) }
// The copy is a separate bitmap and needs its own Unload.
FIBITMAP* cFreeImage::Clone(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeClone, nullptr, (dib)) }
// Bytes from one row to the next, padding included; Getline leaves the padding out. A
// library-allocated 24-bit bitmap 5 pixels wide has a line of 15 bytes and a pitch of 16.
unsigned cFreeImage::GetPitch(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeGetPitch, 0u, (dib)) }
FREE_IMAGE_TYPE cFreeImage::GetImageType(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeGetImageType, FIT_UNKNOWN, (dib)) }
unsigned cFreeImage::GetBPP(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeGetBPP, 0u, (dib)) }
unsigned cFreeImage::Getline(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeGetLine, 0u, (dib)) }
FIBOOL cFreeImage::GetPixelColor(FIBITMAP* dib, unsigned x, unsigned y, RGBQUAD* value) {
    VZ_FREEIMAGE_CALL(pfFreeGetPixelColor, 0, (dib, x, y, value))
}
FIBOOL cFreeImage::SetPixelColor(FIBITMAP* dib, unsigned x, unsigned y, RGBQUAD* value) {
    VZ_FREEIMAGE_CALL(pfFreeSetPixelColor, 0, (dib, x, y, value))
}
// Points at the bottom row, as FreeImage stores its rows upwards.
uint8_t* cFreeImage::GetBits(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeGetBits, nullptr, (dib)) }
// Returns a new bitmap and leaves dib as it was; the caller unloads both.
FIBITMAP* cFreeImage::Rescale(FIBITMAP* dib, int width, int height, FREE_IMAGE_FILTER filter) {
    VZ_FREEIMAGE_CALL(pfFreeRescale, nullptr, (dib, width, height, filter))
}
bool cFreeImage::SaveU(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, const wchar_t* filename, int flags) {
    // The library answers FALSE to its wide-name save on this system without writing anything: its 8-bit
    // function takes the name in the system's own encoding instead.
    if (pfFreeSave)
        return Save(fif, dib, freeimage_names::WideToUtf8(filename).c_str(), flags);
    // Reached only when the 8-bit save function was not found.
    if (pfFreeSaveU == nullptr)
        return false;
    // Only the lowest bit counts as success, here and in the other methods that return bool.
    return (pfFreeSaveU(fif, dib, filename, flags) & 1) != 0;
}
bool cFreeImage::Save(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, const char* filename, int flags) {
    if (pfFreeSave == nullptr)
        return false;
    return (pfFreeSave(fif, dib, filename, flags) & 1) != 0;
}
FIBITMAP* cFreeImage::Allocate(int width, int height, int bpp, unsigned red_mask, unsigned green_mask,
                               unsigned blue_mask) {
    VZ_FREEIMAGE_CALL(pfFreeAllocate, nullptr, (width, height, bpp, red_mask, green_mask, blue_mask))
}
FIBITMAP* cFreeImage::AllocateT(FREE_IMAGE_TYPE type, int width, int height, int bpp, unsigned red_mask,
                                unsigned green_mask, unsigned blue_mask) {
    VZ_FREEIMAGE_CALL(pfFreeAllocateT, nullptr, (type, width, height, bpp, red_mask, green_mask, blue_mask))
}
unsigned cFreeImage::GetWidth(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeWidth, 0u, (dib)) }
unsigned cFreeImage::GetHeight(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeHeight, 0u, (dib)) }
// Like the conversions below, this yields a new bitmap and does not free the source.
FIBITMAP* cFreeImage::ConvertTo4Bits(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeConvertTo4Bits, nullptr, (dib)) }
FIBITMAP* cFreeImage::ConvertTo8Bits(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeConvertTo8Bits, nullptr, (dib)) }
FIBITMAP* cFreeImage::ConvertToGreyscale(FIBITMAP* dib) {
    VZ_FREEIMAGE_CALL(pfFreeConvertToGreyscale, nullptr, (dib))
}
FIBITMAP* cFreeImage::ConvertTo16Bits565(FIBITMAP* dib) {
    VZ_FREEIMAGE_CALL(pfFreeConvertTo16Bits565, nullptr, (dib))
}
FIBITMAP* cFreeImage::ConvertTo24Bits(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeConvertTo24Bits, nullptr, (dib)) }
FIBITMAP* cFreeImage::ConvertTo32Bits(FIBITMAP* dib) { VZ_FREEIMAGE_CALL(pfFreeConvertTo32Bits, nullptr, (dib)) }
bool cFreeImage::HasPixels(FIBITMAP* dib) {
    return pfFreeHasPixels != nullptr && (pfFreeHasPixels(dib) & 1) != 0;
}
bool cFreeImage::FIFSupportsNoPixels(FREE_IMAGE_FORMAT fif) {
    return pfFreeFIFSupportsNoPixels != nullptr && (pfFreeFIFSupportsNoPixels(fif) & 1) != 0;
}
bool cFreeImage::SaveToHandle(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, FreeImageIO* io, fi_handle handle, int flags) {
    return pfFreeSaveToHandle != nullptr && (pfFreeSaveToHandle(fif, dib, io, handle, flags) & 1) != 0;
}
// The memory at ext_bits must outlive the bitmap and hold ext_pitch * height bytes: a pitch of 16
// and 4 rows need 64.
FIBITMAP* cFreeImage::AllocateHeaderForBits(uint8_t* ext_bits, unsigned ext_pitch, FREE_IMAGE_TYPE type, int width,
                                            int height, int bpp, unsigned red_mask, unsigned green_mask,
                                            unsigned blue_mask) {
    VZ_FREEIMAGE_CALL(pfFreeAllocateHeaderForBits, nullptr,
                      (ext_bits, ext_pitch, type, width, height, bpp, red_mask, green_mask, blue_mask))
}

#undef VZ_FREEIMAGE_CALL
