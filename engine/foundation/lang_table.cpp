/*
 * Keeps keys and their texts in an ordered list, with a hash index over it for lookups, and moves
 * them to and from a binary language file. Saving builds the whole file in memory before writing
 * it, while loading applies each text as soon as it is read, and only to entries already present,
 * so the entries have to be added before a load. A key changed through its entry marks the index
 * stale, and the next lookup rebuilds it. The functions at the end work on the engine's single
 * table or fill in its texts.
 */
#include "foundation/lang_table.h"
#include "foundation/regular_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <vector>

#include "foundation/safe_file.h"
#include "foundation/utf_convert.h"

namespace {

LangTableState g_langTableState;

constexpr size_t kTagUnits = 8;
constexpr std::u16string_view kTagText = u"VZLNG";

// ---- writing ----

void PutUInt16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutUnits(std::vector<uint8_t>& out, std::u16string_view units) {
    for (char16_t c : units)
        PutUInt16(out, c);
}

// A count and that many units; a longer text is cut so that the count announced is the count written.
void PutCounted(std::vector<uint8_t>& out, std::u16string_view text, size_t maxUnits) {
    // The limits passed in are at most 65535, so the size kept fits the 16-bit count.
    const std::u16string_view kept = text.substr(0, std::min(text.size(), maxUnits));
    PutUInt16(out, static_cast<uint16_t>(kept.size()));
    PutUnits(out, kept);
}

// "VZLNG" and the number as "%02d", zero units up to 8 (a number of three digits fills all 8).
void PutTag(std::vector<uint8_t>& out, int32_t number) {
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::u16string tag(kTagText);
    // Number 7 gives "VZLNG07", seven units, and the resize below adds one zero unit.
    if (end - digits == 1)
        tag.push_back(u'0');
    tag.append(digits, end);
    tag.resize(kTagUnits, u'\0');
    PutUnits(out, tag);
}

// ---- reading ----

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads a language file front to back; every count is checked against the bytes that remain before
// anything is read, so a damaged file can neither be read past its end nor make the reader allocate more
// than the file holds.
class LngReader {
public:
    LngReader(std::FILE* f, uint64_t size) : file(f), remaining(size) {}

    // The low byte is combined first, so the value does not depend on the byte order of the
    // machine.
    bool ReadUInt16(uint16_t& value) {
        uint8_t bytes[2];
        if (!ReadBytes(bytes, 2))
            return false;
        value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        return true;
    }

    bool ReadUnits(size_t count, std::u16string& out) {
        // The count is the tag length or came from a 16-bit field, so doubling it cannot overflow.
        // Testing before the resize keeps a false count from causing a large allocation.
        if (count * 2 > remaining)
            return false;
        bytes.resize(count * 2);
        if (!ReadBytes(bytes.data(), bytes.size()))
            return false;
        out.resize(count);
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        return true;
    }

private:
    bool ReadBytes(uint8_t* buffer, size_t length) {
        if (length > remaining)
            return false;
        // A file that became shorter after its size was taken passes the test above and fails here
        // on the short read.
        if (length > 0 && std::fread(buffer, 1, length, file) != length)
            return false;
        remaining -= length;
        return true;
    }

    std::FILE* file;
    uint64_t remaining;
    std::vector<uint8_t> bytes;
};

// The language number of a tag: the decimal digits that follow "VZLNG" (none gives 0).
int32_t TagNumber(std::u16string_view tag) {
    // The tag has 8 units and 5 are the text, so at most three digits follow and the number stays
    // within 999. For "07" and a zero unit the loop gives 0, then 7, and stops at the zero.
    int32_t number = 0;
    for (char16_t c : tag.substr(kTagText.size())) {
        if (c < u'0' || c > u'9')
            break;
        number = number * 10 + (c - u'0');
    }
    return number;
}

}  // namespace

// ---- CQyLangStr ----

CQyLangStr::CQyLangStr(uint64_t owner, std::u16string_view key, std::u16string_view text)
    : CQyObject(owner, 0, kQyTagPlain), keyText(key), text(text) {}

void CQyLangStr::SetKey(std::u16string_view newKey) {
    keyText.assign(newKey);
    // The table pointer is null until the entry is linked. The index is not patched in place: if
    // two entries share a key and the first is renamed, the second has to take over, which takes a
    // walk of the list to find.
    if (table)
        table->IndexChanged();
}

// ---- VzLangTable ----

VzLangTable::~VzLangTable() { entries.Clear(); }

int VzLangTable::Clear() {
    entries.Clear();
    // The index points at the entries just deleted, so it has to go with them. An empty index
    // matches an empty list, hence it is not stale. The language number and name stay.
    index.clear();
    indexStale = false;
    fileName.clear();
    return 0;
}

void VzLangTable::Reset() {
    Clear();
    languageNumber = 1;
    languageName.clear();
}

CQyLangStr* VzLangTable::Link(CQyLangStr* entry) {
    entry->table = this;
    entries.Append(entry);
    // A stale index is left alone, since the next lookup rebuilds it from the list, which already
    // holds this entry.
    if (!indexStale)
        index.try_emplace(entry->GetKey(), entry);  // an existing key keeps its first entry
    return entry;
}

CQyLangStr* VzLangTable::Add(std::u16string_view key, std::u16string_view text) {
    return Link(new CQyLangStr(0, key, text));
}

CQyLangStr* VzLangTable::AddPair(uint64_t owner, std::u16string_view key, std::u16string_view text) {
    return Link(new CQyLangStr(owner, key, text));
}

// Rebuilding here rather than at each key change lets many changes in a row cost a single walk of
// the list.
const VzLangTable::Index& VzLangTable::CurrentIndex() const {
    if (indexStale) {
        // A key was changed through its entry: rebuild, first entry of each key winning.
        index.clear();
        for (CQyLangStr* e = GetFirst(); e; e = GetNext(e))
            index.try_emplace(e->GetKey(), e);
        indexStale = false;
    }
    return index;
}

CQyLangStr* VzLangTable::Find(std::u16string_view key) const {
    const Index& current = CurrentIndex();
    const auto it = current.find(key);
    return it == current.end() ? nullptr : it->second;
}

// On a miss the view returned is the caller's own key, so it lasts only as long as the characters
// behind that key.
std::u16string_view VzLangTable::Lookup(std::u16string_view key, bool* found) const {
    const CQyLangStr* entry = Find(key);
    if (found)
        *found = entry != nullptr;
    return entry ? std::u16string_view(entry->GetText()) : key;
}

bool VzLangTable::Set(std::u16string_view key, std::u16string_view text) {
    CQyLangStr* entry = Find(key);
    if (!entry)
        return false;
    // The index maps keys to entries, not to texts, so a new text leaves it valid.
    entry->SetText(text);
    return true;
}

void VzLangTable::SetLanguageName(std::u16string_view name) {
    languageName.assign(name.substr(0, SurrogateSafeLength(name, kMaxLanguageName)));
}

bool VzLangTable::SaveFile(std::u16string_view path) {
    // Emptied first, so that every failure below leaves no file name behind.
    fileName.clear();
    if (path.empty())
        return false;

    std::vector<uint8_t> data;
    PutTag(data, languageNumber);
    PutCounted(data, languageName, kMaxLanguageName);
    for (const CQyLangStr* e = GetFirst(); e; e = GetNext(e)) {
        PutCounted(data, e->GetKey(), kMaxKeyUnits);
        PutCounted(data, e->GetText(), kMaxTextUnits);
    }
    PutUInt16(data, kEndMark);

    if (!WriteFileSafely(path, data.data(), data.size()))
        return false;
    fileName.assign(path);
    return true;
}

bool VzLangTable::LoadFile(std::u16string_view path) {
    fileName.clear();
    if (path.empty())
        return false;
    const std::string native = ToNativePath(path);
    // Only a regular file: opening a pipe or a device could block or never end.
    std::unique_ptr<std::FILE, FileCloser> file(OpenRegularFileStreamNative(native));
    if (!file)
        return false;
    struct stat st {};
    if (::fstat(::fileno(file.get()), &st) != 0 || st.st_size < 0)
        return false;

    LngReader reader(file.get(), static_cast<uint64_t>(st.st_size));
    std::u16string tag;
    if (!reader.ReadUnits(kTagUnits, tag) || tag.compare(0, kTagText.size(), kTagText) != 0)
        return false;
    languageNumber = TagNumber(tag);

    uint16_t count = 0;
    std::u16string name;
    // Names of up to 99 units are read although fewer are kept; a larger count is taken as damage
    // and ends the load.
    if (!reader.ReadUInt16(count) || count > kMaxNameCountRead || !reader.ReadUnits(count, name))
        return false;
    SetLanguageName(name);

    std::u16string key;
    std::u16string text;
    // Only the end mark leaves the loop with success; a file that stops without it fails, even
    // when its last entry is complete.
    for (;;) {
        if (!reader.ReadUInt16(count))
            return false;
        if (count == kEndMark)
            break;
        // The order of the tests is the order in the file: count still holds the key's length in
        // the first read and is then overwritten with the text's length.
        if (!reader.ReadUnits(count, key) || !reader.ReadUInt16(count) || !reader.ReadUnits(count, text))
            return false;
        // An empty text in the file keeps the text the entry already has, and a key the table
        // lacks is skipped without failing the load.
        if (!text.empty())
            Set(key, text);
    }
    fileName.assign(path);
    return true;
}

// ---- the engine's table ----

LangTableState& EngineLangTableState() { return g_langTableState; }

VzLangTable& EngineLangTable() { return g_langTableState.table; }

// Lookup gives a view into the entry or the key; the copy outlives later changes to either.
std::u16string EngineText(std::u16string_view key) { return std::u16string(EngineLangTable().Lookup(key)); }

std::u16string TranslateHashText(std::u16string_view text) {
    if (text.empty() || text.front() != u'#')
        return std::u16string(text);
    return std::u16string(EngineLangTable().Lookup(text.substr(1)));
}

// With the single argument "LINE", the format "%c: %d%%" gives "LINE: %d%": the %d is kept as
// written and uses up no argument.
std::u16string FormatLangText(std::u16string_view format, std::initializer_list<std::u16string_view> args) {
    std::u16string out;
    const std::u16string_view* next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        // A "%" as the last character has no conversion after it and is copied as it is.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const char16_t conversion = format[++i];
        if (conversion == u'c' || conversion == u's') {
            if (next != args.end())
                out += *next++;
        } else {
            if (conversion != u'%')
                out += u'%';
            out += conversion;
        }
    }
    return out;
}

