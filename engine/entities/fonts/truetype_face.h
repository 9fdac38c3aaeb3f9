#pragma once

// The FreeType objects of an open system face. Only the font library's own sources include this header.
#include <ft2build.h>
#include FT_FREETYPE_H

struct TrueTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    double toCell = 1.0;        // font units to the units of a 10000-high cell
    bool synthBold = false;
    bool synthItalic = false;

    ~TrueTypeFace() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};
