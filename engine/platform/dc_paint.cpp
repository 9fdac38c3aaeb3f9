/*
 * Puts regions, figures and single pixels on the bitmap and makes the inks for them from the
 * selected state. PaintRegion passes the runs of its rows to PaintRun, which cuts them to the
 * bitmap and the clip region and applies the ink; PaintPixel does the same for one pixel.
 * PaintFigure works out which pixels belong to the pen, paints the brush around them and then the
 * pen. The region builder turns ordered spans into a region and is empty again after Take.
 */
#include <algorithm>

#include "platform/dc_internal.h"

void DcRegionBuilder::Add(int y, int x0, int x1) {
    if (x0 >= x1)
        return;
    if (rows_.empty())
        top_ = y;
    if (y < top_)
        return;  // rows come from the top down
    const size_t index = static_cast<size_t>(y - top_);
    // Rows passed over since the last span are added as empty ones.
    if (rows_.size() <= index)
        rows_.resize(index + 1);
    std::vector<PixelRegion::Run>& row = rows_[index];
    // Spans that overlap or touch are joined: 2..5 followed by 5..8 becomes 2..8. Just the last
    // run is compared, so the spans of a row have to come from left to right.
    if (!row.empty() && row.back().x1 >= x0) {
        row.back().x1 = std::max(row.back().x1, x1);
        return;
    }
    row.push_back({x0, x1});
}

PixelRegion DcRegionBuilder::Take() {
    PixelRegion r = PixelRegion::FromRows(top_, std::move(rows_));
    // A moved-from vector has unspecified contents; clearing it makes the next Add set a new top
    // row.
    rows_.clear();
    return r;
}

bool HatchHasLine(int hatch, int x, int y) {
    // The mask also holds for negative coordinates: -1 & 7 is 7.
    const int u = x & 7, v = y & 7;
    switch (hatch) {
    case HS_HORIZONTAL: return v == 7;
    case HS_VERTICAL: return u == 7;
    case HS_FDIAGONAL: return u == v;
    case HS_BDIAGONAL: return u + v == 7;
    case HS_CROSS: return u == 7 || v == 7;
    case HS_DIAGCROSS: return u == v || u + v == 7;
    default: return true;
    }
}

VzRect VzDC::Impl::Limit() const {
    VzRect r{0, 0, target.Width(), target.Height()};
    if (!s.clip.IsUnbounded()) {
        const VzRect& c = s.clip.Bounds();
        r = VzRect{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
                   std::min(r.bottom, c.bottom)};
    }
    // A clip region beside the bitmap gives crossed edges, such as left 120 and right 100 for a
    // bitmap 100 wide; callers get an empty rectangle instead.
    if (r.IsEmpty())
        return VzRect{};
    return r;
}

void VzDC::Impl::PaintRun(int y, int x0, int x1, const DcInk& ink) {
    if (y < 0 || y >= target.Height())
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, target.Width());
    if (x0 >= x1 || ink.rop == R2_NOP)
        return;
    uint32_t* row = target.Row(y);
    s.clip.ForEachRun(y, x0, x1, [&](int a, int b) {
        // A solid colour that replaces the pixel needs no look at what is below, so the run is
        // filled in one go.
        if (ink.hatch < 0 && ink.rop == R2_COPYPEN) {
            std::fill(row + a, row + b, ink.color);
            return;
        }
        for (int x = a; x < b; ++x) {
            uint32_t value = ink.color;
            if (ink.hatch >= 0 && !HatchHasLine(ink.hatch, x, y)) {
                if (!ink.opaqueBack)
                    continue;
                value = ink.back;
            }
            row[x] = ApplyRop2(ink.rop, value, row[x]);
        }
    });
}

void VzDC::Impl::PaintPixel(int x, int y, const DcInk& ink) {
    if (ink.rop == R2_NOP || !target.Contains(x, y))
        return;
    if (!s.clip.IsUnbounded() && !s.clip.Contains(x, y))
        return;
    uint32_t value = ink.color;
    if (ink.hatch >= 0 && !HatchHasLine(ink.hatch, x, y)) {
        if (!ink.opaqueBack)
            return;
        value = ink.back;
    }
    uint32_t& p = target.Row(y)[x];
    p = ink.rop == R2_COPYPEN ? value : ApplyRop2(ink.rop, value, p);
}

void VzDC::Impl::PaintRegion(const PixelRegion& region, const DcInk& ink) {
    if (region.IsEmpty())
        return;
    const VzRect limit = Limit();
    const VzRect& b = region.Bounds();
    const int top = std::max(b.top, limit.top), bottom = std::min(b.bottom, limit.bottom);
    // Limit covers just the bounds of the clip region; PaintRun still cuts each run to its shape.
    for (int y = top; y < bottom; ++y)
        region.ForEachRun(y, limit.left, limit.right, [&](int x0, int x1) { PaintRun(y, x0, x1, ink); });
}

void VzDC::Impl::PaintFigure(const DcFigure& figure, const DcInk& brushInk, const DcInk& penInk,
                             const DcInk& gapInk) {
    if (!figure.brush.IsEmpty()) {
        if (figure.penArea.IsEmpty() && figure.penPixels.empty()) {
            PaintRegion(figure.brush, brushInk);
        } else {
            // The pen's pixels as a region, to keep the brush off them.
            std::vector<std::pair<int, int>> keys;
            keys.reserve(figure.penPixels.size());
            for (const DcPenPixel& p : figure.penPixels) {
                // Gaps that will not be painted are left to the brush, which then shows between
                // the dashes.
                if (!p.gap || gapInk.rop != R2_NOP)
                    keys.emplace_back(p.y, p.x);
            }
            // The pixels are in drawing order, while the builder needs rows from the top and
            // columns from the left. Repeated pixels merge there: columns 7, 8, 8 of a row become
            // the run 7..9.
            std::sort(keys.begin(), keys.end());
            DcRegionBuilder builder;
            for (const auto& [y, x] : keys)
                builder.Add(y, x, x + 1);
            const VzRect plane = Limit();
            PixelRegion pen = builder.Take();
            pen = PixelRegion::Combine(pen, figure.penArea, RGN_OR, plane);
            if (gapInk.rop != R2_NOP)
                pen = PixelRegion::Combine(pen, figure.gapArea, RGN_OR, plane);
            PaintRegion(PixelRegion::Combine(figure.brush, pen, RGN_DIFF, plane), brushInk);
        }
    }
    PaintRegion(figure.penArea, penInk);
    PaintRegion(figure.gapArea, gapInk);
    for (const DcPenPixel& p : figure.penPixels)
        PaintPixel(p.x, p.y, p.gap ? gapInk : penInk);
}

DcInk VzDC::Impl::PenInk() const {
    DcInk ink;
    ink.color = VzBitmap::FromColor(s.pen.color);
    ink.rop = s.rop2;
    return ink;
}

DcInk VzDC::Impl::GapInk() const {
    DcInk ink = PenInk();
    ink.color = VzBitmap::FromColor(s.bkColor);
    // PaintFigure also reads this R2_NOP as the sign that the brush may cover the gaps.
    if (s.bkMode != OPAQUE)
        ink.rop = R2_NOP;
    return ink;
}

DcInk VzDC::Impl::BrushInk(const VzBrush& brush, int rop) const {
    DcInk ink;
    ink.color = VzBitmap::FromColor(brush.color);
    ink.rop = brush.style == BS_NULL ? R2_NOP : rop;
    if (brush.style == BS_HATCHED) {
        // A negative hatch would be taken for a solid colour by the painting code, so the value is
        // held to the known patterns.
        ink.hatch = std::clamp(brush.hatch, HS_HORIZONTAL, HS_DIAGCROSS);
        ink.back = VzBitmap::FromColor(s.bkColor);
        ink.opaqueBack = s.bkMode == OPAQUE;
    }
    return ink;
}
