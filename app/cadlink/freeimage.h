#pragma once

// The image library FreeImage, bound by name at run time: the program has no build-time link to it. The one
// global object FreeImage loads "libfreeimage.so.3" at program start and looks its functions up by name; each
// is offered as a method named like the function without the "FreeImage_" prefix. When the library or one of
// its functions is missing, the program goes on: such a method does nothing and returns its zero result, and
// its callers treat that as a failed read or write.
//
// FreeImage's own types are declared here (the few the program uses, with the library's values).

#include <cstdint>
#include <string>

struct FIBITMAP;
struct FITAG;
struct FIMETADATA;

struct RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

enum FREE_IMAGE_FORMAT : int {
    FIF_UNKNOWN = -1, FIF_BMP = 0, FIF_ICO = 1, FIF_JPEG = 2, FIF_JNG = 3, FIF_KOALA = 4, FIF_LBM = 5,
    FIF_MNG = 6, FIF_PBM = 7, FIF_PBMRAW = 8, FIF_PCD = 9, FIF_PCX = 10, FIF_PGM = 11, FIF_PGMRAW = 12,
    FIF_PNG = 13, FIF_PPM = 14, FIF_PPMRAW = 15, FIF_RAS = 16, FIF_TARGA = 17, FIF_TIFF = 18
};

enum FREE_IMAGE_TYPE : int {
    FIT_UNKNOWN = 0, FIT_BITMAP = 1, FIT_UINT16 = 2, FIT_INT16 = 3, FIT_UINT32 = 4, FIT_INT32 = 5,
    FIT_FLOAT = 6, FIT_DOUBLE = 7, FIT_COMPLEX = 8, FIT_RGB16 = 9, FIT_RGBA16 = 10, FIT_RGBF = 11, FIT_RGBAF = 12
};

enum FREE_IMAGE_MDMODEL : int {
    FIMD_NODATA = -1, FIMD_COMMENTS = 0, FIMD_EXIF_MAIN = 1, FIMD_EXIF_EXIF = 2, FIMD_EXIF_GPS = 3,
    FIMD_EXIF_MAKERNOTE = 4, FIMD_EXIF_INTEROP = 5, FIMD_IPTC = 6, FIMD_XMP = 7, FIMD_GEOTIFF = 8,
    FIMD_ANIMATION = 9, FIMD_CUSTOM = 10, FIMD_EXIF_RAW = 11
};

enum FREE_IMAGE_FILTER : int {
    FILTER_BOX = 0, FILTER_BICUBIC = 1, FILTER_BILINEAR = 2, FILTER_BSPLINE = 3, FILTER_CATMULLROM = 4,
    FILTER_LANCZOS3 = 5
};

// Load flag: read the header and the metadata only, not the pixels (formats that cannot skip them load
// them all the same).
inline constexpr int FIF_LOAD_NOPIXELS = 0x8000;

using FIBOOL = int32_t;  // FreeImage's BOOL: non-zero for true

// The library's file access callbacks: a file it writes (or reads) through the program's own functions.
using fi_handle = void*;
struct FreeImageIO {
    unsigned (*read_proc)(void* buffer, unsigned size, unsigned count, fi_handle handle);
    unsigned (*write_proc)(void* buffer, unsigned size, unsigned count, fi_handle handle);
    int (*seek_proc)(fi_handle handle, long offset, int origin);
    long (*tell_proc)(fi_handle handle);
};

// Save flag of the PNG format: the quickest compression (zlib level 1).
inline constexpr int PNG_Z_BEST_SPEED = 0x0001;

// The bound functions: pointer suffix (after pfFree / tfFree), library name, result, parameters, arguments.
// The method is named like the pointer suffix except for Getline, GetWidth and GetHeight (see below).
#define VZ_FREEIMAGE_FUNCTIONS(X)                                                                              \
    X(Initialise, "FreeImage_Initialise", void, (FIBOOL load_local_plugins_only), (load_local_plugins_only))  \
    X(GetFileType, "FreeImage_GetFileType", FREE_IMAGE_FORMAT, (const char* filename, int size), (filename, size)) \
    X(Load, "FreeImage_Load", FIBITMAP*, (FREE_IMAGE_FORMAT fif, const char* filename, int flags),           \
      (fif, filename, flags))                                                                                  \
    X(Unload, "FreeImage_Unload", void, (FIBITMAP * dib), (dib))                                               \
    X(GetMetadata, "FreeImage_GetMetadata", FIBOOL,                                                            \
      (FREE_IMAGE_MDMODEL model, FIBITMAP* dib, const char* key, FITAG** tag), (model, dib, key, tag))         \
    X(TagToString, "FreeImage_TagToString", const char*, (FREE_IMAGE_MDMODEL model, FITAG* tag, char* make),  \
      (model, tag, make))                                                                                      \
    X(FindFirstMetadata, "FreeImage_FindFirstMetadata", FIMETADATA*,                                           \
      (FREE_IMAGE_MDMODEL model, FIBITMAP* dib, FITAG** tag), (model, dib, tag))                               \
    X(FindNextMetadata, "FreeImage_FindNextMetadata", FIBOOL, (FIMETADATA * mdhandle, FITAG** tag),           \
      (mdhandle, tag))                                                                                         \
    X(FindCloseMetadata, "FreeImage_FindCloseMetadata", void, (FIMETADATA * mdhandle), (mdhandle))            \
    X(GetTagID, "FreeImage_GetTagID", uint16_t, (FITAG * tag), (tag))                                          \
    X(GetTagDescription, "FreeImage_GetTagDescription", const char*, (FITAG * tag), (tag))                     \
    X(GetTagKey, "FreeImage_GetTagKey", const char*, (FITAG * tag), (tag))                                     \
    X(Clone, "FreeImage_Clone", FIBITMAP*, (FIBITMAP * dib), (dib))                                            \
    X(GetPitch, "FreeImage_GetPitch", unsigned, (FIBITMAP * dib), (dib))                                       \
    X(GetImageType, "FreeImage_GetImageType", FREE_IMAGE_TYPE, (FIBITMAP * dib), (dib))                        \
    X(GetBPP, "FreeImage_GetBPP", unsigned, (FIBITMAP * dib), (dib))                                           \
    X(GetLine, "FreeImage_GetLine", unsigned, (FIBITMAP * dib), (dib))                                         \
    X(GetPixelColor, "FreeImage_GetPixelColor", FIBOOL, (FIBITMAP * dib, unsigned x, unsigned y, RGBQUAD* value), \
      (dib, x, y, value))                                                                                      \
    X(SetPixelColor, "FreeImage_SetPixelColor", FIBOOL, (FIBITMAP * dib, unsigned x, unsigned y, RGBQUAD* value), \
      (dib, x, y, value))                                                                                      \
    X(GetBits, "FreeImage_GetBits", uint8_t*, (FIBITMAP * dib), (dib))                                         \
    X(Rescale, "FreeImage_Rescale", FIBITMAP*, (FIBITMAP * dib, int width, int height, FREE_IMAGE_FILTER filter), \
      (dib, width, height, filter))                                                                            \
    X(SaveU, "FreeImage_SaveU", FIBOOL, (FREE_IMAGE_FORMAT fif, FIBITMAP* dib, const wchar_t* filename, int flags), \
      (fif, dib, filename, flags))                                                                             \
    X(Allocate, "FreeImage_Allocate", FIBITMAP*,                                                               \
      (int width, int height, int bpp, unsigned red_mask, unsigned green_mask, unsigned blue_mask),            \
      (width, height, bpp, red_mask, green_mask, blue_mask))                                                   \
    X(AllocateT, "FreeImage_AllocateT", FIBITMAP*,                                                             \
      (FREE_IMAGE_TYPE type, int width, int height, int bpp, unsigned red_mask, unsigned green_mask,           \
       unsigned blue_mask),                                                                                    \
      (type, width, height, bpp, red_mask, green_mask, blue_mask))                                             \
    X(Width, "FreeImage_GetWidth", unsigned, (FIBITMAP * dib), (dib))                                          \
    X(Height, "FreeImage_GetHeight", unsigned, (FIBITMAP * dib), (dib))                                        \
    X(ConvertTo4Bits, "FreeImage_ConvertTo4Bits", FIBITMAP*, (FIBITMAP * dib), (dib))                          \
    X(ConvertTo8Bits, "FreeImage_ConvertTo8Bits", FIBITMAP*, (FIBITMAP * dib), (dib))                          \
    X(ConvertToGreyscale, "FreeImage_ConvertToGreyscale", FIBITMAP*, (FIBITMAP * dib), (dib))                  \
    X(ConvertTo16Bits565, "FreeImage_ConvertTo16Bits565", FIBITMAP*, (FIBITMAP * dib), (dib))                  \
    X(ConvertTo24Bits, "FreeImage_ConvertTo24Bits", FIBITMAP*, (FIBITMAP * dib), (dib))                        \
    X(ConvertTo32Bits, "FreeImage_ConvertTo32Bits", FIBITMAP*, (FIBITMAP * dib), (dib))                        \
    X(Save, "FreeImage_Save", FIBOOL, (FREE_IMAGE_FORMAT fif, FIBITMAP* dib, const char* filename, int flags),  \
      (fif, dib, filename, flags))                                                                             \
    X(HasPixels, "FreeImage_HasPixels", FIBOOL, (FIBITMAP * dib), (dib))                                       \
    X(FIFSupportsNoPixels, "FreeImage_FIFSupportsNoPixels", FIBOOL, (FREE_IMAGE_FORMAT fif), (fif))            \
    X(SaveToHandle, "FreeImage_SaveToHandle", FIBOOL,                                                          \
      (FREE_IMAGE_FORMAT fif, FIBITMAP* dib, FreeImageIO* io, fi_handle handle, int flags),                   \
      (fif, dib, io, handle, flags)) \
    X(AllocateHeaderForBits, "FreeImage_AllocateHeaderForBits", FIBITMAP*,                                     \
      (uint8_t * ext_bits, unsigned ext_pitch, FREE_IMAGE_TYPE type, int width, int height, int bpp,          \
       unsigned red_mask, unsigned green_mask, unsigned blue_mask),                                            \
      (ext_bits, ext_pitch, type, width, height, bpp, red_mask, green_mask, blue_mask))

#define VZ_FREEIMAGE_POINTER_TYPE(suffix, libname, result, params, args) using tfFree##suffix = result(*) params;
VZ_FREEIMAGE_FUNCTIONS(VZ_FREEIMAGE_POINTER_TYPE)
#undef VZ_FREEIMAGE_POINTER_TYPE

// The number of functions looked up by name.
inline constexpr int kFreeImageFunctionCount = 37;

// The library file the program loads, found through the system's library search.
inline constexpr const char* kFreeImageLibraryFile = "libfreeimage.so.3";

class cFreeImage {
public:
    // Loads the library file (a bare name goes through the system's library search), looks every function
    // up by name (a missing one stays null and does not stop the others) and initialises the library.
    // Without the library nothing is bound and every method answers its zero result.
    explicit cFreeImage(const char* libraryFile = kFreeImageLibraryFile);
    cFreeImage(const cFreeImage&) = delete;
    cFreeImage& operator=(const cFreeImage&) = delete;
    // The library stays loaded until the process ends.
    ~cFreeImage() = default;

    void* FreeLib = nullptr;  // the loaded library, or null

    // Why the library did not load (the loader's text); empty when it loaded.
    const std::string& LoadError() const { return loadError_; }
    // The number of functions found in the library.
    int BoundCount() const { return boundCount_; }
    // True when the library is loaded and can read photos (its loading function is bound).
    bool CanLoad() const { return pfFreeLoad != nullptr; }

    void Initialise(FIBOOL load_local_plugins_only);
    FREE_IMAGE_FORMAT GetFileType(const char* filename, int size);
    FIBITMAP* Load(FREE_IMAGE_FORMAT fif, const char* filename, int flags);
    void Unload(FIBITMAP* dib);
    FIBOOL GetMetadata(FREE_IMAGE_MDMODEL model, FIBITMAP* dib, const char* key, FITAG** tag);
    const char* TagToString(FREE_IMAGE_MDMODEL model, FITAG* tag, char* make);
    FIMETADATA* FindFirstMetadata(FREE_IMAGE_MDMODEL model, FIBITMAP* dib, FITAG** tag);
    FIBOOL FindNextMetadata(FIMETADATA* mdhandle, FITAG** tag);
    void FindCloseMetadata(FIMETADATA* mdhandle);
    uint16_t GetTagID(FITAG* tag);
    const char* GetTagDescription(FITAG* tag);
    const char* GetTagKey(FITAG* tag);
    FIBITMAP* Clone(FIBITMAP* dib);
    unsigned GetPitch(FIBITMAP* dib);
    FREE_IMAGE_TYPE GetImageType(FIBITMAP* dib);
    unsigned GetBPP(FIBITMAP* dib);
    unsigned Getline(FIBITMAP* dib);
    FIBOOL GetPixelColor(FIBITMAP* dib, unsigned x, unsigned y, RGBQUAD* value);
    FIBOOL SetPixelColor(FIBITMAP* dib, unsigned x, unsigned y, RGBQUAD* value);
    uint8_t* GetBits(FIBITMAP* dib);
    FIBITMAP* Rescale(FIBITMAP* dib, int width, int height, FREE_IMAGE_FILTER filter);
    // Saves under a wide file name; true when the library wrote the file. The library's own wide-name
    // function works on Windows only: elsewhere the name goes to its 8-bit function as UTF-8.
    bool SaveU(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, const wchar_t* filename, int flags);
    // Saves under an 8-bit (UTF-8) file name; true when the library wrote the file.
    bool Save(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, const char* filename, int flags);
    FIBITMAP* Allocate(int width, int height, int bpp, unsigned red_mask, unsigned green_mask, unsigned blue_mask);
    FIBITMAP* AllocateT(FREE_IMAGE_TYPE type, int width, int height, int bpp, unsigned red_mask,
                        unsigned green_mask, unsigned blue_mask);
    unsigned GetWidth(FIBITMAP* dib);
    unsigned GetHeight(FIBITMAP* dib);
    FIBITMAP* ConvertTo4Bits(FIBITMAP* dib);
    FIBITMAP* ConvertTo8Bits(FIBITMAP* dib);
    FIBITMAP* ConvertToGreyscale(FIBITMAP* dib);
    FIBITMAP* ConvertTo16Bits565(FIBITMAP* dib);
    FIBITMAP* ConvertTo24Bits(FIBITMAP* dib);
    FIBITMAP* ConvertTo32Bits(FIBITMAP* dib);
    // True when the bitmap holds pixels (false for one loaded with FIF_LOAD_NOPIXELS, or without the library).
    bool HasPixels(FIBITMAP* dib);
    // True when the format's reader can read a file's header without its pixels (FIF_LOAD_NOPIXELS); false
    // without the library.
    bool FIFSupportsNoPixels(FREE_IMAGE_FORMAT fif);
    // Writes the bitmap through the callbacks of io; true when the library wrote it.
    bool SaveToHandle(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, FreeImageIO* io, fi_handle handle, int flags);
    // A bitmap whose pixels are the program's own memory (ext_pitch bytes a row, bottom row first): the
    // library neither fills nor frees them. Null without the library or the function.
    FIBITMAP* AllocateHeaderForBits(uint8_t* ext_bits, unsigned ext_pitch, FREE_IMAGE_TYPE type, int width,
                                    int height, int bpp, unsigned red_mask, unsigned green_mask,
                                    unsigned blue_mask);

    // The bound functions, null when missing. Written by the constructor only.
#define VZ_FREEIMAGE_POINTER_FIELD(suffix, libname, result, params, args) tfFree##suffix pfFree##suffix = nullptr;
    VZ_FREEIMAGE_FUNCTIONS(VZ_FREEIMAGE_POINTER_FIELD)
#undef VZ_FREEIMAGE_POINTER_FIELD

private:
    std::string loadError_;
    int boundCount_ = 0;
};

// The program's image library, loaded and initialised at program start, never unloaded.
extern cFreeImage FreeImage;
