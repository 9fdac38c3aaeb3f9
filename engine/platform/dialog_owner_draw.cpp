// Owner drawing: controls whose picture the parent's procedure draws (WM_DRAWITEM) into a back buffer of the
// control, which the control then shows. Owner-drawn statics ask for their whole area; owner-drawn list boxes
// ask entry by entry.

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <algorithm>

#include "platform/dialog_impl.h"
#include "platform/window_impl.h"

namespace {

// Asks the control's parent to draw `item` into the control's back buffer through a surface clipped to
// `clip`. False when the control went away meanwhile.
bool AskParentToDraw(VzWnd* control, VzDrawItem& item, const VzRect& clip) {
    VzWnd* parent = control->parent;
    if (!parent)
        return true;
    const VzWndRef ref(control);
    VzDC dc(control->buffer);
    dc.SelectClipRect(&clip);
    item.ctlId = control->id;
    item.item = control;
    item.dc = &dc;
    DispatchMessage(parent, WM_DRAWITEM, static_cast<uintptr_t>(control->id), reinterpret_cast<intptr_t>(&item));
    return ref.Get() != nullptr;
}

void SizeBuffer(VzBitmap& buffer, const QSize& size) {
    if (buffer.Width() != size.width() || buffer.Height() != size.height())
        buffer.Reset(size.width(), size.height());
}

// An owner-drawn static: each paint asks for the whole area on the button-face colour.
class OwnerDrawStatic : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        VzWnd* control = WndOwningWidget(this);
        if (!control || width() <= 0 || height() <= 0)
            return;
        SizeBuffer(control->buffer, size());
        control->buffer.Fill(VzBitmap::FromColor(GetSysColor(COLOR_BTNFACE)));
        VzDrawItem item;
        item.ctlType = ODT_STATIC;
        item.rect = VzRect{0, 0, width(), height()};
        item.state = (isEnabled() ? 0 : ODS_DISABLED) | (hasFocus() ? ODS_FOCUS : 0);
        if (!AskParentToDraw(control, item, item.rect))
            return;
        QPainter painter(this);
        painter.drawImage(0, 0, ImageOfBitmap(control->buffer, true));
    }
};

// The entries of an owner-drawn list box. The list keeps its texts, item data, selection, keys and scrolling;
// each entry the list paints is drawn by the parent into the back buffer, which covers the whole control,
// and copied from there.
class OwnerListDelegate : public QAbstractItemDelegate {
public:
    OwnerListDelegate(VzWnd* control, QListWidget* list, int height)
        : QAbstractItemDelegate(list), control_(control), list_(list), height_(height) {}

    int Height() const { return height_; }
    void SetHeight(int height) {
        height_ = height;
        // The list measures its entries once when they are all alike: a new height makes it measure again.
        list_->setUniformItemSizes(false);
        list_->setUniformItemSizes(true);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(std::max(list_->viewport()->width(), 1), height_);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        VzWnd* control = control_.Get();
        QWidget* viewport = list_->viewport();
        const QRect visible = option.rect.intersected(viewport->rect());  // in the viewport's pixels
        if (!control || visible.isEmpty())
            return;
        // The procedure draws in the list's client pixels, which include its frame; the entries lie in the
        // viewport inside the frame.
        const QPoint offset = viewport->pos();
        VzBitmap& buffer = control->buffer;
        SizeBuffer(buffer, list_->size());
        const VzRect clip = VzRectOf(visible.translated(offset));
        VzDC(buffer).FillSolidRect(clip, GetSysColor(COLOR_WINDOW));
        VzDrawItem item;
        item.ctlType = ODT_LISTBOX;
        item.itemId = index.row();
        item.itemData = static_cast<intptr_t>(index.data(Qt::UserRole).toLongLong());
        item.itemAction = ODA_DRAWENTIRE;
        item.rect = VzRectOf(option.rect.translated(offset));
        item.state = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                     ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0) |
                     ((option.state & QStyle::State_Enabled) ? 0 : ODS_DISABLED);
        if (!AskParentToDraw(control, item, clip))
            return;
        painter->drawImage(visible, ImageOfBitmap(control->buffer, true), visible.translated(offset));
    }

private:
    VzWndRef control_;
    QListWidget* list_;
    int height_;
};

OwnerListDelegate* OwnerDelegateOf(QListWidget* list) {
    return list ? dynamic_cast<OwnerListDelegate*>(list->itemDelegate()) : nullptr;
}

}  // namespace

QWidget* MakeOwnerDrawStatic(QWidget* parent) {
    return new OwnerDrawStatic(parent);
}

void MakeListOwnerDrawn(VzWnd* control, QListWidget* list) {
    VzMeasureItem measure;
    measure.ctlId = control->id;
    measure.itemWidth = list->viewport()->width();
    measure.itemHeight = QFontMetrics(list->font()).height() + 2;
    if (control->parent)
        DispatchMessage(control->parent, WM_MEASUREITEM, static_cast<uintptr_t>(control->id),
                        reinterpret_cast<intptr_t>(&measure));
    list->setItemDelegate(new OwnerListDelegate(control, list, std::clamp(measure.itemHeight, 1, 255)));
}

int OwnerListItemHeight(QListWidget* list) {
    const OwnerListDelegate* delegate = OwnerDelegateOf(list);
    return delegate ? delegate->Height() : -1;
}

bool SetOwnerListItemHeight(QListWidget* list, int height) {
    OwnerListDelegate* delegate = OwnerDelegateOf(list);
    if (!delegate || height < 1 || height > 255)
        return false;
    delegate->SetHeight(height);
    return true;
}
