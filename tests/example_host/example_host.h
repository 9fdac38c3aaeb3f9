#pragma once

#include <string>

class QWidget;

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

// The host's own command, a polyline drawn by clicks (host_polyline.cpp): Register sets the event procedures
// that add it to every new view and start it with F2; HostCommandAdded tells whether a view took it.
void RegisterHostCommands();
void UnregisterHostCommands();
bool HostCommandAdded();
// Draws polylines with the command as a user would (F2, clicks, Enter, right click, Esc) and checks what
// the drawing got. With VZ_SCREENSHOT_DIR set, the view with the polyline being drawn is saved there as
// example_host_polyline.png.
void DrawPolylineByClicks(QWidget& host, HANDLE view, HANDLE drawing);
