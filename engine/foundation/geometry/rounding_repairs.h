#pragma once

#include <vector>

#include "foundation/geometry/ge_point.h"

// Where many loops meet, a file that rounds its points leaves each loop's side of the meeting its own way: the
// tips of a fan of wedges a little apart, the sides of squares nested at a shared corner a hair off the axes
// they lie along. The sides of such loops cross one another near the meeting, each pair once, a number that
// grows with the square of the loops. Both repairs below move a point by a millionth of the shortest side
// meeting there at the most, and keep points that were equal equal, whichever loops they belong to.

// Vertices of three loops or more that a program wrote a little apart (the tips of a fan of wedges, the corner
// tiles share) made one: within a millionth of the sides that meet at each where a hundred loops meet or more,
// within a hundred-millionth for each loop where fewer do (three loops of an exact file meet so only where their
// points are nearly equal). The point whose sides are the longest is taken first and the others move onto it,
// each by no more than its own reach (so a point of a finer detail, or of a chain of points each near the next,
// stays). The points are looked for in grids of cells as large as their reach, one grid for each power of two.
void GeJoinSharedPoints(std::vector<std::vector<CGePoint>>& loops);

// Sides that a program wrote a hair off the x or the y axis (the sides of squares nested at a shared corner,
// each rounded its own way), made to lie along it: the ends of a side that differ along the axis by no more than
// a millionth of the shortest side meeting at one of them fall in one class, through the sides of all loops;
// in each class the place the most vertices stand at (the corner such sides leave) stays, the others within
// their own reach of it come onto it, and the rest are made one among themselves (GeSnapValues). Left so, such
// sides lying along one another would cross one another over and over. Points equal before are equal after,
// whichever loops they belong to, and none moves by more than its reach.
void GeStraightenSides(std::vector<std::vector<CGePoint>>& loops);
