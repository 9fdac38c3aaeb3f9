// The engine settings file: what the writer writes, what the reader makes of it, and the selection
// settings it carries.

#include <sstream>
#include <vector>

#include "foundation/cfg_file.h"
#include "service/engine_settings.h"
#include "service/selection_settings.h"
#include "service_fixture.h"

namespace vz_service_test {
namespace {

// Each test works on its own settings file in the fixture's root folder. Read goes through a real
// file, so the cases below also exercise how the reader splits lines and treats their ends.
class SettingsTest : public ServiceTest {
protected:
    fs::path File() const { return root / "Vizenta.cfg"; }
    bool Read(const std::string& text) {
        WriteBytes(File(), text);
        return ReadEngineSettings(U(File()));
    }
    // getline drops the line feed, and a closing line feed adds no empty last line. The count of
    // 111 is therefore the number of keys written.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

// The fixed positions make this test sensitive to order: a key inserted in the middle shifts every
// later index. The selection keys start at index 8 and number 18, which leads to DGLAY_X at index
// 26.
TEST_F(SettingsTest, WriterWritesAllKeysInOrder) {
    const std::vector<std::string> lines = Lines(FormatEngineSettings());
    ASSERT_EQ(lines.size(), 111u);
    const std::vector<std::string> keys = {"LASTDIR", "PNTSDIR", "PRNRAS_ON", "PRNRAS_SAVEFILE", "PRNRAS_FILENAME",
                                           "LTYPEVIEWMIN", "LTYPEVIEWMAX", "ORDSEQ_AUTO", "SEL_PICKBOXSIZE"};
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, lines[i].find('=')), keys[i]);
    EXPECT_EQ(lines[26], "DGLAY_X=-1");
    EXPECT_EQ(lines[42], "DGLAY_COLW12=0");
    EXPECT_EQ(lines[43], "LAYORD_X=50");
    EXPECT_EQ(lines[72], "DGTS_TEXT=");
    EXPECT_EQ(lines[104], "DGDPR_FW=180");
    EXPECT_EQ(lines[110], "DGPLUG_COLW3=0");
    EXPECT_EQ(lines[7], "ORDSEQ_AUTO=0");
    int sel = 0;
    for (const std::string& l : lines)
        sel += l.rfind("SEL_", 0) == 0;
    EXPECT_EQ(sel, 18);
}

TEST_F(SettingsTest, WriteThenReadRestoresEveryValue) {
    VzEngineSettings& s = EngineSettings();
    EngineGlobals().lastFolder = u"/data/dr\u00e9wings";
    s.pointsFolder = u"/data/points";
    s.rasterPrintOn = true;
    // The file must exist, because the reader replaces the name of a missing raster file with the
    // default one and the comparison at the end would then fail.
    WriteBytes(root / "print.bmp", "BM");
    s.rasterPrintFileName = U(root / "print.bmp");
    s.linetypeViewMin = 7;
    s.layerDialog.x = 123;
    s.layerDialog.columnWidths[12] = 77;
    s.textStyleSample = u"Sample \u00c9";
    s.drawingInfoFirstColumn = 200;
    s.pluginDialogColumns[3] = 55;
    EngineSelSettings().pickBoxSize = 40;
    EngineSelSettings().pickAdd = true;
    ASSERT_TRUE(WriteEngineSettings(U(File())));
    const std::string bytes = ReadBytes(File());
    EXPECT_NE(bytes.find("LASTDIR=/data/dr\xc3\xa9wings\n"), std::string::npos);

    // Everything is reset or changed before reading, so a value that matches afterwards must have
    // come from the file. The reference s stays usable because Reset clears the same object in
    // place.
    EngineSettings().Reset();
    EngineSelSettings().Reset();
    EngineGlobals().lastFolder = u"/elsewhere";
    ASSERT_TRUE(ReadEngineSettings(U(File())));
    EXPECT_EQ(EngineGlobals().lastFolder, u"/data/dr\u00e9wings");
    EXPECT_EQ(s.pointsFolder, u"/data/points");
    EXPECT_TRUE(s.rasterPrintOn);
    EXPECT_EQ(s.linetypeViewMin, 7);
    EXPECT_EQ(s.layerDialog.x, 123);
    EXPECT_EQ(s.layerDialog.columnWidths[12], 77);
    EXPECT_EQ(s.textStyleSample, u"Sample \u00c9");
    EXPECT_EQ(s.drawingInfoFirstColumn, 200);
    EXPECT_EQ(s.pluginDialogColumns[3], 55);
    EXPECT_EQ(EngineSelSettings().pickBoxSize, 40);  // no range limit from the file
    EXPECT_TRUE(EngineSelSettings().pickAdd);
    // What was written reads back into the same text.
    EXPECT_EQ(FormatEngineSettings(), bytes);
}

TEST_F(SettingsTest, ReaderRules) {
    struct Case {
        std::string text;
        std::u16string lastFolder;
        int32_t layerX;
        int32_t layerW;
    };
    // This is a copy, since each case resets and attaches the engine again. An attach sets the
    // last folder to the engine folder, which is what a case expects when its text gives no usable
    // folder.
    const std::u16string engineFolder = EngineGlobals().engineFolder;
    const std::vector<Case> cases = {
        {"lastdir=/lower\n", u"/lower", -1, 600},                      // keys without regard to case
        {"DGLAY_W=700\nDGLAY_W=800\n", engineFolder, -1, 700},        // the first of two lines wins
        {"DGLAY_X=abc\n", engineFolder, 0, 600},                       // not a number: 0, not the default
        {"LASTDIR=\n", engineFolder, -1, 600},                         // an empty folder keeps the old one
        {"DGLAY_X=12\r\nLASTDIR=/crlf\r\n", u"/crlf", 12, 600},        // Windows line ends
        {"DGLAY_X=5", engineFolder, -1, 600},                          // a last line without line feed
    };
    for (const Case& c : cases) {
        // A fresh state for each case keeps values read by the one before from hiding a failure.
        // The -1 and 600 expected in many rows are the defaults after this reset.
        ResetAll();
        EngineAttachAt(U(engine));
        ASSERT_TRUE(Read(c.text));
        EXPECT_EQ(EngineGlobals().lastFolder, c.lastFolder) << c.text;
        EXPECT_EQ(EngineSettings().layerDialog.x, c.layerX) << c.text;
        EXPECT_EQ(EngineSettings().layerDialog.width, c.layerW) << c.text;
    }
}

TEST_F(SettingsTest, MissingFileChangesNothing) {
    // 99 is set by hand so that a reader that reset the settings before opening the file would be
    // noticed.
    EngineSettings().linetypeViewMax = 99;
    EXPECT_FALSE(ReadEngineSettings(U(root / "none.cfg")));
    EXPECT_EQ(EngineSettings().linetypeViewMax, 99);
}

TEST_F(SettingsTest, SampleTextsAndRasterFile) {
    EngineSettings().textStyleSample = u"old";
    WriteBytes(root / "exists.bmp", "BM");
    // The text has no DGTS_TEXT line, which is what empties the "old" sample. The 100 letters of
    // the other sample are cut to 63.
    ASSERT_TRUE(Read("DGPS_TEXT=" + std::string(100, 'p') + "\nPRNRAS_FILENAME=" + (root / "exists.bmp").string() + "\n"));
    EXPECT_EQ(EngineSettings().textStyleSample, u"");  // a missing sample line empties it
    EXPECT_EQ(EngineSettings().pointStyleSample, std::u16string(63, u'p'));
    EXPECT_EQ(EngineSettings().rasterPrintFileName, U(root / "exists.bmp"));
    ASSERT_TRUE(Read("PRNRAS_FILENAME=" + (root / "missing.bmp").string() + "\n"));
    // The replacement lies in the configuration folder and is taken although this test makes no
    // such file there.
    EXPECT_EQ(EngineSettings().rasterPrintFileName, EngineGlobals().configFolder + u"/Printer.bmp");
}

TEST_F(SettingsTest, LongFolderIsCutAndLongLinesAreReadWhole) {
    // The folder is 400 bytes long and its first 254 are kept: the slash and 253 letters. The
    // height on the next line shows that the rest of the long line is not taken for a line of its
    // own.
    const std::string folder = "/" + std::string(399, 'd');
    ASSERT_TRUE(Read("LASTDIR=" + folder + "\nDGLAY_H=321\n"));
    EXPECT_EQ(EngineGlobals().lastFolder, FromUtf8(folder.substr(0, 254)));
    EXPECT_EQ(EngineSettings().layerDialog.height, 321);
}

TEST_F(SettingsTest, TextValuesAreCutToWholeCharactersAndCannotStartALine) {
    // 200 two-byte characters: 400 bytes, cut to 127 characters (254 bytes).
    EngineGlobals().lastFolder = std::u16string(200, u'\u00e9');
    // The writer drops both line-end characters. If it kept them, DGPS_X=5 would become a line of
    // its own, the count would no longer be 111, and reading back would move the point style
    // dialog from -1 to 5.
    EngineSettings().textStyleSample = u"a\nDGPS_X=5\rb";
    const std::string text = FormatEngineSettings();
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 111u);
    EXPECT_EQ(lines[0].size(), std::string("LASTDIR=").size() + 254);
    EXPECT_TRUE(IsValidUtf8(lines[0]));
    EXPECT_EQ(lines[72], "DGTS_TEXT=aDGPS_X=5b");
    ASSERT_TRUE(Read(text));
    EXPECT_EQ(EngineSettings().pointStyleDialog.x, -1);
}

TEST_F(SettingsTest, SelectionSettingsFromAFile) {
    VzCfgFile file;
    ASSERT_TRUE(file.LoadBytes("SEL_COLORL1=16711935\nSEL_PICKBYRECT=0\nSEL_GRIPENTLIM=70\n"));
    VzSelSettings s;
    // The default of this colour is already 16711935, the same number as 0xFF00FF, so it is
    // cleared first to show that the file's value was read.
    s.colorLine1 = 0;
    SelectionSettingsRead(s, file);
    EXPECT_EQ(s.colorLine1, 0xFF00FF);
    EXPECT_FALSE(s.pickByRect);
    EXPECT_EQ(s.gripEntityLimit, 70);
    // Selection keys that are missing leave their field alone, unlike the sample texts, which
    // become empty.
    EXPECT_EQ(s.gripSize, 4);  // missing keys keep their value

    std::string out;
    SelectionSettingsWrite(VzSelSettings{}, out);
    // The full text fixes the order and the defaults of all 18 keys. A new selection key or a
    // changed default must be entered here and also moves the line numbers checked in
    // WriterWritesAllKeysInOrder.
    EXPECT_EQ(out,
              "SEL_PICKBOXSIZE=4\nSEL_PICKBYRECT=1\nSEL_PICKDRAG=1\nSEL_PICKADD=0\nSEL_PICKBYLAYER=0\n"
              "SEL_PICKINPGON=0\nSEL_PICKINPGONF=1\nSEL_PICKINIMG=1\nSEL_COLORL1=16711935\nSEL_COLORL2=7926000\n"
              "SEL_COLORF=16389370\nSEL_HATCHFILL=1\nSEL_ENABLEGRIPS=1\nSEL_GRIPSIZE=4\nSEL_GRIPCOLORF=16727808\n"
              "SEL_GRIPCOLORB=16448120\nSEL_GRIPENTLIM=10\nSEL_GRIPNUM=1\n");
}

TEST_F(SettingsTest, SelectionSizesFromAFileGoBeyondThePropertiesButNotIntoOverflow) {
    struct Case {
        const char* line;
        int32_t pickBox;
        int32_t grip;
    };
    // Values out of range are ignored, not moved to the nearest limit: -5 leaves the default 4
    // instead of giving 0, and a grip size of 1001 leaves 4 instead of 1000. 0 and 1000 themselves
    // are accepted, and 99999999999, too large for 32 bits, also leaves 4.
    const Case cases[] = {
        {"SEL_PICKBOXSIZE=40\n", 40, 4},  // beyond the properties' 15
        {"SEL_PICKBOXSIZE=1000\nSEL_GRIPSIZE=0\n", 1000, 0},
        {"SEL_PICKBOXSIZE=2147483647\n", 4, 4},
        {"SEL_PICKBOXSIZE=-5\nSEL_GRIPSIZE=99999999999\n", 4, 4},
        {"SEL_GRIPSIZE=1001\n", 4, 4},
    };
    for (const Case& c : cases) {
        VzCfgFile file;
        ASSERT_TRUE(file.LoadBytes(c.line));
        // A new object for each case starts with both sizes at 4, so a refused value shows up as
        // 4.
        VzSelSettings s;
        SelectionSettingsRead(s, file);
        EXPECT_EQ(s.pickBoxSize, c.pickBox) << c.line;
        EXPECT_EQ(s.gripSize, c.grip) << c.line;
    }
}

TEST_F(SettingsTest, WriterReplacesTheFileWholeOrNotAtAll) {
    WriteBytes(File(), "OLD=1\n");
    // A missing parent folder makes the writer return false; it does not create the folder.
    EXPECT_FALSE(WriteEngineSettings(U(root / "no-such-folder" / "Vizenta.cfg")));
    ASSERT_TRUE(WriteEngineSettings(U(File())));
    // Equality of the whole content shows that nothing of the old line OLD=1 is left: the writer
    // neither appends nor merges unknown keys.
    EXPECT_EQ(ReadBytes(File()), FormatEngineSettings());
}

}  // namespace
}  // namespace vz_service_test
