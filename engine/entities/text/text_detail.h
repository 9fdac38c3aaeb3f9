#pragma once

class VzDrawBuffer;
class VzDrawing;

// How finely a text's glyph outlines are drawn into a buffer: the segments per quadratic span handed to
// TextDrawOutlines (0: the character cells only). A buffer that draws extents only gets 0; a positive
// request of the buffer is used as it is; a request of 0, or a buffer without a device scale, takes the
// drawing's text curve resolution; otherwise the character height on the device decides: below
// kMinTextPixels the cells only, then 1 up to 20 device steps (always 1 for a stroke font), 2 up to 50, 3 up
// to 150, 4 up to 450, 5 up to 1000, 6 up to 1500 and 7 above.
inline constexpr int kMinTextPixels = 7;
int TextCurveDetail(const VzDrawBuffer& buffer, const VzDrawing* drawing, double height, bool outlineFont);
