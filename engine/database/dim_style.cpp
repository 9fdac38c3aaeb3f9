#include "database/dim_style.h"

#include "database/drawing.h"
#include "database/text_style.h"
#include "foundation/text_case.h"

VzDbDimStyle::VzDbDimStyle(VzDrawing* drawing) : VzDbTableRecord(drawing, kVzRecDimStyle) {}

VzDbDimStyle::~VzDbDimStyle() { AssignRecordRef(textStyle, static_cast<VzDbTextStyle*>(nullptr)); }

bool VzDbDimStyle::CheckName(std::u16string_view newName) {
    if (EqualsNoCase(newName, u"Standard"))
        flags |= kVzRecFlagDefault;
    return true;
}

void VzDbDimStyle::SetTextStyle(VzDbTextStyle* value) { AssignRecordRef(textStyle, value); }

VzDbDimStyleTable::VzDbDimStyleTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecDimStyle, drawing) {}

VzDbDimStyle* VzDbDimStyleTable::Add(std::u16string_view name) {
    std::u16string styleName = VzDbTableRecord::NameForm(name);
    if (styleName.empty()) {
        styleName = MakeNumberedName(u"Style", 1, 99);
        if (styleName.empty())
            return nullptr;
    } else if (IsNameTaken(styleName)) {
        return nullptr;
    }
    auto* style = static_cast<VzDbDimStyle*>(AppendNew(new VzDbDimStyle(GetDrawing())));
    if (!style)
        return nullptr;
    if (!style->IsDefault())
        style->SetName(styleName);
    if (GetDrawing())
        style->SetTextStyle(static_cast<VzDbTextStyle*>(GetDrawing()->TextStyles().First()));
    return style;
}

bool VzDbDimStyleTable::Rename(VzDbDimStyle* style, std::u16string_view name) {
    if (!IsMember(style) || style->IsDefault())
        return false;
    const std::u16string newName = VzDbTableRecord::NameForm(name);
    if (newName.empty())
        return true;
    if (IsNameTaken(newName))
        return false;
    style->SetName(newName);
    return true;
}
