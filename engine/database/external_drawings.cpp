#include "database/external_drawings.h"

#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/xref_entity.h"
#include "foundation/file_times.h"
#include "foundation/path_text.h"
#include "foundation/referenced_path.h"
#include "foundation/text_case.h"
#include "foundation/utf_convert.h"

namespace {

// Made on first use and never destroyed: the records own drawings, which must not be freed during the
// process's exit in an order the engine does not control. The engine's shutdown empties it.
XrefDrawingState* g_xrefState = nullptr;

// The keys of the listed records in list order: the loops below look each one up again, because loading
// a drawing can delete records (a reader empties the new drawing first, which purges unused records).
std::vector<uint64_t> ListedKeys() {
    std::vector<uint64_t> keys;
    for (CQyObject* item = EngineXrefState().list.GetFirst(); item; item = item->GetNextItem())
        keys.push_back(item->key);
    return keys;
}

// Unlinks the records from the list and its indexes, then deletes them. Their drawings go with them, whose
// external references give their own records back by key (the records unlinked here are no longer found).
void DeleteRecords(const std::vector<VzXrefDrw*>& doomed) {
    XrefDrawingState& state = EngineXrefState();
    for (VzXrefDrw* r : doomed) {
        state.byKey.erase(r->key);
        if (state.currentKey == r->key)
            state.currentKey = 0;
        state.list.Detach(r);
    }
    for (VzXrefDrw* r : doomed)
        delete r;
}

// The path of the record's file moved into `newFolder` (a separator added between them when needed).
std::u16string PathInNewFolder(std::u16string_view newFolder, const VzXrefDrw& r) {
    std::u16string newPath(UpToTerminator(newFolder));
    if (!newPath.empty() && !IsPathSeparator(newPath.back()))
        newPath += u'/';
    newPath += GetFileTitle(r.FileName(), true);
    return newPath;
}

}  // namespace

// ---- VzXrefDrw ---------------------------------------------------------------------------------------

VzXrefDrw::VzXrefDrw(std::u16string_view name) : fileName(CutCText(name, VzXrefDrw::kMaxFileName)) {}

VzXrefDrw::~VzXrefDrw() {
    drawing.reset();
    refCount = 0;
}

void VzXrefDrw::SetFileName(std::u16string_view name) { fileName = CutCText(name, VzXrefDrw::kMaxFileName); }

uint32_t VzXrefDrw::Release() {
    if (refCount > 0)
        --refCount;
    return refCount;
}

void VzXrefDrw::FreeDrawing() {
    // Moved out first: the drawing's own external references look records up while it is being freed.
    std::unique_ptr<VzDrawing> old = std::move(drawing);
    old.reset();
}

bool VzXrefDrw::FileExists() const {
    std::u16string found;
    return ResolveReferencedPath(fileName, referringFolder, found);
}

bool VzXrefDrw::Load(std::u16string_view path) {
    // While it loads, the record is not purged (the reader empties the new drawing first, which purges the
    // records nothing uses).
    struct LoadingMark {
        bool& flag;
        explicit LoadingMark(bool& f) : flag(f) { flag = true; }
        ~LoadingMark() { flag = false; }
    } mark(loading);

    FreeDrawing();
    const std::u16string wanted(path.empty() ? std::u16string_view(fileName) : UpToTerminator(path));
    std::u16string found;
    if (!ResolveReferencedPath(wanted, referringFolder, found))
        return false;
    drawing = std::make_unique<VzDrawing>();
    std::u16string error;
    if (!ReadExternalDrawingFile(*drawing, found, error))
        return false;  // the drawing stays attached, as read
    const std::u16string& readName = drawing->GetFileName();
    SetFileName(readName.empty() ? found : readName);
    uint64_t time = 0;
    if (GetFileTimes(found, &time))
        fileTime = time;
    return true;
}

bool VzXrefDrw::LoadReplacing(std::u16string_view path, std::u16string* error) {
    struct LoadingMark {
        bool& flag;
        const bool before;
        explicit LoadingMark(bool& f) : flag(f), before(f) { flag = true; }
        ~LoadingMark() { flag = before; }
    } mark(loading);

    const std::u16string wanted(path.empty() ? std::u16string_view(fileName) : UpToTerminator(path));
    std::u16string found;
    if (!ResolveReferencedPath(wanted, referringFolder, found))
        return false;
    auto fresh = std::make_unique<VzDrawing>();
    std::u16string readError;
    if (!ReadExternalDrawingFile(*fresh, found, readError)) {
        if (error)
            *error = readError;
        return false;  // the new drawing goes; the loaded one stays
    }
    // The old drawing is freed after the new one is in place: its own external references look records up
    // while it goes.
    std::unique_ptr<VzDrawing> old = std::move(drawing);
    drawing = std::move(fresh);
    old.reset();
    const std::u16string& readName = drawing->GetFileName();
    SetFileName(readName.empty() ? found : readName);
    uint64_t time = 0;
    if (GetFileTimes(found, &time))
        fileTime = time;
    return true;
}

// ---- the list ----------------------------------------------------------------------------------------

XrefDrawingState::XrefDrawingState() = default;

XrefDrawingState::~XrefDrawingState() { Reset(); }

void XrefDrawingState::Reset() {
    std::vector<VzXrefDrw*> all;
    for (CQyObject* item = list.GetFirst(); item; item = item->GetNextItem())
        all.push_back(static_cast<VzXrefDrw*>(item));
    byKey.clear();
    currentKey = 0;
    list.DetachAll();
    for (VzXrefDrw* r : all)
        delete r;
    pollInterval = kDefaultPollInterval;
}

XrefDrawingState& EngineXrefState() {
    if (!g_xrefState)
        g_xrefState = new XrefDrawingState();
    return *g_xrefState;
}

void InitXrefDrwList() { EngineXrefState().Reset(); }

VzXrefDrw* FindOrAddXrefDrw(std::u16string_view fileName, std::u16string_view referringFolder) {
    const std::u16string name(CutCText(fileName, VzXrefDrw::kMaxFileName));
    if (name.empty())
        return nullptr;
    XrefDrawingState& state = EngineXrefState();
    for (CQyObject* item = state.list.GetFirst(); item; item = item->GetNextItem()) {
        auto* r = static_cast<VzXrefDrw*>(item);
        if (EqualsNoCase(r->FileName(), name))
            return r;
    }
    auto* r = new VzXrefDrw(name);
    r->key = state.nextKey++;
    r->SetReferringFolder(referringFolder);
    state.list.Append(r);
    state.byKey[r->key] = r;
    state.currentKey = r->key;
    return r;
}

VzXrefDrw* FindOtherXrefDrw(std::u16string_view fileName, const VzXrefDrw* except) {
    const std::u16string name(CutCText(fileName, VzXrefDrw::kMaxFileName));
    for (CQyObject* item = EngineXrefState().list.GetFirst(); item; item = item->GetNextItem()) {
        auto* r = static_cast<VzXrefDrw*>(item);
        if (r != except && EqualsNoCase(r->FileName(), name))
            return r;
    }
    return nullptr;
}

VzXrefDrw* FindXrefDrw(uint64_t key) {
    if (key == 0)
        return nullptr;
    const XrefDrawingState& state = EngineXrefState();
    const auto it = state.byKey.find(key);
    return it == state.byKey.end() ? nullptr : it->second;
}

bool IsXrefDrwListed(const VzXrefDrw* record) {
    // The pointer is only compared, never followed.
    if (!record)
        return false;
    for (const auto& [key, r] : EngineXrefState().byKey)
        if (r == record)
            return true;
    return false;
}

size_t PurgeXrefDrws() {
    XrefDrawingState& state = EngineXrefState();
    size_t deleted = 0;
    // Freeing the drawings of unused records can leave further records unused: repeat until none is.
    for (;;) {
        std::vector<VzXrefDrw*> doomed;
        for (CQyObject* item = state.list.GetFirst(); item; item = item->GetNextItem()) {
            auto* r = static_cast<VzXrefDrw*>(item);
            if (r->RefCount() == 0 && !r->loading)
                doomed.push_back(r);
        }
        if (doomed.empty())
            return deleted;
        deleted += doomed.size();
        DeleteRecords(doomed);
    }
}

bool RemoveXrefDrw(VzXrefDrw* record) {
    if (!IsXrefDrwListed(record) || record->RefCount() != 0 || record->loading)
        return false;
    DeleteRecords({record});
    return true;
}

VzXrefDrw* GetCurrentXrefDrw() {
    XrefDrawingState& state = EngineXrefState();
    VzXrefDrw* r = FindXrefDrw(state.currentKey);
    if (!r)
        state.currentKey = 0;
    return r;
}

bool IsCurrentXrefDrw(const VzXrefDrw* record) { return record && GetCurrentXrefDrw() == record; }

bool SetCurrentXrefDrw(VzXrefDrw* record) {
    XrefDrawingState& state = EngineXrefState();
    if (!record) {
        state.currentKey = 0;
        return true;
    }
    if (!IsXrefDrwListed(record))
        return false;
    state.currentKey = record->key;
    return true;
}

size_t ReloadXrefs() {
    size_t failures = 0;
    for (uint64_t key : ListedKeys())
        if (VzXrefDrw* r = FindXrefDrw(key))
            failures += r->Load() ? 0 : 1;
    return failures;
}

size_t RepathXrefs(std::u16string_view oldFolder, std::u16string_view newFolder) {
    size_t count = 0;
    for (uint64_t key : ListedKeys()) {
        VzXrefDrw* r = FindXrefDrw(key);
        if (!r || !PathsEqual(GetFileFolder(r->FileName(), false), oldFolder))
            continue;
        const std::u16string newPath = PathInNewFolder(newFolder, *r);
        r->FreeDrawing();
        if (IsExistingFile(newPath) && r->Load(newPath))
            ++count;
    }
    return count;
}

size_t RepathXrefsKeeping(std::u16string_view oldFolder, std::u16string_view newFolder, size_t* failed) {
    size_t count = 0, missed = 0;
    for (uint64_t key : ListedKeys()) {
        VzXrefDrw* r = FindXrefDrw(key);
        if (!r || !PathsEqual(GetFileFolder(r->FileName(), false), oldFolder))
            continue;
        const std::u16string newPath = PathInNewFolder(newFolder, *r);
        if (IsExistingFile(newPath) && !FindOtherXrefDrw(newPath, r) && r->LoadReplacing(newPath))
            ++count;
        else
            ++missed;
    }
    if (failed)
        *failed = missed;
    return count;
}

size_t CheckXrefFileTimes() {
    size_t count = 0;
    for (uint64_t key : ListedKeys()) {
        VzXrefDrw* r = FindXrefDrw(key);
        if (!r || !r->GetDrawing())
            continue;
        uint64_t time = 0;
        if (!GetFileTimes(r->FileName(), &time) || time <= r->FileTime() || time == r->failedFileTime)
            continue;
        // A file caught half-written, or damaged, leaves the drawing that was loaded in place; it is read
        // again when it is written again, not at every check.
        if (r->LoadReplacing({}))
            ++count;
        else
            r->failedFileTime = time;
    }
    return count;
}

void ReleaseExternalDrawings(VzDrawing& drawing) {
    // Without any record no reference holds one: a drawing of a million entities is not walked for nothing.
    if (EngineXrefState().byKey.empty())
        return;
    const VzDbBlockTable& blocks = drawing.Blocks();
    for (VzDbBlock* b = blocks.FirstBlock(); b; b = blocks.NextBlock(b))
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            if (e->type != kEntTypeXref)
                continue;
            // Every reference goes, loaded or not: the entities are about to be freed, and a record no
            // drawing uses any more has nothing left to show.
            static_cast<VzDbXref*>(e)->ReleaseXrefDrw();
        }
    PurgeXrefDrws();
}

bool ReadExternalDrawingFile(VzDrawing& drawing, std::u16string_view path, std::u16string& error) {
    // The engine's reader of drawing files by extension, as block imports use it; without one set up, the
    // drawing reads the engine's own format itself.
    if (const auto read = EngineBlockImportServices().loadDrawing)
        return read(drawing, path, error);
    return drawing.LoadFile(path, &error, nullptr, false);
}
