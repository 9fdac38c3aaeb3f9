// Global properties (null handle): ranges, kinds, folders and the ids answered without a subsystem.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <numbers>
#include <string>

#include "api_fixture.h"
#include "api/global_props.h"
#include "dialogs/dialog_icons.h"
#include "foundation/utf_convert.h"
#include "platform/gui_app.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "view/view_rulers.h"
#include "view/view_window.h"

namespace {

namespace fs = std::filesystem;

// Writes and reads engine-wide properties by number through the vzProp exports, with a null handle
// in place of an object. The fixture builds a scratch folder tree and attaches the engine to it
// before a test, then resets the globals afterwards, because the settings belong to the process
// and not to the test object. Within a test the calls share that state, so a later check often
// depends on the value an earlier write left. Some checks also read the engine's own settings
// structures, to show that a write reached them and not just the property's read path.
class GlobalPropTest : public ApiTest {
protected:
    // The base fixture comes first and the folders exist before the engine is attached to one of
    // them. The process id in the name keeps test processes running side by side out of each
    // other's tree.
    void SetUp() override {
        ApiTest::SetUp();
        root = fs::temp_directory_path() / ("vz_globals_" + std::to_string(::getpid()));
        // Clears what a run that broke off under the same process id may have left, so the folders
        // start out empty.
        fs::remove_all(root);
        fs::create_directories(root / "engine" / "Config");
        fs::create_directories(root / "Data");
        // This folder really exists, so when FolderResolution sees it refused, a missing folder
        // cannot be the reason.
        fs::create_directories(root / ".hidden");
        // The attached folder is the base for relative paths: FolderResolution writes "." and
        // reads back root/engine, and ".." gives root.
        EngineAttachAt(FromUtf8((root / "engine").string()));
    }
    // Undoes SetUp in reverse: the globals are reset while the folder they were attached to still
    // exists, and the base fixture closes last.
    void TearDown() override {
        ResetEngineGlobals();
        fs::remove_all(root);
        ApiTest::TearDown();
    }
    // Brings a path into the UTF-16 form in which the exports return text, so both sides can be
    // compared directly.
    static std::u16string U(const fs::path& p) { return FromUtf8(p.string()); }

    fs::path root;
};

struct RangeCase {
    int id;
    int value;
    // A refused value means two things in the loops below: the put answers 0 and the old value is
    // still there.
    bool accepted;
};

TEST_F(GlobalPropTest, IntegerSettingsKeepTheirRanges) {
    // Rows run in order on the same settings, so they build on each other. For 51, 40 is refused,
    // 15 is stored, and the refusal of 1 must then leave 15. Pairs such as 228 with 15 and 16 sit
    // on either side of a limit.
    const std::vector<RangeCase> cases = {
        {37, 9, false},  {37, 100, true}, {37, 10, true},   {41, 2, false},  {41, 15, true},
        {51, 40, false}, {51, 15, true},  {51, 1, false},   {64, 2, true},   {67, 0, false},
        {67, 50, true},  {201, -1, false}, {201, 0, true},  {203, 149, false}, {203, 150, true},
        {228, 0, false}, {228, 15, true}, {228, 16, false}, {229, 1, true},  {260, -31, false},
        {260, -30, true}, {262, 13, false}, {262, 12, true}, {38, -5, true}, {233, 7, true},
        {59, 0x123456, true}, {191, 0x10, true}, {81, -3, true},
    };
    for (const RangeCase& c : cases) {
        // Must be read before the write, since a refused row is checked against this value.
        const int before = vzPropGetInt(nullptr, c.id);
        EXPECT_EQ(vzPropPutInt(nullptr, c.id, c.value), c.accepted ? 1 : 0) << c.id << " = " << c.value;
        EXPECT_EQ(vzPropGetInt(nullptr, c.id), c.accepted ? c.value : before) << c.id << " = " << c.value;
    }
    EXPECT_EQ(EngineSelSettings().pickBoxSize, 15);
}

TEST_F(GlobalPropTest, SwitchesRoundTrip) {
    // Writing 0 and then 1 proves both directions whatever the default is. It also leaves each
    // switch on, which the checks after the loop rely on.
    for (int id : {25, 27, 28, 29, 30, 33, 39, 40, 42, 43, 52, 58, 63, 68, 226, 227, 250, 251, 252, 5545, 5546}) {
        EXPECT_EQ(vzPropPutBool(nullptr, id, 0), 1) << id;
        EXPECT_EQ(vzPropGetBool(nullptr, id), 0) << id;
        EXPECT_EQ(vzPropPutBool(nullptr, id, 1), 1) << id;
        EXPECT_EQ(vzPropGetBool(nullptr, id), 1) << id;
    }
    EXPECT_TRUE(EngineGlobalProps().enumDeleted);
    EXPECT_TRUE(EngineSettings().rasterPrintOn);
    // The render pass's switches: coarse curves while panning, entity extents shown.
    EXPECT_TRUE(VzWindow::RenderOptionSettings().panCoarse);
    EXPECT_TRUE(VzWindow::RenderOptionSettings().showExtents);
    // The render switches are read from VzWindow and not from the global properties object, yet
    // this one reset has to turn them off too.
    EngineGlobalProps().Reset();
    EXPECT_FALSE(VzWindow::RenderOptionSettings().panCoarse || VzWindow::RenderOptionSettings().showExtents);
}

TEST_F(GlobalPropTest, TextsAndTheirLimits) {
    EXPECT_EQ(vzPropPutStr(nullptr, 35, u""), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 35)), u"vzd");
    // Too long a text is cut and still answered with 1: of these 20 letters the first 15, a to o,
    // remain. Id 3 does the same at 31 characters.
    EXPECT_EQ(vzPropPutStr(nullptr, 35, u"abcdefghijklmnopqrst"), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 35)), u"abcdefghijklmno");
    EXPECT_EQ(vzPropPutStr(nullptr, 3, std::u16string(40, u'A').c_str()), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 3)).size(), 31u);
    EXPECT_EQ(vzPropPutStr(nullptr, 36, u"DRAFT"), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 36)), u"DRAFT");
    EXPECT_EQ(vzPropPutStr(nullptr, 10, u"Help.chm"), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 10)), u"Help.chm");
    EXPECT_FALSE(Text(vzPropGetStr(nullptr, 2)).empty());
    // Id 2 answers as a text and as a switch, but takes no write.
    EXPECT_EQ(vzPropGetBool(nullptr, 2), 1);
    EXPECT_EQ(vzPropPutStr(nullptr, 2, u"9.9"), 0);
    EXPECT_EQ(vzPropGetInt(nullptr, 32), 23);
    EXPECT_EQ(vzPropPutInt(nullptr, 32, 5), 0);
}

TEST_F(GlobalPropTest, InputTextKeepsUpTo7999Characters) {
    const std::u16string big(9000, u'q');
    EXPECT_EQ(vzPropPutStr(nullptr, 23, big.c_str()), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 23)).size(), 7999u);
    // This form answers the length instead of the text. The vzPropGetChar calls below take an
    // index and no id, so keep them right behind the calls for id 23.
    EXPECT_EQ(vzPropGetStr2(nullptr, 23), 7999);
    // Indexes count from 0, so 7998 is the last of 7999 characters. The index one past it, those
    // beyond and negative ones answer 0.
    EXPECT_EQ(vzPropGetChar(7998), u'q');
    EXPECT_EQ(vzPropGetChar(7999), 0);
    EXPECT_EQ(vzPropGetChar(8000), 0);
    EXPECT_EQ(vzPropGetChar(-1), 0);
}

TEST_F(GlobalPropTest, FolderResolution) {
    // Backslashes are accepted as separators and the text reads back as a full native path, so a
    // caller does not get back what it wrote.
    EXPECT_EQ(vzPropPutStr(nullptr, 17, u".\\Config"), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 17)), U(root / "engine" / "Config"));
    EXPECT_EQ(vzPropPutStr(nullptr, 14, u".."), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 14)), U(root));
    EXPECT_EQ(vzPropPutStr(nullptr, 16, u"..\\Data"), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 16)), U(root / "Data"));
    EXPECT_EQ(vzPropPutStr(nullptr, 13, u"."), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 13)), U(root / "engine"));
    // The slash at the end is dropped on storing; the read gives the plain folder path.
    EXPECT_EQ(vzPropPutStr(nullptr, 13, (U(root / "Data") + u"/").c_str()), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 13)), U(root / "Data"));

    // At this point the property holds root/Data, and each refused path below must leave exactly
    // that.
    const std::u16string before = Text(vzPropGetStr(nullptr, 13));
    for (const std::u16string& bad : {std::u16string(u".x"), std::u16string(u""), U(root / ".hidden"),
                                      U(root / "missing"), std::u16string(300, u'a')}) {
        EXPECT_EQ(vzPropPutStr(nullptr, 13, bad.c_str()), 0);
        EXPECT_EQ(Text(vzPropGetStr(nullptr, 13)), before);
    }
    // The root folder exists and is readable, so the refusal comes from the id and not from the
    // path.
    EXPECT_EQ(vzPropPutStr(nullptr, 11, U(root).c_str()), 0);  // the engine folder is read-only
}

TEST_F(GlobalPropTest, ConfigurationFolderMustBeWritable) {
    // A folder of our own without write permission; the superuser writes anywhere, so it takes a folder of
    // a file system mounted read-only instead.
    fs::path locked = root / "Locked";
    fs::create_directories(locked);
    ::chmod(locked.c_str(), 0555);
    // Asks the system rather than trusting the mode bits, because access succeeds for the
    // superuser even on a folder with mode 0555.
    if (::access(locked.c_str(), W_OK) == 0)
        locked = "/proc/sys";
    // access also fails for a path that does not exist, so the folder test is needed as well
    // before the refusal below can mean anything.
    if (::access(locked.c_str(), W_OK) == 0 || !fs::is_directory(locked))
        GTEST_SKIP() << "no folder without write access";
    EXPECT_EQ(vzPropPutStr(nullptr, 17, U(locked).c_str()), 0);
    EXPECT_EQ(vzPropPutStr(nullptr, 13, U(locked).c_str()), 1);  // other folders need only be readable
    ::chmod((root / "Locked").c_str(), 0755);
}

TEST_F(GlobalPropTest, KindsOfIconsRulerPictureAndRasterFile) {
    // The dialogs' icons start as the engine's own; reading them needs no application.
    ResetDialogIcons();
    // Another test in the same process may already have created the application, so its absence is
    // checked only if it was absent here.
    const bool hadApplication = GuiApplicationExists();
    EXPECT_EQ(vzPropGetHandle(nullptr, 20), LoadEngineIcon(101, 16));
    EXPECT_EQ(vzPropGetHandle(nullptr, 21), LoadEngineIcon(102, 32));
    EXPECT_NE(vzPropGetHandle(nullptr, 20), nullptr);
    if (!hadApplication)
        EXPECT_FALSE(GuiApplicationExists());
    int iconStandIn = 0;
    // Just the address matters: the read must hand back the same pointer.
    EXPECT_EQ(vzPropPutHandle(nullptr, 20, &iconStandIn), 1);
    EXPECT_EQ(vzPropGetHandle(nullptr, 20), &iconStandIn);
    EXPECT_EQ(vzPropPutStr(nullptr, 20, u""), 1);
    EXPECT_EQ(vzPropGetHandle(nullptr, 20), nullptr);
    EXPECT_EQ(vzPropPutStr(nullptr, 21, u"/no/such/icon.ico"), 0);
    EXPECT_EQ(vzPropPutInt(nullptr, 21, 5), 0);

    // The value 1 is a marker that selects the built-in picture, not an address. A null handle
    // selects no picture at all.
    EXPECT_EQ(vzPropPutHandle(nullptr, 22, reinterpret_cast<void*>(1)), 1);
    EXPECT_TRUE(RulerCornerSetting().builtIn);
    EXPECT_EQ(vzPropPutHandle(nullptr, 22, nullptr), 1);
    EXPECT_FALSE(RulerCornerSetting().builtIn);
    EXPECT_EQ(RulerCornerSetting().hostPicture, nullptr);
    // Answers 0 and still turns the built-in picture on, which the null handle above had turned
    // off. A 0 from this id therefore does not mean that nothing changed.
    EXPECT_EQ(vzPropPutInt(nullptr, 22, 2), 0);
    EXPECT_TRUE(RulerCornerSetting().builtIn);
    EXPECT_EQ(vzPropPutInt(nullptr, 22, 1), 1);

    EXPECT_EQ(vzPropPutStr(nullptr, 26, u"/tmp/raster.bmp"), 1);
    // One id holds a text and a switch side by side: setting the switch must not disturb the file
    // name. The integer form is refused.
    EXPECT_EQ(vzPropPutBool(nullptr, 26, 1), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 26)), u"/tmp/raster.bmp");
    EXPECT_EQ(vzPropGetBool(nullptr, 26), 1);
    EXPECT_EQ(vzPropPutInt(nullptr, 26, 1), 0);
}

TEST_F(GlobalPropTest, CameraWithoutLibrary) {
    // The dispatcher knows the id even without the library, so the 0 read next is an answer and
    // not an unknown property.
    EXPECT_EQ(PropGetDispatch(nullptr, 80, kVzPropInt), 1);
    EXPECT_EQ(vzPropGetInt(nullptr, 80), 0);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 82)), u"");
    EXPECT_EQ(vzPropPutInt(nullptr, 85, 20), 0);
    EXPECT_EQ(vzPropPutInt(nullptr, 85, 40), 0);  // no camera object
}

TEST_F(GlobalPropTest, BlockInsertionParameters) {
    EXPECT_EQ(vzPropPutFloat(nullptr, 5534, 0.0), 0);
    // One write to 5534 sets the scale-like pair as well: 5535 and 5536 both read 2.0 afterwards.
    EXPECT_EQ(vzPropPutFloat(nullptr, 5534, 2.0), 1);
    EXPECT_EQ(vzPropGetFloat(nullptr, 5535), 2.0);
    EXPECT_EQ(vzPropGetFloat(nullptr, 5536), 2.0);
    EXPECT_EQ(vzPropPutFloat(nullptr, 5536, -1.0), 0);
    EXPECT_EQ(vzPropPutFloat(nullptr, 5538, -7.5), 1);
    EXPECT_EQ(vzPropGetFloat(nullptr, 5538), -7.5);

    VzDbBlock* def = drawing->Blocks().AddBlockRecord();
    ASSERT_NE(def, nullptr);
    // The handle's kind is checked: a layer is a valid object but no block, so it is refused.
    EXPECT_EQ(vzPropPutHandle(nullptr, 5531, drawing->Layers().First()), 0);
    EXPECT_EQ(vzPropPutStr(nullptr, 5531, u"x"), 0);
    EXPECT_EQ(vzPropPutHandle(nullptr, 5531, def), 1);
    EXPECT_EQ(vzPropGetHandle(nullptr, 5531), def);
    ASSERT_TRUE(drawing->Blocks().Remove(def));
    EXPECT_EQ(vzPropGetHandle(nullptr, 5531), nullptr);  // a deleted block is not handed out

    for (int id : {5537, 5539, 5544}) {
        EXPECT_EQ(vzPropPutFloat(nullptr, id, 1.0), 0) << id;
        EXPECT_EQ(PropGetDispatch(nullptr, id, kVzPropDouble), 0) << id;
    }
    EXPECT_EQ(vzPropGetHandle(nullptr, 5548), nullptr);
}

struct RealCase {
    int id;
    double value;
    bool accepted;
    // Kept apart from the written value because some ids bring it into a range first: 3 pi is
    // stored as pi. Refused rows leave it unused.
    double stored;  // what a read gives afterwards when accepted
};

TEST_F(GlobalPropTest, PaintSettingsDoublesKeepTheirRanges) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kPi = std::numbers::pi;
    // Ids 145 and 162 wrap an angle into one turn from 0: -pi/2 becomes 1.5 pi, and -2 pi - 1
    // becomes 2 pi - 1. Id 146 has limits on both sides instead and refuses what lies beyond. NaN
    // and infinity are tried because a NaN fails any comparison, and an infinite angle cannot be
    // wrapped.
    const std::vector<RealCase> cases = {
        {142, 0.0, false, 0}, {142, -1.0, false, 0}, {142, 0.25, true, 0.25}, {142, kNaN, false, 0},
        {142, kInf, false, 0}, {143, 20.0, false, 0}, {143, 0.09, false, 0}, {143, 0.1, true, 0.1},
        {143, 10.0, true, 10.0}, {144, 3.0, true, 3.0}, {144, 3.01, false, 0}, {144, -0.01, false, 0},
        {145, 3 * kPi, true, kPi}, {145, -kPi / 2, true, 1.5 * kPi}, {145, 2 * kPi, true, 0.0},
        {145, kNaN, false, 0}, {146, 1.221731, false, 0}, {146, -1.221731, false, 0},
        {146, 1.2217, true, 1.2217}, {146, -0.5, true, -0.5}, {162, -2 * kPi - 1.0, true, 2 * kPi - 1.0},
        {162, kInf, false, 0}, {163, 0.5, true, 0.5}, {163, 0.51, false, 0}, {164, 0.0, true, 0.0},
        {164, -1e-9, false, 0}, {168, 1.99, false, 0}, {168, 3.0, true, 3.0}, {169, 7.5, true, 7.5},
        {169, -1.0, false, 0},
    };
    for (const RealCase& c : cases) {
        const double before = vzPropGetFloat(nullptr, c.id);
        EXPECT_EQ(vzPropPutFloat(nullptr, c.id, c.value), c.accepted ? 1 : 0) << c.id << " = " << c.value;
        // Wrapping an angle rounds in the last digits, so the comparison needs a small tolerance.
        EXPECT_NEAR(vzPropGetFloat(nullptr, c.id), c.accepted ? c.stored : before, 1e-12)
            << c.id << " = " << c.value;
    }
}

TEST_F(GlobalPropTest, PaintSettingsDefaultsIntegersAndSwitches) {
    // Defaults at library load.
    EXPECT_EQ(vzPropGetInt(nullptr, 131), 0);
    EXPECT_EQ(vzPropGetInt(nullptr, 141), 0);
    EXPECT_EQ(vzPropGetFloat(nullptr, 142), 3.0);
    EXPECT_EQ(vzPropGetFloat(nullptr, 143), 1.0);
    EXPECT_EQ(vzPropGetInt(nullptr, 166), 1);
    EXPECT_EQ(vzPropGetFloat(nullptr, 168), 2.5);

    // Id 141 takes 0 to 12 and is left at 12 by its refused rows, which gives the reset at the end
    // something to undo.
    const std::vector<RangeCase> cases = {
        {131, 5, false}, {141, 12, true}, {141, 13, false}, {141, -1, false}, {166, 3, true}, {166, 4, false},
        {166, 0, true},
    };
    for (const RangeCase& c : cases) {
        const int before = vzPropGetInt(nullptr, c.id);
        EXPECT_EQ(vzPropPutInt(nullptr, c.id, c.value), c.accepted ? 1 : 0) << c.id << " = " << c.value;
        EXPECT_EQ(vzPropGetInt(nullptr, c.id), c.accepted ? c.value : before) << c.id << " = " << c.value;
    }

    for (int id : {132, 133, 147, 148, 149, 150, 161, 165, 167}) {
        EXPECT_FALSE(vzPropGetBool(nullptr, id)) << id;
        EXPECT_EQ(vzPropPutBool(nullptr, id, 1), 1) << id;
        EXPECT_TRUE(vzPropGetBool(nullptr, id)) << id;
    }
    // The paint settings go back to their defaults with the other global properties.
    EngineGlobalProps().Reset();
    EXPECT_EQ(vzPropGetInt(nullptr, 141), 0);
    EXPECT_FALSE(vzPropGetBool(nullptr, 150));
}

TEST_F(GlobalPropTest, UnknownAndPassThroughIds) {
    EXPECT_EQ(vzPropPutInt(nullptr, 18, 1), 0);
    EXPECT_EQ(PropGetDispatch(nullptr, 18, kVzPropInt), 0);
    EXPECT_EQ(vzPropPutInt(nullptr, 140, 1), 0);  // between the paint settings, no property
    EXPECT_EQ(PropGetDispatch(nullptr, 151, kVzPropInt), 0);

    ReturnSharedText(u"kept");
    // The write is answered with 1 but has no effect on the text: the read still gives what
    // ReturnSharedText stored.
    EXPECT_EQ(vzPropPutStr(nullptr, 24, u"other"), 1);
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 24)), u"kept");
    EXPECT_EQ(vzPropPutInt(nullptr, 44, 0), 1);
    EXPECT_EQ(vzPropPutBool(nullptr, 10901, 1), 0);  // the extended-data cursor needs a handle
}

}  // namespace
