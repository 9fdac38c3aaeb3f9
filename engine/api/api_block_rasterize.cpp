// Raster pictures of a block without a window on screen: vzBlockRasterize writes an area of a block to an
// image file, vzBlockRasterizeMem hands it back as a packed bitmap (info header, palette, bottom-up rows),
// vzCRectsBitmap writes a clip rectangle's area of a view as a 1-bit picture file. The block is shown in a
// temporary view that has no system window; the render is the view's own, on its background colour.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "api/api_frame.h"
#include "api/api_window_check.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/events.h"
#include "database/qy_dib.h"
#include "entities/linear/clip_rect.h"
#include "view/view_window.h"

namespace {

// Keeps the block's saved view and the events switch across a rasterize: nothing the host sees changes.
class RasterizeScope {
public:
    explicit RasterizeScope(VzDbBlock& block)
        : block_(block), savedView_(block.viewRect), events_(EventsEnabled()) {
        SetEventsEnabled(false);
    }
    ~RasterizeScope() {
        block_.viewRect = savedView_;
        SetEventsEnabled(events_);
    }
    RasterizeScope(const RasterizeScope&) = delete;
    RasterizeScope& operator=(const RasterizeScope&) = delete;

private:
    VzDbBlock& block_;
    CGeLine savedView_;
    bool events_;
};

// Rounds as the pixel sizes are rounded (add a half, truncate); false when it leaves the int range.
bool RoundToInt(double value, int& out) {
    const double r = std::trunc(value + 0.5);
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        return false;
    out = int(r);
    return true;
}

// Renders the area of the block into a 24-bit picture `width` pixels wide (its height follows the area):
// false for a size that is not positive, an empty area or a failed render.
bool RasterizeBlock(VzDbBlock& block, CQyDib& picture, double x1, double y1, double x2, double y2, int width,
                    int height) {
    if (width <= 0 && height <= 0)
        return false;
    RasterizeScope scope(block);
    VzWindow view;
    view.SuspendViewNotifications(true);
    // The pictures are the drawing's: the on-screen base-point marker stays out of them.
    view.Settings().basePointMarker = false;
    if (!view.SetBlock(&block, false))
        return false;

    VzDRect area = VzDRect{x1, y1, x2, y2}.Ordered();
    if (area.IsZero()) {
        const CGeLine& e = block.extents;
        area = e.IsAllZero() ? VzDRect{0, 0, 100, 100} : VzDRect{e.x1, e.y1, e.x2, e.y2}.Ordered();
        area = area.Scaled(1.01);
    }
    if (!area.IsFinite())
        return false;
    const double aspect = area.Height() > 0 ? area.Width() / area.Height() : 1e9;
    if (width <= 0) {
        if (!RoundToInt(height * aspect, width))
            return false;
    }
    if (width <= 0)
        return false;
    // The picture's height follows the area whatever was asked: s makes it width pixels wide.
    const double unitsPerPixel = area.Width() / width;
    return view.RenderRectToDib(area, unitsPerPixel, picture, false, false);
}

// The info header of a picture in its 40-byte little-endian form.
void PutInfoHeader(const VzBitmapInfoHeader& h, uint8_t* out) {
    const uint32_t fields[] = {h.size,        uint32_t(h.width), uint32_t(h.height), h.imageSize,
                               uint32_t(h.xPelsPerMeter), uint32_t(h.yPelsPerMeter), h.colorsUsed,
                               h.colorsImportant};
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = uint8_t(v >> (8 * i));
    };
    put32(0, fields[0]);
    put32(4, fields[1]);
    put32(8, fields[2]);
    out[12] = uint8_t(h.planes);
    out[13] = uint8_t(h.planes >> 8);
    out[14] = uint8_t(h.bitCount);
    out[15] = uint8_t(h.bitCount >> 8);
    put32(16, h.compression);
    put32(20, fields[3]);
    put32(24, fields[4]);
    put32(28, fields[5]);
    put32(32, fields[6]);
    put32(36, fields[7]);
}

}  // namespace

VZ_API BOOL vzBlockRasterize(HANDLE hBlock, const char16_t* szFileName, double X1, double Y1, double X2, double Y2,
                             int Width, int Height) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        const std::u16string_view name = HostText(szFileName, 4096);
        if (name.empty())
            return 0;
        CQyDib picture;
        if (!RasterizeBlock(*block, picture, X1, Y1, X2, Y2, Width, Height))
            return 0;
        return picture.SaveFile(name) ? 1 : 0;
    });
}

VZ_API int vzBlockRasterizeMem(HANDLE hBlock, void* pBuffer, double X1, double Y1, double X2, double Y2, int Width,
                               int Height) {
    return ApiGuard(0, [&]() -> int {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        CQyDib picture;
        if (!RasterizeBlock(*block, picture, X1, Y1, X2, Y2, Width, Height))
            return 0;
        const uint32_t headerBytes = picture.InfoSize();
        const uint64_t total = uint64_t{headerBytes} + picture.ImageSize();
        // The size is the result: a picture whose bitmap passes the int range cannot be handed out.
        if (total > uint64_t(std::numeric_limits<int>::max()))
            return 0;
        if (pBuffer) {
            auto* out = static_cast<uint8_t*>(pBuffer);
            PutInfoHeader(picture.header, out);
            const uint32_t paletteBytes = headerBytes - uint32_t(CQyDib::kInfoHeaderSize);
            std::memcpy(out + CQyDib::kInfoHeaderSize, picture.palette.data(), paletteBytes);
            std::memcpy(out + headerBytes, picture.Bits(), picture.ImageSize());
        }
        return int(total);
    });
}

VZ_API BOOL vzCRectsBitmap(HANDLE hVzWnd, HANDLE hCRect, const char16_t* szFileName, double SizePerPixel) {
    return OnView(hVzWnd, [&](VzWindow& view) -> BOOL {
        // A live clip rectangle of the block the view shows.
        auto* rect = static_cast<VzDbClipRect*>(AsEntityOfType(hCRect, kEntTypeClipRect));
        if (!rect || rect->IsErased() || !view.DisplayedBlock() || rect->owner != view.DisplayedBlock())
            return 0;
        const std::u16string_view name = HostText(szFileName, 4096);
        if (name.empty())
            return 0;
        rect->Update();
        const CGeLine& e = rect->extents;
        return view.SaveRectBitmap(VzDRect{e.x1, e.y1, e.x2, e.y2}, SizePerPixel, name, true, false) ? 1 : 0;
    });
}
