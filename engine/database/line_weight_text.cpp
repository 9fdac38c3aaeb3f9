// Line weights as the property rows show and read them.

#include "database/line_weight_text.h"

#include <cmath>

#include "database/drawing.h"
#include "database/layer.h"
#include "database/value_text.h"
#include "foundation/lang_table.h"
#include "foundation/text_case.h"

namespace {

// A line weight code as millimetres at the drawing's precision.
std::u16string WeightMm(const VzDrawing* drawing, int32_t code) {
    return FormatLengthText(drawing, static_cast<double>(code) / 1000.0);
}

std::u16string Lang(std::u16string_view key) { return std::u16string(EngineLangTable().Lookup(key)); }

// Whether the text begins with the word, case ignored.
bool StartsWithWord(std::u16string_view text, std::u16string_view word) {
    return !word.empty() && text.size() >= word.size() && EqualsNoCase(text.substr(0, word.size()), word);
}

}  // namespace

bool WeightCodeFromMm(double mm, int16_t& out) {
    if (!(mm >= 0.0 && mm <= 32.5))
        return false;
    out = static_cast<int16_t>(std::floor(mm * 1000.0 + 0.5));
    return true;
}

bool LineWeightFromText(std::u16string_view text, int16_t& out) {
    // Each special code by the first three letters of its English word, or by the whole word in the user's
    // language, as the rows show it.
    static constexpr std::u16string_view kWords[] = {u"ByLayer", u"ByBlock", u"Default"};
    static constexpr std::u16string_view kWordKeys[] = {u"PROP_BYLAYER", u"PROP_BYBLOCK", u"PROP_DEFAULT"};
    for (int i = 0; i < 3; ++i) {
        if (StartsWithWord(text, kWords[i].substr(0, 3)) || StartsWithWord(text, Lang(kWordKeys[i]))) {
            out = static_cast<int16_t>(-1 - i);
            return true;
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
            return FormatLangText(Lang(u"PROP_LW_BYLAYER"), {WeightMm(drawing, layerWeight)});
        return Lang(layerWeight == -3 ? u"PROP_LW_BYLAYER_DEF" : u"PROP_LW_BYLAYER_UNK");
    }
    case -2:
        return Lang(u"PROP_BYBLOCK");
    case -3:
        return FormatLangText(Lang(u"PROP_LW_DEFAULT"),
                              {WeightMm(drawing, drawing ? drawing->defaultLineWeight : 250)});
    default:
        return WeightMm(drawing, code);
    }
}
