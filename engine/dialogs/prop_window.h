#pragma once

// The property window: a child window beside one view that lists the properties of the view's selection,
// grouped by entity type, or of the drawing, the displayed block and the view when nothing is selected,
// and edits them in place. It owns no property knowledge: the rows come as VzPropItem descriptors from the
// view and its entities, every value as text from the view, and every change goes back to the view as text
// (which parses numbers without the C locale and makes each change one undo step).
//
// Windows: the outer window (class "VzPropWnd") holds the selection box (control 701) and the grid window
// (class "VzPropGridWnd", control 707, with its vertical scroll bar) where the rows are drawn. At most one
// in-place editor (an EDIT or a drop-down list, control 702) is open at a time.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/live_registry.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

class VzDbEntity;
class VzDrawing;
class VzWindow;
struct VzPropItem;

// One row of the grid.
struct VzPropRow {
    std::u16string caption, hint, value;
    int32_t id = 0;  // 0: a heading
    int32_t kind = 1;
    int64_t intValue = 0;
    int32_t group = 0;
    bool readOnly = false, blankValue = false, rebuild = false, varies = false;
    std::vector<int64_t> choices;
    std::array<std::u16string, 3> labels;
    int32_t top = 0;
};

// One entry of the selection list: the selected entities of one type.
struct VzPropGroup {
    int32_t type = 0;
    std::u16string name;
    uint64_t count = 0;
    VzDbEntity* first = nullptr;
};

class VzPropWnd {
public:
    static constexpr uint32_t kTag = 0x16D8F95u;
    static constexpr int kMaxRows = 300;
    static constexpr int kMaxGroups = 30;
    static constexpr int kGroupFlags = 500;
    static constexpr int32_t kAllTypes = 0x7FFF;
    static constexpr int kComboId = 701, kEditorId = 702, kGridId = 707;
    static constexpr int kScrollWidth = 15;
    // Selections above this many entities are not read again after every paint of the view.
    static constexpr uint64_t kAutoRefreshLimit = 20000;
    static constexpr uint32_t kRefreshMessage = WM_USER + 0x5D1;
    static constexpr char16_t kOuterClass[] = u"VzPropWnd";
    static constexpr char16_t kGridClass[] = u"VzPropGridWnd";
    // The colours (0x00BBGGRR).
    static constexpr COLORREF kWindowBack = RGB(237, 236, 234), kRowFrame = RGB(198, 194, 186),
                              kHeading = RGB(128, 128, 150), kHeadingText = RGB(255, 255, 255),
                              kText = RGB(0, 0, 0), kNameBack = RGB(237, 236, 234), kCurrent = RGB(10, 36, 106),
                              kValueBack = RGB(255, 255, 255), kReadOnlyBack = RGB(237, 236, 234);

    // A property window inside `parent` (an engine window or a host widget); null when it cannot be made.
    static VzPropWnd* Create(HWND parent);
    // The object behind an exported handle: null unless it is a live property window.
    static VzPropWnd* FromHandle(const void* handle);
    // Ends editing, detaches from the view, destroys the windows and frees the object.
    static void Delete(VzPropWnd* window);

    uint32_t tag = kTag;

    // Rebuilds the rows from the view's selection (`rebuild`) or refreshes their values.
    void Update(bool rebuild);
    // What the bound view calls after it has painted: a rebuild when the selection, the displayed block or
    // the drawing changed since the last rebuild, else a refresh of the values.
    void ViewChanged();
    void Resize(int x, int y, int width, int height);
    // Binds the view (null: none) and updates.
    void Bind(VzWindow* view);
    void EndEdit(bool apply);
    void SetVisible(bool visible);
    bool Visible() const { return visible_; }
    double SplitRatio() const { return ratio_; }
    bool SetSplitRatio(double ratio);
    HWND Window() const { return outer_; }
    bool HasLiveWindow() const;

    // For tests and the painting: the rows, the groups, the current row, the windows.
    const std::vector<VzPropRow>& Rows() const { return rows_; }
    const std::vector<VzPropGroup>& Groups() const { return groups_; }
    int CurrentRow() const { return current_; }
    HWND Grid() const { return grid_; }
    HWND SelectionBox() const { return combo_; }
    HWND Editor() const { return editor_; }
    int RowHeight() const { return rowHeight_; }
    int ScrollOffset() const { return scroll_; }
    int32_t ShownType() const { return shownType_; }
    // The tool buttons' left x and size (the strip above the grid).
    int ButtonsLeft() const { return buttonsLeft_; }
    int ButtonSize() const { return buttonSize_; }
    // The text a list row shows for value v (colours, records, enumerations); empty when none.
    std::u16string ListValueText(const VzPropRow& row, int64_t v) const;

    // The window procedure of both classes.
    static intptr_t WindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);

private:
    VzPropWnd();
    ~VzPropWnd();
    VzWindow* LiveView() const;
    VzDrawing* ViewDrawing() const;

    void ClearRows();
    void RebuildGroups();
    void FillSelectionList();
    void RebuildRows();
    void RefreshValues();
    bool AddRow(const VzPropItem& item, const std::u16string& value);
    void AddHeading(std::u16string_view caption, int32_t group);
    void SetValueText(VzPropRow& row, std::u16string_view text);
    bool Descriptor(int index, VzPropItem& item) const;
    std::u16string ValueOf(int32_t id) const;
    void Apply(int32_t id, std::u16string_view text);
    void BeginEdit(bool activate);
    void ChoiceMade();
    void RowNameAction(int index);
    void NextRow(int step);
    uint64_t SelectionSignature() const;

    // Geometry and painting (prop_window_paint.cpp).
    void Layout();
    void UpdateScrollBar();
    void Paint(HWND window);
    int PaintRows(VzDC& dc);
    void DrawValue(const VzPropRow& row, int64_t value, VzDC& dc, VzRect rect, bool selected, bool inList);
    void DrawColorEntry(VzDC& dc, VzRect rect, int64_t index, COLORREF byLayer) const;
    void DrawButtons(VzDC& dc);
    int HitRow(int y) const;

    // Messages.
    void OnGridMouse(uint32_t message, int x, int y);
    bool OnKey(int vk);
    void OnScroll(int code, int pos);
    void OnOuterMouse(uint32_t message, int x, int y);

    VzLiveMark live_;
    bool visible_ = true;
    HWND outer_ = nullptr, combo_ = nullptr, grid_ = nullptr, editor_ = nullptr;
    int x_ = 0, y_ = 0, width_ = 200, height_ = 300;
    bool scrollShown_ = false;
    int gridLeft_ = 0, gridTop_ = 0, gridWidth_ = 0, gridHeight_ = 0;
    int scroll_ = 0;
    double ratio_ = 0.5;
    std::vector<VzPropRow> rows_;
    int current_ = -1;
    int rowHeight_ = 17, totalHeight_ = 0, valueX_ = 0;
    bool splitHover_ = false, splitDrag_ = false;
    int buttonSize_ = 10, buttonsLeft_ = 0, lastButton_ = -1;
    std::array<bool, 3> pressed_{};
    std::u16string tipText_;
    std::vector<VzPropGroup> groups_;
    uint64_t groupedTotal_ = 0;
    int32_t shownType_ = 0;
    int shownRowCount_ = 0;
    VzLiveWatch<VzWindow> view_;  // the bound view; null once it is gone (also when another took its place)
    uint64_t signature_ = 0;
    bool refreshPending_ = false;
    std::array<uint8_t, kGroupFlags> collapsed_{};
};

// The language key of an entity type's name: "PROP_TYPE_" and the English type name in capitals, with '_'
// for every character that is not a letter or a digit ("Block Reference": PROP_TYPE_BLOCK_REFERENCE).
std::u16string EntityTypeKey(std::u16string_view typeName);
// The name of the entity's type as the selection list shows it: the text of its key, or the English type
// name when the language table has no such key (an entity class a host added).
std::u16string EntityTypeTitle(const VzDbEntity& entity);

// The kind-9 cell: a swatch of the colour and its red, green and blue values.
void DrawColorSwatch(VzDC& dc, const VzRect& rect, COLORREF rgb);
// "r, g, b" of an RGB colour.
std::u16string RgbColorText(COLORREF rgb);
// The text height of the default GUI font.
int PropTextHeight();
