#pragma once

#include <string>
#include <vector>

#include "platform/win_defs.h"

class VzBitmap;

// A popup menu item; a separator ignores the other fields; an item with a submenu opens it.
struct VzMenuItem {
    int id = 0;
    std::u16string text;  // '&' marks the mnemonic; a tab separates the shortcut text shown at the right
    bool separator = false;
    bool checked = false;
    bool disabled = false;
    std::vector<VzMenuItem> submenu{};  // {}: an item written {id, text} is whole for GCC's -Wextra too
};

// Shows the menu with its top-left at the screen point and waits for the choice: returns the chosen item's
// id, 0 when the menu was dismissed (or cannot be shown). `owner` (may be null) is the window the menu
// belongs to.
int TrackPopupMenu(const std::vector<VzMenuItem>& items, int screenX, int screenY, HWND owner);
// The picture of the popup menu as it would show, drawn without showing it (also without a display): for
// looking at menus in tests and help pages. False, with the picture left as it was, for an empty menu.
bool GrabPopupMenu(const std::vector<VzMenuItem>& items, VzBitmap& picture);
