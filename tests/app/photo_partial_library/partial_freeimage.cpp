// A stand-in for the image library that offers a few of its functions and lacks the others (among them
// FreeImage_Rescale): the photo tests load it by path to check how the binding treats a missing function.
// It counts the calls of its initialisation, loading and unloading functions and keeps the last load flags.

#include <cstdint>

namespace {
int gInitialiseCalls = 0;
int gInitialiseFlag = -1;
int gDummyBitmap = 0;
int gLoadFlags = -1;
int gLoads = 0;
int gUnloads = 0;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void FreeImage_Initialise(int32_t load_local_plugins_only) {
    ++gInitialiseCalls;
    gInitialiseFlag = load_local_plugins_only;
}

__attribute__((visibility("default"))) void* FreeImage_Allocate(int, int, int, unsigned, unsigned, unsigned) {
    return &gDummyBitmap;
}

__attribute__((visibility("default"))) unsigned FreeImage_GetWidth(void* dib) { return dib ? 77u : 0u; }

__attribute__((visibility("default"))) unsigned FreeImage_GetHeight(void* dib) { return dib ? 55u : 0u; }

__attribute__((visibility("default"))) void FreeImage_Unload(void* dib) {
    if (dib == &gDummyBitmap)
        ++gUnloads;
}

// Every file is a JPEG (2) and loads as the one dummy bitmap, which has no metadata.
__attribute__((visibility("default"))) int FreeImage_GetFileType(const char*, int) { return 2; }

__attribute__((visibility("default"))) void* FreeImage_Load(int, const char*, int flags) {
    ++gLoads;
    gLoadFlags = flags;
    return &gDummyBitmap;
}

__attribute__((visibility("default"))) int32_t FreeImage_GetMetadata(int, void*, const char*, void** tag) {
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
