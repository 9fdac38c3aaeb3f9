// The camera exports: the frame grabber library's initialisation and release, and the camera's device
// connection and frames.

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "platform/message_box.h"
#include "service/camera_grabber.h"
#include "service/engine_globals.h"

// Passes the host's calls to the frame grabber library and its camera object, turning each outcome
// into 1 or 0. The camera calls fetch the object anew through CameraObject and answer 0 when it is
// null, so no pointer is kept between calls. A failed initialisation shows its error text only if
// the host asks for it and there is one.
VZ_API BOOL vzQRN_InitLibrary(const char16_t* szInit, BOOL bShowErrors) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        std::u16string error;
        if (CameraInitLibrary(EngineGlobals().engineFolder, szInit, error))
            return 1;
        if (bShowErrors && !error.empty())
            VzMessageBox(nullptr, error, u"CLibQRN", MB_OK | MB_ICONERROR);
        return 0;
    });
}

VZ_API BOOL vzQRN_CloseLibrary() {
    return ApiGuard(BOOL{0}, [] { return BOOL{CameraCloseLibrary() ? 1 : 0}; });
}

VZ_API BOOL vzCameraConnect(const char16_t* szDevice) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CLibQRN* camera = CameraObject();
        // A string view must not be built from a null pointer, so a null device name reaches
        // Connect as an empty one.
        return camera && camera->Connect(szDevice ? std::u16string_view(szDevice) : std::u16string_view()) ? 1 : 0;
    });
}

VZ_API BOOL vzCameraDisconnect() {
    return ApiGuard(BOOL{0}, [] {
        CLibQRN* camera = CameraObject();
        return BOOL{camera && camera->Disconnect() ? 1 : 0};
    });
}

VZ_API BOOL vzCameraShot() {
    return ApiGuard(BOOL{0}, [] {
        CLibQRN* camera = CameraObject();
        return BOOL{camera && camera->SnapImage() ? 1 : 0};
    });
}
