#include "database/filling.h"

#include "foundation/lang_table.h"

VzDbFilling::VzDbFilling(VzDrawing* drawing, int32_t styleKind)
    : VzDbTableRecord(drawing, kVzRecFilling), styleKind(styleKind) {
    if (styleKind != kVzFillNone) {
        familyOn[0] = 1;
        spacing = {0.1, 0.1};
    }
    if (styleKind == kVzFillNone)
        SetOrder(2);
    else if (styleKind == kVzFillDefault)
        SetOrder(1);
}

VzDbFillingTable::VzDbFillingTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecFilling, drawing) {}

VzDbFilling* VzDbFillingTable::Add(std::u16string_view name, int32_t styleKind) {
    std::u16string styleName = NameForNewRecord(name, u"HatchStyle", 1, 99);
    if (styleName.empty())
        return nullptr;
    auto* filling = static_cast<VzDbFilling*>(AppendNew(new VzDbFilling(GetDrawing(), styleKind)));
    if (!filling)
        return nullptr;
    // The built-in styles are named in the user's language.
    if (styleKind == kVzFillNone || styleKind == kVzFillDefault) {
        const std::u16string text(EngineLangTable().Lookup(styleKind == kVzFillNone ? u"FILL_NONE" : u"FILL_DEFAULT"));
        if (!text.empty() && !IsNameTaken(text))
            styleName = text;
    }
    filling->SetName(styleName);
    return filling;
}
