// Texts that fit their controls. Templates are laid out for short English placeholders; the texts shown are
// often longer (translations). A control whose text would be cut first takes the free space beside it, then
// a narrower face, then a smaller size, so that the whole text shows.

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

#include "platform/dialog_impl.h"
#include "platform/window_impl.h"

namespace {

constexpr int kSmallestPixels = 8;

bool GrowsBeside(VzControlType type) {
    return type == VzControlType::Label || type == VzControlType::CheckBox || type == VzControlType::RadioButton;
}

// The text as the control shows it (mnemonic marks aside).
QString ShownText(VzWnd* control) {
    QWidget* widget = control->widget;
    if (control->control == VzControlType::Label) {
        auto* label = static_cast<QLabel*>(widget);
        return label->buddy() ? WithoutMnemonics(label->text()) : label->text();
    }
    return WithoutMnemonics(static_cast<QAbstractButton*>(widget)->text());
}

// The width of what surrounds the text of a check box or radio button (its indicator and spacing).
int ButtonDecoration(VzWnd* control) {
    QWidget* widget = control->widget;
    const int text = QFontMetrics(widget->font()).horizontalAdvance(ShownText(control));
    return std::max(widget->sizeHint().width() - text, 0);
}

// Whether the text shows whole with the font in the width.
bool Fits(VzWnd* control, const QFont& font, int width) {
    QWidget* widget = control->widget;
    const QFontMetrics metrics(font);
    const QString text = ShownText(control);
    switch (control->control) {
        case VzControlType::Label: {
            const auto* label = static_cast<QLabel*>(widget);
            const QRect needed = metrics.boundingRect(QRect(0, 0, width, 100000),
                                                      static_cast<int>(label->alignment()) | Qt::TextWordWrap, text);
            // A label shows at least one line, and as many more as its height holds.
            const int spacing = std::max(metrics.lineSpacing(), 1);
            const int lines = (needed.height() + spacing / 2) / spacing;
            const int room = std::max(1, (widget->height() + spacing / 2) / spacing);
            return needed.width() <= width && lines <= room;
        }
        case VzControlType::CheckBox:
        case VzControlType::RadioButton:
            return ButtonDecoration(control) + metrics.horizontalAdvance(text) <= width;
        case VzControlType::PushButton:
            return metrics.horizontalAdvance(text) + 6 <= width;
        default:
            return true;
    }
}

// The width the text needs on one line.
int OneLineWidth(VzWnd* control) {
    const QFontMetrics metrics(control->widget->font());
    int longest = 0;
    for (const QString& line : ShownText(control).split(u'\n'))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    return control->control == VzControlType::Label ? longest + 2 : longest + ButtonDecoration(control);
}

bool OverlapsVertically(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The room a control may take beside it: up to the nearest sibling on that side in its rows (group boxes
// and frames around it aside) or the parent's margin.
void FreeRoom(VzWnd* control, int margin, int* leftLimit, int* rightLimit) {
    QWidget* widget = control->widget;
    const QRect own = widget->geometry();
    *leftLimit = margin;
    *rightLimit = widget->parentWidget()->width() - margin;
    if (!control->parent)
        return;
    for (VzWnd* sibling : control->parent->children) {
        QWidget* other = sibling->widget;
        if (sibling == control || !other || other->isHidden() || sibling->kind != VzWndKind::Control)
            continue;
        const QRect rect = other->geometry();
        if (!OverlapsVertically(own, rect) || rect.contains(own))
            continue;
        if (rect.left() >= own.left() + 1 && rect.left() >= own.center().x())
            *rightLimit = std::min(*rightLimit, rect.left() - 2);
        else if (rect.right() <= own.right() - 1 && rect.right() <= own.center().x())
            *leftLimit = std::max(*leftLimit, rect.right() + 3);
    }
}

void GrowIntoFreeRoom(VzWnd* control, int margin) {
    QWidget* widget = control->widget;
    int leftLimit, rightLimit;
    FreeRoom(control, margin, &leftLimit, &rightLimit);
    QRect area = widget->geometry();
    const int needed = OneLineWidth(control);
    if (needed <= area.width())
        return;
    const Qt::Alignment align =
        control->control == VzControlType::Label ? static_cast<QLabel*>(widget)->alignment() : Qt::AlignLeft;
    if (align & Qt::AlignRight) {
        area.setLeft(std::max(leftLimit, std::min(area.left(), area.right() + 1 - needed)));
    } else if (align & Qt::AlignHCenter) {
        const int grow = needed - area.width();
        area.setLeft(std::max(leftLimit, area.left() - (grow + 1) / 2));
        area.setRight(std::min(rightLimit, std::max(area.right(), area.left() + needed - 1)));
    } else {
        area.setRight(std::min(rightLimit, std::max(area.right(), area.left() + needed - 1)));
    }
    if (area.width() > widget->width())
        widget->setGeometry(area);
}

// Narrower faces to try, the widget's own first.
QStringList NarrowerFaces(const QFont& font) {
    QStringList faces;
    for (const QString& narrow : {font.family() + QStringLiteral(" Narrow"), QStringLiteral("Liberation Sans Narrow"),
                                  QStringLiteral("DejaVu Sans Condensed")}) {
        if (!faces.contains(narrow) && QFontDatabase::hasFamily(narrow))
            faces << narrow;
    }
    return faces;
}

void ShrinkToFit(VzWnd* control) {
    QWidget* widget = control->widget;
    const int width = widget->width();
    const QFont base = widget->font();
    QList<QFont> candidates;
    for (const QString& face : NarrowerFaces(base)) {
        QFont narrow = base;
        narrow.setFamily(face);
        candidates << narrow;
    }
    QFont smaller = candidates.isEmpty() ? base : candidates.front();
    const int pixels = smaller.pixelSize() > 0 ? smaller.pixelSize() : QFontMetrics(smaller).height();
    for (int size = pixels - 1; size >= kSmallestPixels; --size) {
        smaller.setPixelSize(size);
        candidates << smaller;
    }
    for (const QFont& candidate : candidates) {
        if (Fits(control, candidate, width)) {
            widget->setFont(candidate);
            return;
        }
    }
    if (!candidates.isEmpty())
        widget->setFont(candidates.back());
}

}  // namespace

void FitControlText(VzWnd* control) {
    QWidget* widget = control->widget;
    if (!widget || !widget->parentWidget())
        return;
    const bool shrinks = GrowsBeside(control->control) || control->control == VzControlType::PushButton;
    if (!shrinks)
        return;
    // A font this fitting chose for an earlier text gives way to the parent's again.
    if (widget->property("vzFitted").toBool()) {
        widget->setFont(QFont());
        widget->setProperty("vzFitted", false);
    }
    if (Fits(control, widget->font(), widget->width()))
        return;
    const int margin = control->parent && control->parent->dialog ? control->parent->dialog->baseX : 6;
    if (GrowsBeside(control->control)) {
        GrowIntoFreeRoom(control, margin);
        if (Fits(control, widget->font(), widget->width()))
            return;
    }
    ShrinkToFit(control);
    widget->setProperty("vzFitted", true);
}
