// Damaged entity groups: a section holding every entity kind, cut after each of its groups and with its
// codes and values replaced by junk, goes through the readers; each must end on the group before the next
// group 0 or, when the groups run out, return false with the cursor null, and never read past the store.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dxf_entities.h"
#include "dxf_entity_read_fixture.h"
#include "dxf_reader.h"

namespace dxf_entity_read_damage_test {

using dxf_entity_read::Groups;
using dxf_entity_read::ReaderOf;

// One entity of every kind, with the groups that drive each reader's own state.
Groups EveryKind() {
    return {
        {0, "LINE"}, {5, "A0"}, {8, "L1"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"},
        {0, "POINT"}, {330, "1F"}, {10, "1"},
        {0, "CIRCLE"}, {6, "Continuous"}, {40, "2"},
        {0, "ARC"}, {40, "2"}, {50, "10"}, {51, "20"},
        {0, "ELLIPSE"}, {11, "2"}, {40, "0.5"},
        {0, "TEXT"}, {1, "t"}, {7, "Standard"}, {72, "1"},
        {0, "MTEXT"}, {100, "AcDbMText"}, {3, "abc"}, {1, "def"}, {11, "0"}, {21, "1"}, {48, "2"},
        {0, "INSERT"}, {2, "B"}, {66, "1"},
        {0, "ATTRIB"}, {2, "T"}, {1, "V"},
        {0, "SEQEND"},
        {0, "POLYLINE"}, {66, "1"}, {70, "1"},
        {0, "VERTEX"}, {10, "0"}, {20, "0"},
        {0, "VERTEX"}, {10, "1"}, {20, "0"}, {42, "0.5"},
        {0, "SEQEND"},
        {0, "LWPOLYLINE"}, {90, "2"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "1"}, {20, "1"},
        {0, "SPLINE"}, {71, "3"}, {72, "8"}, {73, "4"}, {74, "2"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"},
        {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}, {10, "2"},
        {20, "0"}, {10, "3"}, {20, "1"}, {11, "0"}, {21, "0"}, {11, "3"}, {21, "1"},
        {0, "HATCH"}, {2, "ANSI31"}, {91, "3"}, {92, "2"}, {72, "1"}, {73, "1"}, {93, "3"}, {10, "0"}, {20, "0"},
        {42, "0.5"}, {10, "1"}, {20, "0"}, {42, "0"}, {10, "1"}, {20, "1"}, {42, "0"}, {97, "1"}, {330, "5"},
        {92, "1"}, {93, "2"}, {72, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {72, "2"}, {10, "1"},
        {20, "1"}, {40, "1"}, {50, "0"}, {51, "90"}, {73, "1"}, {97, "0"},
        {92, "1"}, {93, "3"}, {72, "3"}, {10, "0"}, {20, "0"}, {11, "2"}, {21, "1"}, {40, "0.5"}, {50, "10"},
        {51, "200"}, {73, "0"}, {72, "4"}, {94, "2"}, {73, "1"}, {95, "6"}, {96, "3"}, {40, "0"}, {40, "0"},
        {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "1"}, {20, "1"},
        {42, "2"}, {10, "2"}, {20, "0"}, {42, "1"}, {97, "0"}, {72, "1"}, {10, "2"}, {20, "0"}, {11, "0"},
        {21, "0"}, {97, "0"}, {75, "0"}, {98, "1"}, {10, "0"}, {20, "0"},
        {0, "SOLID"}, {10, "0"}, {11, "1"}, {12, "1"}, {22, "1"},
        {0, "TRACE"}, {13, "1"},
        {0, "3DFACE"}, {70, "3"},
        {0, "XLINE"}, {11, "1"},
        {0, "RAY"}, {11, "1"},
        {0, "VIEWPORT"}, {40, "1"},
        {0, "WIPEOUT"}, {91, "2"}, {14, "0"}, {24, "0"}, {14, "1"}, {24, "1"},
        {0, "DIMENSION"}, {2, "*D1"}, {70, "32"},
        {0, "ATTDEF"}, {2, "T"}, {3, "P"},
        {0, "ENDSEC"},
    };
}

// Runs the readers over the groups as the section walk does and checks each reader's ending; the number
// of readers that failed (at most one: a failure ends the walk).
int ReadChecked(CDxfReader& r) {
    r.m_cursor = r.FirstGroup();
    while (r.m_cursor) {
        if (r.m_cursor->m_code == 0) {
            const std::string name(r.m_cursor->Text());
            if (name == "ENDSEC")
                return 0;
            if (name == "SEQEND") {
                r.m_curPolyline = nullptr;
                r.m_curInsert = nullptr;
            } else if (const dxf_entity_read::ReaderFn read = ReaderOf(name)) {
                r.StepNext();
                if (!(r.*read)()) {
                    EXPECT_EQ(r.m_cursor, nullptr) << name;
                    return 1;
                }
                // On the entity's last group: the next one is a group 0.
                const CDxfGroup* next = r.m_cursor ? r.NextGroup(r.m_cursor) : nullptr;
                if (!next || next->m_code != 0) {
                    ADD_FAILURE() << name << " did not stop before the next entity";
                    return 1;
                }
            }
        }
        r.StepNext();
    }
    return 0;
}

TEST(DxfEntityReadDamageTest, CutAfterAnyGroup) {
    const Groups all = EveryKind();
    for (size_t keep = 0; keep <= all.size(); ++keep) {
        SCOPED_TRACE(keep);
        const Groups cut(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(keep));
        CDxfReader r;
        r.Reset();
        r.m_groups.Load(dxf_entity_read::GroupText(cut));
        const int failed = ReadChecked(r);
        // Only an entity cut before its end fails; the whole section reads.
        if (keep == all.size()) {
            EXPECT_EQ(failed, 0);
        }
        // Also the bytes cut in the middle of a line: the store drops the lone code line.
        const std::string text = dxf_entity_read::GroupText(all);
        r.Reset();
        r.m_groups.Load(text.substr(0, text.size() * keep / all.size()));
        ReadChecked(r);
    }
}

TEST(DxfEntityReadDamageTest, JunkCodesAndValues) {
    const Groups all = EveryKind();
    const char* const junk[] = {"",     "-1",        "2147483647", "-2147483648", "99999999999999999999",
                                "1e308", "-1e308",   "nan",        "inf",         "0x10",
                                "  7",  "\xff\xfe\x80", "FFFFFFFFFFFFFFFFF", "ENDSEC",  "SEQEND"};
    const int codes[] = {0,  1,  2,  3,  5,  8,  10, 11, 20, 21, 23, 40,  42, 50, 51,     66,
                         70, 72, 73, 74, 90, 91, 92, 93, 94, 95, 96, 97, 330, -1, 1071, 999999};
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed](uint64_t bound) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return static_cast<size_t>(seed % bound);
    };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        Groups damaged = all;
        const size_t changes = 1 + next(12);
        for (size_t c = 0; c < changes; ++c) {
            dxf_entity_read::Group& g = damaged[next(damaged.size())];
            if (next(3) == 0)
                g.first = codes[next(std::size(codes))];
            else
                g.second = junk[next(std::size(junk))];
        }
        CDxfReader r;
        r.Reset();
        r.m_groups.Load(dxf_entity_read::GroupText(damaged));
        ReadChecked(r);
        // Whatever was kept is whole: the vertex and point lists hold what their records say.
        for (const auto& block : r.m_blocks)
            for (const auto& e : block->m_entities)
                if (const auto* s = dynamic_cast<const CDxfEntSpline*>(e.get())) {
                    EXPECT_EQ(s->m_knots.size(), s->m_knotCount);
                    EXPECT_EQ(s->m_ctrlPoints.size(), s->m_ctrlCount);
                    EXPECT_EQ(s->m_fitPoints.size(), s->m_fitCount);
                    EXPECT_LE(s->m_knotCount, r.m_groups.Count());
                }
    }
}

}  // namespace dxf_entity_read_damage_test
