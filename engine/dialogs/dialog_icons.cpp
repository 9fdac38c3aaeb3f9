/*
 * Keeps one icon slot per dialog icon size for the dialogs to show and the host to set or read
 * back. Access goes through IconSlot, which puts the engine's own icon into a slot on first use.
 * Changes go through ReplaceIcon, which destroys the old icon only when it was loaded from a file
 * here.
 */
#include "dialogs/dialog_icons.h"

namespace {

struct DialogIcon {
    void* handle = nullptr;
    bool owned = false;  // loaded from a file here, freed when replaced
    bool engineDefault = true;  // the engine's own icon, made when first asked for
};

DialogIcon g_dialogIcons[2];

DialogIcon& IconSlot(VzDialogIconSize size) {
    DialogIcon& slot = g_dialogIcons[size == VzDialogIconSize::Big ? 1 : 0];
    if (slot.engineDefault) {
        // Cleared for good, so that a slot the host sets to null later stays null.
        slot.engineDefault = false;
        slot.handle = const_cast<VzIcon*>(size == VzDialogIconSize::Big ? LoadEngineIcon(102, 32) : LoadEngineIcon(101, 16));
        slot.owned = false;
    }
    return slot;
}

void ReplaceIcon(DialogIcon& slot, void* handle, bool owned) {
    // A host may read back a file's icon and set the same handle again; destroying it then would
    // leave a dead handle in the slot.
    if (slot.owned && slot.handle && slot.handle != handle)
        DestroyIcon(static_cast<HICON>(slot.handle));
    slot.handle = handle;
    slot.owned = owned;
}

}  // namespace

void* DialogIconHandle(VzDialogIconSize size) { return IconSlot(size).handle; }

HICON DialogIconForWindow(VzDialogIconSize size) {
    HICON icon = static_cast<HICON>(IconSlot(size).handle);
    return icon && IsIcon(icon) ? icon : nullptr;
}

void SetDialogIconHandle(VzDialogIconSize size, void* icon) { ReplaceIcon(IconSlot(size), icon, false); }

bool SetDialogIconFile(VzDialogIconSize size, std::u16string_view path) {
    if (path.empty()) {
        ReplaceIcon(IconSlot(size), nullptr, false);
        return true;
    }
    HICON icon = LoadIconFile(path, kDialogIconPixels[size == VzDialogIconSize::Big ? 1 : 0]);
    if (!icon)
        return false;
    ReplaceIcon(IconSlot(size), const_cast<VzIcon*>(icon), true);
    return true;
}

void ResetDialogIcons() {
    for (VzDialogIconSize size : {VzDialogIconSize::Small, VzDialogIconSize::Big}) {
        ReplaceIcon(IconSlot(size), nullptr, false);
        // Set last, because IconSlot itself clears the flag.
        IconSlot(size).engineDefault = true;
    }
}
