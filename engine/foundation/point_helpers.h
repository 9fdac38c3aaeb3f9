#pragma once

#include "foundation/geometry/ge_point.h"

// Small point and rectangle helpers that the drawing database and the rubber-sheet grid share.

// True when |a.x - b.x| <= tolerance and |a.y - b.y| <= tolerance (a square window). A negative or NaN
// tolerance matches nothing.
bool PointsEqualTol(const CGePoint& a, const CGePoint& b, double tolerance);

// Stores the rectangle spanned by the corners (x1, y1) and (x2, y2), given in any order, as xmin, ymin,
// xmax, ymax (the box reading of CGeLine).
void SetRectCorners(CGeLine& rect, double x1, double y1, double x2, double y2);

// Frees an array of grid cells made with new[] (the array keeps its element count) after every cell's
// destructor has deleted the items of its point list, and sets the pointer to null. A null array is left as
// it is.
template <class Cell>
void DeleteListArray(Cell*& cells)
{
    delete[] cells;
    cells = nullptr;
}
