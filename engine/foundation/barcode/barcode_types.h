#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The barcode type table: the order is the order of the lists offered to the user, the type code what the
// barcode encoder receives, the name the symbology's own (never translated).
struct VzBarcodeType {
    int32_t typeCode;
    std::u16string_view name;
};

inline constexpr std::array<VzBarcodeType, 10> kBarcodeTypes{{
    {0, u"Code 39"},
    {1, u"Code 93"},
    {6, u"Code 128"},
    {9, u"EAN 8"},
    {7, u"EAN 13"},
    {8, u"Interleaved 2 of 5 (ITF)"},
    {21, u"QR-code"},
    {22, u"Micro QR-code"},
    {23, u"Data Matrix"},
    {24, u"Data Matrix (rect)"},
}};

// The row of a type code in the barcode type table, or -1.
inline int BarcodeTypeRow(int64_t typeCode) {
    for (size_t row = 0; row < kBarcodeTypes.size(); ++row) {
        if (kBarcodeTypes[row].typeCode == typeCode)
            return static_cast<int>(row);
    }
    return -1;
}
