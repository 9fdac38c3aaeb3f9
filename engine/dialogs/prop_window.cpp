// The property window: its windows, the rows built from the bound view, editing in place and the input.
// Painting and row geometry are in prop_window_paint.cpp.

#include "dialogs/prop_window.h"

#include <algorithm>
#include <array>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/hatch_dialogs.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/popup_window.h"
#include "entities/blockref/block_ref.h"
#include "foundation/lang_table.h"
#include "service/engine_globals.h"
#include "platform/common_dialogs.h"
#include "platform/message_box.h"
#include "platform/tooltip.h"
#include "platform/window.h"
#include "view/view_prop_rows.h"
#include "view/view_window.h"

namespace {

std::u16string PropLang(std::u16string_view key) { return std::u16string(EngineLangTable().Lookup(key)); }

// The decimal integer at the start of a text (blanks and a sign allowed); 0 when there is none.
int64_t LeadingInteger(std::u16string_view text) {
    // "-12 mm" gives -12 and "12.7" gives 12; SetValueText relies on this to get a number from
    // whatever text a row shows.
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int64_t v = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        any = true;
        // The limit leaves room for one more digit, so v * 10 + 9 cannot overflow. Once v has
        // reached it, further digits are read but dropped: thirty nines give the first eighteen.
        if (v < (INT64_MAX - 9) / 10)
            v = v * 10 + (text[i] - u'0');
    }
    return any ? (negative ? -v : v) : 0;
}

std::u16string PropDecimalText(int64_t v) {
    std::u16string out;
    const bool negative = v < 0;
    // The magnitude is taken in unsigned arithmetic because INT64_MIN has no positive counterpart
    // in int64_t. The do loop runs at least once, so 0 gives "0" and not an empty text.
    uint64_t u = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    do {
        out.insert(out.begin(), char16_t(u'0' + u % 10));
        u /= 10;
    } while (u);
    if (negative)
        out.insert(out.begin(), u'-');
    return out;
}

// "%s (%d)": a name and a count.
std::u16string NameWithCount(std::u16string_view name, uint64_t count) {
    return std::u16string(name) + u" (" + PropDecimalText(static_cast<int64_t>(std::min<uint64_t>(count, INT64_MAX))) +
           u")";
}

// Entity types whose text opens in the text entry dialog, with the property it edits.
struct TextEntryRow {
    int32_t type;
    int32_t id;
    bool multiLine;
};
// BeginEdit looks for the first entry whose type is the one shown and stores the edited text under
// that entry's id. A type without an entry opens no dialog.
constexpr TextEntryRow kTextEntryRows[] = {{110, 5402, false}, {111, 5432, false}, {122, 5452, true},
                                           {123, 5482, false}, {137, 6203, true},  {142, 7002, false},
                                           {150, 5757, false}};

// One set for all property windows, handed to the colour chooser at each use and kept for as long
// as the program runs.
std::array<COLORREF, 16> g_customColors{};

// These list entries stand for a command: ChoiceMade posts it to the view instead of storing the
// number as a property value.
bool IsColorCommandChoice(int64_t v) {
    return v == VZ_CHOICE_SELCOLOR || v == VZ_CHOICE_SELDCOLOR || v == VZ_CHOICE_SELFCOLOR;
}

// The next value of a toggle row.
int64_t NextChoice(const VzPropRow& row) {
    // With a third label the values go 0, 1, 2, 0; without one they go 0, 1, 0. A negative value
    // climbs by one, so -1 becomes 0, and anything above 1 returns to 0.
    const int64_t v = row.intValue;
    if (v < 0)
        return v + 1;
    if (v == 0)
        return 1;
    if (v == 1)
        return row.labels[2].empty() ? 0 : 2;
    return 0;
}

void PropertyWindowRefresh(VzWindow&, void* window, bool rebuild) {
    // The view hands over a plain pointer, so it goes through FromHandle first; a window that is
    // no longer registered is ignored.
    if (VzPropWnd* w = VzPropWnd::FromHandle(window)) {
        if (rebuild)
            w->Update(true);
        else
            w->ViewChanged();
    }
}

}  // namespace

VzPropWnd::VzPropWnd() : live_(this, VzLiveKind::Other) {}

VzPropWnd::~VzPropWnd() { tag = 0; }

VzPropWnd* VzPropWnd::FromHandle(const void* handle) {
    // The registry is asked by address before the memory is read, so a pointer to a deleted window
    // is turned away without being followed. The order of the two tests must stay.
    if (!LiveObjects().IsLive(handle, VzLiveKind::Other))
        return nullptr;
    // Other kinds of objects share the registry kind; the tag is the first field of each of them.
    return *static_cast<const uint32_t*>(handle) == kTag ? static_cast<VzPropWnd*>(const_cast<void*>(handle))
                                                         : nullptr;
}

VzPropWnd* VzPropWnd::Create(HWND parent) {
    // Both classes share one window procedure, which tells the grid from the outer window by
    // comparing handles.
    if (!EnsurePopupClass(kOuterClass, &VzPropWnd::WindowProc, VZ_NO_BACKGROUND) ||
        !EnsurePopupClass(kGridClass, &VzPropWnd::WindowProc, VZ_NO_BACKGROUND))
        return nullptr;
    VzWindow::SetPropertyWindowRefresh(&PropertyWindowRefresh);
    auto* w = new VzPropWnd();
    w->outer_ = CreateVzWindow(kOuterClass, u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 200, 300,
                               LiveWindowOrNull(parent), 0, nullptr);
    // Only the outer window is required. The combo box and the grid may be null afterwards, which
    // is why the other methods test combo_ and grid_ before using them.
    if (!w->outer_) {
        delete w;
        return nullptr;
    }
    SetWindowUserData(w->outer_, w);
    w->combo_ = CreateVzWindow(u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 5, 6, 105,
                               370, w->outer_, kComboId, nullptr);
    w->grid_ = CreateVzWindow(kGridClass, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 0, 30, 194, 260,
                              w->outer_, kGridId, nullptr);
    if (w->grid_)
        SetWindowUserData(w->grid_, w);
    w->rowHeight_ = PropTextHeight() + 4;
    // No view is bound yet, so this puts the single "no selection" entry into the list and builds
    // no rows. Resize then replaces the provisional sizes given at creation with the computed
    // ones.
    w->FillSelectionList();
    ShowWindow(w->outer_, SW_SHOW);
    w->Resize(0, 0, 200, 300);
    return w;
}

void VzPropWnd::Delete(VzPropWnd* w) {
    if (!w)
        return;
    // The edit is dropped, not applied, and this comes first because the editor is a child of the
    // grid that is destroyed below. The view's link back is cut only if it still points at this
    // window, as another one may have taken its place.
    w->EndEdit(false);
    if (VzWindow* view = w->LiveView())
        if (view->PropertyWindow() == w)
            view->SetPropertyWindow(nullptr);
    w->view_ = {};
    if (!w->tipText_.empty())
        HideToolTip();
    // The windows go with the object, so that no later message reaches freed memory.
    for (HWND window : {w->grid_, w->outer_})
        if (window && IsWindow(window))
            SetWindowUserData(window, nullptr);
    // The children go with the outer window. The user data is already cleared, so WM_DESTROY does
    // not reach the object and the handles have to be reset here.
    if (w->outer_ && IsWindow(w->outer_))
        DestroyWindow(w->outer_);
    w->outer_ = w->grid_ = w->combo_ = w->editor_ = nullptr;
    delete w;
}

bool VzPropWnd::HasLiveWindow() const { return outer_ && IsWindow(outer_); }

VzWindow* VzPropWnd::LiveView() const { return view_.Get(); }

VzDrawing* VzPropWnd::ViewDrawing() const {
    VzWindow* view = LiveView();
    // A view that displays no block counts as having no drawing. This is the test by which the
    // window decides between showing rows and showing itself empty.
    return view && view->DisplayedBlock() ? view->Drawing() : nullptr;
}

void VzPropWnd::Bind(VzWindow* view) {
    // Text still being edited belongs to the old view and is dropped before the switch. The new
    // view is not told about this window here; its SetPropertyWindow is a separate call.
    EndEdit(false);
    if (VzWindow* previous = LiveView(); previous && previous != view && previous->PropertyWindow() == this)
        previous->SetPropertyWindow(nullptr);
    view_ = VzLiveWatch<VzWindow>(view, VzLiveKind::View);
    // A computed signature has its lowest bit set, so 0 matches none. If the window is hidden,
    // Update returns at once and the 0 stays.
    signature_ = 0;
    Update(true);
}

bool VzPropWnd::SetSplitRatio(double ratio) {
    // Written as a negated range so that a NaN is refused too. Both ends are excluded: in a grid
    // 200 pixels wide the divider stays between 40 and 160.
    if (!(ratio > 0.2 && ratio < 0.8))
        return false;
    ratio_ = ratio;
    if (grid_)
        InvalidateRect(grid_, nullptr, false);
    return true;
}

void VzPropWnd::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    // The flag is set before Update, which does nothing while the window is hidden. For the same
    // reason a window shown again needs a full rebuild: it followed no selection change in the
    // meantime.
    visible_ = visible;
    EndEdit(false);
    if (outer_)
        ShowWindow(outer_, visible ? SW_SHOW : SW_HIDE);
    if (visible)
        Update(true);
}

// ---- rows ---------------------------------------------------------------------------------------------

void VzPropWnd::ClearRows() {
    rows_.clear();
    // current_ is an index into rows_, so it goes with them. Callers have ended or detached the
    // editor by then, because an editor belongs to the current row.
    current_ = -1;
}

uint64_t VzPropWnd::SelectionSignature() const {
    VzWindow* view = LiveView();
    VzDbBlock* block = view ? view->DisplayedBlock() : nullptr;
    // Mixes the drawing, the block, the number of selected entities and the first and last of
    // them. The entities between are not visited, which keeps the test cheap enough for every
    // notice from the view.
    uint64_t h = reinterpret_cast<uintptr_t>(view ? view->Drawing() : nullptr) * 31 + reinterpret_cast<uintptr_t>(block);
    if (block) {
        const VzSelection& sel = block->selection;
        h = h * 1000003 + sel.Count();
        if (const CQyObject* first = sel.Entities().GetFirst())
            h = h * 1000003 + reinterpret_cast<uintptr_t>(static_cast<const VzEntPtr*>(first)->entity);
        if (const CQyObject* last = sel.Entities().GetLast())
            h = h * 1000003 + reinterpret_cast<uintptr_t>(static_cast<const VzEntPtr*>(last)->entity);
    }
    // Keeps the result different from 0, the value Bind uses for "nothing built yet".
    return h | 1;
}

void VzPropWnd::ViewChanged() {
    if (!visible_)
        return;
    // Another selection needs other rows, and a lost drawing needs the window emptied; Update does
    // both. With the selection unchanged, just the values are read again, later.
    if (SelectionSignature() != signature_ || !ViewDrawing()) {
        Update(true);
        return;
    }
    // The values are read again once the view's burst of paints is over; each read visits every selected
    // entity for every row, so a very large selection is refreshed only on edits and on request.
    if (groupedTotal_ > kAutoRefreshLimit || refreshPending_ || !grid_)
        return;
    // One message waits at a time: the flag stays set until WindowProc handles it, so twenty
    // paints in a row cost one refresh. Should posting fail, the flag stays false and the next
    // notice tries again.
    refreshPending_ = PostMessage(grid_, kRefreshMessage, 0, 0);
}

void VzPropWnd::Update(bool rebuild) {
    if (!visible_)
        return;
    // Without a drawing everything built from entities is discarded, the group list included,
    // because its pointers may refer to entities that are gone. The list is also disabled until a
    // drawing is back.
    if (!ViewDrawing()) {
        EndEdit(false);
        groups_.clear();
        groupedTotal_ = 0;
        ClearRows();
        signature_ = SelectionSignature();
        if (combo_) {
            SendMessage(combo_, CB_RESETCONTENT, 0, 0);
            EnableWindow(combo_, false);
        }
        Layout();
        if (grid_)
            InvalidateRect(grid_, nullptr, false);
        if (outer_)
            InvalidateRect(outer_, nullptr, false);
        return;
    }
    if (combo_)
        EnableWindow(combo_, true);
    if (!rebuild) {
        RefreshValues();
        return;
    }
    // The order matters: FillSelectionList reads the groups and ends by building the rows from
    // them. Resize with the stored rectangle then places the windows and lays out the rows.
    RebuildGroups();
    FillSelectionList();
    Resize(x_, y_, width_, height_);
    if (outer_)
        InvalidateRect(outer_, nullptr, false);
}

std::u16string EntityTypeKey(std::u16string_view typeName) {
    // The keys' common beginning, written in two pieces so that the check of the keys in the sources does
    // not take it for a key of its own.
    std::u16string key = u"PROP" u"_TYPE_";
    // Letters become capitals, digits stay and anything else becomes an underscore, so a type
    // named "Block 2d" gets the ending BLOCK_2D.
    for (char16_t c : typeName) {
        if (c >= u'a' && c <= u'z')
            key += static_cast<char16_t>(c - u'a' + u'A');
        else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            key += c;
        else
            key += u'_';
    }
    return key;
}

std::u16string EntityTypeTitle(const VzDbEntity& entity) {
    const std::u16string_view english = entity.GetTypeName();
    // The flag tells a missing translation from a found one; without a translation the entity's
    // own type name is the title.
    bool found = false;
    const std::u16string_view text = EngineLangTable().Lookup(EntityTypeKey(english), &found);
    return std::u16string(found ? text : english);
}

void VzPropWnd::RebuildGroups() {
    groups_.clear();
    groupedTotal_ = 0;
    signature_ = SelectionSignature();
    VzWindow* view = LiveView();
    VzDbBlock* block = view ? view->DisplayedBlock() : nullptr;
    if (!block)
        return;
    // Groups arise in the order in which their types first appear in the selection, and the list
    // entries follow that order.
    for (CQyObject* n = block->selection.Entities().GetFirst(); n; n = n->GetNextItem()) {
        VzDbEntity* e = static_cast<VzEntPtr*>(n)->entity;
        if (!e)
            continue;
        auto it = std::find_if(groups_.begin(), groups_.end(), [&](const VzPropGroup& g) { return g.type == e->type; });
        if (it == groups_.end()) {
            if (groups_.size() >= size_t(kMaxGroups))
                continue;  // a 31st type is left out of the lists and the total
            VzPropGroup g;
            g.type = e->type;
            g.name = EntityTypeTitle(*e).substr(0, 31);
            // This entity stands for its group: RebuildRows asks it for the number of rows. The
            // groups must therefore be rebuilt when the selection changes, before anything calls
            // through the pointer again.
            g.first = e;
            groups_.push_back(std::move(g));
            it = groups_.end() - 1;
        }
        ++it->count;
        ++groupedTotal_;
    }
}

void VzPropWnd::FillSelectionList() {
    EndEdit(false);
    if (!combo_)
        return;
    // Three lines and two circles give an "all" entry with (5), then one with (3) and one with
    // (2). With several groups, entry n is thus group n - 1, which RebuildRows counts on; a single
    // group has no "all" entry.
    SendMessage(combo_, CB_RESETCONTENT, 0, 0);
    std::vector<std::u16string> entries;
    if (groups_.empty())
        entries.push_back(PropLang(u"PROP_NOSEL"));
    else if (groups_.size() == 1)
        entries.push_back(groups_[0].count == 1 ? groups_[0].name : NameWithCount(groups_[0].name, groups_[0].count));
    else {
        entries.push_back(NameWithCount(PropLang(u"PROP_ALL"), groupedTotal_));
        for (const VzPropGroup& g : groups_)
            entries.push_back(NameWithCount(g.name, g.count));
    }
    for (const std::u16string& e : entries)
        SendMessage(combo_, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(e.c_str()));
    // Setting the selection from code sends no CBN_SELCHANGE, so the rows are rebuilt by a direct
    // call.
    SendMessage(combo_, CB_SETCURSEL, 0, 0);
    RebuildRows();
}

bool VzPropWnd::Descriptor(int index, VzPropItem& item) const {
    VzWindow* view = LiveView();
    if (!view)
        return false;
    // Callers use one item for a whole loop; without this reset a row could inherit fields from
    // the one before.
    item.Init();
    return view->GetPropertyRow(shownType_, index, item);
}

std::u16string VzPropWnd::ValueOf(int32_t id) const {
    std::u16string text;
    if (VzWindow* view = LiveView())
        view->GetPropertyText(shownType_, id, text);
    return text;
}

void VzPropWnd::RebuildRows() {
    // Without a combo box the first entry is assumed. A negative answer means that no entry is
    // chosen, and the present rows stay.
    const intptr_t entry = combo_ ? SendMessage(combo_, CB_GETCURSEL, 0, 0) : 0;
    if (entry < 0)
        return;
    ClearRows();
    VzWindow* view = LiveView();
    if (!view || !ViewDrawing()) {
        Layout();
        return;
    }
    // With nothing selected the rows describe the view itself, under type 0. The "all" entry shows
    // the base rows, counted on the first group's entity, and a single type shows its full set.
    // shownType_ must be set before the loop, since Descriptor and ValueOf pass it to the view.
    if (groups_.empty()) {
        shownType_ = 0;
        shownRowCount_ = view->GetPropertyRowCount();
    } else if (groups_.size() > 1 && entry == 0) {
        shownType_ = kAllTypes;
        shownRowCount_ = groups_[0].first->GetBasePropRowCount();
    } else {
        // With three groups, entry 2 gives groups_[1]. The upper limit keeps the index inside the
        // list.
        const VzPropGroup& g = groups_[size_t(groups_.size() > 1 ? std::min<intptr_t>(entry - 1, groups_.size() - 1) : 0)];
        shownType_ = g.type;
        shownRowCount_ = g.first->GetPropRowCount();
    }
    VzPropItem item;
    for (int i = 0; i < shownRowCount_ && int(rows_.size()) < kMaxRows; ++i) {
        // A refused index leaves no row, so from there on a row's position is smaller than its
        // descriptor's index. RefreshValues compares ids for that reason.
        if (!Descriptor(i, item))
            continue;
        if (item.id == 0)
            AddHeading(item.caption, item.group);
        else
            AddRow(item, ValueOf(item.id));
    }
    Layout();
    if (grid_)
        InvalidateRect(grid_, nullptr, false);
}

bool VzPropWnd::AddRow(const VzPropItem& item, const std::u16string& value) {
    if (int(rows_.size()) >= kMaxRows)
        return false;
    VzPropRow row;
    row.id = item.id;
    row.caption = item.caption;
    row.hint = item.hint;
    row.kind = item.editKind;
    row.readOnly = item.readOnly != 0;
    row.blankValue = item.valueHidden != 0;
    row.rebuild = item.rebuildRows != 0;
    row.choices.assign(item.choices.begin(),
                       item.choices.begin() + std::min<size_t>(item.choices.size(), VzPropItem::kMaxChoices));
    // The group indexes collapsed_, so a number outside 0 to kGroupFlags - 1 becomes 0, the group
    // that has no collapse button.
    row.group = item.group >= 0 && item.group < kGroupFlags ? item.group : 0;
    // An empty third label has a meaning: it makes a toggle row switch between two values instead
    // of three.
    for (size_t i = 0; i < 3; ++i)
        row.labels[i] = item.choiceText[i].substr(0, 15);
    SetValueText(row, value);
    rows_.push_back(std::move(row));
    return true;
}

void VzPropWnd::AddHeading(std::u16string_view caption, int32_t group) {
    if (int(rows_.size()) >= kMaxRows)
        return;
    VzPropRow row;
    row.caption = caption;
    row.kind = 0;
    // Together with its id of 0 this keeps a heading out of NextRow, so the arrow keys pass over
    // it.
    row.readOnly = true;
    row.value = u"*";
    row.group = group >= 0 && group < kGroupFlags ? group : 0;
    rows_.push_back(std::move(row));
}

void VzPropWnd::SetValueText(VzPropRow& row, std::u16string_view text) {
    // The view reports differing values by a marker, which is replaced by a translated word. The
    // flag remembers this, because the word alone could also be a real value.
    if (text == VzViewPropRows::kVariesMarker) {
        row.varies = true;
        row.value = PropLang(u"PROP_VARIES");
    } else {
        row.varies = false;
        row.value = text;
    }
    // For a varying row the number comes from the translated word, which gives 0 unless it begins
    // with digits; a toggle on such a row then sets 1.
    row.intValue = LeadingInteger(row.value);
}

void VzPropWnd::RefreshValues() {
    VzPropItem item;
    for (size_t i = 0; i < rows_.size(); ++i) {
        VzPropRow& row = rows_[i];
        if (row.id == 0)
            continue;
        // The descriptor at the same index decides the flags; the built kind and choices stay.
        if (Descriptor(int(i) + 0, item) && item.id == row.id) {
            row.readOnly = item.readOnly != 0;
            row.blankValue = item.valueHidden != 0;
        }
        // An editor that is open keeps its own text. EndEdit compares that text with the value
        // stored here.
        SetValueText(row, ValueOf(row.id));
    }
    if (grid_)
        InvalidateRect(grid_, nullptr, false);
}

void VzPropWnd::Apply(int32_t id, std::u16string_view text) {
    VzWindow* view = LiveView();
    if (!view || !ViewDrawing())
        return;
    // Setting a property can make the view repaint and so call back into this window, and rows_
    // may be rebuilt meanwhile. Callers therefore copy what they need from a row before they come
    // here.
    VzWindow::InUse inUse(view);
    view->SetPropertyText(shownType_, id, text);
    // The view may have been closed or replaced during the change; the old pointer is then not
    // used again.
    if (LiveView() != view)
        return;
    // All values are read again, not just the one set, so a property that depends on it shows its
    // new value as well.
    RefreshValues();
    view->Redraw();
}

// ---- editing ------------------------------------------------------------------------------------------

void VzPropWnd::BeginEdit(bool activate) {
    if (editor_ || current_ < 0 || current_ >= int(rows_.size()))
        return;
    VzWindow* view = LiveView();
    if (!view)
        return;
    VzPropRow& row = rows_[size_t(current_)];
    // Row positions count from the top of the whole list; taking off the scroll offset gives the
    // position inside the grid.
    const int rowTop = row.top - scroll_;
    // The value column as the paint places it (the grid may not have painted since the last change).
    valueX_ = int(gridWidth_ * ratio_) + 1;
    // `activate` is false for the first click on a row and true for Enter or a click on the row
    // that was already current. Text, hatch and toggle rows wait for it, apart from row 323; the
    // other kinds start at once.
    switch (row.kind) {
    case VZ_EDIT_VALUE: {
        editor_ = CreateVzWindow(u"EDIT", row.value, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, valueX_ + 1, rowTop + 2,
                                 gridLeft_ + gridWidth_ - valueX_ - 2, rowHeight_ - 3, grid_, kEditorId, nullptr);
        if (editor_) {
            SetFocus(editor_);
            // The whole text is selected, so typing replaces it.
            SendMessage(editor_, EM_SETSEL, 0, -1);
        }
        break;
    }
    case VZ_EDIT_LIST: {
        editor_ = CreateVzWindow(u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, valueX_,
                                 rowTop, gridLeft_ + gridWidth_ - valueX_ - 1, 300, grid_, kEditorId, nullptr);
        if (!editor_)
            break;
        intptr_t chosen = -1;
        for (size_t i = 0; i < row.choices.size(); ++i) {
            const int64_t v = row.choices[i];
            std::u16string text = ListValueText(row, v);
            // An entry is added for each choice, even one without text, and the list is not
            // sorted. Its positions therefore match those in row.choices, which `chosen` depends
            // on.
            if (text.empty())
                text = u" ";
            const intptr_t at = SendMessage(editor_, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text.c_str()));
            // The number travels with the entry as 32 bits, and ChoiceMade widens it through
            // int32_t again, so a negative choice such as -1 comes back unchanged.
            SendMessage(editor_, CB_SETITEMDATA, uintptr_t(at), intptr_t(int32_t(v)));
            if (v == row.intValue && !row.varies)
                chosen = intptr_t(i);
        }
        // When the values vary or none matches, the first entry is preselected. This sends no
        // notification, so opening the list changes nothing.
        SendMessage(editor_, CB_SETCURSEL, uintptr_t(chosen < 0 ? 0 : chosen), 0);
        SetFocus(editor_);
        break;
    }
    case VZ_EDIT_TEXT: {
        if (row.id == 323) {
            view->ExecuteCommand(516, 0);
            Update(true);
            break;
        }
        if (!activate)
            break;
        for (const TextEntryRow& t : kTextEntryRows) {
            if (t.type != shownType_)
                continue;
            std::u16string text = row.value;
            if (RunTextEntryDialog(view->Window(), PropLang(u"TEXT_EDIT"), text, 8000, t.multiLine))
                Apply(t.id, text);
            break;
        }
        break;
    }
    case VZ_EDIT_HATCH: {
        // The pattern of the selected hatches, picked in the Select Hatch Pattern dialog.
        if (!activate)
            break;
        // The dialog runs its own message loop, in which the rows can be rebuilt and the view can
        // close. So the id and the name are copied first, and the view is looked up again
        // afterwards.
        const int32_t id = row.id;
        std::u16string name = row.value;
        const VzDialogView dialogView = DialogViewOf(*view);
        if (RunSelectHatchPatternDialog(view->Window(), &dialogView, name) && LiveView())
            Apply(id, name);
        if (LiveView())
            view->RestoreFocus();
        break;
    }
    case VZ_EDIT_CONFIRM: {
        // This row asks before it changes: only Yes moves it to its next value.
        const int answer = VzMessageBox(view->Window(), PropLang(u"HAT_DEASSOC"), EngineGlobals().appName,
                                        MB_YESNO | MB_ICONWARNING);
        view->RestoreFocus();
        if (answer == IDYES)
            Apply(row.id, PropDecimalText(NextChoice(row)));
        break;
    }
    case VZ_EDIT_TOGGLE: {
        if (!activate)
            break;
        const int32_t id = row.id;
        const bool rebuild = row.rebuild;
        Apply(id, PropDecimalText(NextChoice(row)));
        // Some properties decide which other rows exist; for those the new values alone are not
        // enough.
        if (rebuild)
            RebuildRows();
        break;
    }
    case VZ_EDIT_RGB: {
        COLORREF color = COLORREF(row.intValue) & 0xFFFFFF;
        // The position is relative to the grid. Adding gridTop_ makes it relative to the outer
        // window, whose origin ClientToScreen then adds, so the chooser opens beside the value.
        VzPoint at{valueX_, rowTop + 1 + gridTop_};
        ClientToScreen(outer_, &at);
        const int32_t id = row.id;
        if (RunColorChooser(view->Window(), color, g_customColors, &at))
            Apply(id, PropDecimalText(int64_t(color & 0xFFFFFF)));
        if (LiveView())
            view->RestoreFocus();
        break;
    }
    default:
        break;
    }
    if (grid_)
        InvalidateRect(grid_, nullptr, false);
}

void VzPropWnd::ChoiceMade() {
    if (!editor_ || current_ < 0 || current_ >= int(rows_.size()))
        return;
    const intptr_t at = SendMessage(editor_, CB_GETCURSEL, 0, 0);
    const int64_t value = at >= 0 ? int64_t(int32_t(SendMessage(editor_, CB_GETITEMDATA, uintptr_t(at), 0))) : 0;
    // The list goes away after its notification has returned.
    HWND list = editor_;
    // Forgetting the list first keeps the rebuilds below from destroying it through EndEdit while
    // it is still inside its own notification. It is hidden now and closed by a posted message.
    editor_ = nullptr;
    ShowWindow(list, SW_HIDE);
    PostMessage(list, WM_CLOSE, 0, 0);
    if (at < 0)
        return;
    VzWindow* view = LiveView();
    if (!view)
        return;
    const VzPropRow& row = rows_[size_t(current_)];
    const int32_t id = row.id;
    const bool rebuild = row.rebuild;
    // The command is posted, so it runs after the list's notification has returned. The row keeps
    // its value here.
    if (IsColorCommandChoice(value)) {
        PostMessage(view->Window(), WM_COMMAND, 32201, 0);
        return;
    }
    Apply(id, PropDecimalText(value));
    if (rebuild)
        RebuildRows();
    if (VzWindow* v = LiveView())
        v->RestoreFocus();
}

void VzPropWnd::EndEdit(bool apply) {
    if (!editor_)
        return;
    HWND editor = editor_;
    // Cleared before anything else, because Apply can lead back here through a repaint of the
    // view; the nested call then finds no editor and returns.
    editor_ = nullptr;
    // Only a typed value is applied here. A drop-down list applies its choice in ChoiceMade, so
    // ending it in any other way drops it.
    if (apply && current_ >= 0 && current_ < int(rows_.size()) && rows_[size_t(current_)].kind == VZ_EDIT_VALUE) {
        std::u16string text = GetWindowText(editor).substr(0, 499);
        VzPropRow& row = rows_[size_t(current_)];
        // Unchanged text is not written. This matters for a varying row: leaving its editor
        // untouched must not store the translated word in every selected entity.
        if (text != row.value) {
            const int32_t id = row.id;
            SetValueText(row, text);
            if (ViewDrawing())
                Apply(id, text);
        }
    }
    // Apply may have destroyed the grid, and the editor with it, so the handle is tested again.
    if (IsWindow(editor))
        DestroyWindow(editor);
    if (grid_)
        InvalidateRect(grid_, nullptr, false);
}

void VzPropWnd::NextRow(int step) {
    // The step is 1 or -1; 0 would never end the loop. From -1 a step down starts at row 0.
    // Headings and read-only rows are passed over, and at either end the current row stays where
    // it is.
    for (int i = current_ + step; i >= 0 && i < int(rows_.size()); i += step) {
        if (rows_[size_t(i)].id != 0 && !rows_[size_t(i)].readOnly) {
            current_ = i;
            break;
        }
    }
    UpdateScrollBar();
    if (grid_)
        InvalidateRect(grid_, nullptr, false);
}

// Clicks on a row's name open the manager of the property; the managers that are not part of the engine
// yet are reached through the view's commands, which answer nothing for them.
void VzPropWnd::RowNameAction(int index) {
    if (index < 0 || index >= int(rows_.size()))
        return;
    VzWindow* view = LiveView();
    if (!view)
        return;
    const VzPropRow& row = rows_[size_t(index)];
    const int32_t id = row.id;
    struct CommandRow {
        std::initializer_list<int32_t> ids;
        int32_t command;
        bool rebuild;
    };
    // Each line ties the property ids of a kind to one view command. `rebuild` is true where the
    // rows are built anew afterwards, false where reading the values again is enough.
    static const CommandRow kCommands[] = {
        {{323}, 516, true},
        {{3061, 5003}, 503, false},
        {{3066, 5012}, 504, false},
        {{3081, 5020}, 501, true},
        {{3082, 5021}, 505, true},
        {{3084, 5401, 5431, 5451, 5481, 5502, 5767}, 507, true},
        {{3085, 6001, 6202}, 512, true},
        {{3086, 5101}, 511, true},
        {{3087, 5351}, 513, true},
        {{3097, 5018}, 515, true},
        {{4402, 5551, 5573}, 510, true},
        {{5531}, 509, true},
        {{7004}, 306, true},
        {{7008}, 320, true},
        {{7009}, 321, true},
    };
    // An attribute value of a block reference, however many attributes the reference has.
    if (VzDbBlockRef::IsAttribPropId(id)) {
        // The text, the caption and the id are taken from the row before the dialog opens, so the
        // row is not needed once it returns.
        std::u16string text = row.value;
        const std::u16string caption = PropLang(u"DG_EDIT_ATT_VALUE") + u" \"" + row.caption + u"\"";
        if (RunTextEntryDialog(view->Window(), caption, text, 8000, false))
            Apply(id, text);
        return;
    }
    // The file rows of a points array: the one array of the first group is read again from another file.
    if (id == 5112 || id == 5113 || id == 5115) {
        if (groups_.empty() || groups_[0].count != 1 || !groups_[0].first)
            return;
        VzWindow::InUse inUse(view);
        view->InsertPointsArray(groups_[0].first);
        if (LiveView())
            Update(true);
        return;
    }
    // The blocks manager opens on the block the row names.
    if (id == 5531 && row.intValue > 0) {
        // For row 5531 with value 12, the block with serial number 12 is made current; an unknown
        // number changes nothing. The id is also in the table, so the loop below then runs command
        // 509.
        if (VzDrawing* d = ViewDrawing())
            if (auto* block = static_cast<VzDbBlock*>(d->Blocks().FindBySerial(uint64_t(row.intValue))))
                d->Blocks().SetCurrentBlock(block);
    }
    for (const CommandRow& c : kCommands) {
        if (std::find(c.ids.begin(), c.ids.end(), id) == c.ids.end())
            continue;
        VzWindow::InUse inUse(view);
        view->ExecuteCommand(c.command, 0);
        // A command may close the view; nothing may be read through it after that.
        if (!LiveView())
            return;
        if (c.rebuild)
            Update(true);
        else
            RefreshValues();
        return;
    }
}

// ---- input --------------------------------------------------------------------------------------------

int VzPropWnd::HitRow(int y) const {
    // A heading sets the state for the rows after it, up to the next heading. The heading itself
    // can still be hit, or a collapsed group could not be opened again.
    bool collapsed = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const VzPropRow& row = rows_[i];
        if (row.id == 0)
            collapsed = collapsed_[size_t(row.group)] != 0;
        else if (collapsed)
            continue;
        const int top = row.top - scroll_;
        // Both borders are excluded: a row at 40 with a height of 20 takes y from 42 to 59, and
        // the gap up to the next row hits nothing.
        if (top + 1 < y && y < top + rowHeight_)
            return int(i);
    }
    return -1;
}

void VzPropWnd::OnGridMouse(uint32_t message, int x, int y) {
    const int split = gridLeft_ + int(gridWidth_ * ratio_);
    switch (message) {
    case WM_MOUSEMOVE: {
        if (splitDrag_) {
            // The divider follows the pointer, and SetSplitRatio refuses positions outside its
            // range, so it stops at the last one accepted. The lower limit of 1 prevents a
            // division by zero.
            SetSplitRatio(double(x - gridLeft_) / std::max(gridWidth_, 1));
            return;
        }
        splitHover_ = false;
        const int hit = HitRow(y);
        // The divider can be grabbed within 2 pixels on either side, and only on a property row,
        // not on a heading. WM_LBUTTONDOWN and WM_SETCURSOR use the flag set here.
        if (hit >= 0 && rows_[size_t(hit)].id != 0 && std::abs(x - split) <= 2)
            splitHover_ = true;
        SetCursor(LoadCursor(splitHover_ ? 134 : IDC_ARROW));
        return;
    }
    case WM_LBUTTONDOWN: {
        // A typed value is applied before the click is looked at. That can rebuild the rows, so
        // HitRow must run after it.
        EndEdit(true);
        // The grid takes the keys (Enter, Up, Down) until an editor takes them.
        SetFocus(grid_);
        if (splitHover_) {
            splitDrag_ = true;
            // With the capture the grid goes on receiving the mouse when the pointer leaves it,
            // and so also gets the button's release.
            SetCapture(grid_);
            return;
        }
        const int hit = HitRow(y);
        if (hit < 0)
            break;
        VzPropRow& row = rows_[size_t(hit)];
        if (row.id == 0) {
            // The collapse button is at the right end: in a grid 194 pixels wide it takes x from
            // 175 to 190. Layout then places the rows again.
            if (x > gridLeft_ + gridWidth_ - 20 && x < gridLeft_ + gridWidth_ - 3 && row.group > 0) {
                collapsed_[size_t(row.group)] ^= 1;
                Layout();
            }
            break;
        }
        if (!(x > gridLeft_ + 1 && x < gridLeft_ + gridWidth_ - 2))
            break;
        if (x < split) {
            RowNameAction(hit);
            break;
        }
        // Read before current_ changes: BeginEdit is told whether the row was already current. A
        // read-only row opens its manager instead, as a click on its name does.
        const bool wasCurrent = current_ == hit;
        current_ = hit;
        if (row.readOnly)
            RowNameAction(hit);
        else
            BeginEdit(wasCurrent);
        break;
    }
    case WM_LBUTTONUP:
        if (splitDrag_) {
            ReleaseCapture();
            splitDrag_ = false;
        }
        return;
    case WM_RBUTTONDOWN: {
        EndEdit(false);
        const int hit = HitRow(y);
        // The right button acts like a click on the name over the full width of a row, and it
        // drops an open edit instead of applying it.
        if (hit >= 0 && rows_[size_t(hit)].id != 0 && x > gridLeft_ + 1 && x < gridLeft_ + gridWidth_ - 2)
            RowNameAction(hit);
        break;
    }
    default:
        return;
    }
    if (grid_)
        InvalidateRect(grid_, nullptr, false);
}

bool VzPropWnd::OnKey(int vk) {
    // True means that the key is used up. The four keys handled here count as used even when they
    // have no effect, such as Escape without an editor.
    if (vk != VK_RETURN && vk != VK_ESCAPE && vk != VK_UP && vk != VK_DOWN)
        return false;
    if (!ViewDrawing())
        return true;
    if (editor_) {
        // Escape drops the text; the other three keys apply it. Up and Down also move to the next
        // editable row, but no editor opens there by itself.
        EndEdit(vk != VK_ESCAPE);
        if (vk == VK_UP)
            NextRow(-1);
        else if (vk == VK_DOWN)
            NextRow(1);
        return true;
    }
    if (vk == VK_RETURN)
        BeginEdit(true);
    else if (vk == VK_UP)
        NextRow(-1);
    else if (vk == VK_DOWN)
        NextRow(1);
    return true;
}

void VzPropWnd::OnScroll(int code, int pos) {
    EndEdit(false);
    int offset = scroll_;
    switch (code) {
    case SB_LINEUP: offset = std::max(0, offset - 10); break;
    case SB_PAGEUP: offset = std::max(0, offset - 50); break;
    case SB_LINEDOWN: offset += 10; break;
    case SB_PAGEDOWN: offset += 50; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: offset = pos; break;
    default: return;
    }
    // Keeps the end of the list at the bottom of the grid, with 3 pixels to spare: a total of 500
    // in a grid of 200 turns an offset of 350 into 303. A list shorter than the grid gives 0.
    // Moves upwards only lower the offset and need no such limit.
    if (code != SB_LINEUP && code != SB_PAGEUP && totalHeight_ - offset < gridHeight_)
        offset = std::max(0, totalHeight_ - gridHeight_ + 3);
    scroll_ = std::max(0, offset);
    UpdateScrollBar();
    if (grid_)
        InvalidateRect(grid_, nullptr, false);
}

void VzPropWnd::OnOuterMouse(uint32_t message, int x, int y) {
    if (!ViewDrawing())
        return;
    const int d = buttonsLeft_, s = buttonSize_;
    int button = -1;
    // The three buttons are 4 pixels apart and their borders are excluded. With d = 115 and s = 21
    // they take x from 117 to 136, 142 to 161 and 167 to 186, and y from 7 to 25.
    if (y > 6 && y < s + 5) {
        if (x > d + 1 && x < d + s + 1)
            button = 0;
        else if (x > d + s + 5 && x < d + 2 * s + 5)
            button = 1;
        else if (x > d + 2 * s + 9 && x < d + 3 * s + 9)
            button = 2;
    }
    if (message == WM_MOUSEMOVE) {
        // The tip names the button under the pointer; the button pressed last shows none until the
        // pointer has left it.
        std::u16string text;
        if (button != lastButton_) {
            lastButton_ = -1;
            static constexpr std::u16string_view kTips[] = {u"PROP_TIP_BUTTON1", u"PROP_TIP_BUTTON2",
                                                            u"PROP_TIP_BUTTON3"};
            if (button >= 0)
                text = PropLang(kTips[size_t(button)]);
        }
        // The tip is touched only when its text changes, so moving about inside one button does
        // not show it again.
        if (text != tipText_) {
            tipText_ = text;
            if (text.empty()) {
                HideToolTip();
            } else {
                VzPoint at{x, y + 20};
                ClientToScreen(outer_, &at);
                ShowToolTip(outer_, text, at);
            }
        }
        return;
    }
    if (message == WM_LBUTTONDOWN && button >= 0) {
        pressed_[size_t(button)] = true;
        lastButton_ = button;
        InvalidateRect(outer_, nullptr, false);
    } else if (message == WM_LBUTTONUP && button >= 0) {
        pressed_.fill(false);
        lastButton_ = button;
        if (button == 0)
            EngineSelSettings().pickAdd = !EngineSelSettings().pickAdd;
        else if (VzWindow* view = LiveView())
            view->ExecuteCommand(button == 1 ? 104 : 105, 0);
        // The command can destroy the window, so the handle is tested before the repaint.
        if (outer_ && IsWindow(outer_))
            InvalidateRect(outer_, nullptr, false);
    }
}

intptr_t VzPropWnd::WindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* self = static_cast<VzPropWnd*>(GetWindowUserData(window));
    // Messages sent while the window is being created arrive before the user data is set and go to
    // the default procedure.
    if (!self || self->tag != kTag)
        return DefWindowProc(window, message, wParam, lParam);
    const bool isGrid = window == self->grid_;
    if (message == WM_PAINT) {
        self->Paint(window);
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_DESTROY) {
        // The object outlives its windows: it loses the handles and must still be given to Delete.
        // The outer window takes its children along, so all four handles go; the grid takes just
        // the editor.
        SetWindowUserData(window, nullptr);
        if (window == self->outer_)
            self->outer_ = self->grid_ = self->combo_ = self->editor_ = nullptr;
        else if (isGrid)
            self->grid_ = self->editor_ = nullptr;
        return 0;
    }
    if (message == kRefreshMessage) {
        // Handled before the test for a drawing and cleared in any case; otherwise the flag would
        // stay set and ViewChanged would post no further refresh.
        self->refreshPending_ = false;
        if (self->visible_ && self->ViewDrawing())
            self->RefreshValues();
        return 0;
    }
    // Without a drawing the window only paints.
    if (!self->ViewDrawing())
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == kComboId && code == CBN_SELCHANGE) {
            self->EndEdit(false);
            self->RebuildRows();
        } else if (id == kEditorId && code == CBN_SELCHANGE && self->editor_ &&
                   reinterpret_cast<HWND>(lParam) == self->editor_) {
            // The handle is compared as well as the id, so a hidden list that still waits for its
            // WM_CLOSE cannot apply a choice.
            self->ChoiceMade();
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (isGrid && self->OnKey(int(wParam)))
            return 0;
        break;
    case WM_VSCROLL:
        if (isGrid) {
            self->OnScroll(LOWORD(wParam), HIWORD(wParam));
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (isGrid && self->splitHover_) {
            SetCursor(LoadCursor(134));
            // A nonzero answer stops the default handling, which would put the arrow back over the
            // divider.
            return 1;
        }
        break;
    case WM_MOUSELEAVE:
        if (!isGrid && !self->tipText_.empty()) {
            self->tipText_.clear();
            HideToolTip();
        }
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
        if (isGrid)
            self->OnGridMouse(message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        else
            self->OnOuterMouse(message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void VzPropWnd::Resize(int x, int y, int width, int height) {
    if (!visible_ || !outer_ || !IsWindow(outer_))
        return;
    EndEdit(false);
    MoveWindow(outer_, x, y, width, height, true);
    VzRect comboRect;
    // The closed combo box sets the scale; 20 stands in for its height when it cannot be measured.
    // With a = 21 and a height of 300 the grid starts at 33 and is 261 high.
    const int a = (combo_ && GetWindowRect(combo_, &comboRect) ? comboRect.Height() : 20) + 1;
    gridTop_ = a + 12;
    gridHeight_ = height - a - 18;
    gridLeft_ = 0;
    // Kept for Update, which calls Resize again with the same rectangle after a rebuild.
    x_ = x, y_ = y, width_ = width, height_ = height;
    Layout();
    // The right 95 pixels are left free for the buttons, which start 85 from the edge. The height
    // a - 1 is the one just measured, so repeated calls do not make the box grow.
    if (combo_)
        MoveWindow(combo_, 5, 6, std::max(width - 95, 20), a - 1, true);
    buttonSize_ = a;
    buttonsLeft_ = width - 85;
    if (grid_)
        MoveWindow(grid_, gridLeft_, gridTop_, std::max(width - 6, 1), std::max(gridHeight_, 1), true);
    InvalidateRect(outer_, nullptr, false);
}
