#include "database/text_style.h"

#include "foundation/lang_table.h"
#include "foundation/text_case.h"

VzDbTextStyle::VzDbTextStyle(VzDrawing* drawing, std::u16string_view font, bool windows)
    : VzDbTableRecord(drawing, kVzRecTextStyle) {
    const size_t end = font.find(u'\0');
    if (end != std::u16string_view::npos)
        font = font.substr(0, end);
    if (font.empty()) {
        fontName = u"simplex";
        windowsFont = 0;
    } else {
        fontName.assign(font.substr(0, kMaxFontNameGiven));
        windowsFont = windows ? 1 : 0;
    }
}

bool VzDbTextStyle::CheckName(std::u16string_view newName) {
    if (EqualsNoCase(newName, u"Standard"))
        flags |= kVzRecFlagDefault;
    return true;
}

std::u16string VzDbTextStyle::GetDisplayName() const {
    if (IsDefault())
        return std::u16string(EngineLangTable().Lookup(u"PROP_STANDARD"));
    return GetName();
}

void VzDbTextStyle::LoadFont() {
    // The font registry is not part of the engine yet: no font opens, so the style draws with none.
    fontFound = 0;
    fillable = 0;
}

VzDbTextStyleTable::VzDbTextStyleTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecTextStyle, drawing) {}

VzDbTextStyle* VzDbTextStyleTable::Add(std::u16string_view name, std::u16string_view fontName, bool windowsFont) {
    std::u16string styleName = VzDbTableRecord::NameForm(name);
    if (styleName.empty()) {
        styleName = MakeNumberedName(u"Style", 1, 99);
        if (styleName.empty())
            return nullptr;
    } else if (IsNameTaken(styleName)) {
        return nullptr;
    }
    auto* style = static_cast<VzDbTextStyle*>(AppendNew(new VzDbTextStyle(GetDrawing(), fontName, windowsFont)));
    if (style)
        style->SetName(styleName);
    return style;
}

VzDbTextStyle* VzDbTextStyleTable::AddDefault() {
    if (FindByName(u"Standard"))
        return nullptr;
    return Add(u"Standard", u"simplex", false);
}

void VzDbTextStyleTable::ReloadFonts() {
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        static_cast<VzDbTextStyle*>(r)->LoadFont();
}
