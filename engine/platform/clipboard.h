#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bitmap.h"

// The system clipboard with named formats. A named format is known to every process by its name (the
// clipboard carries it as the type "application/x-vizenta-<name>"); its number is this process's own.

// Standard formats.
inline constexpr uint32_t CF_TEXT = 1;
inline constexpr uint32_t CF_BITMAP = 2;
inline constexpr uint32_t CF_DIB = 8;
inline constexpr uint32_t CF_UNICODETEXT = 13;

// The number of a named format: the same name gives the same number, numbers from 0xC000 up. 0 for an empty
// name.
uint32_t RegisterClipboardFormat(std::u16string_view name);
// The name of a registered format; empty for other numbers.
std::u16string ClipboardFormatName(uint32_t format);

// Replaces the clipboard's content by the given formats and their bytes. CF_UNICODETEXT bytes are UTF-16
// units in the machine's order (a terminating zero is dropped). False for an unknown format number or
// without an application.
bool SetClipboardData(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& formats);
// The bytes of a format on the clipboard; false (and `out` emptied) when it holds none.
bool GetClipboardData(uint32_t format, std::vector<uint8_t>& out);
bool IsClipboardFormatAvailable(uint32_t format);
bool SetClipboardText(std::u16string_view text);
std::u16string GetClipboardText();
// Puts a picture on the clipboard (replacing its content); CF_BITMAP and CF_DIB are then available.
bool SetClipboardBitmap(const VzBitmap& picture);
bool GetClipboardBitmap(VzBitmap& picture);
bool EmptyClipboard();
