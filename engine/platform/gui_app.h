#pragma once

// The one Qt application of the process. The main program makes it before it loads the engine; a host
// without one (a plain C host, a test) gets one made here the first time it asks for a window, a dialog or
// a message box. Headless work (drawings, files, entities) never makes one.

// True when a widget application exists afterwards: the host's, or one made now. False when the process
// runs a Qt application that cannot show widgets (a core or GUI application made by the host), or when a
// widget application cannot be made here. A process without a display gets the offscreen platform.
bool EnsureGuiApplication();

// A widget application exists (without making one).
bool GuiApplicationExists();

// The application was made by the engine (not by its host).
bool EngineMadeGuiApplication();

// The toolkit's own dialogs (print, file) speak French: its French catalogue is installed, before such a
// dialog is made, when the toolkit does not translate yet (a host that installed it keeps its own).
void EnsureToolkitFrench();

// Handles the events already waiting (posted events, timers, paint) without user input, as long operations
// do to keep their windows painted. Nothing happens without an application or when called again from
// inside itself.
void ProcessPendingEvents();
