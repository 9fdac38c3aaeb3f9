// The block-level creators of the ECW image and the camera view.
#include "entities/raster/ecw_image_create.h"

#include <cmath>

#include "database/block.h"
#include "database/entity_create.h"
#include "entities/raster/camera_view.h"
#include "entities/raster/ecw_image.h"

VzDbEcw* AddEcwImage(VzDbBlock* block, std::u16string_view fileName) {
    if (!block)
        return nullptr;
    void* view = OpenEcwView(fileName);
    if (!view)
        return nullptr;
    auto* image = static_cast<VzDbEcw*>(NewEntityOfType(block, kEntTypeEcw));
    if (!image) {
        CloseEcwView(view);
        return nullptr;
    }
    // An image whose file gives no information would have neither a name nor a place: it is not kept (its
    // view is closed with it).
    if (!image->Open(fileName, view)) {
        RemoveFailedCreation(block, image);
        return nullptr;
    }
    image->Update();
    return image;
}

VzDbCamera* AddCameraView(VzDbBlock* block, double x, double y, double width, double height) {
    if (!block || !(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height) ||
        !std::isfinite(x) || !std::isfinite(y))
        return nullptr;
    auto* view = static_cast<VzDbCamera*>(NewEntityOfType(block, kEntTypeCamera));
    if (!view)
        return nullptr;
    {
        // A new entity reports nothing of its set-up.
        VzQuietSetterScope quiet(block);
        view->SetRect(x, y, x + width, y + height);
    }
    view->Update();
    return view;
}
