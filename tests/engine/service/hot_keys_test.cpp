// The hot-key table and its file: setting in place, the capacity, the file's round trip, and damaged files
// (bad numbers, too many records, over-long lines, binary junk) refused or read in part, never past the
// text; the user's file read at engine start.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <tuple>
#include <string>

#include "api/vizenta.h"
#include "service/hot_keys.h"
#include "service_fixture.h"

namespace hot_keys_test {

using vz_service_test::ServiceTest;
namespace fs = std::filesystem;

// Tests hot keys at three levels: the table alone, its text form, and the file the engine reads at
// start. HotKeyFileText turns a table into text, and ParseHotKeyText turns text into a table with
// a report of records, bad lines and dropped records. A text without the header line is refused
// and leaves the table alone; behind a valid header, bad lines are skipped one by one. The
// engine's own table outlives a stop, so the start test resets it between files.
std::string Header() { return "VZHOTKEYS 1\n"; }

TEST(HotKeyTable, SettingKeepsTheIdentityTripleUnique) {
    VzHotKeyTable t;
    ASSERT_TRUE(t.SetKey(kHotKeyShift, 45, 403));
    ASSERT_TRUE(t.SetKey(0, 45, 7));          // other modifiers: another record
    ASSERT_TRUE(t.SetCtrlChar('E', 33));
    ASSERT_TRUE(t.SetKey(kHotKeyCtrl, 'E', 9));  // a key record with the same code: another record
    ASSERT_TRUE(t.SetKey(kHotKeyShift, 45, 5));  // rebinding keeps the position
    // Five calls leave four records, because the last one matched the first in code, kind and
    // modifiers.
    EXPECT_EQ(t.count, 4u);
    EXPECT_EQ(t.records[0].commandId, 5);
    int32_t command = -1, param = -1;
    // This overload takes code, kind, modifiers; the one returning a pointer takes modifiers,
    // code, kind.
    EXPECT_TRUE(t.Find('E', 1, kHotKeyCtrl, command, param));
    EXPECT_EQ(command, 33);
    EXPECT_EQ(param, 0);
    command = -1;
    EXPECT_FALSE(t.Find('Z', 1, kHotKeyCtrl | kHotKeyShift, command, param));
    EXPECT_EQ(command, -1);  // not written
    t.Clear();
    EXPECT_FALSE(t.Find(45, 0, kHotKeyShift, command, param));
    ASSERT_TRUE(t.SetKey(0, 112, 1001));
    EXPECT_EQ(t.records[0].keyCode, 112);
}

TEST(HotKeyFile, WrittenTablesReadBackAsTheyWere) {
    VzHotKeyTable defaults;
    SetDefaultHotKeys(defaults);
    // Makes the round trip cover a negative parameter.
    defaults.records[3].commandParam = -17;
    VzHotKeyTable read;
    VzHotKeyFileReport report;
    ASSERT_TRUE(ParseHotKeyText(HotKeyFileText(defaults), read, &report));
    EXPECT_EQ(report.records, defaults.count);
    EXPECT_EQ(report.badLines, 0u);
    ASSERT_EQ(read.count, defaults.count);
    for (size_t i = 0; i < read.count; ++i) {
        const VzHotKey &a = read.records[i], &b = defaults.records[i];
        EXPECT_EQ(std::tie(a.commandId, a.commandParam, a.keyCode, a.isChar, a.modifiers),
                  std::tie(b.commandId, b.commandParam, b.keyCode, b.isChar, b.modifiers))
            << i;
    }
}

TEST(HotKeyFile, DamagedFilesAreRefusedOrReadInPart) {
    const std::string many = [] {
        std::string s = Header();
        // The codes must differ, since a repeated key would rebind its record instead of filling
        // the table. The first 100 fit and the other 50 count as dropped, not as bad.
        for (int i = 0; i < 150; ++i)
            s += "key " + std::to_string(1000 + i) + " 0 " + std::to_string(i) + "\n";
        return s;
    }();
    // The counts are compared only where the text is read. A record line is kind, code, modifiers,
    // command and an optional parameter. In "bad numbers" only the first and last of twelve lines
    // pass; the others break the digits, the ranges (code 1 to 65535, modifiers 0 to 3) or the
    // number of fields. Texts with zero bytes need an explicit length, or the string would end at
    // the first one.
    const struct {
        const char* name;
        std::string text;
        bool read;
        size_t records, bad, dropped;
    } cases[] = {
        {"empty", "", false, 0, 0, 0},
        {"no header", "key 112 0 1001\n", false, 0, 0, 0},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false, 0, 0, 0},
        {"header only, comments, blank lines", Header() + "# none\n\n   \r\n", true, 0, 0, 0},
        {"windows line ends and a byte-order mark", "\xEF\xBB\xBFVZHOTKEYS 1\r\nkey 112 0 1001\r\n", true, 1, 0, 0},
        {"bad numbers",
         Header() + "key 112 0 1001\nkey 11x 0 5\nkey 113 4 5\nkey 0 0 5\nkey 114 0 99999999999\nkey -3 0 5\n"
                    "key 115 0 1.5\nkey 116 0\nkey 117 0 5 6 7\nchar 65536 2 5\nkey 118 0 ５\nchar 69 2 33 -4\n",
         true, 2, 10, 0},
        {"unknown kind", Header() + "button 1 0 5\nKEY 112 0 5\n", true, 0, 2, 0},
        {"over-long line", Header() + "key 112 0 1001" + std::string(300, ' ') + "\nkey 113 0 7\n", true, 1, 1, 0},
        {"control bytes inside a line", Header() + std::string("key 112\0 0 1001\n", 17) + "key 113\x01 0 5\n", true, 0, 2, 0},
        {"too many records", many, true, 100, 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VzHotKeyTable table;
        // Starting from the defaults shows both outcomes: a refused text leaves them, and an
        // accepted one replaces them, so a header without records empties the table.
        SetDefaultHotKeys(table);
        const VzHotKeyTable before = table;
        VzHotKeyFileReport report;
        EXPECT_EQ(ParseHotKeyText(c.text, table, &report), c.read);
        if (!c.read) {
            EXPECT_EQ(table.count, before.count);  // left as it was
            continue;
        }
        EXPECT_EQ(table.count, c.records);
        EXPECT_EQ(report.records, c.records);
        EXPECT_EQ(report.badLines, c.bad);
        EXPECT_EQ(report.dropped, c.dropped);
    }
}

// Random damage to a good file: every result stays a valid table.
TEST(HotKeyFile, FuzzedTextsNeverBreakTheTable) {
    VzHotKeyTable defaults;
    SetDefaultHotKeys(defaults);
    const std::string good = HotKeyFileText(defaults);
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        std::string text = round % 3 == 0 ? std::string() : good;
        const int edits = 1 + int(random() % 20);
        for (int e = 0; e < edits; ++e) {
            // An empty text gives position 0, which avoids a modulo by zero and is still valid for
            // insert.
            const size_t at = text.empty() ? 0 : random() % text.size();
            switch (random() % 4) {
            case 0: if (!text.empty()) text[at] = char(random()); break;
            case 1: text.insert(at, 1, char(random())); break;
            case 2: if (!text.empty()) text.erase(at, 1 + random() % 8); break;
            default: {
                const size_t from = random() % good.size();
                text.insert(at, good.substr(from, 1 + random() % 40));
                break;
            }
            }
        }
        // Damage often hits the header, so every fifth round gets a fresh one and the record lines
        // are parsed too.
        if (round % 5 == 0)
            text.insert(0, Header());
        VzHotKeyTable table;
        VzHotKeyFileReport report;
        if (!ParseHotKeyText(text, table, &report))
            continue;
        ASSERT_LE(table.count, VzHotKeyTable::kCapacity);
        for (size_t i = 0; i < table.count; ++i) {
            const VzHotKey& k = table.records[i];
            ASSERT_TRUE(k.modifiers >= 0 && k.modifiers <= 3 && k.isChar <= 1 && k.keyCode >= 1 && k.keyCode <= 0xFFFF);
        }
    }
}

class HotKeyStartTest : public ServiceTest {};

// The user's hot-key file in the configuration folder replaces the defaults at start; a damaged one leaves
// them; one too large is not read at all.
TEST_F(HotKeyStartTest, TheEngineReadsTheUsersFileAtStart) {
    const fs::path file = ConfigFolder() / "Vizenta.hky";
    fs::create_directories(ConfigFolder());
    // Modifier 2 is Ctrl and 1 is Shift, as the lookups below show; 81 is the code of 'Q', and the
    // closing 3 is the parameter.
    vz_service_test::WriteBytes(file, Header() + "char 81 2 71\nkey 122 1 72 3\n");
    ASSERT_EQ(vzInitialize(), 1);
    int32_t command = 0, param = 0;
    EXPECT_EQ(EngineHotKeys().count, 2u);
    EXPECT_TRUE(EngineHotKeys().Find('Q', 1, kHotKeyCtrl, command, param));
    EXPECT_EQ(command, 71);
    EXPECT_TRUE(EngineHotKeys().Find(122, 0, kHotKeyShift, command, param));
    EXPECT_EQ(param, 3);
    ASSERT_EQ(vzUninitialize(0), 1);

    // The second text has a valid header and no records, so parsing it would leave an empty table.
    // Finding 18 keys shows that its size kept it from being read.
    for (const std::string& damaged : {std::string("junk\0junk", 9), Header() + std::string(70 * 1024, '#')}) {
        // Without this the Ctrl+Q record from the first file would stay beside the defaults and
        // raise the count above 18.
        EngineHotKeys().Reset();
        vz_service_test::WriteBytes(file, damaged);
        ASSERT_EQ(vzInitialize(), 1);
        EXPECT_EQ(EngineHotKeys().count, 18u);
        ASSERT_EQ(vzUninitialize(0), 1);
    }
}

}  // namespace hot_keys_test
