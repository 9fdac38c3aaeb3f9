// The recent-files list for a host: vzMru_Load, vzMru_Save, vzMru_AddFile, vzMru_SetImage, vzMru_HasImage,
// vzMru_SetViewRect, vzMru_GetViewRect, vzMru_EnableFileExt and the dialog, vzMru_Dialog.
#include <algorithm>
#include <string>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "dialogs/recent_files_dialog.h"
#include "platform/window.h"
#include "service/recent_files.h"

VZ_API BOOL vzMru_Load(const char16_t* szFileName) {
    return ApiGuard(BOOL{0}, [&] { return szFileName ? MruLoad(EngineMruList(), HostText(szFileName)) : 0; });
}

VZ_API BOOL vzMru_Save() {
    return ApiGuard(BOOL{0}, [&] { return MruSave(EngineMruList()); });
}

// A missing or empty name adds nothing and gives 0.
VZ_API BOOL vzMru_AddFile(const char16_t* szFileName, BOOL bFlag) {
    return ApiGuard(BOOL{0}, [&] { return MruAddFile(EngineMruList(), HostText(szFileName), bFlag ? 1 : 0); });
}

VZ_API BOOL vzMru_SetImage(const char16_t* szFileName, const void* pPicture, int Size) {
    return ApiGuard(BOOL{0}, [&] {
        if (!pPicture || Size <= 0)
            return 0;
        return MruSetImage(EngineMruList(), HostText(szFileName), pPicture, static_cast<size_t>(Size));
    });
}

VZ_API BOOL vzMru_HasImage(const char16_t* szFileName) {
    return ApiGuard(BOOL{0}, [&] { return MruHasImage(EngineMruList(), HostText(szFileName)); });
}

VZ_API BOOL vzMru_SetViewRect(const char16_t* szFileName, double X1, double Y1, double X2, double Y2) {
    return ApiGuard(BOOL{0}, [&] { return MruSetViewRect(EngineMruList(), HostText(szFileName), X1, Y1, X2, Y2); });
}

// Each output that is given receives its value (0 when the file has no rectangle).
VZ_API BOOL vzMru_GetViewRect(const char16_t* szFileName, double* pX1, double* pY1, double* pX2, double* pY2) {
    return ApiGuard(BOOL{0}, [&] {
        double rect[4];
        const int result = MruGetViewRect(EngineMruList(), HostText(szFileName), rect);
        double* outs[4] = {pX1, pY1, pX2, pY2};
        for (int i = 0; i < 4; ++i) {
            if (outs[i])
                *outs[i] = rect[i];
        }
        return result;
    });
}

VZ_API BOOL vzMru_EnableFileExt(const char16_t* szExt) {
    return ApiGuard(BOOL{0}, [&] {
        if (!szExt)
            return MruEnableFileExt(EngineMruList(), nullptr);
        // An extension longer than the filter takes is refused by its length before the text is read whole.
        const std::u16string ext(HostText(szExt, 16));
        return MruEnableFileExt(EngineMruList(), ext.c_str());
    });
}

// The chosen path is copied whole with its terminator: the caller's buffer holds the longest path of the
// list. Without a buffer, or with a handle that is no window, the dialog does not open.
VZ_API BOOL vzMru_Dialog(HWND hWndParent, int /*Unused*/, char16_t* szFileName) {
    return ApiGuard(BOOL{0}, [&] {
        if (!szFileName)
            return 0;
        szFileName[0] = 0;
        if (hWndParent && !IsWindow(hWndParent) && !IsHostWindow(hWndParent)) {
            SetErrorCode(kVzErrWrongObject);
            return 0;
        }
        std::u16string chosen;
        if (!MruDialog(EngineMruList(), hWndParent, chosen))
            return 0;
        std::copy(chosen.begin(), chosen.end(), szFileName);
        szFileName[chosen.size()] = 0;
        return 1;
    });
}
