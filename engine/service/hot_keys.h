#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The hot-key table of the view windows: key presses bound to view commands. Start-up installs the default
// set and then the user's hot-key file when there is one; a view's key handler runs the command of the
// record that matches a key press.

inline constexpr int32_t kHotKeyShift = 1;
inline constexpr int32_t kHotKeyCtrl = 2;

struct VzHotKey {
    int32_t commandId = 0;
    int32_t commandParam = 0;
    int32_t keyCode = 0;     // virtual-key code, or the upper-case character for character keys
    uint8_t isChar = 0;      // 1: matched against the character the key types
    int32_t modifiers = 0;   // kHotKeyShift | kHotKeyCtrl
};

struct VzHotKeyTable {
    static constexpr size_t kCapacity = 100;

    std::array<VzHotKey, kCapacity> records{};
    size_t count = 0;

    // Binds a key: the record with the same key code, character flag and modifiers gets the command (its
    // parameter 0) in place; otherwise a record is appended. False when the table is full.
    bool SetKey(int32_t modifiers, int32_t keyCode, uint8_t isChar, int32_t commandId);
    // A virtual key with modifiers (a key record).
    bool SetKey(int32_t modifiers, int32_t virtualKey, int32_t commandId) { return SetKey(modifiers, virtualKey, 0, commandId); }
    // Ctrl with a character (a character record); the character is stored as given (callers pass upper case).
    bool SetCtrlChar(int32_t character, int32_t commandId) { return SetKey(kHotKeyCtrl, character, 1, commandId); }
    // The first record matching a key press, or null.
    const VzHotKey* Find(int32_t modifiers, int32_t keyCode, uint8_t isChar) const;
    // The same with the record's command and parameter as out-values (untouched when nothing matches).
    bool Find(int32_t keyCode, uint8_t isChar, int32_t modifiers, int32_t& commandId, int32_t& param) const;
    // Empties the table; later settings start again at the first record.
    void Clear() { count = 0; }

    void Reset() { *this = VzHotKeyTable{}; }
};

VzHotKeyTable& EngineHotKeys();

// Installs the 18 default bindings (Ctrl+E, Ctrl+W, F1 ... Shift+Insert) in their fixed order.
void SetDefaultHotKeys(VzHotKeyTable& table);

// ---- The hot-key file ----------------------------------------------------------------------------------
// A UTF-8 text file: the first line is the header "VZHOTKEYS 1"; then one record a line,
//     key <virtual key 1..65535> <modifiers 0..3> <command id> [<parameter>]
//     char <character code 1..65535> <modifiers 0..3> <command id> [<parameter>]
// numbers in decimal, separated by spaces or tabs. Empty lines and lines starting with '#' are skipped.
// A record naming a key the file already bound replaces that binding in place.

// What reading a hot-key file met.
struct VzHotKeyFileReport {
    size_t records = 0;    // records taken
    size_t badLines = 0;   // lines skipped: unknown kind, bad or out-of-range numbers, too long, junk
    size_t dropped = 0;    // good records left out because the table was full
    size_t firstBadLine = 0;  // 1-based number of the first skipped line, 0 without one
};

inline constexpr size_t kMaxHotKeyFileBytes = 64u * 1024;
inline constexpr size_t kMaxHotKeyLineChars = 200;

// Reads the text of a hot-key file into `table`, which it replaces. False, with the table unchanged, when
// the header is missing or wrong. Bad lines are skipped and counted; records past the table's capacity
// are dropped and counted.
bool ParseHotKeyText(std::string_view text, VzHotKeyTable& table, VzHotKeyFileReport* report = nullptr);
// Reads the file at the engine path; false (table unchanged) when it cannot be read, is larger than
// kMaxHotKeyFileBytes or is refused by ParseHotKeyText.
bool ReadHotKeyFile(std::u16string_view path, VzHotKeyTable& table, VzHotKeyFileReport* report = nullptr);
// The text of the table in the file's form, records in table order (records with a code outside 1..65535
// or modifiers outside 0..3, which no key press can match, are left out).
std::string HotKeyFileText(const VzHotKeyTable& table);
// Writes the table to the file whole (the old file stays when writing fails).
bool WriteHotKeyFile(std::u16string_view path, const VzHotKeyTable& table);
