#pragma once

// A view without a window for the render tests: `size` x `size` pixels at one drawing unit a pixel,
// centred on (size / 2, size / 2), showing the block.

#include <gtest/gtest.h>

#include "database/block.h"
#include "view/view_window.h"

inline ::testing::AssertionResult ShowWindowless(VzWindow& view, VzDbBlock* block, int size) {
    if (!view.SetClientSize(size, size, false))
        return ::testing::AssertionFailure() << "the view refused a client area of " << size << " pixels";
    if (!view.SetBlock(block, false))
        return ::testing::AssertionFailure() << "the view refused the block";
    view.ZoomCenterScale(size / 2.0, size / 2.0, 1.0);
    return ::testing::AssertionSuccess();
}
