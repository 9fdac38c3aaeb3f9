#pragma once

// The clip-rectangle manager as the clip-rectangle command (CLRECT) opens it: the engine's "Clipping
// Rectangles" dialog is registered from the start; another runner (or none) may take its place. While no
// runner is registered the command places rectangles on screen without it.

#include <cstdint>

class VzCmdView;

// The manager's results the command tells apart.
inline constexpr int32_t kClipRectsAddOnScreen = 121;  // "Add OnScreen": place a rectangle on screen
inline constexpr int32_t kClipRectsOk = 126;
inline constexpr int32_t kClipRectsNoManager = 122;    // the command was asked not to open the manager

// Runs the manager modally over the view for the model space shown. `editMode` comes in as the view's
// clip-rectangle edit mode and goes out as the user left it in the manager (whatever the result). Returns
// the manager's result: kClipRectsAddOnScreen, kClipRectsOk, 2 (cancelled) or 16 (closed).
using VzClipRectsManagerRunner = int32_t (*)(VzCmdView& view, bool& editMode);

// Registers the runner (null: none).
void SetClipRectsManagerRunner(VzClipRectsManagerRunner runner);
// The registered runner, or null.
VzClipRectsManagerRunner ClipRectsManagerRunner();
// The engine's own manager (registered at the start).
VzClipRectsManagerRunner EngineClipRectsManagerRunner();
