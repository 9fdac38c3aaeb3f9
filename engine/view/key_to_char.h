#pragma once

#include <cstdint>

// The character a key types on the view's keyboard layout: the digits and punctuation of the main keys
// (plain and with Shift), the letters (Caps Lock inverting Shift), Enter as a carriage return, Space, and
// the numeric keypad's digits, point and / * - +. 0 for every other key.
char16_t KeyToChar(uintptr_t virtualKey, bool shift, bool capsLock);
