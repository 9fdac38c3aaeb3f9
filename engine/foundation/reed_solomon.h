#pragma once

#include <cstdint>

// Reed-Solomon error correction over GF(256), as the two-dimensional barcodes use it.

// Field polynomials of the barcode symbologies. Data Matrix builds its generator from the roots
// alpha^1 to alpha^n, QR and Micro QR from alpha^0 to alpha^(n-1); the polynomial chooses the roots.
enum : int {
    kGfPolyDataMatrix = 301,  // x^8 + x^5 + x^3 + x^2 + 1
    kGfPolyQr = 285,          // x^8 + x^4 + x^3 + x^2 + 1
};

// Computes the n error-correction codewords of one block of `dataLength` data bytes into `out` (room for
// n bytes), highest-degree coefficient first, in the order the symbologies place them after the data.
// The field is GF(256) built on `polynomial`, which must be of degree 8 with 2 as a generator of the field.
// Returns false and writes nothing for bad arguments: a null pointer (data may be null when dataLength is
// 0), n below 1, dataLength below 0, dataLength + n above 255, or an unsuitable polynomial.
bool ReedSolomonEcc(const uint8_t* data, int dataLength, int n, uint8_t* out, int polynomial);

// The product of a and b in the field given by its log and antilog tables (fieldSize entries each):
// 0 when a or b is 0, else antilog[(log a + log b) mod (fieldSize - 1)]. Values outside the field give 0.
int GfMul(int a, int b, const int* log, const int* antilog, int fieldSize = 256);
