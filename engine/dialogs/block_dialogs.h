#pragma once

// The block dialogs: "Block Definition" (a new or redefined block from the selection), "Insert Block" (the
// block, place, scale and rotation of a reference being placed), the "Blocks" manager (a block chosen,
// opened for editing or inserted; blocks added from a drawing file through "Select blocks"), "Select Block"
// (one block or none) and "Scale Blk" (every entity of the view's block scaled about a base point). The
// lists show the ordinary blocks: block definitions not marked deleted, except the Block Definition
// dialog's own preview block.

#include <cstdint>
#include <string_view>
#include <vector>

#include "database/sel_edit.h"
#include "dialogs/dialogs_state.h"
#include "platform/win_defs.h"

class VzDbBlock;
class VzDbBlockRef;
class VzDbBlockTable;
class VzDbEntity;
class VzDrawing;
struct VzDialogView;

// The record of a block definition: name, description, base point, what becomes of the selected objects
// (0 retain, 1 convert to a reference, 2 delete) and the existing block of the name (null for a new one).
using VzBlockDefPrm = VzSelToBlockParams;

// Template ids.
inline constexpr int kBlockDefinitionDialogId = 0x78f;
inline constexpr int kInsertBlockDialogId = 0x790;
inline constexpr int kBlocksManagerDialogId = 0x791;
inline constexpr int kRenameBlockDialogId = 0x792;
inline constexpr int kSelectBlocksDialogId = 0x793;
inline constexpr int kDeleteBlockDialogId = 0x794;
inline constexpr int kSelectBlockDialogId = 0x795;
inline constexpr int kScaleBlockDialogId = 0x7e6;

// Control ids of "Block Definition" (a script fills and presses them as a user would).
namespace block_def_ids {
inline constexpr int kNameLabel = 151;
inline constexpr int kNameCombo = 101;  // editable, sorted: the ordinary blocks
inline constexpr int kBaseGroup = 152;
inline constexpr int kPickBase = 102;
inline constexpr int kBaseX = 103;
inline constexpr int kBaseY = 104;
inline constexpr int kObjectsGroup = 153;
inline constexpr int kRetain = 107;
inline constexpr int kConvert = 108;
inline constexpr int kDelete = 109;
inline constexpr int kCount = 110;
inline constexpr int kPreview = 211;
inline constexpr int kDescrLabel = 155;
inline constexpr int kDescr = 112;
}  // namespace block_def_ids

// Control ids of "Insert Block".
namespace insert_block_ids {
inline constexpr int kNameLabel = 136;
inline constexpr int kNameList = 101;  // drop-down list, sorted: the ordinary blocks
inline constexpr int kBrowse = 102;    // "View Blocks...": the Blocks manager
inline constexpr int kPointGroup = 137;
inline constexpr int kPointOnScreen = 103;
inline constexpr int kX = 104;
inline constexpr int kY = 105;
inline constexpr int kScaleGroup = 138;
inline constexpr int kScaleOnScreen = 107;
inline constexpr int kScaleX = 108;
inline constexpr int kScaleY = 109;
inline constexpr int kUniform = 111;
inline constexpr int kRotationGroup = 139;
inline constexpr int kRotationOnScreen = 112;
inline constexpr int kAngleLabel = 140;
inline constexpr int kAngle = 113;
inline constexpr int kExplode = 114;
}  // namespace insert_block_ids

// Control ids of the "Blocks" manager.
namespace blocks_manager_ids {
inline constexpr int kNameLabel = 101;
inline constexpr int kList = 103;
inline constexpr int kRefsLabel = 104;
inline constexpr int kRefs = 105;
inline constexpr int kEntsLabel = 106;
inline constexpr int kEnts = 107;
inline constexpr int kViewLabel = 108;
inline constexpr int kShowBase = 109;
inline constexpr int kClose = 111;
inline constexpr int kRename = 112;
inline constexpr int kEdit = 113;
inline constexpr int kAdd = 114;
inline constexpr int kDelete = 115;
inline constexpr int kInsert = 116;
inline constexpr int kComment = 124;
inline constexpr int kName = 125;
inline constexpr int kPreview = 211;
}  // namespace blocks_manager_ids

// Control ids of the manager's "Rename Block" (a new name and comment for the chosen block).
namespace rename_block_ids {
inline constexpr int kNameLabel = 101;
inline constexpr int kName = 102;
inline constexpr int kCommentLabel = 103;
inline constexpr int kComment = 104;
}  // namespace rename_block_ids

// Control ids of the manager's "Delete Block" (the question, with the choice of all unused blocks).
namespace delete_block_ids {
inline constexpr int kQuestion = 101;
inline constexpr int kBlockName = 102;
inline constexpr int kAllUnused = 103;
}  // namespace delete_block_ids

// Control ids of "Select blocks" (blocks of a drawing file, a check mark per line).
namespace select_blocks_ids {
inline constexpr int kMarkedLabel = 101;
inline constexpr int kMarked = 102;
inline constexpr int kPosition = 103;
inline constexpr int kList = 104;
inline constexpr int kPreview = 105;
inline constexpr int kName = 125;
inline constexpr int kSelectAll = 106;
inline constexpr int kUnselectAll = 107;
}  // namespace select_blocks_ids

// Control ids of "Select Block".
namespace select_block_ids {
inline constexpr int kList = 102;
inline constexpr int kPreviewGroup = 103;
inline constexpr int kPreview = 104;
}  // namespace select_block_ids

// Control ids of "Scale Blk".
namespace scale_block_ids {
inline constexpr int kBlock = 101;
inline constexpr int kValueLabel = 102;
inline constexpr int kValue = 103;
inline constexpr int kBaseGroup = 104;
inline constexpr int kXLabel = 105;
inline constexpr int kX = 106;
inline constexpr int kXMenu = 107;
inline constexpr int kYLabel = 108;
inline constexpr int kY = 109;
inline constexpr int kYMenu = 110;
}  // namespace scale_block_ids

// End codes of "Block Definition" and of the Blocks manager besides IDOK, IDCANCEL and 0.
inline constexpr int kBlockDefPickPoint = 2;  // "Pick point": the base point from the screen
inline constexpr int kBlocksEdit = 1;         // the manager's Edit
inline constexpr int kBlocksInsert = 216;     // the manager's "Insert into this drawing"

// The name of the Block Definition dialog's preview block, which the lists never show.
inline constexpr std::u16string_view kPreviewBlockName = u"Temporary Block qSGDKCUYSKDPOZ";

// What the block dialogs keep while the engine is loaded (not saved), with its reset for tests.
struct VzBlockDialogsState {
    // The choices of "Insert Block": which values are given on the screen, uniform scale, explode.
    bool askPosition = true;
    bool askScale = false;
    bool askRotation = false;
    bool uniformScale = true;
    bool explode = false;
    // The insertion defaults the host reads and sets (global properties 5531..5538, 5548): the block of
    // the next repeated insertion, its place, scales and rotation, and the reference the last completed
    // insertion made (null when the last one was given up).
    VzDbBlock* insertBlock = nullptr;
    double insertX = 0.0;
    double insertY = 0.0;
    double insertScaleX = 1.0;
    double insertScaleY = 1.0;
    double insertRotation = 0.0;
    VzDbEntity* insertLast = nullptr;
    // The last answer of the reload question (0: none yet; 903 "Yes to All" and 905 "No to All" answer
    // later questions without asking).
    int reloadAnswer = 0;
    // The scale value of "Scale Blk".
    double scaleValue = 1.0;
    VzKeptPlace definitionPlace;
    VzKeptPlace insertPlace;
    VzKeptPlace managerPlace;
    VzKeptPlace renamePlace;
    VzKeptPlace deleteBlockPlace;
    VzKeptPlace selectBlocksPlace;
    VzKeptPlace selectBlockPlace;

    void Reset() { *this = VzBlockDialogsState{}; }
};
VzBlockDialogsState& BlockDialogsState();

// ---- the ordinary blocks ----
// Whether the block is listed: a block definition not marked deleted and not the preview block.
bool IsOrdinaryBlock(const VzDbBlock* block);
// The ordinary blocks of the table in block order: higher order value first, then by name without regard
// to case.
std::vector<VzDbBlock*> OrdinaryBlocks(const VzDbBlockTable& table);
// The table's block of that name, without regard to case, among all its records (model space and layouts
// included); null when none.
VzDbBlock* FindAnyBlock(const VzDbBlockTable& table, std::u16string_view name);
// The manager's Rename: the block takes the new name (an empty one: the first free "Block %d") and the
// comment (an empty one clears it). A name that another block of the table bears, without regard to case
// (model space, layouts and blocks marked deleted included), is refused: false, nothing changed. The
// block's own name in other letters keeps the stored name and still takes the comment.
bool RenameManagedBlock(VzDbBlockTable& table, VzDbBlock* block, std::u16string_view name,
                        std::u16string_view comment);
// The manager's Delete: marks the block deleted when nothing refers to it (use counts recounted first);
// false for a block in use or not a block definition of the drawing.
bool MarkBlockDeleted(VzDrawing& drawing, VzDbBlock* block);
// "Delete all unused blocks": use counts recounted, every block definition that nothing refers to is
// marked deleted. Returns how many block definitions are unused, those already marked included.
int MarkUnusedBlocksDeleted(VzDrawing& drawing);
// Makes the block the table's current block when it is an ordinary block of the table; a block no longer
// in the table clears the current block; otherwise the current block stays.
void TakeAsCurrentBlock(VzDbBlockTable& table, VzDbBlock* block);

// ---- the runners (each modal over the view's window; -1 when it cannot run) ----
// "Block Definition" for the view's block's selection: 1 OK, 2 "Pick point", 0 Cancel or the close box. The
// record's existing block is cleared first and set on OK; the preview block lives while the dialog runs.
int RunBlockDefinitionDialog(const VzDialogView* view, VzBlockDefPrm& prm);
// "Insert Block" on the reference being placed, which the dialog changes as the user edits: 1 OK, 0 Cancel
// or the close box (the reference, the choices and the table's current block then go back to what they
// were).
int RunInsertBlockDialog(const VzDialogView* view, VzDbBlockRef& ref);
// The "Blocks" manager of the view's drawing, over `parent` (null: the view's window): 0 closed, 1 Edit
// (only without a parent), 216 "Insert into this drawing" (only without a parent and with a block that holds
// something). The block chosen becomes the table's current block. Edit opens nothing: the caller does.
int RunBlocksDialog(const VzDialogView* view, HWND parent);
// "Select Block" over `parent`: true on OK, `block` then holding the choice (null for the blank line).
bool RunSelectBlockDialog(const VzDialogView* view, HWND parent, VzDbBlock*& block);
// "Scale Blk" for the view's displayed block: true when its entities were scaled. No undo record.
bool RunScaleBlockDialog(const VzDialogView* view);
// The reload question before a block of the same name is redefined by an import: true redefines it. The
// parent is used only when it is a live window (an engine window or a host's widget).
bool AskReloadBlockQuestion(void* parent, std::u16string_view blockName);
// Makes the reload question the one every block import asks (the host's copies of blocks included), unless
// the host put a question of its own in place already. Done at engine start.
void InstallReloadQuestion();
// Forgets a remembered "Yes to All" or "No to All": the next existing block is asked about again.
void ForgetReloadAnswer();
// The manager's Add: a drawing file chosen, its blocks marked in "Select blocks" and copied into the view's
// drawing. The last block copied (null when none).
VzDbBlock* LoadBlocksFromFile(const VzDialogView* view, HWND parent);
