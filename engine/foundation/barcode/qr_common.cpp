/*
 * Turns text into a QR bit stream and lays bits out on a module grid, as the steps shared by QR
 * encoders such as the Micro QR one. MakeQrPayload picks the mode, which QrDataBitCount uses to
 * size the data and PutQrData to write it, so both must agree on group widths. Function modules
 * have to be drawn before PlaceQrBits, which fills only the cells not flagged as such.
 */
#include "foundation/barcode/qr_common.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/reed_solomon.h"
#include "foundation/utf_convert.h"

namespace vz_qr {

namespace {

// The value of a character of the alphanumeric set (0-9, A-Z, space $ % * + - . / :), -1 outside it.
int AlphanumericValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    switch (c) {
    case u' ': return 36;
    case u'$': return 37;
    case u'%': return 38;
    case u'*': return 39;
    case u'+': return 40;
    case u'-': return 41;
    case u'.': return 42;
    case u'/': return 43;
    case u':': return 44;
    default: return -1;
    }
}

}  // namespace

// One mode serves the whole text, so a single lowercase letter forces byte mode. Empty text stays
// numeric, as no character clears the flag.
QrPayload MakeQrPayload(std::u16string_view text)
{
    QrPayload payload;
    bool numeric = true;
    bool alphanumeric = true;
    for (char16_t c : text) {
        numeric = numeric && c >= u'0' && c <= u'9';
        alphanumeric = alphanumeric && AlphanumericValue(c) >= 0;
    }
    payload.mode = numeric ? kQrNumeric : (alphanumeric ? kQrAlphanumeric : kQrByte);
    payload.bytes = ToUtf8(text);
    return payload;
}

// Eight digits take 10 * 2 + 7 = 27 bits, the last two digits needing only 7.
int64_t QrDataBitCount(QrMode mode, int64_t count)
{
    switch (mode) {
    case kQrNumeric: return 10 * (count / 3) + (count % 3 == 2 ? 7 : (count % 3 == 1 ? 4 : 0));
    case kQrAlphanumeric: return 11 * (count / 2) + 6 * (count % 2);
    default: return 8 * count;
    }
}

// Most significant bit first; a count of 0 writes nothing, which Micro QR symbol 1 relies on for
// its absent mode indicator.
void QrBitStream::Put(uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        bits_.push_back(static_cast<uint8_t>((value >> i) & 1u));
}

// Bits past the end read as 0, so a final 4-bit codeword comes back as the high half of the byte.
uint8_t QrBitStream::ByteAt(int64_t first) const
{
    uint8_t value = 0;
    for (int64_t i = first; i < first + 8; ++i)
        value = static_cast<uint8_t>((value << 1) | (i < Size() ? bits_[static_cast<size_t>(i)] : 0));
    return value;
}

void PutQrData(QrBitStream& stream, const QrPayload& payload)
{
    const std::string& b = payload.bytes;
    const size_t n = b.size();
    switch (payload.mode) {
    case kQrNumeric:
        for (size_t i = 0; i < n; i += 3) {
            const size_t group = n - i < 3 ? n - i : 3;
            uint32_t value = 0;
            for (size_t k = 0; k < group; ++k)
                value = value * 10 + static_cast<uint32_t>(b[i + k] - '0');
            stream.Put(value, group == 3 ? 10 : (group == 2 ? 7 : 4));
        }
        break;
    case kQrAlphanumeric:
        // A pair packs as 45 * first + second: "AB" gives 45 * 10 + 11 = 461.
        for (size_t i = 0; i < n; i += 2) {
            if (i + 1 < n)
                stream.Put(static_cast<uint32_t>(45 * AlphanumericValue(static_cast<char16_t>(b[i])) +
                                                 AlphanumericValue(static_cast<char16_t>(b[i + 1]))),
                           11);
            else
                stream.Put(static_cast<uint32_t>(AlphanumericValue(static_cast<char16_t>(b[i]))), 6);
        }
        break;
    default:
        for (char c : b)
            stream.Put(static_cast<uint8_t>(c), 8);
        break;
    }
}

void QrGrid::DrawFinder(int column, int row)
{
    for (int dy = -1; dy <= 7; ++dy) {
        for (int dx = -1; dx <= 7; ++dx) {
            const int x = column + dx;
            const int y = row + dy;
            // A finder at the grid's edge loses the separator cells that would fall outside.
            if (x < 0 || y < 0 || x >= side || y >= side)
                continue;
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));  // 0 centre .. 4 separator
            SetFunction(x, y, ring != 2 && ring != 4);
        }
    }
}

// Appends the 10-bit remainder of a division by 0x537, then applies the mask. Data 1 gives
// remainder 0x137, thus 0x537 before masking.
uint32_t QrFormatBits(uint32_t data, uint32_t xorMask)
{
    uint32_t remainder = data;
    for (int i = 0; i < 10; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537u);
    return ((data << 10) | (remainder & 0x3FFu)) ^ xorMask;
}

// Same division with a 12-bit remainder and no mask: version 7 gives 0x7C94.
uint32_t QrVersionBits(int version)
{
    uint32_t remainder = static_cast<uint32_t>(version);
    for (int i = 0; i < 12; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1F25u);
    return (static_cast<uint32_t>(version) << 12) | (remainder & 0xFFFu);
}

void PlaceQrBits(QrGrid& grid, const std::vector<uint8_t>& bits, bool skipColumn6)
{
    const int side = grid.side;
    size_t next = 0;
    bool upward = true;
    for (int right = side - 1; right >= 1; right -= 2) {
        // Moving to 5 leaves column 6 out and shifts the remaining pairs to 5-4, 3-2 and 1-0.
        if (skipColumn6 && right == 6)
            right = 5;
        for (int step = 0; step < side; ++step) {
            const int row = upward ? side - 1 - step : step;
            for (int k = 0; k < 2; ++k) {
                uint8_t& cell = grid.At(right - k, row);
                // Skipped cells consume no bit.
                if ((cell & kQrFunction) != 0)
                    continue;
                // Cells left over once the bits run out become light, yet masking still applies to
                // them.
                cell = next < bits.size() && bits[next] != 0 ? kQrDark : 0;
                ++next;
            }
        }
        upward = !upward;
    }
}

void CopyQrGrid(const QrGrid& grid, VzBarcodeMatrix& out)
{
    out.columns = grid.side;
    out.rows = grid.side;
    out.dark.resize(grid.cells.size());
    // Drops the function flag, keeping only the colour.
    for (size_t i = 0; i < grid.cells.size(); ++i)
        out.dark[i] = grid.cells[i] & kQrDark;
}

std::vector<uint8_t> QrBlockEcc(const uint8_t* data, int dataLength, int eccLength)
{
    std::vector<uint8_t> ecc(static_cast<size_t>(eccLength), 0);
    ReedSolomonEcc(data, dataLength, eccLength, ecc.data(), kGfPolyQr);
    return ecc;
}

}  // namespace vz_qr
