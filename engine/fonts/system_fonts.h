#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The system's installed fonts, as the font configuration library (fontconfig) lists and matches them.
// It stands for the list of installed fonts and the font folder of other systems: face names that drawings
// carry, such as "Arial", "Tahoma" or "MS Shell Dlg", resolve to the installed face the configuration
// picks (a metric-compatible one where it knows one).

struct SystemFontFace {
    std::u16string family;   // first family name
    std::u16string style;
    std::string path;        // the file, as the operating system names it
    int index = 0;           // face inside a collection file
    bool bold = false;
    bool italic = false;
};

// Every installed scalable TrueType or OpenType (CFF) face, in the configuration's order.
std::vector<SystemFontFace> ListSystemFonts();

// The installed face the configuration picks for a face name with the weight and slant asked; false when
// nothing can be matched (no font installed at all). Asks the configuration each time: fonts opening their
// faces go through FindSystemFace (font_face_cache.h), which remembers the answers.
bool MatchSystemFont(std::u16string_view faceName, bool bold, bool italic, SystemFontFace& out);
