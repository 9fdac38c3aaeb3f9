// A stand-in for the camera frame grabber library: two devices, "Cam A" (unique name "uA") and "Cam B"
// (unique name "uB"), whose frames are 64 x 48 pixels of 24 bits; pixel byte i of frame n is (i + n) % 256,
// rows bottom-up. The selection dialog is always cancelled. Built as libqrngrabber.so for the tests of the
// camera binding; the StandIn_ functions let a test steer it.

#include <cstdint>
#include <cstring>
#include <vector>

#define STAND_IN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Grabber {
    int device = -1;  // open device, -1 for none
    bool live = false;
};

struct State {
    bool initialised = false;
    int openGrabbers = 0;
    int width = 64, height = 48, bits = 24, format = 2;
    bool noImage = false;
    int frames = 0;
    std::vector<uint8_t> image;
} g;

const char* const kNames[] = {"Cam A", "Cam B"};
const char* const kUnique[] = {"uA", "uB"};

size_t ImageBytes() { return size_t((g.width * g.bits / 8 + 3) / 4 * 4) * size_t(g.height); }

}  // namespace

// ---- steering ----
STAND_IN_EXPORT void StandIn_SetFormat(int width, int height, int bits) { g.width = width, g.height = height, g.bits = bits; }
STAND_IN_EXPORT void StandIn_SetNoImage(int on) { g.noImage = on != 0; }
STAND_IN_EXPORT int StandIn_OpenGrabbers() { return g.openGrabbers; }
STAND_IN_EXPORT int StandIn_Frames() { return g.frames; }

// ---- the library's entry points ----
STAND_IN_EXPORT int32_t IC_InitLibrary(const char* text) {
    if (text && std::strcmp(text, "fail") == 0)
        return 0;
    g = State{};
    g.initialised = true;
    return 1;
}
STAND_IN_EXPORT void IC_CloseLibrary() { g.initialised = false; }
STAND_IN_EXPORT void* IC_CreateGrabber() {
    ++g.openGrabbers;
    return new Grabber;
}
STAND_IN_EXPORT void IC_ReleaseGrabber(void** grabber) {
    if (grabber && *grabber) {
        delete static_cast<Grabber*>(*grabber);
        *grabber = nullptr;
        --g.openGrabbers;
    }
}
STAND_IN_EXPORT int32_t IC_OpenVideoCaptureDevice(void* grabber, const char* name) {
    for (int i = 0; i < 2; ++i)
        if (name && std::strcmp(name, kNames[i]) == 0) {
            static_cast<Grabber*>(grabber)->device = i;
            return 1;
        }
    return 0;
}
STAND_IN_EXPORT void IC_CloseVideoCaptureDevice(void* grabber) { static_cast<Grabber*>(grabber)->device = -1; }
STAND_IN_EXPORT int32_t IC_OpenDevByUniqueName(void* grabber, const char* name) {
    for (int i = 0; i < 2; ++i)
        if (name && std::strcmp(name, kUnique[i]) == 0) {
            static_cast<Grabber*>(grabber)->device = i;
            return 1;
        }
    return 0;
}
STAND_IN_EXPORT int32_t IC_OpenDevByDisplayName(void*, const char*) { return 0; }
STAND_IN_EXPORT int32_t IC_GetDeviceCount() { return 2; }
STAND_IN_EXPORT const char* IC_GetDevice(int32_t i) { return i >= 0 && i < 2 ? kNames[i] : nullptr; }
STAND_IN_EXPORT const char* IC_GetDeviceName(void* grabber) {
    const int d = static_cast<Grabber*>(grabber)->device;
    return d >= 0 ? kNames[d] : nullptr;
}
STAND_IN_EXPORT const char* IC_GetUniqueNamefromList(int32_t i) { return i >= 0 && i < 2 ? kUnique[i] : nullptr; }
STAND_IN_EXPORT int32_t IC_GetUniqueName(void* grabber, char* buffer, int32_t size) {
    const int d = static_cast<Grabber*>(grabber)->device;
    // Fills the whole buffer without a terminator: the engine must end the text itself.
    std::memset(buffer, 'u', size_t(size));
    if (d >= 0 && size > 2)
        std::memcpy(buffer, kUnique[d], 2);
    return 1;
}
STAND_IN_EXPORT int32_t IC_GetDisplayName(void* grabber, char* buffer, int32_t size) {
    const int d = static_cast<Grabber*>(grabber)->device;
    std::strncpy(buffer, d == 0 ? "Display A" : "Display B", size_t(size));
    return 1;
}
STAND_IN_EXPORT void* IC_ShowDeviceSelectionDialog(void*) { return nullptr; }
STAND_IN_EXPORT int32_t IC_ShowPropertyDialog(void*) { return 0; }
STAND_IN_EXPORT int32_t IC_StartLive(void* grabber, int32_t) {
    static_cast<Grabber*>(grabber)->live = true;
    return 1;
}
STAND_IN_EXPORT int32_t IC_StopLive(void* grabber) {
    static_cast<Grabber*>(grabber)->live = false;
    return 1;
}
STAND_IN_EXPORT int32_t IC_SnapImage(void*, int32_t) {
    ++g.frames;
    g.image.resize(ImageBytes());
    for (size_t i = 0; i < g.image.size(); ++i)
        g.image[i] = static_cast<uint8_t>(i + size_t(g.frames));
    return 1;
}
STAND_IN_EXPORT int32_t IC_SaveImage(void*, const char*, int32_t, int32_t) { return 0; }
STAND_IN_EXPORT int32_t IC_GetImageDescription(void*, int32_t* w, int32_t* h, int32_t* bits, int32_t* format) {
    *w = g.width, *h = g.height, *bits = g.bits, *format = g.format;
    return 1;
}
STAND_IN_EXPORT int32_t IC_SetFormat(void*, int32_t) { return 0; }
STAND_IN_EXPORT uint8_t* IC_GetImagePtr(void*) { return g.noImage || g.image.empty() ? nullptr : g.image.data(); }
