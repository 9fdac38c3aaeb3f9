// The object-snap menu of Shift with the right button: during an interactive operation its choice is a
// one-shot override for the next snapped point, otherwise it edits the object-snap settings.

#include <cstdint>
#include <string_view>
#include <vector>

#include "database/block.h"
#include "database/drawing_aids.h"
#include "entities/layout/active_viewport.h"
#include "foundation/lang_table.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

// Builds the object-snap popup from a table and applies the choice to the settings OsnapSettings
// returns. ShowSnapMenu fills the items, waits for the choice and turns its id back into a mode
// bit with BitOfItem. SnapMenuInteractive decides whether that bit becomes an override or switches
// a stored mode.
struct SnapMenuItem {
    int id;
    const char16_t* key;
    int32_t bit;
};

// The kinds in menu order; a zero id is a separator.
constexpr SnapMenuItem kSnapItems[] = {
    {1102, u"SNAP_MENU_ENDPOINT", kVzOsnapEnd},   {1103, u"SNAP_MENU_MIDPOINT", kVzOsnapMid},
    {1107, u"SNAP_MENU_INTERSEC", kVzOsnapInter}, {0, nullptr, 0},
    {1104, u"SNAP_MENU_CENTER", kVzOsnapCenter},  {1105, u"SNAP_MENU_QUADRANT", kVzOsnapQuad},
    {1109, u"SNAP_MENU_TANGENT", kVzOsnapTang},   {0, nullptr, 0},
    {1108, u"SNAP_MENU_PERPEND", kVzOsnapPerp},   {1101, u"SNAP_MENU_NODE", kVzOsnapNode},
    {1110, u"SNAP_MENU_INSERT", kVzOsnapIns},     {1106, u"SNAP_MENU_NEAR", kVzOsnapNear},
};
// Item ids must differ from one another and from 0, which marks a separator in the table.
constexpr int kOsnapOnItem = 1;
constexpr int kNoneItem = 1100;

// Returns 0 for an id outside the table, so the caller changes nothing for it.
int32_t BitOfItem(int id) {
    for (const SnapMenuItem& item : kSnapItems)
        if (item.id != 0 && item.id == id)
            return item.bit;
    return 0;
}

VzMenuItem Separator() {
    VzMenuItem item;
    item.separator = true;
    return item;
}


}  // namespace

bool VzWindow::SnapMenuInteractive() {
    if (CommandRunning() || gripDrag_)
        return true;
    VzDbBlock* block = LiveBlock();
    return block && GetDraggedEntry(block) != nullptr;
}

bool VzWindow::ShowSnapMenu(int32_t x, int32_t y) {
    VzOsnapPrm& osnap = OsnapSettings();
    const bool wasOn = osnap.on != 0;
    const bool editing = CommandRunning() || gripDrag_;
    std::vector<VzMenuItem> items;
    if (!SnapMenuInteractive()) {
        VzMenuItem on;
        on.id = kOsnapOnItem;
        on.text = EngineText(u"DG_OSNAP_ON");
        on.checked = wasOn;
        items.push_back(on);
        items.push_back(Separator());
        // Snap on for the marks, so that they show the mode bits; put back once the menu is built.
        if (!wasOn)
            osnap.SetOn(true);
    }
    for (const SnapMenuItem& kind : kSnapItems) {
        if (kind.id == 0) {
            items.push_back(Separator());
            continue;
        }
        VzMenuItem item;
        item.id = kind.id;
        item.text = EngineText(kind.key);
        item.checked = osnap.IsModeActive(kind.bit);
        items.push_back(item);
    }
    if (!editing) {
        // Put back before the menu opens, because the On item below toggles whatever osnap.on
        // holds at that time.
        if ((osnap.on != 0) != wasOn)
            osnap.SetOn(wasOn);
    } else {
        VzMenuItem none;
        none.id = kNoneItem;
        none.text = EngineText(u"SNAP_MENU_NONE");
        items.push_back(none);
    }

    VzPoint at{x, y};
    // The popup wants screen coordinates, while x and y are relative to the client area.
    if (window_)
        ClientToScreen(window_, &at);
    const int choice = TrackPopupMenu(items, at.x, at.y, window_);

    // Asked again rather than remembered: the popup runs its own message loop, and the operation
    // may have ended meanwhile.
    if (SnapMenuInteractive()) {
        if (choice == kNoneItem)
            osnap.SetOverride(kVzOsnapNone);
        else if (const int32_t bit = BitOfItem(choice))
            osnap.SetOverride(bit);
    } else if (choice == kOsnapOnItem) {
        osnap.SetOn(osnap.on == 0);
    } else if (const int32_t bit = BitOfItem(choice)) {
        // Picking a kind that is in force removes it, picking another adds it. With snap on for
        // End and Mid and no override, Mid gives wanted = false and its bit is cleared. While an
        // override is set, the comparison is with the override instead of the mode bits.
        bool wanted = true;
        if (osnap.override_ != 0)
            wanted = osnap.override_ != bit;
        else if (osnap.on && (osnap.modes & bit))
            wanted = false;
        if (((osnap.modes & bit) != 0) != wanted)
            osnap.SetMode(bit, wanted);
    }
    Redraw();
    return true;
}
