#pragma once

// The program's own drawing commands, added to every engine view window: "LIGNE" (an open polyline through
// the clicked points) and "SURFACE" (a closed, unfilled polyline through them). The engine runs them like
// its own commands and reports each step as a command event with a mode from 1 to 11; ProcCmd routes that
// mode to one step handler. The points of a run collect in the shared paint point buffer hPtBuf (events.h)
// and the command's integer slot 0 counts them; the finish step turns them into one polyline.

#include <string>

#include "api/vizenta.h"

class QMenu;

// The ids of the program's drawing commands.
inline constexpr int kCmdLigne = 30001;
inline constexpr int kCmdSurface = 30002;

// One engine command handle. The engine owns the command; destroying a cCmd leaves it alone.
class cCmd {
public:
    cCmd() = default;
    explicit cCmd(HANDLE hC) : hCmd(hC) {}

    // Creates the host command Id named Name in the view window Win: the new command, kept in hCmd, or
    // null when the engine refuses it (an id of 30000 or less, an id the view already has).
    HANDLE Create(HANDLE Win, int Id, const char16_t* Name);
    int GetID() const;          // the command's id
    int GetInt0() const;        // the command's integer slot 0
    void SetInt0(int Value);    // sets it (the engine's answer is dropped)
    bool GetEnded() const;      // the user has ended the run (integer slot 1): it takes no more points
    void SetEnded(bool Value);
    HANDLE GethBlock() const;   // the block the command draws into
    HANDLE GethWin() const;     // the view window the command runs in
    HANDLE GethDrw() const;     // the drawing of the block the command draws into

    HANDLE hCmd = nullptr;
    std::u16string Nom;          // the name given at creation
    QMenu* Popup = nullptr;      // kept for a command menu; nothing uses it yet
    HANDLE OnCreate = nullptr, OnDestroy = nullptr, OnStart = nullptr, OnFinish = nullptr, OnLbDown = nullptr,
           OnLbUp = nullptr, OnRbDown = nullptr, OnRbUp = nullptr, OnMouseMove = nullptr, OnPaint = nullptr,
           OnSnap = nullptr;
};

// Adds "LIGNE" and "SURFACE" to the view window of the "add commands" event hEvent.
void AddProgramCommands(HANDLE hEvent);

// Runs the step of the command event hEvent: mode 1 create, 2 destroy, 3 start, 4 finish, 5 left button
// down, 6 left button up, 7 right button down, 8 right button up, 9 mouse move, 10 paint, 11 snap. Any
// other mode, and any command but the program's two, does nothing.
void ProcCmd(HANDLE hEvent);

// A key pressed in a view (the engine's key event hEvent): Enter (either key) and Space end a run of one
// of the program's two commands, as the engine's own polyline ends on Enter: the points taken become the
// polyline, as with a right click. True when the key was taken (the engine then leaves it alone).
bool CmdKeyDown(HANDLE hEvent);

// The step handlers ProcCmd calls; each acts only for the program's two commands.
void CmdCreate(HANDLE hEvent);
void CmdDestroy(HANDLE hEvent);
void CmdStart(HANDLE hEvent);
void CmdFinish(HANDLE hEvent);
void CmdLBDown(HANDLE hEvent);
void CmdLBUp(HANDLE hEvent);
void CmdRBDown(HANDLE hEvent);
void CmdRBUp(HANDLE hEvent);
void CmdMouseMove(HANDLE hEvent);
void CmdPaint(HANDLE hEvent);
void CmdSnap(HANDLE hEvent);
