// Damaged 6.x files: cut at every byte, counts and lengths overwritten, random bytes. They are refused or
// read up to the damage, never a crash, a hang or a huge allocation.

#include <random>

// The host's constants first: the engine's headers below then find them declared.
#include "tmv_fixture.h"

#include "engine_calls.h"
#include "tmv_import.h"
#include "tmv_read_fixture.h"
#include "support/cpu_time.h"

namespace tmv_test {
namespace {

// A drawing of every table and entity kind.
Drawing6 Everything(int v) {
    Drawing6 d;
    d.version = v;
    d.pages = {Page6{}, MakePage(2, "A3", 0)};
    d.layers = {MakeLayer(1, "0", 0x80), MakeLayer(2, "Murs", 0, 3, 25, 21)};
    d.layers[0].entities = EveryKind6(v, 10, 1);
    Ent6 member;
    member.id = 500;
    member.flags = 2;
    d.layers[1].entities = {Line6(v, member, 0, {}, {1, 1, 0})};
    LtElement6 text = Dash(1.0);
    text.text = u"GAZ";
    d.linetypes = {MakeLinetype(21, "Gaz", "gaz", 1, 0, {Dash(0.5), text})};
    d.textStyles = {MakeTextStyle(31, "Standard", 0x80)};
    d.blocks = {MakeBlock(7, "B", 0, 0, 0, "", {500}), MakeBlock(8, "X", 0x80, 0, 0, "voisin.tmv")};
    d.extra1 = "extra";
    d.extra2 = "more";
    return d;
}

TEST(TmvDamageTest, CutAtEveryByteReadsWhatPrecedesTheCut) {
    for (int v : {613, 622, 630, 641, 650}) {
        Sections6 at;
        const std::string whole = WriteDrawing6(Everything(v), at);
        size_t previous = 0;
        for (size_t n = 8; n < whole.size(); ++n) {
            CTmvDrawing tmv;
            const bool ok = LoadBytes6(whole.substr(0, n), tmv);
            // Damage before the extra data imports what precedes it; a cut extra data block fails.
            EXPECT_EQ(ok, n < at.extra) << v << " cut " << n;
            const size_t count = tmv.CountEntities();
            EXPECT_GE(count, previous) << v << " cut " << n;
            previous = count;
        }
    }
}

TEST(TmvDamageTest, CountsAndLengthsOverwrittenAnywhere) {
    const std::string whole = WriteDrawing6(Everything(650));
    const double start = cpu_time::ThreadSeconds();
    for (uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x00FFFFFFu, 0x0000FFFFu}) {
        for (size_t at = 8; at + 4 <= whole.size(); ++at) {
            std::string bytes = whole;
            std::memcpy(&bytes[at], &value, 4);
            CTmvDrawing tmv;
            LoadBytes6(bytes, tmv);
        }
    }
    // Nothing is allocated for or looped over a count the file cannot hold (processor time: a busy machine
    // does not lengthen it).
    EXPECT_LT(cpu_time::ThreadSeconds() - start, 20.0);
}

TEST(TmvDamageTest, RandomBytesAfterAValidHeader) {
    std::mt19937 random(12345);
    const std::string whole = WriteDrawing6(Everything(645));
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        if (round % 2) {
            bytes = TmvFileHeader(613 + round % 38);
            const size_t n = random() % 2000;
            for (size_t i = 0; i < n; ++i)
                bytes += static_cast<char>(random());
        } else {
            bytes = whole;
            for (int k = 0; k < 8; ++k)
                bytes[8 + random() % (bytes.size() - 8)] = static_cast<char>(random());
        }
        CTmvDrawing tmv;
        LoadBytes6(bytes, tmv);
    }
}

// A pipe, a device or a folder named .tmv is refused at once (a pipe never holds the import), through the
// engine and through the plug-in's own entry point.
TEST_F(TmvTest, PipesDevicesAndFoldersAreRefusedAtOnce) {
    const fs::path dir = TempDir() / "not_files";
    const std::vector<std::string> names = file_test::MakeNotFiles(dir, ".tmv");
    file_test::ExpectNotFilesRefused(drawing, dir, names, false);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        char16_t error[256] = {};
        EXPECT_EQ(not_a_file::WithinDeadline(dir / names[0], [&] { return ImportDirect(dir / name, error); }), 0);
    }
}

// The whole import, engine side included, of a file cut at many bytes (every byte is cut above, without
// the engine; emptying the engine drawing for each of them would take seconds).
TEST_F(TmvTest, ImportOfAFileCutAtManyBytes) {
    VzEngineCalls engine;
    ASSERT_TRUE(BindEngineCalls(engine) || engine.TmvComplete());
    ASSERT_TRUE(engine.TmvComplete());
    Sections6 at;
    const std::string whole = WriteDrawing6(Everything(650), at);
    size_t previous = 0;
    for (size_t n = 0; n < whole.size(); n += (n < 16 || n + 16 > whole.size()) ? 1 : 29) {
        CTmvStream s;
        s.OpenBytes(whole.substr(0, n));
        const TmvImportResult r = ImportTmvBytes(engine, drawing, s, u"/tmp/cut.tmv", nullptr);
        EXPECT_EQ(r.ok, n >= 8 && n < at.extra) << n;
        EXPECT_EQ(r.versionError, n < 8) << n;
        if (!r.ok)
            continue;
        const size_t count = Entities(Model()).size();
        EXPECT_GE(count, previous) << n;
        previous = count;
    }
    CTmvStream s;
    s.OpenBytes(whole);
    ASSERT_TRUE(ImportTmvBytes(engine, drawing, s, u"/tmp/whole.tmv", nullptr).ok);
    // Every converted kind of the first layer but the insert of a missing block, and nothing else.
    EXPECT_EQ(Entities(Model()).size(), 10u);
}

TEST_F(TmvTest, ARecordCutShortIsLeftOut) {
    Drawing6 d;
    Ent6 h;
    h.id = 4;
    d.layers.front().entities = {Line6(650, Ent6{}, 0, {1, 1, 0}, {2, 2, 0}), Line6(650, h, 0, {5, 5, 0}, {9, 9, 0})};
    Sections6 at;
    const std::string whole = WriteDrawing6(d, at);
    // Cut inside the second point of the second line.
    ASSERT_EQ(Open(whole.substr(0, at.linetypes - 10)), 1);
    const std::vector<HANDLE> ents = Entities(Model());
    ASSERT_EQ(ents.size(), 1u);
    EXPECT_EQ(vzPropGetFloat(ents[0], VZ_PROP_LINE_XEND), 2.0);
}

}  // namespace
}  // namespace tmv_test
