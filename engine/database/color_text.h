#pragma once

#include <cstdint>
#include <string_view>

// Parses a colour text: "ByLayer" and "ByBlock" (only when `acceptSpecial`; without regard to case), the
// English names of the palette colours 1 to 7 ("red" ... "white", without regard to case), a palette
// index 1..255, or three numbers 0..255 separated by commas (red, green, blue: the RGB value 0x00BBGGRR).
// Spaces around the parts are ignored. On success `color` takes the value; false (unchanged) when the
// text is no colour. This is the part of the colour functions the entity setters need; the colour texts
// of the user interface build on it.
bool ColorFromText(uint32_t& color, std::u16string_view text, bool acceptSpecial);
