#include "database/point_style.h"

#include "database/block.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "foundation/text_case.h"

VzDbPntStyle::VzDbPntStyle(VzDrawing* drawing) : VzDbTableRecord(drawing, kVzRecPointStyle) {
    if (drawing) {
        mode = drawing->units.pointDisplayMode;
        SetSize(drawing->units.pointDisplaySize);
    }
}

VzDbPntStyle::~VzDbPntStyle() {
    AssignRecordRef(block, static_cast<VzDbBlock*>(nullptr));
    AssignRecordRef(textStyle, static_cast<VzDbTextStyle*>(nullptr));
}

bool VzDbPntStyle::CheckName(std::u16string_view newName) {
    if (EqualsNoCase(newName, u"Standard"))
        flags |= kVzRecFlagDefault;
    return true;
}

void VzDbPntStyle::SetBlock(VzDbBlock* value) {
    AssignRecordRef(block, value);
    blockId = value ? value->key : 0;
    flags = value ? (flags | kVzPntStyleHasBlock) : (flags & ~kVzPntStyleHasBlock);
}

void VzDbPntStyle::SetTextStyle(VzDbTextStyle* value) {
    AssignRecordRef(textStyle, value);
    textStyleId = value ? value->key : 0;
    flags = value ? (flags | kVzPntStyleHasTextStyle) : (flags & ~kVzPntStyleHasTextStyle);
}

VzDbPntStyleTable::VzDbPntStyleTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecPointStyle, drawing) {}

VzDbPntStyle* VzDbPntStyleTable::AddStandard() {
    if (!IsEmpty())
        return nullptr;
    auto* style = static_cast<VzDbPntStyle*>(AppendNew(new VzDbPntStyle(GetDrawing())));
    if (!style)
        return nullptr;
    style->blockScale = 1.0;
    if (GetDrawing()) {
        if (VzDbTextStyle* ts = GetDrawing()->TextStyles().FindDefaultStyle()) {
            style->SetTextStyle(ts);
            style->textHeight = ts->height;
            style->textWidthFactor = ts->widthFactor;
        }
    }
    SetCurrent(style);
    style->SetName(u"Standard");
    return style;
}
