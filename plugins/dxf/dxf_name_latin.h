#pragma once

#include <string>
#include <string_view>

// Readable names for a file whose code page lacks some of their characters. A name in Cyrillic or Greek
// letters written as "?" would be unreadable, and several names would become one: the writer gives such a
// character its usual Latin transliteration instead ("ЩИТ" becomes "SHCHIT", "Δ" "D"), and a Latin letter
// with a mark the code page lacks its plain letter ("č" becomes "C").

// The upper-case Latin letters that stand for a character, empty for the Cyrillic hard and soft signs,
// which have none; null for a character without a transliteration.
const char* DxfLatinLetters(char16_t c);

// `name` with every character Windows-1252 lacks replaced by its Latin letters when it has some; the other
// characters stay as they are. A name that would be left empty (only hard or soft signs) is "_".
std::u16string DxfLatinName(std::u16string_view name);
