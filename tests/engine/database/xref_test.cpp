#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/external_drawings.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/undo.h"
#include "database/xref_entity.h"
#include "entities/linear/line.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "tables_fixture.h"

namespace {

namespace fs = std::filesystem;

// The drawing reader as external drawings use it: a file holding "box W H" reads as a drawing whose model
// space holds a line from (0, 0) to (W, H); any other content fails.
bool FakeReader(VzDrawing& d, std::u16string_view path, std::u16string& error) {
    std::ifstream in(ToNativePath(path));
    std::string word;
    double w = 0, h = 0;
    if (!(in >> word >> w >> h) || word != "box") {
        error = u"not a drawing";
        return false;
    }
    d.ResetToDefaults();
    d.SetFileName(path);
    VzDbBlock* model = d.ModelSpace();
    model->AddLine(CGePoint{0, 0}, CGePoint{w, h});
    model->Update();
    return true;
}

class XrefTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        EntityState().Reset();
        ResetGeometryState();
        InitXrefDrwList();
        EngineBlockImportServices().Reset();
        EngineBlockImportServices().loadDrawing = &FakeReader;
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        root = fs::temp_directory_path() / ("vz_xref_test_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        drawing.reset();
        InitXrefDrwList();
        EngineBlockImportServices().Reset();
        std::error_code ec;
        fs::remove_all(root, ec);
        TablesTest::TearDown();
    }

    // Writes a drawing file the fake reader reads.
    std::u16string WriteDrawing(const std::string& name, double w, double h) {
        const fs::path p = root / name;
        std::ofstream(p) << "box " << w << " " << h << "\n";
        return FromUtf8(p.string());
    }

    size_t ListCount() const { return EngineXrefState().list.Count(); }

    std::unique_ptr<VzDrawing> drawing;
    VzDbBlock* ms = nullptr;
    fs::path root;
};

}  // namespace

TEST_F(XrefTest, EntitiesShareOneRecordPerFile) {
    VzDbXref* a = ms->AddXref(u"C:\\Site\\Plan.vzd", CGePoint{1, 2}, 1, 1, 0);
    VzDbXref* b = ms->AddXref(u"c:\\site\\PLAN.VZD", CGePoint{0, 0}, 2, 2, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->type, 199);
    VzXrefDrw* r = a->GetXrefDrw();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(b->GetXrefDrw(), r);
    EXPECT_EQ(r->RefCount(), 2u);
    EXPECT_EQ(ListCount(), 1u);
    EXPECT_EQ(GetCurrentXrefDrw(), r);
    EXPECT_EQ(r->GetDrawing(), nullptr);  // nothing is loaded when entities are made
    EXPECT_EQ(ms->AddXref(u"", CGePoint{}, 1, 1, 0), nullptr);

    EXPECT_FALSE(RemoveXrefDrw(r));
    EXPECT_TRUE(ms->DestroyEntity(b));
    EXPECT_EQ(r->RefCount(), 1u);
    EXPECT_FALSE(RemoveXrefDrw(r));
    EXPECT_TRUE(ms->DestroyEntity(a));
    EXPECT_EQ(r->RefCount(), 0u);
    EXPECT_TRUE(IsCurrentXrefDrw(r));
    EXPECT_TRUE(RemoveXrefDrw(r));
    EXPECT_EQ(ListCount(), 0u);
    EXPECT_EQ(GetCurrentXrefDrw(), nullptr);
    EXPECT_FALSE(RemoveXrefDrw(r));  // no longer listed (the pointer is only compared)
    EXPECT_FALSE(IsXrefDrwListed(r));

    // The current record: null clears, an unlisted record is refused.
    VzXrefDrw* one = FindOrAddXrefDrw(u"one.vzd");
    VzXrefDrw* two = FindOrAddXrefDrw(u"two.vzd");
    EXPECT_EQ(GetCurrentXrefDrw(), two);
    EXPECT_TRUE(SetCurrentXrefDrw(one));
    EXPECT_TRUE(IsCurrentXrefDrw(one));
    VzXrefDrw stray(u"stray.vzd");
    EXPECT_FALSE(SetCurrentXrefDrw(&stray));
    EXPECT_EQ(GetCurrentXrefDrw(), one);
    EXPECT_TRUE(SetCurrentXrefDrw(nullptr));
    EXPECT_EQ(GetCurrentXrefDrw(), nullptr);
    EXPECT_EQ(PurgeXrefDrws(), 2u);
    EXPECT_EQ(ListCount(), 0u);
    EXPECT_EQ(FindOrAddXrefDrw(u""), nullptr);
    EXPECT_EQ(FindOrAddXrefDrw(std::u16string(300, u'a'))->FileName().size(), 259u);
}

TEST_F(XrefTest, AnEntityNeverFollowsADeletedRecord) {
    VzDbXref* a = ms->AddXref(u"x.vzd", CGePoint{}, 1, 1, 0);
    InitXrefDrwList();  // the list emptied under the entity
    EXPECT_EQ(a->GetXrefDrw(), nullptr);
    VzXrefDrw* again = FindOrAddXrefDrw(u"x.vzd");
    EXPECT_EQ(a->GetXrefDrw(), nullptr);  // a new record of the same name is another record
    EXPECT_TRUE(ms->DestroyEntity(a));
    EXPECT_EQ(again->RefCount(), 0u);
}

TEST_F(XrefTest, ScalesAngleAndEvents) {
    VzDbXref* x = ms->AddXref(u"a.vzd", CGePoint{5, 6}, 3, 0, 7.0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetScaleX(), 1.0);  // a refused pair leaves 1
    EXPECT_EQ(x->GetScaleY(), 1.0);
    EXPECT_NEAR(x->GetAngle(), 7.0 - 2 * std::numbers::pi, 1e-12);
    EXPECT_EQ(x->GetPos().x, 5.0);

    EXPECT_FALSE(x->SetScaleX(1e-7));
    EXPECT_FALSE(x->SetScaleX(-1e9));
    EXPECT_FALSE(x->SetScaleY(std::nan("")));
    EXPECT_TRUE(x->SetScaleX(-2.0));
    EXPECT_EQ(x->GetScaleX(), -2.0);
    EXPECT_TRUE(x->SetScaleX(-2.0));  // unchanged is still true
    EXPECT_FALSE(x->SetScale(1, 1e9));
    EXPECT_EQ(x->GetScaleX(), -2.0);

    HostLog log;
    log.Listen(VZ_EVENT_ENTPROP);
    x->SetPos(CGePoint{5, 8});
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].int1, VZ_PROP_XREF_POSY);
    x->SetAngle(-std::numbers::pi / 2);
    EXPECT_NEAR(x->GetAngle(), 1.5 * std::numbers::pi, 1e-12);
    x->Move(CGePoint{1, 0});
    EXPECT_EQ(log.Count(VZ_EVENT_ENTPROP), 3u);
    x->Scale(CGePoint{0, 0}, 0.0, 2.0);  // a zero factor changes nothing
    EXPECT_EQ(log.Count(VZ_EVENT_ENTPROP), 3u);
    EXPECT_EQ(x->GetPos().x, 6.0);
    x->Scale(CGePoint{0, 0}, 2.0, 3.0);
    EXPECT_EQ(x->GetPos().x, 12.0);
    EXPECT_EQ(x->GetPos().y, 24.0);
    EXPECT_EQ(x->GetScaleX(), -4.0);
    EXPECT_EQ(x->GetScaleY(), 3.0);
    EXPECT_EQ(log.Count(VZ_EVENT_ENTPROP), 7u);  // x, y, scale x, scale y

    // While the block is quiet nothing is reported.
    ms->NoNotify = true;
    x->Rotate(CGePoint{0, 0}, std::numbers::pi / 2);
    ms->NoNotify = false;
    EXPECT_EQ(log.Count(VZ_EVENT_ENTPROP), 7u);
    EXPECT_NEAR(x->GetPos().x, -24.0, 1e-9);
    EXPECT_NEAR(x->GetPos().y, 12.0, 1e-9);
    EXPECT_NEAR(x->GetAngle(), 0.0, 1e-9);

    // Mirroring about the x axis: rotation 0 stays 0, scale y changes sign.
    VzDbXref* m = ms->AddXref(u"a.vzd", CGePoint{3, 4}, 1, 1, 0);
    m->Mirror(0, 0, 1, 0);
    EXPECT_EQ(m->GetPos().y, -4.0);
    EXPECT_NEAR(m->GetAngle(), 0.0, 1e-12);
    EXPECT_EQ(m->GetScaleY(), -1.0);
    // Rotated by 30 degrees and mirrored about the y axis: 150 degrees.
    VzDbXref* n = ms->AddXref(u"a.vzd", CGePoint{3, 4}, 1, 1, std::numbers::pi / 6);
    n->Mirror(0, 0, 0, 1);
    EXPECT_NEAR(n->GetAngle(), 5 * std::numbers::pi / 6, 1e-12);
    EXPECT_EQ(n->GetPos().x, -3.0);
}

TEST_F(XrefTest, UndoReplaysItsValues) {
    VzDbXref* x = ms->AddXref(u"a.vzd", CGePoint{1, 1}, 1, 1, 0);
    drawing->undo.BeginGroup();
    x->SetPosX(9);
    x->SetScaleY(4);
    drawing->undo.EndGroup();
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(x->GetPos().x, 1.0);
    EXPECT_EQ(x->GetScaleY(), 1.0);
    ASSERT_TRUE(drawing->undo.Redo(ms));
    EXPECT_EQ(x->GetPos().x, 9.0);
    EXPECT_EQ(x->GetScaleY(), 4.0);
}

TEST_F(XrefTest, ExtentsFollowTheLoadedDrawing) {
    const std::u16string file = WriteDrawing("base.vzd", 20, 10);
    VzDbXref* x = ms->AddXref(file, CGePoint{100, 50}, 2, 1, 0);
    // Not loaded: the extents are the insertion point.
    x->Update();
    EXPECT_EQ(x->extents.x1, 100.0);
    EXPECT_EQ(x->extents.x2, 100.0);
    EXPECT_EQ(x->extents.y2, 50.0);

    EXPECT_EQ(ReloadXrefs(), 0u);
    VzXrefDrw* r = x->GetXrefDrw();
    ASSERT_NE(r->GetDrawing(), nullptr);
    EXPECT_NE(r->FileTime(), 0u);
    ASSERT_NE(x->GetModelSpace(), nullptr);
    x->Update();
    EXPECT_EQ(x->extents.x1, 100.0);
    EXPECT_EQ(x->extents.y1, 50.0);
    EXPECT_EQ(x->extents.x2, 140.0);
    EXPECT_EQ(x->extents.y2, 60.0);

    // Rotated by 90 degrees about the insertion point, with the external base point at (20, 0).
    x->GetModelSpace()->SetBasePoint(CGePoint{20, 0});
    x->SetAngle(std::numbers::pi / 2);
    x->Update();
    EXPECT_NEAR(x->extents.x1, 90.0, 1e-9);
    EXPECT_NEAR(x->extents.x2, 100.0, 1e-9);
    EXPECT_NEAR(x->extents.y1, 10.0, 1e-9);
    EXPECT_NEAR(x->extents.y2, 50.0, 1e-9);
    x->GetModelSpace()->SetBasePoint(CGePoint{0, 0});
    x->SetAngle(0);
    x->Update();

    // Hit only when the extents lie inside the rectangle.
    EXPECT_TRUE(x->HitTest(CGeLine{100, 50, 140, 60}, 0, 0));
    EXPECT_FALSE(x->HitTest(CGeLine{101, 50, 140, 60}, 0, 1));

    // Grip 6 (upper right) moved twice as far from the lower-left corner: both scales double and the lower
    // left corner stays.
    VzGrip g;
    ASSERT_TRUE(x->GetGrip(6, g));
    EXPECT_EQ(g.point.x, 140.0);
    EXPECT_EQ(g.point.y, 60.0);
    ASSERT_TRUE(x->MoveGrip(6, CGePoint{180, 70}));
    x->Update();
    EXPECT_EQ(x->GetScaleX(), 4.0);
    EXPECT_EQ(x->GetScaleY(), 2.0);
    EXPECT_EQ(x->extents.x1, 100.0);
    EXPECT_EQ(x->extents.y1, 50.0);
    EXPECT_EQ(x->extents.x2, 180.0);
    EXPECT_EQ(x->extents.y2, 70.0);
    // Grip 7 (middle of the right side) halves along x only.
    ASSERT_TRUE(x->MoveGrip(7, CGePoint{140, 0}));
    EXPECT_EQ(x->GetScaleX(), 2.0);
    EXPECT_EQ(x->GetScaleY(), 1.0);
    // The rotation grip carries the rotation; dragging it sets the direction from the insertion point.
    ASSERT_TRUE(x->GetGrip(1, g));
    EXPECT_EQ(g.kind, 1);
    ASSERT_TRUE(x->MoveGrip(1, CGePoint{100, 60}));
    EXPECT_NEAR(x->GetAngle(), std::numbers::pi / 2, 1e-12);
    EXPECT_FALSE(x->GetGrip(10, g));
    EXPECT_FALSE(x->MoveGrip(10, CGePoint{}));
    // A flat box refuses the moves that divide by it, and a factor the scales cannot take moves nothing.
    VzDbXref* flat = ms->AddXref(u"missing.vzd", CGePoint{1, 1}, 1, 1, 0);
    EXPECT_FALSE(flat->MoveGrip(6, CGePoint{5, 5}));
    x->Update();
    const CGePoint before = x->GetPos();
    EXPECT_FALSE(x->MoveGrip(6, CGePoint{x->extents.x1, x->extents.y1}));
    EXPECT_EQ(x->GetPos().x, before.x);
}

TEST_F(XrefTest, WindowsPathsAreFoundBesideTheReferringDrawing) {
    WriteDrawing("Base.vzd", 4, 4);
    drawing->SetFileName(FromUtf8((root / "site.vzd").string()));
    VzDbXref* x = ms->AddXref(u"K:\\Projekte\\2019\\BASE.VZD", CGePoint{}, 1, 1, 0);
    VzXrefDrw* r = x->GetXrefDrw();
    EXPECT_EQ(r->ReferringFolder(), FromUtf8(root.string()));
    EXPECT_TRUE(r->FileExists());
    EXPECT_EQ(ReloadXrefs(), 0u);
    ASSERT_NE(r->GetDrawing(), nullptr);
    EXPECT_EQ(r->FileName(), FromUtf8((root / "Base.vzd").string()));
    x->Update();
    EXPECT_EQ(x->GetFileName(), r->FileName());  // refreshed from the record

    // A missing file and a file the reader refuses both count as failures; the refused one keeps the drawing
    // it was read into.
    ms->AddXref(u"C:\\nowhere\\gone.vzd", CGePoint{}, 1, 1, 0);
    {
        std::ofstream(root / "junk.vzd") << "junk";
    }
    VzDbXref* junk = ms->AddXref(u"junk.vzd", CGePoint{}, 1, 1, 0);
    EXPECT_EQ(ReloadXrefs(), 2u);
    EXPECT_NE(junk->GetXrefDrw()->GetDrawing(), nullptr);

    // Without a reader nothing loads.
    EngineBlockImportServices().loadDrawing = nullptr;
    EXPECT_FALSE(r->Load());
}

TEST_F(XrefTest, RepathAndFileTimes) {
    const fs::path oldDir = root / "old";
    const fs::path newDir = root / "new";
    fs::create_directories(oldDir);
    fs::create_directories(newDir);
    std::ofstream(newDir / "a.vzd") << "box 1 1";
    VzDbXref* x = ms->AddXref(FromUtf8((oldDir / "a.vzd").string()), CGePoint{}, 1, 1, 0);
    VzXrefDrw* r = x->GetXrefDrw();

    EXPECT_EQ(RepathXrefs(FromUtf8(oldDir.string()) + u"/", FromUtf8(newDir.string())), 0u);
    EXPECT_EQ(RepathXrefs(FromUtf8(newDir.string()), FromUtf8(newDir.string())), 0u);
    // The old folder written the Windows way in other letter case still matches; the new path loads.
    std::u16string windowsOld = FromUtf8(oldDir.string());
    for (char16_t& c : windowsOld)
        if (c == u'/')
            c = u'\\';
    EXPECT_EQ(RepathXrefs(windowsOld, FromUtf8(newDir.string())), 1u);
    EXPECT_EQ(r->FileName(), FromUtf8((newDir / "a.vzd").string()));
    ASSERT_NE(r->GetDrawing(), nullptr);

    // A file written after the load is reloaded once.
    EXPECT_EQ(CheckXrefFileTimes(), 0u);
    std::ofstream(newDir / "a.vzd") << "box 8 8";
    fs::last_write_time(newDir / "a.vzd", fs::last_write_time(newDir / "a.vzd") + std::chrono::seconds(5));
    EXPECT_EQ(CheckXrefFileTimes(), 1u);
    EXPECT_EQ(CheckXrefFileTimes(), 0u);
    x->Update();
    EXPECT_EQ(x->extents.x2, 8.0);

    // A later write that does not read (caught half-written) keeps the drawing that was loaded.
    const VzDrawing* loaded = r->GetDrawing();
    std::ofstream(newDir / "a.vzd") << "\x01 damaged";
    fs::last_write_time(newDir / "a.vzd", fs::last_write_time(newDir / "a.vzd") + std::chrono::seconds(10));
    EXPECT_EQ(CheckXrefFileTimes(), 0u);
    EXPECT_EQ(r->GetDrawing(), loaded);
    x->Update();
    EXPECT_EQ(x->extents.x2, 8.0);
}

namespace {
int g_countedReads = 0;
bool CountingReader(VzDrawing& d, std::u16string_view path, std::u16string& error) {
    ++g_countedReads;
    return FakeReader(d, path, error);
}
}  // namespace

// A newer file that does not read is tried once per write, not at every check; the next write reads.
TEST_F(XrefTest, ANewerFileThatFailsIsReadAgainOnlyWhenWrittenAgain) {
    EngineBlockImportServices().loadDrawing = &CountingReader;
    g_countedReads = 0;
    const fs::path file = root / "a.vzd";
    VzDbXref* x = ms->AddXref(WriteDrawing("a.vzd", 2, 2), CGePoint{}, 1, 1, 0);
    VzXrefDrw* r = x->GetXrefDrw();
    ASSERT_TRUE(r->Load());
    const VzDrawing* loaded = r->GetDrawing();
    const int readsAtLoad = g_countedReads;

    std::ofstream(file) << "\x01 damaged";
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    for (int check = 0; check < 3; ++check)
        EXPECT_EQ(CheckXrefFileTimes(), 0u);
    EXPECT_EQ(g_countedReads, readsAtLoad + 1) << "the damaged file is read once, not at every check";
    EXPECT_EQ(r->GetDrawing(), loaded);

    std::ofstream(file) << "box 6 3";
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(10));
    EXPECT_EQ(CheckXrefFileTimes(), 1u);
    EXPECT_EQ(g_countedReads, readsAtLoad + 2);
    x->Update();
    EXPECT_EQ(x->extents.x2, 6.0);
    EXPECT_EQ(CheckXrefFileTimes(), 0u);
    EXPECT_EQ(g_countedReads, readsAtLoad + 2);
}

TEST_F(XrefTest, FileRecordAndCopies) {
    VzDbXref* x = ms->AddXref(u"C:\\a\\plan.vzd", CGePoint{1.5, -2}, 2, -3, 1.25);
    MemoryImage image;
    ASSERT_TRUE(x->Save(image.writer));
    image.Finish();

    VzDbXref* read = ms->NewXref();
    ASSERT_TRUE(read->Load(*image.Reader()));
    EXPECT_EQ(read->GetFileName(), u"C:\\a\\plan.vzd");
    EXPECT_EQ(read->GetPos().x, 1.5);
    EXPECT_EQ(read->GetPos().y, -2.0);
    EXPECT_EQ(read->GetScaleX(), 2.0);
    EXPECT_EQ(read->GetScaleY(), -3.0);
    EXPECT_EQ(read->GetAngle(), 1.25);
    EXPECT_EQ(read->GetXrefDrw(), x->GetXrefDrw());
    EXPECT_EQ(x->GetXrefDrw()->RefCount(), 2u);

    for (size_t n = 0; n < image.bytes.size(); ++n) {
        VzDbXref* target = ms->NewXref();
        EXPECT_FALSE(target->Load(*image.Reader(0, n))) << n;
        EXPECT_EQ(target->GetXrefDrw(), nullptr);
    }
    EXPECT_EQ(x->GetXrefDrw()->RefCount(), 2u);

    // The geometry record.
    VzXrefGeom geom;
    ASSERT_EQ(x->GetGeomSize(), 40u);
    ASSERT_TRUE(x->GetGeom(&geom, sizeof geom));
    EXPECT_EQ(geom.scaleY, -3.0);
    geom.angle = 0.5;
    ASSERT_TRUE(read->SetGeom(&geom, sizeof geom));
    EXPECT_EQ(read->GetAngle(), 0.5);
    EXPECT_FALSE(read->GetGeom(&geom, 39));

    // Copies share the record.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbEntity* copy = x->CopyToBlock(other.ModelSpace());
    ASSERT_NE(copy, nullptr);
    auto* xc = static_cast<VzDbXref*>(copy);
    EXPECT_EQ(xc->GetXrefDrw(), x->GetXrefDrw());
    EXPECT_EQ(x->GetXrefDrw()->RefCount(), 3u);
    EXPECT_EQ(xc->GetFileName(), x->GetFileName());
    EXPECT_EQ(xc->GetScaleY(), -3.0);
    EXPECT_EQ(xc->GetAngle(), 1.25);
}

TEST_F(XrefTest, ClearingADrawingLetsGoOfItsExternalDrawings) {
    const std::u16string file = WriteDrawing("base.vzd", 3, 3);
    ms->AddXref(file, CGePoint{}, 1, 1, 0);
    ms->AddXref(u"notloaded.vzd", CGePoint{}, 1, 1, 0);
    EXPECT_EQ(ReloadXrefs(), 1u);
    ASSERT_EQ(ListCount(), 2u);

    // A second drawing keeps the loaded record alive.
    VzDrawing second;
    second.ResetToDefaults();
    second.ModelSpace()->AddXref(file, CGePoint{}, 1, 1, 0);
    drawing->Clear(true);
    ASSERT_EQ(ListCount(), 1u);
    VzXrefDrw* kept = FindOrAddXrefDrw(file);
    EXPECT_EQ(kept->RefCount(), 1u);
    EXPECT_NE(kept->GetDrawing(), nullptr);
    second.Clear(true);
    EXPECT_EQ(ListCount(), 0u);
}

TEST_F(XrefTest, Properties) {
    VzDbXref* x = ms->AddXref(u"/srv/plans/site.vzd", CGePoint{1, 2}, 1, 1, 0);
    VzPropExchange& p = EnginePropExchange();
    ASSERT_TRUE(x->GetProp(VZ_PROP_XREF_FULLNAME));
    EXPECT_EQ(p.text, u"/srv/plans/site.vzd");
    ASSERT_TRUE(x->GetProp(VZ_PROP_XREF_FNAME));
    EXPECT_EQ(p.text, u"site.vzd");
    ASSERT_TRUE(x->GetProp(VZ_PROP_XREF_PATH));
    EXPECT_EQ(p.text, u"/srv/plans/");
    p.doubleValue = 1e-8;
    EXPECT_FALSE(x->PutProp(VZ_PROP_XREF_SCALEX, kVzPropDouble));
    EXPECT_TRUE(x->SetPropText(VZ_PROP_XREF_SCALEX, u"1e-8"));
    EXPECT_EQ(x->GetScaleX(), 1.0);
    EXPECT_TRUE(x->SetPropText(VZ_PROP_XREF_SCALEY, u"2.5 m"));
    EXPECT_EQ(x->GetScaleY(), 2.5);
    p.doubleValue = 3;
    EXPECT_TRUE(x->PutProp(VZ_PROP_XREF_POSX, kVzPropDouble));
    EXPECT_EQ(x->GetPos().x, 3.0);
    EXPECT_FALSE(x->PutProp(VZ_PROP_XREF_FNAME, kVzPropText));
    EXPECT_FALSE(x->GetProp(5849));
    EXPECT_FALSE(x->PutProp(5849, kVzPropDouble));
    std::u16string text;
    EXPECT_FALSE(x->GetPropText(5849, text));
    EXPECT_FALSE(x->GetPropText(VZ_PROP_XREF_FULLNAME, text));
    ASSERT_TRUE(x->GetPropText(VZ_PROP_XREF_FNAME, text));
    EXPECT_EQ(text, u"site.vzd");

    EXPECT_EQ(x->GetOwnPropRowCount(), 8);
    VzPropItem row;
    ASSERT_TRUE(x->GetPropRow(0, row));
    EXPECT_EQ(row.caption, EngineLangTable().Lookup(u"PROP_XREF"));
    ASSERT_TRUE(x->GetPropRow(1, row));
    EXPECT_EQ(row.id, VZ_PROP_XREF_FNAME);
    ASSERT_TRUE(x->GetPropRow(7, row));
    EXPECT_EQ(row.id, VZ_PROP_XREF_ANGLE);
    EXPECT_EQ(row.editKind, VZ_EDIT_VALUE);
    EXPECT_FALSE(x->GetPropRow(8, row));
    EXPECT_STREQ(reinterpret_cast<const char*>(ToUtf8(x->GetTypeName()).c_str()), "External Reference");
}

TEST_F(XrefTest, DrawingsMadeOnWindowsLoadTheirExternalDrawingsThroughTheEngineReader) {
    EngineBlockImportServices().Reset();  // the engine's own reader
    // The external drawing: one line.
    VzDrawing base;
    base.ResetToDefaults();
    base.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{30, 20});
    ASSERT_TRUE(base.SaveFile(FromUtf8((root / "Base.vzd").string()), nullptr, 0, nullptr, nullptr));

    // The drawing that refers to it was made on Windows: drive letter, backslashes, another letter case.
    VzDrawing site;
    site.ResetToDefaults();
    site.ModelSpace()->AddXref(u"C:\\Projekte\\Vermessung\\BASE.VZD", CGePoint{100, 0}, 1, 1, 0);
    ASSERT_TRUE(site.SaveFile(FromUtf8((root / "site.vzd").string()), nullptr, 0, nullptr, nullptr));
    site.Clear(true);
    base.Clear(true);
    InitXrefDrwList();

    VzDrawing opened;
    std::u16string error;
    ASSERT_TRUE(opened.LoadFile(FromUtf8((root / "site.vzd").string()), &error, nullptr, false)) << ToUtf8(error);
    VzDbEntity* e = opened.ModelSpace()->FirstEntity();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->type, kEntTypeXref);
    auto* x = static_cast<VzDbXref*>(e);
    EXPECT_EQ(x->GetFileName(), u"C:\\Projekte\\Vermessung\\BASE.VZD");
    ASSERT_NE(x->GetXrefDrw(), nullptr);
    EXPECT_EQ(x->GetXrefDrw()->RefCount(), 1u);

    EXPECT_EQ(ReloadXrefs(), 0u);
    x->Update();
    EXPECT_EQ(x->extents.x1, 100.0);
    EXPECT_EQ(x->extents.x2, 130.0);
    EXPECT_EQ(x->extents.y2, 20.0);
    EXPECT_EQ(x->GetFileName(), FromUtf8((root / "Base.vzd").string()));
    opened.Clear(true);
    EXPECT_EQ(ListCount(), 0u);
}

TEST_F(XrefTest, LoadingSurvivesThePurgeOfTheNewDrawingsReader) {
    // The engine's reader empties each new drawing first, which deletes the records nothing uses: the
    // record being loaded stays, the others go, and the loop over the list never follows a deleted one.
    EngineBlockImportServices().Reset();
    std::vector<std::u16string> files;
    for (const char* name : {"a.vzd", "b.vzd", "c.vzd"}) {
        VzDrawing d;
        d.ResetToDefaults();
        d.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
        files.push_back(FromUtf8((root / name).string()));
        ASSERT_TRUE(d.SaveFile(files.back(), nullptr, 0, nullptr, nullptr));
    }
    FindOrAddXrefDrw(files[0]);  // unused
    FindOrAddXrefDrw(files[1]);  // unused
    VzDbXref* used = ms->AddXref(files[2], CGePoint{}, 1, 1, 0);
    EXPECT_EQ(ReloadXrefs(), 0u);
    EXPECT_EQ(ListCount(), 1u);
    ASSERT_NE(used->GetXrefDrw(), nullptr);
    EXPECT_NE(used->GetXrefDrw()->GetDrawing(), nullptr);
    EXPECT_EQ(CheckXrefFileTimes(), 0u);
}
