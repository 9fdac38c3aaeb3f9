#include "foundation/barcode/qr_tables.h"

#include <cstddef>

namespace vz_qr {

namespace {

// Indexed [level][version], version 0 unused.
constexpr signed char kEccPerBlock[4][kQrMaxVersion + 1] = {
    {-1, 7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};

constexpr signed char kBlocks[4][kQrMaxVersion + 1] = {
    {-1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

}  // namespace

int QrSide(int version) { return 4 * version + 17; }

int QrEccCodewordsPerBlock(int version, int level) { return kEccPerBlock[level][version]; }

int QrBlockCount(int version, int level) { return kBlocks[level][version]; }

int QrDataModules(int version)
{
    const int side = QrSide(version);
    int modules = side * side - 3 * 64 - 2 * 15 - 1 - 2 * (side - 16);  // finders, format, dark module, timing
    const int alignments = version == 1 ? 0 : version / 7 + 2;
    if (alignments > 0) {
        // n*n - 3 patterns of 25 modules; the 2*(n-2) of them on the timing lines share 5 modules each.
        modules -= (alignments * alignments - 3) * 25 - 2 * (alignments - 2) * 5;
    }
    if (version >= 7)
        modules -= 2 * 18;
    return modules;
}

int QrTotalCodewords(int version) { return QrDataModules(version) / 8; }

int QrDataCodewords(int version, int level)
{
    return QrTotalCodewords(version) - QrEccCodewordsPerBlock(version, level) * QrBlockCount(version, level);
}

std::vector<int> QrAlignmentCentres(int version)
{
    std::vector<int> centres;
    if (version < 2)
        return centres;
    const int count = version / 7 + 2;
    const int last = QrSide(version) - 7;
    // Evenly spaced from the last centre back towards 6, the step an even number (26 for version 32).
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    centres.assign(static_cast<size_t>(count), 6);
    for (int i = count - 1, pos = last; i >= 1; --i, pos -= step)
        centres[static_cast<size_t>(i)] = pos;
    return centres;
}

}  // namespace vz_qr
