// Data Matrix ECC 200: one encodation for the whole text (ASCII, C40, TEXT or EDIFACT, whichever needs the
// fewest codewords, or Base256 over the UTF-8 bytes when a character lies above 127), the smallest symbol of
// the requested shape, 253-state padding, Reed-Solomon blocks and the diagonal module placement.
#include <string>
#include <utility>
#include <vector>

#include "foundation/barcode/barcode_matrix.h"
#include "foundation/barcode/datamatrix_tables.h"
#include "foundation/reed_solomon.h"
#include "foundation/utf_convert.h"

namespace vz_datamatrix {
namespace {

enum DataMatrixMode : int { kDmBase256 = 1, kDmAscii = 2, kDmC40 = 3, kDmText = 4, kDmEdifact = 5 };

constexpr uint8_t kLatchC40 = 230;
constexpr uint8_t kLatchBase256 = 231;
constexpr uint8_t kLatchText = 239;
constexpr uint8_t kLatchEdifact = 240;
constexpr uint8_t kUnlatch = 254;
constexpr uint8_t kFirstPad = 129;

// The sizes of the requested shape.
struct DmShape {
    const DataMatrixSize* sizes = nullptr;
    int count = 0;

    explicit DmShape(bool rectangular) { sizes = DataMatrixSizes(rectangular, count); }
    // Index of the smallest size holding `codewords` data codewords, -1 when none does.
    int SmallestHolding(size_t codewords) const
    {
        for (int i = 0; i < count; ++i)
            if (static_cast<size_t>(sizes[i].dataCodewords) >= codewords)
                return i;
        return -1;
    }
    int Largest() const { return sizes[count - 1].dataCodewords; }
};

// ASCII: digit pairs as 130 + pair, every other character as its code + 1.
std::vector<uint8_t> DmAscii(std::u16string_view text)
{
    std::vector<uint8_t> codewords;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool digit = c >= u'0' && c <= u'9';
        if (digit && i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'9') {
            codewords.push_back(static_cast<uint8_t>(130 + 10 * (c - u'0') + (text[i + 1] - u'0')));
            ++i;
        } else {
            codewords.push_back(static_cast<uint8_t>(c + 1));
        }
    }
    return codewords;
}

// The one or two values of a character in the C40 set (the TEXT set exchanges the cases of the letters);
// 0 when the set has no place for it (control characters, DEL, anything above 127).
int DmC40Values(char16_t c, bool textSet, int values[2])
{
    if (textSet && c >= u'a' && c <= u'z')
        c = static_cast<char16_t>(c - u'a' + u'A');
    else if (textSet && c >= u'A' && c <= u'Z')
        c = static_cast<char16_t>(c - u'A' + u'a');
    auto one = [&](int v) { values[0] = v; return 1; };
    auto two = [&](int shift, int v) { values[0] = shift; values[1] = v; return 2; };
    if (c == u' ')
        return one(3);
    if (c >= u'0' && c <= u'9')
        return one(c - u'0' + 4);
    if (c >= u'A' && c <= u'Z')
        return one(c - u'A' + 14);
    if (c >= u'!' && c <= u'/')
        return two(1, c - u'!');
    if (c >= u':' && c <= u'@')
        return two(1, c - u':' + 15);
    if (c >= u'[' && c <= u'_')
        return two(1, c - u'[' + 22);
    if (c == u'`')
        return two(2, 0);
    if (c >= u'a' && c <= u'z')
        return two(2, c - u'a' + 1);
    if (c >= u'{' && c <= u'~')
        return two(2, c - u'{' + 27);
    return 0;
}

// C40 or TEXT; false when a character has no value in the set.
bool DmC40Text(std::u16string_view text, bool textSet, const DmShape& shape, std::vector<uint8_t>& codewords)
{
    struct Value {
        int value;
        size_t character;
    };
    std::vector<Value> values;
    for (size_t i = 0; i < text.size(); ++i) {
        int v[2];
        const int n = DmC40Values(text[i], textSet, v);
        if (n == 0)
            return false;
        for (int k = 0; k < n; ++k)
            values.push_back({v[k], i});
    }
    codewords.assign(1, textSet ? kLatchText : kLatchC40);
    auto putTriple = [&](int x, int y, int z) {
        const int packed = 1600 * x + 40 * y + z + 1;
        codewords.push_back(static_cast<uint8_t>(packed >> 8));
        codewords.push_back(static_cast<uint8_t>(packed & 0xFF));
    };
    const size_t full = values.size() - values.size() % 3;
    for (size_t i = 0; i < full; i += 3)
        putTriple(values[i].value, values[i + 1].value, values[i + 2].value);

    // End of data: the unlatch only where the symbol has room to spare; one or two characters left over go
    // back to ASCII, or the last pair is completed with a Shift 1 value when the symbol is then full.
    const size_t b = codewords.size();
    const size_t pending = values.size() - full;
    auto ascii = [&](size_t character) { codewords.push_back(static_cast<uint8_t>(text[character] + 1)); };
    if (pending == 0) {
        const int index = shape.SmallestHolding(b);
        if (index >= 0 && static_cast<size_t>(shape.sizes[index].dataCodewords) > b + 1)
            codewords.push_back(kUnlatch);
    } else if (pending == 1) {
        const int index = shape.SmallestHolding(b + 1);
        if (index >= 0 && static_cast<size_t>(shape.sizes[index].dataCodewords) != b + 1)
            codewords.push_back(kUnlatch);
        ascii(values[full].character);
    } else if (values[full].character != values[full + 1].character) {
        const int index = shape.SmallestHolding(b + 2);
        if (index < 0 || static_cast<size_t>(shape.sizes[index].dataCodewords) == b + 2) {
            putTriple(values[full].value, values[full + 1].value, 0);
        } else {
            codewords.push_back(kUnlatch);
            ascii(values[full].character);
            ascii(values[full + 1].character);
        }
    } else {
        codewords.push_back(kUnlatch);
        ascii(values[full].character);
    }
    return true;
}

// EDIFACT: characters 32 to 94 in six bits each; false for any other character.
bool DmEdifact(std::u16string_view text, const DmShape& shape, std::vector<uint8_t>& codewords)
{
    for (char16_t c : text)
        if (c < 32 || c > 94)
            return false;
    std::vector<uint8_t> bits;
    auto put6 = [&bits](int value) {
        for (int i = 5; i >= 0; --i)
            bits.push_back(static_cast<uint8_t>((value >> i) & 1));
    };
    const size_t left = text.size() % 4;
    const size_t full = text.size() - left;
    for (size_t i = 0; i < full; ++i)
        put6(text[i] & 0x3F);
    const size_t p = 1 + bits.size() / 8;  // latch and full groups of four

    // End of data. A last group of three characters takes the unlatch in the rest of its third byte. One or
    // two characters left go to ASCII without unlatch only when at most two codewords of the symbol follow
    // the full groups, for a reader takes two or fewer remaining codewords as ASCII but reads three or more
    // as a further EDIFACT group; otherwise they are written with the unlatch. After full groups the unlatch
    // is written when three or more codewords would remain free.
    bool unlatch = false;
    bool asciiRest = false;
    if (left == 0) {
        const int index = shape.SmallestHolding(p);
        unlatch = index >= 0 && static_cast<size_t>(shape.sizes[index].dataCodewords) >= p + 3;
    } else if (left == 3) {
        unlatch = true;
    } else {
        const int index = shape.SmallestHolding(p + left);
        asciiRest = index < 0 || static_cast<size_t>(shape.sizes[index].dataCodewords) <= p + 2;
        unlatch = !asciiRest;
    }
    if (!asciiRest)
        for (size_t i = full; i < text.size(); ++i)
            put6(text[i] & 0x3F);
    if (unlatch)
        put6(31);
    while (bits.size() % 8 != 0)
        bits.push_back(0);
    codewords.assign(1, kLatchEdifact);
    for (size_t i = 0; i < bits.size(); i += 8) {
        int value = 0;
        for (size_t k = 0; k < 8; ++k)
            value = (value << 1) | bits[i + k];
        codewords.push_back(static_cast<uint8_t>(value));
    }
    if (asciiRest)
        for (size_t i = full; i < text.size(); ++i)
            codewords.push_back(static_cast<uint8_t>(text[i] + 1));
    return true;
}

// Base256 over the UTF-8 bytes: latch, length field, bytes, all after the latch randomised (255-state).
// False when the bytes exceed the data capacity of the largest symbol.
bool DmBase256(std::u16string_view text, const DmShape& shape, std::vector<uint8_t>& codewords)
{
    const std::string bytes = ToUtf8(text);
    const size_t n = bytes.size();
    if (n > static_cast<size_t>(shape.Largest()))
        return false;
    codewords.assign(1, kLatchBase256);
    if (n <= 249) {
        codewords.push_back(static_cast<uint8_t>(n));
    } else {
        codewords.push_back(static_cast<uint8_t>(n / 250 + 249));
        codewords.push_back(static_cast<uint8_t>(n % 250));
    }
    for (char c : bytes)
        codewords.push_back(static_cast<uint8_t>(c));
    for (size_t i = 1; i < codewords.size(); ++i) {
        const size_t position = i + 1;
        codewords[i] = static_cast<uint8_t>((codewords[i] + (149 * position) % 255 + 1) % 256);
    }
    return true;
}

// The codewords of the text in the encodation that needs the fewest (the earlier of ASCII, C40, TEXT,
// EDIFACT on equal counts). False (text too long) only for Base256 beyond the largest symbol.
bool DmChooseEncodation(std::u16string_view text, const DmShape& shape, std::vector<uint8_t>& codewords,
                        int64_t& mode)
{
    for (char16_t c : text)
        if (c > 127) {
            mode = kDmBase256;
            return DmBase256(text, shape, codewords);
        }
    codewords = DmAscii(text);
    mode = kDmAscii;
    std::vector<uint8_t> trial;
    auto consider = [&](bool usable, int64_t trialMode) {
        if (usable && trial.size() < codewords.size()) {
            codewords.swap(trial);
            mode = trialMode;
        }
    };
    consider(DmC40Text(text, false, shape, trial), kDmC40);
    consider(DmC40Text(text, true, shape, trial), kDmText);
    consider(DmEdifact(text, shape, trial), kDmEdifact);
    return true;
}

// The ECC 200 placement of the codeword bits in the mapping matrix: each cell gets 8 * codeword + bit (bit 0
// the most significant), or kDmCornerDark for the fixed dark corner cells; -1 stays light.
constexpr int kDmUnset = -1;
constexpr int kDmCornerDark = -2;

class DmPlacement {
public:
    DmPlacement(int rows, int columns)
        : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows) * columns, kDmUnset)
    {
        int codeword = 0;
        int row = 4;
        int column = 0;
        do {
            if (row == rows_ && column == 0)
                Corner1(codeword++);
            if (row == rows_ - 2 && column == 0 && columns_ % 4 != 0)
                Corner2(codeword++);
            if (row == rows_ - 2 && column == 0 && columns_ % 8 == 4)
                Corner3(codeword++);
            if (row == rows_ + 4 && column == 2 && columns_ % 8 == 0)
                Corner4(codeword++);
            do {  // up and to the right
                if (row < rows_ && column >= 0 && Cell(row, column) == kDmUnset)
                    Utah(row, column, codeword++);
                row -= 2;
                column += 2;
            } while (row >= 0 && column < columns_);
            row += 1;
            column += 3;
            do {  // down and to the left
                if (row >= 0 && column < columns_ && Cell(row, column) == kDmUnset)
                    Utah(row, column, codeword++);
                row += 2;
                column -= 2;
            } while (row < rows_ && column >= 0);
            row += 3;
            column += 1;
        } while (row < rows_ || column < columns_);
        if (Cell(rows_ - 1, columns_ - 1) == kDmUnset) {
            Cell(rows_ - 1, columns_ - 1) = kDmCornerDark;
            Cell(rows_ - 2, columns_ - 2) = kDmCornerDark;
        }
    }

    int At(int row, int column) const { return cells_[static_cast<size_t>(row) * columns_ + column]; }

private:
    int& Cell(int row, int column) { return cells_[static_cast<size_t>(row) * columns_ + column]; }

    void Module(int row, int column, int codeword, int bit)
    {
        if (row < 0) {
            row += rows_;
            column += 4 - ((rows_ + 4) % 8);
        }
        if (column < 0) {
            column += columns_;
            row += 4 - ((columns_ + 4) % 8);
        }
        Cell(row, column) = 8 * codeword + bit;
    }

    // The standard eight-module shape whose last module is (row, column).
    void Utah(int row, int column, int codeword)
    {
        Module(row - 2, column - 2, codeword, 0);
        Module(row - 2, column - 1, codeword, 1);
        Module(row - 1, column - 2, codeword, 2);
        Module(row - 1, column - 1, codeword, 3);
        Module(row - 1, column, codeword, 4);
        Module(row, column - 2, codeword, 5);
        Module(row, column - 1, codeword, 6);
        Module(row, column, codeword, 7);
    }

    void Corner1(int codeword)
    {
        Module(rows_ - 1, 0, codeword, 0);
        Module(rows_ - 1, 1, codeword, 1);
        Module(rows_ - 1, 2, codeword, 2);
        Module(0, columns_ - 2, codeword, 3);
        Module(0, columns_ - 1, codeword, 4);
        Module(1, columns_ - 1, codeword, 5);
        Module(2, columns_ - 1, codeword, 6);
        Module(3, columns_ - 1, codeword, 7);
    }

    void Corner2(int codeword)
    {
        Module(rows_ - 3, 0, codeword, 0);
        Module(rows_ - 2, 0, codeword, 1);
        Module(rows_ - 1, 0, codeword, 2);
        Module(0, columns_ - 4, codeword, 3);
        Module(0, columns_ - 3, codeword, 4);
        Module(0, columns_ - 2, codeword, 5);
        Module(0, columns_ - 1, codeword, 6);
        Module(1, columns_ - 1, codeword, 7);
    }

    void Corner3(int codeword)
    {
        Module(rows_ - 3, 0, codeword, 0);
        Module(rows_ - 2, 0, codeword, 1);
        Module(rows_ - 1, 0, codeword, 2);
        Module(0, columns_ - 2, codeword, 3);
        Module(0, columns_ - 1, codeword, 4);
        Module(1, columns_ - 1, codeword, 5);
        Module(2, columns_ - 1, codeword, 6);
        Module(3, columns_ - 1, codeword, 7);
    }

    void Corner4(int codeword)
    {
        Module(rows_ - 1, 0, codeword, 0);
        Module(rows_ - 1, columns_ - 1, codeword, 1);
        Module(0, columns_ - 3, codeword, 2);
        Module(0, columns_ - 2, codeword, 3);
        Module(0, columns_ - 1, codeword, 4);
        Module(1, columns_ - 3, codeword, 5);
        Module(1, columns_ - 2, codeword, 6);
        Module(1, columns_ - 1, codeword, 7);
    }

    int rows_;
    int columns_;
    std::vector<int> cells_;
};

// Pads (253-state after the first) and the error correction of the N interleaved blocks: block b takes the
// data codewords b, b + N, ...; its k-th error-correction codeword goes to data codewords + b + k * N.
std::vector<uint8_t> DmFinalCodewords(std::vector<uint8_t> codewords, const DataMatrixSize& size)
{
    const size_t dataCodewords = static_cast<size_t>(size.dataCodewords);
    const size_t used = codewords.size();
    for (size_t i = used; i < dataCodewords; ++i) {
        int value = kFirstPad;
        if (i > used) {
            value = kFirstPad + static_cast<int>((149 * (i + 1)) % 253) + 1;
            if (value > 254)
                value -= 254;
        }
        codewords.push_back(static_cast<uint8_t>(value));
    }
    const size_t blocks = static_cast<size_t>(size.blocks);
    const int eccPerBlock = size.EccPerBlock();
    codewords.resize(dataCodewords + static_cast<size_t>(size.eccCodewords));
    std::vector<uint8_t> blockData;
    std::vector<uint8_t> blockEcc(static_cast<size_t>(eccPerBlock));
    for (size_t b = 0; b < blocks; ++b) {
        blockData.clear();
        for (size_t i = b; i < dataCodewords; i += blocks)
            blockData.push_back(codewords[i]);
        ReedSolomonEcc(blockData.data(), static_cast<int>(blockData.size()), eccPerBlock, blockEcc.data(),
                       kGfPolyDataMatrix);
        for (size_t k = 0; k < static_cast<size_t>(eccPerBlock); ++k)
            codewords[dataCodewords + b + k * blocks] = blockEcc[k];
    }
    return codewords;
}

// The symbol: finder and clock patterns around each data region, the mapping matrix inside them.
void DmDrawSymbol(const std::vector<uint8_t>& codewords, const DataMatrixSize& size, VzBarcodeMatrix& out)
{
    const int rows = size.rows;
    const int columns = size.columns;
    out.rows = rows;
    out.columns = columns;
    out.dark.assign(static_cast<size_t>(rows) * columns, 0);
    std::vector<uint8_t> pattern(out.dark.size(), 0);  // 1 where a finder or clock module stands
    auto set = [&](int row, int column, bool dark) {
        const size_t i = static_cast<size_t>(row) * columns + column;
        pattern[i] = 1;
        out.dark[i] = dark ? 1 : 0;
    };
    const int bandRows = rows / size.regionsDown;
    const int bandColumns = columns / size.regionsAcross;
    for (int band = 0; band < size.regionsDown; ++band)
        for (int column = 0; column < columns; ++column) {
            set(band * bandRows + bandRows - 1, column, true);
            set(band * bandRows, column, column % 2 == 0);
        }
    for (int band = 0; band < size.regionsAcross; ++band)
        for (int row = 0; row < rows; ++row) {
            set(row, band * bandColumns, true);
            set(row, band * bandColumns + bandColumns - 1, row % 2 == 1);
        }
    const DmPlacement placement(size.MappingRows(), size.MappingColumns());
    const int mappingColumns = size.MappingColumns();
    size_t next = 0;
    for (size_t i = 0; i < out.dark.size(); ++i) {
        if (pattern[i] != 0)
            continue;
        const int cell = placement.At(static_cast<int>(next / static_cast<size_t>(mappingColumns)),
                                      static_cast<int>(next % static_cast<size_t>(mappingColumns)));
        ++next;
        if (cell == kDmCornerDark)
            out.dark[i] = 1;
        else if (cell >= 0)
            out.dark[i] = static_cast<uint8_t>((codewords[static_cast<size_t>(cell / 8)] >> (7 - cell % 8)) & 1);
    }
}

}  // namespace
}  // namespace vz_datamatrix

bool EncodeDataMatrix(std::u16string_view text, bool rectangular, bool sizeMode, VzBarcodeMatrix& out)
{
    using namespace vz_datamatrix;
    out = VzBarcodeMatrix{};
    const DmShape shape(rectangular);
    std::vector<uint8_t> codewords;
    const bool encoded = DmChooseEncodation(text, shape, codewords, out.dataMode);
    const int index = encoded ? shape.SmallestHolding(codewords.size()) : -1;
    if (index < 0) {
        out.errorCode = 3;
        return false;
    }
    const DataMatrixSize& size = shape.sizes[index];
    out.version = index + 1;
    out.padCodewords = size.dataCodewords - static_cast<int64_t>(codewords.size());
    out.freeBits = 8 * out.padCodewords;
    out.columns = size.columns;
    out.rows = size.rows;
    if (sizeMode)
        return true;
    DmDrawSymbol(DmFinalCodewords(std::move(codewords), size), size, out);
    return true;
}
