#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/symbol_table.h"

class VzDbBlock;

// The drawing's block table (kind 10): the model space first, then the layouts and the block
// definitions in the order they were made. Block names are unique without regard to case; layout page
// names are unique with regard to case. The current record is the drawing's current block definition.
class VzDbBlockTable : public VzDbSymbolTable {
public:
    static constexpr size_t kMaxLayoutName = 63;

    explicit VzDbBlockTable(VzDrawing* drawing);
    ~VzDbBlockTable() override;  // frees every block's entities before any block

    VzDbBlock* FirstBlock() const;
    VzDbBlock* NextBlock(const VzDbBlock* block) const;
    // The first block (the model space once the table is set up).
    VzDbBlock* GetModelSpace() const { return FirstBlock(); }
    VzDbBlock* FindBlock(std::u16string_view name) const;
    VzDbBlock* FindBlockById(uint64_t id) const;

    // Only on an empty table: a model space (kind 1) appended, made current, id next id + 1, named
    // "*Model_Space". Null otherwise.
    VzDbBlock* CreateModelSpace();
    // A new, unnamed block definition (kind 3) appended; its id and name are the caller's business.
    VzDbBlock* AddBlockRecord();
    // "*Paper_Space" when free, else the first free "*Paper_Space%d" for 0..999; empty when all are taken.
    bool MakePaperSpaceName(std::u16string& out) const;
    // The first language text of "BLK_LAYOUT" (31 characters at most) + 1..999 that no layout's page
    // carries (exact comparison); empty and false when all are taken.
    bool MakeLayoutName(std::u16string& out) const;
    // The largest tab order of the first block and every block of kind 1 or 2.
    uint32_t MaxLayoutTabOrder() const;
    // The largest entity id of all blocks (unsigned), 0 without entities.
    uint64_t MaxEntityId() const;

    // Names a block: a non-empty name that any block has (the block itself included) is refused; an
    // empty name takes the first free "Block %d" (1..999), false when all are taken.
    bool SetBlockName(VzDbBlock* block, std::u16string_view name);
    // A new layout (kind 2) with its page: names as MakePaperSpaceName / MakeLayoutName for an empty name;
    // a name that begins with "*Paper_Space" (without regard to case) is the block name; any other name is
    // the layout name. Tab order one above the largest. Null when a name is taken or the table is empty.
    VzDbBlock* AddLayout(std::u16string_view name);
    // The first layout whose page name equals the text exactly.
    VzDbBlock* FindLayout(std::u16string_view name) const;
    // Sets a layout's page name (63 characters kept): false for a block that is not a layout of this
    // table or a name another layout (or itself) has exactly.
    bool SetLayoutName(VzDbBlock* block, std::u16string_view name);
    // An existing block of the name is returned with *found = true, but only when `found` is given (else
    // null). Otherwise a new block definition, next id, named by SetBlockName; null on an empty table.
    VzDbBlock* FindOrAdd(std::u16string_view name, bool* found);
    // Block definitions only (kind 3, not deleted) become current; a block not in the table clears the
    // current block. False unless it became current.
    bool SetCurrentBlock(VzDbBlock* block);
    // Number of entities without the erased flag in all blocks not marked deleted.
    uint64_t CountLiveEntities() const;
    // Frees every block's entities through the block's one deletion path, then every block that nothing
    // refers to; no current block. Returns the number of blocks kept.
    size_t ClearBlocks();

protected:
    void OnRecordRemoving(VzDbTableRecord* record) override;
};
