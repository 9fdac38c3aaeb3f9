#pragma once

// The single-line text command: the text is made at the start as the entity under construction, its
// parameters set in the "Add Text Object" dialog, and the values whose "on screen" choice is set are then given by clicks or
// typed values (position, height, rotation; for the aligned and fit alignments the two base-line points and
// the height of a fit text). The last text and its values come back on the next run in the same view.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "commands/cmd_dim_temp.h"
#include "dialogs/text_dialog_parts.h"

// The "Specify on-screen" switches of the three text dialogs (engine-wide: they outlive the dialogs and
// every view; a command writes its last run's choices into them before its dialog and reads them after).
VzTextPickChoices& TextPickChoices();
VzTextPickChoices& TextWinPickChoices();
VzArcTextPickChoices& ArcTextPickChoices();

// What the three text commands share: their parameter dialog run over the view, and the end of a run, which
// adds the text when it was marked for adding and holds some character other than a blank, and drops it
// else.
class CTextCmdBase : public CTempEntityCmd {
public:
    using CTempEntityCmd::CTempEntityCmd;

    // Adds the text under construction when it was marked for adding, the run was not cancelled and it holds
    // some character other than a blank; drops it else.
    void Finish() override;

    // The text is added when the run finishes.
    bool Commit = false;
    // Values still to be given on screen.
    bool PickPosition = false;
    bool PickHeight = false;
    bool PickRotation = false;

protected:
    // The next on-screen value of the text from a click: its position, then its height, then its rotation,
    // as they are still to be given. True when that was the last one (the text is then committed and the
    // run ends).
    bool PickNextValue(const VzDPoint& point);
    // What a click gives: the insertion point / the height (a distance from the insertion point) / the
    // rotation (towards the point). The arc text has steps of its own and none of these.
    virtual void PlaceAt(const VzDPoint& /*point*/) {}
    virtual void HeightTowards(const VzDPoint& /*point*/) {}
    virtual void RotationTowards(const VzDPoint& /*point*/) {}
    // Runs a parameter dialog (`run` with the view's dialog record) on the text under construction until it
    // is closed with OK on a text holding some character other than a blank (any text when `anyText`).
    // False when the run ends instead: the dialog was cancelled or closed (the run is then Done), or the view
    // or the text went while it was open.
    bool RunDialogUntilText(const std::function<int(const VzDialogView*)>& run, bool anyText);
    // The on-screen picks of position, height and rotation as `choices` has them: none left commits the
    // text and ends the run (false); else the first step, with the insertion point as reference point when
    // the position is not to be picked.
    bool BeginPicks(const VzTextPickChoices& choices, const VzDPoint& insertion);
    // Marks the text for adding and ends the run.
    void CommitAndEnd();
    // The string of the text under construction (empty without one).
    virtual std::u16string_view PendingText() { return {}; }
};

class CCmd_TEXT : public CTextCmdBase {
public:
    using CTextCmdBase::CTextCmdBase;

    bool Start(int32_t param) override;
    void OnText(std::u16string_view text) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;

    // The last confirmed text and its values (heights, width factors and obliquing of 0 stored as the
    // style's values); HasLast is false until a text was confirmed.
    bool HasLast = false;
    std::u16string LastText;
    double LastHeight = 0.0;
    double LastRotation = 0.0;
    int32_t LastAlign = 0;
    double LastWidthFactor = 1.0;
    double LastOblique = 0.0;
    bool LastUpsideDown = false;
    bool LastBackward = false;
    VzTextPickChoices LastPicks;

private:
    // The dialog on the text under construction; true when the command goes on in its loop.
    bool DialogPass();
    std::u16string_view PendingText() override;
    void PlaceAt(const VzDPoint& point) override;
    void HeightTowards(const VzDPoint& point) override;
    void RotationTowards(const VzDPoint& point) override;
    // The plus marker at the insertion point and the rubber line to the cursor.
    void DrawFromInsertion(VzDC& dc, const VzDPoint& point);
    VzDPoint Insertion() const;
    bool AlignedOrFit() const;
};
