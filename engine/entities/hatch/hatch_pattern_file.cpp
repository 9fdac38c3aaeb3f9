/*
 * Finds one named pattern in a pattern file and collects its data lines as text that the pattern
 * parser can read. The file is loaded whole and scanned once, and a flag set by the matching
 * header decides whether data lines are kept.
 */
#include "entities/hatch/hatch_pattern_file.h"

#include "entities/hatch/hatch_pattern.h"
#include "foundation/path_text.h"
#include "foundation/text_file.h"

namespace {

// A header "*NAME,..." names the pattern when the characters after '*' are the name, followed by a comma.
bool HeaderNames(std::u16string_view line, std::u16string_view name) {
    // The caller has already checked the '*'. The size test guarantees that the character after
    // the name exists: for DASH, "*DASHED,x" fails because index 5 holds 'E'.
    return line.size() > name.size() + 1 && line.substr(1, name.size()) == name && line[name.size() + 1] == u',';
}

}  // namespace

bool ReadHatchPatternFile(std::u16string_view fileName, std::u16string_view supportFolder,
                          std::u16string_view patternName, std::u16string& text) {
    text.clear();
    if (fileName.empty()) return false;
    std::u16string path(fileName);
    if (GetFileFolder(fileName, false).empty()) {
        path.assign(supportFolder);
        if (!path.empty() && !IsPathSeparator(path.back())) path += u'/';
        path += fileName;
    }
    std::u16string file;
    if (!ReadTextFile(path, file)) return false;

    bool found = false;
    for (size_t pos = 0; pos < file.size();) {
        size_t end = file.find(u'\n', pos);
        if (end == std::u16string::npos) end = file.size();
        std::u16string_view line(file.data() + pos, end - pos);
        pos = end + 1;
        // Removed before the empty test, so a blank line ending in CR LF still closes the pattern.
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);

        // Tested first, so a comment inside a pattern does not end it.
        if (!line.empty() && line[0] == u';') continue;
        if (line.empty() || line[0] == u'*') {
            if (found) break;
            if (!line.empty() && HeaderNames(line, patternName)) found = true;
            continue;
        }
        if (!found) continue;
        if (text.size() + line.size() + 1 > kHatchPatternFileTextMax) {
            text.clear();
            return false;
        }
        text += line;
        text += u'\n';
    }
    if (text.size() <= 3) {
        text.clear();
        return false;
    }
    return true;
}
