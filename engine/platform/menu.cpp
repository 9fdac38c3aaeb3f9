// Popup menus: shown at a screen point, answering the chosen item's id.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>

#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/menu.h"
#include "platform/modal_script.h"
#include "platform/window_impl.h"

namespace {

// Recurses into submenus, so nesting can be as deep as the items are. TrackPopupMenu and
// GrabPopupMenu both build through here, which keeps the picture the same as the menu shown.
void AddItems(QMenu* menu, const std::vector<VzMenuItem>& items) {
    for (const VzMenuItem& item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        // An item with a submenu only opens it: its id and check mark are not used, and a disabled
        // one cannot be opened.
        if (!item.submenu.empty()) {
            QMenu* sub = menu->addMenu(ToQt(item.text));
            sub->setEnabled(!item.disabled);
            AddItems(sub, item.submenu);
            continue;
        }
        QAction* action = menu->addAction(ToQt(item.text));
        action->setData(item.id);
        action->setEnabled(!item.disabled);
        // Only a checked item becomes checkable; the others stay plain commands.
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

}  // namespace

int TrackPopupMenu(const std::vector<VzMenuItem>& items, int screenX, int screenY, HWND owner) {
    if (items.empty() || !EnsureGuiApplication())
        return 0;
    VzModal modal;
    modal.kind = VzModalKind::PopupMenu;
    modal.menu = &items;
    modal.window = WndFromHandle(owner) ? owner : nullptr;
    // Asked before any QMenu is made, so an answer given here shows nothing.
    if (const std::optional<intptr_t> answer = AnswerWithoutUser(modal))
        return static_cast<int>(*answer);
    QMenu menu(WidgetFromHandle(owner));
    AddItems(&menu, items);
    const QAction* chosen = menu.exec(QPoint(screenX, screenY));
    // The choice may come from a submenu; its id travels in the action's data. An item with id 0
    // reads the same as a dismissed menu.
    return chosen ? chosen->data().toInt() : 0;
}

bool GrabPopupMenu(const std::vector<VzMenuItem>& items, VzBitmap& picture) {
    if (items.empty() || !EnsureGuiApplication())
        return false;
    QMenu menu;
    AddItems(&menu, items);
    menu.adjustSize();
    const QImage image = menu.grab().toImage();
    if (image.isNull())
        return false;
    BitmapOfImage(image, picture);
    return true;
}
