// Line weights as the property rows show and read them.

#include "database/line_weight_text.h"

#include <cmath>

#include "database/drawing.h"
#include "database/layer.h"
#include "database/value_text.h"
#include "foundation/text_case.h"

namespace {

// A line weight code as millimetres at the drawing's precision.
std::u16string WeightMm(const VzDrawing* drawing, int32_t code) {
    return FormatLengthText(drawing, static_cast<double>(code) / 1000.0);
}

}  // namespace

bool WeightCodeFromMm(double mm, int16_t& out) {
    if (!(mm >= 0.0 && mm <= 32.5))
        return false;
    out = static_cast<int16_t>(std::floor(mm * 1000.0 + 0.5));
    return true;
}

bool LineWeightFromText(std::u16string_view text, int16_t& out) {
    static constexpr std::u16string_view kWords[] = {u"ByLayer", u"ByBlock", u"Default"};
    if (text.size() >= 3) {
        for (int i = 0; i < 3; ++i) {
            if (EqualsNoCase(text.substr(0, 3), kWords[i].substr(0, 3))) {
                out = static_cast<int16_t>(-1 - i);
                return true;
            }
        }
    }
    const double value = TextToDouble(text);
    if (value == -1.0 || value == -2.0) {
        out = static_cast<int16_t>(value);
        return true;
    }
    return WeightCodeFromMm(value, out);
}

std::u16string LineWeightText(const VzDrawing* drawing, int32_t code, const VzDbLayer* layer) {
    switch (code) {
    case -1: {
        const int32_t layerWeight = layer ? layer->lineWeight : -2;
        if (layerWeight >= 0)
            return u"ByLayer (" + WeightMm(drawing, layerWeight) + u")";
        return layerWeight == -3 ? u"ByLayer (default)" : u"ByLayer (?)";
    }
    case -2:
        return u"ByBlock";
    case -3:
        return u"Default (" + WeightMm(drawing, drawing ? drawing->defaultLineWeight : 250) + u")";
    default:
        return WeightMm(drawing, code);
    }
}
