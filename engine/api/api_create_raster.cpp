// Creators of the ECW image and the camera view. Both are unrecorded: no event, no undo record.

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/raster/camera_view.h"
#include "entities/raster/ecw_image.h"
#include "entities/raster/ecw_image_create.h"

VZ_API HANDLE vzBlockAddEcw(HANDLE hBlock, const char16_t* szFileName) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block || !szFileName)
            return nullptr;
        return AddEcwImage(block, szFileName);
    });
}

VZ_API HANDLE vzBlockAddCamview(HANDLE hBlock, double X, double Y, double Width, double Height) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        return block ? AddCameraView(block, X, Y, Width, Height) : nullptr;
    });
}
