#pragma once

// DXF files of many blocks, for the tests and benchmarks of the import's cost in the number of blocks.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace dxf_block_files {

// How the blocks refer to each other.
enum class BlockNesting {
    Flat,    // the model space inserts every block
    Nested,  // each block inserts the one before it, the model space inserts the last
};

// How the file names its blocks.
enum class BlockNaming {
    ByName,    // a release 12 file: blocks and references by name only, no handles
    ByHandle,  // a release 2000 file: the BLOCK_RECORD table, handles, owners given by handle (group 330)
};

namespace detail {

inline void Group(std::string& out, int code, std::string_view value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, code).ptr;
    out.append(digits, end);
    out += '\n';
    out += value;
    out += '\n';
}

inline std::string Hex(uint64_t value) {
    char digits[20];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return std::string(digits, end);
}

inline std::string Decimal(int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// The header section of a generated drawing, which gives only the release ("AC1015" ...).
inline void Header(std::string& out, std::string_view release) {
    Group(out, 0, "SECTION");
    Group(out, 2, "HEADER");
    Group(out, 9, "$ACADVER");
    Group(out, 1, release);
    Group(out, 0, "ENDSEC");
}

}  // namespace detail

// The text of a drawing of `count` blocks "B0", "B1" ... each holding a line and a polyline of two vertices
// (and, nested, a reference to the block before it). The names differ from the engine's and from each other by more than case.
inline std::string BlocksText(int64_t count, BlockNesting nesting, BlockNaming naming) {
    using detail::Decimal;
    using detail::Group;
    using detail::Hex;
    const bool handles = naming == BlockNaming::ByHandle;
    const bool nested = nesting == BlockNesting::Nested;
    // Handles: block records from 0x100, block entities after them, other entities after those.
    const uint64_t modelRecord = 0x1F;
    auto recordHandle = [](int64_t i) { return 0x100 + static_cast<uint64_t>(i); };
    const uint64_t firstEntity = 0x100 + 2 * static_cast<uint64_t>(count) + 16;
    uint64_t nextEntity = firstEntity;
    auto name = [](int64_t i) { return "B" + Decimal(i); };

    std::string out;
    out.reserve(static_cast<size_t>(count) * (handles ? 400 : 220) + 1024);
    detail::Header(out, handles ? "AC1015" : "AC1009");
    if (handles) {
        Group(out, 0, "SECTION");
        Group(out, 2, "TABLES");
        Group(out, 0, "TABLE");
        Group(out, 2, "BLOCK_RECORD");
        Group(out, 70, Decimal(count + 1));
        Group(out, 0, "BLOCK_RECORD");
        Group(out, 5, Hex(modelRecord));
        Group(out, 2, "*Model_Space");
        for (int64_t i = 0; i < count; ++i) {
            Group(out, 0, "BLOCK_RECORD");
            Group(out, 5, Hex(recordHandle(i)));
            Group(out, 2, name(i));
        }
        Group(out, 0, "ENDTAB");
        Group(out, 0, "ENDSEC");
    }
    auto insert = [&](uint64_t owner, int64_t block, int64_t at) {
        Group(out, 0, "INSERT");
        if (handles) {
            Group(out, 5, Hex(nextEntity++));
            Group(out, 330, Hex(owner));
        }
        Group(out, 8, "0");
        Group(out, 2, name(block));
        Group(out, 10, Decimal(at));
        Group(out, 20, "0");
    };
    Group(out, 0, "SECTION");
    Group(out, 2, "BLOCKS");
    for (int64_t i = 0; i < count; ++i) {
        Group(out, 0, "BLOCK");
        if (handles) {
            Group(out, 5, Hex(0x100 + static_cast<uint64_t>(count) + static_cast<uint64_t>(i)));
            Group(out, 330, Hex(recordHandle(i)));
        }
        Group(out, 8, "0");
        Group(out, 2, name(i));
        Group(out, 70, "0");
        Group(out, 10, "0");
        Group(out, 20, "0");
        Group(out, 0, "LINE");
        if (handles) {
            Group(out, 5, Hex(nextEntity++));
            Group(out, 330, Hex(recordHandle(i)));
        }
        Group(out, 8, "0");
        Group(out, 10, "0");
        Group(out, 20, "0");
        Group(out, 11, "1");
        Group(out, 21, Decimal(i % 1000));
        // A polyline: its vertices and end name the polyline as their owner, a handle of no block.
        const uint64_t polyline = nextEntity;
        auto part = [&](const char* record) {
            Group(out, 0, record);
            if (handles) {
                Group(out, 5, Hex(nextEntity++));
                Group(out, 330, Hex(record[0] == 'P' ? recordHandle(i) : polyline));
            }
            Group(out, 8, "0");
        };
        part("POLYLINE");
        Group(out, 66, "1");
        Group(out, 70, "0");
        for (int v = 0; v < 2; ++v) {
            part("VERTEX");
            Group(out, 10, Decimal(v));
            Group(out, 20, "0");
        }
        part("SEQEND");
        if (nested && i > 0)
            insert(recordHandle(i), i - 1, 1);
        Group(out, 0, "ENDBLK");
    }
    Group(out, 0, "ENDSEC");
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    if (nested) {
        if (count > 0)
            insert(modelRecord, count - 1, 0);
    } else {
        for (int64_t i = 0; i < count; ++i)
            insert(modelRecord, i, i);
    }
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

}  // namespace dxf_block_files
