#pragma once

// The drawing file commands of a view, run by id through vzWndExeCommand.

class VzWindow;

// Ids 1 (save), 2 (save as), 5 (new), 6 (open), 7 (open recent), 8 (insert), 502 (layer-order window).
bool IsViewFileCommand(int id);
// Ends a running command of the view as cancelled, then runs the file command on the view's drawing:
// 0 without a drawing; else the command's result (the save's 1 or 0, with its error code and messages).
int RunViewFileCommand(VzWindow& view, int id);
