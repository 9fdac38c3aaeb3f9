// The command list of a view, running commands in their nested loop, cancelling them, the recent commands
// and the command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_view_fixture.h"
#include "commands/cmd_base.h"
#include "commands/cmd_view.h"
#include "database/block_table.h"
#include "entities/linear/line.h"
#include "platform/test_responder.h"
#include "service/engine_globals.h"

namespace command_framework_test {

// A command that records what the framework asks of it and ends after `clicksToEnd` clicks.
class ProbeCommand : public CBaseCmd {
public:
    ProbeCommand(VzCmdView& view, int32_t id, int clicksToEnd = 2)
        : CBaseCmd(view, id, u"PROBE", u"CMD_PROBE"), clicksToEnd_(clicksToEnd) {}
    bool Start(int32_t param) override {
        ++starts;
        lastParam = param;
        Step = 1;
        clicks.clear();
        return startResult;
    }
    void Finish() override {
        ++finishes;
        lastCancelled = Cancelled;
        lastByUser = CancelByUser;
    }
    void OnText(std::u16string_view text) override { texts.emplace_back(text); }
    void OnLButtonDown(const VzDPoint& p, VzPixelPoint, bool, bool) override {
        clicks.push_back(p);
        if (int(clicks.size()) >= clicksToEnd_)
            Done();
    }

    int starts = 0, finishes = 0;
    int32_t lastParam = -1;
    bool startResult = true;
    bool lastCancelled = false, lastByUser = false;
    std::vector<VzDPoint> clicks;
    std::vector<std::u16string> texts;

private:
    int clicksToEnd_;
};

class CommandFrameworkTest : public CommandViewTest {
protected:
    ProbeCommand* AddProbe(int32_t id, int clicksToEnd = 2) {
        auto* probe = new ProbeCommand(*view_, id, clicksToEnd);
        EXPECT_EQ(view_->AddCommand(probe), probe);
        return probe;
    }
};

TEST_F(CommandFrameworkTest, ListHoldsEveryCommandOnceAndFindsThemByIdAndWord) {
    size_t generic = 0, classes = 0;
    for (const CQyObject* n = view_->Commands().GetFirst(); n; n = n->GetNextItem()) {
        const auto* c = static_cast<const CBaseCmd*>(n);
        EXPECT_EQ(c->tag, kQyTagCommand);
        (dynamic_cast<const CCmd_CMD1*>(c) ? generic : classes)++;
    }
    EXPECT_EQ(generic, 85u);  // with 304, which deletes the current TIN
    EXPECT_EQ(classes, 69u);
    // A second command with a taken id is refused and deleted; the first keeps the id.
    CBaseCmd* dist = view_->FindCommandById(111);
    ASSERT_NE(dist, nullptr);
    EXPECT_EQ(view_->AddCommand(new ProbeCommand(*view_, 111)), nullptr);
    EXPECT_EQ(view_->FindCommandById(111), dist);
    EXPECT_EQ(view_->AddGenericCommand(111, u"X", nullptr), nullptr);
    for (const char16_t* word : {u"line", u"Line", u"LINE"})
        EXPECT_EQ(view_->FindCommandByWord(word), view_->FindCommandById(202)) << std::u16string(word).size();
    EXPECT_EQ(view_->FindCommandByWord(u""), nullptr);
    EXPECT_EQ(view_->FindCommandByWord(u"NOSUCH"), nullptr);
    EXPECT_EQ(view_->FindCommandById(410)->Key, u"CMD_COPY");
    EXPECT_TRUE(view_->FindCommandById(410)->SkipRecent);
    EXPECT_FALSE(view_->FindCommandById(440)->Recent);
    EXPECT_EQ(view_->FindCommandById(29999)->Key, u"");
}

TEST_F(CommandFrameworkTest, CommandRunsInItsLoopUntilItEnds) {
    ProbeCommand* probe = AddProbe(30500);
    bool runningInside = false;
    EXPECT_TRUE(RunCommand(30500, [&] {
        runningInside = view_->CurrentCommand() == probe;
        Click(20, 30);
        Click(50, 60);
    }, 7));
    EXPECT_TRUE(runningInside);
    EXPECT_EQ(probe->lastParam, 7);
    ASSERT_EQ(probe->clicks.size(), 2u);
    EXPECT_NEAR(probe->clicks[0].x, 20, 1e-9);
    EXPECT_NEAR(probe->clicks[1].y, 60, 1e-9);
    EXPECT_EQ(probe->finishes, 1);
    EXPECT_FALSE(probe->lastCancelled);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_TRUE(view_->CommandPrompt().empty());
}

TEST_F(CommandFrameworkTest, StartReturningFalseStillFinishes) {
    ProbeCommand* probe = AddProbe(30501);
    probe->startResult = false;
    EXPECT_TRUE(vzWndExeCommand(h_, 30501, 0));
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->finishes, 1);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
}

TEST_F(CommandFrameworkTest, AnotherCommandCancelsTheRunningOne) {
    ProbeCommand* first = AddProbe(30502);
    ProbeCommand* second = AddProbe(30503, 1);
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        Click(10, 10);
        // The second command runs in a loop of its own inside the first one's.
        vzWndExeCommand(h_, 30503, 0);
        return 0;
    });
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        Click(70, 20);
        return 0;
    });
    EXPECT_FALSE(vzWndExeCommand(h_, 30502, 0));
    EXPECT_EQ(first->finishes, 1);
    EXPECT_TRUE(first->lastCancelled);
    EXPECT_FALSE(first->lastByUser);
    EXPECT_EQ(second->finishes, 1);
    EXPECT_FALSE(second->lastCancelled);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
}

TEST_F(CommandFrameworkTest, EscapeCancelsByTheUser) {
    ProbeCommand* probe = AddProbe(30504);
    EXPECT_FALSE(RunCommand(30504, [&] {
        Click(10, 10);
        Escape();
    }));
    EXPECT_EQ(probe->finishes, 1);
    EXPECT_TRUE(probe->lastCancelled);
    EXPECT_TRUE(probe->lastByUser);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
}

TEST_F(CommandFrameworkTest, NavigationLeavesTheRunningCommandRunning) {
    ProbeCommand* probe = AddProbe(30505);
    const double before = view_->UnitsPerPixel();
    double during = 0.0;
    EXPECT_TRUE(RunCommand(30505, [&] {
        Click(10, 10);
        vzWndExeCommand(h_, 31, 0);  // zoom in
        during = view_->UnitsPerPixel();
        EXPECT_EQ(view_->CurrentCommand(), probe);
        Click(30, 30);
    }));
    EXPECT_LT(during, before);
    EXPECT_EQ(probe->clicks.size(), 2u);
    // Zoom previous with an empty stack still answers true.
    EXPECT_TRUE(vzWndExeCommand(h_, 35, 0));
    EXPECT_TRUE(vzWndExeCommand(h_, 35, 0));
}

TEST_F(CommandFrameworkTest, RecentListKeepsRecordableCommandsMostRecentFirst) {
    // LINE, then MOVE (never recorded; with nothing selected it says so and does not run), then LINE.
    for (int32_t id : {202, 412, 202}) {
        if (id == 202)
            VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
                Escape();
                return 0;
            });
        else
            VzTestResponder::Expect(VzModalKind::MessageBox, [](VzModal&) -> intptr_t { return IDOK; });
        vzWndExeCommand(h_, id, 0);
        ProcessPendingEvents();
    }
    EXPECT_EQ(view_->RecentIds()[0], 202);
    EXPECT_EQ(view_->RecentIds()[1], 0);
    // At most 20: the oldest falls off.
    std::vector<int32_t> ids;
    for (int32_t id = 30600; id < 30621; ++id) {
        ProbeCommand* p = AddProbe(id);
        p->startResult = false;
        vzWndExeCommand(h_, id, 0);
    }
    EXPECT_EQ(view_->RecentIds()[0], 30620);
    EXPECT_EQ(view_->RecentIds()[19], 30601);
}

TEST_F(CommandFrameworkTest, TypedLinesGoToTheCommandOrStartOne) {
    ProbeCommand* probe = AddProbe(30506);
    EXPECT_TRUE(RunCommand(30506, [&] {
        Type(u"10,20");
        Click(1, 1);
        Click(5, 5);
    }));
    ASSERT_EQ(probe->texts.size(), 1u);
    EXPECT_EQ(probe->texts[0], u"10,20");
    // With no command running, a word starts its command; Enter on an empty line repeats the last one.
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        Click(10, 10);
        Click(40, 40);
        return 0;
    });
    Type(u"probe");
    EXPECT_EQ(probe->starts, 2);
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        Click(10, 10);
        Click(40, 40);
        return 0;
    });
    Type(u"");
    EXPECT_EQ(probe->starts, 3);
    // An unknown word shows in the history.
    Type(u"nosuch");
    EXPECT_NE(view_->CommandHistory().find(u"NOSUCH"), std::u16string::npos);
}

TEST_F(CommandFrameworkTest, PrintPreviewRefusesCommands) {
    AddProbe(30507);
    view_->EnterPrintPreview();
    VzTestResponder::Expect(VzModalKind::MessageBox, [](VzModal& m) -> intptr_t {
        EXPECT_NE(m.text.find(u"Print Preview"), std::u16string::npos);
        return IDOK;
    });
    EXPECT_FALSE(vzWndExeCommand(h_, 30507, 0));
    EXPECT_TRUE(vzWndExeCommand(h_, 1003, 0));
    EXPECT_FALSE(view_->InPrintPreview());
}

TEST_F(CommandFrameworkTest, DeletingTheViewInsideTheLoopEndsTheCommand) {
    ProbeCommand* probe = AddProbe(30508);
    (void)probe;
    EXPECT_FALSE(RunCommand(30508, [&] {
        vzDeleteWindow(h_);
    }));
    h_ = nullptr;
}

// A command that keeps a line under construction from its start until it is cancelled.
class TempLineCommand : public CBaseCmd {
public:
    explicit TempLineCommand(VzCmdView& view) : CBaseCmd(view, 30510, u"TEMPLINE", nullptr) {}
    bool Start(int32_t) override {
        if (VzDbBlock* block = Block())
            line = BeginTempEntity(block->AddLine(CGePoint{0, 0}, CGePoint{10, 10}));
        return true;
    }
    void Finish() override {
        ++finishes;
        DropTempEntity(line);
    }
    VzDbEntity* line = nullptr;
    int finishes = 0;
};

TEST_F(CommandFrameworkTest, ShowingAnotherBlockEndsTheCommandAndDropsItsEntity) {
    auto* command = static_cast<TempLineCommand*>(view_->AddCommand(new TempLineCommand(*view_)));
    VzDbBlock* other = drawing_->Blocks().AddLayout(u"Sheet");
    ASSERT_NE(other, nullptr);
    size_t during = 0;
    EXPECT_FALSE(RunCommand(30510, [&] {
        during = EntityCount();
        view_->SetBlock(other, false);
    }));
    EXPECT_EQ(during, 1u);
    EXPECT_EQ(command->finishes, 1);
    EXPECT_EQ(EntityCount(), 0u);
}

TEST_F(CommandFrameworkTest, FreeingTheDrawingEndsTheCommandCleanly) {
    auto* command = static_cast<TempLineCommand*>(view_->AddCommand(new TempLineCommand(*view_)));
    EXPECT_FALSE(RunCommand(30510, [&] {
        drawing_.reset();
        Click(50, 50);  // the view finds its block gone
    }));
    EXPECT_EQ(command->finishes, 1);
    EXPECT_EQ(command->line, nullptr);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
}

// The entity under construction deleted behind the command's back (as a host procedure may): the drawing
// commands forget it, go on with a new one, and leave nothing behind when cancelled.
TEST_F(CommandFrameworkTest, EntityUnderConstructionDeletedBehindTheCommand) {
    for (int32_t id : {202, 208, 205, 206, 221, 228}) {
        size_t during = 0;
        RunCommand(id, [&] {
            Click(20, 20);
            MoveTo(60, 40);
            if (VzDbEntity* last = ms_->LastEntity())
                ms_->DestroyEntity(last);
            MoveTo(80, 50);
            Click(90, 60);
            MoveTo(120, 70);
            during = EntityCount();
            Escape();
            Escape();
        });
        EXPECT_EQ(view_->CurrentCommand(), nullptr) << id;
        (void)during;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            EXPECT_FALSE(e->flags & kEntHidden) << id << ": an entity under construction was left behind";
    }
}

// Every command that has a word is started by typing that word (in lower case) at the command line. The table
// is the list of commands with their words as the command list is documented, not the list the view builds,
// so that a command left without its word, or given another, shows here. Whatever the commands open on an
// empty drawing (boxes, file dialogs, their picking loops) is answered as cancelled: only the start counts.
struct WordCase {
    int32_t id;
    const char16_t* word;
};

constexpr WordCase kCommandWords[] = {
    // The commands without a class of their own.
    {101, u"GRID"}, {103, u"PTRACK"}, {102, u"OSNAP"}, {104, u"SELOPTS"}, {55, u"PGMODEL"}, {53, u"PGNEXT"},
    {54, u"PGPREV"}, {501, u"LAYER"}, {503, u"COLOR"}, {504, u"FCOLOR"}, {505, u"LTYPE"}, {507, u"TSTYLE"},
    {511, u"PSTYLE"}, {512, u"DSTYLE"}, {513, u"MLSTYLE"}, {515, u"LFILL"}, {516, u"LAYOUT"}, {517, u"XREFS"},
    {106, u"KBMOVE"}, {522, u"DRWPRM"}, {523, u"SYSPRM"}, {234, u"ECW"}, {244, u"BRI"}, {236, u"PTARR"},
    {118, u"SAVESTR"}, {119, u"DELDUPVER"}, {120, u"DELEXVER"}, {239, u"SHAPE"}, {136, u"UNHIDE"},
    {302, u"TINLOADPT"}, {305, u"TINPROPS"}, {320, u"TINISO"}, {321, u"TINFILL"}, {325, u"TINZOOM"},
    {315, u"TINBNDAUTO"}, {326, u"ISODRW"}, {327, u"TINTILES"}, {324, u"TINZ"}, {306, u"TINPTYPE"},
    {113, u"SCALEB"}, {461, u"XHL"}, {462, u"XHP"}, {465, u"JOINALL"}, {468, u"ENTEXT"}, {469, u"JUMPS"},
    {470, u"UNSIMG"}, {474, u"UPDATE"}, {475, u"DELOVER"}, {476, u"CMPD"}, {204, u"LMESH"},
    // The command classes.
    {111, u"DIST"}, {112, u"AREA"}, {51, u"ZOOM"}, {3, u"PRINT"}, {4, u"RASTER"}, {29999, u"AKAGRIP"},
    {201, u"POINT"}, {202, u"LINE"}, {203, u"XLINE"}, {205, u"PLINE"}, {206, u"SPLINE"}, {207, u"RPOLYGON"},
    {243, u"BEZIER"}, {242, u"MLINE"}, {240, u"SKETCH"}, {208, u"RECT"}, {209, u"CIRC"}, {210, u"ARC"},
    {211, u"ELL"}, {212, u"TEXT"}, {213, u"WTEXT"}, {214, u"ATEXT"}, {215, u"MTEXT"}, {251, u"ATTDEF"},
    {217, u"BARCODE"}, {221, u"DIMLIN"}, {223, u"DIMALI"}, {224, u"DIMORD"}, {225, u"DIMRAD"}, {226, u"DIMDIA"},
    {227, u"DIMANG"}, {228, u"LEADER"}, {231, u"ARROW"}, {232, u"SPIRAL"}, {233, u"HATCH"}, {235, u"VPORT"},
    {238, u"FACE"}, {241, u"RPLAN"}, {411, u"ERASE"}, {410, u"COPY"}, {412, u"MOVE"}, {413, u"ROTATE"},
    {414, u"SCALE"}, {415, u"MIRROR"}, {443, u"OFFSET"}, {416, u"EXPLODE"}, {417, u"SPLIT"}, {418, u"JOIN"},
    {441, u"TRIM"}, {442, u"EXTEND"}, {444, u"BREAK"}, {446, u"FILLET"}, {510, u"IMAGE"}, {452, u"IMGPOS"},
    {403, u"CBPASTE"}, {250, u"CLRECT"}, {508, u"BLOCK"}, {509, u"BLOCKS"}, {216, u"INSERT"}, {440, u"BASEPT"},
    {420, u"ORDER"}, {431, u"ALIGN"}, {303, u"TINPT"}, {316, u"TINBND"}, {317, u"TINBNDED"}, {308, u"TINDELPT"},
    {312, u"TINDELTR"}, {314, u"TINSWAPTR"}, {307, u"TINEDITPT"},
};

TEST_F(CommandFrameworkTest, EveryCommandWordTypedStartsItsCommand) {
    // Every command is made to enter the recent list when it starts, so that the list tells which one did.
    for (CQyObject* n = const_cast<CQyObject*>(view_->Commands().GetFirst()); n; n = n->GetNextItem()) {
        auto* c = static_cast<CBaseCmd*>(n);
        if (c->Key.empty())
            c->Key = u"PROBE_" + c->Word;
        c->Recent = true;
        c->SkipRecent = false;
    }
    // SAVESTR would write into the language folder: without one it only says it cannot.
    const std::u16string languageFolder = EngineGlobals().languageFolder;
    EngineGlobals().languageFolder.clear();
    std::vector<std::string> answered;
    VzTestResponder::Install([&](const std::string& what) { answered.push_back(what); });
    std::vector<std::string> notStarted;
    for (const WordCase& c : kCommandWords) {
        vzWndExeCommand(h_, 1003, 0);  // nothing running, no print preview left by the one before
        Refocus();
        std::u16string lower(c.word);
        for (char16_t& ch : lower)
            ch = char16_t(ch - u'A' + u'a');
        Type(lower);
        ProcessPendingEvents();
        if (view_->RecentIds()[0] != c.id)
            notStarted.push_back(std::string(lower.begin(), lower.end()));
    }
    InstallDefaultTestResponder();
    EngineGlobals().languageFolder = languageFolder;
    EXPECT_TRUE(notStarted.empty()) << ::testing::PrintToString(notStarted);
    EXPECT_EQ(view_->CommandHistory().find(u"Unknown command"), std::u16string::npos);
}

}  // namespace command_framework_test
