#include "service/selection_settings.h"

#include "foundation/cfg_file.h"
#include "service/settings_lines.h"

namespace {

// The 18 keys in their fixed order, each bound to its field.
struct SelKey {
    const char16_t* key;
    int32_t VzSelSettings::*number;  // null for a flag
    bool VzSelSettings::*flag;       // null for a number or colour
    int32_t low = 0;                 // accepted from the file when low < high; else any value
    int32_t high = 0;
};

// The file may set a pick box or grip far larger than the properties allow (which stop at 15), but a
// negative size or one near the int range, as a damaged file could give, would overflow the pixel
// arithmetic of picking and grip markers: such a value is ignored like a missing key.
constexpr int32_t kMaxFilePixels = 1000;

constexpr SelKey kSelKeys[] = {
    {u"SEL_PICKBOXSIZE", &VzSelSettings::pickBoxSize, nullptr, 0, kMaxFilePixels},
    {u"SEL_PICKBYRECT", nullptr, &VzSelSettings::pickByRect},
    {u"SEL_PICKDRAG", nullptr, &VzSelSettings::pickDrag},
    {u"SEL_PICKADD", nullptr, &VzSelSettings::pickAdd},
    {u"SEL_PICKBYLAYER", nullptr, &VzSelSettings::pickByLayer},
    {u"SEL_PICKINPGON", nullptr, &VzSelSettings::pickInPolygon},
    {u"SEL_PICKINPGONF", nullptr, &VzSelSettings::pickInFilledPolygon},
    {u"SEL_PICKINIMG", nullptr, &VzSelSettings::pickInImage},
    {u"SEL_COLORL1", &VzSelSettings::colorLine1, nullptr},
    {u"SEL_COLORL2", &VzSelSettings::colorLine2, nullptr},
    {u"SEL_COLORF", &VzSelSettings::colorFill, nullptr},
    {u"SEL_HATCHFILL", nullptr, &VzSelSettings::hatchFill},
    {u"SEL_ENABLEGRIPS", nullptr, &VzSelSettings::enableGrips},
    {u"SEL_GRIPSIZE", &VzSelSettings::gripSize, nullptr, 0, kMaxFilePixels},
    {u"SEL_GRIPCOLORF", &VzSelSettings::gripColorFill, nullptr},
    {u"SEL_GRIPCOLORB", &VzSelSettings::gripColorBorder, nullptr},
    {u"SEL_GRIPENTLIM", &VzSelSettings::gripEntityLimit, nullptr},
    {u"SEL_GRIPNUM", nullptr, &VzSelSettings::gripNumbers},
};

}  // namespace

void SelectionSettingsRead(VzSelSettings& settings, const VzCfgFile& file) {
    for (const SelKey& k : kSelKeys) {
        if (k.number)
            settings.*k.number = file.GetInt(k.key, settings.*k.number, k.low, k.high);
        else
            settings.*k.flag = file.GetBool(k.key, settings.*k.flag);
    }
}

void SelectionSettingsWrite(const VzSelSettings& settings, std::string& out) {
    for (const SelKey& k : kSelKeys) {
        AppendIntLine(out, k.key, k.number ? settings.*k.number : (settings.*k.flag ? 1 : 0));
    }
}
