/*
 * Keeps the blocks of one drawing as an ordered list of records and creates, names, finds,
 * imports, counts and removes them. A new block is appended first and named afterwards, because
 * the naming methods refuse a block that is not a member. Layouts, named definitions, copies and
 * imports need a table that is not empty, so model space is made before them; it stays first and
 * cannot be removed. Imports go through TakeImportTarget, which finds or makes the receiving block
 * and tells the caller whether to copy entities into it. Entities may refer to other blocks, so
 * mass deletion frees entities before records.
 */
#include "database/block_table.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/layout_page.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"
#include "foundation/text_case.h"

namespace {

constexpr std::u16string_view kModelSpaceName = u"*Model_Space";
constexpr std::u16string_view kPaperSpaceName = u"*Paper_Space";
// The number added to the base has at most three digits, so a made layout name has at most 31 + 3
// = 34 characters.
constexpr size_t kMaxLayoutBase = 31;

// One set of hooks shared by the tables of all drawings. Each hook is tested before it is called,
// so either may stay unset.
BlockImportServices g_importServices;

bool IsLayoutKind(const VzDbBlock* b) { return b->kind == kVzBlockModel || b->kind == kVzBlockLayout; }

// A drawing read from a file for one import; freed when the import ends.
std::unique_ptr<VzDrawing> LoadImportDrawing(std::u16string_view path) {
    const BlockImportServices& services = g_importServices;
    // Without a loader no file import can work; the callers get null, the same answer as for a
    // file that fails to load.
    if (!services.loadDrawing || path.empty())
        return nullptr;
    auto drawing = std::make_unique<VzDrawing>();
    // The loader's message ends here: callers learn only that there is no drawing.
    std::u16string error;
    if (!services.loadDrawing(*drawing, path, error))
        return nullptr;
    return drawing;
}

}  // namespace

BlockImportServices& EngineBlockImportServices() { return g_importServices; }

// With no hook installed the answer is no, so an import in ask mode keeps the existing block.
bool AskReloadExistingBlock(void* window, std::u16string_view blockName) {
    const auto ask = g_importServices.askReload;
    return ask && ask(window, blockName);
}

VzDbBlockTable::VzDbBlockTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecBlock, drawing) {}

VzDbBlockTable::~VzDbBlockTable() {
    // Entities of one block may refer to other blocks: every entity goes before any block.
    for (VzDbBlock* b = FirstBlock(); b; b = NextBlock(b))
        b->DestroyAllEntities();
    // The current block is let go before its record is freed. Records then go from the end of the
    // list, so the first block goes last.
    ClearCurrent();
    while (VzDbTableRecord* r = Last())
        DeleteMember(r);
}

// The casts in these accessors hold because every record this table creates is a VzDbBlock; a
// record of another type must not be appended.
VzDbBlock* VzDbBlockTable::FirstBlock() const { return static_cast<VzDbBlock*>(First()); }

VzDbBlock* VzDbBlockTable::NextBlock(const VzDbBlock* block) const { return static_cast<VzDbBlock*>(Next(block)); }

VzDbBlock* VzDbBlockTable::FindBlock(std::u16string_view name) const {
    return static_cast<VzDbBlock*>(FindByName(name));
}

VzDbBlock* VzDbBlockTable::FindBlockById(uint64_t id) const { return static_cast<VzDbBlock*>(FindRecordById(id)); }

// Cuts what would still point at a block about to go: its entities, its undo data, the drawing's
// active layout and the event state. Anything new that stores a plain block pointer needs its own
// step here.
void VzDbBlockTable::OnRecordRemoving(VzDbTableRecord* record) {
    auto* block = static_cast<VzDbBlock*>(record);
    block->DestroyAllEntities();
    if (VzDrawing* d = GetDrawing()) {
        d->undo.ForgetBlock(block);
        if (d->activeLayout == block)
            d->activeLayout = nullptr;
    }
    ForgetEventObject(block);
}

// ---- creating blocks -----------------------------------------------------------------------------

VzDbBlock* VzDbBlockTable::CreateModelSpace() {
    // Model space can only be the first record, and FirstLayout, Remove and MaxLayoutTabOrder rely
    // on that position.
    if (!IsEmpty())
        return nullptr;
    auto* block = new VzDbBlock(GetDrawing(), kVzBlockModel);  // with its page
    if (!AppendNew(block))
        return nullptr;
    // This goes straight to the base setter, because SetCurrentBlock accepts only plain
    // definitions.
    SetCurrent(block);
    if (!IsNameTaken(kModelSpaceName, block))
        block->SetName(kModelSpaceName);
    return block;
}

VzDbBlock* VzDbBlockTable::AddBlockRecord() {
    // Unlike FindOrAdd this also works on an empty table and gives no name; naming is left to the
    // caller.
    return static_cast<VzDbBlock*>(AppendLoaded(new VzDbBlock(GetDrawing(), kVzBlockDefinition)));
}

bool VzDbBlockTable::MakePaperSpaceName(std::u16string& out) const {
    if (!IsNameTaken(kPaperSpaceName)) {
        out.assign(kPaperSpaceName);
        return true;
    }
    // The plain name is taken, so a number from 0 to 999 is tried; an empty text means that none
    // was free.
    out = MakeNumberedName(kPaperSpaceName, 0, 999);
    return !out.empty();
}

bool VzDbBlockTable::MakeLayoutName(std::u16string& out) const {
    out.clear();
    const std::u16string_view base = EngineLangTable().Lookup(u"BLK_LAYOUT").substr(0, kMaxLayoutBase);
    // The layouts' page names, taken in one walk of the table rather than one walk per number tried.
    std::unordered_set<std::u16string> taken;
    for (VzDbBlock* b = FirstBlock(); b; b = NextBlock(b))
        if (b->kind == kVzBlockLayout && b->page)
            taken.insert(b->page->GetName());
    // The lowest free number wins: with 1 and 3 taken the result ends in 2. Deleted layouts still
    // in the list keep their names taken. When all 999 are used, the output stays empty.
    for (int i = 1; i <= 999; ++i) {
        std::u16string candidate(base);
        candidate += IntToText(i);
        if (!taken.count(candidate)) {
            out = std::move(candidate);
            return true;
        }
    }
    return false;
}

// The first block counts whatever its kind, and blocks without a page are passed over. With tab
// orders 0, 1 and 4 the result is 4, and AddLayout gives the next layout 5.
uint32_t VzDbBlockTable::MaxLayoutTabOrder() const {
    uint32_t result = 0;
    for (VzDbBlock* b = FirstBlock(); b; b = NextBlock(b))
        if ((b == FirstBlock() || IsLayoutKind(b)) && b->page)
            result = std::max(result, b->page->tabOrder);
    return result;
}

uint64_t VzDbBlockTable::MaxEntityId() const {
    uint64_t result = 0;
    for (VzDbBlock* b = FirstBlock(); b; b = NextBlock(b))
        result = std::max(result, b->Entities().MaxId());
    return result;
}

// ---- names ---------------------------------------------------------------------------------------

bool VzDbBlockTable::SetBlockName(VzDbBlock* block, std::u16string_view name) {
    // Names are checked against this table only, so a block of another table is turned away before
    // its name is touched.
    if (!IsMember(block))
        return false;
    std::u16string blockName = VzDbTableRecord::NameForm(name);
    if (blockName.empty()) {
        // An empty name asks for a numbered one from 1 to 999. When none is free the block keeps
        // the name it had.
        blockName = MakeNumberedName(u"Block ", 1, 999);
        if (blockName.empty())
            return false;
    } else if (IsNameTaken(blockName)) {
        return false;  // the block itself counts
    }
    block->SetName(blockName);
    return true;
}

// Compares page names, not block names, and the match is exact, case included. Model space is not
// searched, although it has a page too.
VzDbBlock* VzDbBlockTable::FindLayout(std::u16string_view name) const {
    for (VzDbBlock* b = FirstBlock(); b; b = NextBlock(b))
        if (b->kind == kVzBlockLayout && b->page && b->page->GetName() == name)
            return b;
    return nullptr;
}

bool VzDbBlockTable::SetLayoutName(VzDbBlock* block, std::u16string_view name) {
    if (!IsMember(block) || block->kind != kVzBlockLayout)
        return false;
    // The name is cut at the first null character and then to kMaxLayoutName before the duplicate
    // test, so the test sees exactly the text that would be stored.
    const size_t end = name.find(u'\0');
    if (end != std::u16string_view::npos)
        name = name.substr(0, end);
    name = name.substr(0, kMaxLayoutName);
    // The block itself is among the layouts searched, so giving it the name it already has returns
    // false.
    if (!block->page || FindLayout(name))
        return false;
    block->page->SetName(name);
    return true;
}

// Settles both names, the block's and the page's, before anything is created, so a name conflict
// leaves the table unchanged.
VzDbBlock* VzDbBlockTable::AddLayout(std::u16string_view name) {
    if (IsEmpty())
        return nullptr;
    std::u16string blockName;
    std::u16string layoutName;
    const std::u16string given = VzDbTableRecord::NameForm(name);
    if (given.empty()) {
        if (!MakeLayoutName(layoutName) || !MakePaperSpaceName(blockName))
            return nullptr;
    } else if (given.size() >= kPaperSpaceName.size() &&
               EqualsNoCase(std::u16string_view(given).substr(0, kPaperSpaceName.size()), kPaperSpaceName)) {
        // A name that begins with the paper space prefix, in any case, is meant for the block, and
        // the page gets a made name. The prefix is respelled and the rest kept: "*PAPER_SPACE7"
        // becomes "*Paper_Space7".
        blockName.assign(kPaperSpaceName);
        blockName.append(given, kPaperSpaceName.size());
        if (IsNameTaken(blockName) || !MakeLayoutName(layoutName))
            return nullptr;
    } else {
        // Any other name is for the page. It is compared in its cut form, because SetLayoutName
        // will cut it the same way.
        if (FindLayout(std::u16string_view(given).substr(0, kMaxLayoutName)))
            return nullptr;
        layoutName = given;
        if (!MakePaperSpaceName(blockName))
            return nullptr;
    }
    // Taken before the append, so that the new block's own page does not count.
    const uint32_t tabOrder = MaxLayoutTabOrder() + 1;
    auto* block = new VzDbBlock(GetDrawing(), kVzBlockLayout);  // with its page
    if (!AppendNew(block))
        return nullptr;
    if (block->page && block->page->layoutFlag)
        block->page->tabOrder = tabOrder;
    SetBlockName(block, blockName);
    SetLayoutName(block, layoutName);
    return block;
}

VzDbBlock* VzDbBlockTable::FindOrAdd(std::u16string_view name, bool* found) {
    if (IsEmpty())
        return nullptr;
    // An empty name names no block (unnamed blocks are not found by it): it asks for a numbered one.
    if (VzDbBlock* existing = name.empty() ? nullptr : FindBlock(VzDbTableRecord::NameForm(name))) {
        // Without a flag to report it, an existing block counts as a failure, so such a caller
        // never mistakes an old block for a new one.
        if (!found)
            return nullptr;
        *found = true;
        return existing;
    }
    auto* block = static_cast<VzDbBlock*>(AppendNew(new VzDbBlock(GetDrawing(), kVzBlockDefinition)));
    if (!block)
        return nullptr;
    SetBlockName(block, name);  // a block that cannot be named stays, unnamed
    if (found)
        *found = false;
    return block;
}

VzDbBlock* VzDbBlockTable::AddCopy(std::u16string_view name, const VzDbBlock* source) {
    if (!source || IsEmpty())
        return nullptr;
    // Only a name in use is refused; an empty one goes on and gets a number from SetBlockName.
    if (!name.empty() && FindBlock(VzDbTableRecord::NameForm(name)))
        return nullptr;
    auto* block = static_cast<VzDbBlock*>(AppendNew(new VzDbBlock(GetDrawing(), kVzBlockDefinition)));
    if (!block)
        return nullptr;
    SetBlockName(block, name);  // a block that cannot be named stays, unnamed
    block->ReplaceContents(source);
    return block;
}

// ---- imports -------------------------------------------------------------------------------------

void VzDbBlockTable::UpdateAllBlocks() {
    if (VzDrawing* d = GetDrawing())
        d->UpdateAllBlocks();
}

// TakeImportTarget hands back a block marked as filled without refilling it, so a leftover mark
// would keep a later import from reloading that block.
void VzDbBlockTable::ClearImportMarks() {
    for (VzDbBlock* b = FirstBlock(); b; b = NextBlock(b))
        b->flags &= ~(kVzBlockImportFilled | kVzBlockImportReloaded);
}

// Finds or makes the block that an import goes into. `fill` is true for a new block and for one
// being reloaded, and false for one kept as it is. Null means that no block could be made or that
// the existing one went during the question.
VzDbBlock* VzDbBlockTable::TakeImportTarget(std::u16string_view name, const VzDbBlock* source,
                                            int32_t importMode, void* window, bool& fill) {
    fill = false;
    if (VzDbBlock* existing = FindBlock(name)) {
        // A block of this table imported into itself would be emptied before it is copied.
        if (existing == source || (existing->flags & kVzBlockImportFilled))
            return existing;
        // Any mode other than reload or ask keeps the existing block.
        bool reload = importMode == kVzImportReload;
        if (importMode == kVzImportAsk) {
            // The question runs a modal dialog, during which the block may go: it is looked up again.
            const uint64_t id = existing->key;
            // The name is passed as a copy, because the block that owns it may be freed while the
            // dialog is still showing it.
            reload = AskReloadExistingBlock(window, std::u16string(existing->GetName()));
            existing = FindBlockById(id);
            if (!existing)
                return nullptr;
        }
        if (reload) {
            // Inside an undo step that keeps what it replaces, the old contents go aside for its undo.
            VzDrawing* drawing = GetDrawing();
            if (!drawing || !drawing->undo.KeepReplacedBlock(*existing)) {
                // Undo did not take the old contents, so they are freed here. The selection is
                // cleared first because it points at those entities, and the extents are
                // recomputed once they are gone.
                existing->selection.Clear();
                existing->DestroyAllEntities();
                existing->UpdateExtents(nullptr);
            }
            existing->flags |= kVzBlockImportReloaded;
            fill = true;
        }
        return existing;
    }
    auto* block = static_cast<VzDbBlock*>(AppendNew(new VzDbBlock(GetDrawing(), kVzBlockDefinition)));
    if (!block)
        return nullptr;
    SetBlockName(block, name);  // a block that cannot be named stays, unnamed
    fill = true;
    return block;
}

// Imports one block under its own name. A block that was kept and one that was filled are returned
// alike, so the result does not tell whether anything was copied.
VzDbBlock* VzDbBlockTable::AddFromBlock(const VzDbBlock* source, int32_t importMode, void* window) {
    if (!source || IsEmpty())
        return nullptr;
    bool fill = false;
    VzDbBlock* block = TakeImportTarget(source->GetName(), source, importMode, window, fill);
    if (!block)
        return nullptr;
    if (!fill)
        return block;  // unchanged
    block->CopyEntitiesFrom(source, true, false, importMode, window);
    UpdateAllBlocks();
    return block;
}

VzDbBlock* VzDbBlockTable::AddFromDrawing(std::u16string_view name, const VzDrawing* source, int32_t importMode,
                                          void* window) {
    if (!source || IsEmpty())
        return nullptr;
    std::u16string blockName = VzDbTableRecord::NameForm(name);
    // Without a usable name the block is called after the source drawing's file; a drawing that
    // has no file name either cannot be imported.
    if (blockName.empty())
        blockName = VzDbTableRecord::NameForm(GetFileTitle(source->GetFileName(), false));
    if (blockName.empty())
        return nullptr;
    const VzDbBlock* model = source->ModelSpace();
    bool fill = false;
    VzDbBlock* block = TakeImportTarget(blockName, model, importMode, window, fill);
    if (!block)
        return nullptr;
    if (!fill)
        return block;  // unchanged, with its old source path
    // A source without model space still yields a block with its source path recorded; only the
    // copying is skipped.
    if (model)
        block->CopyEntitiesFrom(model, true, false, importMode, window);
    block->sourcePath = source->GetFileName().substr(0, VzDbBlock::kMaxSourcePath);
    UpdateAllBlocks();
    return block;
}

VzDbBlock* VzDbBlockTable::AddFromDrawingFile(std::u16string_view name, std::u16string_view path,
                                              int32_t importMode, void* window) {
    if (IsEmpty())
        return nullptr;
    const std::unique_ptr<VzDrawing> source = LoadImportDrawing(path);
    if (!source)
        return nullptr;
    // The loaded drawing lives until this call has returned. The result is a block of this table,
    // so it outlasts the source.
    return AddFromDrawing(name, source.get(), importMode, window);
}

VzDbBlock* VzDbBlockTable::AddBlocksFromDrawing(const VzDrawing* source, std::u16string_view blockName,
                                                int32_t importMode, void* window) {
    if (!source || IsEmpty())
        return nullptr;
    VzDbBlock* result = nullptr;
    const VzDbBlockTable& from = source->Blocks();
    // A name selects one definition, and an empty name takes them all. Model space and layouts are
    // not imported either way.
    if (!blockName.empty()) {
        const VzDbBlock* named = from.FindBlock(blockName);
        if (named && named->kind == kVzBlockDefinition)
            result = AddFromBlock(named, importMode, window);
    } else {
        for (const VzDbBlock* b = from.FirstBlock(); b; b = from.NextBlock(b)) {
            if (b->kind != kVzBlockDefinition)
                continue;
            VzDbBlock* added = AddFromBlock(b, importMode, window);
            // The answer is the first block that could be imported; later ones do not replace it.
            if (!result)
                result = added;
        }
    }
    // Cleared only after the last block, so that one marked as filled along the way is not filled
    // again by a later turn of the loop.
    ClearImportMarks();
    return result;
}

VzDbBlock* VzDbBlockTable::AddBlocksFromFile(std::u16string_view path, std::u16string_view blockName,
                                             int32_t importMode, void* window) {
    if (IsEmpty())
        return nullptr;
    const std::unique_ptr<VzDrawing> source = LoadImportDrawing(path);
    if (!source)
        return nullptr;
    const VzDbBlockTable& from = source->Blocks();
    if (!blockName.empty()) {
        const VzDbBlock* named = from.FindBlock(blockName);
        return named && named->kind == kVzBlockDefinition ? AddFromBlock(named, importMode, window) : nullptr;
    }
    VzDbBlock* result = nullptr;
    for (const VzDbBlock* b = from.FirstBlock(); b; b = from.NextBlock(b))
        if (b->kind == kVzBlockDefinition)
            result = AddFromBlock(b, importMode, window);
    return result;
}

// ---- removing, current block, counting -------------------------------------------------------------

bool VzDbBlockTable::IsBlockReferenced(const VzDbBlock* block) const {
    // Looks at every entity of every block, including the block's own, so the cost grows with the
    // whole drawing. Remove asks the cheaper reference count first.
    for (VzDbBlock* b = FirstBlock(); b; b = NextBlock(b))
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
            if (e->ReferencedBlock() == block)
                return true;
    return false;
}

// True means that the block is not in the table afterwards, which also holds for one that never
// was; false means it was kept.
bool VzDbBlockTable::Remove(VzDbBlock* block) {
    if (!IsMember(block))
        return true;
    // Block references hold their block without counting it (an erased one too: undo brings it back).
    if (block == FirstBlock() || block->RefCount() > 0 || IsBlockReferenced(block))
        return false;
    DeleteMember(block);  // a current block leaves no current block
    return true;
}

bool VzDbBlockTable::SetCurrentBlockByName(std::u16string_view name) {
    VzDbBlock* block = FindBlock(name);
    if (!block) {
        // An unknown name leaves no current block, whereas a block that is found but refused
        // leaves the current one in place.
        ClearCurrent();
        return false;
    }
    return SetCurrentBlock(block);
}

size_t VzDbBlockTable::CountPlainBlocks() const {
    size_t n = 0;
    for (VzDbBlock* b = FirstBlock(); b; b = NextBlock(b))
        if (b->kind == kVzBlockDefinition && !b->IsDeleted())
            ++n;
    return n;
}

// Model space counts as a layout here: with two paper layouts beside it the result is 3.
size_t VzDbBlockTable::CountLayouts(bool includeDeleted) const {
    size_t n = 0;
    for (VzDbBlock* b = FirstBlock(); b; b = NextBlock(b))
        if (IsLayoutKind(b) && (includeDeleted || !b->IsDeleted()))
            ++n;
    return n;
}

// The first block is returned without a test of its kind, since it is expected to be model space;
// skipping it starts the search behind it.
VzDbBlock* VzDbBlockTable::FirstLayout(bool skipModelSpace) const {
    VzDbBlock* first = FirstBlock();
    if (!skipModelSpace || !first)
        return first;
    return NextLayout(first);
}

// Deleted layouts are returned too, so a caller that wants live ones must test each. A block from
// another table ends the walk at once.
VzDbBlock* VzDbBlockTable::NextLayout(const VzDbBlock* block) const {
    if (!IsMember(block))
        return nullptr;
    for (VzDbBlock* b = NextBlock(block); b; b = NextBlock(b))
        if (IsLayoutKind(b))
            return b;
    return nullptr;
}

VzDbBlock* VzDbBlockTable::PrevLayout(const VzDbBlock* block) const {
    if (!IsMember(block))
        return nullptr;
    // Walking back can end at model space, which IsLayoutKind accepts; a caller after paper
    // layouts only must stop there.
    for (auto* b = static_cast<VzDbBlock*>(block->GetPrevItem()); b; b = static_cast<VzDbBlock*>(b->GetPrevItem()))
        if (IsLayoutKind(b))
            return b;
    return nullptr;
}

bool VzDbBlockTable::SetCurrentBlock(VzDbBlock* block) {
    if (!IsMember(block)) {
        ClearCurrent();
        return false;
    }
    // Model space, layouts and deleted blocks are refused without touching the current block; only
    // a non-member clears it.
    if (block->kind != kVzBlockDefinition || block->IsDeleted())
        return false;
    return SetCurrent(block);
}

// A deleted block adds nothing, even if entities in it are not marked deleted themselves.
uint64_t VzDbBlockTable::CountLiveEntities() const {
    uint64_t n = 0;
    for (VzDbBlock* b = FirstBlock(); b; b = NextBlock(b))
        if (!b->IsDeleted())
            n += b->LiveEntityCount();
    return n;
}

size_t VzDbBlockTable::ClearBlocks() {
    // As in the destructor, all entities go before any record, since an entity may refer to a
    // block that would be freed ahead of it.
    for (VzDbBlock* b = FirstBlock(); b; b = NextBlock(b))
        b->DestroyAllEntities();
    return Clear();
}
