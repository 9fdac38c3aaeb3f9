#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The characters the text classes keep of a text they are given.

// The characters of U+0020 and above, in order, at most `maxUnits` code units of them; a surrogate pair
// that the limit would cut in half is dropped whole.
std::u16string PrintableText(std::u16string_view text, size_t maxUnits);
