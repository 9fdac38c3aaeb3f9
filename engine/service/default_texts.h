#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// The engine's built-in English texts: one entry per language key, in the fixed order in which they are
// added to the language table. Every text the engine shows is looked up by its key.

struct VzDefaultText {
    std::u16string_view key;
    std::u16string_view text;
};

// The built-in list, in table order.
std::span<const VzDefaultText> DefaultTexts();

// Number of entries of the original built-in list; the keys that follow it are keys of later engine parts.
inline constexpr size_t kOriginalDefaultTextCount = 2215;

// Rebuilds the engine's language table from the built-in list (clearing it first; language number and
// name stay), then fires event 153 (VZ_EVENT_ADDSTR) so that the host can add or change texts.
void SetDefaultTexts();
