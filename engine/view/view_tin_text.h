#pragma once

// Texts of the view's TIN operations: language texts with C-style conversions (%d, %02d, %.3f, %s ...)
// filled in order with texts the caller has already written (numbers never go through the C locale).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The language text of the key.
std::u16string TinLangText(std::u16string_view key);
// Fills each conversion of `format` in order with the next argument ("%%" gives "%"); conversions beyond
// the arguments give nothing.
std::u16string FillTinConversions(std::u16string_view format, std::initializer_list<std::u16string_view> args);
// Whole numbers, with at least `width` digits (zeros in front).
std::u16string TinCountText(uint64_t value, int width = 1);
// "Elapsed time: %d min  %02d sec" (whole seconds) or, `precise`, "... %02.2f sec" of a duration.
std::u16string TinElapsedText(uint64_t milliseconds, bool precise);
