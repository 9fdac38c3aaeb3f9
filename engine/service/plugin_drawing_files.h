#pragma once

// Reading and writing drawings of other formats through the plug-ins: the file's extension (lower case,
// at most 5 characters) chooses the first enabled reader or writer declaring it, and only that one is
// asked.

// Puts the plug-in reader and writer in the drawings' hooks (DrawingPluginServices).
void RegisterDrawingPlugins();
