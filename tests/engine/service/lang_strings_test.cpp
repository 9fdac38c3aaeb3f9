// The language strings of the exported API: lookups, additions, changes, and language files saved and
// loaded through the language folder.

#include "api/vizenta.h"
#include "lng_python.h"
#include "service/default_texts.h"
#include "service/lang_strings.h"
#include "service/engine_folders.h"

namespace vz_service_test {
namespace {

class LangStringsTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        SetDefaultTexts();
    }
    static std::u16string Get(const char16_t* key) { return vzStrGet(key); }
};

TEST_F(LangStringsTest, LookupAddAndSet) {
    EXPECT_EQ(Get(u"PROP_BLKATT"), u"Block Attributes");
    EXPECT_EQ(Get(u"NO_SUCH_KEY"), u"NO_SUCH_KEY");
    EXPECT_EQ(Get(u"TT_SNAPGRID "), u"Grid Settings");
    EXPECT_EQ(Get(u"TT_SNAPGRID"), u"TT_SNAPGRID");
    EXPECT_EQ(Get(nullptr), u"");

    EXPECT_EQ(vzStrAdd(u"PROP_YES", u"Sure"), 1);
    EXPECT_EQ(Get(u"PROP_YES"), u"Yes");
    EXPECT_EQ(vzStrSet(u"PROP_YES", u"Yep"), 1);
    EXPECT_EQ(Get(u"PROP_YES"), u"Yep");
    EXPECT_EQ(vzStrAdd(u"NEW_KEY", u"new"), 1);
    EXPECT_EQ(Get(u"NEW_KEY"), u"new");
    EXPECT_EQ(vzStrAdd(nullptr, u"x"), 0);

    SetErrorCode(0);
    EXPECT_EQ(vzStrSet(u"MISSING", u"x"), 0);
    EXPECT_EQ(ErrorCode(), 2u);
    EXPECT_EQ(Get(u"MISSING"), u"MISSING");
}

TEST_F(LangStringsTest, LongTextComesBackCut) {
    const std::u16string longText(9000, u'z');
    ASSERT_EQ(vzStrAdd(u"LONG", longText.c_str()), 1);
    EXPECT_EQ(Get(u"LONG"), longText.substr(0, 7999));
}

TEST_F(LangStringsTest, BareNamesLiveInTheLanguageFolder) {
    EXPECT_EQ(LanguageFilePath(u"a.lng"), EngineGlobals().languageFolder + u"/a.lng");
    EXPECT_EQ(LanguageFilePath(u"/abs/a.lng"), u"/abs/a.lng");
    EXPECT_EQ(LanguageFilePath(u"sub\\a.lng"), u"sub\\a.lng");

    // The language folder is made when the first file goes there.
    EXPECT_FALSE(fs::exists(ConfigFolder()));
    ASSERT_EQ(vzStrFileSave(u"one.lng", u"English"), 1);
    EXPECT_TRUE(fs::exists(ConfigFolder() / "one.lng"));
    EXPECT_EQ(EngineLangTable().FileName(), U(ConfigFolder() / "one.lng"));

    // Another language folder, another file under the same name.
    const fs::path other = root / "lang";
    fs::create_directories(other);
    ASSERT_EQ(vzPropPutStr(nullptr, 14, U(other).c_str()), 1);
    ASSERT_EQ(vzStrFileSave(u"one.lng", u"English"), 1);
    EXPECT_TRUE(fs::exists(other / "one.lng"));
    ASSERT_EQ(vzStrFileLoad(u"one.lng"), 1);
    EXPECT_EQ(EngineLangTable().FileName(), U(other / "one.lng"));
}

TEST_F(LangStringsTest, SaveAndLoadRoundTrip) {
    const fs::path file = root / "VZ_original.lng";
    ASSERT_EQ(vzStrFileSave(U(file).c_str(), u"English"), 1);
    EXPECT_EQ(EngineLangTable().LanguageName(), u"English");

    // An independent reading of the file: tag, name, every entry in table order, nothing after the end.
    const std::string decoded = DecodeLngWithPython(file);
    ASSERT_FALSE(decoded.empty());
    EXPECT_NE(decoded.find("TAG VZLNG01\n"), std::string::npos);
    EXPECT_NE(decoded.find("NAME English\n"), std::string::npos);
    EXPECT_NE(decoded.find("COUNT " + std::to_string(DefaultTexts().size()) + "\n"), std::string::npos);
    EXPECT_NE(decoded.find("TRAILING 0\n"), std::string::npos);
    EXPECT_NE(decoded.find("ENTRY PROP_ALL All\n"), std::string::npos);
    EXPECT_NE(decoded.find("ENTRY TIN_POINTS Points: %d\n"), std::string::npos);
    EXPECT_NE(decoded.find("ENTRY ECW_CANTOPEN Can not open ECW file\\n%s\n"), std::string::npos);

    // Loading it back puts back every text as it was saved.
    ASSERT_EQ(vzStrSet(u"PROP_ALL", u"changed"), 1);
    ASSERT_EQ(vzStrFileLoad(U(file).c_str()), 1);
    EXPECT_EQ(Get(u"PROP_ALL"), u"All");
    size_t i = 0;
    for (const CQyLangStr* e = EngineLangTable().GetFirst(); e; e = EngineLangTable().GetNext(e), ++i) {
        const VzDefaultText& d = DefaultTexts()[i];
        ASSERT_EQ(e->GetKey(), d.key);
        ASSERT_EQ(e->GetText(), d.text) << ToUtf8(d.key);
    }
}

TEST_F(LangStringsTest, TranslatedTextsSurviveASaveAndALoad) {
    // Every text translated, saved, and loaded back over the English texts: each key gets its own text
    // back (a key listed twice would hand the first entry the second one's text).
    for (const VzDefaultText& d : DefaultTexts())
        ASSERT_EQ(vzStrSet(std::u16string(d.key).c_str(), (u"fr " + std::u16string(d.key)).c_str()), 1);
    const fs::path file = root / "VZ_translated.lng";
    ASSERT_EQ(vzStrFileSave(U(file).c_str(), u"Francais"), 1);
    SetDefaultTexts();
    ASSERT_EQ(vzStrFileLoad(U(file).c_str()), 1);
    for (const VzDefaultText& d : DefaultTexts())
        ASSERT_EQ(Get(std::u16string(d.key).c_str()), u"fr " + std::u16string(d.key)) << ToUtf8(d.key);
}

TEST_F(LangStringsTest, LoadingNeverAddsKeys) {
    const fs::path file = root / "early.lng";
    ASSERT_EQ(vzStrAdd(u"HOST_ONLY", u"host"), 1);
    ASSERT_EQ(vzStrFileSave(U(file).c_str(), u"Test"), 1);
    EngineLangTable().Clear();
    EXPECT_EQ(vzStrFileLoad(U(file).c_str()), 1);
    EXPECT_EQ(EngineLangTable().Count(), 0u);
    EXPECT_EQ(Get(u"PROP_ALL"), u"PROP_ALL");
}

TEST_F(LangStringsTest, BadNamesAndFiles) {
    EXPECT_EQ(vzStrFileSave(nullptr, u"x"), 0);
    EXPECT_EQ(vzStrFileSave(u"", u"x"), 0);
    EXPECT_EQ(vzStrFileLoad(nullptr), 0);
    EXPECT_EQ(vzStrFileLoad(u""), 0);
    EXPECT_EQ(vzStrFileLoad(U(root / "missing.lng").c_str()), 0);
    EXPECT_EQ(EngineLangTable().FileName(), u"");
    WriteBytes(root / "bad.lng", "not a language file at all");
    EXPECT_EQ(vzStrFileLoad(U(root / "bad.lng").c_str()), 0);
    EXPECT_EQ(vzStrFileSave(U(root / "no-folder" / "x.lng").c_str(), u"x"), 0);
    EXPECT_EQ(EngineLangTable().FileName(), u"");
}

}  // namespace
}  // namespace vz_service_test
