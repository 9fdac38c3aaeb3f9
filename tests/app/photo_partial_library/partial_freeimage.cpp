// A stand-in for the image library that offers a few of its functions and lacks the others (among them
// FreeImage_Rescale): the photo tests load it by path to check how the binding treats a missing function.
// It counts the calls of its initialisation function.

#include <cstdint>

namespace {
int gInitialiseCalls = 0;
int gInitialiseFlag = -1;
int gDummyBitmap = 0;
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

__attribute__((visibility("default"))) void FreeImage_Unload(void*) {}

// What the tests ask the stand-in.
__attribute__((visibility("default"))) int PartialFreeImageInitialiseCalls() { return gInitialiseCalls; }
__attribute__((visibility("default"))) int PartialFreeImageInitialiseFlag() { return gInitialiseFlag; }
}
