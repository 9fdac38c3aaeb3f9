#include "database/linetype.h"

#include "foundation/lang_table.h"
#include "foundation/text_case.h"

VzDbLinetype::VzDbLinetype(VzDrawing* drawing) : VzDbTableRecord(drawing, kVzRecLinetype) {}

bool VzDbLinetype::CheckName(std::u16string_view newName) {
    uint32_t kind = kVzLtOrdinary;
    if (EqualsNoCase(newName, u"Continuous"))
        kind = kVzLtContinuous;
    else if (EqualsNoCase(newName, u"ByBlock"))
        kind = kVzLtByBlock;
    else if (EqualsNoCase(newName, u"ByLayer"))
        kind = kVzLtByLayer;
    if (kind != kVzLtOrdinary)
        flags = (flags & ~kVzRecFlagLinetypeKind) | kind;
    return true;
}

std::u16string VzDbLinetype::GetDisplayName() const {
    switch (SpecialKind()) {
    case kVzLtContinuous:
        return std::u16string(EngineLangTable().Lookup(u"PROP_CONTINUOUS"));
    case kVzLtByLayer:
        return std::u16string(EngineLangTable().Lookup(u"PROP_BYLAYER"));
    case kVzLtByBlock:
        return std::u16string(EngineLangTable().Lookup(u"PROP_BYBLOCK"));
    default:
        return GetName();
    }
}

VzDbLinetypeTable::VzDbLinetypeTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecLinetype, drawing) {}

VzDbLinetype* VzDbLinetypeTable::Add(std::u16string_view name, std::u16string_view description) {
    const std::u16string ltName = VzDbTableRecord::NameForm(name);
    if (ltName.empty() || IsNameTaken(ltName))
        return nullptr;
    auto* lt = static_cast<VzDbLinetype*>(AppendNew(new VzDbLinetype(GetDrawing())));
    if (!lt)
        return nullptr;
    lt->SetName(ltName);
    lt->SetDescription(description);
    return lt;
}

VzDbLinetype* VzDbLinetypeTable::AddDefaults() {
    if (!FindByName(u"Continuous"))
        Add(u"Continuous", u"Continuous solid line");
    if (!FindByName(u"ByBlock"))
        Add(u"ByBlock");
    if (FindByName(u"ByLayer"))
        return nullptr;
    VzDbLinetype* byLayer = Add(u"ByLayer");
    if (byLayer)
        SetCurrent(byLayer);
    return byLayer;
}

VzDbLinetype* VzDbLinetypeTable::FindSpecial(uint32_t kind) const {
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        if ((r->flags & kVzRecFlagLinetypeKind) == kind)
            return static_cast<VzDbLinetype*>(r);
    return nullptr;
}
