#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Why a path longer than a record keeps is refused, in the engine's language. A record counts its path in
// 16-bit places, where a character beyond them (an emoji, say) takes two: the user is told characters, and
// the places they fill when that differs.
//
// `key` is the language text for a path whose characters each take one place: its %s take the number of
// characters and `most`, the longest path the record keeps. `placesKey` is the text for a path some of
// whose characters take two: its %s take the characters, the places and `most`. In both, a further %s
// takes the path itself, for a text that shows it.
std::u16string PathTooLongText(std::u16string_view key, std::u16string_view placesKey, std::u16string_view path,
                               size_t most);
