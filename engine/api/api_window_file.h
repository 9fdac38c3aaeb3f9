#pragma once

// The drawing file commands of a view, run by id through vzWndExeCommand.

#include <cstdint>
#include <vector>

class VzDrawing;
class VzWindow;

// Ids 1 (save), 2 (save as), 5 (new), 6 (open), 7 (open recent), 8 (insert), 502 (layer-order window).
bool IsViewFileCommand(int id);
// Ends a running command of the view as cancelled, then runs the file command on the view's drawing:
// 0 without a drawing; else the command's result (the save's 1 or 0, with its error code and messages).
int RunViewFileCommand(VzWindow& view, int id);
// The BMP file image of 300 x 225 pixels a drawing file stores as its preview: what the view shows of the
// drawing. Empty (the file then stores none) when the view shows another drawing or cannot render.
std::vector<uint8_t> ViewFilePreview(VzWindow& view, const VzDrawing* drawing);
