#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/qy_list.h"

class VzStream;

// The recent-files list (base name + ".mru" in the configuration folder): created when the engine is
// attached, loaded at start-up and written back at shutdown. Items are kept most recent first.

// One recent file: its path, when it was last used, whether it existed when it was read or added, a packed
// preview picture and the view rectangle it was last shown in. The key is its position number (1 for the
// oldest item up to n for the newest), set by MruRenumber.
class CItemFile : public CQyObject {
public:
    explicit CItemFile(std::u16string_view path);

    // Reads one item of a recent-files file of the given version (0 to 3) and sets `exists` from the disk.
    // Null when the item is cut short or malformed; the stream is then in error.
    static CItemFile* Read(VzStream& s, int version);
    // Writes the item with every field of the newest version.
    void Write(VzStream& s) const;

    // Packs the picture (zlib, level 6) as the new preview. False, with no preview kept, when the picture is
    // empty or does not pack into fewer bytes than it has.
    bool SetImage(const void* picture, size_t size);
    // Stores the four values as given: minimum x, minimum y, maximum x, maximum y.
    void SetViewRect(double minX, double minY, double maxX, double maxY);
    bool HasViewRect() const;
    // Last use = now.
    void Touch();
    // True when `path` names this item's file (the engine's path comparison).
    bool IsFile(std::u16string_view path) const;
    // The file name: the part of the path after the last '\', else after the last '/', else the whole path.
    std::u16string GetFileName() const;

    uint64_t lastUse = 0;  // FILETIME (UTC) of the last load or save through the list
    std::u16string path;
    bool exists = true;
    std::vector<uint8_t> preview;  // zlib stream of a picture in BMP file layout; empty when none
    double viewRect[4] = {0.0, 0.0, 0.0, 0.0};
    uint8_t flag = 0;  // given by whoever added the file, kept and saved as it is
};

struct VzMruList {
    static constexpr size_t kMaxFileNameChars = 255;
    static constexpr size_t kMaxFilterChars = 1023;
    static constexpr size_t kMaxSavedItems = 50;
    static constexpr int kFileVersion = 3;

    std::u16string fileName;   // the recent-files file last loaded, to which the list is saved
    CQyList items;             // CItemFile, most recent first
    std::u16string extFilter;  // enabled extensions, each followed by ';' ("vzd;dxf;")
    bool dialogOption = true;  // kept for the recent-files dialog

    void Reset() {
        fileName.clear();
        items.Clear();
        extFilter.clear();
        dialogOption = true;
    }
};

VzMruList& EngineMruList();

// Null or empty: clears the filter (1). Otherwise appends "ext;" when the extension has 1 to 8 characters
// and the filter stays below 1024 characters (1), else 0 with the filter unchanged.
int MruEnableFileExt(VzMruList& list, const char16_t* ext);
// 1 when the extension is in the filter (compared without regard to case).
int MruIsExtEnabled(const VzMruList& list, std::u16string_view ext);
// 1 when the item's extension (lower case, at most 5 characters) is in the filter.
int MruFileExtEnabled(const VzMruList& list, const CItemFile& item);

// Empties the list and takes `path` as its file, then reads the items of that file. A path of more than
// 255 characters is refused (0) with the list unchanged. 1 on success; on failure the items read completely before the fault stay.
int MruLoad(VzMruList& list, std::u16string_view path);
// Writes the 50 most recent items to the list's file; an empty list writes nothing and gives 1. Items whose
// path is longer than the file format can read back are left out.
int MruSave(const VzMruList& list);

// The first item whose path matches, or null.
CItemFile* MruFindFile(const VzMruList& list, std::u16string_view path);
// Puts the file first (an item already listed is moved there), stamps it with now, sets its flag and
// renumbers the list. Null for an empty path.
CItemFile* MruAddFileItem(VzMruList& list, std::u16string_view path, uint8_t flag);
int MruAddFile(VzMruList& list, std::u16string_view path, uint8_t flag);
// Numbers the items n (first, newest) down to 1 (last, oldest).
void MruRenumber(VzMruList& list);

// Stores the rectangle spanned by two corners for the file. 0 without such an item, for an all-zero
// rectangle and for a value that is not finite.
int MruSetViewRect(VzMruList& list, std::u16string_view path, double x1, double y1, double x2, double y2);
// 1 with minimum x, minimum y, maximum x, maximum y in `out`; 0 and all four 0 when the file is not listed
// or has no rectangle.
int MruGetViewRect(const VzMruList& list, std::u16string_view path, double out[4]);
int MruHasImage(const VzMruList& list, std::u16string_view path);
int MruSetImage(VzMruList& list, std::u16string_view path, const void* picture, size_t size);

// Items the recent-files dialog may drop: kind 1 those whose file did not exist, kind 2 those whose
// extension is not enabled. Returns the number removed.
enum class MruRemoveKind { kMissing = 1, kExtNotEnabled = 2 };
size_t MruRemoveItems(VzMruList& list, MruRemoveKind kind);

// Size of the picture buffer of the recent-files dialog.
constexpr size_t kMruPictureBufferBytes = 512'000;
// Unpacks the item's preview into `buffer` of `capacity` bytes; the unpacked size, 0 without a preview or
// when unpacking fails.
size_t MruUnpackPreview(const CItemFile& item, void* buffer, size_t capacity);
