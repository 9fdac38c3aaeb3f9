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
    // The icon at the left, the buttons at the right (close, and the two others most frames add), each
    // about as wide as the bar is high, and the frame's spacing around them and the title: five buttons'
    // width in all (a frame that draws its title larger than the window's font still shows it whole).
    const int bouton = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 24);
    return QFontMetrics(police).horizontalAdvance(title) + 5 * bouton;
}
