#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The hot-key table of the view windows: key presses bound to view commands. Start-up installs the default
// set; a view's key handler runs the command of the record that matches a key press.

inline constexpr int32_t kHotKeyShift = 1;
inline constexpr int32_t kHotKeyCtrl = 2;

struct VzHotKey {
    int32_t commandId = 0;
    int32_t commandParam = 0;
    int32_t keyCode = 0;     // virtual-key code, or the upper-case letter for character keys
    uint8_t isChar = 0;      // 1 for letter keys
    int32_t modifiers = 0;   // kHotKeyShift | kHotKeyCtrl
};

struct VzHotKeyTable {
    static constexpr size_t kCapacity = 100;

    std::array<VzHotKey, kCapacity> records{};
    size_t count = 0;

    // Binds a key: the record with the same key code, character flag and modifiers gets the command (its
    // parameter 0); otherwise a record is appended. False when the table is full.
    bool SetKey(int32_t modifiers, int32_t keyCode, uint8_t isChar, int32_t commandId);
    // The record matching a key press, or null.
    const VzHotKey* Find(int32_t modifiers, int32_t keyCode, uint8_t isChar) const;

    void Reset() { *this = VzHotKeyTable{}; }
};

VzHotKeyTable& EngineHotKeys();

// Installs the 18 default bindings (Ctrl+E, Ctrl+W, F1 ... Shift+Insert) in their fixed order.
void SetDefaultHotKeys(VzHotKeyTable& table);
