#pragma once

#include <cstdint>

// The double-byte code-page tables, generated at build time by tools/gen_codepages.py.

// The pairs that one lead byte starts: trail bytes firstTrail to firstTrail + span - 1 have their
// characters at trails[offset ...]; a character of 0 there means that trail byte does not complete a pair.
// A span of 0 means the byte leads no pair.
struct DbcsLeadRow {
    uint8_t firstTrail;
    uint16_t span;
    uint32_t offset;
};

struct DbcsTable {
    int code;                 // the decoder's code: 13 to 16
    int codePage;             // the Windows code page: 932, 936, 949, 950
    const char16_t* singles;  // bytes 0x80..0xFF that stand alone: their character, else 0
    const DbcsLeadRow* leads; // bytes 0x80..0xFF as lead bytes
    const char16_t* trails;
    uint32_t trailCount;
};

extern const DbcsTable kDbcsTable932;
extern const DbcsTable kDbcsTable936;
extern const DbcsTable kDbcsTable949;
extern const DbcsTable kDbcsTable950;
