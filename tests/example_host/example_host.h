#pragma once

#include <string>

#include "api/vizenta.h"

// The example host's steps: each prints its outcome; a failed step ends the program.
void Step(const char* what, bool ok);
// a and b equal to about 1e-9 relative.
bool Near(double a, double b);
std::u16string Str(const char16_t* p);

// Shows the drawing in a view window inside a widget of the host's own, sizes, zooms and pans it through
// the exports and through a wheel turn, and closes it. With VZ_SCREENSHOT_DIR set, the host's widget is
// saved there as example_host_view.png.
void ShowDrawingInAView(HANDLE drawing);
