// Engine start-up and shutdown through vzInitialize and vzUninitialize: counting, the files written at
// shutdown and read at the next start, the hot keys, the default texts and event 153.

#include "api/vizenta.h"
#include "service/default_texts.h"
#include "service/engine_settings.h"
#include "fonts/font_face_cache.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "service/hot_keys.h"
#include "service/plugin_host.h"
#include "service/recent_files.h"
#include "service/selection_settings.h"
#include "service_fixture.h"

namespace vz_service_test {
namespace {

// Drives the engine's start and stop through the API and checks what each leaves in memory and on
// disk. The lifecycle tests start the engine, change its shared state through the Engine accessors
// or the API, stop it, then look at the files or start again. Starts and stops are counted, so a
// test must stop as often as it started before the last stop takes effect. The argument of
// vzUninitialize chooses whether that stop saves. Two tests, on the hot-key capacity and the
// recent-files filter, work on local objects and start nothing.
class StartTest : public ServiceTest {
protected:
    fs::path SettingsFile() const { return ConfigFolder() / "Vizenta.cfg"; }

    // A new start of the engine in a new process: everything back to its state at load.
    void Restart() {
        // With the memory state wiped, a value seen after the next start can only have come from a
        // file. Call this after the last stop.
        ResetAll();
        EngineAttachAt(U(engine));
    }
};

TEST_F(StartTest, OnlyTheLastStopEndsTheEngineAndWrites) {
    EXPECT_EQ(vzInitialize(), 1);
    EXPECT_EQ(vzInitialize(), 0);
    EXPECT_EQ(EngineStartState().startCount, 2u);
    // Count 2 goes to 1: the result is 0 and nothing is saved, although saving was asked for. The
    // next stop takes 1 to 0, returns 1 and writes. So 0 means either still running or not
    // started.
    EXPECT_EQ(vzUninitialize(1), 0);
    EXPECT_FALSE(fs::exists(SettingsFile()));
    EXPECT_EQ(vzUninitialize(1), 1);
    EXPECT_TRUE(fs::exists(SettingsFile()));
    EXPECT_EQ(vzUninitialize(1), 0);  // not started
    EXPECT_EQ(EngineStartState().startCount, 0u);
}

TEST_F(StartTest, TheSystemFacesKeptOpenGoWithTheEngineButNotFromUnderTheirFonts) {
    ASSERT_EQ(vzInitialize(), 1);
    ASSERT_EQ(vzInitialize(), 0);
    CQyFont font;
    ASSERT_TRUE(font.OpenTT(u"DejaVu Sans", {}));
    EXPECT_GE(GetFontFaceCacheCounts().faces, 1u);
    EXPECT_EQ(vzUninitialize(0), 0);
    EXPECT_GE(GetFontFaceCacheCounts().faces, 1u);
    EXPECT_EQ(vzUninitialize(0), 1);
    // The last stop empties the cache while the font is still alive, so the font must not depend
    // on the cache's entry for its face.
    EXPECT_EQ(GetFontFaceCacheCounts().faces, 0u);
    EXPECT_EQ(GetFontFaceCacheCounts().matches, 0u);
    // The font keeps its face: glyphs it never built before still come.
    const CQyGlyph* glyph = font.GetGlyph(u'Q', false);
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->ContourCount(), 0u);
}

TEST_F(StartTest, StopWithoutSaveWritesNothing) {
    ASSERT_EQ(vzInitialize(), 1);
    EXPECT_EQ(vzUninitialize(0), 1);
    EXPECT_FALSE(fs::exists(ConfigFolder()));
}

TEST_F(StartTest, NothingIsWrittenWhenSettingsMayNotBeSaved) {
    ASSERT_EQ(vzInitialize(), 1);
    // This flag overrides the argument 1 of the stop below, which still counts as the last stop
    // and returns 1.
    EngineGlobals().saveSettings = false;
    EXPECT_EQ(vzUninitialize(1), 1);
    EXPECT_FALSE(fs::exists(ConfigFolder()));
}

TEST_F(StartTest, SettingsWrittenAtShutdownAreReadAtTheNextStart) {
    ASSERT_EQ(vzInitialize(), 1);
    EXPECT_EQ(EngineSettings().pointsFolder, EngineGlobals().engineFolder);
    ASSERT_EQ(vzPropPutInt(nullptr, 51, 9), 1);  // the pick box size, a selection setting
    EngineGlobals().lastFolder = U(root / "last");
    EngineSettings().imageDialog.width = 812;
    ASSERT_EQ(vzUninitialize(1), 1);
    ASSERT_TRUE(fs::exists(SettingsFile()));
    // The line break in the searched text keeps a value such as 90 from matching.
    EXPECT_NE(ReadBytes(SettingsFile()).find("SEL_PICKBOXSIZE=9\n"), std::string::npos);

    Restart();
    // The reset value 4 shows that the 9 read after the next start comes from the file.
    EXPECT_EQ(EngineSelSettings().pickBoxSize, 4);
    ASSERT_EQ(vzInitialize(), 1);
    EXPECT_EQ(vzPropGetInt(nullptr, 51), 9);
    EXPECT_EQ(EngineGlobals().lastFolder, U(root / "last"));
    EXPECT_EQ(EngineSettings().imageDialog.width, 812);
    EXPECT_EQ(vzUninitialize(0), 1);
}

TEST_F(StartTest, SettingsGoToTheConfigurationFolderOfShutdownAndTheFontMapWhereItWasRead) {
    fs::create_directories(ConfigFolder());
    WriteBytes(ConfigFolder() / "Vizenta.fmp", "Arial;Liberation Sans\n");
    ASSERT_EQ(vzInitialize(), 1);
    ASSERT_EQ(EngineFonts().replacements.Count(), 1u);
    const fs::path other = root / "other";
    fs::create_directories(other);
    // Moves the configuration folder while the engine runs. The settings path is worked out at the
    // stop, but the font map goes back to the file it was read from.
    ASSERT_EQ(vzPropPutStr(nullptr, 17, U(other).c_str()), 1);
    AddFontReplacement(EngineFonts(), u"Tahoma", u"DejaVu Sans");
    ASSERT_EQ(vzUninitialize(1), 1);
    EXPECT_TRUE(fs::exists(other / "Vizenta.cfg"));
    EXPECT_FALSE(fs::exists(SettingsFile()));
    EXPECT_EQ(ReadBytes(ConfigFolder() / "Vizenta.fmp"), "Arial;Liberation Sans\nTahoma;DejaVu Sans\n");
    EXPECT_FALSE(fs::exists(other / "Vizenta.fmp"));
}

TEST_F(StartTest, EmptyFontMapLeavesAnExistingFileAlone) {
    fs::create_directories(ConfigFolder());
    // A line without a semicolon yields no replacement, so the map is empty at the stop. Writing
    // it out then would wipe the user's file.
    WriteBytes(ConfigFolder() / "Vizenta.fmp", "no separator here\n");
    ASSERT_EQ(vzInitialize(), 1);
    EXPECT_EQ(EngineFonts().replacements.Count(), 0u);
    ASSERT_EQ(vzUninitialize(1), 1);
    EXPECT_EQ(ReadBytes(ConfigFolder() / "Vizenta.fmp"), "no separator here\n");
}

TEST_F(StartTest, DefaultHotKeysSurviveARestartInPlace) {
    ASSERT_EQ(vzInitialize(), 1);
    // A reference, so the checks after the second start see the live table and not a copy.
    const VzHotKeyTable& keys = EngineHotKeys();
    ASSERT_EQ(keys.count, 18u);
    EXPECT_EQ(keys.records[0].keyCode, 'E');
    EXPECT_EQ(keys.records[0].isChar, 1);
    EXPECT_EQ(keys.records[0].modifiers, kHotKeyCtrl);
    EXPECT_EQ(keys.records[0].commandId, 33);
    EXPECT_EQ(keys.records[17].keyCode, 45);
    EXPECT_EQ(keys.records[17].modifiers, kHotKeyShift);
    EXPECT_EQ(keys.records[17].commandId, 403);
    const VzHotKey* f3 = keys.Find(0, 114, 0);
    ASSERT_NE(f3, nullptr);
    EXPECT_EQ(f3->commandId, 1014);
    // Key 114 already has a default, so this rebinds it and the count stays 18; the Ctrl+Q record
    // below is new and makes 19. After the restart 114 is back at 1014, while Ctrl+Q keeps command
    // 8.
    EngineHotKeys().SetKey(0, 114, 0, 7);
    EngineHotKeys().SetKey(kHotKeyCtrl, 'Q', 1, 8);
    ASSERT_EQ(vzUninitialize(0), 1);
    // The hot keys live as long as the library: a new start overwrites the defaults in place.
    ASSERT_EQ(vzInitialize(), 1);
    EXPECT_EQ(keys.count, 19u);
    EXPECT_EQ(keys.Find(0, 114, 0)->commandId, 1014);
    EXPECT_EQ(keys.Find(kHotKeyCtrl, 'Q', 1)->commandId, 8);
    ASSERT_EQ(vzUninitialize(0), 1);
}

TEST_F(StartTest, HotKeyTableHoldsAHundred) {
    VzHotKeyTable table;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(table.SetKey(0, 1000 + i, 0, i));
    // A full table refuses only a new key; the codes 1000 to 1099 already fill it.
    EXPECT_FALSE(table.SetKey(0, 5000, 0, 1));
    EXPECT_TRUE(table.SetKey(0, 1000, 0, 42));  // an existing key is still rebound
    EXPECT_EQ(table.Find(0, 1000, 0)->commandId, 42);
    EXPECT_EQ(table.count, 100u);
}

TEST_F(StartTest, StartUpLoadsTheDefaultTextsAndFileTypes) {
    // Start-up discards what the table held before, so a host text added this early is lost.
    EngineLangTable().Add(u"LOST", u"added before start");
    ASSERT_EQ(vzInitialize(), 1);
    EXPECT_EQ(EngineLangTable().Count(), DefaultTexts().size());
    EXPECT_EQ(EngineLangTable().Find(u"LOST"), nullptr);
    EXPECT_EQ(std::u16string(vzStrGet(u"PROP_BLKATT")), u"Block Attributes");
    const VzFileTypeLists& types = EngineFileTypes();
    ASSERT_EQ(types.openCount, 1u);
    EXPECT_EQ(types.open[0].extension, u"vzd");
    EXPECT_EQ(types.open[0].filter, u"Vizenta drawing  (*.vzd)|*.vzd|");
    EXPECT_EQ(types.saveCount, 1u);
    EXPECT_EQ(EngineMruList().extFilter, u"vzd;");
    EXPECT_EQ(EngineMruList().fileName, U(ConfigFolder() / "Vizenta.mru"));
    EXPECT_TRUE(EngineStartState().noPrinter);
    ASSERT_EQ(vzUninitialize(0), 1);
    // A second start does not enable the same extension again.
    ASSERT_EQ(vzInitialize(), 1);
    EXPECT_EQ(EngineMruList().extFilter, u"vzd;");
    ASSERT_EQ(vzUninitialize(0), 1);
}

// Event 153: the host adds its keys and changes texts before it loads a translation.
void AddHostTexts(void* event) {
    vzStrAdd(u"HOST_KEY", u"host text");
    vzStrSet(u"PROP_ALL", u"Everything");
    vzStrAdd(u"PROP_YES", u"Sure");  // a key that exists: the earlier entry keeps answering
}

TEST_F(StartTest, Event153LetsTheHostAddTexts) {
    ASSERT_NE(vzEventSetProc(153, &AddHostTexts, 0, nullptr), nullptr);
    ASSERT_EQ(vzInitialize(), 1);
    // Of the handler's three calls only the two vzStrAdd calls add an entry, even for the existing
    // PROP_YES; vzStrSet changes PROP_ALL in place.
    EXPECT_EQ(EngineLangTable().Count(), DefaultTexts().size() + 2);
    EXPECT_EQ(std::u16string(vzStrGet(u"HOST_KEY")), u"host text");
    EXPECT_EQ(std::u16string(vzStrGet(u"PROP_ALL")), u"Everything");
    EXPECT_EQ(std::u16string(vzStrGet(u"PROP_YES")), u"Yes");
    ASSERT_EQ(vzUninitialize(0), 1);
}

TEST_F(StartTest, NoEvent153WhenEventsAreOff) {
    ASSERT_NE(vzEventSetProc(153, &AddHostTexts, 0, nullptr), nullptr);
    vzEventsEnable(0);
    ASSERT_EQ(vzInitialize(), 1);
    EXPECT_EQ(EngineLangTable().Count(), DefaultTexts().size());
    // A key with no entry is answered with the key itself.
    EXPECT_EQ(std::u16string(vzStrGet(u"HOST_KEY")), u"HOST_KEY");
    ASSERT_EQ(vzUninitialize(0), 1);
}

TEST_F(StartTest, RecentFilesFilter) {
    VzMruList mru;
    EXPECT_EQ(MruEnableFileExt(mru, u"vzd"), 1);
    // The function does not look for duplicates, so start-up itself has to avoid enabling an
    // extension twice.
    EXPECT_EQ(MruEnableFileExt(mru, u"vzd"), 1);
    EXPECT_EQ(mru.extFilter, u"vzd;vzd;");
    // Nine characters are refused; the loop below shows that eight are accepted.
    EXPECT_EQ(MruEnableFileExt(mru, u"abcdefghi"), 0);
    EXPECT_EQ(MruIsExtEnabled(mru, u"VZD"), 1);
    EXPECT_EQ(MruIsExtEnabled(mru, u"dxf"), 0);
    EXPECT_EQ(MruEnableFileExt(mru, nullptr), 1);
    EXPECT_EQ(mru.extFilter, u"");
    // The filter stays below 1024 characters.
    while (MruEnableFileExt(mru, u"abcdefgh") == 1) {
    }
    EXPECT_LT(mru.extFilter.size(), 1024u);
    // Each accepted call adds nine characters, eight letters and a semicolon. The two bounds allow
    // 1014 to 1023, where the only multiple of nine is 1017, or 113 entries, so the loop may not
    // stop early either.
    EXPECT_GE(mru.extFilter.size() + 8 + 2, 1024u);
}

}  // namespace
}  // namespace vz_service_test
