#pragma once

#include <string_view>

class VzDbBlock;
class VzDbEcw;
class VzDbCamera;

// Creators of the raster entities of this folder. Both are silent (no event, no undo record).

// An ECW image of the file appended to the block: the file is opened first, and the image is placed by its
// georeference. Null without the ECW library, when the library does not open the file or gives no file
// information (the view is closed again and nothing is added), or when the block refuses the entity.
VzDbEcw* AddEcwImage(VzDbBlock* block, std::u16string_view fileName);
// A camera view covering (x, y)-(x + width, y + height), recomputed. Null unless width and height are
// finite and above 0 and x, y are finite, or when the block refuses the entity.
VzDbCamera* AddCameraView(VzDbBlock* block, double x, double y, double width, double height);
