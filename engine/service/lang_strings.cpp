/*
 * Resolves language file names and moves the engine's language table to and from disk. Saving and
 * loading share LanguageFilePath, so a name leads both to the same file while the language folder
 * is unchanged.
 */
#include "service/lang_strings.h"

#include "foundation/lang_table.h"
#include "foundation/path_text.h"
#include "service/engine_folders.h"
#include "service/engine_globals.h"

std::u16string LanguageFilePath(std::u16string_view name) {
    if (name.empty())
        return {};
    for (char16_t c : name) {
        if (IsPathSeparator(c))
            return std::u16string(name);
    }
    return JoinPath(EngineGlobals().languageFolder, name);
}

bool SaveLanguageFile(std::u16string_view name, std::u16string_view languageName) {
    if (name.empty())
        return false;
    VzLangTable& table = EngineLangTable();
    // The shared table keeps the new name even when writing fails.
    table.SetLanguageName(languageName);
    // A name with a separator comes back unchanged, so a differing length means the folder was
    // prepended.
    const std::u16string path = LanguageFilePath(name);
    // The language folder is the user's configuration folder, made when the first file goes there.
    if (path.size() != name.size())
        MakeFolders(EngineGlobals().languageFolder);
    return table.SaveFile(path);
}

bool LoadLanguageFile(std::u16string_view name) {
    if (name.empty())
        return false;
    return EngineLangTable().LoadFile(LanguageFilePath(name));
}
