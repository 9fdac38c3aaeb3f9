// Property rows: the descriptors the property panel shows for an object, and the helpers that fill them.

#include "database/prop_item.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "database/drawing.h"
#include "database/filling.h"
#include "database/symbol_table.h"
#include "database/table_record.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"

namespace {

constexpr size_t kMaxCaption = 31;
constexpr size_t kMaxHint = 255;
constexpr size_t kMaxChoiceText = 15;
constexpr int32_t kMaxGroup = 500;

// The table whose records a list row with this id names; 0 for rows that are not sorted.
int16_t SortedTableOfRow(int32_t id) {
    // Several row ids can share one table. An id without a case here gives 0, and SortChoices then
    // leaves its list in the order AddChoice filled it.
    switch (id) {
    case 3081: case 5020:
        return kVzRecLayer;
    case 3082: case 5021:
        return kVzRecLinetype;
    case 3084: case 5401: case 5431: case 5451: case 5481: case 5767:
        return kVzRecTextStyle;
    case 3085: case 6001:
        return kVzRecDimStyle;
    case 3086: case 5101:
        return kVzRecPointStyle;
    case 3097: case 5018:
        return kVzRecFilling;
    default:
        return 0;
    }
}

}  // namespace

void VzPropItem::Init() {
    id = 0;
    caption.clear();
    hint.clear();
    editKind = VZ_EDIT_VALUE;
    readOnly = valueHidden = rebuildRows = 0;
    group = 0;
    choices.clear();
    // clear() keeps the capacity, so a row object that is initialised again does not allocate this
    // block a second time.
    choices.reserve(kMaxChoices);
    choiceCount = 0;
    // Set and SetGroup leave these three texts alone, so only Init removes the texts of an earlier
    // toggle row.
    for (std::u16string& t : choiceText)
        t.clear();
}

void VzPropItem::Set(int32_t rowId, int32_t kind, std::u16string_view text, uint32_t rowFlags) {
    id = rowId;
    editKind = kind;
    // Only the first "//" splits: "Size//Height//mm" gives the caption "Size" and the hint
    // "Height//mm".
    const size_t split = text.find(u"//");
    if (split == std::u16string_view::npos) {
        caption = CutText(text, kMaxCaption);
        hint.clear();
    } else {
        caption = CutText(text.substr(0, split), kMaxCaption);
        hint = CutText(text.substr(split + 2), kMaxHint);
    }
    rebuildRows = (rowFlags & VZ_ROW_REBUILD) ? 1 : 0;
    valueHidden = (rowFlags & VZ_ROW_DISABLED) ? 1 : 0;
    // A disabled row is also read-only: flag 4 sets both valueHidden and readOnly, while flag 1
    // sets readOnly alone.
    readOnly = (rowFlags & (VZ_ROW_READONLY | VZ_ROW_DISABLED)) ? 1 : 0;
    choices.clear();
    choiceCount = 0;
}

void VzPropItem::SetGroup(std::u16string_view text, int32_t number) {
    id = 0;
    editKind = VZ_EDIT_HEADING;
    readOnly = 1;
    valueHidden = 0;
    rebuildRows = 0;
    group = number >= 0 && number < kMaxGroup ? number : 0;
    choices.clear();
    choiceCount = 0;
    caption = std::u16string(text);
    hint.clear();
}

void VzPropItem::SetCaption(std::u16string_view text) { caption = std::u16string(text); }

void VzPropItem::SetChoiceTexts(std::u16string_view a, std::u16string_view b, std::u16string_view c) {
    choiceText[0] = CutText(a, kMaxChoiceText);
    choiceText[1] = CutText(b, kMaxChoiceText);
    choiceText[2] = CutText(c, kMaxChoiceText);
}

void VzPropItem::AddChoice(int64_t value) {
    if (choices.size() >= kMaxChoices)
        return;
    // A row that never went through Init gets its full room with its first choice, so later
    // appends do not move the list.
    if (choices.capacity() < kMaxChoices)
        choices.reserve(kMaxChoices);
    choices.push_back(value);
    choiceCount = choices.size();
}

// Indexes the table by serial, pairs each choice with its record and rank, sorts the pairs and
// writes the values back in place. The number of choices does not change, so choiceCount stays
// right.
void VzPropItem::SortChoices(const VzDrawing* drawing) {
    const int16_t kind = SortedTableOfRow(id);
    const VzDbSymbolTable* table = drawing && kind ? drawing->TableOfKind(kind) : nullptr;
    if (!table)
        return;
    // Each choice's record looked up once; a serial that names no record sorts as an empty name.
    struct Entry {
        int64_t value;
        int rank;  // fill styles: the "none" style, then default styles, then the others
        const VzDbTableRecord* record;
    };
    // One walk of the table for all look-ups.
    std::unordered_map<uint64_t, const VzDbTableRecord*> bySerial;
    for (const VzDbTableRecord* r = table->First(); r; r = table->Next(r))
        bySerial.emplace(r->Serial(), r);
    std::vector<Entry> entries;
    entries.reserve(choices.size());
    for (int64_t value : choices) {
        const auto found = bySerial.find(static_cast<uint64_t>(value));
        const VzDbTableRecord* record = found == bySerial.end() ? nullptr : found->second;
        // Outside the fill styles each entry keeps rank 0 and the names alone decide. A fill
        // choice without a record, such as the 0 of AddRecordChoices, also stays at 0 and so sorts
        // in the same group as the "none" style.
        int rank = 0;
        if (kind == kVzRecFilling && record) {
            const auto* filling = static_cast<const VzDbFilling*>(record);
            rank = filling->IsNone() ? 0 : (filling->IsDefault() ? 1 : 2);
        }
        entries.push_back(Entry{value, rank, record});
    }
    // The sort must be stable: choices with equal rank and name, such as two serials that name no
    // record, keep the order they had.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        const std::u16string_view na = a.record ? std::u16string_view(a.record->GetName()) : std::u16string_view();
        const std::u16string_view nb = b.record ? std::u16string_view(b.record->GetName()) : std::u16string_view();
        return CompareRecordNames(na, nb) < 0;
    });
    for (size_t i = 0; i < entries.size(); ++i)
        choices[i] = entries[i].value;
}

void SetRow(VzPropItem& row, int32_t id, int32_t editKind, std::u16string_view langKey, uint32_t rowFlags) {
    row.Set(id, editKind, EngineLangTable().Lookup(langKey), rowFlags);
}

void SetHeadingRow(VzPropItem& row, std::u16string_view langKey, int32_t group) {
    row.SetGroup(EngineLangTable().Lookup(langKey), group);
}

void AddRecordChoices(VzPropItem& row, const VzDrawing* drawing, int16_t tableKind, bool withNone) {
    // The 0 is added before the table is looked up, so a row without a drawing still offers it.
    if (withNone)
        row.AddChoice(0);
    const VzDbSymbolTable* table = drawing ? drawing->TableOfKind(tableKind) : nullptr;
    if (!table)
        return;
    // The serial is stored as a signed value here. SortChoices casts it back to unsigned for its
    // look-up, so the two casts must stay a pair.
    for (const VzDbTableRecord* r = table->First(); r; r = table->Next(r))
        row.AddChoice(static_cast<int64_t>(r->Serial()));
}

void SetYesNoChoices(VzPropItem& row) {
    const VzLangTable& lang = EngineLangTable();
    row.SetChoiceTexts(lang.Lookup(u"PROP_NO"), lang.Lookup(u"PROP_YES"), u"");
}

bool SetRowFromTable(const VzPropRowSpec* table, int count, int index, VzPropItem& row) {
    if (index < 0 || index >= count)
        return false;
    const VzPropRowSpec& r = table[index];
    // A heading takes only its key from the table entry. The entry's id and flags are ignored, and
    // SetGroup makes the row read-only with id 0.
    if (r.editKind == VZ_EDIT_HEADING) {
        SetHeadingRow(row, r.key, 0);
        return true;
    }
    SetRow(row, r.id, r.editKind, r.key, r.flags);
    // The texts can go in after SetRow because choiceText is separate from the choices list that
    // Set has just emptied.
    if (r.editKind == VZ_EDIT_TOGGLE)
        SetYesNoChoices(row);
    return true;
}
