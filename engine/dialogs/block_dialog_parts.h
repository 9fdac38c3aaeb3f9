#pragma once

// Pieces the block dialogs' procedures share: the lists of block names (combo boxes and list boxes) with
// each line's record serial number as its item data, and the texts of their lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_defs.h"

class VzDbBlock;
class VzDbBlockTable;

// Empties the list and adds the blocks' names, each line's item data the block's serial number.
void FillBlockNameList(HWND dialog, int id, bool combo, const std::vector<VzDbBlock*>& blocks);
// The text of line `index` of a combo box or a list box; empty for a bad index.
std::u16string BlockListLineText(HWND dialog, int id, bool combo, intptr_t index);
// The block of a serial number among all blocks of the table; null when none.
VzDbBlock* BlockBySerial(const VzDbBlockTable& table, uint64_t serial);
// A name in double quotes, as the block messages show it.
std::u16string QuotedBlockName(std::u16string_view name);

// The Blocks manager's "Rename Block" over `parent`, filled with the name and comment: true on OK, which
// gives back the texts entered (the name at most 255 characters, the comment 1023); Cancel and the close
// box leave both unchanged.
bool RunRenameBlockDialog(HWND parent, std::u16string& name, std::u16string& comment);
// The manager's "Delete Block" question about the named block: true when "Delete" was pressed;
// `allUnused` gives the state of "Delete all unused blocks" (cleared when the dialog opens).
bool RunDeleteBlockDialog(HWND parent, std::u16string_view blockName, bool& allUnused);
