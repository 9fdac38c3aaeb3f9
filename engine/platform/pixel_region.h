#pragma once

#include <vector>

#include "platform/dc.h"

// A set of pixels kept as sorted, disjoint runs per row: the clipping region of a drawing surface, and the
// pixels of a filled figure before they become one. A region is either unbounded (every pixel), a single
// rectangle (kept without rows, the usual case), or rows of runs over its bounding box.
class PixelRegion {
public:
    struct Run {
        int x0 = 0;  // first pixel
        int x1 = 0;  // one past the last pixel
    };

    // The unbounded region.
    PixelRegion() = default;
    static PixelRegion FromRect(const VzRect& rect);
    // Rows of runs over `top` .. top + rows.size() - 1; runs must be sorted and disjoint in each row.
    static PixelRegion FromRows(int top, std::vector<std::vector<Run>> rows);

    bool IsUnbounded() const { return unbounded_; }
    bool IsEmpty() const { return !unbounded_ && bounds_.IsEmpty(); }
    bool IsRect() const { return !unbounded_ && rows_.empty(); }
    // The bounding box (meaningless when unbounded).
    const VzRect& Bounds() const { return bounds_; }
    bool Contains(int x, int y) const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;

    // The runs of row y that meet [x0, x1), cut to it, passed in order to fn(x0, x1).
    template <class Fn>
    void ForEachRun(int y, int x0, int x1, Fn&& fn) const;

    // The region combined with another by RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY. An unbounded
    // operand stands for `plane` where a bounded result is needed (differences and exclusive-ors), and a
    // result that is not a single rectangle keeps only the rows of the plane.
    static PixelRegion Combine(const PixelRegion& a, const PixelRegion& b, int mode, const VzRect& plane);
    PixelRegion Intersected(const VzRect& rect) const;

private:
    void Normalize();  // drops empty rows at both ends, computes bounds, turns a plain rectangle into one
    const std::vector<Run>* RowRuns(int y) const;

    bool unbounded_ = true;
    VzRect bounds_;
    int top_ = 0;
    std::vector<std::vector<Run>> rows_;  // empty when the region is its bounds (or unbounded)
};

inline const std::vector<PixelRegion::Run>* PixelRegion::RowRuns(int y) const {
    if (y < top_ || y >= top_ + static_cast<int>(rows_.size()))
        return nullptr;
    return &rows_[static_cast<size_t>(y - top_)];
}

template <class Fn>
void PixelRegion::ForEachRun(int y, int x0, int x1, Fn&& fn) const {
    if (unbounded_) {
        if (x0 < x1)
            fn(x0, x1);
        return;
    }
    if (y < bounds_.top || y >= bounds_.bottom)
        return;
    if (rows_.empty()) {
        const int a = x0 > bounds_.left ? x0 : bounds_.left;
        const int b = x1 < bounds_.right ? x1 : bounds_.right;
        if (a < b)
            fn(a, b);
        return;
    }
    const std::vector<Run>* runs = RowRuns(y);
    if (!runs)
        return;
    for (const Run& r : *runs) {
        if (r.x0 >= x1)
            break;
        const int a = x0 > r.x0 ? x0 : r.x0;
        const int b = x1 < r.x1 ? x1 : r.x1;
        if (a < b)
            fn(a, b);
    }
}
