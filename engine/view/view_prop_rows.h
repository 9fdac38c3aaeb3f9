#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class VzDbBlock;
class VzDbEntity;
class VzDrawing;
class VzWindow;
struct VzPropItem;

// The rows the property panel shows for a view, and their values as texts. With selection key 0 (nothing
// selected) the rows are three fixed groups: the drawing of the displayed block ("General"), the block
// ("Block") and the view ("View"). Any other key is an entity type (or kAllEntityTypes) and the rows are
// those of the selected entities of that type in the displayed block.
//
// The panel edits texts: a read gives a row's value as text, a write applies an edited text. Numbers are
// shown at the drawing's linear precision and read without the C locale; a text that holds no number reads
// 0, and each row's range decides whether that is applied. Everything answers false while the view shows
// no block.
class VzViewPropRows {
public:
    static constexpr int32_t kAllEntityTypes = 0x7FFF;
    // What an entity row reads when the selected entities' texts differ.
    static constexpr std::u16string_view kVariesMarker = u"#_VaRiEs_#";
    // Group numbers of the heading rows.
    enum Group : int32_t { kGroupDrawing = 1, kGroupBlock = 2, kGroupView = 3 };
    // Rows per group, the heading included (the drawing group has one more while fill styles are shown).
    static constexpr int kDrawingRows = 14, kBlockRows = 9, kViewRows = 13;
    // Ids that only these rows know: the client size, the last redraw time, the block's units.
    static constexpr int32_t kIdWindowSize = 353;
    static constexpr int32_t kIdRedrawTime = 354;
    static constexpr int32_t kIdBlockUnits = 4804;

    // The rows of `view` while it shows `block` of `drawing` (null, null: a view that shows nothing).
    VzViewPropRows(VzWindow& view, VzDrawing* drawing, VzDbBlock* block)
        : view_(view), drawing_(drawing), block_(block) {}

    // 37 while the drawing shows fill styles, else 36 (also without a block).
    int RowCount() const;
    // Key 0: rows 0.. of the drawing group, then the block group, then the view group. An entity key: the
    // rows of the first selected entity of that type. False without a block, past the rows, or when no
    // selected entity has the type.
    bool Row(int32_t key, int index, VzPropItem& row) const;
    bool DrawingRow(int index, VzPropItem& row) const;
    bool BlockRow(int index, VzPropItem& row) const;
    bool ViewRow(int index, VzPropItem& row) const;

    // Key 0: the value of a row as text; false (text untouched) for ids of no row. An entity key: the
    // common text of the selected entities of the type, and false; or the marker, and true, as soon as two
    // of them differ.
    bool GetText(int32_t key, int32_t id, std::u16string& out) const;
    // Applies an edited text inside one undo group. Key 0: false for ids of no row, else true even when the
    // text was refused. An entity key: every selected entity of the type that is not locked takes it.
    bool SetText(int32_t key, int32_t id, std::u16string_view text);

private:
    bool FillStylesShown() const;
    bool DrawingText(int32_t id, std::u16string& out) const;
    bool BlockText(int32_t id, std::u16string& out) const;
    bool ViewText(int32_t id, std::u16string& out) const;
    bool SetDrawingText(int32_t id, std::u16string_view text);
    bool SetBlockText(int32_t id, std::u16string_view text);
    bool SetViewText(int32_t id, std::u16string_view text);
    bool SetEntitiesText(int32_t key, int32_t id, std::u16string_view text);
    // The first selected entity of the type (any type for kAllEntityTypes), or null.
    VzDbEntity* FirstSelected(int32_t key) const;

    VzWindow& view_;
    VzDrawing* drawing_;
    VzDbBlock* block_;
};
