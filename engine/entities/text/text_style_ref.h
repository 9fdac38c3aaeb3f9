#pragma once

// The text style reference that every text entity class keeps: how it is written to and read from the
// entity's file record, and which style a property put names.

#include <cstdint>
#include <string_view>

class VzDbTextStyle;
class VzDrawing;
class VzStream;

// The style a record names: the entity's own, else the drawing's default style; null when neither exists.
const VzDbTextStyle* StyleForRecord(const VzDbTextStyle* style, const VzDrawing* drawing);
// Reads a style id and looks it up among the drawing's text styles; null when the id cannot be read or no
// style has it.
VzDbTextStyle* ReadStyleRef(VzStream& s, VzDrawing* drawing);
// The style a put of a text style property names: given as text, a style name of the drawing (without
// regard to case); given as a handle, one of the drawing's own styles (the address is compared, nothing of
// it is read first). Null for anything else.
VzDbTextStyle* StyleFromPut(VzDrawing* drawing, int32_t kind);
// The style whose run-time serial the text holds (the property window's style list); null when none.
VzDbTextStyle* StyleFromSerialText(VzDrawing* drawing, std::u16string_view text);
