/*
 * Converts between the editable translation text and a list of entries, and copies such a list
 * into a language table. Parsing cuts the bytes into lines, validates each line it keeps, then
 * decodes it and resolves its escapes; formatting does the reverse. No state is kept between
 * calls.
 */
#include "service/lang_source.h"

#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"

namespace {

std::u16string Unescape(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An unknown escape or a backslash ending the text stays as written. Both characters of a
        // known pair are consumed together, so `\\n` yields a backslash and an n, not a line
        // break.
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const char16_t next = text[i + 1];
            if (next == u'n' || next == u't' || next == u'\\') {
                out.push_back(next == u'n' ? u'\n' : next == u't' ? u'\t' : u'\\');
                ++i;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string Escape(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'\n')
            out += u"\\n";
        else if (c == u'\t')
            out += u"\\t";
        else if (c == u'\\')
            out += u"\\\\";
        else if (c != u'\r')
            out.push_back(c);
    }
    return ToUtf8(out);
}

}  // namespace

bool ParseLangSource(std::string_view bytes, std::vector<VzLangSourceEntry>& entries, VzLangSourceError& error) {
    entries.clear();
    error = {};
    // A byte order mark left in place would become part of the first key or hide a leading '#'.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    size_t lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // The last line may lack a line feed; npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        if (!IsValidUtf8(line)) {
            // Entries read before the faulty line stay in the list.
            error = {lineNumber, "the line is not valid UTF-8"};
            return false;
        }
        // Only the first tab separates: in A<TAB>B<TAB>C the text is B<TAB>C.
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) {
            error = {lineNumber, tab == 0 ? "the key is empty" : "no tab between key and text"};
            return false;
        }
        entries.push_back({FromUtf8(line.substr(0, tab)), Unescape(FromUtf8(line.substr(tab + 1)))});
    }
    return true;
}

std::string FormatLangSource(const std::vector<VzLangSourceEntry>& entries) {
    std::string out;
    for (const VzLangSourceEntry& e : entries) {
        out += ToUtf8(e.key);
        out.push_back('\t');
        out += Escape(e.text);
        out.push_back('\n');
    }
    return out;
}

void FillLangTable(VzLangTable& table, const std::vector<VzLangSourceEntry>& entries,
                   std::u16string_view languageName) {
    table.Clear();
    table.SetLanguageName(languageName);
    for (const VzLangSourceEntry& e : entries)
        table.Add(e.key, e.text);
}
