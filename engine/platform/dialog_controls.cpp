// The controls of dialogs (and of windows): toolkit widgets that notify their parent as Windows controls
// do.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>

#include "platform/dialog_impl.h"
#include "platform/window_impl.h"
#include "platform/window_widget.h"

namespace {

// Focus notifications, Enter in multi-line edits and clicks on statics that notify.
class ControlFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Runs before the watched widget handles the event: true swallows it, false lets the widget go
    // on as usual. The filter serves controls and also inner widgets, namely a list's viewport and
    // the line edit of an editable combo.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The viewport is a child widget of the list, so the list is looked up through the parent.
        // This stands ahead of the control test below because the pressed widget need not be a
        // control itself. The position is in the coordinates of the pressed widget.
        if (event->type() == QEvent::MouseButtonPress && widget && widget->parentWidget())
            NoteListPress(WndOfWidget(widget->parentWidget()), static_cast<QMouseEvent*>(event)->position().toPoint());
        VzWnd* control = widget ? WndOfWidget(widget) : nullptr;
        if (!control || control->kind != VzWndKind::Control)
            return false;
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut: {
                const bool in = event->type() == QEvent::FocusIn;
                // An editable combo's line edit carries this filter too, so for combos only events
                // of the combo widget itself are passed on; otherwise moves of the focus between
                // its parts could be reported as the combo's own.
                if (control->control == VzControlType::Edit || control->control == VzControlType::MultiEdit)
                    NotifyParent(control, in ? EN_SETFOCUS : EN_KILLFOCUS);
                else if (control->control == VzControlType::Combo && watched == control->widget)
                    NotifyParent(control, in ? CBN_SETFOCUS : CBN_KILLFOCUS);
                return false;
            }
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (control->control == VzControlType::ListBox)
                    return ListKeyHandled(control, *key);
                const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
                // In a dialog, Enter in an edit without ES_WANTRETURN belongs to the dialog, as it
                // would in a single-line edit. Returning true keeps the edit from adding a line
                // break as well. With Ctrl held the test fails and the edit gets the key.
                if (enter && control->control == VzControlType::MultiEdit && !control->wantReturn &&
                    !(key->modifiers() & Qt::ControlModifier) && control->parent &&
                    control->parent->kind == VzWndKind::Dialog) {
                    HandleDialogKey(control->parent, key->key());
                    return true;
                }
                return false;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (control->style & SS_NOTIFY) {
                    NotifyParent(control, event->type() == QEvent::MouseButtonPress ? STN_CLICKED : STN_DBLCLK);
                    return true;
                }
                return false;
            default:
                return false;
        }
    }

private:
    // A press in a list box's viewport: where it fell, in the list's client area.
    static void NoteListPress(VzWnd* list, QPoint at) {
        if (!list || list->kind != VzWndKind::Control || list->control != VzControlType::ListBox)
            return;
        list->listPressValid = true;
        list->listPress = at;
        // Reset before the list itself sees the press. If the press changes the selection, the
        // itemSelectionChanged slot in MakeList sets the flag again, and the itemPressed slot that
        // runs afterwards can tell the two cases apart.
        list->selectionChangedByPress = false;
    }

    // A key in a list box: the press it follows is forgotten; a list that wants the keyboard tells its
    // parent first, which may take the key.
    static bool ListKeyHandled(VzWnd* list, const QKeyEvent& key) {
        // Done before any early return, so each key press reaching the list makes
        // GetListPressPoint fail until the next mouse press.
        list->listPressValid = false;
        if (!(list->style & LBS_WANTKEYBOARDINPUT) || !list->parent || list->quiet)
            return false;
        const int vk = VirtualKeyOfQtKey(key.key(), (key.modifiers() & Qt::KeypadModifier) != 0);
        // A key without a virtual key code is not offered to the parent; the list handles it
        // itself.
        if (vk == 0)
            return false;
        const auto* widget = static_cast<QListWidget*>(list->widget.data());
        // currentRow() is -1 when no entry is current, which would become 65535 in the high word
        // of wParam; such a list reports 0 instead. With row 4 current the high word is 4.
        const int caret = widget ? std::max(widget->currentRow(), 0) : 0;
        // The parent answers at once: -2 means it has dealt with the key and the list must not act
        // on it, while any other answer leaves the key to the list.
        return DispatchMessage(list->parent, WM_VKEYTOITEM, MAKEWPARAM(vk, caret),
                               reinterpret_cast<intptr_t>(list)) == -2;
    }
};

ControlFilter* controlFilter = nullptr;  // one for every control, made with the first

ControlFilter* Filter() {
    // One object is enough because the filter holds no state: what it must remember between events
    // lies in the VzWnd it looks up each time. The application object is its parent and deletes
    // it.
    if (!controlFilter)
        controlFilter = new ControlFilter(QCoreApplication::instance());
    return controlFilter;
}

// A slot that tells the control's parent of a change the user made (changes of the program are quiet).
auto Notifier(VzWnd* control, int code) {
    // The slot holds a VzWndRef instead of the bare pointer and asks it anew at each signal, so a
    // signal that finds no control does nothing. The quiet count is also read at that moment, not
    // when the slot is made.
    return [ref = VzWndRef(control), code] {
        VzWnd* c = ref.Get();
        if (c && !c->quiet)
            NotifyParent(c, code);
    };
}

void OnButtonClicked(VzWnd* control) {
    if (control->quiet)
        return;
    if (control->control == VzControlType::RadioButton) {
        // An automatic radio button stays checked when clicked again and clears the rest of its group.
        auto* radio = static_cast<QRadioButton*>(control->widget.data());
        // With auto-exclusion off, Qt toggles the button at a click, so clicking a checked radio
        // button has just unchecked it; this checks it again. The count is raised so that nothing
        // is reported for this correction.
        ++control->quiet;
        radio->setChecked(true);
        --control->quiet;
        ClearRadioGroup(control);
    }
    // Sent last, so that the parent's handler already finds the group in its final state: with A
    // checked and B clicked, it sees B checked and A clear, and hears of one click. The control is
    // not touched again after the handler returns.
    NotifyParent(control, BN_CLICKED);
}

QWidget* MakeButton(VzWnd* control, const VzControlTemplate& t, QWidget* parent) {
    QAbstractButton* button;
    switch (t.kind) {
        case VzControlKind::CheckBox:
            control->control = VzControlType::CheckBox;
            button = new QCheckBox(ToQt(t.text), parent);
            break;
        case VzControlKind::RadioButton: {
            control->control = VzControlType::RadioButton;
            auto* radio = new QRadioButton(ToQt(t.text), parent);
            radio->setAutoExclusive(false);  // groups follow WS_GROUP, not the parent
            button = radio;
            break;
        }
        default: {
            control->control = VzControlType::PushButton;
            auto* push = new QPushButton(ToQt(t.text), parent);
            // An auto-default button in a QDialog takes over the default role when it gets the
            // focus; here only the template decides which button is the default.
            push->setAutoDefault(false);
            if (t.kind == VzControlKind::DefPushButton) {
                push->setDefault(true);
                // The button type is a number in the low bits, not a set of flags, so the old type
                // is cleared before the new one is put in. Code that reads the style then finds a
                // default push button whatever type the template's style gave.
                control->style = (control->style & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON;
            }
            button = push;
            break;
        }
    }
    const VzWndRef ref(control);
    // clicked is emitted for clicks but not for setChecked, so checking or clearing a button from
    // code does not come through here.
    QObject::connect(button, &QAbstractButton::clicked, button, [ref] {
        if (VzWnd* c = ref.Get())
            OnButtonClicked(c);
    });
    return button;
}

QWidget* MakeEdit(VzWnd* control, const VzControlTemplate& t, QWidget* parent) {
    const auto notifyChange = Notifier(control, EN_CHANGE);
    if (t.style & ES_MULTILINE) {
        control->control = VzControlType::MultiEdit;
        // Read by the event filter, which leaves Enter to the edit when this is set.
        control->wantReturn = (t.style & ES_WANTRETURN) != 0;
        auto* edit = new QPlainTextEdit(parent);
        edit->setPlainText(ToQt(t.text));
        // Tab moves on to the next control instead of putting a tab character into the text.
        edit->setTabChangesFocus(true);
        edit->setReadOnly((t.style & ES_READONLY) != 0);
        // Without ES_AUTOHSCROLL lines wrap at the widget's width; with it they run on and the
        // view scrolls sideways.
        edit->setLineWrapMode((t.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy((t.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy((t.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // textChanged is emitted for changes by the program too, so those must be wrapped in a
        // raised quiet count. Connecting after setPlainText keeps the template's text from raising
        // EN_CHANGE.
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, notifyChange);
        return edit;
    }
    control->control = VzControlType::Edit;
    auto* edit = new QLineEdit(ToQt(t.text), parent);
    edit->setReadOnly((t.style & ES_READONLY) != 0);
    if (t.style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    // The validator refuses typed characters that break the pattern: after "12" a "-" is dropped
    // and the text stays "12". The empty text matches too. Text set by the program with setText is
    // not held back by it. The edit owns the validator.
    if (t.style & ES_NUMBER)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    // The low two bits hold one alignment value, so they are masked out and compared as a whole; a
    // value that is neither centre nor right falls back to left.
    const uint32_t align = t.style & 0x3;
    edit->setAlignment(align == ES_CENTER ? Qt::AlignCenter : align == ES_RIGHT ? (Qt::AlignRight | Qt::AlignVCenter)
                                                                                : (Qt::AlignLeft | Qt::AlignVCenter));
    edit->setMaxLength(32767);
    QObject::connect(edit, &QLineEdit::textChanged, edit, notifyChange);
    return edit;
}

QWidget* MakeCombo(VzWnd* control, const VzControlTemplate& t, QWidget* parent) {
    control->control = VzControlType::Combo;
    control->sorted = (t.style & CBS_SORT) != 0;
    auto* combo = new QComboBox(parent);
    if (t.kind == VzControlKind::ComboEdit) {
        // Creates the combo's line edit, so it has to come before the lines below: lineEdit() is
        // null for a combo that is not editable, and the line edit brings a completer of its own.
        combo->setEditable(true);
        // Otherwise Enter would add the typed text to the entries, and the indexes the program
        // counts on would shift.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        // textEdited, unlike textChanged, is emitted only for the user's edits, so text set by the
        // program raises no CBN_EDITCHANGE.
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, Notifier(control, CBN_EDITCHANGE));
        // A filter on the combo does not see events sent to its child widgets, so the line edit
        // needs its own.
        combo->lineEdit()->installEventFilter(Filter());
    }
    // Only the user's choices notify (activated is not emitted for changes made by the program).
    QObject::connect(combo, &QComboBox::activated, combo, Notifier(control, CBN_SELCHANGE));
    return combo;
}

QWidget* MakeList(VzWnd* control, const VzControlTemplate& t, QWidget* parent) {
    control->control = VzControlType::ListBox;
    control->sorted = (t.style & LBS_SORT) != 0;
    auto* list = new QListWidget(parent);
    // When both styles are set, extended selection wins.
    if (t.style & LBS_EXTENDEDSEL)
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (t.style & LBS_MULTIPLESEL)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy((t.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    // Connected ahead of the notifier below, as Qt calls slots in the order of connection: the
    // flag is up to date before the parent's handler runs. It is set for quiet changes as well,
    // which does no harm since the next press clears it first.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [ref = VzWndRef(control)] {
        if (VzWnd* c = ref.Get())
            c->selectionChangedByPress = true;
    });
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, Notifier(control, LBN_SELCHANGE));
    // Windows tells of a click on the entry already selected as of any other choice.
    if ((t.style & LBS_NOTIFY) && list->selectionMode() == QAbstractItemView::SingleSelection) {
        const auto again = Notifier(control, LBN_SELCHANGE);
        // With row 2 selected, a press on row 2 changes nothing, the flag stays false and
        // LBN_SELCHANGE is sent from here. A press on row 5 sets the flag through
        // itemSelectionChanged, which has already notified, so this slot stays silent and the
        // parent hears once.
        QObject::connect(list, &QListWidget::itemPressed, list, [ref = VzWndRef(control), again] {
            VzWnd* c = ref.Get();
            if (c && !c->selectionChangedByPress)
                again();
        });
    }
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, Notifier(control, LBN_DBLCLK));
    // The filter hears of presses in the list's viewport (where they fall) and of its keys.
    list->viewport()->installEventFilter(Filter());
    return list;
}

QWidget* MakeStatic(VzWnd* control, const VzControlTemplate& t, QWidget* parent) {
    QWidget* widget;
    switch (t.kind) {
        case VzControlKind::GroupBox: {
            control->control = VzControlType::GroupBox;
            widget = new QGroupBox(ToQt(t.text), parent);
            break;
        }
        case VzControlKind::OwnerDraw:
            control->control = VzControlType::OwnerDraw;
            widget = MakeOwnerDrawStatic(parent);
            break;
        case VzControlKind::Frame: {
            control->control = VzControlType::Frame;
            auto* frame = new QFrame(parent);
            // The low five bits hold the static's type as one number, so it is compared for
            // equality, not tested bit by bit.
            const uint32_t type = t.style & 0x1F;
            if (type == SS_BLACKFRAME)
                frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            else if (type == SS_ETCHEDFRAME)
                frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            else
                frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            widget = frame;
            break;
        }
        default: {
            control->control = VzControlType::Label;
            auto* label = new QLabel(parent);
            // Without this QLabel guesses the format, and a text that looks like markup would be
            // rendered as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            Qt::Alignment align = t.kind == VzControlKind::CenterLabel  ? Qt::AlignHCenter
                                  : t.kind == VzControlKind::RightLabel ? Qt::AlignRight
                                                                         : Qt::AlignLeft;
            align |= (t.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
            label->setAlignment(align);
            if (t.style & SS_SUNKEN)
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            widget = label;
            break;
        }
    }
    // Keeps the text as given, with its '&' marks. A label may display it without them, and
    // FinishControls needs the marks back when it finds the label a buddy; a frame or owner-drawn
    // area has no other place for its text here.
    widget->setProperty("vzText", ToQt(t.text));
    // Statics are transparent to the mouse, as in Windows: clicks reach the dialog below them, unless the
    // static asks to hear of them itself.
    if (!(t.style & SS_NOTIFY) || t.kind == VzControlKind::GroupBox)
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

}  // namespace

// Windows' mnemonic marks for display without a toolkit mnemonic: "&&" shows one '&', a single '&' none.
QString WithoutMnemonics(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "Save && &Exit" becomes "Save & Exit": the pair yields one '&', and the single mark is
        // dropped while the E after it is kept. A lone '&' at the very end vanishes.
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                shown += u'&';
            // Steps onto the character after the mark, and the loop's own increment then passes
            // it, so both are used up. In "&&&X" the first two give '&' and the third is read as a
            // fresh mark before X, giving "&X".
            ++i;
            if (i < text.size() && text[i] != u'&')
                shown += text[i];
            continue;
        }
        shown += text[i];
    }
    return shown;
}

// Answers the last mouse press in the list, in the coordinates of its viewport. False, with the
// point left untouched, when the handle is no list box, when there was no press or a key has
// followed it, or when the point is null. Reading does not use the press up.
bool GetListPressPoint(HWND list, VzPoint* point) {
    VzWnd* wnd = WndFromHandle(list);
    if (!wnd || wnd->control != VzControlType::ListBox || !wnd->listPressValid || !point)
        return false;
    *point = VzPoint{wnd->listPress.x(), wnd->listPress.y()};
    return true;
}

// Sends WM_COMMAND with the id in the low word and the code in the high word of wParam, and the
// control as lParam. It does not look at the quiet count: callers whose signals can stem from the
// program, such as the Notifier slots, check that first.
void NotifyParent(VzWnd* control, int code) {
    // A dialog on its way out hears nothing more of its controls (hiding them moves the focus about).
    if (control->parent && !control->tearingDown && !control->parent->tearingDown)
        DispatchMessage(control->parent, WM_COMMAND, MAKEWPARAM(control->id, code), reinterpret_cast<intptr_t>(control));
}

void ClearRadioGroup(VzWnd* radio) {
    if (!radio->parent)
        return;
    for (VzWnd* sibling : radio->parent->children) {
        // Groups are told apart by the number CreateControl gave each control, so a sibling from
        // another WS_GROUP run keeps its state even under the same parent.
        if (sibling != radio && sibling->control == VzControlType::RadioButton &&
            sibling->radioGroup == radio->radioGroup && sibling->widget) {
            ++sibling->quiet;
            // This works only because MakeButton turned auto-exclusion off: Qt refuses to uncheck
            // the checked button of an exclusive group.
            static_cast<QRadioButton*>(sibling->widget.data())->setChecked(false);
            --sibling->quiet;
        }
    }
}

VzWnd* CreateControl(VzWnd* parent, const VzControlTemplate& t, const QRect& pixels) {
    QWidget* parentWidget = parent ? parent->widget.data() : nullptr;
    // Also covers a null parent, so the code below may use the parent freely. Nothing has been
    // allocated yet at this point.
    if (!parentWidget)
        return nullptr;
    auto* control = new VzWnd;
    control->kind = VzWndKind::Control;
    control->id = t.id;
    control->style = t.style;
    control->isChild = true;
    control->parent = parent;
    // A control with WS_GROUP opens a new group and belongs to it; those after it join until the
    // next such control. From a counter of 0, radio buttons A (WS_GROUP), B, C (WS_GROUP), D get
    // 1, 1, 2, 2. The grouping therefore depends on controls being created in template order.
    if (t.style & WS_GROUP)
        ++parent->groupCounter;
    control->radioGroup = parent->groupCounter;

    QWidget* widget;
    switch (t.kind) {
        case VzControlKind::PushButton:
        case VzControlKind::DefPushButton:
        case VzControlKind::CheckBox:
        case VzControlKind::RadioButton: widget = MakeButton(control, t, parentWidget); break;
        case VzControlKind::Edit: widget = MakeEdit(control, t, parentWidget); break;
        case VzControlKind::ComboList:
        case VzControlKind::ComboEdit: widget = MakeCombo(control, t, parentWidget); break;
        case VzControlKind::ListBox: widget = MakeList(control, t, parentWidget); break;
        case VzControlKind::ListView: widget = MakeListView(control, parentWidget); break;
        case VzControlKind::TrackBar: widget = MakeTrackBar(control, parentWidget); break;
        default: widget = MakeStatic(control, t, parentWidget); break;
    }
    AttachWindow(control, widget);
    widget->setObjectName(QString::number(t.id));
    // Controls placed directly in a window have no dialog state to take a font from. Set before
    // the combo's height is worked out, which measures this font.
    if (!parent->dialog)
        widget->setFont(DialogFont(u"MS Shell Dlg", 8));
    QRect area = pixels;
    if (control->control == VzControlType::Combo) {
        // The template's height includes the drop-down list; the box itself is one line high.
        const int baseY = parent->dialog ? parent->dialog->baseY : QFontMetrics(widget->font()).height();
        // With a baseY of 13 the box is 21 pixels high, whether the template asked for 40 or 200.
        area.setHeight(baseY + 8);
    }
    widget->setGeometry(area);
    // The list's owner-drawn mode asks the parent for the entries' height, so the parent's
    // procedure can be called while the control is still being made; its id, style and geometry
    // are in place by now.
    if (control->control == VzControlType::ListBox && (t.style & LBS_OWNERDRAWFIXED))
        MakeListOwnerDrawn(control, static_cast<QListWidget*>(widget));
    if (t.style & WS_DISABLED)
        widget->setEnabled(false);
    if (control->control == VzControlType::GroupBox)
        widget->lower();  // a frame around the controls that follow it, below them
    widget->installEventFilter(Filter());
    widget->show();
    if (control->control == VzControlType::Label)
        static_cast<QLabel*>(widget)->setText(WithoutMnemonics(ToQt(t.text)));
    if (!parent->dialog)
        FitControlText(control);  // a dialog's controls are fitted once all of them exist
    return control;
}

void FinishControls(VzWnd* dialog) {
    QWidget* previous = nullptr;
    const auto& children = dialog->children;
    for (size_t i = 0; i < children.size(); ++i) {
        VzWnd* control = children[i];
        QWidget* widget = control->widget;
        if (!widget || control->kind != VzWndKind::Control)
            continue;
        // Chains the controls that take Tab in the order of the children. Labels and frames drop
        // out: for label, edit, button the chain is edit to button.
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
        // A label's mnemonic gives the focus to the next control that takes it, as in Windows.
        if (control->control == VzControlType::Label && !(control->style & SS_NOPREFIX)) {
            // Looks only forward and stops at the first control that accepts Tab, passing over
            // other statics on the way. A label with none after it gets no buddy and keeps the
            // text it already shows.
            for (size_t j = i + 1; j < children.size(); ++j) {
                QWidget* next = children[j]->widget;
                if (next && children[j]->kind == VzWndKind::Control && (next->focusPolicy() & Qt::TabFocus)) {
                    auto* label = static_cast<QLabel*>(widget);
                    label->setBuddy(next);
                    // QLabel treats '&' as a mnemonic only when it has a buddy, so the marked text
                    // is put back now that one is set.
                    label->setText(label->property("vzText").toString());
                    break;
                }
            }
        }
    }
    // A pass of its own, because fitting a control depends on the space its neighbours leave and
    // on the label texts settled above.
    for (VzWnd* control : children)
        FitControlText(control);
}

// The control must have its widget, which is used without a test. The marked text is stored first,
// so that the property stays the full text whichever form is displayed.
void SetStaticText(VzWnd* control, const QString& text) {
    QWidget* widget = control->widget;
    widget->setProperty("vzText", text);
    if (control->control == VzControlType::Label) {
        auto* label = static_cast<QLabel*>(widget);
        // "&Name" is passed on whole to a label with a buddy, where the toolkit underlines the N;
        // whole under SS_NOPREFIX, where '&' is an ordinary character; and as "Name" for a label
        // without a buddy, which would otherwise show the mark.
        const bool mnemonic = label->buddy() != nullptr && !(control->style & SS_NOPREFIX);
        label->setText(mnemonic ? text : (control->style & SS_NOPREFIX) ? text : WithoutMnemonics(text));
        // The new text may be longer than the one the label was last fitted to.
        FitControlText(control);
    } else if (control->control == VzControlType::GroupBox) {
        // QGroupBox handles the '&' marks in its title itself.
        static_cast<QGroupBox*>(widget)->setTitle(text);
    } else {
        // A frame or an owner-drawn area has no text setter to call, so the stored property is all
        // that changes and a repaint is requested.
        widget->update();
    }
}
