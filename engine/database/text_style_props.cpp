// The properties of a text style (4175-4196) through the engine's property exchange.

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"

namespace {

// A value sent as an integer counts as true when it is not zero, so 2 gives true. For every other
// kind the boolean field is read, and no check is made that the host filled it.
bool PutBool(const VzPropExchange& x, int32_t kind) { return kind == kVzPropInt ? x.intValue != 0 : x.boolValue; }

// The style flag of a flag property, 0 for other ids.
uint32_t FlagOf(int32_t id) {
    // Zero doubles as "not a flag property", which lets both callers test and use the result in
    // one if. VZ_PROP_TSTYLE_FLAG8 is left out on purpose of the mapping: GetProp reads that bit
    // in its own switch, and a put of it ends in PutProp's default. An id added here becomes
    // readable and writable at once.
    switch (id) {
    case VZ_PROP_TSTYLE_UPSIDEDOWN: return kVzTextStyleUpsideDown;
    case VZ_PROP_TSTYLE_BACKWARD: return kVzTextStyleBackward;
    case VZ_PROP_TSTYLE_BOLD: return kVzTextStyleBold;
    case VZ_PROP_TSTYLE_FLAG2000: return kVzTextStyleFlag2000;
    case VZ_PROP_TSTYLE_FLAG4000: return kVzTextStyleFlag4000;
    case VZ_PROP_TSTYLE_FLAG8000: return kVzTextStyleFlag8000;
    default: return 0;
    }
}

}  // namespace

// Answers through the engine's shared exchange: the result says whether the id was handled, and
// the value must be taken from the exchange field that fits the property.
bool VzDbTextStyle::GetProp(int32_t id) {
    if (id < 4100)
        return GetCommonProp(id);
    VzPropExchange& x = EnginePropExchange();
    if (const uint32_t bit = FlagOf(id)) {
        x.SetBool((flags & bit) != 0);
        return true;
    }
    switch (id) {
    case VZ_PROP_TSTYLE_FONT:
        x.SetText(fontName);
        return true;
    case VZ_PROP_TSTYLE_FONTOBJ:
        x.handle = Font();
        return true;
    case VZ_PROP_TSTYLE_HEIGHT:
        x.doubleValue = height;
        return true;
    case VZ_PROP_TSTYLE_WSCALE:
        x.doubleValue = widthFactor;
        return true;
    case VZ_PROP_TSTYLE_OBLIQUE:
        x.doubleValue = oblique;
        return true;
    case VZ_PROP_TSTYLE_ANGLE:
        x.doubleValue = rotation;
        return true;
    case VZ_PROP_TSTYLE_ALIGN:
        x.intValue = alignment;
        return true;
    case VZ_PROP_TSTYLE_FACTOR1:
        x.doubleValue = factor1;
        return true;
    case VZ_PROP_TSTYLE_FACTOR2:
        x.doubleValue = factor2;
        return true;
    case VZ_PROP_TSTYLE_DEFAULT:
        x.SetBool(IsDefault());
        return true;
    case VZ_PROP_TSTYLE_FLAG8:
        x.SetBool((flags & kVzTextStyleFlag8) != 0);
        return true;
    case VZ_PROP_TSTYLE_WINFONT:
        // Asks the style's current font, not the switch that a put of the same id sets, so the
        // value read can differ from the one last put.
        x.SetBool(Font()->IsTrueType());
        return true;
    case VZ_PROP_TSTYLE_SOLID:
        x.SetBool(solid != 0);
        return true;
    case VZ_PROP_TSTYLE_TTF:
        x.SetBool(fillable != 0);
        return true;
    case VZ_PROP_TSTYLE_OUTLINE:
        // Derived from two fields: fillable 1 with solid 0 gives true, while solid 1 or fillable 0
        // gives false. PutProp has no case for it.
        x.SetBool(fillable != 0 && solid == 0);
        return true;
    case VZ_PROP_TSTYLE_MONOWIDTH:
        x.doubleValue = GetMonoWidth();
        return true;
    default:
        // Nothing was written on this path, so the exchange must not be read as this property's
        // value.
        return false;
    }
}

bool VzDbTextStyle::PutProp(int32_t id, int32_t kind) {
    VzPropExchange& x = EnginePropExchange();
    if (id == VZ_PROP_TREC_NAME) {
        VzDrawing* drawing = GetDrawing();
        // Renaming goes through the drawing's style table, so a style without a drawing refuses
        // it.
        return drawing && drawing->TextStyles().Rename(this, x.text);
    }
    if (id < 4100)
        return SetCommonProp(id, kind);
    if (const uint32_t bit = FlagOf(id)) {
        SetFlag(bit, PutBool(x, kind));
        return true;
    }
    switch (id) {
    case VZ_PROP_TSTYLE_FONT: {
        const std::u16string name = x.text;  // the font registry does not write the exchange, but be safe
        return SetFont(name, EngineTextStyleState().windowsFontSwitch);
    }
    case VZ_PROP_TSTYLE_HEIGHT:
        // For the plain setters, true means that the id was handled; it does not tell whether the
        // setter took the value.
        SetHeight(x.doubleValue);
        return true;
    case VZ_PROP_TSTYLE_WSCALE:
        SetWidthFactor(x.doubleValue);
        return true;
    case VZ_PROP_TSTYLE_OBLIQUE:
        SetOblique(x.doubleValue);
        return true;
    case VZ_PROP_TSTYLE_ANGLE:
        SetRotation(x.doubleValue);
        return true;
    case VZ_PROP_TSTYLE_ALIGN:
        SetAlign(x.intValue);
        return true;
    case VZ_PROP_TSTYLE_FACTOR1:
        SetFactor1(x.doubleValue);
        return true;
    case VZ_PROP_TSTYLE_FACTOR2:
        SetFactor2(x.doubleValue);
        return true;
    case VZ_PROP_TSTYLE_WINFONT:
        // Changes the engine-wide state and not this style. A later put of VZ_PROP_TSTYLE_FONT, on
        // whichever style, hands the switch to SetFont, so it has to be put before the font name.
        EngineTextStyleState().windowsFontSwitch = PutBool(x, kind);
        return true;
    case VZ_PROP_TSTYLE_SOLID:
        SetSolid(PutBool(x, kind));
        return true;
    case VZ_PROP_TSTYLE_MONOWIDTH:
        return SetMonoWidth(x.doubleValue);
    default:
        // 4176, 4186, 4187, 4190 and 4191 are read only.
        return false;
    }
}
