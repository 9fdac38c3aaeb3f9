// The Open and Save dialogs of drawing files: the types offered, the type and folder remembered, the Open
// dialog's place, and the extension a saved name gets.

#include "file_dialog_fixture.h"

#include "service/engine_globals.h"

namespace {

// Runs the Open and Save dialogs of drawing files against queued answers. ExpectFileDialog stores
// a check on the request together with the path and filter index to return, and the next call that
// opens a dialog uses it up, so it has to come before that call. What one dialog leaves for the
// next travels through EngineGlobals (last folder, default extension) and FileDialogState
// (position), which the fixture resets around each test. Tests that add plug-in records call
// BuildFileFilters before they open a dialog.
constexpr char16_t kNative[] = u"Vizenta drawing  (*.vzd)|*.vzd|";

}  // namespace

TEST_F(FileDialogTest, OpenWithOnlyTheEngineTypeListsOneTypeAndStartsInTheLastFolder) {
    EngineGlobals().lastFolder = FolderWithSlash();
    const std::u16string chosen = PathOf("plan.vzd");
    ExpectFileDialog(
        [&](VzFileDialogRequest& r) {
            EXPECT_FALSE(r.save);
            EXPECT_EQ(r.title, u"Open File");
            EXPECT_EQ(r.filter, kNative);
            EXPECT_EQ(r.defaultExt, u"vzd");
            EXPECT_EQ(r.filterIndex, 1);
            EXPECT_EQ(r.folder, FolderWithSlash());
            EXPECT_TRUE(r.path.empty());
            EXPECT_TRUE(r.fileMustExist);
            EXPECT_TRUE(static_cast<bool>(r.preview));
            EXPECT_EQ(r.previewLabel, u"Preview");
        },
        chosen);
    // Text already in the buffer must not reach the request, whose path the check finds empty. The
    // chosen file then replaces it.
    std::u16string path = u"left over";
    ASSERT_TRUE(OpenDrawingFileDialog(nullptr, path));
    EXPECT_EQ(path, chosen);
    EXPECT_EQ(EngineGlobals().lastFolder, FolderWithSlash());
}

TEST_F(FileDialogTest, OpenRemembersTheTypeChosenUntilTheRememberedTypeIsSetEmpty) {
    AddPlugin(kVzPluginImport, u"dxf", kDxfFilter);
    BuildFileFilters();
    // The engine's own type comes first and the index counts from 1, so DXF is number 2.
    const std::u16string both = std::u16string(kNative) + kDxfFilter;

    // The second type chosen with a file ...
    ExpectFileDialog(
        [&](VzFileDialogRequest& r) {
            EXPECT_EQ(r.filter, both);
            EXPECT_EQ(r.filterIndex, 1);
        },
        PathOf("a.dxf"), 2);
    std::u16string path;
    ASSERT_TRUE(OpenDrawingFileDialog(nullptr, path));
    // What is remembered is the extension of the chosen type, not its index; the next dialog works
    // the index out again from it.
    EXPECT_EQ(EngineGlobals().defaultDrawingExt, u"dxf");

    // ... is preselected next time, also when that dialog is cancelled ...
    ExpectFileDialog(
        [](VzFileDialogRequest& r) {
            EXPECT_EQ(r.filterIndex, 2);
            EXPECT_EQ(r.defaultExt, u"dxf");
        },
        u"");
    EXPECT_FALSE(OpenDrawingFileDialog(nullptr, path));
    EXPECT_EQ(EngineGlobals().defaultDrawingExt, u"dxf");

    // ... until the remembered type is set empty, which means the engine's own type.
    SetEngineDefaultDrawingExt(u"");
    ExpectFileDialog(
        [](VzFileDialogRequest& r) {
            EXPECT_EQ(r.filterIndex, 1);
            EXPECT_EQ(r.defaultExt, u"vzd");
        },
        u"");
    EXPECT_FALSE(OpenDrawingFileDialog(nullptr, path));
}

TEST_F(FileDialogTest, OpenMatchesTheRememberedTypeByItsFirstSevenCharactersWithoutCase) {
    // Each extension of a record counts as an entry of its own after the engine's type, so
    // abcdefgh is number 2 and DXF number 3. The default extension comes back in the record's
    // spelling: "dxf" finds "DXF".
    AddPlugin(kVzPluginImport, u"abcdefgh,DXF", u"Two (*.abcdefgh;*.dxf)|*.abcdefgh;*.dxf|");
    BuildFileFilters();
    struct Case {
        std::u16string remembered;
        int index;
        std::u16string defaultExt;
    };
    // "ABCDEFGxyz" and "abcdefgh" agree in their first seven characters, so they match although
    // the rest differs. "abcdef" ends where the seventh character should be "g", so it falls back
    // to the engine's type at 1.
    const Case cases[] = {
        {u"dxf", 3, u"DXF"},
        {u"ABCDEFGxyz", 2, u"abcdefgh"},  // the first seven characters decide
        {u"abcdef", 1, u"vzd"},           // a shorter text is no match
        {u"png", 1, u"vzd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.remembered));
        // Written straight to the field, not through SetEngineDefaultDrawingExt, so that the
        // dialog compares exactly this text.
        EngineGlobals().defaultDrawingExt = c.remembered;
        ExpectFileDialog(
            [&](VzFileDialogRequest& r) {
                EXPECT_EQ(r.filterIndex, c.index);
                EXPECT_EQ(r.defaultExt, c.defaultExt);
            },
            u"");
        std::u16string path;
        EXPECT_FALSE(OpenDrawingFileDialog(nullptr, path));
    }
}

TEST_F(FileDialogTest, OpenIsCentredFirstThenWhereItWasWhenAFileWasAccepted) {
    ExpectFileDialog([](VzFileDialogRequest& r) {
        // Minus one in both coordinates is how the request says that there is no kept place.
        EXPECT_EQ(r.position.x, -1);
        EXPECT_EQ(r.position.y, -1);
        r.position = VzPoint{40, 30};  // moved, then cancelled: not kept
    }, u"");
    std::u16string path;
    EXPECT_FALSE(OpenDrawingFileDialog(nullptr, path));

    ExpectFileDialog([](VzFileDialogRequest& r) {
        EXPECT_EQ(r.position.x, -1);
        // The script plays the user's move by writing the request's position. As a file is
        // accepted this time, the place is kept and the third dialog starts at 120, 75.
        r.position = VzPoint{120, 75};
    }, PathOf("a.vzd"));
    EXPECT_TRUE(OpenDrawingFileDialog(nullptr, path));

    ExpectFileDialog([](VzFileDialogRequest& r) {
        EXPECT_EQ(r.position.x, 120);
        EXPECT_EQ(r.position.y, 75);
    }, u"");
    EXPECT_FALSE(OpenDrawingFileDialog(nullptr, path));

    // A kept place with a negative coordinate counts as none.
    FileDialogState().openPosition = VzPoint{-5, 40};
    ExpectFileDialog([](VzFileDialogRequest& r) {
        EXPECT_EQ(r.position.x, -1);
        // Only x was negative, yet the valid y of 40 is dropped too: a place is used whole or not
        // at all.
        EXPECT_EQ(r.position.y, -1);
    }, u"");
    EXPECT_FALSE(OpenDrawingFileDialog(nullptr, path));
}

TEST_F(FileDialogTest, CancelledOpenKeepsTheLastFolderAndEmptiesThePath) {
    EngineGlobals().lastFolder = u"/somewhere/";
    ExpectFileDialog(nullptr, u"");
    std::u16string path = u"/x/y.vzd";
    EXPECT_FALSE(OpenDrawingFileDialog(nullptr, path));
    // Open empties the caller's path on cancel, whereas Save leaves its buffer as it was.
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(EngineGlobals().lastFolder, u"/somewhere/");
}

TEST_F(FileDialogTest, ShowPreviewOpenDialogPassesTheCallersTypeAndCutsTheFilter) {
    // The text is 5 + 3000 + 1 = 3006 characters long, so the cut at 2040 falls among the x's and
    // the closing bar is lost.
    const std::u16string longFilter = u"Many|" + std::u16string(3000, u'x') + u"|";
    // The index goes both ways: 3 is preselected in the request, and the 2 confirmed by the script
    // comes back.
    int index = 3;
    ExpectFileDialog(
        [&](VzFileDialogRequest& r) {
            EXPECT_EQ(r.filterIndex, 3);
            EXPECT_EQ(r.defaultExt, u"abc");
            EXPECT_EQ(r.filter.size(), 2040u);
            EXPECT_EQ(r.filter, longFilter.substr(0, 2040));
        },
        PathOf("a.abc"), 2);
    std::u16string path;
    EXPECT_EQ(ShowPreviewOpenDialog(nullptr, longFilter, u"abc", path, &index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(path, PathOf("a.abc"));

    ExpectFileDialog([](VzFileDialogRequest& r) { EXPECT_EQ(r.filterIndex, 1); }, u"");
    // Without an index pointer the dialog starts at type 1, and a cancel returns 0.
    EXPECT_EQ(ShowPreviewOpenDialog(nullptr, kNative, u"vzd", path, nullptr), 0);
}

TEST_F(FileDialogTest, SaveAddsTheChosenTypesExtensionToANameWithoutAKnownOne) {
    AddPlugin(kVzPluginExport, u"dxf", kDxfFilter);
    AddPlugin(kVzPluginImport, u"shp", u"Shapes (*.shp)|*.shp|");  // a reader: not offered for saving
    BuildFileFilters();
    EngineGlobals().lastFolder = FolderWithSlash();
    struct Case {
        const char* typed;
        int index;
        const char* saved;
    };
    // Only the extensions of save types count as known. "txt" belongs to none and "shp" only to a
    // reader, so both stay as part of the name and the selected type's extension is added after
    // them.
    const Case cases[] = {
        {"plan", 1, "plan.vzd"},
        {"plan", 2, "plan.dxf"},
        {"plan.dxf", 1, "plan.dxf"},    // a save type's extension stays, whatever type is selected
        {"plan.VZD", 2, "plan.VZD"},
        {"plan.txt", 1, "plan.txt.vzd"},
        {"plan.shp", 2, "plan.shp.dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ExpectFileDialog(
            [&](VzFileDialogRequest& r) {
                EXPECT_TRUE(r.save);
                EXPECT_EQ(r.title, u"Save File As");
                EXPECT_EQ(r.filter, std::u16string(kNative) + kDxfFilter);
                // The second case confirms type 2, yet the third starts at 1 again: the type
                // chosen in one Save dialog is not preselected in the next.
                EXPECT_EQ(r.filterIndex, 1);
                // The request carries no default extension and the script returns the typed name
                // as it is, so the ending seen in the result is added by SaveDrawingFileDialog
                // after the dialog has closed.
                EXPECT_TRUE(r.defaultExt.empty());
                EXPECT_TRUE(r.overwritePrompt);
                EXPECT_EQ(r.folder, FolderWithSlash());
            },
            PathOf(c.typed), c.index);
        std::u16string path;
        ASSERT_TRUE(SaveDrawingFileDialog(nullptr, path, u""));
        EXPECT_EQ(path, PathOf(c.saved));
    }
}

TEST_F(FileDialogTest, SaveOffersTheStartingNamesTypeFirst) {
    AddPlugin(kVzPluginExport, u"dxf,dwg", u"CAD (*.dxf;*.dwg)|*.dxf;*.dwg|");
    BuildFileFilters();
    const std::u16string cad = u"CAD (*.dxf;*.dwg)|*.dxf;*.dwg|";
    struct Case {
        std::u16string buffer;
        std::u16string fallback;
        std::u16string filter;
        std::u16string proposed;
    };
    // The CAD record has two extensions and so two entries. The entry matching the starting name
    // is moved to the front, not copied: "old.DWG" gives CAD, native, CAD, still three entries.
    // The fallback name counts only when the buffer is empty, as "old.vzd" beside "other.dxf"
    // shows.
    const Case cases[] = {
        {u"old.DWG", u"", cad + kNative + cad, u"old.DWG"},
        {u"", u"other.dxf", cad + kNative + cad, u"other.dxf"},
        {u"old.vzd", u"other.dxf", kNative + cad + cad, u"old.vzd"},
        {u"old.txt", u"", kNative + cad + cad, u"old.txt"},
        {u"", u"", kNative + cad + cad, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.buffer + u" / " + c.fallback));
        ExpectFileDialog(
            [&](VzFileDialogRequest& r) {
                EXPECT_EQ(r.filter, c.filter);
                EXPECT_EQ(r.path, c.proposed);
            },
            u"");
        std::u16string path = c.buffer;
        EXPECT_FALSE(SaveDrawingFileDialog(nullptr, path, c.fallback));
        // This holds for the empty buffer as well: "other.dxf" was proposed in the request but
        // must not leak into the caller's path on cancel.
        EXPECT_EQ(path, c.buffer);  // unchanged when cancelled
    }
}

TEST_F(FileDialogTest, SaveOfTheFirstTypeListedByTheStartingNameAddsThatTypesExtension) {
    AddPlugin(kVzPluginExport, u"dxf", kDxfFilter);
    BuildFileFilters();
    // "plan.dxf" puts DXF first (index 1); the user then types a bare name with index 1 selected.
    ExpectFileDialog(nullptr, PathOf("bare"), 1);
    std::u16string path = u"plan.dxf";
    ASSERT_TRUE(SaveDrawingFileDialog(nullptr, path, u""));
    // Index 1 has to be looked up in the reordered list. In the usual order it would mean the
    // engine's type and give "bare.vzd".
    EXPECT_EQ(path, PathOf("bare.dxf"));
    EXPECT_EQ(EngineGlobals().lastFolder, FolderWithSlash());
}
