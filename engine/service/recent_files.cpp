/*
 * Keeps a most-recent-first list of files and carries it to and from a small binary file. Items
 * are found by a walk that compares paths, so a path stands in the list once. MruLoad remembers
 * the name of its file and MruSave writes back to that name, so a list with items cannot be saved
 * before a file name is set. Item keys hold positions, which MruRenumber restores after the list
 * changes; MruRemoveItems borrows them for a moment as deletion marks. CItemFile reads and writes
 * the single records, and both directions must agree on field order and widths.
 */
#include "service/recent_files.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>

#include "database/record_io.h"
#include "foundation/compression.h"
#include "foundation/file_times.h"
#include "foundation/path_text.h"
#include "foundation/text_case.h"
#include "foundation/vz_stream.h"

namespace {

VzMruList g_mruList;

constexpr size_t kMaxExtChars = 8;
// Longer than the 8 characters MruEnableFileExt accepts, so a piece added there is compared whole.
constexpr size_t kFilterPieceChars = 10;
constexpr int kZlibLevel = 6;
// Items to drop are marked with this key before they are deleted together.
constexpr uint64_t kRemoveMarker = 102030405;
constexpr char kMagic[] = "VZMRU";
constexpr size_t kMagicChars = 5;
// The five magic characters plus three version digits.
constexpr size_t kHeaderBytes = 8;

uint64_t FileTimeNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // FileTimeFromUnix takes whole seconds and the rest in nanoseconds, so the time is split
    // first.
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - secs);
    return FileTimeFromUnix(secs.count(), nanos.count());
}

// The version that the three characters after the magic give: their decimal value, 0 when they are not
// three digits.
int HeaderVersion(const char (&header)[kHeaderBytes]) {
    const char* first = header + kMagicChars;
    const char* last = header + kHeaderBytes;
    // Checked up front because from_chars alone would take "3xx" as 3 and accept a minus sign.
    // "003" passes and gives 3.
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    int version = 0;
    std::from_chars(first, last, version);
    return version;
}

}  // namespace

VzMruList& EngineMruList() { return g_mruList; }

// ---- items ----

CItemFile::CItemFile(std::u16string_view path) : lastUse(FileTimeNow()), path(path) {}

// The fields come in the order Write puts them: path, last use, preview size, preview bytes, then
// four corners from version 2 on and the flag from version 3 on. The caller owns the returned
// item.
CItemFile* CItemFile::Read(VzStream& s, int version) {
    std::u16string name;
    if (!StreamReadString(s, name, VzMruList::kMaxFileNameChars))
        return nullptr;
    const uint64_t lastUse = GetValue<uint64_t>(s);
    const uint32_t previewBytes = GetValue<uint32_t>(s);
    if (s.error)
        return nullptr;
    // The preview size comes from the file: it must fit in what is left before anything is allocated.
    const std::optional<uint64_t> left = StreamBytesLeft(s);
    if (left && previewBytes > *left) {
        // No read has failed at this point, so the error is set by hand to keep the promise that
        // null comes with a stream in error.
        s.error = true;
        return nullptr;
    }
    std::vector<uint8_t> preview(previewBytes);
    if (!StreamRead(s, preview.data(), preview.size()))
        return nullptr;
    // Version 0 and 1 records have no corners; the zeros then make HasViewRect answer false.
    double corners[4] = {0.0, 0.0, 0.0, 0.0};
    if (version >= 2) {
        for (double& value : corners)
            value = StreamReadDouble(s);
    }
    uint8_t flag = 0;
    if (version >= 3)
        flag = s.ReadByte() != 0 ? 1 : 0;
    if (s.error)
        return nullptr;

    // Created only after the last read has succeeded, so no failure path has an item to free. The
    // constructor stamps the present time, which the stored one must replace.
    auto* item = new CItemFile(name);
    item->lastUse = lastUse;
    item->preview = std::move(preview);
    // Corners may be stored in any order: 10, 5, 2, 8 becomes minimum 2, 5 and maximum 10, 8.
    item->SetViewRect(std::min(corners[0], corners[2]), std::min(corners[1], corners[3]),
                      std::max(corners[0], corners[2]), std::max(corners[1], corners[3]));
    item->flag = flag;
    // Asked once here; MruRemoveItems later tests this stored answer, not the disk.
    item->exists = GetFileTimes(name);
    return item;
}

// Writes the newest layout whatever version the item was read from. A further field needs a higher
// kFileVersion and a version test in Read, or older files would be read out of step.
void CItemFile::Write(VzStream& s) const {
    StreamWriteString(s, path);
    PutValue<uint64_t>(s, lastUse);
    PutValue<uint32_t>(s, static_cast<uint32_t>(preview.size()));
    StreamWrite(s, preview.data(), preview.size());
    for (const double value : viewRect)
        PutValue<double>(s, value);
    PutValue<uint8_t>(s, flag != 0 ? 1 : 0);
}

bool CItemFile::SetImage(const void* picture, size_t size) {
    // The old preview goes first, so every failure below leaves the item without one.
    preview.clear();
    preview.shrink_to_fit();
    if (!picture || size == 0)
        return false;
    // A preview is kept only when it packs into the picture's own size.
    std::vector<uint8_t> packed(size);
    // The output buffer is as large as the picture, which sets the limit: 1000 bytes that pack
    // into 300 leave a 300-byte preview, and a result of zero or less counts as failure.
    const int64_t packedBytes = CompressBuffer(packed.data(), packed.size(), picture, size, kZlibLevel);
    if (packedBytes <= 0)
        return false;
    packed.resize(static_cast<size_t>(packedBytes));
    preview = std::move(packed);
    return true;
}

void CItemFile::SetViewRect(double minX, double minY, double maxX, double maxY) {
    viewRect[0] = minX;
    viewRect[1] = minY;
    viewRect[2] = maxX;
    viewRect[3] = maxY;
}

// Four zeros stand for "no rectangle", which is why MruSetViewRect refuses to store them.
bool CItemFile::HasViewRect() const {
    return std::any_of(std::begin(viewRect), std::end(viewRect), [](double v) { return v != 0.0; });
}

void CItemFile::Touch() { lastUse = FileTimeNow(); }

bool CItemFile::IsFile(std::u16string_view other) const { return PathsEqual(path, other); }

std::u16string CItemFile::GetFileName() const {
    // A backslash anywhere decides the cut, even when a slash follows it. A path ending in the
    // separator gives an empty name.
    size_t cut = path.rfind(u'\\');
    if (cut == std::u16string::npos)
        cut = path.rfind(u'/');
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

// ---- extension filter ----

int MruEnableFileExt(VzMruList& list, const char16_t* ext) {
    if (!ext || !ext[0]) {
        list.extFilter.clear();
        return 1;
    }
    const std::u16string_view e(ext);
    // The 2 covers the ';' and one spare place, so the filter grows to 1022 characters at most.
    // "dxf" added to 1018 characters sums to 1023 and fits; added to 1019 it sums to 1024 and is
    // refused.
    if (e.size() > kMaxExtChars || e.size() + list.extFilter.size() + 2 >= VzMruList::kMaxFilterChars + 1)
        return 0;
    list.extFilter.append(e);
    list.extFilter.push_back(u';');
    return 1;
}

// Walks the pieces between semicolons: "vzd;dxf;" gives "vzd", then "dxf", then ends. An empty
// filter enables nothing.
int MruIsExtEnabled(const VzMruList& list, std::u16string_view ext) {
    std::u16string_view filter(list.extFilter);
    while (!filter.empty()) {
        // Without a closing ';' the find gives npos, and the minimum turns that into the rest of
        // the text.
        const size_t end = std::min(filter.find(u';'), filter.size());
        const std::u16string_view piece = filter.substr(0, std::min(end, kFilterPieceChars));
        if (EqualsNoCase(piece, ext))
            return 1;
        filter.remove_prefix(std::min(end + 1, filter.size()));
    }
    return 0;
}

int MruFileExtEnabled(const VzMruList& list, const CItemFile& item) {
    return MruIsExtEnabled(list, GetFileExtension(item.path));
}

// ---- the list ----

CItemFile* MruFindFile(const VzMruList& list, std::u16string_view path) {
    for (CQyObject* o = list.items.GetFirst(); o; o = o->GetNextItem()) {
        auto* item = static_cast<CItemFile*>(o);
        if (item->IsFile(path))
            return item;
    }
    return nullptr;
}

void MruRenumber(VzMruList& list) {
    // Counts down from the head, so three items get 3, 2, 1. Needed after every change of order or
    // number of items.
    uint64_t number = list.items.Count();
    for (CQyObject* o = list.items.GetFirst(); o; o = o->GetNextItem())
        o->key = number--;
}

CItemFile* MruAddFileItem(VzMruList& list, std::u16string_view path, uint8_t flag) {
    if (path.empty())
        return nullptr;
    CItemFile* item = MruFindFile(list, path);
    // A file already listed keeps its preview and view rectangle; its time, place and flag change.
    if (item) {
        item->Touch();
        list.items.MoveToHead(item);
    } else {
        item = static_cast<CItemFile*>(list.items.Prepend(new CItemFile(path)));
    }
    item->flag = flag;
    MruRenumber(list);
    return item;
}

int MruAddFile(VzMruList& list, std::u16string_view path, uint8_t flag) {
    return MruAddFileItem(list, path, flag) ? 1 : 0;
}

int MruLoad(VzMruList& list, std::u16string_view path) {
    // A longer name is refused rather than cut: the cut name would be another file, later overwritten.
    if (path.size() > VzMruList::kMaxFileNameChars)
        return 0;
    // Cleared before the file is opened: when opening fails the list is empty, yet a later save
    // goes to the new name.
    list.items.Clear();
    list.fileName.assign(path);

    VzStream s;
    if (list.fileName.empty() || !StreamOpenRead(s, list.fileName.c_str()))
        return 0;
    // A file without the magic is read in the oldest layout, after its first eight bytes.
    char header[kHeaderBytes] = {};
    int version = 0;
    if (StreamRead(s, header, sizeof header) && std::memcmp(header, kMagic, kMagicChars) == 0) {
        // "VZMRU003" gives 3. Zero is refused here because the magic was found but its digits are
        // bad; only a file without the magic goes on as version 0.
        version = HeaderVersion(header);
        if (version == 0 || version > VzMruList::kFileVersion)
            return 0;
    }

    const uint16_t count = s.ReadUInt16();
    if (s.error)
        return 0;
    // File order becomes list order, newest first; the stored times are not used for sorting.
    for (uint16_t i = 0; i < count; ++i) {
        CItemFile* item = CItemFile::Read(s, version);
        if (!item)
            return 0;
        // A repeated or empty path is still read in full, so that the stream stands at the next
        // record. Of two equal paths the earlier, more recent one stays.
        if (MruFindFile(list, item->path) || item->path.empty())
            delete item;
        else
            list.items.Append(item);
    }
    MruRenumber(list);
    return 1;
}

int MruSave(const VzMruList& list) {
    if (list.items.IsEmpty())
        return 1;
    // A path longer than a reader accepts would stop every later reading of the file at that item.
    std::vector<const CItemFile*> saved;
    // Collected before writing because the count precedes the records. A path that is left out
    // does not use up one of the 50 places.
    for (CQyObject* o = list.items.GetFirst(); o && saved.size() < VzMruList::kMaxSavedItems;
         o = o->GetNextItem()) {
        const auto* item = static_cast<const CItemFile*>(o);
        if (item->path.size() <= VzMruList::kMaxFileNameChars)
            saved.push_back(item);
    }

    VzStream s;
    if (list.fileName.empty() || !StreamOpenWrite(s, list.fileName.c_str()))
        return 0;
    char header[kHeaderBytes + 1] = {};
    std::memcpy(header, kMagic, kMagicChars);
    header[5] = '0';
    header[6] = '0';
    // One digit holds versions up to 9; a higher one needs the two zeros before it as well.
    header[7] = static_cast<char>('0' + VzMruList::kFileVersion);
    StreamWrite(s, header, kHeaderBytes);
    PutValue<uint16_t>(s, static_cast<uint16_t>(saved.size()));
    for (const CItemFile* item : saved)
        item->Write(s);
    StreamClose(s);
    // Tested after the close, so an error the close leaves in the flag counts too.
    return s.error ? 0 : 1;
}

// ---- view rectangle and preview ----

int MruSetViewRect(VzMruList& list, std::u16string_view path, double x1, double y1, double x2, double y2) {
    CItemFile* item = MruFindFile(list, path);
    if (!item)
        return 0;
    // The corners may be any two opposite ones: (8, 1) and (2, 5) give 2, 1, 8, 5.
    const double r[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    const bool allZero = std::all_of(std::begin(r), std::end(r), [](double v) { return v == 0.0; });
    const bool finite = std::all_of(std::begin(r), std::end(r), [](double v) { return std::isfinite(v); });
    // A refused rectangle leaves the earlier one in place.
    if (allZero || !finite)
        return 0;
    item->SetViewRect(r[0], r[1], r[2], r[3]);
    return 1;
}

int MruGetViewRect(const VzMruList& list, std::u16string_view path, double out[4]) {
    const CItemFile* item = MruFindFile(list, path);
    if (!item || !item->HasViewRect()) {
        std::fill(out, out + 4, 0.0);
        return 0;
    }
    std::copy(std::begin(item->viewRect), std::end(item->viewRect), out);
    return 1;
}

int MruHasImage(const VzMruList& list, std::u16string_view path) {
    const CItemFile* item = MruFindFile(list, path);
    return item && !item->preview.empty() ? 1 : 0;
}

int MruSetImage(VzMruList& list, std::u16string_view path, const void* picture, size_t size) {
    CItemFile* item = MruFindFile(list, path);
    // When the file is listed but the picture does not pack, its earlier preview is lost as well.
    return item && item->SetImage(picture, size) ? 1 : 0;
}

size_t MruRemoveItems(VzMruList& list, MruRemoveKind kind) {
    // Marking and deleting are separate passes, because the walk needs each item alive to reach
    // the next one.
    for (CQyObject* o = list.items.GetFirst(); o; o = o->GetNextItem()) {
        const auto* item = static_cast<const CItemFile*>(o);
        // With an empty filter the extension test fails for each item, so that kind empties the
        // list.
        const bool drop = kind == MruRemoveKind::kMissing ? !item->exists : !MruFileExtEnabled(list, *item);
        if (drop)
            o->key = kRemoveMarker;
    }
    const size_t removed = list.items.RemoveById(kRemoveMarker);
    // Gives the remaining items consecutive positions again after the gaps.
    MruRenumber(list);
    return removed;
}

size_t MruUnpackPreview(const CItemFile& item, void* buffer, size_t capacity) {
    if (item.preview.empty() || !buffer)
        return 0;
    const int64_t size = InflateBuffer(buffer, capacity, item.preview.data(), item.preview.size());
    return size > 0 ? static_cast<size_t>(size) : 0;
}
