#pragma once

// DXF files of many table records, for the tests and benchmarks of the import's cost in the number of records.

#include <cstdint>
#include <string>

#include "dxf_block_files.h"

namespace dxf_table_files {

// The text of a release 2000 drawing of `count` layers "L0", "L1" ... and as many dimension styles "D0",
// "D1" ..., each style with a text height of its own, and a line on the last layer. The names differ from the
// engine's and from each other by more than case.
inline std::string TablesText(int64_t count) {
    using dxf_block_files::detail::Decimal;
    using dxf_block_files::detail::Group;
    using dxf_block_files::detail::Hex;
    std::string out;
    out.reserve(static_cast<size_t>(count) * 120 + 1024);
    dxf_block_files::detail::Header(out, "AC1015");
    Group(out, 0, "SECTION");
    Group(out, 2, "TABLES");
    uint64_t handle = 0x100;
    // A table of `count` records of its own kind, each written by `record` after its kind and handle.
    auto table = [&](const char* kind, int handleCode, auto record) {
        Group(out, 0, "TABLE");
        Group(out, 2, kind);
        Group(out, 70, Decimal(count));
        for (int64_t i = 0; i < count; ++i) {
            Group(out, 0, kind);
            Group(out, handleCode, Hex(handle++));
            record(i);
        }
        Group(out, 0, "ENDTAB");
    };
    table("LAYER", 5, [&](int64_t i) {
        Group(out, 2, "L" + Decimal(i));
        Group(out, 70, "0");
        Group(out, 62, Decimal(1 + i % 255));
        Group(out, 6, "Continuous");
    });
    table("DIMSTYLE", 105, [&](int64_t i) {
        Group(out, 2, "D" + Decimal(i));
        Group(out, 70, "0");
        Group(out, 140, Decimal(1 + i % 100));
    });
    Group(out, 0, "ENDSEC");
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    Group(out, 0, "LINE");
    Group(out, 5, Hex(handle++));
    Group(out, 8, "L" + Decimal(count > 0 ? count - 1 : 0));
    Group(out, 10, "0");
    Group(out, 20, "0");
    Group(out, 11, "1");
    Group(out, 21, "1");
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

}  // namespace dxf_table_files
