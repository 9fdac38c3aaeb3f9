#pragma once

// Pictures of windows for people to look at: saved into the folder named by VZ_SCREENSHOT_DIR when it is
// set, nothing otherwise.

#include <string>

#include "platform/win_defs.h"

// Saves <VZ_SCREENSHOT_DIR>/<name>.png; true when saved, false when the variable is unset or saving failed.
bool SaveScreenshot(HWND window, const std::string& name);
