#pragma once

#include <vector>

// The tables of QR code versions 1 to 40 (levels 0 L, 1 M, 2 Q, 3 H), as ISO/IEC 18004 gives them: the
// error-correction codewords of one block and the number of blocks are stored; the module counts, codeword
// totals and alignment pattern centres follow from the version.
namespace vz_qr {

constexpr int kQrMaxVersion = 40;

int QrSide(int version);
int QrEccCodewordsPerBlock(int version, int level);
int QrBlockCount(int version, int level);
// Modules that carry codeword bits (all modules less the function patterns and format and version cells).
int QrDataModules(int version);
int QrTotalCodewords(int version);
int QrDataCodewords(int version, int level);
// Row and column coordinates of the alignment pattern centres, ascending; empty for version 1.
std::vector<int> QrAlignmentCentres(int version);

}  // namespace vz_qr
