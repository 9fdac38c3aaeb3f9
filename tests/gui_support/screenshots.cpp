/*
 * Joins the environment's folder and a name into the path given to SaveWindowImage.
 */
#include "gui_support/screenshots.h"

#include <cstdlib>

#include "foundation/utf_convert.h"
#include "platform/window.h"

bool SaveScreenshot(HWND window, const std::string& name) {
    const char* folder = std::getenv("VZ_SCREENSHOT_DIR");
    // Empty counts as unset; otherwise "a" would become "/a.png", at the root.
    if (!folder || !*folder)
        return false;
    return SaveWindowImage(window, FromUtf8(std::string(folder) + "/" + name + ".png"));
}
