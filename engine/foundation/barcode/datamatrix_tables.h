#pragma once

#include <cstdint>

// The ECC 200 symbol sizes of Data Matrix (ISO/IEC 16022), square and rectangular, smallest first. The
// 144 x 144 size, whose blocks differ in length, is not offered: 132 x 132 is the largest square symbol.
struct DataMatrixSize {
    int rows;             // of the symbol
    int columns;
    int regionRows;       // of one data region (inside its finder and clock patterns)
    int regionColumns;
    int regionsDown;      // data regions vertically
    int regionsAcross;    // and horizontally
    int dataCodewords;
    int eccCodewords;     // of the whole symbol
    int blocks;           // all of equal length

    int MappingRows() const { return regionRows * regionsDown; }
    int MappingColumns() const { return regionColumns * regionsAcross; }
    int EccPerBlock() const { return eccCodewords / blocks; }
};

// The sizes of one shape, smallest first, and their number.
const DataMatrixSize* DataMatrixSizes(bool rectangular, int& count);
