#include "platform/tooltip.h"

#include <QToolTip>
#include <QWidget>

#include "platform/gui_app.h"
#include "platform/window_impl.h"

namespace {

// What was shown last; the toolkit fades a hidden tooltip out over a moment, during which it is no longer
// shown as far as its callers are concerned.
std::u16string g_shownText;

}  // namespace

bool ShowToolTip(HWND window, std::u16string_view text, VzPoint screenPoint) {
    if (text.empty() || !GuiApplicationExists() || !IsWindow(window))
        return false;
    QWidget* widget = WidgetFromHandle(window);
    if (!widget)
        return false;
    const QString qtext = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    QToolTip::showText(QPoint(screenPoint.x, screenPoint.y), qtext, widget);
    g_shownText.assign(text);
    return true;
}

void HideToolTip() {
    g_shownText.clear();
    if (GuiApplicationExists())
        QToolTip::hideText();
}

std::u16string ShownToolTipText() {
    if (g_shownText.empty() || !GuiApplicationExists() || !QToolTip::isVisible())
        return {};
    return g_shownText;
}
