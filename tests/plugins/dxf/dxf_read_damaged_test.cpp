// Damaged DXF files: cut off anywhere, garbage, absurd values. The reader never crashes, hangs or reads
// past the bytes; a file cut inside a section is refused, one cut between sections reads.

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

// Byte ranges [start, end) of cut points that the reader must refuse: from the end of a "SECTION" value
// line to the end of its "ENDSEC" value line, except for cuts inside the section's name (a cut name is a
// section of another name, passed over). The file's lines end in LF.
std::vector<std::pair<size_t, size_t>> SectionSpans(const std::string& bytes) {
    std::vector<std::pair<size_t, size_t>> spans;
    size_t pos = 0;
    bool codeLine = true;
    bool code0 = false;
    size_t open = std::string::npos;
    int afterSection = 0;  // lines since the SECTION value line
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(pos, end - pos);
        if (open != std::string::npos && ++afterSection == 2) {
            // The name line: cuts after its first byte and before its end read a section of another name.
            spans.push_back({open, pos + 1});
            open = end;
        }
        if (codeLine) {
            code0 = line.find_first_not_of(' ') != std::string::npos && std::stoi(line) == 0;
        } else if (code0 && line == "SECTION" && open == std::string::npos) {
            open = end;
            afterSection = 0;
        } else if (code0 && line == "ENDSEC" && open != std::string::npos) {
            spans.push_back({open, end});
            open = std::string::npos;
        }
        codeLine = !codeLine;
        pos = end + 1;
    }
    return spans;
}

bool InsideSection(const std::vector<std::pair<size_t, size_t>>& spans, size_t cut) {
    for (const auto& [start, end] : spans)
        if (cut >= start && cut < end)
            return true;
    return false;
}

TEST(DxfReadDamaged, CutAnywhere) {
    for (const char* name : {"ezdxf_R12.dxf", "ezdxf_R2000.dxf", "hand_r2000.dxf"}) {
        const std::string whole = Seed(name);
        ASSERT_GT(whole.size(), 200u) << name;
        const auto spans = SectionSpans(whole);
        ASSERT_GE(spans.size(), 2u) << name;
        {
            CDxfReader reader;
            ASSERT_TRUE(reader.LoadBytes(whole)) << name;
        }
        const size_t step = whole.size() > 10000 ? 7 : 1;
        int refused = 0;
        for (size_t cut = 0; cut <= whole.size(); cut += step) {
            CDxfReader reader;
            const bool ok = reader.LoadBytes(whole.substr(0, cut));
            refused += ok ? 0 : 1;
            ASSERT_EQ(ok, !InsideSection(spans, cut)) << name << " cut at " << cut;
            ASSERT_GE(reader.m_layers.size(), 1u);
            ASSERT_EQ(reader.m_curBlock, nullptr);
        }
        EXPECT_GT(refused, 0) << name;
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
        {"binary DXF sentinel", std::string("AutoCAD Binary DXF\r\n\x1a\0\x00\x01\x02", 25), true},
        {"only blanks", std::string(1000, ' '), true},
        {"only line feeds", std::string(1000, '\n'), true},
        {"handle beyond 64 bits", DxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {5, "123456789ABCDEF01"}, {0, "ENDSEC"}}), true},
        {"huge element count",
         DxfText({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"}, {2, "X"}, {73, "2147483647"},
                  {0, "ENDTAB"}, {0, "ENDSEC"}}),
         true},
        {"group code of the lowest integer among a line's coordinates",
         DxfText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {-2147483647 - 1, "1.5"}, {0, "ENDSEC"}}), true},
        {"nested SECTION inside a section",
         DxfText({{0, "SECTION"}, {2, "HEADER"}, {0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}}), true},
    };
    for (const Case& c : cases) {
        CDxfReader reader;
        EXPECT_EQ(reader.LoadBytes(c.bytes), c.result) << c.what;
    }
}

}  // namespace dxf_read_damaged_test
