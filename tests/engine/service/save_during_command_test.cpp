// Saves and copies of a drawing made while a command of a view builds an entity (CIRC waiting for its next
// centre, INSERT for its insertion point): the engine's own file, the DXF plug-in's file (read back with
// ezdxf) and a copy of the drawing hold what the user drew and nothing of the entity under construction,
// and the command goes on and ends as it would have without the save.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "dialogs/block_dialogs.h"
#include "engine/commands/draw_commands_fixture.h"
#include "entities/blockref/block_ref.h"
#include "gui_support/dialog_scripts.h"
#include "service_fixture.h"
#include "support/command_output.h"
#include "test_paths.h"

namespace save_during_command_test {

namespace fs = std::filesystem;
using vz_service_test::ScopedEnv;

constexpr int32_t kCirc = 209, kInsert = 216;

// What ezdxf reads of a DXF file's model space: the count of each entity type; {"?": 1} when it failed.
std::map<std::string, int> DxfModelTypes(const fs::path& file) {
    const std::string script = "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "for e in doc.modelspace():\n"
                               "    print(e.dxftype())\n"
                               "print('END')\n";
    int status = -1;
    const std::string out =
        CommandOutput(std::string(VZ_TEST_SYSTEM_PYTHON) + " -c \"" + script + "\" '" + file.string() + "' 2>&1", &status);
    std::map<std::string, int> types;
    size_t start = 0;
    bool ended = false;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(start, end - start);
        if (line == "END")
            ended = true;
        else if (!line.empty())
            ++types[line];
        start = end + 1;
    }
    if (status != 0 || !ended)
        return {{"? " + out, 1}};
    return types;
}

// Every entry of a block's list, hidden and erased ones included, by type.
std::map<int, int> ListedTypes(const VzDbBlock& block) {
    std::map<int, int> types;
    for (const VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e))
        ++types[e->type];
    return types;
}

// A command view over a drawing of its own, in an engine started from a folder that holds the DXF plug-in.
class SaveDuringCommandTest : public draw_commands_fixture::DrawCommandTest {
protected:
    void SetUp() override {
        scratch_.emplace("vz_save_during_command_");
        root_ = scratch_->Path();
        const fs::path engine = root_ / "engine";
        fs::create_directories(engine);
        fs::create_directories(root_ / "home");
        xdg_.emplace("XDG_CONFIG_HOME", (root_ / "xdg").string());
        home_.emplace("HOME", (root_ / "home").string());
        vz_service_test::ResetAll();
        EngineAttachAt(vz_service_test::U(engine));
        fs::copy_file(kVzTestDxfPlugin, engine / "Plugin_Xchg.so");
        ASSERT_EQ(EngineInitialize(), 1);
        DrawCommandTest::SetUp();
        ASSERT_TRUE(vzPropPutBool(h_, 360, 0));  // no object snap: clicks land where they are made
        EngineSelSettings().enableGrips = false;
    }
    void TearDown() override {
        DrawCommandTest::TearDown();
        vz_service_test::ResetAll();
        xdg_.reset();
        home_.reset();
        scratch_.reset();  // removed when the test passed, kept (and said where) when it failed
    }

    std::u16string PathOf(const char* name) const { return vz_service_test::U(root_ / name); }

    // Saves the drawing to the engine's own file and to DXF, and copies it; what each holds by type.
    struct Written {
        std::map<int, int> vzd;   // the saved file reopened: every entry of model space
        std::map<int, int> copy;  // the copy: every entry of model space
        std::map<std::string, int> dxf;
    };
    Written SaveAndCopy(const char* stem) {
        Written w;
        const std::string vzd = std::string(stem) + ".vzd", dxf = std::string(stem) + ".dxf";
        EXPECT_EQ(vzDrwSave(drawing_.get(), PathOf(vzd.c_str()).c_str(), 0, h_), 1) << vzd;
        EXPECT_EQ(vzDrwSave(drawing_.get(), PathOf(dxf.c_str()).c_str(), 0, h_), 1) << dxf;
        VzDrawing reopened;
        reopened.ResetToDefaults();
        EXPECT_EQ(vzDrwLoad(&reopened, PathOf(vzd.c_str()).c_str(), nullptr), 1);
        w.vzd = ListedTypes(*reopened.ModelSpace());
        VzDrawing copy;
        copy.ResetToDefaults();
        EXPECT_EQ(vzDrwCopy(&copy, drawing_.get()), 1);
        w.copy = ListedTypes(*copy.ModelSpace());
        w.dxf = DxfModelTypes(root_ / dxf);
        return w;
    }

    std::optional<TempFolder> scratch_;
    fs::path root_;
    std::optional<ScopedEnv> xdg_;
    std::optional<ScopedEnv> home_;
};

TEST_F(SaveDuringCommandTest, CircleUnderConstructionIsInNoSaveAndNoCopy) {
    ASSERT_NE(ms_->AddLine(CGePoint{10, 90}, CGePoint{190, 90}), nullptr);
    Written during;
    EXPECT_FALSE(RunCommand(kCirc, [&] {
        Click(30, 30);
        Click(40, 30);  // radius 10: the first circle is drawn; the command waits for the next centre
        MoveTo(60, 60);
        during = SaveAndCopy("circ");
        Refocus();
        Click(70, 50);
        Click(75, 50);  // radius 5
        Escape();
    }));
    const std::map<int, int> drawn = {{kEntTypeLine, 1}, {kEntTypeCircle, 1}};
    EXPECT_EQ(during.vzd, drawn);
    EXPECT_EQ(during.copy, drawn);
    EXPECT_EQ(during.dxf, (std::map<std::string, int>{{"LINE", 1}, {"CIRCLE", 1}}));
    // The command went on: its second circle is drawn, and nothing of the run is left hidden.
    EXPECT_EQ(ListedTypes(*ms_), (std::map<int, int>{{kEntTypeLine, 1}, {kEntTypeCircle, 2}}));
    EXPECT_EQ(HiddenCount(), 0u);
    const std::vector<VzDbCircle*> circles = Entities<VzDbCircle>(kEntTypeCircle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_DOUBLE_EQ(circles[1]->Radius(), 5.0);
    // A save after the run holds both circles.
    const Written after = SaveAndCopy("after");
    EXPECT_EQ(after.vzd, ListedTypes(*ms_));
    EXPECT_EQ(after.dxf, (std::map<std::string, int>{{"LINE", 1}, {"CIRCLE", 2}}));
}

TEST_F(SaveDuringCommandTest, BlockReferenceUnderConstructionIsInNoSaveAndNoCopy) {
    VzDbBlock* porte = drawing_->Blocks().FindOrAdd(u"Porte", nullptr);
    ASSERT_NE(porte, nullptr);
    porte->AddLine(CGePoint{0, 0}, CGePoint{10, 0});
    porte->Update();
    ScriptDialog(kInsertBlockDialogId, [](HWND d) {
        using namespace insert_block_ids;
        if (IsDlgButtonChecked(d, kPointOnScreen) != BST_CHECKED)
            TestClick(d, kPointOnScreen);
        if (IsDlgButtonChecked(d, kScaleOnScreen) == BST_CHECKED)
            TestClick(d, kScaleOnScreen);
        if (IsDlgButtonChecked(d, kRotationOnScreen) == BST_CHECKED)
            TestClick(d, kRotationOnScreen);
    }, IDOK);
    Written during;
    RunCommand(kInsert, [&] {
        Refocus();
        MoveTo(50, 40);  // the reference follows the cursor
        during = SaveAndCopy("insert");
        Refocus();
        Click(60, 45);
    });
    EXPECT_EQ(during.vzd, (std::map<int, int>{}));
    EXPECT_EQ(during.copy, (std::map<int, int>{}));
    EXPECT_EQ(during.dxf, (std::map<std::string, int>{}));
    const std::vector<VzDbBlockRef*> refs = Entities<VzDbBlockRef>(kEntTypeBlockRef);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_DOUBLE_EQ(refs[0]->Position().x, 60.0);
    EXPECT_DOUBLE_EQ(refs[0]->Position().y, 45.0);
    EXPECT_EQ(HiddenCount(), 0u);
    const Written after = SaveAndCopy("inserted");
    EXPECT_EQ(after.vzd, (std::map<int, int>{{kEntTypeBlockRef, 1}}));
    EXPECT_EQ(after.dxf, (std::map<std::string, int>{{"INSERT", 1}}));
}

}  // namespace save_during_command_test
