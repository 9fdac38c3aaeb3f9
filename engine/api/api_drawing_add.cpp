// Adding records to a drawing's tables: layers, linetypes, text, dimension, multiline and point styles,
// fill styles and raster images. Each export returns the new record, or null when the table refuses it;
// a refusal leaves the error code at 0.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"

namespace {

// Largest bitmap image the engine takes from host memory whose length only the image's header gives.
constexpr uint32_t kMaxMemoryBitmap = 1u << 30;

uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The linetype a new layer of `d` takes from a handle: a linetype of this drawing, else none.
VzDbLinetype* LinetypeOfDrawing(VzDrawing& d, HANDLE hLinetype) {
    auto* lt = static_cast<VzDbLinetype*>(AsTableRecordOfKind(hLinetype, kVzRecLinetype));
    return lt && d.Linetypes().IsMember(lt) ? lt : nullptr;
}

}  // namespace

VZ_API HANDLE vzDrwAddLayer(HANDLE hDrw, const char16_t* szName, const char16_t* szColor, HANDLE hLinetype,
                            int Lineweight) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        // No text means the foreground colour; a text that names no colour (the by-layer and by-block forms
        // included) gives it as well.
        uint32_t color = kVzColorForeground;
        ColorFromTextOrDefault(color, HostText(szColor, 256), false);
        return d->Layers().Add(HostText(szName), color, LinetypeOfDrawing(*d, hLinetype), Lineweight);
    });
}

VZ_API HANDLE vzDrwAddLayer2(HANDLE hDrw, const char16_t* szName, HANDLE hModelLayer) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        auto* model = static_cast<VzDbLayer*>(AsTableRecordOfKind(hModelLayer, kVzRecLayer));
        if (!model)
            return nullptr;
        // A model layer of another drawing lends the linetype of the same name here (found or copied).
        VzDbLinetype* lt = model->GetLinetype();
        if (lt && model->GetDrawing() != d)
            lt = d->Linetypes().FindOrCopy(lt);
        return d->Layers().Add(HostText(szName), model->color, lt, model->lineWeight);
    });
}

VZ_API HANDLE vzDrwAddLinetype(HANDLE hDrw, const char16_t* szName, const char16_t* szDefinition) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        // An empty or taken name is refused: a linetype is found by its name in files and tables.
        return d->Linetypes().Add(HostText(szName), HostText(szDefinition));
    });
}

VZ_API HANDLE vzDrwAddLinetypeF(HANDLE hDrw, const char16_t* szName, const char16_t* szFileName,
                                const char16_t* szNameInFile) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        return d->Linetypes().AddFromFile(HostText(szName), HostText(szFileName), HostText(szNameInFile));
    });
}

VZ_API HANDLE vzDrwAddTextStyle(HANDLE hDrw, const char16_t* szName, const char16_t* szFontName, BOOL bWinFont) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        VzDbTextStyle* style = d->TextStyles().Add(HostText(szName), HostText(szFontName), bWinFont != 0);
        if (!style)
            return nullptr;
        style->LoadFont();
        if (bWinFont)
            style->MeasureWinFont();
        return style;
    });
}

VZ_API HANDLE vzDrwAddDimStyle(HANDLE hDrw, const char16_t* szName) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        return d ? d->DimStyles().Add(HostText(szName)) : nullptr;
    });
}

VZ_API HANDLE vzDrwAddMlineStyle(HANDLE hDrw, const char16_t* szName) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        return d ? d->MlineStyles().Add(HostText(szName)) : nullptr;
    });
}

VZ_API HANDLE vzDrwAddPntStyle(HANDLE hDrw, const char16_t* szName, HANDLE hBlock, double BlockScale,
                               HANDLE hTextStyle, double TextHeight, double Size) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        VzDbBlock* block = nullptr;
        if (hBlock && !(block = AsBlock(hBlock)))
            return nullptr;
        VzDbTextStyle* textStyle = nullptr;
        if (hTextStyle && !(textStyle = static_cast<VzDbTextStyle*>(AsTableRecordOfKind(hTextStyle, kVzRecTextStyle))))
            return nullptr;
        // The table refuses a block or text style of another drawing. The last value is the text's width
        // factor.
        return d->PointStyles().Add(HostText(szName), block, BlockScale, textStyle, TextHeight, Size);
    });
}

VZ_API HANDLE vzDrwAddFilling(HANDLE hDrw, const char16_t* szName) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        VzDbFilling* filling = d->Fillings().Add(HostText(szName), 0);
        if (filling)
            filling->SetFamily(0.5, 0.0, 0.0);  // the current family; its on switch stays
        return filling;
    });
}

VZ_API HANDLE vzDrwAddImage(HANDLE hDrw, const char16_t* szName, const char16_t* szFileName) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        // A path longer than the record holds is refused, never kept cut (it would name another file).
        const std::u16string_view path = HostText(szFileName);
        if (!VzDbImage::FileNameFits(path)) {
            SetErrorCode(kVzErrFileName);
            return nullptr;
        }
        return d->Images().AddFromFile(HostText(szName), path);
    });
}

VZ_API HANDLE vzDrwAddImage2(HANDLE hDrw, const char16_t* szName, int Width, int Height, int nBits, HANDLE hData,
                             bool bTopDown) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        return d->Images().AddFromPixels(HostText(szName), Width, Height, nBits, hData, bTopDown);
    });
}

VZ_API HANDLE vzDrwAddImage3(HANDLE hDrw, const char16_t* szName, const void* pBitmapFile) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d || !pBitmapFile)
            return nullptr;
        // The image carries its length in its file header: "BM" and the 32-bit size. The header is read
        // first, and the picture no further than that size.
        const auto* bytes = static_cast<const uint8_t*>(pBitmapFile);
        if (bytes[0] != 'B' || bytes[1] != 'M')
            return nullptr;
        const uint32_t size = ReadLe32(bytes + 2);
        if (size < CQyDib::kFileHeaderSize + CQyDib::kInfoHeaderSize || size > kMaxMemoryBitmap)
            return nullptr;
        auto picture = std::make_unique<CQyDib>();
        if (!picture->LoadFromMemory(bytes, size, true))
            return nullptr;
        // The picture read becomes the record's own: a large photo is not held twice on its way in.
        return d->Images().AddOwnedPicture(HostText(szName), std::move(picture));
    });
}
