/*
 * Asks fontconfig for the installed fonts, either as a list of outline faces or as the closest
 * match for one name. Both ways start the library, obtain patterns and pass them to the same
 * reader, which copies the strings out so that a face outlives its pattern. The patterns, object
 * set and font set obtained here are destroyed before the functions return.
 */
#include "fonts/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/utf_convert.h"

namespace {

std::u16string PatternText(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    // Position 0 takes the first value, as a pattern can hold several names for one face. The
    // string belongs to the pattern and must not be freed.
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return FromUtf8(reinterpret_cast<const char*>(value));
}

// Reads one face of a listed or matched pattern; false without a file.
bool ReadFace(FcPattern* pattern, SystemFontFace& out) {
    FcChar8* file = nullptr;
    // The file is checked before anything is written, so a failed read leaves out as it was.
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file)
        return false;
    out.path = reinterpret_cast<const char*>(file);
    out.family = PatternText(pattern, FC_FAMILY);
    out.style = PatternText(pattern, FC_STYLE);
    int value = 0;
    // The variable is reused by the next two reads; testing each result first keeps a left-over
    // number from being taken for a missing property.
    out.index = FcPatternGetInteger(pattern, FC_INDEX, 0, &value) == FcResultMatch ? value : 0;
    // Weights above bold count as bold, and any slant but roman, oblique included, counts as
    // italic.
    out.bold = FcPatternGetInteger(pattern, FC_WEIGHT, 0, &value) == FcResultMatch && value >= FC_WEIGHT_BOLD;
    out.italic = FcPatternGetInteger(pattern, FC_SLANT, 0, &value) == FcResultMatch && value != FC_SLANT_ROMAN;
    return true;
}

// Scalable outline formats FreeType reads for the engine.
bool IsOutlineFormat(FcPattern* pattern) {
    FcBool outline = FcFalse;
    if (FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
        return false;
    FcChar8* format = nullptr;
    if (FcPatternGetString(pattern, FC_FONTFORMAT, 0, &format) != FcResultMatch || !format)
        return false;
    const char* f = reinterpret_cast<const char*>(format);
    return std::strcmp(f, "TrueType") == 0 || std::strcmp(f, "CFF") == 0;
}

}  // namespace

std::vector<SystemFontFace> ListSystemFonts() {
    std::vector<SystemFontFace> faces;
    if (!FcInit())
        return faces;
    FcPattern* pattern = FcPatternCreate();
    // Listed patterns carry only the properties named here, so whatever ReadFace and
    // IsOutlineFormat read has to be in this set. Without FC_OUTLINE, for example, every face
    // would be dropped.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_OUTLINE,
                                            FC_FONTFORMAT, nullptr);
    FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            SystemFontFace face;
            if (IsOutlineFormat(set->fonts[i]) && ReadFace(set->fonts[i], face))
                faces.push_back(std::move(face));
        }
        FcFontSetDestroy(set);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    // The configuration lists in no particular order; regular faces first within a family, then by file.
    std::stable_sort(faces.begin(), faces.end(), [](const SystemFontFace& a, const SystemFontFace& b) {
        if (a.family != b.family)
            return a.family < b.family;
        if (a.bold != b.bold || a.italic != b.italic)
            return (a.bold + a.italic) < (b.bold + b.italic);
        if (a.path != b.path)
            return a.path < b.path;
        return a.index < b.index;
    });
    return faces;
}

bool MatchSystemFont(std::u16string_view faceName, bool bold, bool italic, SystemFontFace& out) {
    if (!FcInit())
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    const std::string family = ToUtf8(faceName);
    // An empty name adds no family, which leaves the choice to the configuration's defaults.
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configuration's substitutions and then the defaults must be applied before matching,
    // because FcFontMatch expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool ok = false;
    if (match) {
        // Matching ranks faces by closeness instead of filtering them, so bold and italic in the
        // result tell what was found, not what was asked.
        ok = result == FcResultMatch && ReadFace(match, out);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return ok;
}
