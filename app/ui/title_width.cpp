#include "ui/title_width.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStyle>
#include <QWidget>

#include <algorithm>

int LargeurTitre(const QWidget& window, const QString& title) {
    QFont police = window.font();
    police.setBold(true);
    // The icon at the left, the buttons (close, and the others some frames add) at the right, each about
    // as wide as the bar is high.
    const int bouton = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 24);
    return QFontMetrics(police).horizontalAdvance(title) + 4 * bouton;
}
