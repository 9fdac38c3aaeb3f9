#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Option files: text files of lines KEY=value, with no sections, comments, trimming or escapes. The engine
// reads its settings file with it, the exchange plug-ins their own option files.
//
// The key is the text before a line's first '=', the value all text after it, both exactly as written
// (blanks kept, later '=' belong to the value). Lines without '=' are skipped, and so is a last line that
// does not end with a line feed. Files written on Windows (CR LF, Windows-1252) read the same as files
// written here (LF, UTF-8). Keys are compared without regard to case; when a key occurs twice the first
// occurrence answers.

// One key and its value; an empty text stands for none.
struct CfgEntry {
    std::u16string key;
    std::u16string value;
};

// Empties both texts.
void CfgEntryInit(CfgEntry& entry);
// Replaces both texts by copies of `key` and `value`.
void CfgEntrySet(CfgEntry& entry, std::u16string_view key, std::u16string_view value);
// When the entry has a key and a value, `capacity` is at least 4 and `key` equals the entry's key without
// regard to case: copies at most capacity - 1 characters of the value (never half a surrogate pair) into
// `out`, terminated, and returns true. Otherwise empties `out` (when capacity allows) and returns false.
bool CfgEntryGetValue(const CfgEntry& entry, std::u16string_view key, char16_t* out, size_t capacity);
// Empties both texts.
void CfgEntryFree(CfgEntry& entry);

class VzCfgFile {
public:
    // At most this many entries are read from a file; later lines are ignored.
    static constexpr size_t kMaxEntries = 1000;

    VzCfgFile() = default;
    ~VzCfgFile() { FreeEntries(); }

    VzCfgFile(const VzCfgFile&) = delete;
    VzCfgFile& operator=(const VzCfgFile&) = delete;

    // Reads the file at the engine path `fileName`. False, with no entries, when the file is missing,
    // unreadable, larger than 16 MiB, or does not begin with `signature` (when one is given; the line that
    // holds it is not an entry). Lines of any length are read whole.
    bool Load(std::u16string_view fileName, std::u16string_view signature = {});
    // The same from the bytes of a file already in memory.
    bool LoadBytes(std::string_view bytes, std::u16string_view signature = {});

    // The value of the first entry for `key` into `out`, which holds `capacity` characters (at most
    // capacity - 1 are copied). False, with `out` emptied, for a missing key or a capacity below 4.
    bool GetText(std::u16string_view key, char16_t* out, size_t capacity) const;
    // The whole value of the first entry for `key`; false, with `value` empty, for a missing key.
    bool GetText(std::u16string_view key, std::u16string& value) const;

    // The leading integer of the value, read as C's decimal conversion does (blanks skipped, optional sign,
    // digits; "12abc" gives 12, "abc" gives 0, beyond the int range clamped to it) from its first 29
    // characters. `def` for a missing key, and, when lo < hi, for a number outside lo..hi. With lo not below
    // hi there is no range check.
    int GetInt(std::u16string_view key, int def, int lo, int hi) const;

    // `def` for a missing key; otherwise true exactly when the value's leading integer is not 0 ("yes" reads
    // false).
    bool GetBool(std::u16string_view key, bool def) const;

    // Drops every entry.
    void FreeEntries();

    size_t Count() const { return entries.size(); }
    const CfgEntry& Entry(size_t index) const { return entries[index]; }

private:
    std::vector<CfgEntry> entries;
};
