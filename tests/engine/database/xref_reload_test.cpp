// Reloading external drawings without losing the one loaded: a read into a new drawing that replaces the
// loaded one only on success, the folder move that keeps what it cannot load, and an erased reference that
// takes its record back when restored.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/external_drawings.h"
#include "database/xref_entity.h"
#include "entities/linear/line.h"
#include "foundation/utf_convert.h"
#include "tables_fixture.h"

namespace xref_reload_test {

namespace fs = std::filesystem;

// A file holding "box W H" reads as a drawing whose model space holds a line from (0, 0) to (W, H); any
// other content fails.
bool BoxReader(VzDrawing& d, std::u16string_view path, std::u16string& error) {
    std::ifstream in(ToNativePath(path));
    std::string word;
    double w = 0, h = 0;
    // A missing file, a folder and an empty file all fail at this extraction, so they are refused
    // like wrong content, before the drawing is touched.
    if (!(in >> word >> w >> h) || word != "box") {
        error = u"not a drawing";
        return false;
    }
    d.ResetToDefaults();
    d.SetFileName(path);
    d.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{w, h});
    // LoadedWidth reads the model space's extents, so they are brought up to date once the line is
    // in.
    d.ModelSpace()->Update();
    return true;
}

class XrefReloadTest : public TablesTest {
protected:
    // The record list and the import services are shared by the whole process. Both are reset
    // before the box reader is put in, so nothing carries over from an earlier test.
    void SetUp() override {
        TablesTest::SetUp();
        InitXrefDrwList();
        EngineBlockImportServices().Reset();
        EngineBlockImportServices().loadDrawing = &BoxReader;
        root = fs::temp_directory_path() / ("vz_xref_reload_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "old");
        fs::create_directories(root / "new");
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
    }
    // The drawing goes first, while the records its references use are still listed; then the list
    // is emptied. The error code overload keeps a failed removal from throwing.
    void TearDown() override {
        drawing.reset();
        InitXrefDrwList();
        EngineBlockImportServices().Reset();
        std::error_code ec;
        fs::remove_all(root, ec);
        TablesTest::TearDown();
    }
    // Returns the path as UTF-16, the form the record functions take. The unnamed stream is closed
    // before that, so the content can be read at once.
    std::u16string Write(const fs::path& p, const std::string& content) {
        std::ofstream(p) << content;
        return FromUtf8(p.string());
    }
    // The line starts at x = 0, so the right edge of the extents equals the W in the file and
    // tells which file was read. A missing record or drawing gives -1.
    static double LoadedWidth(const VzXrefDrw* r) {
        return r && r->GetDrawing() ? r->GetDrawing()->ModelSpace()->extents.x2 : -1.0;
    }

    fs::path root;
    std::unique_ptr<VzDrawing> drawing;
    VzDbBlock* ms = nullptr;
};

TEST_F(XrefReloadTest, LoadReplacingKeepsTheLoadedDrawingWhenTheReadFails) {
    const std::u16string a = Write(root / "old" / "a.vzd", "box 10 5");
    struct Case {
        const char* name;
        std::u16string path;
        bool loads;
    };
    const Case cases[] = {
        {"missing", FromUtf8((root / "new" / "none.vzd").string()), false},
        {"folder", FromUtf8((root / "new").string()), false},
        {"garbage", Write(root / "new" / "bad.vzd", "\x01\x02 not a drawing"), false},
        {"empty", Write(root / "new" / "empty.vzd", ""), false},
        {"good", Write(root / "new" / "b.vzd", "box 30 7"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A successful case renames the record, so each case starts with an empty list and a fresh
        // record for a.vzd.
        InitXrefDrwList();
        VzXrefDrw* r = FindOrAddXrefDrw(a);
        // This count stands in for an entity that uses the record; a record with no references can
        // be purged.
        r->AddRef();
        ASSERT_TRUE(r->Load());
        // Comparing the pointer later proves that the very same drawing was kept, not that an
        // equal one was read again.
        const VzDrawing* before = r->GetDrawing();
        const uint64_t timeBefore = r->FileTime();
        std::u16string error;
        EXPECT_EQ(r->LoadReplacing(c.path, &error), c.loads);
        // The loading mark has to be cleared on the failing paths as well as after success.
        EXPECT_FALSE(r->loading);
        if (c.loads) {
            EXPECT_EQ(r->FileName(), c.path);
            EXPECT_EQ(LoadedWidth(r), 30.0);
        } else {
            EXPECT_EQ(r->FileName(), a);
            EXPECT_EQ(r->GetDrawing(), before);
            EXPECT_EQ(LoadedWidth(r), 10.0);
            EXPECT_EQ(r->FileTime(), timeBefore);
        }
    }
}

// The new folder holds a readable a.vzd, no b.vzd and a damaged c.vzd, so one record moves and two
// count as failed while keeping their old name and drawing.
TEST_F(XrefReloadTest, RepathKeepingMovesWhatIsReadableAndKeepsTheRest) {
    const std::u16string a = Write(root / "old" / "a.vzd", "box 1 1");
    const std::u16string b = Write(root / "old" / "b.vzd", "box 2 2");
    const std::u16string c = Write(root / "old" / "c.vzd", "box 3 3");
    Write(root / "new" / "a.vzd", "box 11 11");
    Write(root / "new" / "c.vzd", "damaged");
    for (const std::u16string& name : {a, b, c}) {
        VzXrefDrw* r = FindOrAddXrefDrw(name);
        r->AddRef();
        ASSERT_TRUE(r->Load());
    }
    size_t failed = 0;
    const std::u16string oldFolder = FromUtf8((root / "old").string());
    const std::u16string newFolder = FromUtf8((root / "new").string());
    EXPECT_EQ(RepathXrefsKeeping(oldFolder, newFolder, &failed), 1u);
    EXPECT_EQ(failed, 2u);
    // FindOrAddXrefDrw would add an unknown name with count 0, so the 1 shows that the old record
    // now carries this name.
    EXPECT_EQ(FindOrAddXrefDrw(newFolder + u"/a.vzd")->RefCount(), 1u);  // the record moved
    EXPECT_EQ(LoadedWidth(FindOrAddXrefDrw(newFolder + u"/a.vzd")), 11.0);
    EXPECT_EQ(LoadedWidth(FindOrAddXrefDrw(b)), 2.0);
    EXPECT_EQ(LoadedWidth(FindOrAddXrefDrw(c)), 3.0);
    // Still three records, so none of the lookups above had to add one.
    EXPECT_EQ(EngineXrefState().list.Count(), 3u);
    // A record is not moved onto the file of another record.
    const std::u16string d = Write(root / "old" / "d.vzd", "box 4 4");
    FindOrAddXrefDrw(d)->AddRef();
    ASSERT_TRUE(FindOrAddXrefDrw(d)->Load());
    // This record already holds the name d.vzd would move to. It is referenced but not loaded, and
    // it must stay that way after the refused move.
    VzXrefDrw* there = FindOrAddXrefDrw(Write(root / "new" / "d.vzd", "box 9 9"));
    there->AddRef();
    EXPECT_EQ(RepathXrefsKeeping(oldFolder, newFolder, &failed), 0u);
    EXPECT_EQ(failed, 3u);  // b and c as before, and d
    EXPECT_EQ(LoadedWidth(FindOrAddXrefDrw(d)), 4.0);
    EXPECT_EQ(there->GetDrawing(), nullptr);
    // A trailing separator on the old folder matches nothing, as with RepathXrefs.
    EXPECT_EQ(RepathXrefsKeeping(newFolder + u"/", oldFolder, &failed), 0u);
    // The count is set anew by each call, so the 3 from the call before doesn't remain.
    EXPECT_EQ(failed, 0u);
}

TEST_F(XrefReloadTest, RestoredReferenceTakesItsRecordBackAndLoadsIt) {
    const std::u16string a = Write(root / "old" / "a.vzd", "box 10 5");
    VzDbXref* x = ms->AddXref(a, CGePoint{100, 0}, 1, 1, 0);
    ASSERT_TRUE(x->GetXrefDrw()->Load());
    x->MarkChanged();
    x->Update();
    ASSERT_TRUE(x->SetErased(true));
    EXPECT_EQ(x->GetXrefDrw()->RefCount(), 1u);  // a plain erasure keeps the reference
    // Dropping the reference by hand brings the count to 0, which lets the purge below delete the
    // record while the entity is erased.
    x->ReleaseXrefDrw();
    ASSERT_EQ(PurgeXrefDrws(), 1u);
    // Restoring has to find or make a record for the file again, count itself on it and load the
    // drawing, since the old record is gone.
    ASSERT_TRUE(x->SetErased(false));
    VzXrefDrw* r = x->GetXrefDrw();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RefCount(), 1u);
    EXPECT_EQ(LoadedWidth(r), 10.0);
    x->UpdateIfChanged();
    // The insertion point at x = 100 plus the width 10 at scale 1 gives 110.
    EXPECT_DOUBLE_EQ(x->extents.x2, 110.0);
}

}  // namespace xref_reload_test
