#pragma once

// DXF files of many multi-line texts that carry an embedded object, for the tests and benchmarks of the
// import's cost in the number of such texts.

#include <cstdint>
#include <string>

#include "dxf_block_files.h"

namespace dxf_mtext_files {

// Where the text `i` of EmbeddedObjectsText lies.
inline double EmbeddedTextX(int64_t i) { return static_cast<double>(i % 100) * 20.0; }
inline double EmbeddedTextY(int64_t i) { return static_cast<double>(i / 100) * 5.0; }

// The text of a release 2018 drawing of `count` multi-line texts "Texte 0", "Texte 1" ..., each followed by
// the group 101 section of an embedded object (its columns, as the program that wrote it keeps them), whose
// groups repeat codes of the text's own (insertion point, direction, height, colour) with other values.
inline std::string EmbeddedObjectsText(int64_t count) {
    using dxf_block_files::detail::Decimal;
    using dxf_block_files::detail::Group;
    using dxf_block_files::detail::Hex;
    std::string out;
    out.reserve(static_cast<size_t>(count) * 330 + 256);
    dxf_block_files::detail::Header(out, "AC1032");
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    for (int64_t i = 0; i < count; ++i) {
        Group(out, 0, "MTEXT");
        Group(out, 5, Hex(0x100 + static_cast<uint64_t>(i)));
        Group(out, 100, "AcDbEntity");
        Group(out, 8, "0");
        Group(out, 100, "AcDbMText");
        Group(out, 10, Decimal(static_cast<int64_t>(EmbeddedTextX(i))));
        Group(out, 20, Decimal(static_cast<int64_t>(EmbeddedTextY(i))));
        Group(out, 30, "0");
        Group(out, 40, "2");
        Group(out, 41, "18");
        Group(out, 71, "1");
        Group(out, 72, "1");
        Group(out, 1, "Texte " + Decimal(i));
        Group(out, 73, "1");
        Group(out, 44, "1");
        Group(out, 101, "Embedded Object");
        Group(out, 70, "1");
        Group(out, 10, "1");
        Group(out, 20, "0");
        Group(out, 30, "0");
        Group(out, 11, Decimal(static_cast<int64_t>(EmbeddedTextX(i)) + 7));
        Group(out, 21, Decimal(static_cast<int64_t>(EmbeddedTextY(i)) + 9));
        Group(out, 31, "0");
        Group(out, 40, "18");
        Group(out, 41, "4");
        Group(out, 42, "18");
        Group(out, 43, "4");
        Group(out, 71, "2");
        Group(out, 72, "2");
        Group(out, 44, "8");
        Group(out, 45, "1");
        Group(out, 73, "0");
        Group(out, 74, "0");
        Group(out, 46, "4");
        Group(out, 46, "4");
        Group(out, 62, "3");
    }
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

}  // namespace dxf_mtext_files
