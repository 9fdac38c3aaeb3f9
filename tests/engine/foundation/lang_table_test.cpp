/*
 * Checks a table of keyed texts and the binary language file it is saved to and loaded from.
 * LngBuilder and a Python script make such files without the table's own writer, so the reader is
 * tested against independent bytes, and other tests send the writer's output back through the
 * reader. Loading changes the texts of entries the table already has and adds none, so tests first
 * fill the target with "old" under the keys they care about and then see which texts changed. The
 * engine-wide table is shared state, so the tests that use it reset it.
 */
#include "foundation/lang_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/utf_convert.h"
#include "support/temp_folder.h"
#include "text_test_python.h"

namespace {

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// Language file bytes put together by hand, little-endian.
class LngBuilder {
public:
    // The tag always takes 8 units (16 bytes) and has no count before it; a shorter one is padded
    // with zero units, so "VZLNG07" gets one.
    LngBuilder& Tag(std::u16string_view tag) {
        std::u16string t(tag);
        t.resize(8, u'\0');
        return Units(t);
    }
    // The low byte goes first whatever the machine's own byte order: 0x7000 becomes 00 70.
    LngBuilder& Count(uint16_t n) {
        bytes.push_back(static_cast<char>(n & 0xFF));
        bytes.push_back(static_cast<char>(n >> 8));
        return *this;
    }
    // A UTF-16 unit has the same layout as a count, so it is written through Count. No length is
    // written, which lets tests announce a false one.
    LngBuilder& Units(std::u16string_view text) {
        for (char16_t c : text)
            Count(c);
        return *this;
    }
    // The count is in UTF-16 units, not bytes or characters, so an emoji counts as 2. The text
    // must have at most 65535 units to fit it.
    LngBuilder& Counted(std::u16string_view text) { return Count(static_cast<uint16_t>(text.size())).Units(text); }
    LngBuilder& Entry(std::u16string_view key, std::u16string_view text) { return Counted(key).Counted(text); }
    // The end mark stands where the next key's count would be. 31333 is 0x7A65, so the file ends
    // with the bytes 65 7A.
    LngBuilder& End() { return Count(31333); }
    std::string bytes;
};

// High byte first, the reverse of what LngBuilder writes; used for a tag the reader must not
// recognise.
std::string BigEndianUnits(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c >> 8));
        bytes.push_back(static_cast<char>(c & 0xFF));
    }
    return bytes;
}

// A table holding the given keys, each with the text "old".
void FillOld(VzLangTable& table, std::initializer_list<std::u16string_view> keys) {
    for (auto key : keys)
        table.Add(key, u"old");
}

// Makes a copy, because Lookup gives a view that, for an unknown key, points at the caller's own
// text.
std::u16string TextOf(const VzLangTable& table, std::u16string_view key) { return std::u16string(table.Lookup(key)); }

}  // namespace

TEST(LangTable, LookupOfUnknownKeyGivesTheKeyItself) {
    VzLangTable table;
    table.Add(u"DG_OK", u"OK");
    const std::u16string key = u"DG_CANCEL";
    // Starts out true, so the check below proves that Lookup clears it and does not just leave it
    // alone.
    bool found = true;
    const std::u16string_view text = table.Lookup(key, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(text.data(), key.data());  // the very text passed in
    EXPECT_EQ(text.size(), key.size());
    EXPECT_EQ(table.Lookup(u"DG_OK", &found), u"OK");
    EXPECT_TRUE(found);
    EXPECT_EQ(table.Lookup(u"dg_ok"), u"dg_ok");  // case matters
    // The beginning of an existing key is not a match.
    EXPECT_EQ(table.Lookup(u"DG_O"), u"DG_O");
}

TEST(LangTable, FirstEntryOfAKeyWins) {
    VzLangTable table;
    CQyLangStr* first = table.Add(u"PROP_BLKATT", u"Attributes");
    // The number 7 is kept in the entry's own key member, apart from the text key. A repeated text
    // key still makes a new entry, but lookups go on finding the earlier one.
    CQyLangStr* second = table.AddPair(7, u"PROP_BLKATT", u"Block attributes");
    EXPECT_EQ(second->key, 7u);
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Find(u"PROP_BLKATT"), first);
    EXPECT_EQ(TextOf(table, u"PROP_BLKATT"), u"Attributes");
    // Set changes the first entry of the key and leaves later ones alone. For an unknown key it
    // returns false and adds nothing.
    EXPECT_TRUE(table.Set(u"PROP_BLKATT", u"Attr."));
    EXPECT_EQ(first->GetText(), u"Attr.");
    EXPECT_EQ(second->GetText(), u"Block attributes");
    EXPECT_FALSE(table.Set(u"NO_SUCH_KEY", u"x"));
    EXPECT_EQ(table.Count(), 2u);
}

// The index must answer exactly as a walk from the head would, through every way the keys change.
TEST(LangTable, IndexAgreesWithAWalkThroughEveryChange) {
    // Only five keys for thousands of entries, so nearly every step works among duplicates, where
    // an index could most easily point at the wrong entry.
    const std::u16string keys[] = {u"A", u"B", u"C", u"D", u"E"};
    // The reference answer: the first entry from the head with this key, or null, which is also
    // what Find must give when there is none.
    auto walk = [](const VzLangTable& t, std::u16string_view key) -> const CQyLangStr* {
        for (const CQyLangStr* e = t.GetFirst(); e; e = t.GetNext(e)) {
            if (e->GetKey() == key)
                return e;
        }
        return nullptr;
    };
    // A fixed seed repeats the same sequence in each run, so a failing step number can be
    // reproduced.
    std::mt19937 random(2024);
    VzLangTable table;
    for (int step = 0; step < 3000; ++step) {
        const std::u16string& key = keys[random() % 5];
        // Half of the steps add an entry, a fifth rename one, and about one in 80 clears the
        // table, so it grows long between clears.
        switch (random() % 10) {
        case 0:
            if (random() % 8 == 0)
                table.Clear();
            break;
        case 1:
        case 2: {
            // Rename some entry.
            const size_t n = table.Count();
            if (n == 0)
                break;
            CQyLangStr* e = table.GetFirst();
            // i starts below n, so the walk stops at the last entry at the latest.
            for (size_t i = random() % n; i > 0; --i)
                e = table.GetNext(e);
            // Renaming can change the answer for two keys at once. With the entries A, B, A,
            // renaming the head to B makes the third entry the first A and the head the first B.
            e->SetKey(key);
            break;
        }
        case 3:
            table.AddPair(static_cast<uint64_t>(step), key, u"p");
            break;
        case 4:
            table.Set(key, u"s");
            break;
        default:
            table.Add(key, u"a");
            break;
        }
        // All five keys are compared after each step, by entry address and not by text, so a wrong
        // duplicate with the same text is caught too.
        for (const auto& k : keys)
            ASSERT_EQ(table.Find(k), walk(table, k)) << "step " << step;
    }
}

TEST(LangTable, LanguageNameKeepsAtMost31Units) {
    VzLangTable table;
    table.SetLanguageName(std::u16string(40, u'x'));
    EXPECT_EQ(table.LanguageName(), std::u16string(31, u'x'));
    // A surrogate pair is not cut in half.
    table.SetLanguageName(std::u16string(30, u'y') + u"\U0001F600z");
    // The emoji takes units 31 and 32. A plain cut at 31 would keep only its first half, so the
    // name ends after the 30 letters.
    EXPECT_EQ(table.LanguageName(), std::u16string(30, u'y'));
    table.SetLanguageName(u"Français");
    EXPECT_EQ(table.LanguageName(), u"Français");
}

TEST(LangTable, SaveAndLoadRoundTrip) {
    TempFolder folder;
    const std::u16string path = folder.Engine("fr.lng");

    VzLangTable source;
    source.SetLanguageName(u"Français");
    const Pairs pairs = {
        {u"DG_OK", u"D'accord"},
        {u"PROP_COLOR", u"Couleur \U0001F3A8 é"},
        {u"TT_EMPTY", u""},  // an empty text leaves the target's text alone
        {u"CMD_LINE", u"Ligne"},
        {u"CMD_LINE", u"Ligne (second)"},  // the later text wins in the first entry
        {u"UNKNOWN_TO_TARGET", u"ignored"},
    };
    for (const auto& [k, t] : pairs)
        source.Add(k, t);
    ASSERT_TRUE(source.SaveFile(path));
    EXPECT_EQ(source.FileName(), path);

    VzLangTable target;
    // CMD_LINE is in the target twice, yet both texts of the file go to its first entry, one after
    // the other, which is why the later one remains.
    FillOld(target, {u"DG_OK", u"PROP_COLOR", u"TT_EMPTY", u"CMD_LINE", u"CMD_LINE", u"LMI_NOT_IN_FILE"});
    ASSERT_TRUE(target.LoadFile(path));
    EXPECT_EQ(target.FileName(), path);
    EXPECT_EQ(target.LanguageName(), u"Français");
    // The source was never given a number; 1 is what its file carries, and also what a reset table
    // has.
    EXPECT_EQ(target.LanguageNumber(), 1);
    EXPECT_EQ(TextOf(target, u"DG_OK"), u"D'accord");
    EXPECT_EQ(TextOf(target, u"PROP_COLOR"), u"Couleur \U0001F3A8 é");
    EXPECT_EQ(TextOf(target, u"TT_EMPTY"), u"old");
    EXPECT_EQ(TextOf(target, u"CMD_LINE"), u"Ligne (second)");
    EXPECT_EQ(TextOf(target, u"LMI_NOT_IN_FILE"), u"old");
    // The six entries made by FillOld, the second CMD_LINE included.
    EXPECT_EQ(target.Count(), 6u);  // loading never adds entries
    EXPECT_EQ(TextOf(target, u"UNKNOWN_TO_TARGET"), u"UNKNOWN_TO_TARGET");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"fr.lng"});  // no temporary file left
}

// Python's own UTF-16LE codec and struct module write the same bytes, and our reader takes theirs.
TEST(LangTable, FileMatchesAnIndependentEncoder) {
    TempFolder folder;
    const std::string pyFile = folder.Native("py.lng");
    // The script divides the encoded byte length by 2 to count units, so its emoji counts as 2 as
    // it does here. The 7 letters of the tag and one zero unit make 16 bytes.
    ASSERT_TRUE(RunSystemPython(
        "import struct\n"
        "def s(t):\n"
        "    b = t.encode('utf-16-le')\n"
        "    return struct.pack('<H', len(b) // 2) + b\n"
        "out = 'VZLNG42'.encode('utf-16-le') + b'\\0\\0'\n"
        "out += s('Fran\\u00e7ais')\n"
        "for k, t in [('DG_OK', 'OK'), ('PROP_\\u00dc', 'Gr\\u00f6\\u00dfe \\U0001F600')]:\n"
        "    out += s(k) + s(t)\n"
        "out += struct.pack('<H', 31333)\n"
        "open(r'" + pyFile + "', 'wb').write(out)\n"));

    VzLangTable table;
    // The keys stand in the order in which Python writes them and each gets its text from the
    // file. The byte comparison at the end needs this, as entries are saved in table order.
    FillOld(table, {u"DG_OK", u"PROP_Ü"});
    ASSERT_TRUE(table.LoadFile(FromUtf8(pyFile)));
    EXPECT_EQ(table.LanguageNumber(), 42);
    EXPECT_EQ(table.LanguageName(), u"Français");
    EXPECT_EQ(TextOf(table, u"PROP_Ü"), u"Größe \U0001F600");
    EXPECT_EQ(TextOf(table, u"DG_OK"), u"OK");

    // Written back, the file is byte for byte the one Python made (the number read is written again).
    const std::string ours = folder.Native("ours.lng");
    ASSERT_TRUE(table.SaveFile(FromUtf8(ours)));
    EXPECT_EQ(ReadTestFile(ours), ReadTestFile(pyFile));
}

TEST(LangTable, TagNumbers) {
    struct Case {
        std::u16string tag;  // as read
        int32_t number;
        std::u16string written;  // the tag saved afterwards, 8 units
    };
    // Digits are read up to the first other character, so "5x" gives 5, and no digits give 0.
    // Numbers are written with at least two digits. The explicit length 8 keeps the closing zero
    // unit in the expected string.
    const std::vector<Case> cases = {
        {u"VZLNG07", 7, std::u16string(u"VZLNG07\0", 8)},
        {u"VZLNG123", 123, u"VZLNG123"},  // three digits fill the tag
        {u"VZLNG", 0, std::u16string(u"VZLNG00\0", 8)},
        {u"VZLNG5x", 5, std::u16string(u"VZLNG05\0", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.tag));
        TempFolder folder;
        WriteTestFile(folder.Native("in.lng"), LngBuilder().Tag(c.tag).Counted(u"L").End().bytes);
        VzLangTable table;
        ASSERT_TRUE(table.LoadFile(folder.Engine("in.lng")));
        EXPECT_EQ(table.LanguageNumber(), c.number);
        ASSERT_TRUE(table.SaveFile(folder.Engine("out.lng")));
        // 16 bytes are the 8 units of the tag; the rest of the file is not compared here.
        EXPECT_EQ(ReadTestFile(folder.Native("out.lng")).substr(0, 16), LngBuilder().Units(c.written).bytes);
    }
}

// What the writer writes the reader takes back: an empty name, long keys and texts, and texts longer than
// a 16-bit count, which are cut to 65535 units.
TEST(LangTable, ReaderAcceptsEverythingTheWriterWrites) {
    TempFolder folder;
    const std::u16string path = folder.Engine("big.lng");
    const std::u16string longKey(41, u'K');
    const std::u16string longText(251, u't');
    const std::u16string hugeText(70000, u'h');
    // Written at full length, this key's count would equal the end mark. A reader would stop there
    // and never reach AFTER, which is added behind it for that reason.
    const std::u16string endMarkKey(31333, u'E');  // as long as the end mark's value

    VzLangTable source;  // empty language name
    source.Add(longKey, longText);
    source.Add(u"HUGE", hugeText);
    source.Add(endMarkKey, u"x");
    source.Add(u"AFTER", u"after");
    ASSERT_TRUE(source.SaveFile(path));

    VzLangTable target;
    target.SetLanguageName(u"before");
    target.Add(longKey, u"old");
    target.Add(u"HUGE", u"old");
    // The target holds the key cut to kMaxKeyUnits, so the text reaches it only if the long key is
    // cut to that same length on its way through the file.
    target.Add(endMarkKey.substr(0, VzLangTable::kMaxKeyUnits), u"old");
    target.Add(u"AFTER", u"old");
    ASSERT_TRUE(target.LoadFile(path));
    EXPECT_EQ(target.LanguageName(), u"");
    EXPECT_EQ(TextOf(target, longKey), longText);
    // 65535 is the largest 16-bit count; the last 4465 of the 70000 units are dropped.
    EXPECT_EQ(TextOf(target, u"HUGE"), hugeText.substr(0, 65535));
    EXPECT_EQ(TextOf(target, endMarkKey.substr(0, VzLangTable::kMaxKeyUnits)), u"x");
    EXPECT_EQ(TextOf(target, u"AFTER"), u"after");  // the long key was not taken for the end mark
}

TEST(LangTable, DamagedFilesAreRefused) {
    const std::string good = LngBuilder().Tag(u"VZLNG03").Counted(u"Test").Entry(u"K1", u"one").End().bytes;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case breaks one rule. The name of 100 units is really there in full, so it is its
    // length that is refused, while 0x7000 announces 28672 key units where 2 follow. The
    // big-endian case swaps the 16 tag bytes only. The odd trailing byte 65 is the first half of
    // the end mark.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"bad tag", LngBuilder().Tag(u"VZLNH03").Counted(u"Test").End().bytes},
        {"lower-case tag", LngBuilder().Tag(u"vzlng03").Counted(u"Test").End().bytes},
        {"tag in big-endian order", BigEndianUnits(std::u16string(u"VZLNG03\0", 8)) + good.substr(16)},
        {"name count too large", LngBuilder().Tag(u"VZLNG03").Count(100).Units(std::u16string(100, u'n')).End().bytes},
        {"name beyond the end", LngBuilder().Tag(u"VZLNG03").Count(50).Units(u"abc").bytes},
        {"key count beyond the end", LngBuilder().Tag(u"VZLNG03").Counted(u"T").Count(0x7000).Units(u"K1").bytes},
        {"key count 65535", LngBuilder().Tag(u"VZLNG03").Counted(u"T").Count(0xFFFF).End().bytes},
        {"text count beyond the end", LngBuilder().Tag(u"VZLNG03").Counted(u"T").Counted(u"K1").Count(900).Units(u"x").End().bytes},
        {"no end mark", LngBuilder().Tag(u"VZLNG03").Counted(u"T").Entry(u"K1", u"one").bytes},
        {"odd trailing byte", LngBuilder().Tag(u"VZLNG03").Counted(u"T").Entry(u"K1", u"one").bytes + "\x65"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestFile(folder.Native("bad.lng"), c.bytes);
        VzLangTable table;
        table.Add(u"K1", u"old");
        // Saving first gives the table a file name, so that the failed load has something to
        // forget.
        ASSERT_TRUE(table.SaveFile(folder.Engine("remembered.lng")));
        EXPECT_FALSE(table.LoadFile(folder.Engine("bad.lng")));
        EXPECT_EQ(table.FileName(), u"");  // a failed load forgets the last file
        EXPECT_EQ(table.Count(), 1u);
    }

    // Every truncation of a good file fails, cleanly.
    WriteTestFile(folder.Native("good.lng"), good);
    // The whole file must load, or the failures below would say nothing about the cuts. It is 42
    // bytes long, so the loop tries lengths 0 to 41, down to an end mark missing its second byte.
    VzLangTable check;
    ASSERT_TRUE(check.LoadFile(folder.Engine("good.lng")));
    for (size_t n = 0; n < good.size(); ++n) {
        WriteTestFile(folder.Native("cut.lng"), good.substr(0, n));
        VzLangTable table;
        ASSERT_FALSE(table.LoadFile(folder.Engine("cut.lng"))) << n << " bytes";
    }
}

TEST(LangTable, FailedLoadKeepsWhatWasAppliedBeforeTheDamage) {
    TempFolder folder;
    // The text of C announces 10 units, but the file ends after 3.
    WriteTestFile(folder.Native("part.lng"), LngBuilder()
                                                 .Tag(u"VZLNG09")
                                                 .Counted(u"Partial")
                                                 .Entry(u"A", u"new a")
                                                 .Entry(u"B", u"new b")
                                                 .Counted(u"C")
                                                 .Count(10)
                                                 .Units(u"new")
                                                 .bytes);
    VzLangTable table;
    FillOld(table, {u"A", u"B", u"C"});
    EXPECT_FALSE(table.LoadFile(folder.Engine("part.lng")));
    // Entries are applied while the file is being read, so the name, the number, A and B are
    // already new when the damage is met. C keeps its whole old text and gets no part of the new
    // one.
    EXPECT_EQ(TextOf(table, u"A"), u"new a");
    EXPECT_EQ(TextOf(table, u"B"), u"new b");
    EXPECT_EQ(TextOf(table, u"C"), u"old");
    EXPECT_EQ(table.LanguageNumber(), 9);
    EXPECT_EQ(table.LanguageName(), u"Partial");
}

TEST(LangTable, FilesThatCannotBeReadOrWritten) {
    TempFolder folder;
    VzLangTable table;
    table.Add(u"K", u"v");
    EXPECT_FALSE(table.LoadFile(u""));
    EXPECT_FALSE(table.LoadFile(folder.Engine("missing.lng")));
    EXPECT_FALSE(table.LoadFile(FromUtf8(folder.Path().string())));  // a folder
    EXPECT_FALSE(table.SaveFile(u""));
    EXPECT_FALSE(table.SaveFile(folder.Engine("no_such_folder/x.lng")));
    // None of the attempts succeeded, so no name was remembered.
    EXPECT_EQ(table.FileName(), u"");

    // A save that cannot replace its target reports failure and leaves neither a change nor a temporary file.
    std::filesystem::create_directory(folder.Path() / "taken.lng");
    // The file inside keeps the folder from being empty, and shows afterwards that the failed save
    // did not clear the folder to make room.
    WriteTestFile(folder.Native("taken.lng/inside"), "keep");
    EXPECT_FALSE(table.SaveFile(folder.Engine("taken.lng")));
    EXPECT_EQ(ReadTestFile(folder.Native("taken.lng/inside")), "keep");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken.lng"});

    // A successful save replaces an older file whole.
    WriteTestFile(folder.Native("old.lng"), std::string(5000, 'z'));
    ASSERT_TRUE(table.SaveFile(folder.Engine("old.lng")));
    VzLangTable back;
    back.Add(u"K", u"old");
    ASSERT_TRUE(back.LoadFile(folder.Engine("old.lng")));
    EXPECT_EQ(TextOf(back, u"K"), u"v");
}

TEST(LangTable, EngineTableAndReset) {
    VzLangTable& table = EngineLangTable();
    // The state object owns the table and EngineLangTable gives out that same one, so a reset
    // through the state reaches everyone holding the reference.
    EXPECT_EQ(&table, &EngineLangTableState().table);
    table.Add(u"X", u"y");
    table.SetLanguageName(u"Deutsch");
    // The reference taken above is used again after this, so Reset has to empty the table in place
    // and not put another object elsewhere.
    EngineLangTableState().Reset();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.Lookup(u"X"), u"X");
    EXPECT_EQ(table.LanguageNumber(), 1);
    EXPECT_EQ(table.LanguageName(), u"");
    EXPECT_EQ(table.FileName(), u"");
}

TEST(LangTable, HashTextsNameKeys) {
    // Entries left by an earlier test in the same process would change the answers, so the shared
    // table is emptied first.
    EngineLangTableState().Reset();
    EngineLangTable().Add(u"PRG_SAVE", u"Saving");
    struct Case {
        std::u16string_view text;
        std::u16string_view expected;
    } cases[] = {
        {u"#PRG_SAVE", u"Saving"},     // a key of the table
        {u"#NO_SUCH_KEY", u"NO_SUCH_KEY"},  // the key itself when the table has none
        {u"Plain text", u"Plain text"},
        {u"a#PRG_SAVE", u"a#PRG_SAVE"},  // only a leading # names a key
        {u"#", u""},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateHashText(c.text), c.expected);
    // Takes PRG_SAVE out again so that later tests do not find it.
    EngineLangTableState().Reset();
}
