#pragma once

// The view's dialogs of its drawing aids and options, run on the records the view works on: the grid (101),
// object snap (102), polar tracking (103), selection options (104), keyboard move (106), the line mesh
// box (204) and the magnifier parameters (73). Each returns true when its dialog ended with OK.

class VzCmdView;

bool RunGridDialogForView(VzCmdView& window);
bool RunOsnapDialogForView(VzCmdView& window);
bool RunPtrackDialogForView(VzCmdView& window);
bool RunSelectionOptionsForView(VzCmdView& window);
bool RunKeyboardMoveForView(VzCmdView& window);
bool RunMeshDialogForView(VzCmdView& window);
bool RunMagnifierDialogForView(VzCmdView& window);
