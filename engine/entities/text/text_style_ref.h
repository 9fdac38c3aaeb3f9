#pragma once

// What the text classes share about the text style they name: the style a new text takes, and the style
// reference of their file records.

#include <cstdint>
#include <string_view>

class VzDbBlock;
class VzDbEntity;
class VzDbTextStyle;
class VzDrawing;
class VzStream;

// The drawing's current text style, its default style when none is current; null without a drawing.
VzDbTextStyle* CurrentTextStyle(const VzDbBlock& block);
// The style a text's record names: its own, or the drawing's default style for a text without one; null
// when there is neither (the record cannot be written).
const VzDbTextStyle* StyleForRecord(const VzDbEntity& text, const VzDbTextStyle* own);
// Reads the style id of a text's record and finds that style in the text's drawing; null when the id
// cannot be read or names no style (the record is damaged: the stream's error flag is then set).
VzDbTextStyle* ReadRecordStyle(VzStream& s, const VzDbEntity& text);
// The text style a property put names: with kind handle a style of the text's own drawing (the address is
// compared, nothing of it is read first), with kind text the style of that name (without case). Null for
// anything else.
VzDbTextStyle* StyleFromPropPut(const VzDbEntity& text, int32_t kind);
// The text style of that name (without regard to case) in the text's drawing; null without a drawing or
// such a style.
VzDbTextStyle* TextStyleByName(const VzDbEntity& text, std::u16string_view name);
// The text style of that run-time serial in the text's drawing; null without a drawing or such a style.
VzDbTextStyle* TextStyleBySerial(const VzDbEntity& text, uint64_t serial);
// The style whose run-time serial the text holds (the property window's style list); null when none.
VzDbTextStyle* StyleFromSerialText(VzDrawing* drawing, std::u16string_view text);
