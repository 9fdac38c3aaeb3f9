#pragma once

// A view without a window for the render tests: `size` x `size` pixels at one drawing unit a pixel,
// centred on (size / 2, size / 2), showing the block.

#include <gtest/gtest.h>

#include "database/block.h"
#include "platform/bitmap.h"
#include "view/view_window.h"

inline ::testing::AssertionResult ShowWindowless(VzWindow& view, VzDbBlock* block, int size) {
    if (!view.SetClientSize(size, size, false))
        return ::testing::AssertionFailure() << "the view refused a client area of " << size << " pixels";
    if (!view.SetBlock(block, false))
        return ::testing::AssertionFailure() << "the view refused the block";
    view.ZoomCenterScale(size / 2.0, size / 2.0, 1.0);
    return ::testing::AssertionSuccess();
}

// How many pixels of the picture within columns x0..x1 - 1 and rows y0..y1 - 1 have the colour.
inline int CountColor(const VzBitmap& picture, COLORREF color, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += picture.PixelColor(x, y) == color;
    return n;
}
