#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class VzDbTextStyle;
class VzDrawing;
class VzStream;

// What the text classes share in keeping their texts and writing and reading their style.

// The characters of U+0020 and above, in order, at most `maxUnits` code units of them; a surrogate pair
// that the limit would cut in half is dropped whole.
std::u16string PrintableText(std::u16string_view text, size_t maxUnits);

// The style a text's file record names: its own, or the drawing's default style when it has none (null
// when neither exists: the record cannot be written).
const VzDbTextStyle* StyleToWrite(const VzDbTextStyle* own, const VzDrawing* drawing);

// Reads a style id of a record and finds that style in the drawing; null when the id cannot be read or
// names no style of the drawing (the stream's error flag is then set).
VzDbTextStyle* ReadStyleOfRecord(VzStream& s, const VzDrawing* drawing);
