// Settings profiles: saved, switched, read back; damaged profiles (cut short, garbage, huge, missing, of
// another kind) refused with every setting unchanged; a save that cannot complete leaves the old profile.

#include <string>

#include "service/engine_settings.h"
#include "database/selection_settings.h"
#include "service/settings_profiles.h"
#include "foundation/text_file.h"
#include "service_fixture.h"

namespace vz_service_test {
namespace {

class ProfilesTest : public ServiceTest {
protected:
    void TearDown() override {
        EngineSettings().Reset();
        EngineSelSettings() = VzSelSettings{};
        ServiceTest::TearDown();
    }
    fs::path Profile(const std::string& name) const { return root / name; }
    static void SetValues(int ltMin, int ltMax, int pickBox, const std::u16string& sample) {
        EngineSettings().linetypeViewMin = ltMin;
        EngineSettings().linetypeViewMax = ltMax;
        EngineSelSettings().pickBoxSize = pickBox;
        EngineSettings().pointStyleSample = sample;
    }
    static void ExpectValues(int ltMin, int ltMax, int pickBox, const std::u16string& sample) {
        EXPECT_EQ(EngineSettings().linetypeViewMin, ltMin);
        EXPECT_EQ(EngineSettings().linetypeViewMax, ltMax);
        EXPECT_EQ(EngineSelSettings().pickBoxSize, pickBox);
        EXPECT_EQ(EngineSettings().pointStyleSample, sample);
    }
};

TEST_F(ProfilesTest, SavedProfilesSwitchAndReadBack) {
    SetValues(7, 900, 6, u"Façade nord");
    ASSERT_TRUE(SaveSettingsProfile(U(Profile("chantier.vzr"))));
    SetValues(12, 2000, 3, u"Plan");
    ASSERT_TRUE(SaveSettingsProfile(U(Profile("bureau.vzr"))));
    // The file is the settings text between its format line and its end line.
    const std::string bytes = ReadBytes(Profile("bureau.vzr"));
    EXPECT_EQ(bytes.rfind("VIZENTA-PROFILE-1\n", 0), 0u);
    EXPECT_EQ(bytes.substr(bytes.size() - 14), "PROFILE_END=1\n");

    SetValues(20, 30, 9, u"autre");
    ASSERT_TRUE(LoadSettingsProfile(U(Profile("chantier.vzr"))));
    ExpectValues(7, 900, 6, u"Façade nord");
    ASSERT_TRUE(LoadSettingsProfile(U(Profile("bureau.vzr"))));
    ExpectValues(12, 2000, 3, u"Plan");

    // A deleted profile is refused and changes nothing.
    fs::remove(Profile("chantier.vzr"));
    EXPECT_FALSE(LoadSettingsProfile(U(Profile("chantier.vzr"))));
    ExpectValues(12, 2000, 3, u"Plan");
}

TEST_F(ProfilesTest, DamagedProfilesAreRefusedWithNothingChanged) {
    SetValues(7, 900, 6, u"Façade");
    ASSERT_TRUE(SaveSettingsProfile(U(Profile("bon.vzr"))));
    const std::string good = ReadBytes(Profile("bon.vzr"));
    SetValues(12, 2000, 3, u"Plan");

    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string half = good.substr(0, good.size() / 2);
    const std::string withoutEnd = good.substr(0, good.find("PROFILE_END"));
    std::string huge = "VIZENTA-PROFILE-1\n";
    huge += std::string(kMaxProfileBytes, 'x');
    huge += "\nPROFILE_END=1\n";
    std::string noisy = good;
    noisy[5] = '\0';
    const Case cases[] = {
        {"vide", ""},
        {"tronque", half},
        {"sans fin", withoutEnd},
        {"fin coupee", good.substr(0, good.size() - 1)},
        {"binaire", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"reglages nus", good.substr(good.find('\n') + 1)},
        {"enorme", huge},
        {"signature abimee", noisy},
        {"fin fausse", withoutEnd + "PROFILE_END=0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Profile("abime.vzr"), c.bytes);
        EXPECT_FALSE(LoadSettingsProfile(U(Profile("abime.vzr"))));
        ExpectValues(12, 2000, 3, u"Plan");
    }
    // Not a file at all.
    EXPECT_FALSE(LoadSettingsProfile(U(root)));
    EXPECT_FALSE(LoadSettingsProfile(u""));
    ExpectValues(12, 2000, 3, u"Plan");
}

TEST_F(ProfilesTest, OutOfRangeValuesOfAProfileReadAsTheSettingsReaderReadsThem) {
    // A profile whose values are odd but well formed is applied as the settings file would be: the dialogs
    // that use the values put them back within reach themselves.
    std::string text = FormatSettingsProfile();
    const size_t at = text.find("DGDPR_W=");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find('\n', at) - at, "DGDPR_W=-99999");
    WriteBytes(Profile("bizarre.vzr"), text);
    ASSERT_TRUE(LoadSettingsProfile(U(Profile("bizarre.vzr"))));
    EXPECT_EQ(EngineSettings().drawingInfoDialog.width, -99999);
}

TEST_F(ProfilesTest, FailedSaveLeavesTheOldProfileWhole) {
    SetValues(7, 900, 6, u"Façade");
    ASSERT_TRUE(SaveSettingsProfile(U(Profile("garde.vzr"))));
    const std::string before = ReadBytes(Profile("garde.vzr"));
    // A folder where the file should be cannot be replaced; a missing folder cannot be written into.
    fs::create_directories(Profile("dossier.vzr"));
    EXPECT_FALSE(SaveSettingsProfile(U(Profile("dossier.vzr"))));
    EXPECT_FALSE(SaveSettingsProfile(U(root / "absent" / "p.vzr")));
    EXPECT_FALSE(SaveSettingsProfile(u""));
    EXPECT_EQ(ReadBytes(Profile("garde.vzr")), before);
    // No temporary file is left beside the profiles.
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_TRUE(entry.path().extension() == ".vzr" || entry.is_directory()) << entry.path();
}

// The settings file itself, damaged, is read as far as it is sound: a last line cut short is left out,
// garbage lines are passed over, values that are not numbers read as the reader's rules say, and a file
// beyond the size bound is refused whole.
TEST_F(ProfilesTest, DamagedSettingsFilesAreReadSafely) {
    const fs::path file = root / "Vizenta.cfg";
    SetValues(12, 2000, 3, u"Plan");
    WriteBytes(file, "LTYPEVIEWMIN=7\n\x01\xff\xfe garbage\n=\n==\nLTYPEVIEWMAX=90");  // cut short
    EXPECT_TRUE(ReadEngineSettings(U(file)));
    // A sample text the file lacks reads empty (the reader's rule); the rest keeps its values.
    ExpectValues(7, 2000, 3, u"");
    WriteBytes(file, std::string("\0\0\0\x89PNG", 7));
    EXPECT_TRUE(ReadEngineSettings(U(file)));
    ExpectValues(7, 2000, 3, u"");
    std::string huge = "LTYPEVIEWMIN=1\n";
    huge += std::string(kMaxTextFileBytes, 'x');
    huge += "\n";
    WriteBytes(file, huge);
    EXPECT_FALSE(ReadEngineSettings(U(file)));
    ExpectValues(7, 2000, 3, u"");
    fs::remove(file);
    EXPECT_FALSE(ReadEngineSettings(U(file)));
    ExpectValues(7, 2000, 3, u"");
}

}  // namespace
}  // namespace vz_service_test
