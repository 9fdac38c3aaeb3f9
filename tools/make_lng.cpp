// make_lng: makes an engine language file (.lng) from a translation source, or writes the engine's built-in
// English texts as a source to start a translation from.
//
//     vz_make_lng SOURCE.txt OUTPUT.lng [LANGUAGE-NAME]   (the name defaults to the source's file title)
//     vz_make_lng --defaults OUTPUT.txt
//
// A source is UTF-8 text, one "KEY<TAB>text" line per entry ("\n", "\t" and "\\" escapes in the text; empty
// lines and lines beginning with '#' are skipped). A language file only translates keys the engine knows,
// so a source usually starts as a copy of the defaults with its texts translated.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/lang_table.h"
#include "foundation/path_text.h"
#include "foundation/safe_file.h"
#include "foundation/text_file.h"
#include "foundation/utf_convert.h"
#include "service/default_texts.h"
#include "service/lang_source.h"

namespace {

int Usage() {
    std::fputs("usage: vz_make_lng SOURCE.txt OUTPUT.lng [LANGUAGE-NAME]\n"
               "       vz_make_lng --defaults OUTPUT.txt\n",
               stderr);
    return 2;
}

int WriteDefaults(const std::string& output) {
    std::vector<VzLangSourceEntry> entries;
    for (const VzDefaultText& t : DefaultTexts())
        entries.push_back({std::u16string(t.key), std::u16string(t.text)});
    std::string text = "# The engine's built-in English texts: KEY<TAB>text, one a line.\n";
    text += FormatLangSource(entries);
    if (!WriteFileSafely(FromUtf8(output), text.data(), text.size())) {
        std::fprintf(stderr, "vz_make_lng: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

int MakeLanguageFile(const std::string& source, const std::string& output, const std::string& name) {
    std::string bytes;
    if (!ReadFileBytes(FromUtf8(source), bytes)) {
        std::fprintf(stderr, "vz_make_lng: cannot read %s\n", source.c_str());
        return 1;
    }
    std::vector<VzLangSourceEntry> entries;
    VzLangSourceError error;
    if (!ParseLangSource(bytes, entries, error)) {
        std::fprintf(stderr, "vz_make_lng: %s:%zu: %s\n", source.c_str(), error.line, error.message.c_str());
        return 1;
    }
    const std::u16string languageName = name.empty() ? GetFileTitle(FromUtf8(source), false) : FromUtf8(name);
    VzLangTable table;
    FillLangTable(table, entries, languageName);
    if (!table.SaveFile(FromUtf8(output))) {
        std::fprintf(stderr, "vz_make_lng: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--defaults")
        return WriteDefaults(args[1]);
    if (args.size() == 2 || args.size() == 3)
        return MakeLanguageFile(args[0], args[1], args.size() == 3 ? args[2] : std::string());
    return Usage();
}
