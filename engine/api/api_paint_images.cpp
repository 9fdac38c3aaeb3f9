// The host's paint images: the engine-wide list, the picture operations, the corner buffer of a rotated
// picture and the image properties (ids 4001, 4401, 4404, 4406).

#include <algorithm>
#include <cmath>

#include "api/api_frame.h"
#include "api/api_paint_image.h"
#include "api/paint_objects.h"
#include "api/prop_families.h"
#include "api/vizenta.h"
#include "database/prop_exchange.h"
#include "foundation/qy_list.h"

namespace api_paint_images {

// A function-local static is built on first use, so the list exists for whichever call comes
// first, with no dependence on the start-up order of other globals.
CQyList& ImageList() {
    static CQyList list;
    return list;
}

// The id is sign-extended before it becomes unsigned, so -1 is stored as 0xFFFFFFFFFFFFFFFF and
// property 4001 narrows it back to -1. Adding and finding must both convert this way, or negative
// ids would not match.
uint64_t KeyOf(int id) { return uint64_t(int64_t(id)); }

// Width and height both above 1 (the picture operations refuse smaller pictures).
bool UsableSize(int width, int height) { return width > 1 && height > 1; }

}  // namespace api_paint_images

// The registry test has to come before the tag is read, since a stale handle may point to freed
// memory. The tag then separates images from the other objects registered under the same kind.
CPaintImage* CPaintImage::FromHandle(const void* handle) {
    // Every engine object registered as VzLiveKind::Other is a CQyObject, so its tag can be read.
    if (!LiveObjects().IsLive(handle, VzLiveKind::Other))
        return nullptr;
    auto* object = static_cast<CQyObject*>(const_cast<void*>(handle));
    return object->tag == kQyTagPaintImage ? static_cast<CPaintImage*>(object) : nullptr;
}

// Stricter than FromHandle: the image must also be in the list, which deleting and stepping to the
// next image depend on.
CPaintImage* FindPaintImage(const void* handle) {
    CPaintImage* image = CPaintImage::FromHandle(handle);
    return image && api_paint_images::ImageList().Contains(image) ? image : nullptr;
}

// Ids are not checked for duplicates; a second image with the same id is simply appended, and only
// its handle tells the two apart for certain.
VZ_API HANDLE vzPaint_ImageAdd(int Id) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        auto* image = new CPaintImage(api_paint_images::KeyOf(Id));
        // Starting with a 24-bit picture matters because vzPaint_ImageSetPixel refuses any other
        // depth.
        image->picture.Create(100, 100, 24, nullptr, false);
        api_paint_images::ImageList().Append(image);
        return image;
    });
}

VZ_API BOOL vzPaint_ImageDelete(HANDLE hImage) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CPaintImage* image = FindPaintImage(hImage);
        if (!image)
            return 0;
        api_paint_images::ImageList().Delete(image);
        return 1;
    });
}

VZ_API HANDLE vzPaint_ImageGetFirst() {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE { return api_paint_images::ImageList().GetFirst(); });
}

// A deleted image is no longer a member and gives null here, so a host that deletes while walking
// must fetch the next handle before deleting the current one.
VZ_API HANDLE vzPaint_ImageGetNext(HANDLE hImage) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        CPaintImage* image = FindPaintImage(hImage);
        return image ? image->GetNextItem() : nullptr;
    });
}

VZ_API HANDLE vzPaint_ImageGetByID(int Id) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        return api_paint_images::ImageList().FindById(api_paint_images::KeyOf(Id));
    });
}

// An empty name means loading again from the remembered file name; with none remembered the call
// gives 0.
VZ_API BOOL vzPaint_ImageLoad(HANDLE hImage, const char16_t* szFileName) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CPaintImage* image = FindPaintImage(hImage);
        if (!image)
            return 0;
        std::u16string name(HostText(szFileName));
        if (name.empty())
            name = image->fileName;
        if (name.empty())
            return 0;
        // Loaded aside, so that a file that does not load leaves the picture as it was.
        CQyDib loaded;
        if (!loaded.LoadFile(name))
            return 0;
        image->picture.SwapPixels(loaded);
        // The name is remembered only after a successful load, and at most 255 UTF-16 units of it;
        // the file itself was opened by the full name.
        image->fileName = name.substr(0, CPaintImage::kMaxFileName);
        return 1;
    });
}

// The picture and file name are copied but the target keeps its id. A later load with an empty
// name therefore reads the source's file into the target.
VZ_API BOOL vzPaint_ImageCopy(HANDLE hImageSource, HANDLE hImageDest) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CPaintImage* source = FindPaintImage(hImageSource);
        CPaintImage* target = FindPaintImage(hImageDest);
        if (!source || !target)
            return 0;
        if (source == target)
            return 1;  // a picture copied onto itself stays as it is
        target->picture.Copy(source->picture);
        target->fileName = source->fileName;
        return 1;
    });
}

VZ_API BOOL vzPaint_ImageCreate(HANDLE hImage, int Width, int Height) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CPaintImage* image = FindPaintImage(hImage);
        if (!image)
            return 0;
        // The old picture goes before the new size is checked, so a refused size such as 1 by 50
        // returns 0 and leaves the image empty.
        image->picture.Clear();
        if (!api_paint_images::UsableSize(Width, Height))
            return 0;
        return image->picture.Create(uint32_t(Width), uint32_t(Height), 24, nullptr, false) ? 1 : 0;
    });
}

// Only liveness and tag are checked here, without the list lookup the other picture calls make for
// their handles.
VZ_API BOOL vzPaint_ImageSetPixel(HANDLE hImage, int X, int Y, int Red, int Green, int Blue) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CPaintImage* image = CPaintImage::FromHandle(hImage);
        if (!image)
            return 0;
        CQyDib& p = image->picture;
        // Negative coordinates are refused before Y is cast to unsigned. For a 100 by 100 picture
        // both coordinates run from 0 to 99.
        if (!p.IsValid() || p.BitCount() != 24 || X < 0 || Y < 0 || X >= p.Width() || uint32_t(Y) >= p.Rows())
            return 0;
        // Each colour part keeps its low 8 bits: 256 becomes 0 and -1 becomes 255.
        p.SetPixel24(uint32_t(X), uint32_t(Y), uint8_t(Red), uint8_t(Green), uint8_t(Blue));
        return 1;
    });
}

// In contrast to vzPaint_ImageCreate, a refused size leaves the existing picture untouched.
VZ_API BOOL vzPaint_ImageResize(HANDLE hImage, int Width, int Height, int Mode) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CPaintImage* image = FindPaintImage(hImage);
        if (!image || !api_paint_images::UsableSize(Width, Height))
            return 0;
        return image->picture.Resize(uint32_t(Width), uint32_t(Height), uint32_t(Mode)) ? 1 : 0;
    });
}

VZ_API BOOL vzPaint_ImageGray(HANDLE hImage) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CPaintImage* image = FindPaintImage(hImage);
        if (!image)
            return 0;
        image->picture.ToGrey();
        return 1;
    });
}

// A zero angle gives 0 although the handle may be good, so the result alone does not prove a bad
// handle. NaN and infinite angles are refused before they reach the pixel code.
VZ_API BOOL vzPaint_ImageRotate(HANDLE hImage, double Angle) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CPaintImage* image = FindPaintImage(hImage);
        if (!image || Angle == 0.0 || !std::isfinite(Angle))
            return 0;
        image->picture.Rotate(Angle);
        return 1;
    });
}

// Setting both flags amounts to a half turn; setting neither changes nothing and still gives 1.
VZ_API BOOL vzPaint_ImageFlip(HANDLE hImage, BOOL bHorizontal, BOOL bVertical) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CPaintImage* image = FindPaintImage(hImage);
        if (!image)
            return 0;
        if (bHorizontal)
            image->picture.FlipHorizontal();
        if (bVertical)
            image->picture.FlipVertical();
        return 1;
    });
}

// Turns the picture's four corners about its centre, then scales them to the box around the turned
// shape, so every coordinate lies from 0 to 1. A square picture turned by an eighth of a turn
// gives the midpoints of the unit square's sides. The picture itself is not changed.
VZ_API HANDLE vzPaint_ImageGetPtbuf(HANDLE hImage, double Angle) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        CPaintImage* image = FindPaintImage(hImage);
        if (!image || Angle == 0.0 || !std::isfinite(Angle))
            return nullptr;
        // The sizes are taken as doubles so that odd ones halve exactly: a width of 101 gives
        // corners at -50.5 and 50.5.
        const double w = image->picture.Width(), h = image->picture.Rows();
        CGePoint corners[4] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
        for (CGePoint& c : corners)
            c.RotateAbout(CGePoint{0.0, 0.0}, Angle);
        double left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
        for (const CGePoint& c : corners) {
            left = std::min(left, c.x);
            right = std::max(right, c.x);
            bottom = std::min(bottom, c.y);
            top = std::max(top, c.y);
        }
        // A picture without pixels has no box to map into: its corners all fall on the origin.
        const auto unit = [](double v, double from, double to) {
            // With a span from -50 to 50, the value -50 gives 0, 0 gives 0.5 and 50 gives 1.
            return to > from ? std::clamp((v - from) / (to - from), 0.0, 1.0) : 0.0;
        };
        // The buffer is made only after the handle and angle have passed, so a refused call
        // creates none.
        CPtsBuffer* buffer = NewPointBuffer();
        for (const CGePoint& c : corners)
            buffer->vertices.AddVertexXY(unit(c.x, left, right), unit(c.y, bottom, top));
        return buffer;
    });
}

// A result of 1 means the value is waiting in the shared exchange object, in the field that suits
// the id; 0 means nothing was written. The caller should read it before another property call
// replaces it.
int32_t PaintImagePropGet(void* handle, int32_t id) {
    CPaintImage* image = CPaintImage::FromHandle(handle);
    if (!image)
        return 0;
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case 4001: x.intValue = int32_t(int64_t(image->key)); return 1;
    case 4401: x.SetText(image->fileName); return 1;
    case 4404: x.intValue = image->picture.Width(); return 1;
    case 4406: x.intValue = int32_t(image->picture.Rows()); return 1;
    default: return 0;
    }
}
