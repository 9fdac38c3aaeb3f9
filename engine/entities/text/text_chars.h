#pragma once

// The characters a text entity keeps of a text it is given.

#include <cstddef>
#include <string>
#include <string_view>

// The text without its characters below U+0020, cut after `limit` code units; a pair of surrogates that the
// cut would split is dropped whole, so no half character is ever kept.
std::u16string KeptTextChars(std::u16string_view text, size_t limit);
