#pragma once

// The pieces a trim or an extend makes: which lengths make a piece at all, and the polyline pieces cut out
// of a point list.

#include <memory>
#include <vector>

#include "editing/cut_records.h"

class CGePolyline;
class VzReplaceEdit;

// Places the records along the point list (distances computed): each one's distance from the list's start
// to its nearest point on the list, the first segment taking a tie, as CGePolyline::DistToPoint measures it.
// The records lie on the list, so only segments whose extent holds them are looked at: one pass over the
// list with the records ordered along one axis, not a pass per record.
void PlaceAlongPath(const CGePolyline& path, std::vector<VzCutRecord>& records);

// Whether a piece of that length is worth making: shorter ones (a cut at an entity's own end, two cuts at
// one place) are no piece at all.
bool IsPieceLongEnough(double length);

// The part of the point list (distances computed, a closed one with its first point repeated at the end)
// that the range keeps, its ends on the records' points; null when it would be shorter than a piece.
std::unique_ptr<CGePolyline> PathPiece(const CGePolyline& path, const VzKeptRange& range);

// A new open polyline piece of the edit through the points (straight segments, no widths), every vertex at
// the elevation; false when the block refused it.
bool AddPolylinePiece(VzReplaceEdit& edit, const CGePolyline& points, double elevation);
