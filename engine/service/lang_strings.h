#pragma once

#include <string>
#include <string_view>

// The host's access to the engine's language table (vzStrGet, vzStrAdd, vzStrSet, vzStrFileSave,
// vzStrFileLoad) and where language files are looked for.

// The path of a language file: a name with a folder ('/' or '\') is used as it stands; a bare name lies in
// the language folder (global property 14). Empty for an empty name.
std::u16string LanguageFilePath(std::u16string_view name);

// Writes the whole table to a language file under the given language name (its first 31 characters
// replace the table's). True when written.
bool SaveLanguageFile(std::u16string_view name, std::u16string_view languageName);
// Merges the texts of a language file into the table (keys the table does not hold are skipped). True when
// the whole file was read.
bool LoadLanguageFile(std::u16string_view name);
