#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

class VzLangTable;

// One entry of the language table: a language key and its translated text, each an owned copy.
class CQyLangStr : public CQyObject {
public:
    // The owner value goes into the root key; the engine passes 0.
    CQyLangStr(uint64_t owner, std::u16string_view key, std::u16string_view text);

    const std::u16string& GetKey() const { return keyText; }
    const std::u16string& GetText() const { return text; }
    void SetKey(std::u16string_view newKey);
    void SetText(std::u16string_view newText) { text.assign(newText); }

private:
    friend class VzLangTable;
    std::u16string keyText;
    std::u16string text;
    VzLangTable* table = nullptr;  // the table that holds the entry, told when the key changes
};

// The table that turns language keys (PROP_..., CMD_..., DG_...) into the texts shown to the user. Keys are
// compared exactly; several entries may share a key, and the first one in the list answers every lookup.
// An index from key to first entry spares the lookups a walk through the ~2,200 entries.
//
// Language file (.lng), little-endian, texts UTF-16 without terminators:
//   tag      8 code units: "VZLNG" and the language number ("%02d"), zero-padded
//   name     count (16-bit) and the language name
//   entries  key count, key, text count, text (16-bit counts)
//   end mark 31333, where the next key count would stand
class VzLangTable {
public:
    static constexpr size_t kMaxLanguageName = 31;
    static constexpr uint16_t kEndMark = 31333;
    // Key counts stop below the end mark, so that a key can never be taken for it.
    static constexpr size_t kMaxKeyUnits = kEndMark - 1;
    static constexpr size_t kMaxTextUnits = 65535;
    static constexpr size_t kMaxNameCountRead = 99;

    VzLangTable() = default;
    ~VzLangTable();

    VzLangTable(const VzLangTable&) = delete;
    VzLangTable& operator=(const VzLangTable&) = delete;

    // Deletes all entries and empties the file name; returns 0.
    int Clear();
    // Clear, and back to language number 1 and an empty language name.
    void Reset();

    // Append a new entry (an existing key is not replaced: its first entry keeps answering).
    CQyLangStr* Add(std::u16string_view key, std::u16string_view text);
    CQyLangStr* AddPair(uint64_t owner, std::u16string_view key, std::u16string_view text);

    // First entry with the key, or null.
    CQyLangStr* Find(std::u16string_view key) const;
    // The first entry's text, or `key` itself (the same characters) when there is none; `found` tells
    // which. The text stays valid until that entry's text changes or the table is cleared.
    std::u16string_view Lookup(std::u16string_view key, bool* found = nullptr) const;
    // Replaces the text of the first entry with the key; false when there is none.
    bool Set(std::u16string_view key, std::u16string_view text);

    void SetLanguageName(std::u16string_view name);  // keeps at most 31 characters
    const std::u16string& LanguageName() const { return languageName; }
    int32_t LanguageNumber() const { return languageNumber; }
    // The language file last loaded or saved successfully; empty otherwise.
    const std::u16string& FileName() const { return fileName; }

    CQyLangStr* GetFirst() const { return static_cast<CQyLangStr*>(entries.GetFirst()); }
    CQyLangStr* GetNext(const CQyLangStr* entry) const {
        return static_cast<CQyLangStr*>(entries.GetNext(entry));
    }
    size_t Count() const { return entries.Count(); }

    // Writes the table as a language file, replacing the target only when the whole file is written.
    bool SaveFile(std::u16string_view path);
    // Replaces the texts of the keys that the file names; never adds entries. A damaged file fails, the
    // texts, language number and name applied before the damage staying as they are.
    bool LoadFile(std::u16string_view path);

private:
    friend class CQyLangStr;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
    };
    using Index = std::unordered_map<std::u16string, CQyLangStr*, KeyHash, std::equal_to<>>;

    CQyLangStr* Link(CQyLangStr* entry);
    void IndexChanged() { indexStale = true; }
    const Index& CurrentIndex() const;

    std::u16string fileName;
    int32_t languageNumber = 1;
    std::u16string languageName;
    CQyList entries;
    mutable Index index;  // key -> first entry with that key
    mutable bool indexStale = false;
};

// The engine's one language table, and its reset for tests.
struct LangTableState {
    VzLangTable table;
    void Reset() { table.Reset(); }
};

LangTableState& EngineLangTableState();
VzLangTable& EngineLangTable();
// The engine's text of a key, as a text of its own.
std::u16string EngineText(std::u16string_view key);

// A host text that may name a language key: a text beginning with "#" stands for the engine's text of the
// key after it (the key itself when the table has none); any other text stands for itself.
std::u16string TranslateHashText(std::u16string_view text);

// Fills the %c and %s conversions of a language text in order from `args` ("%%" gives "%"); conversions
// beyond the arguments give nothing, other conversions stay as they are.
std::u16string FormatLangText(std::u16string_view format, std::initializer_list<std::u16string_view> args);
