#include "database/mline_style.h"

#include "database/drawing.h"
#include "database/linetype.h"
#include "foundation/text_case.h"

VzDbMlineStyle::VzDbMlineStyle(VzDrawing* drawing) : VzDbTableRecord(drawing, kVzRecMlineStyle) {}

VzDbMlineStyle::~VzDbMlineStyle() {
    for (Line& line : lines)
        AssignRecordRef(line.linetype, static_cast<VzDbLinetype*>(nullptr));
}

bool VzDbMlineStyle::CheckName(std::u16string_view newName) {
    const bool standard = EqualsNoCase(newName, u"Standard");
    if (standard)
        flags |= kVzMlineStyleDefault;
    return standard;
}

bool VzDbMlineStyle::AddLine(double offset, uint32_t lineColor, VzDbLinetype* linetype) {
    if (lineCount >= kMaxLines)
        return false;
    Line& line = lines[static_cast<size_t>(lineCount++)];
    line.offset = offset;
    line.color = lineColor;
    AssignRecordRef(line.linetype, linetype);
    changed = 1;
    return true;
}

VzDbMlineStyleTable::VzDbMlineStyleTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecMlineStyle, drawing) {}

VzDbMlineStyle* VzDbMlineStyleTable::Add(std::u16string_view name) {
    std::u16string styleName = VzDbTableRecord::NameForm(name);
    if (styleName.empty()) {
        styleName = MakeNumberedName(u"Style", 1, 99);
        if (styleName.empty())
            return nullptr;
    } else if (IsNameTaken(styleName)) {
        return nullptr;
    }
    auto* style = static_cast<VzDbMlineStyle*>(AppendNew(new VzDbMlineStyle(GetDrawing())));
    if (!style)
        return nullptr;
    VzDbLinetype* continuous = GetDrawing() ? GetDrawing()->Linetypes().FindContinuous() : nullptr;
    style->AddLine(-1.0, 0x80000100, continuous);
    style->AddLine(1.0, 0x80000100, continuous);
    style->currentLine = 0;
    style->SetName(styleName);
    return style;
}

VzDbMlineStyle* VzDbMlineStyleTable::FindStandard() const {
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        if (r->flags & kVzMlineStyleDefault)
            return static_cast<VzDbMlineStyle*>(r);
    return nullptr;
}
