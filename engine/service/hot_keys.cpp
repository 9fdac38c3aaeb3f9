/*
 * Keeps the key-to-command table in one global instance and turns such tables into text and back.
 * SetKey is the one way records get in: the default set, the parser and other callers go through
 * it, so a combination of key code, character flag and modifiers has at most one record, and both
 * Find forms rely on that. Reading goes from the file's bytes through ParseHotKeyText, which
 * splits lines, checks each record and fills a table of its own before replacing the caller's.
 * Writing goes the other way through HotKeyFileText. Nothing here locks the global table.
 */
#include "service/hot_keys.h"

#include <charconv>
#include <limits>

#include "foundation/safe_file.h"
#include "foundation/text_file.h"

namespace {

VzHotKeyTable g_hotKeys;

struct DefaultHotKey {
    int32_t keyCode;
    uint8_t isChar;
    int32_t modifiers;
    int32_t commandId;
};

// The default set, in the order it is installed (which fixes the records' positions).
constexpr DefaultHotKey kDefaultHotKeys[] = {
    {'E', 1, kHotKeyCtrl, 33},
    {'W', 1, kHotKeyCtrl, 51},   // ZOOM
    {112, 0, 0, 1001},           // F1
    {113, 0, 0, 1016},           // F2
    {114, 0, 0, 1014},           // F3
    {118, 0, 0, 1011},           // F7
    {119, 0, 0, 1015},           // F8
    {120, 0, 0, 1012},           // F9
    {36, 0, 0, 55},              // Home: PGMODEL
    {34, 0, 0, 53},              // Page Down: PGNEXT
    {33, 0, 0, 54},              // Page Up: PGPREV
    {46, 0, 0, 411},             // Delete: ERASE
    {'Z', 1, kHotKeyCtrl, 404},
    {'Y', 1, kHotKeyCtrl, 405},
    {'X', 1, kHotKeyCtrl, 401},
    {'C', 1, kHotKeyCtrl, 402},
    {'V', 1, kHotKeyCtrl, 403},  // CBPASTE
    {45, 0, kHotKeyShift, 403},  // Insert: CBPASTE
};

}  // namespace

// The search runs before the capacity check, so a key that is already bound can still be rebound
// when all 100 records are taken; only a new combination is refused then. A replaced record keeps
// its position but loses its old parameter.
bool VzHotKeyTable::SetKey(int32_t modifiers, int32_t keyCode, uint8_t isChar, int32_t commandId) {
    for (size_t i = 0; i < count; ++i) {
        VzHotKey& r = records[i];
        if (r.keyCode == keyCode && r.isChar == isChar && r.modifiers == modifiers) {
            r.commandId = commandId;
            r.commandParam = 0;
            return true;
        }
    }
    if (count >= kCapacity)
        return false;
    records[count++] = VzHotKey{commandId, 0, keyCode, isChar, modifiers};
    return true;
}

// The pointer leads into the table's own array, so a later SetKey, Clear or assignment to the
// table can change what it means; copy the values if they must outlast that.
const VzHotKey* VzHotKeyTable::Find(int32_t modifiers, int32_t keyCode, uint8_t isChar) const {
    for (size_t i = 0; i < count; ++i) {
        const VzHotKey& r = records[i];
        if (r.keyCode == keyCode && r.isChar == isChar && r.modifiers == modifiers)
            return &r;
    }
    return nullptr;
}

// The argument order differs from the other Find: here the key code comes first and the modifiers
// last. The parameters are all integers, so swapped arguments still compile and just match the
// wrong record or none.
bool VzHotKeyTable::Find(int32_t keyCode, uint8_t isChar, int32_t modifiers, int32_t& commandId, int32_t& param) const {
    const VzHotKey* r = Find(modifiers, keyCode, isChar);
    if (!r)
        return false;
    commandId = r->commandId;
    param = r->commandParam;
    return true;
}

VzHotKeyTable& EngineHotKeys() { return g_hotKeys; }

// Does not empty the table first: bindings of other keys stay, and a default key already bound is
// reset in place. The fixed positions therefore hold only when the table starts empty.
void SetDefaultHotKeys(VzHotKeyTable& table) {
    for (const DefaultHotKey& k : kDefaultHotKeys)
        table.SetKey(k.modifiers, k.keyCode, k.isChar, k.commandId);
}

// ---- The hot-key file ----------------------------------------------------------------------------------

namespace {

constexpr std::string_view kHotKeyHeader = "VZHOTKEYS 1";
constexpr int32_t kMaxHotKeyCode = 0xFFFF;

// Whether the reader takes the record back; the writer leaves out what it would not.
bool IsStorable(const VzHotKey& k) {
    return k.keyCode >= 1 && k.keyCode <= kMaxHotKeyCode && k.modifiers >= 0 && k.modifiers <= 3 && k.isChar <= 1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The next blank-separated word of the line, or empty at its end.
std::string_view NextWord(std::string_view& line) {
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    size_t j = i;
    while (j < line.size() && !IsBlank(line[j]))
        ++j;
    const std::string_view word = line.substr(i, j - i);
    line.remove_prefix(j);
    return word;
}

// A whole word as a decimal number within [lo, hi]; no locale, no partial numbers.
bool ParseNumber(std::string_view word, int64_t lo, int64_t hi, int32_t& out) {
    if (word.empty() || word.size() > 12)
        return false;
    // The value is parsed in 64 bits so that the range check comes before narrowing: 2147483648 is
    // read whole and then refused instead of wrapping. Twelve characters leave room for the
    // longest 32-bit number, -2147483648, which has eleven.
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || v < lo || v > hi)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// One record line; false for anything that is not exactly a record.
bool ParseRecord(std::string_view line, VzHotKey& key) {
    const std::string_view kind = NextWord(line);
    int32_t code = 0, modifiers = 0, command = 0, param = 0;
    uint8_t isChar;
    if (kind == "key")
        isChar = 0;
    else if (kind == "char")
        isChar = 1;
    else
        return false;
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    // Each NextWord call takes a word off the line, so the left-to-right order of these tests is
    // what assigns the words to code, modifiers and command. A missing word arrives empty and
    // ParseNumber refuses it.
    if (!ParseNumber(NextWord(line), 1, kMaxHotKeyCode, code) || !ParseNumber(NextWord(line), 0, 3, modifiers) ||
        !ParseNumber(NextWord(line), kMin, kMax, command))
        return false;
    const std::string_view paramWord = NextWord(line);
    if (!paramWord.empty() && !ParseNumber(paramWord, kMin, kMax, param))
        return false;
    if (!NextWord(line).empty())
        return false;
    // The fields follow VzHotKey's declaration order, not the file's: "key 112 0 1001" becomes
    // command 1001, parameter 0, code 112, isChar 0, modifiers 0.
    key = VzHotKey{command, param, code, isChar, modifiers};
    return true;
}

bool IsTextLine(std::string_view line) {
    for (const char c : line) {
        // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is
        // signed and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t')
            return false;
    }
    return true;
}

}  // namespace

bool ParseHotKeyText(std::string_view text, VzHotKeyTable& table, VzHotKeyFileReport* report) {
    VzHotKeyFileReport local;
    VzHotKeyFileReport& r = report ? *report : local;
    r = VzHotKeyFileReport{};
    // A UTF-8 byte-order mark is allowed before the header.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // Filled apart from the caller's table, so a refused header leaves that one untouched. Once
    // the header is accepted the parse succeeds whatever follows, and a file with nothing else in
    // it gives an empty table.
    VzHotKeyTable result;
    bool headerSeen = false;
    size_t lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // On a last line without a newline, `end` is npos and substr takes all that remains.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!headerSeen) {
            // The match is exact once a final '\r' is gone: a leading blank line or a trailing
            // space already refuses the file.
            if (line != kHotKeyHeader)
                return false;
            headerSeen = true;
            continue;
        }
        std::string_view rest = line;
        const std::string_view first = NextWord(rest);
        if (first.empty() || first.front() == '#')
            continue;
        VzHotKey key;
        // Parses `line`, not `rest`, because NextWord has already taken the kind word off `rest`.
        if (line.size() > kMaxHotKeyLineChars || !IsTextLine(line) || !ParseRecord(line, key)) {
            // Line numbers count the header, comments and empty lines too: a bad line right after
            // the header is reported as 2.
            if (r.badLines++ == 0)
                r.firstBadLine = lineNumber;
            continue;
        }
        if (!result.SetKey(key.modifiers, key.keyCode, key.isChar, key.commandId)) {
            ++r.dropped;
            continue;
        }
        // SetKey stores parameter 0; the file's parameter goes to the record it set.
        for (size_t i = 0; i < result.count; ++i) {
            VzHotKey& k = result.records[i];
            if (k.keyCode == key.keyCode && k.isChar == key.isChar && k.modifiers == key.modifiers) {
                k.commandParam = key.commandParam;
                break;
            }
        }
        // Counts accepted lines, not distinct keys: two lines for the same key add 2 here but
        // leave one record.
        ++r.records;
    }
    if (!headerSeen)
        return false;
    table = result;
    return true;
}

bool ReadHotKeyFile(std::u16string_view path, VzHotKeyTable& table, VzHotKeyFileReport* report) {
    std::string bytes;
    // When the file cannot be read, the report is not reset and keeps what the caller had in it.
    if (!ReadFileBytes(path, bytes, kMaxHotKeyFileBytes))
        return false;
    return ParseHotKeyText(bytes, table, report);
}

std::string HotKeyFileText(const VzHotKeyTable& table) {
    std::string text(kHotKeyHeader);
    text += "\n# kind code modifiers command parameter\n";
    for (size_t i = 0; i < table.count && i < VzHotKeyTable::kCapacity; ++i) {
        const VzHotKey& k = table.records[i];
        if (!IsStorable(k))
            continue;
        text += k.isChar ? "char " : "key ";
        // Each number is followed by a space, and the last space then becomes the line end, giving
        // for example "key 112 0 1001 0". The parameter is written even when it is 0.
        for (const int32_t v : {k.keyCode, k.modifiers, k.commandId, k.commandParam}) {
            char buffer[16];
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
            (void)ec;
            text.append(buffer, end);
            text += ' ';
        }
        text.back() = '\n';
    }
    return text;
}

bool WriteHotKeyFile(std::u16string_view path, const VzHotKeyTable& table) {
    const std::string text = HotKeyFileText(table);
    return WriteFileSafely(path, text.data(), text.size());
}
