#pragma once

#include <string>
#include <string_view>

// Case folding of the engine's UTF-16 text for comparisons that ignore case (file names, option keys).
// Covers ASCII, Latin-1, Latin Extended-A, basic Greek and basic Cyrillic, which hold the letters of the
// languages the program is used in; other characters are their own lower case. The dotted capital I
// (U+0130) folds to 'i'.
char16_t ToLowerChar(char16_t c);

// The text with ToLowerChar applied to every character.
std::u16string ToLowerText(std::u16string_view text);

// True when both texts are equal after ToLowerChar.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
