// The messages controls handle themselves: texts, check states, edit limits and selections, and the items
// of combo boxes and list boxes. Changes made this way by the program notify only where Windows notifies
// (EN_CHANGE for an edit's new text), never with the user's selection notifications.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

#include "platform/dialog_impl.h"
#include "platform/window_impl.h"

namespace {

// Carries out Windows-style control messages on the Qt widgets that stand behind a dialog's
// controls. ControlMessage is the way in: it answers text, font and button messages for every kind
// of control, then passes the rest to the edit, item or track bar code by the control's type.
// Combo boxes and list boxes share one item routine, which reaches either widget through a small
// adapter. The string helpers convert between the zero-terminated UTF-16 text of messages and
// QString. Changes the program makes to items, check states and edit texts happen while a
// QuietControl object is alive; the one notification sent from here on purpose is EN_CHANGE, after
// that object is gone.
QString TextParam(intptr_t lParam) {
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    // No length comes with the message, so the text is read up to its terminating zero; a null
    // pointer counts as empty text.
    return text ? QString::fromUtf16(text) : QString();
}

// The capacity counts UTF-16 units including the terminating zero, while the answer leaves the
// zero out. "hello" with a capacity of 4 stores "hel" and a zero and returns 3. A null buffer or a
// capacity of 0 returns 0 and writes nothing.
intptr_t CopyOut(const QString& text, size_t capacity, intptr_t buffer) {
    auto* out = reinterpret_cast<char16_t*>(buffer);
    if (!out || capacity == 0)
        return 0;
    const size_t count = std::min<size_t>(static_cast<size_t>(text.size()), capacity - 1);
    std::memcpy(out, text.utf16(), count * sizeof(char16_t));
    out[count] = 0;
    return static_cast<intptr_t>(count);
}

// A multi-line edit's text in Windows' form: lines end with CR LF.
QString WithCrLf(const QString& text) {
    // The widget's plain text separates lines with a lone LF, so each one gains a CR here: "a\nb"
    // grows from 3 units to 4. WM_GETTEXTLENGTH measures this longer form too, which keeps it in
    // step with what WM_GETTEXT copies.
    QString out = text;
    out.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return out;
}
// The reverse of WithCrLf, for text on its way into the widget. Only CR LF pairs are folded; a CR
// standing alone stays.
QString WithoutCr(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

// ---- items of combo and list boxes, through one interface ----

struct ItemList {
    // Exactly one of the two pointers is set, and a null combo means the list is used. The methods
    // that take an index don't check it, so callers test it with Valid first.
    QComboBox* combo = nullptr;
    QListWidget* list = nullptr;

    int Count() const { return combo ? combo->count() : list->count(); }
    QString Text(int i) const { return combo ? combo->itemText(i) : list->item(i)->text(); }
    // A list entry that never had data set holds an invalid QVariant, which converts to 0. That
    // matches the explicit 0 a combo item gets in Insert.
    qlonglong Data(int i) const {
        return (combo ? combo->itemData(i) : list->item(i)->data(Qt::UserRole)).toLongLong();
    }
    void SetData(int i, qlonglong value) {
        if (combo)
            combo->setItemData(i, value);
        else
            list->item(i)->setData(Qt::UserRole, value);
    }
    void Insert(int i, const QString& text) {
        if (combo)
            combo->insertItem(i, text, qlonglong(0));
        else
            list->insertItem(i, text);
    }
    // takeItem removes the entry from the list and hands its ownership to the caller, so it has to
    // be deleted here; removeItem of a combo box does both itself.
    void Remove(int i) {
        if (combo)
            combo->removeItem(i);
        else
            delete list->takeItem(i);
    }
    void Clear() {
        if (combo)
            combo->clear();
        else
            list->clear();
    }
    // In a single-selection list the current row can exist without being selected, so the answer
    // comes from the selection, and is -1 when nothing is chosen.
    int Selected() const {
        if (combo)
            return combo->currentIndex();
        const QList<QListWidgetItem*> chosen = list->selectedItems();
        if (list->selectionMode() == QAbstractItemView::SingleSelection)
            return chosen.isEmpty() ? -1 : list->row(chosen.front());
        return list->currentRow();  // lists of several choices answer the item with the focus
    }
    // A negative index clears the choice. For a list this takes two steps, because the selection
    // and the current row are separate states; dropping just one would leave the other behind.
    void Select(int i) {
        if (combo) {
            combo->setCurrentIndex(i);
        } else if (i < 0) {
            list->clearSelection();
            list->setCurrentRow(-1);
        } else {
            list->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            list->scrollToItem(list->item(i));
        }
    }
};

// Takes the wide signed type so that -1 and other negative indexes can be tested before they are
// narrowed to int.
bool Valid(const ItemList& items, intptr_t index) {
    return index >= 0 && index < items.Count();
}

// Windows looks up strings without regard to case, from the item after `start` to the end and then from
// the top (a start of -1 searches everything from the top).
int FindItem(const ItemList& items, intptr_t start, const QString& text, bool exact) {
    const int count = items.Count();
    if (count == 0)
        return -1;
    // The item at `start` is looked at last. With 4 items and a start of 2 the order is 3, 0, 1,
    // 2; with a start of 3, `first` is 4 and the remainder below brings it back to 0. A start
    // beyond the items searches from the top, like -1.
    const int first = (start < 0 || start >= count) ? 0 : static_cast<int>(start) + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const QString item = items.Text(i);
        const bool match = exact ? item.compare(text, Qt::CaseInsensitive) == 0
                                 : item.startsWith(text, Qt::CaseInsensitive);
        if (match)
            return i;
    }
    return -1;
}

// Returns the place before the first item that sorts after the text. Because equal texts are
// passed over, a new one lands behind them: "b" added to "a", "B", "c" goes to position 2. The
// scan stops at the first greater item, so the result is a sorted list only if the items were in
// order before.
int SortedPosition(const ItemList& items, const QString& text) {
    int i = 0;
    while (i < items.Count() && items.Text(i).compare(text, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

// Handles both message families with one body. The index arrives in wParam for most messages, and
// a message that no branch takes answers 0. CB_ERR serves lists as well, since Windows gives it
// the same value as LB_ERR.
intptr_t ItemMessage(VzWnd* control, ItemList items, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const bool isCombo = items.combo != nullptr;
    // Compares the message only with the number belonging to this control's family, so a combo box
    // does not react to an LB_ message, nor a list box to a CB_ one.
    auto is = [&](uint32_t comboMessage, uint32_t listMessage) {
        return message == (isCombo ? comboMessage : listMessage);
    };
    // Narrowing to int first lets a -1 that was passed as an unsigned 32-bit value, 0xFFFFFFFF,
    // come out as -1 on a 64-bit platform instead of as 4294967295.
    const intptr_t index = static_cast<intptr_t>(static_cast<int>(wParam));
    // Stays alive until the function returns, so it covers every insertion, removal and selection
    // below.
    const QuietControl quiet(control);
    if (is(CB_ADDSTRING, LB_ADDSTRING) || is(CB_INSERTSTRING, LB_INSERTSTRING)) {
        const QString text = TextParam(lParam);
        // Only the ADD messages honour sorting; INSERT puts the text exactly where asked. An index
        // equal to the count is allowed and appends: with 3 items, 0 to 3 and -1 are accepted,
        // while 4 or -2 gives CB_ERR.
        int at;
        if (is(CB_ADDSTRING, LB_ADDSTRING))
            at = control->sorted ? SortedPosition(items, text) : items.Count();
        else if (index == -1)
            at = items.Count();
        else if (index < 0 || index > items.Count())
            return CB_ERR;
        else
            at = static_cast<int>(index);
        // A combo box without a choice keeps none when its first item arrives (the toolkit would choose it).
        const int selected = items.Selected();
        items.Insert(at, text);
        if (isCombo && selected < 0)
            items.Select(-1);
        return at;
    }
    if (is(CB_DELETESTRING, LB_DELETESTRING)) {
        if (!Valid(items, index))
            return CB_ERR;
        items.Remove(static_cast<int>(index));
        return items.Count();
    }
    if (is(CB_RESETCONTENT, LB_RESETCONTENT)) {
        items.Clear();
        return 0;
    }
    if (is(CB_GETCOUNT, LB_GETCOUNT))
        return items.Count();
    if (is(CB_GETCURSEL, LB_GETCURSEL))
        return items.Selected();
    if (is(CB_SETCURSEL, LB_SETCURSEL)) {
        // Any index outside the items drops the present choice, not just -1.
        if (!Valid(items, index)) {
            items.Select(-1);
            return CB_ERR;  // also for -1, which clears the choice, as Windows answers
        }
        items.Select(static_cast<int>(index));
        return index;
    }
    if (is(CB_GETLBTEXT, LB_GETTEXT)) {
        if (!Valid(items, index) || !lParam)
            return CB_ERR;
        const QString text = items.Text(static_cast<int>(index));
        // The message carries no buffer size, so the capacity is taken from the text itself and
        // nothing is cut. The caller must have provided room for the length the LEN message
        // reports plus one unit.
        return CopyOut(text, static_cast<size_t>(text.size()) + 1, lParam);
    }
    if (is(CB_GETLBTEXTLEN, LB_GETTEXTLEN))
        return Valid(items, index) ? items.Text(static_cast<int>(index)).size() : CB_ERR;
    if (is(CB_FINDSTRING, LB_FINDSTRING) || is(CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT))
        return FindItem(items, index, TextParam(lParam), is(CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT));
    if (is(CB_SELECTSTRING, LB_SELECTSTRING)) {
        // Matches by prefix. When nothing is found the present choice stays as it is and -1 goes
        // back.
        const int found = FindItem(items, index, TextParam(lParam), false);
        if (found >= 0)
            items.Select(found);
        return found;
    }
    if (is(CB_GETITEMDATA, LB_GETITEMDATA))
        return Valid(items, index) ? static_cast<intptr_t>(items.Data(static_cast<int>(index))) : CB_ERR;
    if (is(CB_SETITEMDATA, LB_SETITEMDATA)) {
        if (!Valid(items, index))
            return CB_ERR;
        items.SetData(static_cast<int>(index), static_cast<qlonglong>(lParam));
        return 1;
    }
    // Only a combo box with an edit has a line edit to limit; a plain drop-down list answers 1
    // without any effect. The minimum is taken before the cast, so a huge wParam cannot turn into
    // a negative int.
    if (isCombo && message == CB_LIMITTEXT) {
        if (QLineEdit* edit = items.combo->lineEdit())
            edit->setMaxLength(wParam ? static_cast<int>(std::min<uintptr_t>(wParam, 32767)) : 32767);
        return 1;
    }
    if (!isCombo) {
        QListWidget* list = items.list;
        // LB_SETSEL swaps the usual roles: wParam says whether to select, and lParam holds the
        // index, with -1 addressing all entries at once.
        const intptr_t item = static_cast<intptr_t>(static_cast<int>(lParam));
        switch (message) {
            case LB_SETSEL:
                if (item == -1) {
                    if (wParam)
                        list->selectAll();
                    else
                        list->clearSelection();
                    return 0;
                }
                if (!Valid(items, item))
                    return LB_ERR;
                list->item(static_cast<int>(item))->setSelected(wParam != 0);
                return 0;
            case LB_GETSEL:
                return Valid(items, index) ? (list->item(static_cast<int>(index))->isSelected() ? 1 : 0) : LB_ERR;
            case LB_GETSELCOUNT:
                return list->selectedItems().size();
            // wParam is the number of ints the buffer holds. Indexes are written in ascending
            // order until it is full: with rows 1, 4 and 6 selected and room for 2, it stores 1
            // and 4 and returns 2.
            case LB_GETSELITEMS: {
                auto* out = reinterpret_cast<int*>(lParam);
                if (!out)
                    return LB_ERR;
                int written = 0;
                for (int i = 0; i < list->count() && static_cast<uintptr_t>(written) < wParam; ++i) {
                    if (list->item(i)->isSelected())
                        out[written++] = i;
                }
                return written;
            }
            case LB_SETTOPINDEX:
                if (!Valid(items, index))
                    return LB_ERR;
                list->scrollToItem(list->item(static_cast<int>(index)), QAbstractItemView::PositionAtTop);
                return 0;
            case LB_GETTOPINDEX: {
                // The point is in viewport coordinates, just inside the top left corner, so it
                // hits the first visible entry even if that is partly scrolled out. An empty list
                // has no entry there and answers 0.
                const QModelIndex top = list->indexAt(QPoint(1, 1));
                return top.isValid() ? top.row() : 0;
            }
            case LB_GETITEMRECT: {
                auto* out = reinterpret_cast<VzRect*>(lParam);
                if (!Valid(items, index) || !out)
                    return LB_ERR;
                // In the list's client pixels, which include its frame, as the owner drawing's.
                *out = VzRectOf(list->visualItemRect(list->item(static_cast<int>(index)))
                                    .translated(list->viewport()->pos()));
                return 1;
            }
            case LB_GETITEMHEIGHT: {
                // A positive answer is the fixed height of an owner-drawn list and wins. Otherwise
                // the first row speaks for all of them, and an empty list falls back to its font's
                // height.
                const int owner = OwnerListItemHeight(list);
                if (owner > 0)
                    return owner;
                return list->count() > 0 ? list->sizeHintForRow(0) : QFontMetrics(list->font()).height();
            }
            case LB_SETITEMHEIGHT:
                return SetOwnerListItemHeight(list, static_cast<int>(lParam)) ? 0 : LB_ERR;
            default:
                break;
        }
    }
    return 0;
}

// The casts rely on control->control matching the widget's real class, as nothing is checked at
// run time. Kinds without a case of their own are read from the "vzText" property, so code that
// changes such a control's text must keep that property up to date.
QString ControlText(VzWnd* control) {
    QWidget* widget = control->widget;
    switch (control->control) {
        case VzControlType::PushButton:
        case VzControlType::CheckBox:
        case VzControlType::RadioButton: return static_cast<QAbstractButton*>(widget)->text();
        case VzControlType::Edit: return static_cast<QLineEdit*>(widget)->text();
        case VzControlType::MultiEdit: return WithCrLf(static_cast<QPlainTextEdit*>(widget)->toPlainText());
        case VzControlType::Combo: {
            auto* combo = static_cast<QComboBox*>(widget);
            // The edit's text may be something typed that matches no item, so an editable combo
            // box is asked for its text and not for its chosen item.
            if (combo->isEditable())
                return combo->currentText();
            return combo->currentIndex() >= 0 ? combo->itemText(combo->currentIndex()) : QString();
        }
        case VzControlType::ListBox:
        case VzControlType::ListView: return QString();
        default: return widget->property("vzText").toString();
    }
}

// Answers 1 except when a drop-down list has no item with the given text, which gives CB_ERR.
// Lists have no text of their own and accept the message without changing.
intptr_t SetControlText(VzWnd* control, const QString& text) {
    QWidget* widget = control->widget;
    switch (control->control) {
        case VzControlType::PushButton:
        case VzControlType::CheckBox:
        case VzControlType::RadioButton:
            static_cast<QAbstractButton*>(widget)->setText(text);
            // Has to follow setText, because the fit depends on the new text.
            FitControlText(control);
            return 1;
        case VzControlType::Edit:
        case VzControlType::MultiEdit: {
            {
                // The inner block ends this object's life before NotifyParent runs. The parent
                // hears of the change through that one explicit call, which is made even if the
                // new text equals the old.
                const QuietControl quiet(control);
                if (control->control == VzControlType::Edit)
                    static_cast<QLineEdit*>(widget)->setText(text);
                else
                    static_cast<QPlainTextEdit*>(widget)->setPlainText(WithoutCr(text));
            }
            // Windows tells the parent of every new text, also one the program set.
            NotifyParent(control, EN_CHANGE);
            return 1;
        }
        case VzControlType::Combo: {
            auto* combo = static_cast<QComboBox*>(widget);
            const QuietControl quiet(control);
            if (combo->isEditable()) {
                combo->setEditText(text);
                return 1;
            }
            // MatchFixedString compares whole texts without regard to case, so "red" finds "Red"
            // but not "Redwood". If nothing matches, the present choice is kept.
            const int found = combo->findText(text, Qt::MatchFixedString);
            if (found < 0)
                return CB_ERR;
            combo->setCurrentIndex(found);
            return 1;
        }
        case VzControlType::ListBox:
        case VzControlType::ListView:
            return 1;
        default:
            SetStaticText(control, text);
            return 1;
    }
}

// Controls that are not checkable buttons answer BST_UNCHECKED, so the message may be sent to any
// control.
int CheckState(VzWnd* control) {
    auto* button = qobject_cast<QAbstractButton*>(control->widget.data());
    if (!button || !button->isCheckable())
        return BST_UNCHECKED;
    // Tested before isChecked(), which is also true for a partially checked box and would report
    // it as BST_CHECKED.
    if (auto* box = qobject_cast<QCheckBox*>(button); box && box->checkState() == Qt::PartiallyChecked)
        return BST_INDETERMINATE;
    return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Does nothing for a control that is not a checkable button. A state other than BST_CHECKED and
// BST_INDETERMINATE unchecks a check box, and a radio button is checked by BST_CHECKED alone.
void SetCheckState(VzWnd* control, int state) {
    auto* button = qobject_cast<QAbstractButton*>(control->widget.data());
    if (!button || !button->isCheckable())
        return;
    const QuietControl quiet(control);
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        if (state == BST_INDETERMINATE)
            box->setTristate(true);
        box->setCheckState(state == BST_CHECKED ? Qt::Checked : state == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                                                           : Qt::Unchecked);
        return;
    }
    button->setChecked(state == BST_CHECKED);
}

// One of `line` and `multi` is set, depending on the widget. Several branches use `multi` without
// a test once `line` is null, so this may only be called for single-line and multi-line edits, as
// ControlMessage does.
intptr_t EditMessage(VzWnd* control, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* line = qobject_cast<QLineEdit*>(control->widget.data());
    auto* multi = qobject_cast<QPlainTextEdit*>(control->widget.data());
    switch (message) {
        case EM_LIMITTEXT: {
            const int limit = wParam ? static_cast<int>(std::min<uintptr_t>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE;
            if (line)
                line->setMaxLength(std::min(limit, 32767));
            return 1;
        }
        case EM_SETREADONLY:
            if (line)
                line->setReadOnly(wParam != 0);
            else if (multi)
                multi->setReadOnly(wParam != 0);
            return 1;
        case EM_SETSEL: {
            const int length = line ? static_cast<int>(line->text().size()) : static_cast<int>(multi->toPlainText().size());
            int start = static_cast<int>(static_cast<intptr_t>(wParam));
            int end = static_cast<int>(lParam);
            // Only the selection goes away; the caret keeps its position. textCursor() returns a
            // copy, so the changed cursor must be handed back with setTextCursor to take effect.
            if (start == -1) {
                if (line)
                    line->deselect();
                else {
                    QTextCursor cursor = multi->textCursor();
                    cursor.clearSelection();
                    multi->setTextCursor(cursor);
                }
                return 1;
            }
            // In "hello", 0 and -1 select all 5 characters, and 2 and 99 select from 2 to 5. A
            // negative start other than -1 becomes 0.
            if (end < 0 || end > length)
                end = length;
            start = std::clamp(start, 0, length);
            if (line) {
                // An end before the start gives a negative length, which QLineEdit takes as a
                // selection running backwards: 4 and 1 become setSelection(4, -3).
                line->setSelection(start, end - start);
            } else {
                QTextCursor cursor = multi->textCursor();
                // The first call moves anchor and caret together to the start; the second moves
                // just the caret, and the span between them becomes the selection.
                cursor.setPosition(start);
                cursor.setPosition(end, QTextCursor::KeepAnchor);
                multi->setTextCursor(cursor);
            }
            return 1;
        }
        case EM_GETSEL: {
            int start, end;
            if (line) {
                // selectionStart() is -1 when nothing is selected, so the caret position is
                // reported as both start and end in that case.
                start = line->hasSelectedText() ? static_cast<int>(line->selectionStart()) : line->cursorPosition();
                end = line->hasSelectedText() ? static_cast<int>(line->selectionEnd()) : start;
            } else {
                const QTextCursor cursor = multi->textCursor();
                start = cursor.selectionStart();
                end = cursor.selectionEnd();
            }
            // Both pointers are optional. The packed answer below has 16 bits for each position,
            // so offsets above 65535 come through whole only by way of the pointers.
            if (auto* outStart = reinterpret_cast<uint32_t*>(wParam))
                *outStart = static_cast<uint32_t>(start);
            if (auto* outEnd = reinterpret_cast<uint32_t*>(lParam))
                *outEnd = static_cast<uint32_t>(end);
            return MAKELPARAM(start, end);
        }
        // The vertical scroll position of a multi-line edit counts lines.
        case EM_LINESCROLL:
            if (multi) {
                QScrollBar* bar = multi->verticalScrollBar();
                const int64_t target = int64_t{bar->value()} + static_cast<int>(lParam);
                bar->setValue(static_cast<int>(std::clamp<int64_t>(target, bar->minimum(), bar->maximum())));
                return 1;
            }
            return 0;
        case EM_GETFIRSTVISIBLELINE:
            return multi ? multi->verticalScrollBar()->value() : 0;
        case EM_GETLINECOUNT:
            return multi ? std::max(multi->document()->blockCount(), 1) : 1;
        default:
            return 0;
    }
}

}  // namespace

// Common messages are settled first, whatever the control's type; only what is left reaches the
// handler of that type. The widget may already be gone while its record remains, and every message
// then answers 0.
intptr_t ControlMessage(VzWnd* control, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    QWidget* widget = control->widget;
    if (!widget)
        return 0;
    switch (message) {
        case WM_SETTEXT:
            return SetControlText(control, TextParam(lParam));
        case WM_GETTEXT:
            return CopyOut(ControlText(control), wParam, lParam);
        case WM_GETTEXTLENGTH:
            // Leaves out the terminating zero, so a buffer for WM_GETTEXT needs one unit more than
            // this.
            return ControlText(control).size();
        case WM_SETFONT: {
            const auto* spec = reinterpret_cast<const VzFontSpec*>(lParam);
            // A null lParam returns to the parent dialog's font, or to 8 point "MS Shell Dlg" when
            // the parent is not a dialog.
            widget->setFont(spec ? FontOfSpec(*spec, true)
                                 : (control->parent && control->parent->dialog ? control->parent->dialog->font
                                                                               : DialogFont(u"MS Shell Dlg", 8)));
            if (wParam)
                widget->update();
            return 0;
        }
        case BM_GETCHECK:
            return CheckState(control);
        case BM_SETCHECK:
            SetCheckState(control, static_cast<int>(wParam));
            return 0;
        case BM_CLICK:
            // click() runs the button's normal click handling, including the toggling of a check
            // box, and no QuietControl is held here, unlike in BM_SETCHECK. A disabled button
            // ignores the message.
            if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isEnabled())
                button->click();
            return 0;
        default:
            break;
    }
    if (control->control == VzControlType::Edit || control->control == VzControlType::MultiEdit)
        return EditMessage(control, message, wParam, lParam);
    if (control->control == VzControlType::Combo)
        return ItemMessage(control, ItemList{static_cast<QComboBox*>(widget), nullptr}, message, wParam, lParam);
    if (control->control == VzControlType::ListBox)
        return ItemMessage(control, ItemList{nullptr, static_cast<QListWidget*>(widget)}, message, wParam, lParam);
    if (control->control == VzControlType::TrackBar)
        return TrackBarMessage(control, message, wParam, lParam);
    // Reached by controls without a handler of their own, such as buttons and statics, for which
    // every point counts as client area.
    if (message == WM_NCHITTEST)
        return HTCLIENT;
    return 0;
}
