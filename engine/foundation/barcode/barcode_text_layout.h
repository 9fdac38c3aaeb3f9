#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/ge_point.h"

// Where each character of a barcode's human-readable line stands. The characters are laid out at the
// origin first (each with its advance and the right end of its outlines); the layout then gives every
// character the point its origin moves to and the factor its x is scaled by before it is turned by the
// barcode's angle.
struct VzBarcodeGlyphPlace {
    CGePoint origin;
    double scaleX = 1.0;
};

// The anchors are the five points along the barcode's base line: for EAN 13 and EAN 8 the right end of the
// leading digit's place and the starts and ends of the two digit groups (CGeBarcode::GetEanTextAnchors laid
// off along the angle), for the other symbologies the start and end of the text line. EAN 13 takes exactly
// 13 characters (the first right of anchor 0, then two groups of six centred in equal cells from anchors 1
// and 3), EAN 8 exactly 8 (two groups of four); the others run from anchor 0 (alignment 0), centred between
// anchors 0 and 1 (1) or ending at anchor 1 (2). False, nothing placed, when an EAN text has another
// length or the line has no width.
bool LayoutBarcodeText(int64_t typeCode, const CGePoint anchors[5], double angle, int32_t align,
                       const std::vector<double>& advances, const std::vector<double>& rights,
                       std::vector<VzBarcodeGlyphPlace>& out);
