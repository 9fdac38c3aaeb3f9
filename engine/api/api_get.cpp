// The small vzGet... functions of the API frame: the error code and its text, the engine string list and
// the polar helpers, the client size of a window, and the description cache that vzGetDrwXData fills from a
// drawing file.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/drawing.h"
#include "platform/window.h"

VZ_API int vzGetErrorCode() { return static_cast<int>(ErrorCode()); }

std::u16string CurrentErrorText() {
    const std::u16string& pending = LoaderMessage();
    const std::u16string_view text = pending.empty() ? ErrorCodeText(ErrorCode()) : std::u16string_view(pending);
    return std::u16string(text.substr(0, VzApiFrameState::kErrorTextChars - 2));  // at most 254 characters
}

VZ_API const char16_t* vzGetErrorStr() {
    return ApiGuard(static_cast<const char16_t*>(nullptr), [] {
        VzApiFrameState& frame = ApiFrameState();
        auto& out = frame.errorText;
        out.fill(0);
        const std::u16string text = CurrentErrorText();
        const size_t n = text.size();
        text.copy(out.data(), n);
        out[out.size() - 1] = 0;
        ReturnSharedText(std::u16string_view(out.data(), n));
        return static_cast<const char16_t*>(out.data());
    });
}

VZ_API BOOL vzGetStr(int Code) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzApiFrameState& frame = ApiFrameState();
        SharedText().clear();
        switch (Code) {
        case -1:
            frame.stringList.clear();
            frame.stringCursor = -1;
            return 1;
        case 0:
            frame.stringCursor = frame.stringList.empty() ? -1 : 0;
            break;
        case 1:
            // From a null cursor the walk stays null.
            if (frame.stringCursor >= 0 &&
                static_cast<size_t>(frame.stringCursor) + 1 < frame.stringList.size())
                ++frame.stringCursor;
            else
                frame.stringCursor = -1;
            break;
        default:
            return 0;
        }
        if (frame.stringCursor < 0) {
            ReturnSharedText(u"?");
            return 0;
        }
        ReturnSharedText(frame.stringList[static_cast<size_t>(frame.stringCursor)]);
        return 1;
    });
}

VZ_API double vzGetPolarPrm(double X0, double Y0, double X1, double Y1, double* pAngle, double* pDist) {
    const double d = std::hypot(X0 - X1, Y0 - Y1);  // no overflow for large coordinates
    if (pDist)
        *pDist = d;
    if (!pAngle)
        return d;
    constexpr double kPi = std::numbers::pi;
    const double dx = X1 - X0;
    const double dy = Y1 - Y0;
    double angle = 0.0;
    if (!(d > 0.0)) {
        angle = 0.0;
    } else if (dx == 0.0) {
        angle = dy > 0.0 ? kPi / 2.0 : (dy < 0.0 ? 3.0 * kPi / 2.0 : 0.0);
    } else if (dy == 0.0) {
        angle = dx > 0.0 ? 0.0 : kPi;
    } else {
        const double a = std::atan(dy / dx);
        if (dx > 0.0)
            angle = dy > 0.0 ? a : a + 2.0 * kPi;
        else
            angle = a + kPi;
        // A direction a hair below the x axis must not round up to a full turn.
        if (angle >= 2.0 * kPi)
            angle = 0.0;
    }
    *pAngle = angle;
    return d;
}

VZ_API void vzGetPolarPoint(double X0, double Y0, double Angle, double Dist, double* pOutX, double* pOutY) {
    double x = X0;
    double y = Y0;
    if (Dist != 0.0) {
        x = X0 + Dist * std::cos(Angle);
        y = Y0 + Dist * std::sin(Angle);
    }
    if (pOutX)
        *pOutX = x;
    if (pOutY)
        *pOutY = y;
}

// The client size of an engine window or of a host's window; 0 and 0 for anything else.
VZ_API BOOL vzGetClientSize(HWND hWnd, int* pWidth, int* pHeight) {
    return ApiGuard(BOOL{0}, [&] {
        VzRect client;
        const bool ok = GetClientRect(hWnd, &client);
        if (!ok)
            client = VzRect{};
        if (pWidth)
            *pWidth = client.right;
        if (pHeight)
            *pHeight = client.bottom;
        return ok ? 1 : 0;
    });
}

VZ_API BOOL vzGetDrwXData(const char16_t* szFileName) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        ClearDescriptionCache();
        SharedText().clear();
        const std::u16string_view name = HostText(szFileName);
        if (name.empty())
            return 1;  // the cache is freed
        // A scratch drawing of its own: the file's header is read without touching any open drawing.
        VzDrawing scratch;
        if (!scratch.LoadFile(name, nullptr, nullptr, true))
            return 0;
        ReturnSharedText(scratch.GetDescription());
        SetDescriptionCache(scratch.XData(), scratch.XDataSize());
        return 1;
    });
}
