#pragma once

// The modifier keys as the view last saw them. Grip moves read them (Ctrl alone constrains a drag); the
// view sets them before it hands a drag to an entity. One engine-wide record, with a reset for tests.
struct VzKeyState {
    bool ctrl = false;
    bool shift = false;

    bool CtrlAlone() const { return ctrl && !shift; }
    void Reset() { *this = VzKeyState{}; }
};

VzKeyState& EngineKeyState();
