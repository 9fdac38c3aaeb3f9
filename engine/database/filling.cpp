/*
 * Creates, edits and copies the fill styles of a drawing and the table that holds them. A style is
 * a record whose kind decides its first line settings; Add settles a name before it builds the
 * record, and SetRecordName keeps names distinct afterwards. MapRecord brings a style of another
 * table into this one, reusing a record found by kind or by name and otherwise going through Add
 * and CopyFrom.
 */
#include "database/filling.h"

#include "database/prop_exchange.h"
#include "foundation/lang_table.h"

namespace {

// The language key that names a built-in style; empty for other kinds.
std::u16string_view BuiltInNameKey(int32_t styleKind) {
    if (styleKind == kVzFillNone)
        return u"FILL_NONE";
    if (styleKind == kVzFillDefault)
        return u"FILL_DEFAULT";
    return {};
}

}  // namespace

// ---- VzDbFilling -------------------------------------------------------------------------------------

VzDbFilling::VzDbFilling(VzDrawing* drawing, int32_t styleKind)
    : VzDbTableRecord(drawing, kVzRecFilling), styleKind(styleKind) {
    SetLines(DefaultLines(styleKind));
    if (styleKind == kVzFillNone)
        SetOrder(2);
    else if (styleKind == kVzFillDefault)
        SetOrder(1);
}

VzDbFilling::Lines VzDbFilling::DefaultLines(int32_t kind) {
    Lines lines;
    // Every kind but the none style starts with its first line family on at spacing 0.1; the none
    // style keeps the plain defaults of Lines.
    if (kind != kVzFillNone) {
        lines.familyOn[0] = 1;
        lines.spacing = {0.1, 0.1};
    }
    return lines;
}

void VzDbFilling::SetLines(const Lines& lines) {
    familyOn = lines.familyOn;
    spacing = lines.spacing;
    angle = lines.angle;
    offset = lines.offset;
    rotateWithEntity = lines.rotateWithEntity;
}

void VzDbFilling::CopyFrom(const VzDbFilling& other) {
    if (&other == this)
        return;
    CopyCommon(other);
    styleKind = other.styleKind;
    SetLines({other.familyOn, other.spacing, other.angle, other.offset, other.rotateWithEntity});
}

bool VzDbFilling::GetProp(int32_t id) { return id < 4100 && GetCommonProp(id); }

bool VzDbFilling::PutProp(int32_t id, int32_t kind) {
    // The name is refused here because a rename must be checked against the other records, which
    // SetRecordName does.
    if (id == VZ_PROP_TREC_NAME || id >= 4100)
        return false;
    return SetCommonProp(id, kind);
}

// ---- VzDbFillingTable --------------------------------------------------------------------------------

VzDbFillingTable::VzDbFillingTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecFilling, drawing) {}

VzDbFilling* VzDbFillingTable::Add(std::u16string_view name, int32_t styleKind) {
    std::u16string styleName = NameForNewRecord(name, u"HatchStyle", 1, 99);
    // Tested before the record is allocated, so a failed naming leaves the table untouched.
    if (styleName.empty())
        return nullptr;
    auto* filling = static_cast<VzDbFilling*>(AppendNew(new VzDbFilling(GetDrawing(), styleKind)));
    if (!filling)
        return nullptr;
    // The built-in styles are named in the user's language.
    if (const std::u16string_view key = BuiltInNameKey(styleKind); !key.empty()) {
        const std::u16string text(EngineLangTable().Lookup(key));
        // When the language text is missing or already borne by another record, as when a second
        // default style is added, the name settled above stays.
        if (!text.empty() && !IsNameTaken(text))
            styleName = text;
    }
    filling->SetName(styleName);
    return filling;
}

bool VzDbFillingTable::SetRecordName(VzDbFilling* record, std::u16string_view name) {
    if (!IsMember(record))
        return false;
    // The built-in styles always bear their language names: whatever is asked, they take that name back.
    if (const std::u16string_view key = BuiltInNameKey(record->styleKind); !key.empty()) {
        const std::u16string text(EngineLangTable().Lookup(key));
        if (!text.empty() && !IsNameTaken(text, record))
            record->SetName(text);
        // True here does not mean that the asked name was taken.
        return true;
    }
    // A record may take its own name in other letters.
    const std::u16string newName = VzDbTableRecord::NameForm(name);
    // A name that comes out empty is ignored, and the old one stays.
    if (newName.empty())
        return true;
    if (IsNameTaken(newName, record))
        return false;
    record->SetName(newName);
    return true;
}

VzDbFilling* VzDbFillingTable::FirstOfKind(int32_t kind, VzDbFilling* fallback) const {
    for (VzDbFilling* f = FirstFilling(); f; f = NextFilling(f))
        if (f->styleKind == kind)
            return f;
    return fallback;
}

VzDbFilling* VzDbFillingTable::MapRecord(const VzDbFilling* other) {
    VzDbFilling* none = NoneStyle();
    if (!other)
        return none;
    // Must come before the tests by kind: a member maps to itself, whichever built-in style it is.
    if (IsMember(other))
        return const_cast<VzDbFilling*>(other);
    if (other->IsNone())
        return none;
    // The built-in styles are found by kind, not by place: a sorted table holds them last.
    if (other->IsDefault()) {
        VzDbFilling* ours = DefaultStyle();
        if (!ours)
            return none;
        // Mapping a foreign default style overwrites the settings of this table's own.
        ours->CopyFrom(*other);
        return ours;
    }
    // On a name match the existing record wins and its lines are not changed; only a newly added
    // one takes the other's settings.
    VzDbFilling* record = FindFilling(other->GetName());
    if (!record) {
        record = Add(other->GetName(), other->styleKind);
        if (record)
            record->CopyFrom(*other);
    }
    return record ? record : none;
}
