/*
 * Builds clipping regions and combines them by scan line. Combine first settles unbounded operands
 * and pairs of rectangles, then reads the remaining operands row by row, merges each pair of rows
 * in one sweep and passes the result to FromRows. Normalize there brings the rows to the form the
 * class relies on: no empty row at either end, exact bounds, and no rows at all for a plain
 * rectangle.
 */
#include "platform/pixel_region.h"

#include <algorithm>
#include <climits>

namespace {

using Run = PixelRegion::Run;

bool Keep(int mode, bool inA, bool inB) {
    switch (mode) {
    case RGN_AND: return inA && inB;
    case RGN_OR: return inA || inB;
    case RGN_XOR: return inA != inB;
    case RGN_DIFF: return inA && !inB;
    default: return inB;  // RGN_COPY
    }
}

// Two rows of sorted, disjoint runs combined run boundary by run boundary.
std::vector<Run> CombineRuns(const std::vector<Run>& a, const std::vector<Run>& b, int mode) {
    // Sweeps both rows from left to right; a list's next boundary is x0 outside a run and x1
    // inside one, and INT_MAX marks a finished list. With a = {0,5}, b = {3,8} and RGN_XOR the
    // output opens at 0, closes at 3, opens at 5 and closes at 8: {0,3}, {5,8}.
    std::vector<Run> out;
    size_t i = 0, j = 0;
    bool inA = false, inB = false, inOut = false;
    int start = 0;
    for (;;) {
        const int pa = i < a.size() ? (inA ? a[i].x1 : a[i].x0) : INT_MAX;
        const int pb = j < b.size() ? (inB ? b[j].x1 : b[j].x0) : INT_MAX;
        const int p = std::min(pa, pb);
        if (p == INT_MAX)
            break;
        // Both lists step when their boundaries coincide, so Keep sees the state after both
        // changes. {0,3} OR {3,6} thus stays open at 3 and gives {0,6}.
        if (pa == p) {
            if (inA)
                ++i;
            inA = !inA;
        }
        if (pb == p) {
            if (inB)
                ++j;
            inB = !inB;
        }
        const bool now = Keep(mode, inA, inB);
        if (now == inOut)
            continue;
        if (now) {
            start = p;
        } else if (!out.empty() && out.back().x1 == start) {
            // Runs of one operand may touch: {0,3}, {3,6} closes and reopens at 3, and this branch
            // extends the stored run to {0,6}.
            out.back().x1 = p;
        } else if (start < p) {
            out.push_back({start, p});
        }
        inOut = now;
    }
    return out;
}

}  // namespace

PixelRegion PixelRegion::FromRect(const VzRect& rect) {
    PixelRegion r;
    r.unbounded_ = false;
    if (!rect.IsEmpty())
        r.bounds_ = rect;
    r.top_ = r.bounds_.top;
    return r;
}

PixelRegion PixelRegion::FromRows(int top, std::vector<std::vector<Run>> rows) {
    PixelRegion r;
    r.unbounded_ = false;
    r.top_ = top;
    r.rows_ = std::move(rows);
    r.Normalize();
    return r;
}

// Rows from 10 on holding nothing, {2,5}, {2,5}, nothing become the rectangle 2, 11, 5, 13 without
// rows.
void PixelRegion::Normalize() {
    size_t first = 0;
    while (first < rows_.size() && rows_[first].empty())
        ++first;
    size_t last = rows_.size();
    while (last > first && rows_[last - 1].empty())
        --last;
    if (first == last) {
        rows_.clear();
        bounds_ = VzRect{};
        top_ = 0;
        return;
    }
    // The tail goes first: erasing the front would shift the index in `last`.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(last), rows_.end());
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(first));
    top_ += static_cast<int>(first);
    int left = INT_MAX, right = INT_MIN;
    bool rect = true;
    for (const std::vector<Run>& row : rows_) {
        if (!row.empty()) {
            left = std::min(left, row.front().x0);
            right = std::max(right, row.back().x1);
        }
        // An empty row between filled ones fails the size test before front() is reached, and
        // makes the region complex.
        if (row.size() != 1 || row.front().x0 != rows_.front().front().x0 ||
            row.front().x1 != rows_.front().front().x1)
            rect = false;
    }
    bounds_ = VzRect{left, top_, right, top_ + static_cast<int>(rows_.size())};
    if (rect)
        rows_.clear();
}

bool PixelRegion::Contains(int x, int y) const {
    bool inside = false;
    ForEachRun(y, x, x + 1, [&](int, int) { inside = true; });
    return inside;
}

int PixelRegion::Kind() const {
    // Tested first, because an empty region also has no rows and would pass IsRect.
    if (IsEmpty())
        return NULLREGION;
    return IsRect() || unbounded_ ? SIMPLEREGION : COMPLEXREGION;
}

PixelRegion PixelRegion::Intersected(const VzRect& rect) const {
    if (unbounded_ || rows_.empty()) {
        const VzRect b = unbounded_ ? rect : bounds_;
        return FromRect(VzRect{std::max(b.left, rect.left), std::max(b.top, rect.top),
                               std::min(b.right, rect.right), std::min(b.bottom, rect.bottom)});
    }
    return Combine(*this, FromRect(rect), RGN_AND, rect);
}

PixelRegion PixelRegion::Combine(const PixelRegion& a, const PixelRegion& b, int mode, const VzRect& plane) {
    if (mode == RGN_COPY)
        return b;
    if (mode == RGN_AND) {
        if (a.unbounded_)
            return b;
        if (b.unbounded_)
            return a;
        // Intersected handles a region without rows itself, so the two functions do not call each
        // other endlessly.
        if (a.IsRect() && b.IsRect())
            return a.Intersected(b.bounds_);
    }
    if (mode == RGN_OR && (a.unbounded_ || b.unbounded_))
        return PixelRegion();
    if (mode == RGN_DIFF && b.unbounded_)
        return FromRect(VzRect{});
    // Of the listed modes, differences and exclusive-ors get here; each call replaces one
    // unbounded operand by the plane, so the recursion ends.
    if (a.unbounded_)
        return Combine(FromRect(plane), b, mode, plane);
    if (b.unbounded_)
        return Combine(a, FromRect(plane), mode, plane);
    const PixelRegion& ra = a;
    const PixelRegion& rb = b;

    int top, bottom;
    if (mode == RGN_AND || mode == RGN_DIFF) {
        top = mode == RGN_AND ? std::max(ra.bounds_.top, rb.bounds_.top) : ra.bounds_.top;
        bottom = mode == RGN_AND ? std::min(ra.bounds_.bottom, rb.bounds_.bottom) : ra.bounds_.bottom;
    } else {
        // An empty operand is left out, since its default bounds would stretch the union.
        top = ra.IsEmpty() ? rb.bounds_.top : rb.IsEmpty() ? ra.bounds_.top : std::min(ra.bounds_.top, rb.bounds_.top);
        bottom = ra.IsEmpty()   ? rb.bounds_.bottom
                 : rb.IsEmpty() ? ra.bounds_.bottom
                                : std::max(ra.bounds_.bottom, rb.bounds_.bottom);
    }
    // A region kept row by row covers no more rows than the plane: rows outside it cannot be painted.
    top = std::max(top, plane.top);
    bottom = std::min(bottom, plane.bottom);
    if (top >= bottom)
        return FromRect(VzRect{});
    auto rowOf = [](const PixelRegion& r, int y) {
        std::vector<Run> row;
        r.ForEachRun(y, INT_MIN, INT_MAX, [&](int x0, int x1) { row.push_back({x0, x1}); });
        return row;
    };
    std::vector<std::vector<Run>> rows(static_cast<size_t>(bottom - top));
    for (int y = top; y < bottom; ++y)
        rows[static_cast<size_t>(y - top)] = CombineRuns(rowOf(ra, y), rowOf(rb, y), mode);
    // Normalize may still find a rectangle, as when two rectangles side by side are joined.
    return FromRows(top, std::move(rows));
}
