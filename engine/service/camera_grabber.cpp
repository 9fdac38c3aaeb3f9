// The camera frame grabber library's binding and the camera object.
#include "service/camera_grabber.h"

#include <dlfcn.h>

#include <cstring>

#include "foundation/utf_convert.h"
#include "service/engine_folders.h"

namespace {

// The entry points as the engine calls them (the order of kCameraFunctionNames).
struct CameraFunctions {
    int32_t (*initLibrary)(const char* initText);
    void (*closeLibrary)();
    void* (*createGrabber)();
    void (*releaseGrabber)(void** grabber);
    int32_t (*openVideoCaptureDevice)(void* grabber, const char* name);
    void (*closeVideoCaptureDevice)(void* grabber);
    int32_t (*openDevByUniqueName)(void* grabber, const char* name);
    void* openDevByDisplayName;  // bound, never called
    int32_t (*getDeviceCount)();
    const char* (*getDevice)(int32_t index);
    const char* (*getDeviceName)(void* grabber);
    const char* (*getUniqueNameFromList)(int32_t index);
    int32_t (*getUniqueName)(void* grabber, char* buffer, int32_t size);
    int32_t (*getDisplayName)(void* grabber, char* buffer, int32_t size);
    void* (*showDeviceSelectionDialog)(void* grabber);
    void* showPropertyDialog;  // bound, never called
    int32_t (*startLive)(void* grabber, int32_t showLive);
    int32_t (*stopLive)(void* grabber);
    int32_t (*snapImage)(void* grabber, int32_t timeout);
    void* saveImage;  // bound, never called
    int32_t (*getImageDescription)(void* grabber, int32_t* width, int32_t* height, int32_t* bits, int32_t* format);
    void* setFormat;  // bound, never called
    uint8_t* (*getImagePtr)(void* grabber);
};
// CameraInitLibrary copies the looked-up addresses over this struct as one block, so member n must
// be the function of name n. The check catches an added or dropped member (23 pointers, 184 bytes
// where a pointer has 8), but not two members swapped.
static_assert(sizeof(CameraFunctions) == kCameraFunctionNames.size() * sizeof(void*));

// The one record the binding and the camera object share. The initialised flag turns true only
// once all entry points are bound and the library has accepted its initialisation, so a set handle
// alone does not mean the functions may be called.
struct CameraState {
    void* handle = nullptr;
    bool initialised = false;
    CameraFunctions fn{};
    std::unique_ptr<CLibQRN> camera;
};

CameraState& State() {
    static CameraState state;
    return state;
}

// The library's functions are called only while it is initialised (then all of them are bound).
const CameraFunctions* Bound() {
    const CameraState& s = State();
    return s.initialised ? &s.fn : nullptr;
}

// Longest initialisation text and device name handed to the library.
constexpr size_t kMaxInitText = 254;
constexpr size_t kMaxDeviceNameBytes = 250;
// Size of the buffers the library writes the unique and display names into.
constexpr int32_t kNameBufferSize = 255;
// At most this many bytes of a text the library returns are looked at.
constexpr size_t kMaxLibraryText = 511;

// Two limits apply: at most 511 bytes are read, so a text without a terminator is not followed
// further, and the converted text is then cut to the caller's limit. Null gives an empty text.
std::u16string FromLibraryText(const char* text, size_t limit) {
    if (!text)
        return {};
    const std::u16string wide = FromUtf8(std::string_view(text, ::strnlen(text, kMaxLibraryText)));
    return std::u16string(CutText(wide, limit));
}

// The text as UTF-8 of at most `limit` bytes, cut before a character that would not fit whole.
std::string ToLibraryText(std::u16string_view text, size_t limit) {
    std::string bytes = ToUtf8(UpToTerminator(text));
    if (bytes.size() > limit) {
        size_t end = limit;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. With a limit of 250 and a
        // three-byte character in bytes 249 to 251, byte 250 is a continuation, so end steps back
        // to 249 and the whole character is dropped.
        while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            --end;
        bytes.resize(end);
    }
    return bytes;
}

// Does not call the library's own closing function; CameraCloseLibrary does that first. Clearing
// the table leaves no pointers into unloaded code.
void UnloadLibrary(CameraState& s) {
    if (s.handle)
        ::dlclose(s.handle);
    s.handle = nullptr;
    s.initialised = false;
    s.fn = CameraFunctions{};
}

}  // namespace

// ---- the library ----

bool CameraInitLibrary(std::u16string_view engineFolder, const char16_t* initText, std::u16string& error) {
    error.clear();
    CameraState& s = State();
    if (!s.initialised) {
        const std::u16string path = JoinPath(engineFolder, FromUtf8(kCameraLibraryName));
        s.handle = engineFolder.empty() ? nullptr : ::dlopen(ToNativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!s.handle) {
            error = u"Can not load QRN library";
            return false;
        }
        void* functions[kCameraFunctionNames.size()] = {};
        const char* missing = nullptr;
        for (size_t i = 0; i < kCameraFunctionNames.size() && !missing; ++i) {
            functions[i] = ::dlsym(s.handle, kCameraFunctionNames[i]);
            if (!functions[i])
                missing = kCameraFunctionNames[i];
        }
        // The length is measured in UTF-16 units before conversion: 254 pass, 255 fail without
        // initLibrary being called.
        const std::u16string_view text = initText ? UpToTerminator(std::u16string_view(initText)) : u"";
        bool initialised = false;
        if (!missing && text.size() <= kMaxInitText) {
            std::memcpy(&s.fn, functions, sizeof s.fn);
            const std::string narrow = ToUtf8(text);
            initialised = s.fn.initLibrary(text.empty() ? nullptr : narrow.c_str()) == 1;
        }
        // Reached by a missing entry point, a text that is too long or an answer other than 1.
        // Unloading puts the state back to its start, so a later call can try again from the
        // beginning.
        if (!initialised) {
            UnloadLibrary(s);
            error = u"Can not initialize QRN library";
            if (missing)
                error += u"\nCan not find function '" + FromUtf8(missing) + u"'";
            return false;
        }
        s.initialised = true;
    }
    if (!s.camera) {
        s.camera = std::make_unique<CLibQRN>();
        CameraPlaceholderPicture();
    }
    return true;
}

bool CameraCloseLibrary() {
    CameraState& s = State();
    if (!s.initialised)
        return false;
    s.camera.reset();  // disconnects while the library is still there
    // The library's own shutdown has to run while its code is still loaded, hence before
    // UnloadLibrary.
    s.fn.closeLibrary();
    UnloadLibrary(s);
    return true;
}

bool IsCameraLibraryInitialised() { return State().initialised; }

CLibQRN* CameraObject() { return State().camera.get(); }

int32_t CameraDeviceCount() {
    const CameraFunctions* f = Bound();
    return f ? f->getDeviceCount() : -1;
}

std::u16string CameraDeviceName(int32_t index) {
    const CameraFunctions* f = Bound();
    return f ? FromLibraryText(f->getDevice(index), kMaxLibraryText) : std::u16string();
}

void ResetCameraGrabber() {
    CameraCloseLibrary();
    CameraState& s = State();
    UnloadLibrary(s);
    s.camera.reset();
}

// ---- the camera object ----

CLibQRN::~CLibQRN() {
    if (grabber_)
        Disconnect();
}

int32_t CLibQRN::MapColourFormat(int32_t format) {
    // The shift keeps 0 free for unknown formats: 0 becomes 1 and 4 becomes 5, while 5 gives 0.
    if (format >= 0 && format <= 4)
        return format + 1;
    return format == 0x10000 ? format : 0;
}

const CQyDib& CLibQRN::GetPicture() const { return grabber_ ? picture_ : CameraPlaceholderPicture(); }

void CLibQRN::ReleaseGrabber(bool stopLive) {
    // Live mode ends before the device closes, and the device closes before its grabber is
    // released. When the library is not initialised, the handle is only forgotten.
    if (const CameraFunctions* f = Bound(); f && grabber_) {
        if (stopLive)
            f->stopLive(grabber_);
        f->closeVideoCaptureDevice(grabber_);
        f->releaseGrabber(&grabber_);
    }
    grabber_ = nullptr;
    deviceName_.clear();
    uniqueName_.clear();
    displayName_.clear();
}

// Leaves live mode alone, so a caller that has started it must stop it first.
bool CLibQRN::FailConnect() {
    ReleaseGrabber(false);
    return false;
}

// Opens the device, reads its names, starts live mode, sizes the picture from the reported image
// and takes a first frame. Failures after a grabber exists go through FailConnect, so grabber_
// does not stay set after a failed attempt.
bool CLibQRN::Connect(std::u16string_view name) {
    const CameraFunctions* f = Bound();
    if (!f || grabber_)
        return false;
    const int32_t count = f->getDeviceCount();
    if (count <= 0)
        return false;
    deviceName_.clear();
    uniqueName_.clear();
    displayName_.clear();

    bool opened = false;
    std::string narrow = ToLibraryText(name, kMaxDeviceNameBytes);
    if (narrow == "<Dialog>") {
        // The dialog hands back a grabber of its own, so createGrabber is not called; a null one,
        // or one without a device name, counts as not opened.
        grabber_ = f->showDeviceSelectionDialog(nullptr);
        opened = grabber_ && f->getDeviceName(grabber_);
    } else {
        if (narrow.empty()) {
            const char* first = f->getDevice(0);
            narrow = first ? std::string(first, ::strnlen(first, kMaxDeviceNameBytes)) : std::string();
        }
        grabber_ = f->createGrabber();
        if (!grabber_)
            return false;
        // The name is tried as a device name first, then as a unique name, but only if it is in
        // the library's list. The first match settles it: if that device does not open, no other
        // is tried.
        opened = f->openVideoCaptureDevice(grabber_, narrow.c_str()) == 1;
        for (int32_t i = 0; !opened && i < count; ++i) {
            const char* unique = f->getUniqueNameFromList(i);
            if (unique && ::strncmp(unique, narrow.c_str(), kMaxLibraryText) == 0) {
                opened = f->openDevByUniqueName(grabber_, narrow.c_str()) == 1;
                break;
            }
        }
    }
    if (!opened)
        return FailConnect();

    const char* device = f->getDeviceName(grabber_);
    if (!device || !*device)
        return FailConnect();
    deviceName_ = FromLibraryText(device, kMaxName);
    char buffer[kNameBufferSize + 1] = {};
    f->getUniqueName(grabber_, buffer, kNameBufferSize);
    // The library is told 255 bytes of a 256-byte buffer, and the last byte is set to zero again,
    // so the text ends inside the buffer.
    buffer[kNameBufferSize] = 0;
    uniqueName_ = FromLibraryText(buffer, kMaxName);
    // Without this, a getDisplayName that writes nothing would leave the unique name to be taken
    // as the display name.
    std::memset(buffer, 0, sizeof buffer);
    f->getDisplayName(grabber_, buffer, kNameBufferSize);
    buffer[kNameBufferSize] = 0;
    displayName_ = FromLibraryText(buffer, kMaxName);

    f->startLive(grabber_, 0);
    // Starting from zero makes a description the library does not fill in fail the size check
    // below.
    int32_t w = 0, h = 0, bits = 0, format = 0;
    f->getImageDescription(grabber_, &w, &h, &bits, &format);
    // A format the picture cannot hold would leave frames nowhere to go: the device is not kept open.
    if (w <= 0 || h <= 0 || !picture_.Create(uint32_t(w), uint32_t(h), uint32_t(bits), nullptr, true)) {
        f->stopLive(grabber_);
        return FailConnect();
    }
    width_ = w;
    height_ = h;
    bits_ = bits;
    colourFormat_ = MapColourFormat(format);
    SnapImage();
    return true;
}

bool CLibQRN::Disconnect() {
    if (!grabber_)
        return false;
    ReleaseGrabber(true);
    return true;
}

bool CLibQRN::SnapImage() {
    const CameraFunctions* f = Bound();
    if (!f || !grabber_ || !picture_.IsValid())
        return false;
    f->snapImage(grabber_, -1);
    const uint8_t* image = f->getImagePtr(grabber_);
    if (!image)
        return false;
    // The library's rows run bottom-up, the picture's top-down: its last row becomes the first stored one.
    const size_t stride = picture_.Stride();
    const size_t rows = picture_.Rows();
    uint8_t* bits = picture_.Bits();
    // With 480 rows, r = 0 takes the library's row 479 and r = 479 its row 0. Whole strides are
    // copied, padding included, so the library's rows must be as long as the picture's.
    for (size_t r = 0; r < rows; ++r)
        std::memcpy(bits + r * stride, image + (rows - 1 - r) * stride, stride);
    return true;
}
