// The Plugins dialog: the rows of the plug-in records, switching interfaces on and off, the details, the
// options dialog of a plug-in and what the dialog remembers.

#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "dialog_test_support.h"
#include "dialogs/dialog_view.h"
#include "dialogs/plugins_dialog.h"
#include "foundation/file_times.h"
#include "platform/list_view.h"
#include "service/engine_settings.h"
#include "service/plugin_host.h"
#include "service/plugin_records.h"
#include "test_paths.h"

namespace {

// Each test fills the global plug-in registry by hand, registers a script with Script and then
// opens the dialog with Run; the script acts on the live controls in between. The dialog lists the
// records backwards: with three of them, row 0 is records[2] and row 2 is records[0]. Switching an
// interface changes its record at once, while the column widths and the file type lists are
// checked after Run, when the dialog has closed. Registry and column settings are shared by the
// whole process, so the fixture clears them on both sides of a test.
class PluginsDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        EnginePlugins().Reset();
        // Four zeros stand for no stored widths: the dialog then uses its default for each column.
        EngineSettings().pluginDialogColumns.assign(4, 0);
    }
    void TearDown() override {
        EnginePlugins().Reset();
        // The file filters are rebuilt after the registry is emptied, so they no longer offer the
        // extensions of the test's records.
        BuildFileFilters();
        EngineSettings().pluginDialogColumns.assign(4, 0);
        DialogTest::TearDown();
    }

    // A record as the scan makes it: numbered in creation order.
    static VzPluginRecord& Add(int32_t kind, int32_t index, std::u16string_view file, std::u16string_view function,
                               std::u16string_view ext, void* library = nullptr) {
        auto& records = EnginePlugins().records;
        // The vector holds pointers, so the reference returned stays valid when later records make
        // it grow. It ends when the record is removed by Reset or resize.
        records.push_back(std::make_unique<VzPluginRecord>(kind, index, file, library));
        VzPluginRecord& record = *records.back();
        record.id = ++EnginePlugins().lastId;
        record.interfaceName.assign(function);
        record.extensions.assign(ext);
        // A label and a pattern, each closed by a bar: "DXF reader" with "dxf" gives "DXF reader
        // (*.dxf)|*.dxf|".
        record.filter = std::u16string(function) + u" (*." + std::u16string(ext) + u")|*." + std::u16string(ext) + u"|";
        return record;
    }
    // Copies as many parts as it is given, so the list must not be longer than the record's
    // version array; the callers pass four.
    static void SetVersion(VzPluginRecord& r, std::initializer_list<uint16_t> v) {
        r.hasVersion = true;
        std::copy(v.begin(), v.end(), std::begin(r.version));
    }
    // Two interfaces of one library and a reader of another, switched off, that tells no version nor notice.
    void AddThree() {
        for (int i = 0; i < 2; ++i) {
            VzPluginRecord& r = Add(i == 0 ? kVzPluginImport : kVzPluginExport, i, u"Plugin_Xchg",
                                    i == 0 ? u"DXF reader" : u"DXF writer", u"dxf");
            SetVersion(r, {2, 1, 0, 40000});
            // 6120 bytes, which the list shows as 5 K: the size is rounded down.
            r.fileSize = 5 * 1024 + 1000;
            r.description = u"Reads and writes DXF drawings";
            r.author = u"Vizenta team";
            r.copyright = u"(c) Vizenta";
        }
        VzPluginRecord& tmv = Add(kVzPluginImport, 0, u"Plugin_Tmv", u"Tolmar reader", u"tmv");
        // A record starts switched on; the two DXF interfaces above are left that way and show a
        // check mark.
        tmv.enabled = false;
        tmv.fileSize = 1023;
    }
    // The scripts end the dialog with 0 and the tests still expect true here: the switches have
    // taken effect by then, and no result takes them back.
    static bool Run() { return RunPluginsDialog(nullptr); }
    static void Script(const std::function<void(HWND)>& act) { ExpectDialogEnded(kPluginsDialogId, act, 0); }
    static HWND List(HWND dialog) { return GetDlgItem(dialog, kPluginsList); }
    static std::u16string Text(HWND dialog, int id) { return GetDlgItemText(dialog, id); }
    // Searches the open list as it was last built, of which the first openCount entries count. A
    // change in the registry shows here only after the filters are rebuilt.
    static bool OpenListHas(std::u16string_view ext) {
        const VzFileTypeLists& lists = EngineFileTypes();
        for (size_t i = 0; i < lists.openCount; ++i)
            if (lists.open[i].extension == ext)
                return true;
        return false;
    }
};

TEST_F(PluginsDialogTest, RowsShowTheRecordsLastFirstWithTheirColumnsAndChecks) {
    AddThree();
    Script([&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Plugins");
        HWND list = List(dialog);
        ASSERT_EQ(ListViewItemCount(list), 3);
        // The record listed last is the first row; the library's two interfaces share file, version, size.
        const std::u16string expected[3][4] = {
            {u"Tolmar reader", u"", u"Plugin_Tmv.so", u"0 K"},
            {u"DXF writer", u"2.1.0.40000", u"Plugin_Xchg.so", u"5 K"},
            {u"DXF reader", u"2.1.0.40000", u"Plugin_Xchg.so", u"5 K"},
        };
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(ListViewItemText(list, row, column), expected[row][column]) << row << ", " << column;
        EXPECT_FALSE(ListViewChecked(list, 0));
        EXPECT_TRUE(ListViewChecked(list, 1));
        EXPECT_TRUE(ListViewChecked(list, 2));
        // The first opening selects the first row; its interface is off, so the button offers to enable it.
        EXPECT_EQ(ListViewSelection(list), 0);
        EXPECT_EQ(Text(dialog, kPluginsFileName), u"Plugin_Tmv.so");
        EXPECT_EQ(Text(dialog, kPluginsVersion), u"");
        EXPECT_EQ(Text(dialog, kPluginsCopyright), u"");
        EXPECT_EQ(Text(dialog, kPluginsEnableButton), u"Enable Plugin");
        // None of the three records sets hasOptions, so there is no options dialog to offer.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kPluginsOptionsButton)));
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(ListViewColumnWidth(list, column), kPluginsDefaultColumnWidths[column]);

        // Row 2 is records[0], the DXF reader, which is switched on; the button now offers the
        // opposite.
        ASSERT_TRUE(TestSelect(dialog, kPluginsList, 2));
        EXPECT_EQ(Text(dialog, kPluginsDescription), u"Reads and writes DXF drawings");
        EXPECT_EQ(Text(dialog, kPluginsAuthor), u"Vizenta team");
        EXPECT_EQ(Text(dialog, kPluginsCopyright), u"(c) Vizenta");
        EXPECT_EQ(Text(dialog, kPluginsEnableButton), u"Disable Plugin");
        SaveDialogPicture(dialog, "plugins_dialog");
    });
    EXPECT_TRUE(Run());
}

TEST_F(PluginsDialogTest, SpeaksFrenchAndShowsTheVersionAndNotice) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    AddThree();
    // Only the two DXF records have a version; the Tolmar reader keeps its empty notice.
    for (auto& r : EnginePlugins().records)
        if (r->hasVersion)
            r->copyright = u"\u00a9 2026 Zorvix. Tous droits r\u00e9serv\u00e9s.";
    std::u16string caption, copyright;
    Script([&](HWND dialog) {
        caption = GetWindowText(dialog);
        ASSERT_TRUE(TestSelect(dialog, kPluginsList, 2));
        copyright = Text(dialog, kPluginsCopyright);
        SaveDialogPicture(dialog, "french_plugins_dialog");
    });
    EXPECT_TRUE(Run());
    // The text table is shared by the process and this fixture's own TearDown does not restore it,
    // so the test does.
    SetDefaultTexts();
    EXPECT_EQ(caption, u"Modules d'extension");
    EXPECT_EQ(copyright, u"\u00a9 2026 Zorvix. Tous droits r\u00e9serv\u00e9s.");
}

TEST_F(PluginsDialogTest, UncheckingARowSwitchesItOffAtOnceAndTheOpenListFollowsOnClose) {
    AddThree();
    BuildFileFilters();
    // Checked beforehand, so that the extension's absence after closing is a real change.
    ASSERT_TRUE(OpenListHas(u"dxf"));
    // The first record created is the last row, so this is the interface behind row 2.
    VzPluginRecord& reader = *EnginePlugins().records[0];
    Script([&](HWND dialog) {
        ASSERT_TRUE(TestSelect(dialog, kPluginsList, 2));
        ASSERT_EQ(Text(dialog, kPluginsEnableButton), u"Disable Plugin");
        ASSERT_TRUE(TestToggleListCheck(dialog, kPluginsList, 2));
        EXPECT_FALSE(reader.enabled) << "switched off while the dialog is open";
        EXPECT_EQ(Text(dialog, kPluginsEnableButton), u"Enable Plugin");
        // The check box of a row that is not selected switches its record, and leaves the details alone.
        ASSERT_TRUE(TestToggleListCheck(dialog, kPluginsList, 0));
        // Row 0 is records[2], which AddThree switched off, so the toggle turns it on. The version
        // still shown is that of row 2, the selected one.
        EXPECT_TRUE(EnginePlugins().records[2]->enabled);
        EXPECT_EQ(Text(dialog, kPluginsVersion), u"2.1.0.40000");
    });
    EXPECT_TRUE(Run());
    // The DXF writer is still on, but an export interface adds nothing to the open list.
    EXPECT_FALSE(OpenListHas(u"dxf"));
    EXPECT_TRUE(OpenListHas(u"tmv"));
}

TEST_F(PluginsDialogTest, TheButtonTogglesTheSelectedRowAndReopeningSelectsItAgain) {
    AddThree();
    Script([&](HWND dialog) {
        // With three records the middle row is also records[1], so row and record number agree
        // here.
        ASSERT_TRUE(TestSelect(dialog, kPluginsList, 1));
        ASSERT_TRUE(TestClick(dialog, kPluginsEnableButton));
        EXPECT_FALSE(EnginePlugins().records[1]->enabled);
        EXPECT_FALSE(ListViewChecked(List(dialog), 1));
        EXPECT_EQ(Text(dialog, kPluginsEnableButton), u"Enable Plugin");
        ASSERT_TRUE(TestClick(dialog, kPluginsEnableButton));
        EXPECT_TRUE(EnginePlugins().records[1]->enabled);
        EXPECT_TRUE(ListViewChecked(List(dialog), 1));
        EXPECT_EQ(Text(dialog, kPluginsEnableButton), u"Disable Plugin");
    });
    EXPECT_TRUE(Run());
    Script([&](HWND dialog) {
        EXPECT_EQ(ListViewSelection(List(dialog)), 1);
        EXPECT_EQ(Text(dialog, kPluginsFileName), u"Plugin_Xchg.so");
        EXPECT_EQ(Text(dialog, kPluginsEnableButton), u"Disable Plugin");
    });
    EXPECT_TRUE(Run());
    // Fewer plug-ins than rows remembered: the last row.
    EnginePlugins().records.resize(1);
    // Only records[0], the DXF reader, is left. Row 1 was remembered and no longer exists, so row
    // 0 is selected.
    Script([&](HWND dialog) {
        EXPECT_EQ(ListViewItemCount(List(dialog)), 1);
        EXPECT_EQ(ListViewSelection(List(dialog)), 0);
        EXPECT_EQ(Text(dialog, kPluginsFileName), u"Plugin_Xchg.so");
    });
    EXPECT_TRUE(Run());
}

TEST_F(PluginsDialogTest, OptionsRunsThePluginsOwnDialogForItsInterface) {
    void* library = ::dlopen(kVzTestPreviewPlugin, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    // Looked up through the handle that the record gets too, so the counters read here are those
    // the dialog's call changes.
    auto calls = reinterpret_cast<int (*)(int*, void**, int*)>(::dlsym(library, "TestPlug_OptionsCalls"));
    ASSERT_NE(calls, nullptr);
    // Interface number 3 differs from both its record position 0 and its row 1, so the check below
    // shows which number is passed on.
    VzPluginRecord& withOptions = Add(kVzPluginImport, 3, u"Plugin_Opt", u"Options reader", u"opt", library);
    withOptions.hasOptions = true;
    Add(kVzPluginImport, 0, u"Plugin_Plain", u"Plain reader", u"pln");
    int index = 0, save = 0;
    void* parent = nullptr;
    // The library keeps its count for as long as it stays loaded, so only the increase is
    // compared.
    const int before = calls(&index, &parent, &save);
    HWND shown = nullptr;
    Script([&](HWND dialog) {
        shown = dialog;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kPluginsOptionsButton))) << "the plain reader is first";
        EXPECT_FALSE(TestClick(dialog, kPluginsOptionsButton)) << "a disabled button takes no click";
        ASSERT_TRUE(TestSelect(dialog, kPluginsList, 1));
        ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kPluginsOptionsButton)));
        ASSERT_TRUE(TestClick(dialog, kPluginsOptionsButton));
    });
    EXPECT_TRUE(Run());
    EXPECT_EQ(calls(&index, &parent, &save), before + 1);
    EXPECT_EQ(index, 3);
    // The plug-in gets the Plugins dialog itself as the parent of its own window.
    EXPECT_EQ(parent, static_cast<void*>(shown));
    EXPECT_EQ(save, EngineGlobals().saveSettings ? 1 : 0);
}

TEST_F(PluginsDialogTest, ColumnWidthsComeFromTheSettingsAndGoBackOnClose) {
    AddThree();
    // Only 150 is a usable width. Zero and the negative number both fall back to the defaults,
    // here 200, 100 and 70.
    EngineSettings().pluginDialogColumns = {0, 150, -3, 0};
    Script([&](HWND dialog) {
        HWND list = List(dialog);
        EXPECT_EQ(ListViewColumnWidth(list, 0), 200);
        EXPECT_EQ(ListViewColumnWidth(list, 1), 150);
        EXPECT_EQ(ListViewColumnWidth(list, 2), 100);
        EXPECT_EQ(ListViewColumnWidth(list, 3), 70);
        ASSERT_TRUE(ListViewSetColumnWidth(list, 3, 90));
    });
    EXPECT_TRUE(Run());
    // All four widths are written back, the defaults that were filled in as well as the 90 set by
    // hand.
    EXPECT_EQ(EngineSettings().pluginDialogColumns, (std::vector<int32_t>{200, 150, 100, 90}));
}

TEST_F(PluginsDialogTest, NoPluginsAndVanishedRecordsAreHarmless) {
    Script([&](HWND dialog) {
        EXPECT_EQ(ListViewItemCount(List(dialog)), 0);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kPluginsEnableButton)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kPluginsOptionsButton)));
        EXPECT_EQ(Text(dialog, kPluginsFileName), u"");
    });
    EXPECT_TRUE(Run());

    AddThree();
    Script([&](HWND dialog) {
        EnginePlugins().Reset();  // the records go while the rows stay
        // The rows still answer the clicks although no record stands behind them, and the list
        // keeps its three rows.
        EXPECT_TRUE(TestToggleListCheck(dialog, kPluginsList, 1));
        EXPECT_TRUE(TestSelect(dialog, kPluginsList, 2));
        EXPECT_TRUE(TestClick(dialog, kPluginsEnableButton));
        EXPECT_EQ(ListViewItemCount(List(dialog)), 3);
    });
    EXPECT_TRUE(Run());
}

TEST_F(PluginsDialogTest, RowTexts) {
    // This record is never put into the registry: the text functions work from the record alone.
    VzPluginRecord record(kVzPluginImport, 0, u"Plugin_Xchg", nullptr);
    struct SizeCase {
        uint32_t bytes;
        std::u16string_view text;
    };
    // Whole units of 1024 bytes, rounded down: 1023 gives 0, and 4294967295 / 1024 = 4194303.99
    // gives 4194303. The last case would go wrong if the size were taken as signed.
    for (const SizeCase& c : {SizeCase{0, u"0 K"}, SizeCase{1023, u"0 K"}, SizeCase{2048, u"2 K"},
                              SizeCase{0xFFFFFFFFu, u"4194303 K"}}) {
        record.fileSize = c.bytes;
        EXPECT_EQ(PluginFileSizeText(record), c.text) << c.bytes;
    }
    // Version numbers are unsigned: 65535 is no "-1". A library without a version shows none.
    EXPECT_EQ(PluginVersionText(record), u"");
    SetVersion(record, {65535, 0, 32768, 7});
    EXPECT_EQ(PluginVersionText(record), u"65535.0.32768.7");
    EXPECT_EQ(PluginFileNameText(record), u"Plugin_Xchg.so");
    // Without a name there is no text at all, not a bare ".so".
    record.name.clear();
    EXPECT_EQ(PluginFileNameText(record), u"");

    // Times in local time; the zone is fixed for the check (values from an independent calendar).
    const char* oldZone = getenv("TZ");
    // Copied, because the pointer from getenv may no longer hold the old value once setenv has
    // changed the variable.
    const std::string kept = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    struct TimeCase {
        int64_t seconds;
        std::u16string_view text;
    };
    // The first real time is 22:13:20, and its seconds are dropped. 1704067200 is midnight on 1
    // January 2024, so 300 seconds more give 00:05. Day and month carry no leading zero, hours and
    // minutes do.
    for (const TimeCase& c : {TimeCase{0, u""}, TimeCase{1700000000, u"14.11.2023  22:13"},
                              TimeCase{1704067200 + 5 * 60, u"1.1.2024  00:05"}}) {
        // A file time of 0 means that none is known and gives an empty text. It is therefore
        // passed as it is and not converted, which would make it a date in 1970.
        record.fileTime = c.seconds == 0 ? 0 : FileTimeFromUnix(c.seconds, 0);
        EXPECT_EQ(PluginTimeText(record), c.text) << c.seconds;
    }
    // A variable that was not set is removed again, since an empty TZ is not the same as none.
    if (oldZone)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
