// Micro QR code: the smallest of the symbols M1 to M4 that holds the text, at the requested level or, when
// none holds it there, at the next lower level down to L.
#include <algorithm>
#include <vector>

#include "foundation/barcode/barcode_matrix.h"
#include "foundation/barcode/qr_common.h"

namespace vz_qr {
namespace {

struct MicroQrCapacity {
    int dataBits;       // 0: the level does not exist in that symbol
    int dataCodewords;  // the last one holds 4 bits when dataBits is not a multiple of 8
    int eccCodewords;
};

// Indexed [symbol 1..4][level 0 L, 1 M, 2 Q].
constexpr MicroQrCapacity kMicroCapacity[5][3] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{20, 3, 2}, {0, 0, 0}, {0, 0, 0}},
    {{40, 5, 5}, {32, 4, 6}, {0, 0, 0}},
    {{84, 11, 6}, {68, 9, 8}, {0, 0, 0}},
    {{128, 16, 8}, {112, 14, 10}, {80, 10, 14}},
};

// Symbol number of the format information, -1 where the level does not exist.
constexpr int kMicroSymbolNumber[5][3] = {{-1, -1, -1}, {0, -1, -1}, {1, 2, -1}, {3, 4, -1}, {5, 6, 7}};

int MicroSide(int symbol) { return 2 * symbol + 9; }

// Width of the character count field, 0 when the mode does not exist in the symbol.
int MicroCountBits(QrMode mode, int symbol)
{
    switch (mode) {
    case kQrNumeric: return symbol + 2;
    case kQrAlphanumeric: return symbol >= 2 ? symbol + 1 : 0;
    default: return symbol >= 3 ? symbol + 1 : 0;
    }
}

int MicroModeIndicator(QrMode mode) { return mode == kQrNumeric ? 0 : (mode == kQrAlphanumeric ? 1 : 2); }

bool MicroMaskCondition(int mask, int row, int column)
{
    const int i = row;
    const int j = column;
    switch (mask) {
    case 0: return i % 2 == 0;
    case 1: return (i / 2 + j / 3) % 2 == 0;
    case 2: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

void ApplyMicroMask(QrGrid& grid, int mask)
{
    for (int row = 0; row < grid.side; ++row)
        for (int column = 0; column < grid.side; ++column) {
            uint8_t& cell = grid.At(column, row);
            if ((cell & kQrFunction) == 0 && MicroMaskCondition(mask, row, column))
                cell ^= kQrDark;
        }
}

// Format information of (symbol number, mask): bits 14 to 7 along row 8 from column 1, bits 6 to 0 up
// column 8 from row 7 to row 1.
void WriteMicroFormat(QrGrid& grid, int symbolNumber, int mask)
{
    const uint32_t bits = QrFormatBits(static_cast<uint32_t>(symbolNumber * 4 + mask), 0x4445);
    for (int k = 0; k < 8; ++k)
        grid.SetFunction(1 + k, 8, ((bits >> (14 - k)) & 1u) != 0);
    for (int k = 0; k < 7; ++k)
        grid.SetFunction(8, 7 - k, ((bits >> (6 - k)) & 1u) != 0);
}

// The masked symbol's score: dark cells of the right edge and of the bottom edge (timing cells left out),
// the smaller sum weighing sixteen times.
int MicroScore(const QrGrid& grid)
{
    const int side = grid.side;
    int right = 0;
    int bottom = 0;
    for (int k = 1; k < side; ++k) {
        right += grid.At(side - 1, k) & kQrDark;
        bottom += grid.At(k, side - 1) & kQrDark;
    }
    return 16 * std::min(right, bottom) + std::max(right, bottom);
}

}  // namespace
}  // namespace vz_qr

bool EncodeMicroQrMatrix(std::u16string_view text, int64_t ecLevel, VzBarcodeMatrix& out)
{
    using namespace vz_qr;
    int level = ecLevel == 3 ? 2 : (ecLevel >= 0 && ecLevel <= 2 ? static_cast<int>(ecLevel) : 0);
    const QrPayload payload = MakeQrPayload(text);
    const int64_t count = payload.Count();

    int symbol = 0;
    int64_t used = 0;
    while (symbol == 0) {
        for (int s = 1; s <= 4 && symbol == 0; ++s) {
            const int countBits = MicroCountBits(payload.mode, s);
            const int capacity = kMicroCapacity[s][level].dataBits;
            if (countBits == 0 || capacity == 0 || count >= (int64_t{1} << countBits))
                continue;
            const int64_t bits = (s - 1) + countBits + QrDataBitCount(payload.mode, count);
            if (bits <= capacity) {
                symbol = s;
                used = bits;
            }
        }
        if (symbol == 0) {
            if (level == 0) {
                out.ecLevel = 0;
                out.errorCode = 3;
                return false;
            }
            --level;
        }
    }
    out.ecLevel = level;
    out.version = symbol;
    out.dataMode = payload.mode;
    const MicroQrCapacity capacity = kMicroCapacity[symbol][level];

    QrBitStream stream;
    stream.Put(static_cast<uint32_t>(MicroModeIndicator(payload.mode)), symbol - 1);
    stream.Put(static_cast<uint32_t>(count), MicroCountBits(payload.mode, symbol));
    PutQrData(stream, payload);
    stream.PutZeros(std::min<int64_t>(2 * symbol + 1, capacity.dataBits - used));
    const int64_t usedWithTerminator = stream.Size();
    stream.PutZeros(std::min<int64_t>((8 - stream.Size() % 8) % 8, capacity.dataBits - stream.Size()));
    const bool halfLast = capacity.dataBits % 8 != 0;
    const int64_t fullBits = 8 * int64_t{capacity.dataCodewords - (halfLast ? 1 : 0)};
    int64_t pads = 0;
    for (; stream.Size() + 8 <= fullBits; ++pads)
        stream.Put(pads % 2 == 0 ? 236 : 17, 8);
    if (stream.Size() < capacity.dataBits) {
        stream.PutZeros(capacity.dataBits - stream.Size());  // the 4-bit codeword, all padding
        ++pads;
    }
    out.padCodewords = pads;
    out.freeBits = pads > 0 ? capacity.dataBits - usedWithTerminator : 0;

    // The 4-bit codeword enters the error correction as the high half of a byte.
    std::vector<uint8_t> data;
    for (int i = 0; i < capacity.dataCodewords; ++i)
        data.push_back(stream.ByteAt(8 * int64_t{i}));
    const std::vector<uint8_t> ecc = QrBlockEcc(data.data(), capacity.dataCodewords, capacity.eccCodewords);
    for (uint8_t codeword : ecc)
        stream.Put(codeword, 8);

    const int side = MicroSide(symbol);
    QrGrid grid(side);
    grid.DrawFinder(0, 0);
    for (int i = 8; i < side; ++i) {
        grid.SetFunction(i, 0, i % 2 == 0);
        grid.SetFunction(0, i, i % 2 == 0);
    }
    const int symbolNumber = kMicroSymbolNumber[symbol][level];
    WriteMicroFormat(grid, symbolNumber, 0);  // reserves the format cells
    PlaceQrBits(grid, stream.Bits(), false);

    int mask = 0;
    int best = -1;
    for (int m = 0; m < 4; ++m) {
        QrGrid trial = grid;
        WriteMicroFormat(trial, symbolNumber, m);
        ApplyMicroMask(trial, m);
        const int score = MicroScore(trial);
        if (score > best) {
            best = score;
            mask = m;
        }
    }
    out.mask = mask;
    WriteMicroFormat(grid, symbolNumber, mask);
    ApplyMicroMask(grid, mask);
    CopyQrGrid(grid, out);
    return true;
}
