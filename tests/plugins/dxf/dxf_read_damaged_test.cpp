// Damaged DXF files: cut off anywhere, garbage, absurd values. The reader never crashes, hangs or reads
// past the bytes; a file cut before its end is refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "dxf_reader.h"
#include "dxf_read_text.h"
#include "test_paths.h"

namespace dxf_read_damaged_test {

std::string Seed(const char* name) {
    std::ifstream in(std::string(kVzTestSourceDir) + "/fuzz/dxf_corpus/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DxfReadDamaged, CutAnywhere) {
    // Whatever the cut leaves, a section or the file's end is missing: refused, unless the whole EOF group
    // stays (the line break after it may go), or the cut falls after the end of the ENTITIES section, whose
    // entities are then all read.
    for (const char* name : {"ezdxf_R12.dxf", "ezdxf_R2000.dxf", "hand_r2000.dxf"}) {
        const std::string whole = Seed(name);
        ASSERT_GT(whole.size(), 200u) << name;
        const size_t end = whole.rfind("\nEOF") + 4;
        ASSERT_GT(end, 4u) << name;
        const size_t entities = whole.find("\nENTITIES");
        ASSERT_NE(entities, std::string::npos) << name;
        const size_t entitiesEnd = whole.find("\nENDSEC", entities) + 7;
        uint64_t count = 0;
        {
            CDxfReader reader;
            ASSERT_TRUE(reader.LoadBytes(whole)) << name;
            count = reader.EntityCount();
        }
        const size_t step = whole.size() > 10000 ? 7 : 1;
        for (size_t cut = 0; cut <= whole.size(); cut += step) {
            CDxfReader reader;
            const bool read = reader.LoadBytes(whole.substr(0, cut));
            if (cut >= end || cut < entitiesEnd)
                ASSERT_EQ(read, cut >= end) << name << " cut at " << cut;
            else if (read)
                ASSERT_EQ(reader.EntityCount(), count) << name << " cut at " << cut;
            ASSERT_GE(reader.m_layers.size(), 1u);
            ASSERT_EQ(reader.m_curBlock, nullptr);
        }
    }
}

TEST(DxfReadDamaged, Garbage) {
    std::mt19937 random(1234);
    const char* words[] = {"SECTION", "ENDSEC", "HEADER", "TABLES", "TABLE", "ENDTAB", "BLOCKS", "BLOCK",
                           "ENDBLK", "ENTITIES", "LAYER", "LTYPE", "STYLE", "BLOCK_RECORD", "LINE", "POLYLINE",
                           "VERTEX", "SEQEND", "INSERT", "ATTRIB", "HATCH", "IMAGE", "$ACADVER", "AC1021",
                           "$DWGCODEPAGE", "ANSI_932", "\\M+1", "\\U+", "-2147483649", "99999999999", "1e308",
                           "nan", "", "EOF"};
    const int codes[] = {0, 0, 0, 2, 5, 8, 9, 10, 20, 40, 49, 62, 70, 73, 74, 75, 90, 91, 92, 93, 330, 340, 420};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int lines = static_cast<int>(random() % 400);
        for (int i = 0; i < lines; ++i) {
            switch (random() % 4) {
                case 0: bytes += std::to_string(codes[random() % std::size(codes)]) + "\n"; break;
                case 1: bytes += std::string(words[random() % std::size(words)]) + "\n"; break;
                case 2:
                    bytes += std::to_string(codes[random() % std::size(codes)]) + "\n";
                    bytes += std::string(words[random() % std::size(words)]) + "\n";
                    break;
                default:
                    for (int k = static_cast<int>(random() % 12); k > 0; --k)
                        bytes += static_cast<char>(random() % 256);
                    break;
            }
        }
        CDxfReader reader;
        reader.LoadBytes(bytes);  // true or false: only no crash, no hang
        EXPECT_GE(reader.m_blocks.size(), 1u);
    }
}

TEST(DxfReadDamaged, OddFiles) {
    using dxf_read_test::DxfText;
    struct Case {
        const char* what;
        std::string bytes;
        bool result;
    };
    const Case cases[] = {
        // A binary DXF file, blanks and empty lines hold no group code: no drawing.
        {"binary DXF sentinel", std::string("AutoCAD Binary DXF\r\n\x1a\0\x00\x01\x02", 25), false},
        {"only blanks", std::string(1000, ' '), false},
        {"only line feeds", std::string(1000, '\n'), false},
        {"handle beyond 64 bits",
         DxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {5, "123456789ABCDEF01"}, {0, "ENDSEC"}, {0, "EOF"}}), true},
        {"huge element count",
         DxfText({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"}, {2, "X"}, {73, "2147483647"},
                  {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "EOF"}}),
         true},
        {"group code of the lowest integer among a line's coordinates",
         DxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {-2147483647 - 1, "1.5"}, {0, "ENDSEC"}, {0, "EOF"}}), true},
        {"nested SECTION inside a section",
         DxfText({{0, "SECTION"}, {2, "HEADER"}, {0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "EOF"}}), false},
    };
    for (const Case& c : cases) {
        CDxfReader reader;
        EXPECT_EQ(reader.LoadBytes(c.bytes), c.result) << c.what;
    }
}

}  // namespace dxf_read_damaged_test
