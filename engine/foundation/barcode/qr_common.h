#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/barcode/barcode_matrix.h"

// What the QR code and Micro QR code encoders share: the choice of the one mode that carries the whole
// text, the bit stream, the module grid with its function marks, the zigzag placement of the codeword bits
// and the BCH-coded format and version strings.
namespace vz_qr {

enum QrMode : int { kQrNumeric = 1, kQrAlphanumeric = 2, kQrByte = 4 };

// The text as the symbol carries it: its bytes (UTF-8, which for a text of characters up to 127 is one
// byte a character) and the one mode used for all of them.
struct QrPayload {
    QrMode mode = kQrByte;
    std::string bytes;
    int64_t Count() const { return static_cast<int64_t>(bytes.size()); }
};
QrPayload MakeQrPayload(std::u16string_view text);

// Bits of the data part (without mode indicator and character count) of `count` characters in `mode`.
int64_t QrDataBitCount(QrMode mode, int64_t count);

// A stream of bits, one byte a bit, most significant bit of each value first.
class QrBitStream {
public:
    void Put(uint32_t value, int count);
    void PutZeros(int64_t count) { bits_.insert(bits_.end(), static_cast<size_t>(count), uint8_t{0}); }
    int64_t Size() const { return static_cast<int64_t>(bits_.size()); }
    const std::vector<uint8_t>& Bits() const { return bits_; }
    // The byte made of the eight bits from `first` on (missing bits 0).
    uint8_t ByteAt(int64_t first) const;

private:
    std::vector<uint8_t> bits_;
};

// The data part of the payload: digit groups, character pairs or bytes.
void PutQrData(QrBitStream& stream, const QrPayload& payload);

// Cells of the module grid: bit 0 dark; function modules (finder, separator, timing, alignment, dark
// module, version and format information) carry kQrFunction, which placement skips and masks leave alone.
constexpr uint8_t kQrDark = 0x01;
constexpr uint8_t kQrFunction = 0x80;

struct QrGrid {
    int side = 0;
    std::vector<uint8_t> cells;

    explicit QrGrid(int s) : side(s), cells(static_cast<size_t>(s) * static_cast<size_t>(s), 0) {}
    uint8_t& At(int column, int row) { return cells[static_cast<size_t>(row) * side + column]; }
    uint8_t At(int column, int row) const { return cells[static_cast<size_t>(row) * side + column]; }
    void SetFunction(int column, int row, bool dark) { At(column, row) = kQrFunction | (dark ? kQrDark : 0); }
    // A finder pattern whose top-left corner is (column, row), with its light separator where it lies
    // inside the grid.
    void DrawFinder(int column, int row);
};

// The 15-bit format string of the five data bits, BCH-coded and masked with `xorMask`.
uint32_t QrFormatBits(uint32_t data, uint32_t xorMask);
// The 18-bit version string of QR versions 7 to 40.
uint32_t QrVersionBits(int version);

// Writes the bits into the non-function cells in two-column strips from the right edge, the first strip
// upwards from the bottom-right corner, the right cell of a row before the left one; column 6 is skipped
// when `skipColumn6` (QR, whose vertical timing pattern stands there). Cells left over stay light.
void PlaceQrBits(QrGrid& grid, const std::vector<uint8_t>& bits, bool skipColumn6);

// The grid's dark cells into the result matrix.
void CopyQrGrid(const QrGrid& grid, VzBarcodeMatrix& out);

// Error-correction codewords of one block (QR field polynomial, roots alpha^0 to alpha^(n-1)).
std::vector<uint8_t> QrBlockEcc(const uint8_t* data, int dataLength, int eccLength);

}  // namespace vz_qr

// The Micro QR code encoder, called by EncodeQrMatrix.
bool EncodeMicroQrMatrix(std::u16string_view text, int64_t ecLevel, VzBarcodeMatrix& out);

// The QR mask penalty of a square matrix of `side` cells (1 dark), as the mask choice computes it.
int64_t QrMatrixPenalty(int side, const std::vector<uint8_t>& dark);
