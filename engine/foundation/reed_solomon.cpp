#include "foundation/reed_solomon.h"

namespace {

constexpr int kFieldSize = 256;
constexpr int kMaxCodeLength = kFieldSize - 1;

struct GaloisField {
    int log[kFieldSize] = {};
    int antilog[kFieldSize] = {};
};

// Builds the tables of GF(256) on the polynomial with alpha = 2. False when the polynomial is not of
// degree 8 or 2 does not run through all 255 non-zero elements (the tables would not be a field).
bool BuildField(int polynomial, GaloisField& gf)
{
    if (polynomial < 0x100 || polynomial > 0x1FF)
        return false;
    gf.antilog[0] = 1;
    for (int i = 1; i < kFieldSize; ++i) {
        int value = gf.antilog[i - 1] * 2;
        if (value >= kFieldSize)
            value ^= polynomial;
        if (value == 1 && i < kMaxCodeLength)
            return false;  // alpha's order is below 255
        gf.antilog[i] = value;
        gf.log[value] = i;  // log[1] ends as 255, which gives the same products modulo 255
    }
    return gf.antilog[kMaxCodeLength] == 1;
}

}  // namespace

int GfMul(int a, int b, const int* log, const int* antilog, int fieldSize)
{
    if (a == 0 || b == 0 || log == nullptr || antilog == nullptr || fieldSize < 2)
        return 0;
    if (a < 0 || b < 0 || a >= fieldSize || b >= fieldSize)
        return 0;
    return antilog[(log[a] + log[b]) % (fieldSize - 1)];
}

bool ReedSolomonEcc(const uint8_t* data, int dataLength, int n, uint8_t* out, int polynomial)
{
    if (out == nullptr || n < 1 || dataLength < 0 || (data == nullptr && dataLength > 0))
        return false;
    if (dataLength > kMaxCodeLength - n)
        return false;
    GaloisField gf;
    if (!BuildField(polynomial, gf))
        return false;

    // Generator polynomial: the product of (x + alpha^r) for n consecutive powers r, g[0] the constant
    // term and g[n] = 1.
    const int firstRoot = polynomial == kGfPolyDataMatrix ? 1 : 0;
    int g[kMaxCodeLength + 1] = {1};
    for (int k = 0; k < n; ++k) {
        const int root = gf.antilog[(firstRoot + k) % kMaxCodeLength];
        // Multiply the degree-k polynomial in g by (x + root).
        g[k + 1] = g[k];
        for (int j = k; j > 0; --j)
            g[j] = g[j - 1] ^ GfMul(g[j], root, gf.log, gf.antilog, kFieldSize);
        g[0] = GfMul(g[0], root, gf.log, gf.antilog, kFieldSize);
    }

    // Remainder of data(x) * x^n divided by g(x), kept in a shift register whose place 0 is the
    // highest-degree coefficient.
    uint8_t reg[kMaxCodeLength] = {};
    for (int i = 0; i < dataLength; ++i) {
        const int feedback = data[i] ^ reg[0];
        for (int j = 0; j < n - 1; ++j)
            reg[j] = reg[j + 1];
        reg[n - 1] = 0;
        for (int j = 0; j < n; ++j)
            reg[j] ^= static_cast<uint8_t>(GfMul(feedback, g[n - 1 - j], gf.log, gf.antilog, kFieldSize));
    }
    for (int j = 0; j < n; ++j)
        out[j] = reg[j];
    return true;
}
