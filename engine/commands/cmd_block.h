#pragma once

// The block commands of a view: BLOCK makes a block definition from the selection through the "Block
// Definition" dialog; BLOCKS opens the Blocks manager and either opens the chosen block for editing or
// places a reference of it; INSERT places a reference through the "Insert Block" dialog, or again with the
// values of the last insertion. The placing commands share one scheme: a temporary reference follows the
// cursor for the insertion point, then the scale and the rotation are picked as the dialog's on-screen
// choices ask; it is announced (one undo step) only when the command ends with it placed, and leaves no
// trace when the placement is given up.

#include <cstdint>

#include "commands/cmd_base.h"
#include "dialogs/block_dialogs.h"
#include "foundation/geometry/ge_point.h"

class VzDbBlockRef;
class VzDbBlockTable;

// What BLOCKS and INSERT share: the temporary reference and its placement steps (1 insertion point, 2 scale,
// 3 rotation).
class CBlockPlaceCmd : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    // Typed values as every placing command takes them: a point in any step (as a click there), a bare
    // number as the scale factor in the scale step and as the angle in the rotation step.
    void OnText(std::u16string_view text) override;

    VzDbBlockRef* Ref = nullptr;
    // 0 nothing placed, 1 the reference is committed when the command finishes, 2 it is removed then.
    int32_t PlaceState = 0;
    CGePoint LastPosition;
    CGePoint LastScale{1.0, 1.0};
    double LastAngle = 0.0;
    // The larger side of the block's extents (100 for a block without extents): a cursor this far from the
    // insertion point gives scale 1.
    double BlockSize = 100.0;

protected:
    // INSERT shows readouts, places the point forced and recomputes the reference as it follows the cursor.
    virtual bool Readouts() const { return false; }
    // INSERT places a reference of a block kept to its insertion grip by its insertion point alone.
    virtual bool SingleGripPlacedAtOnce() const { return false; }
    // The step after the dialog: the first on-screen choice, with the insertion point 1, scale 2,
    // rotation 3; 0 when none is on.
    static int32_t FirstStep();
    void ComputeBlockSize();
    // After the dialog: the reference shows the block table's current block, and the first on-screen step
    // begins; true when the command goes on in the view, false when nothing is left to pick (the reference
    // is then placed as it stands).
    bool BeginPlacing(VzDbBlockTable& table);
    // The placed reference's position, scale and angle, proposed to the next placement.
    void KeepLastPlacement(const VzDbBlockRef& ref);
    // The placement committed: the command ends and Finish announces the reference.
    void Commit();
    // The step's question in the command window: the insertion point, the scale or the rotation.
    void ShowStepPrompt();
    // The scale step's and the rotation step's values, clicked or typed; each goes on to the next step.
    void TakeScale(double scale);
    void TakeAngle(double angle);
    // The reference while it is still the displayed block's entity.
    VzDbBlockRef* LiveRef();
    // Makes Ref: a temporary reference of the block at LastPosition, LastScale and LastAngle, announced to
    // no one; the displayed block stays silent while it is placed. Null when the block refuses it.
    VzDbBlockRef* MakeRef(VzDbBlock* block);
    // The reference announced (one undo step, which also gives back what the block is marked as holding).
    void CommitRef();
    // The reference removed without a trace: its id given back, the block's marks as they were.
    void DropRef();
    // The displayed block's flags before the reference was added.
    uint32_t SavedBlockFlags = 0;
};

class CCmd_BLOCKS : public CBlockPlaceCmd {
public:
    using CBlockPlaceCmd::CBlockPlaceCmd;
    bool Start(int32_t param) override;
    void Finish() override;
};

class CCmd_INSERT : public CBlockPlaceCmd {
public:
    using CBlockPlaceCmd::CBlockPlaceCmd;
    bool Start(int32_t param) override;
    void Finish() override;
    // 0 place through the "Insert Block" dialog, 1 place the last inserted block again without it.
    int32_t Mode = 0;

protected:
    bool Readouts() const override { return true; }
    bool SingleGripPlacedAtOnce() const override { return true; }

private:
    // The placed reference replaced by its exploded entities, in one undo step.
    void ExplodeRef();
};

class CCmd_BLOCK : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    bool Start(int32_t param) override;
    void Finish() override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;

    // The block definition record, kept from run to run: objects converted to a reference at first.
    VzBlockDefPrm Def = [] {
        VzBlockDefPrm prm;
        prm.mode = 1;
        return prm;
    }();

private:
    // The dialog, and what its answer does: true when a base point is to be picked.
    bool DialogPass();
};

// The id-only command SCALEB: "Scale Blk" for the view's displayed block; true when its entities were
// scaled (one undo step), the view then zoomed to its extents.
bool RunScaleBlockForView(VzCmdView& window);
