// A stand-in for the image library that offers a few of its functions and lacks the others (among them
// FreeImage_Rescale): the photo tests load it by path to check how the binding treats a missing function.
// It counts the calls of its initialisation, loading and unloading functions and keeps the last load flags.
//
// Its functions have the library's own signatures, with the library's types as the program's binding
// declares them: a call through a pointer of another function type is undefined behaviour, which the
// sanitized test run reports.

#include <type_traits>

// The binding's declarations of the library's types and function pointer types (this target is built
// apart from the program, without its include folders).
#include "../../../app/cadlink/freeimage.h"

namespace {
int gInitialiseCalls = 0;
int gInitialiseFlag = -1;
int gDummyBitmap = 0;
int gLoadFlags = -1;
int gLoads = 0;
int gUnloads = 0;

FIBITMAP* DummyBitmap() { return reinterpret_cast<FIBITMAP*>(&gDummyBitmap); }
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void FreeImage_Initialise(FIBOOL load_local_plugins_only) {
    ++gInitialiseCalls;
    gInitialiseFlag = load_local_plugins_only;
}

__attribute__((visibility("default"))) FIBITMAP* FreeImage_Allocate(int, int, int, unsigned, unsigned, unsigned) {
    return DummyBitmap();
}

__attribute__((visibility("default"))) unsigned FreeImage_GetWidth(FIBITMAP* dib) { return dib ? 77u : 0u; }

__attribute__((visibility("default"))) unsigned FreeImage_GetHeight(FIBITMAP* dib) { return dib ? 55u : 0u; }

__attribute__((visibility("default"))) void FreeImage_Unload(FIBITMAP* dib) {
    if (dib == DummyBitmap())
        ++gUnloads;
}

// Every file is a JPEG and loads as the one dummy bitmap, which has no metadata.
__attribute__((visibility("default"))) FREE_IMAGE_FORMAT FreeImage_GetFileType(const char*, int) { return FIF_JPEG; }

__attribute__((visibility("default"))) FIBITMAP* FreeImage_Load(FREE_IMAGE_FORMAT, const char*, int flags) {
    ++gLoads;
    gLoadFlags = flags;
    return DummyBitmap();
}

__attribute__((visibility("default"))) FIBOOL FreeImage_GetMetadata(FREE_IMAGE_MDMODEL, FIBITMAP*, const char*,
                                                                    FITAG** tag) {
    *tag = nullptr;
    return 0;
}

// What the tests ask the stand-in.
__attribute__((visibility("default"))) int PartialFreeImageInitialiseCalls() { return gInitialiseCalls; }
__attribute__((visibility("default"))) int PartialFreeImageInitialiseFlag() { return gInitialiseFlag; }
__attribute__((visibility("default"))) int PartialFreeImageLoads() { return gLoads; }
__attribute__((visibility("default"))) int PartialFreeImageLoadFlags() { return gLoadFlags; }
__attribute__((visibility("default"))) int PartialFreeImageUnloads() { return gUnloads; }
}

// Each function has exactly the type the binding calls it through.
static_assert(std::is_same_v<decltype(&FreeImage_Initialise), tfFreeInitialise>);
static_assert(std::is_same_v<decltype(&FreeImage_Allocate), tfFreeAllocate>);
static_assert(std::is_same_v<decltype(&FreeImage_GetWidth), tfFreeWidth>);
static_assert(std::is_same_v<decltype(&FreeImage_GetHeight), tfFreeHeight>);
static_assert(std::is_same_v<decltype(&FreeImage_Unload), tfFreeUnload>);
static_assert(std::is_same_v<decltype(&FreeImage_GetFileType), tfFreeGetFileType>);
static_assert(std::is_same_v<decltype(&FreeImage_Load), tfFreeLoad>);
static_assert(std::is_same_v<decltype(&FreeImage_GetMetadata), tfFreeGetMetadata>);
