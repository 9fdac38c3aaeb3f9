#pragma once

// The FreeType objects of an open system face. Only the font library's own sources include this header.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>

// One opened face, shared by every font of the same file and face index (font_face_cache.h). It has a
// FreeType library of its own, so that opening and closing faces needs no lock beyond the face's. FreeType
// face objects are not safe for use from two threads at once: whoever loads glyphs, advances or character
// indices holds `use` while doing so.
struct SharedFontFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::mutex use;

    SharedFontFace() = default;
    SharedFontFace(const SharedFontFace&) = delete;
    SharedFontFace& operator=(const SharedFontFace&) = delete;
    ~SharedFontFace() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// A font's use of a shared face: the face and what this font makes of it.
struct TrueTypeFace {
    std::shared_ptr<SharedFontFace> shared;
    double toCell = 1.0;        // font units to the units of a 10000-high cell
    bool synthBold = false;
    bool synthItalic = false;
};
