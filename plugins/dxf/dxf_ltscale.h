#pragma once

#include <string_view>

// The linetype scales of DXF files against those the engine holds (0.001 to 1000): a file's scale beyond
// them is held at the nearest bound. The drawing's own scale ($LTSCALE) beyond them is remembered, for the
// drawing that read it, as long as the program runs: an export of that drawing writes the file's value
// back as long as the drawing holds the bound it was given, its entities' scales (group 48) written against
// it so that readers draw them as the engine does.

// The scale the engine holds for `scale`: the scale itself, or the nearest bound.
double HeldLtScale(double scale);

// Remembers the file's $LTSCALE for the drawing of identifier `drawingId` (its VZ_PROP_DRW_UID) when the
// engine had to bound it (a finite positive value); forgets any earlier one for that drawing otherwise.
void RememberFileLtScale(std::u16string_view drawingId, double fileScale);

// The scale an export writes as the file's for the drawing holding `drawingScale`: the file's remembered
// for it when the drawing still holds the bound it was given, else `drawingScale`.
double FileLtScale(std::u16string_view drawingId, double drawingScale);
