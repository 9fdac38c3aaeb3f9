#pragma once

// The clip rectangles of a block seen as a numbered list. The block's own operations (FirstClipRect,
// FindClipRect, MaxClipRectNumber, RemoveClipRect, DeleteAllClipRects, ClipRectToPolylines) are declared in
// block.h; this header adds the walk to the next one.

class CQyObject;
class VzDbClipRect;

// The next live clip rectangle after the given one in its block's list, or null (also when the argument is
// not a clip rectangle in a block).
VzDbClipRect* NextClipRect(const CQyObject* clipRect);
