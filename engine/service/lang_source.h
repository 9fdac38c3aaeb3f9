#pragma once

#include <string>
#include <string_view>
#include <vector>

class VzLangTable;

// Translation sources: the plain text form of a language file that translators edit, UTF-8, one entry a
// line:
//
//     KEY<TAB>text
//
// In the text, "\n" stands for a line break, "\t" for a tab and "\\" for a backslash. A key is taken as it
// stands up to the tab (trailing blanks included: "TT_SNAPGRID " is a key of its own). Empty lines and
// lines beginning with '#' are skipped; a CR before the line feed is dropped.

struct VzLangSourceEntry {
    std::u16string key;
    std::u16string text;
};

struct VzLangSourceError {
    size_t line = 0;          // 1-based line of the first fault, 0 for none
    std::string message;
};

// Parses a translation source. False with `error` set at the first line that is not valid UTF-8 or has no
// tab or an empty key.
bool ParseLangSource(std::string_view bytes, std::vector<VzLangSourceEntry>& entries, VzLangSourceError& error);

// The source text of a list of entries (the reverse of ParseLangSource for keys without tab or line break).
std::string FormatLangSource(const std::vector<VzLangSourceEntry>& entries);

// Fills `table` (cleared first) with the entries, in source order, under the language name.
void FillLangTable(VzLangTable& table, const std::vector<VzLangSourceEntry>& entries,
                   std::u16string_view languageName);
