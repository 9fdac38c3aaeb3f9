#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The module matrix of a two-dimensional barcode symbol (QR code, Micro QR code, Data Matrix), before it is
// traced into polygons. The matrix holds the symbol only, without its quiet zone.
struct VzBarcodeMatrix {
    int32_t columns = 0;          // modules across
    int32_t rows = 0;             // modules down
    std::vector<uint8_t> dark;    // rows * columns cells, row 0 at the top, 1 = dark module
    int64_t version = 0;          // QR 1..40, Micro QR 1..4 (M1..M4), Data Matrix 1-based index of its size table
    int64_t ecLevel = 0;          // QR and Micro QR: the level used (0 L, 1 M, 2 Q, 3 H), possibly lowered
    int64_t dataMode = 0;         // QR 1 numeric, 2 alphanumeric, 4 byte, 8 Kanji; Data Matrix 1 Base256,
                                  // 2 ASCII, 3 C40, 4 TEXT, 5 EDIFACT; 0 undefined
    int64_t mask = 0;             // QR and Micro QR: the mask pattern applied
    int64_t padCodewords = 0;     // pad codewords added
    int64_t freeBits = 0;         // data bits of the symbol left unused
    int64_t errorCode = 0;        // on failure: 3 text too long for the symbology (see the encoders)

    bool Dark(int32_t column, int32_t row) const {
        return column >= 0 && row >= 0 && column < columns && row < rows &&
               dark[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)] != 0;
    }
};

// QR code (micro false) or Micro QR code (micro true) of the smallest symbol that holds the text at the
// requested error-correction level (0 L, 1 M, 2 Q, 3 H); requestedMask 0..7 (QR) forces a mask, any other
// value lets the encoder choose by penalty. False with out.errorCode set when the text does not fit.
bool EncodeQrMatrix(std::u16string_view text, int64_t ecLevel, int64_t requestedMask, bool micro,
                    VzBarcodeMatrix& out);

// Data Matrix ECC 200, square or rectangular symbols. In size mode only the symbol size and the results are
// computed (the matrix may stay empty). False with out.errorCode set when the text does not fit.
bool EncodeDataMatrix(std::u16string_view text, bool rectangular, bool sizeMode, VzBarcodeMatrix& out);
