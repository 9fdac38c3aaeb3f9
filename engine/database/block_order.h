#pragma once

#include <cstdint>
#include <string_view>

// The progress display a long reordering of a block reports to (VzDbBlock::OrderByLayers). The caller
// supplies it (the exported function shows a progress window); it may be left out.
struct VzOrderProgress {
    virtual ~VzOrderProgress() = default;
    // Shown with the caption, the text and a range from 0 to `rangeEnd`, at `position` of it (the work
    // done before the display opened).
    virtual void Open(std::u16string_view caption, std::u16string_view text, uint64_t rangeEnd,
                      uint64_t position) = 0;
    // One more step of the range.
    virtual void Step() = 0;
    virtual void Close() = 0;
};
