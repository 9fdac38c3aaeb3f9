// What engine start-up and shutdown do for drawing files read from elsewhere: start-up gives block imports
// the engine's drawing reader (unless the host set its own), shutdown frees the external drawings.

#include "api/vizenta.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/external_drawings.h"
#include "service_fixture.h"

namespace vz_service_test {
namespace {

class StartDrawingsTest : public ServiceTest {
protected:
    // A drawing file holding the block definition "Door" with two lines.
    std::u16string SaveDoorDrawing() const {
        VzDrawing source;
        source.ResetToDefaults();
        VzDbBlock* door = source.Blocks().FindOrAdd(u"Door", nullptr);
        EXPECT_NE(door, nullptr);
        if (door) {
            door->AddLine(CGePoint{0, 0}, CGePoint{0.9, 0});
            door->AddLine(CGePoint{0.9, 0}, CGePoint{0.9, 2.1});
        }
        const std::u16string path = U(root / "parts.vzd");
        EXPECT_TRUE(source.SaveFile(path, nullptr, 0, nullptr, nullptr));
        return path;
    }

    // Imports "Door" from the file into a new drawing; the number of entities of the imported block, or -1
    // when nothing was imported.
    static int ImportDoor(const std::u16string& path) {
        VzDrawing target;
        target.ResetToDefaults();
        const VzDbBlock* door = target.Blocks().AddBlocksFromFile(path, u"Door", kVzImportKeep, nullptr);
        return door ? static_cast<int>(door->EntityCount()) : -1;
    }

    static bool HostReader(VzDrawing&, std::u16string_view, std::u16string& error) {
        error = u"host reader";
        return false;
    }
};

TEST_F(StartDrawingsTest, BlockImportReadsDrawingFilesOnceTheEngineIsStarted) {
    const std::u16string path = SaveDoorDrawing();
    // Before start-up no reader is in place: nothing is imported.
    EXPECT_EQ(ImportDoor(path), -1);

    ASSERT_EQ(vzInitialize(), 1);
    EXPECT_NE(EngineBlockImportServices().loadDrawing, nullptr);
    EXPECT_EQ(ImportDoor(path), 2);
    // A file that is no drawing imports nothing.
    WriteBytes(root / "bad.vzd", "not a drawing");
    EXPECT_EQ(ImportDoor(U(root / "bad.vzd")), -1);
    EXPECT_EQ(vzUninitialize(0), 1);
}

TEST_F(StartDrawingsTest, AReaderTheHostSetIsKept) {
    const std::u16string path = SaveDoorDrawing();
    EngineBlockImportServices().loadDrawing = &HostReader;
    ASSERT_EQ(vzInitialize(), 1);
    EXPECT_EQ(EngineBlockImportServices().loadDrawing, &HostReader);
    EXPECT_EQ(ImportDoor(path), -1);
    EXPECT_EQ(vzUninitialize(0), 1);
}

TEST_F(StartDrawingsTest, OnlyTheLastStopFreesTheExternalDrawings) {
    const std::u16string path = SaveDoorDrawing();
    ASSERT_EQ(vzInitialize(), 1);
    ASSERT_EQ(vzInitialize(), 0);
    VzXrefDrw* record = FindOrAddXrefDrw(path);
    ASSERT_NE(record, nullptr);
    const uint64_t key = record->key;
    record->AddRef();  // as an external reference holds it
    ASSERT_TRUE(record->Load());
    ASSERT_NE(record->GetDrawing(), nullptr);
    EXPECT_NE(record->GetDrawing()->Blocks().FindBlock(u"Door"), nullptr);

    EXPECT_EQ(vzUninitialize(0), 0);
    EXPECT_EQ(FindXrefDrw(key), record);
    EXPECT_EQ(vzUninitialize(0), 1);
    EXPECT_EQ(FindXrefDrw(key), nullptr);
    EXPECT_TRUE(EngineXrefState().list.IsEmpty());
    EXPECT_EQ(GetCurrentXrefDrw(), nullptr);
}

}  // namespace
}  // namespace vz_service_test
