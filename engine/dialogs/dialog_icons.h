#pragma once

// The icons on the title bars of the engine's dialogs. The host sets them through the global properties 20
// (small) and 21 (big): an icon handle of the platform layer, or the path of an icon file, loaded at 16 x 16
// or 32 x 32 pixels. Both start as the engine's own icons (101 at 16 x 16, 102 at 32 x 32).

#include <string_view>

#include "platform/window.h"

enum class VzDialogIconSize { Small, Big };

// Pixels of each size.
inline constexpr int kDialogIconPixels[2] = {16, 32};

// The handle as the host reads it back (the one it set, or the icon loaded from its file); null when none.
void* DialogIconHandle(VzDialogIconSize size);
// The icon to show: the handle when it is a live icon of the platform layer, else null.
HICON DialogIconForWindow(VzDialogIconSize size);
// A handle from the host (null clears). The engine does not own it.
void SetDialogIconHandle(VzDialogIconSize size, void* icon);
// Loads the icon file at the size's pixels; an empty path clears the icon. False, and the icon as it was,
// when the file cannot be loaded.
bool SetDialogIconFile(VzDialogIconSize size, std::u16string_view path);
// Both icons back to the engine's own; icons loaded from files are freed.
void ResetDialogIcons();
