#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

class VzDrawing;

// One external drawing of the engine's process-wide list: a drawing file, that drawing loaded into its own
// VzDrawing (or none while not loaded), the number of external-reference entities (in any drawing) that
// show it, and the file's last-write time when it was last loaded. Several entities naming the same file
// (without regard to case) share one record.
//
// Entities refer to a record by its key (unique for the life of the process), never by pointer, so that no
// entity can be left pointing at a record that was deleted.
class VzXrefDrw : public CQyObject {
public:
    static constexpr size_t kMaxFileName = 259;

    // A record for the file (at most 259 characters kept), count 0, file time 0, no drawing; its key is the
    // next record key of the engine's list.
    explicit VzXrefDrw(std::u16string_view fileName);
    // Frees the loaded drawing.
    ~VzXrefDrw() override;

    const std::u16string& FileName() const { return fileName; }
    // At most 259 characters (up to a terminator inside the text).
    void SetFileName(std::u16string_view name);

    // Decrements the reference count when it is above 0; returns the new count.
    uint32_t Release();
    void AddRef() { ++refCount; }
    uint32_t RefCount() const { return refCount; }

    // The folder of the drawing that first referred to the file: a path that is not found as it stands is
    // looked for there (ResolveReferencedPath).
    const std::u16string& ReferringFolder() const { return referringFolder; }
    void SetReferringFolder(std::u16string_view folder) { referringFolder.assign(folder); }

    // Frees the loaded drawing (if any), then reads the file at `path` (the record's file name when empty),
    // resolved as paths inside drawings are (ResolveReferencedPath against the referring folder), into a
    // new drawing through the engine's drawing reader. On success the record's file name becomes the path
    // that was read, its last-write time is recorded and true returned. A missing file or a folder gives
    // false with no drawing; a read failure gives false and leaves the new drawing attached, as read.
    bool Load(std::u16string_view path = {});
    // Reads the file at `path` (resolved as Load does) into a new drawing and, only when that read
    // succeeds, puts it in place of the loaded drawing, taking the path that was read as the record's file
    // name and recording its last-write time. A missing, damaged or unreadable file changes nothing: the
    // record keeps its file name and the drawing it had. `error` (may be null) receives the reader's text.
    bool LoadReplacing(std::u16string_view path, std::u16string* error = nullptr);
    // Frees the loaded drawing, if any.
    void FreeDrawing();
    // Whether the record's file name (resolved as Load does) names an existing file that is not a folder.
    bool FileExists() const;

    VzDrawing* GetDrawing() const { return drawing.get(); }
    uint64_t FileTime() const { return fileTime; }

    // Set while Load runs: the record is then neither purged nor removed.
    bool loading = false;
    // The last-write time of a newer file that failed to read at a file-time check (0: none): the check
    // tries the file again only once it has been written again.
    uint64_t failedFileTime = 0;

private:
    friend struct XrefDrawingState;
    std::u16string fileName;
    std::u16string referringFolder;
    uint32_t refCount = 0;
    uint64_t fileTime = 0;  // FILETIME of the file's last write when last loaded; 0 before
    std::unique_ptr<VzDrawing> drawing;
};

// The engine's list of external drawings, its current record (the one the external-references dialog works
// on) and the poll interval of the view windows. One per process; Reset empties it (tests).
struct XrefDrawingState {
    static constexpr int32_t kDefaultPollInterval = 5000;  // milliseconds

    XrefDrawingState();
    ~XrefDrawingState();
    // InitXrefDrwList: deletes every record (with its drawing), clears the current record, poll interval
    // 5000. Record keys keep counting, so a key never names two records.
    void Reset();

    CQyList list;  // VzXrefDrw records in creation order
    std::unordered_map<uint64_t, VzXrefDrw*> byKey;
    uint64_t currentKey = 0;
    uint64_t nextKey = 1;
    int32_t pollInterval = kDefaultPollInterval;
};
XrefDrawingState& EngineXrefState();

// InitXrefDrwList.
void InitXrefDrwList();
// The first record whose file name equals the name without regard to case; when there is none, a new
// record (count 0, nothing loaded, `referringFolder` remembered) appended and made current. Null for an
// empty name.
VzXrefDrw* FindOrAddXrefDrw(std::u16string_view fileName, std::u16string_view referringFolder = {});
// The first record other than `except` (may be null) whose file name equals the name without regard to case;
// null when there is none. File names are unique in the list: a record is never pointed at the file of
// another.
VzXrefDrw* FindOtherXrefDrw(std::u16string_view fileName, const VzXrefDrw* except);
// The record with that key while it is in the list, else null.
VzXrefDrw* FindXrefDrw(uint64_t key);
// Whether the record is in the list (pointer comparison only, so a stale pointer is safe to ask about).
bool IsXrefDrwListed(const VzXrefDrw* record);
// Deletes every record whose count is 0 (its drawing freed first; records whose count drops to 0 while
// those drawings are freed go too). The current record is cleared when it was among them. Returns the
// number deleted.
size_t PurgeXrefDrws();
// Removes and deletes one record of the list whose count is 0; false otherwise.
bool RemoveXrefDrw(VzXrefDrw* record);
// The current record (cleared first when it is no longer listed), or null.
VzXrefDrw* GetCurrentXrefDrw();
bool IsCurrentXrefDrw(const VzXrefDrw* record);
// Null clears; a record that is not in the list is refused (false) and the current record stays.
bool SetCurrentXrefDrw(VzXrefDrw* record);

// For every record in order: frees its drawing and reads its file again (resolved as Load does). Returns the
// number of records that could not be loaded (missing files and read failures).
size_t ReloadXrefs();
// For every record whose folder (without a trailing separator) equals `oldFolder` without regard to case
// (either separator matching the other): the file name is moved into `newFolder`; the drawing is freed and,
// when the new path names a file, read from there. Returns the number of records re-pathed and loaded.
size_t RepathXrefs(std::u16string_view oldFolder, std::u16string_view newFolder);
// For every record whose drawing is loaded: when the file's last-write time is later than the recorded one,
// the record is loaded again as LoadReplacing does (a file that does not read keeps the loaded drawing, and
// is not read again until its last-write time changes). Returns the number reloaded.
size_t CheckXrefFileTimes();
// Moves the external drawings of one folder to another as RepathXrefs does, but each record whose file in
// the new folder is missing, cannot be read or is already the file of another record keeps its path and
// its loaded drawing (LoadReplacing).
// Returns the number re-pathed and loaded; `failed` (may be null) receives the number of records of the
// old folder that could not be loaded from the new one.
size_t RepathXrefsKeeping(std::u16string_view oldFolder, std::u16string_view newFolder, size_t* failed);

// Lets go of the external drawings that the drawing's external references hold: every external-reference
// entity of every block gives its reference back and lets go of its record; then every record no entity
// uses is deleted (PurgeXrefDrws).
void ReleaseExternalDrawings(VzDrawing& drawing);

// Reads a drawing file into a newly constructed drawing: through the engine's reader of drawing files by
// extension (EngineBlockImportServices().loadDrawing) when one is set up, else VzDrawing::LoadFile. False,
// with a text, when the file cannot be read.
bool ReadExternalDrawingFile(VzDrawing& drawing, std::u16string_view path, std::u16string& error);
