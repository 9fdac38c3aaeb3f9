#pragma once

#include <cstdint>

class CQyList;
class CItemPline;

// Appends the contour line (taking it over) to the list, as it is when it has at most `limit` vertices, else
// as consecutive open pieces of at most `limit` vertices (at least 2) that share their end vertices: the
// surface's record holds no longer line. A closed line is opened at its first vertex first.
void TinAppendIsolineInPieces(CQyList& list, CItemPline* line, uint64_t limit);
