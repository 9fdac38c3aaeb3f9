#pragma once

// OFFSET: offset copies of one curve (line, polyline, circle, arc, construction line, ellipse or
// rectangle), at a given distance on the side of a picked point, or through a picked point. With the
// multiple option the same curve keeps being offset: in distance mode successive clicks on one side give
// copies at 1, 2, 3 ... times the distance.

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/cmd_base.h"

class VzDbBlock;
class VzDbEntity;

class CCmd_OFFSET : public CBaseCmd {
public:
    // The items of the right-click menu.
    enum MenuItem : int32_t {
        kItemThroughPoint = 1, kItemDistance = 2, kItemInputPoint = 3, kItemInputDistance = 4, kItemMultiple = 5,
        kItemExit = 7,
    };
    enum Mode : int32_t { kThroughPoint = 0, kDistance = 1 };
    // The steps: picking the object, the side in distance mode, the through point.
    enum StepKind : int32_t { kStepObject = 1, kStepSide = 2, kStepThrough = 3 };

    using CBaseCmd::CBaseCmd;

    bool Start(int32_t param) override;
    void Finish() override;
    void OnText(std::u16string_view text) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;

    // Runs one item of the right-click menu; `at` is where the menu was opened.
    void RunMenuItem(int32_t item, const VzDPoint& at);
    // The mode text: "Through point", or "Distance <d>" with the distance as the menu and prompt show it.
    std::u16string ModeText(int32_t mode) const;
    // Whether the command offsets entities of this type.
    static bool Accepts(const VzDbEntity* entity);

    // The block worked on (the view's block at the start) and the grips setting saved at the start.
    VzDbBlock* EditBlock = nullptr;
    bool SavedGrips = true;
    int32_t Mode = kThroughPoint;
    double Distance = 1.0;
    bool Multiple = false;
    // The entity being offset (selected while it is the object), or null.
    VzDbEntity* Object = nullptr;
    bool NegativeSide = false;
    // The multiple of Distance for the next offset on each side in multiple distance mode.
    int32_t NegativeCount = 1;
    int32_t PositiveCount = 1;

private:
    // The step after an object was taken, by the mode.
    int32_t ObjectStep() const { return Mode == kDistance ? kStepSide : kStepThrough; }
    void TakeObject(VzDbEntity* entity);
    // Lets go of the object (out of the selection) and goes back to picking one.
    void ReleaseObject();
    void MakeOffset();
    // The distance box; true when a distance was entered.
    bool AskDistance();
    void ResetCounters() { NegativeCount = PositiveCount = 1; }
    // The prompt: the command and its mode, with the distance in distance mode. Written again whenever
    // the menu changes the mode or the distance, so that it never tells a mode the command is not in.
    void UpdatePrompt();
};
