#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/symbol_table.h"

class VzDbBlock;

// What an import does with an existing block of the same name: keep it, clear and refill it, or ask the
// user (then refill on a yes). Any other value keeps it.
enum VzBlockImportMode : int32_t {
    kVzImportKeep = 0,
    kVzImportReload = 1,
    kVzImportAsk = 2,
};

// The services block imports need from outside the database: the question whether an existing block is
// to be redefined (a dialog of the program) and the reading of a drawing file (the drawing reader). One
// engine-wide set; without a question every answer is no, without a reader no file loads.
struct BlockImportServices {
    // Asks, with the owner window (a non-window means the active one), whether the existing block of that
    // name is to be redefined; true for yes. The dialog remembers a "to all" answer itself.
    bool (*askReload)(void* window, std::u16string_view blockName) = nullptr;
    // Reads a drawing file into a newly constructed drawing; false, with a text, when it cannot.
    bool (*loadDrawing)(VzDrawing& drawing, std::u16string_view path, std::u16string& error) = nullptr;
    void Reset() { *this = BlockImportServices{}; }
};
BlockImportServices& EngineBlockImportServices();

// The reload question through the engine's services; false (no) when no question is set up.
bool AskReloadExistingBlock(void* window, std::u16string_view blockName);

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
    // A new block definition of that name (SetBlockName) holding copies of the source's live entities; null
    // without a source, on an empty table or when a block of the name exists.
    VzDbBlock* AddCopy(std::u16string_view name, const VzDbBlock* source);

    // ---- imports ----
    // Brings a block of this or another drawing into this table under its name: an existing block of the
    // name is returned unchanged when it was filled by the running import (mark 0x2), refilled with mode 1
    // (or 2 and a yes), else returned unchanged; a missing one is made. Then every block is brought up to
    // date. Null without a source or on an empty table.
    VzDbBlock* AddFromBlock(const VzDbBlock* source, int32_t importMode, void* window);
    // Brings another drawing's model space in as a block named `name`, or after the drawing's file name
    // (without folder and extension); its source path becomes that file name. Null when there is no name.
    VzDbBlock* AddFromDrawing(std::u16string_view name, const VzDrawing* source, int32_t importMode, void* window);
    // AddFromDrawing on a drawing read from a file; null, adding nothing, when the file cannot be read.
    VzDbBlock* AddFromDrawingFile(std::u16string_view name, std::u16string_view path, int32_t importMode,
                                  void* window);
    // AddFromBlock for the block definition `blockName` of another drawing, or with an empty name for every
    // block definition of it (the first block added is returned). Afterwards the import marks of every
    // block of this drawing are cleared, so that a later import asks again.
    VzDbBlock* AddBlocksFromDrawing(const VzDrawing* source, std::u16string_view blockName, int32_t importMode,
                                    void* window);
    // The same for a drawing read from a file, leaving the marks set; with an empty name the result of the
    // last block definition is returned.
    VzDbBlock* AddBlocksFromFile(std::u16string_view path, std::u16string_view blockName, int32_t importMode,
                                 void* window);
    // Clears the import marks 0x2 and 0x4 on every block.
    void ClearImportMarks();
    // Steps shared by the imports (and the copies of references between drawings): the existing block of
    // `name` (kept, refilled or asked about) or a new block definition of that name. `fill` tells whether
    // the caller is to copy into it.
    VzDbBlock* TakeImportTarget(std::u16string_view name, const VzDbBlock* source, int32_t importMode,
                                void* window, bool& fill);

    // ---- removing, current block, counting ----
    // Unlinks and deletes a block; when it was the current block there is none afterwards. A block that is
    // not in the table answers true. The model space and a block that something still refers to stay:
    // false.
    bool Remove(VzDbBlock* block);
    // Whether an entity of the drawing, an erased one included, refers to the block.
    bool IsBlockReferenced(const VzDbBlock* block) const;
    // Block definitions only (kind 3, not deleted) become current; a block not in the table clears the
    // current block. False unless it became current.
    bool SetCurrentBlock(VzDbBlock* block);
    // SetCurrentBlock with the first block of the name; a name no block bears clears the current block.
    bool SetCurrentBlockByName(std::u16string_view name);
    // Number of entities without the erased flag in all blocks not marked deleted.
    uint64_t CountLiveEntities() const;
    // Number of block definitions not marked deleted.
    size_t CountPlainBlocks() const;
    // Number of blocks of kind 1 or 2; those marked deleted only when asked.
    size_t CountLayouts(bool includeDeleted) const;
    // The first block, or (skipping the model space) the first block of kind 1 or 2 after it.
    VzDbBlock* FirstLayout(bool skipModelSpace) const;
    // The next (previous) block of kind 1 or 2 in list order, or null.
    VzDbBlock* NextLayout(const VzDbBlock* block) const;
    VzDbBlock* PrevLayout(const VzDbBlock* block) const;
    // Frees every block's entities through the block's one deletion path, then every block that nothing
    // refers to; no current block. Returns the number of blocks kept.
    size_t ClearBlocks();

protected:
    void OnRecordRemoving(VzDbTableRecord* record) override;

private:
    // Marks every entity changed and recomputes every block.
    void UpdateAllBlocks();
};
