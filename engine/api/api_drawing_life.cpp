// Creating and freeing drawings: vzCreateDrawing and vzDeleteDrawing.

#include <memory>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/drawing.h"
#include "database/text_style.h"

VZ_API HANDLE vzCreateDrawing() {
    return ApiGuard(HANDLE{nullptr}, [] {
        auto drawing = std::make_unique<VzDrawing>();
        SetErrorCode(kVzErrNone);
        ClearLoaderMessage();
        drawing->ResetToDefaults();
        // Opens the font of every text style, then measures the system fonts they name.
        drawing->TextStyles().ReloadFonts();
        return static_cast<HANDLE>(drawing.release());
    });
}

VZ_API BOOL vzDeleteDrawing(HANDLE hDrw) {
    return ApiGuard(BOOL{0}, [&] {
        VzDrawing* drawing = MainHandle(AsDrawing(hDrw));
        if (!drawing)
            return 0;
        delete drawing;
        return 1;
    });
}
