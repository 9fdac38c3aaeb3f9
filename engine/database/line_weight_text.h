#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class VzDbLayer;
class VzDrawing;

// Line weights as the property rows show and read them. A line weight code is -1 ByLayer, -2 ByBlock,
// -3 Default, or a width in thousandths of a millimetre.

// A width in millimetres as its code: 0..32.5 mm in thousandths rounded half up; false outside.
bool WeightCodeFromMm(double mm, int16_t& out);
// Typed text: "ByLayer", "ByBlock", "Default" by their first three letters or by their whole word in the
// user's language (language keys PROP_BYLAYER, PROP_BYBLOCK, PROP_DEFAULT; case ignored), else a width in
// millimetres or exactly -1 or -2; false (out untouched) for anything else.
bool LineWeightFromText(std::u16string_view text, int16_t& out);
// The text of a code in the user's language: "ByLayer (w)" with the width of `layer` ("ByLayer (default)"
// for a Default layer weight, "ByLayer (?)" without a layer or weight), "ByBlock", "Default (w)" with the
// drawing's default weight, or the width; widths in millimetres at the drawing's precision.
std::u16string LineWeightText(const VzDrawing* drawing, int32_t code, const VzDbLayer* layer);
