#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The groups of an ASCII DXF file held in memory for one import: each a group code and its value text, in
// file order. The value texts are kept in one block, packed in place over the file's bytes as the lines are
// split (the code lines and line ends dropped, each value followed by its terminator), and every group points
// into it: storing a group costs no allocation of its own whatever its length, and a group takes 12 bytes
// (its value's length is where its terminator is: a file of a million groups holds them in 12 MB beside its
// values).

#pragma pack(push, 4)
struct CDxfGroup {
    const char* m_text = "";    // the value text, zero-terminated, as the file has it (8-bit, no decoding)
    int32_t m_code = 0;         // group code

    std::string_view Text() const { return std::string_view(m_text); }
    // The value as an integer, read as the C library's atoi reads it (leading blanks, a sign, digits; the
    // rest is ignored; no number gives 0), saturated at the int range.
    int Int() const;
    // The value as a real: leading blanks, then the longest prefix that is a decimal number ('.' whatever
    // the locale; no number gives 0). Infinite and undefined values read as 0.
    double Real() const;
    // The value as a hexadecimal handle: 1 to 16 digits of either case; empty or longer text gives 0.
    uint64_t Handle() const;
};
#pragma pack(pop)
static_assert(sizeof(CDxfGroup) == 12);

// atoi-like and strtod-like readings of any 8-bit text, with the rules of CDxfGroup::Int and Real.
int DxfTextToInt(std::string_view text);
// Whether a text is a whole integer: blanks, a sign, at least one digit, blanks, and nothing else. Every code
// line of a DXF file is one; any other text where a code is due is a value, the lines' pairs shifted.
bool DxfTextIsInteger(std::string_view text);
double DxfTextToReal(std::string_view text);
// Hexadecimal handle of an 8-bit text (ParseHexHandle of the bytes widened one to one).
uint64_t DxfTextToHandle(std::string_view text);

class CDxfGroupStore {
public:
    // Largest file the import reads, in bytes; a larger file is refused whole.
    static constexpr uint64_t kMaxFileBytes = uint64_t{4} << 30;

    // Splits the bytes of a DXF file into groups: line pairs of code and value. A CR before a LF is dropped
    // and the LF ends the line; a last line without LF ends at the end of the bytes; a UTF-8 byte order
    // mark before the first line is passed over. The code is the integer of its line; a code line that is
    // no integer (DxfTextIsInteger) ends the groups before it and is kept as BadCodeLine, but for blank lines
    // or an end-of-file mark (0x1A) after the last group, which end the groups as the end does. A value line whose
    // first byte is zero is dropped with its code line; a code line without a value line after it is
    // dropped. Leading and trailing blanks stay in the value. Reading stops after a group of code 0 whose
    // value is exactly "EOF" (that group is kept). Lines of any length are taken whole. Replaces what the
    // store held.
    void Load(std::string bytes);
    // Reads the file and loads its bytes; false (the store emptied) when it cannot be read or exceeds
    // kMaxFileBytes.
    bool LoadFile(const std::u16string& path);
    void Clear();
    // Bytes the value texts take, terminators included (what is left of the file's bytes once split).
    size_t TextBytes() const { return m_textBytes; }
    // The number (from 1) of the line where a code was due and a line that is no integer stood, which
    // ended the groups; 0 when every code line read was one.
    size_t BadCodeLine() const { return m_badCodeLine; }

    size_t Count() const { return m_groups.size(); }
    // The number of a group of the store in the file, from 0.
    size_t IndexOf(const CDxfGroup* group) const { return static_cast<size_t>(group - m_groups.data()); }
    // The group numbered `index`, or null past the last.
    const CDxfGroup* At(size_t index) const { return index < m_groups.size() ? &m_groups[index] : nullptr; }
    // The first group, the one after `group`, the one before it; null where there is none.
    const CDxfGroup* First() const { return At(0); }
    const CDxfGroup* Next(const CDxfGroup* group) const;
    const CDxfGroup* Prev(const CDxfGroup* group) const;

private:
    struct FreeBytes {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    // Splits the `size` bytes of m_bytes (one more byte allocated past them) into groups, packing the values
    // to the front of the block, which then shrinks to them.
    void Split(size_t size);

    std::unique_ptr<char[], FreeBytes> m_bytes;  // from malloc: the block shrinks in place with realloc
    size_t m_textBytes = 0;
    size_t m_badCodeLine = 0;
    std::vector<CDxfGroup> m_groups;
};
