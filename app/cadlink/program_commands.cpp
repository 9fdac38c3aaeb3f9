#include "cadlink/program_commands.h"

#include <iterator>

#include "api/vizenta_ids.h"
#include "cadlink/events.h"

HANDLE cCmd::Create(HANDLE Win, int Id, const char16_t* Name) {
    Nom = Name != nullptr ? std::u16string(Name) : std::u16string();
    hCmd = vzCreateCommand(Win, Id, Name);
    return hCmd;
}

int cCmd::GetID() const { return vzPropGetInt(hCmd, vzapi::VZ_PROP_CMD_ID); }
int cCmd::GetInt0() const { return vzPropGetInt(hCmd, vzapi::VZ_PROP_CMD_INT0); }
void cCmd::SetInt0(int Value) { vzPropPutInt(hCmd, vzapi::VZ_PROP_CMD_INT0, Value); }
bool cCmd::GetEnded() const { return vzPropGetInt(hCmd, vzapi::VZ_PROP_CMD_INT1) != 0; }
void cCmd::SetEnded(bool Value) { vzPropPutInt(hCmd, vzapi::VZ_PROP_CMD_INT1, Value ? 1 : 0); }
HANDLE cCmd::GethBlock() const { return vzPropGetHandle(hCmd, vzapi::VZ_PROP_CMD_BLOCK); }
HANDLE cCmd::GethWin() const { return vzPropGetHandle(hCmd, vzapi::VZ_PROP_CMD_WND); }
HANDLE cCmd::GethDrw() const { return vzPropGetHandle(hCmd, vzapi::VZ_PROP_CMD_DRW); }

namespace {

// The event's command when it is one of the program's two; an empty cCmd otherwise.
cCmd ProgramCommand(HANDLE hEvent) {
    cCmd cmd(cEvent(hEvent).GetCmd());
    const int id = cmd.GetID();
    if (id != kCmdLigne && id != kCmdSurface)
        return cCmd();
    return cmd;
}

// Ends the user's run: its finish step makes the polyline of the points taken.
void EndRun(cCmd& cmd) {
    cmd.SetEnded(true);
    vzCmdExit(cmd.hCmd);
}

}  // namespace

void AddProgramCommands(HANDLE hEvent) {
    const HANDLE win = cEvent(hEvent).GetWin();
    cCmd cmd;
    cmd.Create(win, kCmdLigne, u"LIGNE");
    cmd.Create(win, kCmdSurface, u"SURFACE");
}

void ProcCmd(HANDLE hEvent) {
    using Step = void (*)(HANDLE);
    static constexpr Step kSteps[] = {CmdCreate, CmdDestroy, CmdStart,   CmdFinish, CmdLBDown, CmdLBUp,
                                      CmdRBDown, CmdRBUp,    CmdMouseMove, CmdPaint, CmdSnap};
    const int mode = cEvent(hEvent).GetMode();
    if (mode >= 1 && mode <= static_cast<int>(std::size(kSteps)))
        kSteps[mode - 1](hEvent);
}

// Every command keeps one process-wide point buffer: it is made when missing (the dispatcher start makes
// it, a view made after it was lost makes it again) and outlives the views, so that closing one view
// leaves the commands of the others working.
void CmdCreate(HANDLE hEvent) {
    cCmd cmd = ProgramCommand(hEvent);
    if (cmd.hCmd == nullptr)
        return;
    cmd.SetInt0(0);
    if (hPtBuf == nullptr)
        hPtBuf = vzPaint_CreatePtbuf();
}

void CmdDestroy(HANDLE hEvent) {
    cCmd cmd = ProgramCommand(hEvent);
    if (cmd.hCmd == nullptr)
        return;
    cmd.SetInt0(0);
}

void CmdStart(HANDLE hEvent) {
    cCmd cmd = ProgramCommand(hEvent);
    if (cmd.hCmd == nullptr)
        return;
    cmd.SetInt0(0);
    cmd.SetEnded(false);
    Closed = cmd.GetID() == kCmdSurface ? 1 : 0;
    vzPaint_PtbufClear(hPtBuf);
    // Keeps the command running until a right click, Esc or another command ends it.
    vzEventReturnCode(1);
}

// Turns the points taken into one polyline of the command's block: open for "LIGNE", closed and unfilled
// for "SURFACE", on the drawing's current layer, as one undo step of its own (the engine records what the
// program adds only inside an undo group). A run of fewer than two points adds nothing: such a polyline
// could be neither seen nor picked.
void CmdFinish(HANDLE hEvent) {
    cCmd cmd = ProgramCommand(hEvent);
    if (cmd.hCmd == nullptr)
        return;
    const HANDLE block = cmd.GethBlock();
    if (cmd.GetInt0() >= 2 && block != nullptr) {
        const HANDLE drawing = cmd.GethDrw();
        // Refused when a group is open already: the polyline then joins that group.
        const bool ownGroup = vzDrwUndoRecord(drawing, 0) != 0;
        if (HANDLE pline = vzBlockAddPolyline(block, 0, Closed, 0)) {
            vzPlineFromPtbuf(pline, hPtBuf);
            vzBlockUpdate(block, 0, pline);
        }
        if (ownGroup)
            vzDrwUndoRecord(drawing, 1);
    }
    vzWndRedraw(cmd.GethWin());
    vzPaint_PtbufClear(hPtBuf);
    cmd.SetInt0(0);
    cmd.SetEnded(false);
}

void CmdLBDown(HANDLE hEvent) {
    cCmd cmd = ProgramCommand(hEvent);
    // A run the user has ended takes no more points: clicks already queued behind the key or the right
    // click that ended it still reach the command before its loop is left.
    if (cmd.hCmd == nullptr || cmd.GetEnded())
        return;
    const cEvent event(hEvent);
    const double x = event.GetFloat1();
    const double y = event.GetFloat2();
    // The buffer refuses a point equal to its last one: a second click on the same point counts for nothing.
    if (vzPaint_PtbufAddPoint(hPtBuf, x, y, 0, 0, 0) != 0)
        cmd.SetInt0(cmd.GetInt0() + 1);
    else
        return;
    // From the second point on, the clicked point becomes the view's base point.
    if (cmd.GetInt0() >= 2)
        vzWndSetBasePoint(cmd.GethWin(), 1, x, y);
    vzWndRedraw(cmd.GethWin());
}

void CmdLBUp(HANDLE) {}

bool CmdKeyDown(HANDLE hEvent) {
    constexpr int kReturn = 0x0D, kSpace = 0x20;  // the virtual-key codes the engine reports
    const cEvent event(hEvent);
    const int key = event.GetInt1();
    if (key != kReturn && key != kSpace)
        return false;
    const HANDLE win = event.GetWin();
    cCmd cmd(win != nullptr ? vzPropGetHandle(win, vzapi::VZ_PROP_WND_COMMAND) : nullptr);
    if (cmd.hCmd == nullptr || (cmd.GetID() != kCmdLigne && cmd.GetID() != kCmdSurface))
        return false;
    EndRun(cmd);
    return true;
}

void CmdRBDown(HANDLE hEvent) {
    cCmd cmd = ProgramCommand(hEvent);
    if (cmd.hCmd == nullptr)
        return;
    EndRun(cmd);
}

void CmdRBUp(HANDLE) {}

// Called while the engine draws the cursor overlay: the cursor text, then the points taken so far as an
// open outline and the rubber band from the last one to the cursor.
void CmdMouseMove(HANDLE hEvent) {
    cCmd cmd = ProgramCommand(hEvent);
    if (cmd.hCmd == nullptr)
        return;
    vzCmdCursorText(cmd.hCmd, u"Placez le sommet");
    if (cmd.GetInt0() <= 0)
        return;
    const HANDLE win = cmd.GethWin();
    vzPaint_DrawPtbuf(win, hPtBuf, 0);
    double x = 0, y = 0;
    if (vzPaint_PtbufGetPoint(hPtBuf, 2, &x, &y) != 0) {
        const cEvent event(hEvent);
        vzPaint_DrawLine(win, x, y, event.GetFloat1(), event.GetFloat2());
    }
}

void CmdPaint(HANDLE) {}

// The engine keeps its own snapped point.
void CmdSnap(HANDLE) {}
