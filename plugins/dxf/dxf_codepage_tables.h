#pragma once

// The single-byte Windows code pages that DXF files name in $DWGCODEPAGE (besides 1252, the system's own):
// the character of each byte 0x80-0xFF (bytes below 0x80 are ASCII). Written by tools/gen_dxf_codepages.py.

struct DxfSingleByteTable {
    int codePage;          // Windows code page number: 1250, 1251, 1253 ... 1257, 874
    char16_t high[128];    // characters of the bytes 0x80-0xFF; U+FFFD where the code page has none
};

inline constexpr int kDxfSingleByteTableCount = 8;
extern const DxfSingleByteTable kDxfSingleByteTables[kDxfSingleByteTableCount];
