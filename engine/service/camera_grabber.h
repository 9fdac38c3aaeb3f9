#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/qy_dib.h"

// The optional camera frame grabber library, loaded by name from the engine folder on the host's request,
// and the camera object that holds the open device and its latest picture. With the library absent every
// operation answers "not loaded" (false, 0, empty).

inline constexpr std::string_view kCameraLibraryName = "libqrngrabber.so";

// The entry points bound, in the order they are looked up; the library must export all of them.
inline constexpr std::array<const char*, 23> kCameraFunctionNames{
    "IC_InitLibrary",          "IC_CloseLibrary",           "IC_CreateGrabber",
    "IC_ReleaseGrabber",       "IC_OpenVideoCaptureDevice", "IC_CloseVideoCaptureDevice",
    "IC_OpenDevByUniqueName",  "IC_OpenDevByDisplayName",   "IC_GetDeviceCount",
    "IC_GetDevice",            "IC_GetDeviceName",          "IC_GetUniqueNamefromList",
    "IC_GetUniqueName",        "IC_GetDisplayName",         "IC_ShowDeviceSelectionDialog",
    "IC_ShowPropertyDialog",   "IC_StartLive",              "IC_StopLive",
    "IC_SnapImage",            "IC_SaveImage",              "IC_GetImageDescription",
    "IC_SetFormat",            "IC_GetImagePtr"};

// The camera object: exists from the first successful library initialisation until the library is closed.
class CLibQRN {
public:
    static constexpr size_t kMaxName = 123;           // characters kept of each device name
    static constexpr int32_t kDefaultRefreshDelay = 1000;

    CLibQRN() = default;
    // Closes the device when one is open.
    ~CLibQRN();
    CLibQRN(const CLibQRN&) = delete;
    CLibQRN& operator=(const CLibQRN&) = delete;

    // Opens a device: its unique or listed name, "<Dialog>" for the library's selection dialog, or empty for
    // the first device. False (nothing changed) without the library, without devices, while a device is
    // open, when no device of the name opens, or when the device's image format cannot be held.
    bool Connect(std::u16string_view deviceName);
    // Stops and closes the open device; false when none is open.
    bool Disconnect();
    // Takes one frame into the camera picture; false (the picture as it was) without a device or when the
    // library gives no image.
    bool SnapImage();
    bool IsConnected() const { return grabber_ != nullptr; }
    // The camera picture while a device is open, else the placeholder picture.
    const CQyDib& GetPicture() const;
    const CQyDib& CameraPicture() const { return picture_; }

    const std::u16string& DeviceName() const { return deviceName_; }
    const std::u16string& UniqueName() const { return uniqueName_; }
    const std::u16string& DisplayName() const { return displayName_; }
    int32_t ImageWidth() const { return width_; }
    int32_t ImageHeight() const { return height_; }
    int32_t BitsPerPixel() const { return bits_; }
    int32_t ColourFormat() const { return colourFormat_; }
    int32_t refreshDelay = kDefaultRefreshDelay;  // milliseconds a view waits before it takes a new frame

    // The library's colour format n as the engine gives it: n + 1 for 0..4, 0x10000 kept, else 0.
    static int32_t MapColourFormat(int32_t format);

private:
    // Closes and releases the grabber (stopping its live mode first when asked) and clears the names.
    void ReleaseGrabber(bool stopLive);
    // ReleaseGrabber after a failed connect; false.
    bool FailConnect();

    void* grabber_ = nullptr;
    std::u16string deviceName_;
    std::u16string uniqueName_;
    std::u16string displayName_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bits_ = 0;
    int32_t colourFormat_ = 0;
    CQyDib picture_;
};

// Loads and initialises the library from the engine folder with the initialisation text (null or empty for
// none; 255 characters or more fail); then creates the camera object when there is none and fills the
// placeholder picture. True when the library is initialised. On failure `error` gets the text an error box
// shows ("Can not load QRN library", or "Can not initialize QRN library" with the missing entry point).
bool CameraInitLibrary(std::u16string_view engineFolder, const char16_t* initText, std::u16string& error);
// Disconnects and deletes the camera object, closes and unloads the library; false when it was not
// initialised.
bool CameraCloseLibrary();
bool IsCameraLibraryInitialised();
// The camera object, or null before the library was initialised.
CLibQRN* CameraObject();
// The number of devices; -1 without the library.
int32_t CameraDeviceCount();
// The name of the device of the index; empty without the library or for an index the library does not know.
std::u16string CameraDeviceName(int32_t index);

// The picture shown while no camera is connected: the engine's packed placeholder, else a 320 x 240 pattern.
const CQyDib& CameraPlaceholderPicture();
// Fills the picture from a packed picture block (u32 unpacked size, u32 packed size, zlib stream of a BMP file
// image); false (picture empty) for a block that is short, does not unpack to its size or holds no picture.
bool LoadPackedPicture(CQyDib& picture, const uint8_t* block, size_t size);
// The pattern the placeholder falls back to: 320 x 240, 24 bits, byte i of the pixels (37 x i) mod 256.
void MakePatternPicture(CQyDib& picture);
// Back to the state before the first initialisation, unloading the library (tests).
void ResetCameraGrabber();
