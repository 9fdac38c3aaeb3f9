#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VzDrawing;

// How the property panel edits a row.
enum : int32_t {
    VZ_EDIT_HEADING = 0,
    VZ_EDIT_VALUE = 1,
    VZ_EDIT_LIST = 2,
    VZ_EDIT_TEXT = 5,
    VZ_EDIT_HATCH = 6,
    VZ_EDIT_CONFIRM = 7,
    VZ_EDIT_TOGGLE = 8,
    VZ_EDIT_RGB = 9
};
// Row flags passed to VzPropItem::Set.
enum : uint32_t { VZ_ROW_READONLY = 1, VZ_ROW_REBUILD = 2, VZ_ROW_DISABLED = 4 };
// Choice values of a colour list that open the colour dialogs (default colour, colour, fill colour).
inline constexpr int64_t VZ_CHOICE_SELDCOLOR = -100761, VZ_CHOICE_SELCOLOR = -100762, VZ_CHOICE_SELFCOLOR = -100763;

// One row of the property panel: what the row shows and how it is edited.
struct VzPropItem {
    static constexpr size_t kMaxChoices = 2000;

    int32_t id = 0;
    std::u16string caption, hint;
    int32_t editKind = VZ_EDIT_VALUE;
    uint8_t readOnly = 0, valueHidden = 0, rebuildRows = 0;
    int32_t group = 0;
    std::vector<int64_t> choices;  // reserved for kMaxChoices; size() == choiceCount
    uint64_t choiceCount = 0;
    std::array<std::u16string, 3> choiceText;

    // Clears the row to a value row without texts or choices (room for kMaxChoices reserved).
    void Init();
    // text = caption "//" hint; the caller passes the looked-up language text
    // (caption cut to 31, hint to 255 characters; the group number is kept; the choices are emptied)
    void Set(int32_t id, int32_t editKind, std::u16string_view text, uint32_t rowFlags);
    // A heading row with the caption and the group number (0 unless 0..499).
    void SetGroup(std::u16string_view caption, int32_t group);
    // Replaces the caption with the whole text (no limit, no hint split).
    void SetCaption(std::u16string_view text);
    // The texts of a toggle row (off, on, mixed).
    void SetChoiceTexts(std::u16string_view a, std::u16string_view b, std::u16string_view c);
    // Appends a choice; ignored once kMaxChoices are held.
    void AddChoice(int64_t value);
    // Sorts record choices by the names of the records in the drawing, chosen by the row id (layers,
    // linetypes, text, dimension and point styles by name; fill styles "none" first, then the default ones,
    // then the others). Rows of other ids keep their order.
    void SortChoices(const VzDrawing* drawing);
};

// Convenience for row functions: Set(id, kind, EngineLangTable().Lookup(key), flags).
void SetRow(VzPropItem& row, int32_t id, int32_t editKind, std::u16string_view langKey, uint32_t rowFlags = 0);
// A heading row whose caption is the looked-up language text.
void SetHeadingRow(VzPropItem& row, std::u16string_view langKey, int32_t group = 0);
// Choices: 0 (when withNone), then the run-time serial of every record of the table of `kind` in table order.
void AddRecordChoices(VzPropItem& row, const VzDrawing* drawing, int16_t tableKind, bool withNone);
// Toggle rows: the three choice texts "PROP_NO", "PROP_YES", "" looked up.
void SetYesNoChoices(VzPropItem& row);

// One row of an entity's table of property rows: a heading (VZ_EDIT_HEADING, id 0) or a value row.
struct VzPropRowSpec {
    int32_t id;
    int32_t editKind;
    std::u16string_view key;
    uint32_t flags;
};
// Fills `row` from entry `index` of the table (toggle rows get the yes/no choices); false outside it.
bool SetRowFromTable(const VzPropRowSpec* table, int count, int index, VzPropItem& row);
