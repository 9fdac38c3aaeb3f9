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

}  // namespace command_framework_test
