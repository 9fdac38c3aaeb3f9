// The font substitution list and its file, the font map: one "font;replacement" line per substitution.
#include <string>

#include "fonts/font_registry.h"
#include "foundation/ansi_text.h"
#include "foundation/safe_file.h"
#include "foundation/text_case.h"
#include "foundation/text_file.h"
#include "foundation/utf_convert.h"

namespace {

// Longest name written, in bytes.
constexpr size_t kMaxFontMapNameBytes = 249;

// A name as UTF-8, cut to the byte limit without splitting a character.
std::string NameBytes(std::u16string_view name) {
    std::string bytes = ToUtf8(name);
    if (bytes.size() > kMaxFontMapNameBytes) {
        size_t cut = kMaxFontMapNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.resize(cut);
    }
    return bytes;
}

// A name the file can hold and give back: no line end, and for the font name no ';'.
bool FitsFile(std::u16string_view name, bool fontName) {
    for (char16_t c : name) {
        if (c == u'\n' || c == u'\r' || c == u'\0' || (fontName && c == u';'))
            return false;
    }
    return true;
}

}  // namespace

bool AddFontReplacement(VzFontRegistry& reg, std::u16string_view fontName, std::u16string_view replacement) {
    if (fontName.empty() || replacement.empty() || !FitsFile(fontName, true) || !FitsFile(replacement, false))
        return false;
    std::u16string kept;
    for (char16_t c : replacement) {
        if (c != u';')
            kept.push_back(c);  // the file keeps no ';' in a replacement
    }
    if (kept.empty())
        return false;
    reg.replacements.Append(new VzRepFont(fontName, kept));
    return true;
}

void ClearFontReplacements(VzFontRegistry& reg) { reg.replacements.Clear(); }

const VzRepFont* FindFontReplacement(const VzFontRegistry& reg, std::u16string_view fontName) {
    for (const CQyObject* item = reg.replacements.GetFirst(); item; item = item->GetNextItem()) {
        const auto* rep = static_cast<const VzRepFont*>(item);
        if (EqualsNoCase(rep->fontName, fontName))
            return rep;
    }
    return nullptr;
}

bool LoadFontMapFile(VzFontRegistry& reg, std::u16string_view path) {
    reg.replacements.Clear();
    reg.fontMapFile.assign(path);
    std::u16string text;
    if (!ReadTextFile(path, text))
        return false;
    // The whole file: a blank line is skipped, not taken as its end, and long lines stay whole.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        const size_t semicolon = line.find(u';');
        if (semicolon == std::u16string_view::npos)
            continue;
        AddFontReplacement(reg, line.substr(0, semicolon), line.substr(semicolon + 1));
    }
    return true;
}

bool SaveFontMapFile(const VzFontRegistry& reg) {
    if (reg.replacements.IsEmpty())
        return true;
    if (reg.fontMapFile.empty())
        return false;
    std::string out;
    for (const CQyObject* item = reg.replacements.GetFirst(); item; item = item->GetNextItem()) {
        const auto* rep = static_cast<const VzRepFont*>(item);
        out += NameBytes(rep->fontName);
        out.push_back(';');
        out += NameBytes(rep->replacement);
        out.push_back('\n');
    }
    return WriteFileSafely(reg.fontMapFile, out.data(), out.size());
}
