// The big raster image entity: placing a tiled raster file, its record in the drawing file (also with its
// file missing), properties, the border's events and undo, grips and transforms, erasing and drawing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../database/db_entity_fixture.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "entities/raster/big_raster.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/utf_convert.h"

namespace fs = std::filesystem;

namespace {

// Checks an image entity that is tied to a raster file and takes its place and size from it. The
// fixture writes a real raster into a folder of its own before the test body runs, and the tests
// reach the entity through FindOrAddBri or FindBri with that file's path. Property values come
// back through the engine's shared exchange, and record tests save the drawing to memory, load it
// into a second drawing and compare entity and bytes. Other cases delete the file or name one that
// cannot be loaded, to show what the entity keeps without it.
class BigRasterTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        // The process id and the test's name keep runs side by side out of each other's folder; a
        // leftover folder of the same name is cleared before use.
        dir = fs::temp_directory_path() / ("vz_bri_ent_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // 4000 x 3000 pixels of 0.5 units from (100, 200); one tile holds pixels, the others are empty.
        CQyBri raster;
        auto firstOnly = [](int code, int64_t n, const CGeLine*, void*) { return code == 1 && n == 1; };
        // The size in pixels follows from the frame and the unit size: (2100 - 100) / 0.5 = 4000
        // across and (1700 - 200) / 0.5 = 3000 up.
        ASSERT_TRUE(raster.RenderFromCallback({100, 200, 2100, 1700}, 0.5, firstOnly, nullptr, nullptr));
        path = FromUtf8((dir / "Site Plan.bri").string());
        ASSERT_TRUE(raster.Save(path));
    }
    void TearDown() override {
        DbEntityTest::TearDown();
        fs::remove_all(dir);
    }

    // The drawing saved to memory and read into a new drawing.
    // The memory image of a drawing.
    static std::vector<uint8_t> Image(const VzDrawing& d) {
        // With a null buffer the save only returns the size needed. The second call must return
        // the same number, or the vector would not match the image exactly.
        const int64_t size = d.SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        EXPECT_EQ(d.SaveToMemory(bytes.data(), bytes.size()), size);
        return bytes;
    }

    // Saves the fixture's drawing and loads it into a new one that was first reset to defaults. If
    // image is given it receives the saved bytes, so a test can compare them with a later save of
    // the loaded drawing.
    std::unique_ptr<VzDrawing> Reopen(std::vector<uint8_t>* image = nullptr) {
        const std::vector<uint8_t> bytes = Image(*drawing);
        auto back = std::make_unique<VzDrawing>();
        back->ResetToDefaults();
        EXPECT_TRUE(back->LoadFromMemory(bytes.data(), bytes.size() - 8));
        if (image)
            *image = bytes;
        return back;
    }

    // Walks model space in order and returns null when no such entity is there, so callers assert
    // on the result before using it.
    static VzDbBRI* FirstBri(VzDrawing& d) {
        for (VzDbEntity* e = d.ModelSpace()->FirstEntity(); e; e = static_cast<VzDbEntity*>(e->GetNextItem()))
            if (e->type == kEntTypeBri)
                return static_cast<VzDbBRI*>(e);
        return nullptr;
    }

    fs::path dir;
    std::u16string path;
};

TEST_F(BigRasterTest, PlacedByItsFileWithFrameAndProperties) {
    VzDbBRI* bri = ms->FindOrAddBri(path);
    ASSERT_NE(bri, nullptr);
    EXPECT_EQ(bri->type, kEntTypeBri);
    EXPECT_STREQ(reinterpret_cast<const char*>(ToUtf8(bri->GetTypeName()).c_str()), "Big Raster Image");
    const CGeLine f = bri->GetFrame();
    EXPECT_EQ(f.x1, 100.0);
    EXPECT_EQ(f.y1, 200.0);
    EXPECT_EQ(f.x2, 2100.0);
    EXPECT_EQ(f.y2, 1700.0);
    EXPECT_EQ(bri->extents.x2, 2100.0);
    // GetProp returns only whether it answered; the value lands in this shared exchange and must
    // be read before the next GetProp replaces it.
    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(bri->GetProp(VZ_PROP_BRI_LOADED));
    EXPECT_TRUE(x.boolValue);
    ASSERT_TRUE(bri->GetProp(VZ_PROP_BRI_WPIX));
    EXPECT_EQ(x.intValue, 4000);
    ASSERT_TRUE(bri->GetProp(VZ_PROP_BRI_HPIX));
    EXPECT_EQ(x.intValue, 3000);
    ASSERT_TRUE(bri->GetProp(VZ_PROP_BRI_WIDTH));
    EXPECT_EQ(x.doubleValue, 2000.0);
    ASSERT_TRUE(bri->GetProp(VZ_PROP_BRI_PIXSIZE));
    EXPECT_EQ(x.doubleValue, 0.5);
    std::u16string text;
    ASSERT_TRUE(bri->GetPropText(VZ_PROP_BRI_ROW_NAME, text));
    EXPECT_EQ(text, u"Site Plan");
    ASSERT_TRUE(bri->GetPropText(VZ_PROP_BRI_ROW_SIZE, text));
    EXPECT_EQ(text, u"4000 x 3000");
    ASSERT_TRUE(bri->GetPropText(VZ_PROP_BRI_FILENAME, text));
    EXPECT_EQ(text, path);
    EXPECT_FALSE(bri->SetPropText(VZ_PROP_BRI_ROW_NAME, u"x"));
    EXPECT_FALSE(bri->SetPropText(VZ_PROP_BRI_FILENAME, u"x"));
    EXPECT_EQ(bri->GetOwnPropRowCount(), 8);
    VzPropItem row;
    row.Init();
    // With 8 rows the indexes run from 0 to 7, so this is the last row.
    ASSERT_TRUE(bri->GetPropRow(7, row));
    EXPECT_EQ(row.id, VZ_PROP_BRI_BORDER);
    EXPECT_EQ(row.editKind, VZ_EDIT_TOGGLE);
    // The same file (names compared without regard to case) gives the same entity.
    std::u16string upper = path;
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    EXPECT_EQ(ms->FindBri(upper), bri);
    // Asking for the same path again must return the existing entity, not add a second one.
    EXPECT_EQ(ms->FindOrAddBri(path), bri);
}

TEST_F(BigRasterTest, PlacedByItsFileOnly) {
    VzDbBRI* bri = ms->FindOrAddBri(path);
    ASSERT_NE(bri, nullptr);
    const CGeLine before = bri->GetFrame();
    // The frame belongs to the file, so the four transforms are accepted as calls but must leave
    // it as it was.
    bri->Move({5, 5});
    bri->Scale({0, 0}, 2, 2);
    bri->Rotate({0, 0}, 1.0);
    bri->Mirror(0, 0, 1, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(bri->MoveGrip(i, {0, 0}));
    EXPECT_EQ(bri->GetFrame().x1, before.x1);
    EXPECT_EQ(bri->GetFrame().y2, before.y2);
    VzGrip grip;
    // Grip 2 is the upper right corner of the frame. Grips can be read at indexes 0 to 3, though
    // none can be dragged.
    ASSERT_TRUE(bri->GetGrip(2, grip));
    EXPECT_EQ(grip.point.x, 2100.0);
    EXPECT_EQ(grip.point.y, 1700.0);
    EXPECT_FALSE(bri->GetGrip(4, grip));
    EXPECT_EQ(bri->CopyToBlock(ms), nullptr);
    int count = 0;
    VzDbEntity* first = nullptr;
    EXPECT_FALSE(bri->Explode(count, first));
    // Picking: inside the frame, on it, or a crossing box over an edge.
    EXPECT_TRUE(bri->HitTest({1000, 1000, 1000.1, 1000.1}, 0, 1));
    EXPECT_FALSE(bri->HitTest({3000, 1000, 3000.1, 1000.1}, 0, 1));
    // This box straddles the right edge at x = 2100 and is picked; the next one lies wholly
    // inside, touches no edge and is not, although a point pick inside the frame succeeds.
    EXPECT_TRUE(bri->HitTest({2090, 1000, 2110, 1010}, 1, 0));
    EXPECT_FALSE(bri->HitTest({1000, 1000, 1010, 1010}, 1, 0));
    EXPECT_TRUE(bri->HitTest({0, 0, 3000, 3000}, 0, 0));
}

TEST_F(BigRasterTest, DrawsItsFrameAsOneRun) {
    VzDbBRI* bri = ms->FindOrAddBri(path);
    ASSERT_NE(bri, nullptr);
    VzDrawBuffer buffer;
    buffer.Allocate(100, 10);
    bri->Draw(buffer);
    // The corners run from the lower left up and round to the lower right. The first corner is not
    // repeated and the run carries no closed flag.
    ASSERT_EQ(buffer.pointCount, 4u);
    ASSERT_EQ(buffer.runCount, 1u);
    EXPECT_EQ(buffer.runFlags[0], 0);
    EXPECT_EQ(buffer.points[1].x, 100.0);
    EXPECT_EQ(buffer.points[1].y, 1700.0);
    EXPECT_EQ(buffer.points[3].x, 2100.0);
    EXPECT_EQ(buffer.points[3].y, 200.0);
}

TEST_F(BigRasterTest, RoundTripsThroughTheDrawingFile) {
    VzDbBRI* bri = ms->FindOrAddBri(path);
    ASSERT_NE(bri, nullptr);
    // The border starts off, so switching it on shows that the record carries it and not just the
    // default.
    bri->SetBorder(true);
    std::vector<uint8_t> first;
    auto back = Reopen(&first);
    VzDbBRI* again = FirstBri(*back);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetFileName(), path);
    EXPECT_TRUE(again->GetBorder());
    EXPECT_TRUE(again->IsLoaded());
    EXPECT_EQ(again->GetFrame().x2, 2100.0);
    // Saving the loaded drawing must give the same bytes, which also catches fields that the
    // checks above do not read.
    EXPECT_EQ(Image(*back), first);
}

TEST_F(BigRasterTest, MissingFileKeepsFrameAndLink) {
    VzDbBRI* bri = ms->FindOrAddBri(path);
    ASSERT_NE(bri, nullptr);
    std::vector<uint8_t> first;
    // The file goes after the entity was placed and before the drawing is saved, so the second
    // drawing can take frame and path only from the record.
    fs::remove_all(dir);
    auto back = Reopen(&first);
    VzDbBRI* again = FirstBri(*back);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsLoaded());
    EXPECT_EQ(again->GetFrame().y2, 1700.0);
    EXPECT_EQ(again->extents.y2, 1700.0);
    std::u16string text;
    // While the file is missing the property's text is empty, but the raw value in the exchange
    // still holds the full path.
    ASSERT_TRUE(again->GetPropText(VZ_PROP_BRI_FILENAME, text));
    EXPECT_EQ(text, u"");
    ASSERT_TRUE(again->GetProp(VZ_PROP_BRI_FILENAME));
    EXPECT_EQ(EnginePropExchange().text, path);
    ASSERT_TRUE(again->GetProp(VZ_PROP_BRI_LOADED));
    EXPECT_FALSE(EnginePropExchange().boolValue);
    // Saved again, the drawing keeps the link as it was.
    EXPECT_EQ(Image(*back), first);
}

TEST_F(BigRasterTest, BorderReportsChangesAndUndoes) {
    VzDbBRI* bri = ms->FindOrAddBri(path);
    ASSERT_NE(bri, nullptr);
    Listen(VZ_EVENT_ENTPROP);
    // PutProp takes its value from the exchange. The border is already false, so the put succeeds
    // without an event.
    EnginePropExchange().SetBool(false);
    EXPECT_TRUE(bri->PutProp(VZ_PROP_BRI_BORDER, kVzPropBool));
    EXPECT_EQ(CountFired(VZ_EVENT_ENTPROP), 0u);  // unchanged: nothing reported
    drawing->undo.BeginGroup();
    // Any text is not needed here to be 0 or 1: "5" switches the border on. The group makes the
    // change one undo step.
    EXPECT_TRUE(bri->SetPropText(VZ_PROP_BRI_BORDER, u"5"));
    drawing->undo.EndGroup();
    EXPECT_TRUE(bri->GetBorder());
    EXPECT_EQ(CountFired(VZ_EVENT_ENTPROP), 1u);
    EXPECT_FALSE(bri->PutProp(VZ_PROP_BRI_WPIX, kVzPropInt));
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_FALSE(bri->GetBorder());
    ASSERT_TRUE(drawing->undo.Redo(ms));
    EXPECT_TRUE(bri->GetBorder());
}

TEST_F(BigRasterTest, ErasingFreesTheTilesAndRestoringReadsThemAgain) {
    VzDbBRI* bri = ms->FindOrAddBri(path);
    ASSERT_NE(bri, nullptr);
    // Reads a tile first, so that erasing has something to free.
    ASSERT_TRUE(bri->Raster().GetTile(0, 0, 0));
    ASSERT_TRUE(bri->SetErased(true));
    EXPECT_FALSE(bri->IsLoaded());
    EXPECT_TRUE(bri->Raster().IsEmpty());
    // Finding it by its file restores it.
    EXPECT_EQ(ms->FindBri(path), bri);
    // FindBri does more than look up: it brings the erased entity back and loads its raster again.
    EXPECT_FALSE(bri->IsErased());
    EXPECT_TRUE(bri->IsLoaded());
    EXPECT_TRUE(bri->Raster().GetTile(0, 0, 0));
}

TEST_F(BigRasterTest, FileThatDoesNotLoadStillGivesAnEntity) {
    VzDbBRI* bri = ms->FindOrAddBri(u"/nowhere/none.bri");
    ASSERT_NE(bri, nullptr);
    EXPECT_FALSE(bri->IsLoaded());
    // Here the path is not kept, unlike an entity read from a drawing whose file has gone, so
    // Reload has nothing to load and fails.
    EXPECT_TRUE(bri->GetFileName().empty());
    EXPECT_FALSE(bri->Reload());
}

}  // namespace
