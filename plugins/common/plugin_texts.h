#pragma once

// Texts passed between the engine's plug-in host and a plug-in's entry points.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

// Entry points a plug-in shows to the host (everything else stays hidden inside the library).
#define VZ_PLUG_EXPORT extern "C" __attribute__((visibility("default")))

// Copies a text into a host buffer of `size` bytes, cut so that it stays terminated.
inline void CopyPluginText(char* buffer, size_t size, const char* text) {
    if (!buffer || size == 0)
        return;
    const size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

// Copies a UTF-16 text into a host buffer of `size` units, cut so that it stays terminated.
inline void CopyPluginWideText(char16_t* buffer, size_t size, std::u16string_view text) {
    if (!buffer || size == 0)
        return;
    const size_t n = std::min(text.size(), size - 1);
    text.copy(buffer, n);
    buffer[n] = u'\0';
}

// A text the host passed, empty when it passed none.
inline std::u16string_view PluginHostText(const char16_t* text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}
