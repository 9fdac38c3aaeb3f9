// The layer colour properties' forms, shared by layers and the layer overrides of viewports.
#include "database/layer_color_form.h"

#include <string>

#include "database/color_text.h"
#include "database/layer.h"
#include "database/prop_exchange.h"

bool LayerColorForm(int32_t id, VzLayerColorForm& form, bool& fill) {
    if (id < VZ_PROP_LAYER_COLOR || id > VZ_PROP_LAYER_FCOLORT)
        return false;
    // The ids run in two blocks of three, line colour first and then fill, in the order of the
    // enum's members, so the cast needs that order kept. Id 4105 gives offset 4: fill is true and
    // 4 % 3 = 1 picks Index.
    const int32_t offset = id - VZ_PROP_LAYER_COLOR;
    fill = offset >= 3;
    form = static_cast<VzLayerColorForm>(offset % 3);
    return true;
}

void GetLayerColor(uint32_t color, VzLayerColorForm form) {
    VzPropExchange& x = EnginePropExchange();
    switch (form) {
    case VzLayerColorForm::Text: {
        std::u16string text;
        ColorToText(color, text);
        x.SetText(text);
        x.intValue = static_cast<int32_t>(ColorToRgb(color, nullptr));
        break;
    }
    case VzLayerColorForm::Index:
        x.boolValue = !ColorIsRgb(color);
        x.intValue = ColorGetIndex(color);
        break;
    case VzLayerColorForm::Rgb:
        x.boolValue = ColorIsRgb(color);
        x.intValue = static_cast<int32_t>(ColorToRgb(color, nullptr));
        break;
    }
}

bool PutLayerColor(uint32_t& color, VzLayerColorForm form) {
    const VzPropExchange& x = EnginePropExchange();
    if (form == VzLayerColorForm::Text)
        return ColorFromText(color, x.text, false);
    // An index the setter refuses leaves the colour alone and still answers true; a failed put can
    // come from the text form alone.
    SetColorFromInt(color, form == VzLayerColorForm::Index, x.intValue);
    return true;
}

bool GetLayerColorProp(int32_t id, uint32_t color, uint32_t fillColor) {
    VzLayerColorForm form{};
    bool fill = false;
    if (!LayerColorForm(id, form, fill))
        return false;
    GetLayerColor(fill ? fillColor : color, form);
    return true;
}

bool PutLayerColorProp(int32_t id, uint32_t& color, uint32_t& fillColor, bool& answer) {
    VzLayerColorForm form{};
    bool fill = false;
    if (!LayerColorForm(id, form, fill))
        return false;
    // The return value says that the id was a colour id, and `answer` whether the colour was
    // taken. A bad text gives true with `answer` false, so the caller must not go on to other
    // properties.
    answer = PutLayerColor(fill ? fillColor : color, form);
    return true;
}
