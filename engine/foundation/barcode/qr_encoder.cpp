// QR code: the smallest version 1 to 40 that holds the text at the requested error-correction level, in one
// mode for the whole text, with the mask forced or chosen by penalty.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/barcode/barcode_matrix.h"
#include "foundation/barcode/qr_common.h"
#include "foundation/barcode/qr_tables.h"

namespace vz_qr {
namespace {

// Width of the character count field.
int QrCountBits(QrMode mode, int version)
{
    const int band = version <= 9 ? 0 : (version <= 26 ? 1 : 2);
    switch (mode) {
    case kQrNumeric: return 10 + 2 * band;
    case kQrAlphanumeric: return 9 + 2 * band;
    default: return band == 0 ? 8 : 16;
    }
}

bool QrMaskCondition(int mask, int row, int column)
{
    const int i = row;
    const int j = column;
    switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

void ApplyQrMask(QrGrid& grid, int mask)
{
    for (int row = 0; row < grid.side; ++row)
        for (int column = 0; column < grid.side; ++column) {
            uint8_t& cell = grid.At(column, row);
            if ((cell & kQrFunction) == 0 && QrMaskCondition(mask, row, column))
                cell ^= kQrDark;
        }
}

// Format information of (level, mask) in both of its places. Level bits: L 01, M 00, Q 11, H 10.
void WriteQrFormat(QrGrid& grid, int level, int mask)
{
    static constexpr uint32_t kLevelBits[4] = {1, 0, 3, 2};
    const uint32_t bits = QrFormatBits((kLevelBits[level] << 3) | static_cast<uint32_t>(mask), 0x5412);
    const int side = grid.side;
    auto bit = [bits](int i) { return ((bits >> i) & 1u) != 0; };
    for (int i = 0; i <= 5; ++i)
        grid.SetFunction(8, i, bit(i));
    grid.SetFunction(8, 7, bit(6));
    grid.SetFunction(8, 8, bit(7));
    grid.SetFunction(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        grid.SetFunction(14 - i, 8, bit(i));
    for (int i = 0; i < 8; ++i)
        grid.SetFunction(side - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        grid.SetFunction(8, side - 15 + i, bit(i));
    grid.SetFunction(8, side - 8, true);  // the dark module
}

void DrawQrFunctionPatterns(QrGrid& grid, int version)
{
    const int side = grid.side;
    grid.DrawFinder(0, 0);
    grid.DrawFinder(side - 7, 0);
    grid.DrawFinder(0, side - 7);
    const std::vector<int> centres = QrAlignmentCentres(version);
    for (int cy : centres)
        for (int cx : centres) {
            if ((grid.At(cx, cy) & kQrFunction) != 0)
                continue;  // on a finder pattern
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    grid.SetFunction(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    // The timing patterns after the alignment patterns, which only the finder patterns may cover; where they
    // cross the timing lines both agree.
    for (int i = 8; i < side - 8; ++i) {
        grid.SetFunction(i, 6, i % 2 == 0);
        grid.SetFunction(6, i, i % 2 == 0);
    }
    if (version >= 7) {
        const uint32_t bits = QrVersionBits(version);
        for (int i = 0; i < 18; ++i) {
            const bool dark = ((bits >> i) & 1u) != 0;
            grid.SetFunction(side - 11 + i % 3, i / 3, dark);
            grid.SetFunction(i / 3, side - 11 + i % 3, dark);
        }
    }
    WriteQrFormat(grid, 0, 0);  // reserves the format cells and sets the dark module
}

// Penalty of one row or column (cells 0 or 1): runs of five or more cells of one colour add their length
// minus 2; each dark-light-dark-dark-dark-light-dark with four light cells just before or just after it,
// inside the line, adds 40, and the search goes on eight cells further.
int64_t QrLinePenalty(const uint8_t* line, int n)
{
    // Written without data-dependent branches in the common case: the cells of a masked symbol are close
    // to random, and this runs over every line of the eight trial masks.
    int64_t penalty = 0;
    int run = 1;
    for (int b = 1; b < n; ++b) {
        const bool same = line[b] == line[b - 1];
        const int finished = same ? 0 : run;
        penalty += finished >= 5 ? finished - 2 : 0;
        run = same ? run + 1 : 1;
    }
    penalty += run >= 5 ? run - 2 : 0;

    auto lightSpan = [line, n](int from) {
        return from >= 0 && from + 4 <= n && (line[from] | line[from + 1] | line[from + 2] | line[from + 3]) == 0;
    };
    unsigned window = 0;  // the last seven cells, the latest in bit 0
    int nextStart = 0;    // where the search may find the next pattern
    for (int b = 0; b < n; ++b) {
        window = ((window << 1) | line[b]) & 0x7Fu;
        const int start = b - 6;
        if (window == 0x5Du && start >= nextStart && (lightSpan(start - 4) || lightSpan(start + 7))) {
            penalty += 40;
            nextStart = start + 8;
        }
    }
    return penalty;
}

// Penalty of a masked grid: the lines' runs and finder-like patterns, 2 x 2 blocks of one colour (3 each,
// overlapping), and 10 for every full 5 % by which the dark share departs from 50 %.
int64_t QrPenalty(const QrGrid& grid)
{
    const int side = grid.side;
    const size_t n = static_cast<size_t>(side);
    std::vector<uint8_t> dark(grid.cells.size());
    for (size_t i = 0; i < dark.size(); ++i)
        dark[i] = grid.cells[i] & kQrDark;
    int64_t penalty = 0;
    std::vector<uint8_t> column(n);
    for (size_t a = 0; a < n; ++a) {
        penalty += QrLinePenalty(&dark[a * n], side);
        for (size_t b = 0; b < n; ++b)
            column[b] = dark[b * n + a];
        penalty += QrLinePenalty(column.data(), side);
    }
    int64_t darkCount = 0;
    for (size_t row = 0; row < n; ++row) {
        const uint8_t* top = &dark[row * n];
        for (size_t c = 0; c < n; ++c)
            darkCount += top[c];
        if (row + 1 == n)
            break;
        const uint8_t* bottom = top + n;
        for (size_t c = 0; c + 1 < n; ++c) {
            const int sum = top[c] + top[c + 1] + bottom[c] + bottom[c + 1];
            if (sum == 0 || sum == 4)
                penalty += 3;
        }
    }
    const int64_t total = static_cast<int64_t>(n * n);
    penalty += 10 * (std::llabs(darkCount * 100 - total * 50) / (5 * total));  // |p - 50| / 5, p in percent
    return penalty;
}

// Data codewords, then error correction: blocks of the version's table, interleaved column by column.
std::vector<uint8_t> QrCodewordBits(const std::vector<uint8_t>& data, int version, int level)
{
    const int blocks = QrBlockCount(version, level);
    const int ecc = QrEccCodewordsPerBlock(version, level);
    const int total = QrTotalCodewords(version);
    const int shortBlocks = blocks - total % blocks;
    const int shortData = total / blocks - ecc;
    std::vector<std::vector<uint8_t>> blockData;
    std::vector<std::vector<uint8_t>> blockEcc;
    size_t offset = 0;
    for (int b = 0; b < blocks; ++b) {
        const size_t length = static_cast<size_t>(shortData + (b < shortBlocks ? 0 : 1));
        blockData.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(offset),
                               data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        blockEcc.push_back(QrBlockEcc(blockData.back().data(), static_cast<int>(length), ecc));
        offset += length;
    }
    QrBitStream out;
    for (int i = 0; i <= shortData; ++i)
        for (const auto& block : blockData)
            if (static_cast<size_t>(i) < block.size())
                out.Put(block[static_cast<size_t>(i)], 8);
    for (int i = 0; i < ecc; ++i)
        for (const auto& block : blockEcc)
            out.Put(block[static_cast<size_t>(i)], 8);
    return out.Bits();
}

bool EncodeFullQr(std::u16string_view text, int64_t ecLevel, int64_t requestedMask, VzBarcodeMatrix& out)
{
    const int level = ecLevel >= 0 && ecLevel <= 3 ? static_cast<int>(ecLevel) : 0;
    out.ecLevel = level;
    const QrPayload payload = MakeQrPayload(text);
    const int64_t count = payload.Count();

    int version = 0;
    int64_t used = 0;
    for (int v = 1; v <= kQrMaxVersion && version == 0; ++v) {
        const int countBits = QrCountBits(payload.mode, v);
        const int64_t bits = 4 + countBits + QrDataBitCount(payload.mode, count);
        if (count < (int64_t{1} << countBits) && bits <= 8 * int64_t{QrDataCodewords(v, level)}) {
            version = v;
            used = bits;
        }
    }
    if (version == 0) {
        out.errorCode = 3;
        return false;
    }
    out.version = version;
    out.dataMode = payload.mode;

    const int64_t capacity = 8 * int64_t{QrDataCodewords(version, level)};
    QrBitStream stream;
    stream.Put(static_cast<uint32_t>(payload.mode), 4);
    stream.Put(static_cast<uint32_t>(count), QrCountBits(payload.mode, version));
    PutQrData(stream, payload);
    stream.PutZeros(std::min<int64_t>(4, capacity - used));
    const int64_t usedWithTerminator = stream.Size();
    stream.PutZeros((8 - stream.Size() % 8) % 8);
    std::vector<uint8_t> data;
    for (int64_t i = 0; i < stream.Size(); i += 8)
        data.push_back(stream.ByteAt(i));
    const size_t dataCodewords = static_cast<size_t>(QrDataCodewords(version, level));
    out.padCodewords = static_cast<int64_t>(dataCodewords - data.size());
    out.freeBits = out.padCodewords > 0 ? capacity - usedWithTerminator : 0;
    for (size_t i = 0; data.size() < dataCodewords; ++i)
        data.push_back(i % 2 == 0 ? 236 : 17);

    QrGrid grid(QrSide(version));
    DrawQrFunctionPatterns(grid, version);
    PlaceQrBits(grid, QrCodewordBits(data, version, level), true);

    int mask = 0;
    if (requestedMask >= 0 && requestedMask <= 7) {
        mask = static_cast<int>(requestedMask);
    } else {
        int64_t best = -1;
        for (int m = 0; m < 8; ++m) {
            QrGrid trial = grid;
            WriteQrFormat(trial, level, m);
            ApplyQrMask(trial, m);
            const int64_t penalty = QrPenalty(trial);
            if (best < 0 || penalty < best) {
                best = penalty;
                mask = m;
            }
        }
    }
    out.mask = mask;
    WriteQrFormat(grid, level, mask);
    ApplyQrMask(grid, mask);
    CopyQrGrid(grid, out);
    return true;
}

}  // namespace
}  // namespace vz_qr

int64_t QrMatrixPenalty(int side, const std::vector<uint8_t>& dark)
{
    vz_qr::QrGrid grid(side);
    for (size_t i = 0; i < grid.cells.size() && i < dark.size(); ++i)
        grid.cells[i] = dark[i] != 0 ? vz_qr::kQrDark : 0;
    return vz_qr::QrPenalty(grid);
}

bool EncodeQrMatrix(std::u16string_view text, int64_t ecLevel, int64_t requestedMask, bool micro,
                    VzBarcodeMatrix& out)
{
    out = VzBarcodeMatrix{};
    return micro ? EncodeMicroQrMatrix(text, ecLevel, out) : vz_qr::EncodeFullQr(text, ecLevel, requestedMask, out);
}
