#pragma once

// Hands a local file to the desktop's own viewer for its type (the browser for an HTML page), as the
// desktop would on a double click. Nothing else is started: the desktop's URL opener decides the program.

#include <functional>
#include <string>
#include <string_view>

// Opens the existing local file, with `fragment` (the part after '#', may be empty) appended to its
// address. True when the desktop accepted the request.
bool OpenFileInDesktopViewer(std::u16string_view path, std::u16string_view fragment);

// For tests: while set, the request goes to `opener` (which receives the file URL) instead of the desktop.
// An empty function restores the desktop.
void SetDesktopViewerForTests(std::function<bool(const std::u16string& url)> opener);
