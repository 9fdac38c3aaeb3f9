// Raster images of the API: the creators of placed images, the placed image's pixel query and resize, and
// the functions that read and change an image record's palette and pixels, warp a quadrilateral of one
// record's picture into another and load a record's picture from a file, another picture or the camera.
// A record handle must be a live image record; none of the record functions sets the error code.

#include <cmath>
#include <cstdint>
#include <memory>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "dialogs/image_file_dialog.h"
#include "dialogs/popup_window.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "database/qy_dib_hooks.h"
#include "entities/raster/image_ref.h"

namespace {

VzDbImage* AsImage(HANDLE handle) { return static_cast<VzDbImage*>(AsTableRecordOfKind(handle, kVzRecImage)); }

// The record's picture when it has one with pixels.
const CQyDib* PictureOf(VzDbImage* image) {
    const CQyDib* p = image ? image->GetPicture() : nullptr;
    return p && p->IsValid() ? p : nullptr;
}

// The same to be changed: the record's own (a picture it shares with other records is copied first).
CQyDib* PictureToChange(VzDbImage* image) {
    return PictureOf(image) ? image->PictureForWriting() : nullptr;
}

bool Inside(const CQyDib& p, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < p.Width() && y < static_cast<int64_t>(p.Rows());
}

// A picture handle a host may pass: the picture of an image record of the drawing (property 4413), or the
// camera's. Anything else is refused without being read.
const CQyDib* KnownPicture(const VzDrawing* d, const void* handle) {
    if (!handle)
        return nullptr;
    if (d) {
        const VzDbImageTable& t = const_cast<VzDrawing*>(d)->Images();
        for (VzDbImage* r = t.FirstImage(); r; r = t.NextImage(r))
            if (r->GetPicture() == handle)
                return r->GetPicture();
    }
    const CQyDib* camera = EngineCameraPicture().Current(false);
    return camera == handle ? camera : nullptr;
}

// The main handle of the placed-image functions: error code 1 for anything that is no entity; an entity of
// another type is refused with code 0.
VzDbImageRef* MainImageRef(HANDLE handle) {
    VzDbEntity* e = MainHandle(AsEntity(handle));
    return e && e->type == kEntTypeImageRef ? static_cast<VzDbImageRef*>(e) : nullptr;
}

HANDLE Created(VzDbBlock* block, VzDbImageRef* e) {
    if (!e || !EntityStillLive(e))
        return nullptr;
    return FinishCreation(block, e, false, true);
}

}  // namespace

// ---- creators ----

VZ_API HANDLE vzBlockAddImageRef(HANDLE hBlock, HANDLE hImage, double X, double Y, double Width, double Height,
                                 BOOL bBorder) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return Created(block, AddImageRefToBlock(block, AsImage(hImage), {X, Y}, Width, Height, bBorder != 0));
    });
}

VZ_API HANDLE vzBlockAddImageRefUns(HANDLE hBlock, HANDLE hImage, double X, double Y, double Scale, int Align,
                                    BOOL bBorder) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return Created(block, AddUnscaledImageRefToBlock(block, AsImage(hImage), {X, Y}, Scale, Align, bBorder != 0));
    });
}

VZ_API HANDLE vzBlockAddImagePlace(HANDLE hBlock, int idImage, double X, double Y, double Width, double Height,
                                   BOOL bBorder) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        // Announced by the block; no second record.
        VzDbImageRef* e = AddImagePlaceToBlock(block, idImage, {X, Y}, Width, Height, bBorder != 0);
        return e && EntityStillLive(e) ? e : nullptr;
    });
}

VZ_API HANDLE vzDrwAddImageCam(HANDLE hDrw, const char16_t* szName) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        const CQyDib* camera = EngineCameraPicture().Current(false);
        if (!camera || !camera->IsValid())
            return nullptr;
        return d->Images().AddFromDib(HostText(szName), camera);
    });
}

// ---- placed images ----

VZ_API BOOL vzImgRefGetPixel(HANDLE hImgRef, int Col, int Row, double* pX, double* pY, int* pValue) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbImageRef* e = MainImageRef(hImgRef);
        if (!e)
            return 0;
        e->UpdateIfChanged();  // the pixel of the picture as it is shown now
        return e->QueryPixel(Col, Row, pX, pY, pValue) ? 1 : 0;
    });
}

VZ_API BOOL vzImgRefResize(HANDLE hImgRef, int nCols, int nRows, int Method) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbImageRef* e = MainImageRef(hImgRef);
        return e && e->Resize(nCols, nRows, Method, 0.0, 0.0) ? 1 : 0;
    });
}

// ---- palette and pixels of a record ----

VZ_API BOOL vzImageGetPalColor(HANDLE hImage, UINT Index, int* pRed, int* pGreen, int* pBlue) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const CQyDib* p = PictureOf(AsImage(hImage));
        uint8_t r = 0, g = 0, b = 0;
        if (!p || !p->GetPaletteEntry(Index, r, g, b))
            return 0;
        if (pRed)
            *pRed = r;
        if (pGreen)
            *pGreen = g;
        if (pBlue)
            *pBlue = b;
        return 1;
    });
}

VZ_API BOOL vzImageSetPalColor(HANDLE hImage, UINT Index, int Red, int Green, int Blue) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbImage* image = AsImage(hImage);
        CQyDib* p = PictureToChange(image);
        if (!p || !p->SetPaletteEntry(Index, static_cast<uint8_t>(Red), static_cast<uint8_t>(Green),
                                      static_cast<uint8_t>(Blue)))
            return 0;
        image->TouchPicture();
        return 1;
    });
}

VZ_API BOOL vzImageGetPixelI(HANDLE hImage, UINT X, UINT Y, int* pIndex) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const CQyDib* p = PictureOf(AsImage(hImage));
        if (!p || p->BitCount() != 8 || !Inside(*p, X, Y))
            return 0;
        if (pIndex)
            *pIndex = p->GetPixel8(X, Y);
        return 1;
    });
}

VZ_API BOOL vzImageGetPixelRGB(HANDLE hImage, int X, int Y, int* pRed, int* pGreen, int* pBlue) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const CQyDib* p = PictureOf(AsImage(hImage));
        if (!p || p->BitCount() != 24 || !Inside(*p, X, Y))
            return 0;
        uint8_t r = 0, g = 0, b = 0;
        p->GetPixel24(static_cast<uint32_t>(X), static_cast<uint32_t>(Y), r, g, b);
        if (pRed)
            *pRed = r;
        if (pGreen)
            *pGreen = g;
        if (pBlue)
            *pBlue = b;
        return 1;
    });
}

VZ_API BOOL vzImageSetPixelI(HANDLE hImage, int X, int Y, int Index) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbImage* image = AsImage(hImage);
        CQyDib* p = PictureToChange(image);
        if (!p || p->BitCount() != 8 || !Inside(*p, X, Y))
            return 0;
        p->SetPixel8(static_cast<uint32_t>(X), static_cast<uint32_t>(Y), static_cast<uint8_t>(Index));
        image->TouchPicture();
        return 1;
    });
}

VZ_API BOOL vzImageSetPixelRGB(HANDLE hImage, int X, int Y, int Red, int Green, int Blue) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbImage* image = AsImage(hImage);
        CQyDib* p = PictureToChange(image);
        if (!p || p->BitCount() != 24 || !Inside(*p, X, Y))
            return 0;
        p->SetPixel24(static_cast<uint32_t>(X), static_cast<uint32_t>(Y), static_cast<uint8_t>(Red),
                      static_cast<uint8_t>(Green), static_cast<uint8_t>(Blue));
        image->TouchPicture();
        return 1;
    });
}

// ---- whole pictures ----

VZ_API BOOL vzImageCopyQuad(HANDLE hImageDest, HANDLE hImageSource, int Width, int Height, double X0, double Y0,
                            double X1, double Y1, double X2, double Y2, double X3, double Y3) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbImage* dest = AsImage(hImageDest);
        const CQyDib* source = PictureOf(AsImage(hImageSource));
        if (!dest || !source || Width <= 0 || Height <= 0)
            return 0;
        auto warped = std::make_unique<CQyDib>();
        if (!warped->CopyQuad(*source, static_cast<uint32_t>(Width), static_cast<uint32_t>(Height), {X0, Y0},
                              {X1, Y1}, {X2, Y2}, {X3, Y3}))
            return 0;
        // The new picture becomes the record's as it is: it is not copied once more.
        return dest->AdoptPicture(std::move(warped)) ? 1 : 0;
    });
}

VZ_API BOOL vzImageProc(HANDLE hImage, int Operation) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbImage* image = AsImage(hImage);
        CQyDib* p = PictureToChange(image);
        if (!p)
            return 0;
        bool changed = false;
        switch (Operation) {
        case 1: changed = p->ToGrey(); break;
        case 2: changed = p->FlipHorizontal(); break;
        case 3: changed = p->FlipVertical(); break;
        case 4: changed = p->Rotate180(); break;
        default: break;
        }
        if (changed)
            image->TouchPicture();
        return 0;  // the operation's result is not reported
    });
}

VZ_API BOOL vzImageLoadCamera(HANDLE hImage) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbImage* image = AsImage(hImage);
        const CQyDib* camera = EngineCameraPicture().Current(true);
        return image && camera && camera->IsValid() && image->SetPicture(*camera) ? 1 : 0;
    });
}

VZ_API BOOL vzImageLoadDIB(HANDLE hImage, HANDLE hDib) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbImage* image = AsImage(hImage);
        if (!image)
            return 0;
        const CQyDib* picture = KnownPicture(image->GetDrawing(), hDib);
        if (!picture || picture == image->GetPicture())
            return picture ? 1 : 0;  // its own picture is already loaded
        return image->SetPicture(*picture) ? 1 : 0;
    });
}

VZ_API BOOL vzImageLoad(HANDLE hImage, const char16_t* szFileName, HANDLE hParent) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbImage* image = AsImage(hImage);
        if (!image)
            return 0;
        std::u16string name(HostText(szFileName, VzDbImage::kMaxFileName + 1));
        if (!VzDbImage::FileNameFits(name)) {
            SetErrorCode(kVzErrFileName);  // never a cut path, which would name another file
            return 0;
        }
        if (name.empty()) {
            // Asked for in the image file dialog over the host's window; anything that is no window (no view
            // exists yet to be one) counts as a wrong handle, and the dialog goes over the active window.
            HWND parent = LiveWindowOrNull(hParent);
            if (hParent && !parent)
                SetErrorCode(kVzErrWrongObject);
            if (!LoadImageFileDialog(parent, name))
                return 0;
        }
        if (!image->SetFileName(name)) {
            SetErrorCode(kVzErrFileName);
            return 0;
        }
        return image->Load() ? 1 : 0;
    });
}
