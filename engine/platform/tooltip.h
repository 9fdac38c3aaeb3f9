#pragma once

// The application's one tooltip: a small pop-up text near the pointer, as controls show for the part under
// the mouse. Showing it again moves it and replaces its text.

#include <string>
#include <string_view>

#include "platform/dc.h"
#include "platform/win_defs.h"

// Shows `text` with its top-left corner at a screen point, for the engine window `window` (it hides with the
// window). False for a stale window, an empty text or no application.
bool ShowToolTip(HWND window, std::u16string_view text, VzPoint screenPoint);
// Hides the tooltip when it shows.
void HideToolTip();
// The text the tooltip shows now; empty when hidden.
std::u16string ShownToolTipText();

// The text a control shows as its tooltip while the mouse rests over it (empty: none). False for a stale
// handle.
bool SetControlToolTip(HWND control, std::u16string_view text);
// The tooltip text of a control; empty for none or a stale handle.
std::u16string ControlToolTip(HWND control);
