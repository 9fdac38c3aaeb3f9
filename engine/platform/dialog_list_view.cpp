// The report list of dialogs: a tree widget without branches, one check box per row in its first column.

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

#include "platform/dialog_impl.h"
#include "platform/list_view.h"
#include "platform/qt_text.h"
#include "platform/window_impl.h"

namespace {

// Builds a flat tree widget that serves as a report list and works on its columns and rows through
// the control's handle. Each function first resolves the handle, and where needed the row index,
// and returns a failure value when that does not succeed. Selection and check changes arrive as Qt
// signals and go to the parent as WM_NOTIFY, unless the control is quiet. Columns have to be added
// before rows, because a new row takes texts only for the columns that exist.
constexpr int kDataRole = Qt::UserRole;
constexpr int kKnownCheckRole = Qt::UserRole + 1;  // the check state last reported, to tell check changes

// The control type is tested before the cast, since the widget pointer alone does not prove that
// it is a tree. The optional control pointer is set only on success.
QTreeWidget* ListOf(HWND handle, VzWnd** control = nullptr) {
    VzWnd* wnd = WndFromHandle(handle);
    if (!wnd || wnd->control != VzControlType::ListView || !wnd->widget)
        return nullptr;
    if (control)
        *control = wnd;
    return static_cast<QTreeWidget*>(wnd->widget.data());
}

QTreeWidgetItem* ItemOf(HWND handle, int index, VzWnd** control = nullptr) {
    QTreeWidget* list = ListOf(handle, control);
    if (!list || index < 0 || index >= list->topLevelItemCount())
        return nullptr;
    return list->topLevelItem(index);
}

// Sends the row's index, selection and check state together, whichever of them changed. The record
// lives on this function's stack, so the parent's procedure must copy what it wants to keep.
void NotifyChange(VzWnd* control, QTreeWidgetItem* item) {
    if (!control || control->quiet || !control->parent || !item)
        return;
    auto* list = static_cast<QTreeWidget*>(control->widget.data());
    VzListViewChange change;
    change.control = control;
    change.id = control->id;
    change.item = list->indexOfTopLevelItem(item);
    change.selected = item->isSelected();
    change.checked = item->checkState(0) == Qt::Checked;
    DispatchMessage(control->parent, WM_NOTIFY, static_cast<uintptr_t>(control->id), reinterpret_cast<intptr_t>(&change));
}

}  // namespace

QWidget* MakeListView(VzWnd* control, QWidget* parent) {
    control->control = VzControlType::ListView;
    auto* list = new QTreeWidget(parent);
    // Starts with no columns, so the first one added gets index 0, the column that holds the check
    // boxes.
    list->setColumnCount(0);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);  // the selected row is marked across all its columns
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    // The handlers hold this reference instead of a bare pointer and test it on each signal,
    // because the control may be gone by then.
    const VzWndRef ref(control);
    QObject::connect(list, &QTreeWidget::itemChanged, list, [ref](QTreeWidgetItem* item, int column) {
        VzWnd* c = ref.Get();
        if (!c || column != 0)
            return;
        // itemChanged is raised for text and other data too, so only a difference from the
        // recorded state counts as a check change.
        const int state = item->checkState(0);
        if (item->data(0, kKnownCheckRole).toInt() == state)
            return;  // a text change
        // Recorded before notifying, because this call raises itemChanged again. Going from
        // unchecked (0) to checked (2), the outer call stores 2, the nested one finds 2 equal to 2
        // and returns, and the parent hears of it once.
        item->setData(0, kKnownCheckRole, state);
        NotifyChange(c, item);
    });
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [ref] {
        VzWnd* c = ref.Get();
        if (!c)
            return;
        auto* tree = static_cast<QTreeWidget*>(c->widget.data());
        const QList<QTreeWidgetItem*> selected = tree->selectedItems();
        // Moving the selection from row 2 to row 4 sends one notice, for row 4. The row that lost
        // it is not reported, nor is a selection that becomes empty.
        if (!selected.isEmpty())
            NotifyChange(c, selected.front());
    });
    return list;
}

bool ListViewAddColumn(HWND handle, std::u16string_view header, int width, bool rightAligned) {
    QTreeWidget* list = ListOf(handle);
    if (!list)
        return false;
    // The old count is the index of the new column.
    const int column = list->columnCount();
    list->setColumnCount(column + 1);
    QTreeWidgetItem* headerItem = list->headerItem();
    headerItem->setText(column, ToQt(header));
    headerItem->setTextAlignment(column, (rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // The header's alignment does not reach the cells, so it is kept as a property per column,
    // such as "vzRight0", which ListViewInsertItem reads for each new cell.
    list->setProperty(("vzRight" + QByteArray::number(column)).constData(), rightAligned);
    list->setColumnWidth(column, std::max(width, 0));
    return true;
}

int ListViewColumnWidth(HWND handle, int column) {
    QTreeWidget* list = ListOf(handle);
    return list && column >= 0 && column < list->columnCount() ? list->columnWidth(column) : 0;
}

bool ListViewSetColumnWidth(HWND handle, int column, int width) {
    QTreeWidget* list = ListOf(handle);
    if (!list || column < 0 || column >= list->columnCount())
        return false;
    list->setColumnWidth(column, std::max(width, 0));
    return true;
}

bool ListViewDeleteAll(HWND handle) {
    VzWnd* control = nullptr;
    QTreeWidget* list = ListOf(handle, &control);
    if (!list)
        return false;
    const QuietControl quiet(control);  // inserting and removing rows notifies nobody
    list->clear();
    return true;
}

int ListViewInsertItem(HWND handle, int index, const std::vector<std::u16string_view>& texts, int64_t data,
                       bool checked) {
    VzWnd* control = nullptr;
    QTreeWidget* list = ListOf(handle, &control);
    if (!list)
        return -1;
    const QuietControl quiet(control);  // inserting and removing rows notifies nobody
    // Filled before it joins the tree, so none of these settings raises itemChanged. The tree owns
    // the row once it is inserted.
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Stops at the shorter of the two: three texts in a list of two columns lose the third, and
    // columns without a text stay empty.
    for (int column = 0; column < static_cast<int>(texts.size()) && column < list->columnCount(); ++column) {
        item->setText(column, ToQt(texts[static_cast<size_t>(column)]));
        const bool right = list->property(("vzRight" + QByteArray::number(column)).constData()).toBool();
        item->setTextAlignment(column, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    item->setCheckState(0, state);
    // Without this a row inserted as checked would read as 0 here, and its first text change would
    // be reported as a check change.
    item->setData(0, kKnownCheckRole, static_cast<int>(state));
    item->setData(0, kDataRole, static_cast<qlonglong>(data));
    // An index outside the list is moved to the nearest end: with five rows, 99 appends at 5 and
    // -1 inserts at 0. The caller gets the place actually used.
    const int at = std::clamp(index, 0, list->topLevelItemCount());
    list->insertTopLevelItem(at, item);
    return at;
}

int ListViewItemCount(HWND handle) {
    QTreeWidget* list = ListOf(handle);
    return list ? list->topLevelItemCount() : 0;
}

int64_t ListViewItemData(HWND handle, int index) {
    QTreeWidgetItem* item = ItemOf(handle, index);
    // A result of 0 may be the row's own data or a row that does not exist; the index has to be
    // checked against ListViewItemCount to tell them apart.
    return item ? item->data(0, kDataRole).toLongLong() : 0;
}

std::u16string ListViewItemText(HWND handle, int index, int column) {
    QTreeWidgetItem* item = ItemOf(handle, index);
    return item && column >= 0 ? FromQt(item->text(column)) : std::u16string();
}

bool ListViewChecked(HWND handle, int index) {
    QTreeWidgetItem* item = ItemOf(handle, index);
    return item && item->checkState(0) == Qt::Checked;
}

// Setting the state a row already has sends nothing, since the change handler sees no difference.
bool ListViewSetChecked(HWND handle, int index, bool checked) {
    QTreeWidgetItem* item = ItemOf(handle, index);
    if (!item)
        return false;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);  // notifies through itemChanged
    return true;
}

int ListViewSelection(HWND handle) {
    QTreeWidget* list = ListOf(handle);
    if (!list)
        return -1;
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
}

bool ListViewSelect(HWND handle, int index) {
    // An index of -1 is refused like any other outside the list, so this function cannot be used
    // to clear the selection.
    QTreeWidgetItem* item = ItemOf(handle, index);
    if (!item)
        return false;
    QTreeWidget* list = item->treeWidget();
    list->setCurrentItem(item);  // selects and focuses; notifies through itemSelectionChanged
    item->setSelected(true);
    list->scrollToItem(item);
    return true;
}
