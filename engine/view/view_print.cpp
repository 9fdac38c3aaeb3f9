// Printing a view: the print area of a page's print parameters placed on the printer's page at its scale
// and offsets, rendered at the printer's resolution strip by strip (or as one raster picture) and placed
// on the page as bitmaps.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "database/qy_dib.h"
#include "platform/bitmap.h"
#include "platform/printer.h"
#include "service/engine_settings.h"
#include "view/view_page.h"
#include "view/view_print_settings.h"
#include "view/view_state_keeper.h"
#include "view/view_window.h"

namespace {

constexpr double kPrintMmPerInch = 25.4;

// trunc(v + 0.5) as a pixel coordinate, clamped to the int range.
int32_t PixelOf(double v) {
    const double r = std::trunc(v + 0.5);
    if (!(r > double(std::numeric_limits<int32_t>::min())))
        return std::numeric_limits<int32_t>::min();
    if (!(r < double(std::numeric_limits<int32_t>::max())))
        return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

// The smallest rectangle of the strip that holds every pixel that is not white paper; empty when the
// strip is blank. Only that part is sent to the printer.
VzRect InkBounds(const VzBitmap& strip) {
    VzRect r{strip.Width(), strip.Height(), 0, 0};
    for (int y = 0; y < strip.Height(); ++y) {
        const uint32_t* row = strip.Row(y);
        int x = 0;
        while (x < strip.Width() && (row[x] & 0xFFFFFFu) == 0xFFFFFFu)
            ++x;
        if (x == strip.Width())
            continue;
        int end = strip.Width();
        while ((row[end - 1] & 0xFFFFFFu) == 0xFFFFFFu)
            --end;
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, end);
        r.top = std::min(r.top, y);
        r.bottom = y + 1;
    }
    return r;
}

// Rows of a strip `width` pixels wide within the off-screen strip budget (at least one).
uint32_t StripRowsFor(uint32_t width, uint32_t height) {
    const uint64_t perRow = uint64_t{width} * 4;
    const uint64_t rows = std::max<uint64_t>(VzWindow::GetOffscreenLimits().stripBytes / perRow, 1);
    return uint32_t(std::min<uint64_t>(rows, height));
}

}  // namespace

bool VzWindow::RenderPrintRaster(const VzDRect& rect, double scale, int32_t dpiX, int32_t dpiY,
                                 CQyDib& picture) {
    picture.Clear();
    const VzDRect r = rect.Ordered();
    if (!r.IsFinite() || !std::isfinite(scale) || scale <= 0 || dpiX <= 0 || dpiY <= 0)
        return false;
    const double w = std::trunc(r.Width() * scale / kPrintMmPerInch * dpiX + 0.5) + 2;
    const double h = std::trunc(r.Height() * scale / kPrintMmPerInch * dpiY + 0.5) + 2;
    if (!(w >= 2 && w <= INT32_MAX && h >= 2 && h <= INT32_MAX))
        return false;
    const uint32_t width = uint32_t(w), height = uint32_t(h);
    if (CQyDib::RowStride(width, 24) * height > GetOffscreenLimits().pictureBytes)
        return false;
    if (!picture.Create(width, height, 24, nullptr, false))
        return false;
    picture.header.xPelsPerMeter = int32_t(std::trunc(dpiX / kPrintMmPerInch * 1000 + 0.5));
    picture.header.yPelsPerMeter = int32_t(std::trunc(dpiY / kPrintMmPerInch * 1000 + 0.5));

    // The printer's own scale; the area lies one pixel in from the picture's edges.
    const double s = kPrintMmPerInch / (scale * dpiX);
    ViewStateKeeper keep(*this, s_);
    keep.PrintSwitches();
    const uint32_t stripRows = StripRowsFor(width, height);
    VzBitmap strip;
    for (uint32_t first = 0; first < height; first += stripRows) {
        const uint32_t rows = std::min(stripRows, height - first);
        RenderStrip(strip, r.x0 - s, r.y1 + s, s, width, first, rows);
        for (int y = 0; y < strip.Height(); ++y) {
            const uint32_t* source = strip.Row(y);
            uint8_t* target = picture.Row(height - 1 - (first + uint32_t(y)));
            for (uint32_t x = 0; x < width; ++x) {
                target[3 * x] = uint8_t(source[x]);
                target[3 * x + 1] = uint8_t(source[x] >> 8);
                target[3 * x + 2] = uint8_t(source[x] >> 16);
            }
        }
    }
    s_ = keep.Kept();
    return true;
}

bool VzWindow::Print(const VzPagePrintSettings& params) {
    const int32_t copies = params.count >= 1 && params.count <= 100 ? params.count : 1;
    const bool raster = EngineSettings().rasterPrintOn;
    const double k = params.scale;
    const VzDRect area = VzDRect{params.window.x1, params.window.y1, params.window.x2, params.window.y2}.Ordered();
    if (!std::isfinite(k) || k <= 0 || !area.IsFinite() || !std::isfinite(params.offsetX) ||
        !std::isfinite(params.offsetY))
        return false;

    VzPrintSettings& settings = EnginePrintSettings();
    const bool landscape = EnginePrinterPage().landscape;
    // Line weights in millimetres of paper unless the parameters give them in drawing units.
    struct WeightScale {
        double& field;
        double kept;
        ~WeightScale() { field = kept; }
    } weightScale{printWeightScale_, printWeightScale_};
    printWeightScale_ = params.options[0] ? 0.0 : k;
    VzPrintJob job;
    bool printed = true;
    for (int32_t copy = 0; copy < copies && printed; ++copy) {
        if (!job.StartDocument(settings.JobName())) {
            printed = false;
            break;
        }
        if (!job.StartPage()) {
            job.Abort();
            printed = false;
            break;
        }
        settings.UpdatePageMetrics();
        const VzDeviceCaps caps = settings.Caps();
        const int32_t hr = caps.horzRes, vr = caps.vertRes;
        const int32_t dx = caps.logPixelsX, dy = caps.logPixelsY;
        // A device of no size or resolution cannot take a mapping: nothing is printed on it.
        if (hr < int32_t(kMinClientSize) || vr < int32_t(kMinClientSize) || dx <= 0 || dy <= 0) {
            job.Abort();
            printed = false;
            break;
        }
        // The printable area's left and top edges on the sheet, and its bottom edge's distance from the
        // sheet's bottom, in millimetres.
        const double ph = std::max(caps.physicalHeight, vr) / double(dy) * kPrintMmPerInch;
        const double marginLeft = caps.physicalOffsetX / double(dx) * kPrintMmPerInch;
        const double marginTop = caps.physicalOffsetY / double(dy) * kPrintMmPerInch;
        const double marginBottom = std::max(0.0, ph - vr / double(dy) * kPrintMmPerInch - marginTop);

        CQyDib picture;
        const bool asPicture = raster && RenderPrintRaster(area, k, dx, dy, picture);

        // The page in drawing units and the device's scale (one for both axes: the view maps square
        // pixels; printers report one resolution).
        const double s = kPrintMmPerInch / (double(dx) * k);
        const double pageHeight = vr * s;
        double left = 0, top = 0;
        if (!landscape) {
            left = area.x0 - std::max(0.0, params.offsetX - marginLeft) / k;
            top = area.y1 + std::max(0.0, params.offsetY - marginTop) / k;
        } else {
            left = area.x0 - std::max(0.0, params.offsetY - marginLeft) / k;
            const double bottom = area.y0 - std::max(0.0, params.offsetX - marginBottom) / k;
            top = bottom + pageHeight;
        }

        // The device rectangle of the print area, one pixel wider on every side, within the page.
        const int32_t devLeft = PixelOf((area.x0 - left) / s) - 1;
        const int32_t devTop = PixelOf((top - area.y1) / s) - 1;
        const int32_t devRight = std::min(hr, PixelOf((area.x1 - left) / s) + 1);
        const int32_t devBottom = std::min(vr, PixelOf((top - area.y0) / s) + 1);
        const VzRect page{0, 0, hr, vr};

        if (asPicture) {
            if (EngineSettings().rasterPrintSaveFile && !EngineSettings().rasterPrintFileName.empty())
                picture.SaveFile(EngineSettings().rasterPrintFileName);  // a failed save does not stop printing
            VzBitmap bitmap;
            if (bitmap.FromDib(picture))
                job.DrawBitmap(bitmap, devLeft, devTop, &page);
        } else {
            const int32_t x0 = std::max(0, devLeft), y0 = std::max(0, devTop);
            if (devRight > x0 && devBottom > y0) {
                const uint32_t width = uint32_t(devRight - x0), height = uint32_t(devBottom - y0);
                ViewStateKeeper keep(*this, s_);
                keep.PrintSwitches();
                const uint32_t stripRows = StripRowsFor(width, height);
                VzBitmap strip;
                for (uint32_t first = 0; first < height; first += stripRows) {
                    const uint32_t rows = std::min(stripRows, height - first);
                    RenderStrip(strip, left + x0 * s, top - y0 * s, s, width, first, rows);
                    const VzRect ink = InkBounds(strip);
                    if (ink.right > ink.left && ink.bottom > ink.top)
                        job.DrawBitmapPart(strip, ink, x0 + ink.left, y0 + int32_t(first) + ink.top);
                }
                s_ = keep.Kept();
            }
        }
        job.EndPage();
        job.EndDocument();
    }
    if (!printed)
        return false;
    if (printPreview_)
        LeavePrintPreview();
    Redraw();
    if (window_)
        RestoreFocus();
    return true;
}
