#include "dialogs/file_dialogs.h"

#include <cstdio>
#include <memory>

#include "database/qy_dib.h"
#include "foundation/compression.h"
#include "foundation/lang_table.h"
#include "foundation/path_text.h"
#include "foundation/referenced_path.h"
#include "foundation/regular_file.h"
#include "foundation/text_case.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/common_dialogs.h"
#include "platform/shell_dialogs.h"
#include "service/engine_globals.h"
#include "service/plugin_host.h"
#include "service/plugin_records.h"

namespace {

VzFileDialogState g_fileDialogState;

// Characters of an extension that decide whether it is the remembered type of the Open dialog.
constexpr size_t kRememberedExtChars = 7;
// Drawing file versions that can carry a preview.
constexpr int kOldestPreviewVersion = 1;
constexpr int kNewestPreviewVersion = 160;

// The file-type lists, built when nothing has built them yet.
VzFileTypeLists& FileTypes() {
    VzFileTypeLists& lists = EngineFileTypes();
    if (lists.openCount == 0 || lists.saveCount == 0)
        BuildFileFilters();
    return lists;
}

// The chosen file's folder with its separator becomes the folder the engine's file dialogs start in.
void RememberFolderOf(std::u16string_view path) {
    EngineGlobals().lastFolder.assign(CutText(GetFileFolder(path, true), kMaxFolderChars));
}

bool InSaveList(const VzFileTypeLists& lists, std::u16string_view ext) {
    for (size_t i = 0; i < lists.saveCount; ++i)
        if (EqualsNoCase(lists.save[i].extension, ext))
            return true;
    return false;
}

// Closes the file whatever way the reading ends.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The packed preview of a drawing file unpacked into the block: "VZD" and four digits of a version 1..160
// (8 bytes with the terminator), a 32-bit length L, then L bytes of zlib data. 0 for anything else.
size_t LoadDrawingPreview(std::u16string_view path, std::vector<uint8_t>& block) {
    std::unique_ptr<std::FILE, FileCloser> file(OpenRegularFileStream(path));
    if (!file)
        return 0;
    unsigned char head[12];
    if (std::fread(head, 1, sizeof head, file.get()) != sizeof head)
        return 0;
    if (head[0] != 'V' || head[1] != 'Z' || head[2] != 'D')
        return 0;
    int version = 0;
    for (int i = 3; i < 7; ++i) {
        if (head[i] < '0' || head[i] > '9')
            return 0;
        version = version * 10 + (head[i] - '0');
    }
    if (version < kOldestPreviewVersion || version > kNewestPreviewVersion)
        return 0;
    const uint32_t length = static_cast<uint32_t>(head[8]) | (static_cast<uint32_t>(head[9]) << 8) |
                            (static_cast<uint32_t>(head[10]) << 16) | (static_cast<uint32_t>(head[11]) << 24);
    // A negative length marks a preview left out. The writer keeps a preview only when it packs into fewer
    // bytes than it has, so packed data longer than the block can never unpack into it.
    if (static_cast<int32_t>(length) <= 0 || length > block.size())
        return 0;
    std::vector<uint8_t> packed(length);
    if (std::fread(packed.data(), 1, length, file.get()) != length)
        return 0;
    const int64_t size = InflateBuffer(block.data(), block.size(), packed.data(), length);
    return size > 0 ? static_cast<size_t>(size) : 0;
}

}  // namespace

VzFileDialogState& FileDialogState() { return g_fileDialogState; }

size_t LoadFilePreview(std::u16string_view path, std::vector<uint8_t>& block) {
    block.assign(kVzPreviewBlockSize, 0);
    const std::u16string ext = GetFileExtension(path);
    if (EqualsNoCase(ext, kNativeDrawingExt))
        return LoadDrawingPreview(path, block);
    const VzPluginRecord* reader = FindPluginForFile(ext, kVzPluginImport);
    return reader ? reader->GetPreview(path, block.data(), block.size()) : 0;
}

bool FilePreviewPicture(std::u16string_view path, VzBitmap& picture) {
    if (!IsExistingFile(path))
        return false;
    std::vector<uint8_t> block;
    const size_t size = LoadFilePreview(path, block);
    if (size == 0)
        return false;
    CQyDib dib;
    return dib.LoadFromMemory(block.data(), size, true) && picture.FromDib(dib);
}

int ShowPreviewOpenDialog(HWND parent, std::u16string_view filter, std::u16string_view defaultExt,
                          std::u16string& path, int* filterIndex) {
    VzFileDialogRequest request =
        MakeFileDialogRequest(false, filter, defaultExt, EngineGlobals().lastFolder, path);
    request.title.assign(EngineLangTable().Lookup(u"DG_OPENFILE"));
    request.filterIndex = filterIndex && *filterIndex > 0 ? *filterIndex : 1;
    const VzPoint kept = g_fileDialogState.openPosition;
    request.position = kept.x < 0 || kept.y < 0 ? VzPoint{-1, -1} : kept;
    request.preview = [](const std::u16string& selected, VzBitmap& picture) {
        return FilePreviewPicture(selected, picture);
    };
    request.previewLabel.assign(EngineLangTable().Lookup(u"DG_OF_PREVIEW"));
    if (!RunFileDialog(parent, request))
        return 0;
    g_fileDialogState.openPosition = request.position;
    path = request.path;
    RememberFolderOf(path);
    if (filterIndex)
        *filterIndex = request.filterIndex;
    return 1;
}

bool OpenDrawingFileDialog(HWND parent, std::u16string& path) {
    VzFileTypeLists& lists = FileTypes();
    const std::u16string remembered(CutText(EngineGlobals().defaultDrawingExt, kRememberedExtChars));
    std::u16string filter;
    std::u16string defaultExt(kNativeDrawingExt);
    int filterIndex = 1;
    bool found = false;
    for (size_t i = 0; i < lists.openCount; ++i) {
        VzFileType& entry = lists.open[i];
        entry.filterIndex = static_cast<int32_t>(i + 1);
        filter += entry.filter;
        if (!found && EqualsNoCase(CutText(entry.extension, kRememberedExtChars), remembered)) {
            defaultExt = entry.extension;
            filterIndex = entry.filterIndex;
            found = true;
        }
    }
    path.clear();
    if (!ShowPreviewOpenDialog(parent, filter, defaultExt, path, &filterIndex))
        return false;
    for (size_t i = 0; i < lists.openCount; ++i)
        if (lists.open[i].filterIndex == filterIndex) {
            SetEngineDefaultDrawingExt(lists.open[i].extension);
            break;
        }
    return true;
}

bool SaveDrawingFileDialog(HWND parent, std::u16string& path, std::u16string_view fallbackName) {
    VzFileTypeLists& lists = FileTypes();
    const std::u16string start = path.empty() ? std::u16string(fallbackName) : path;
    // The type of the starting name goes first; without a name or a known type, the engine's own.
    size_t first = 0;
    if (!start.empty()) {
        const std::u16string ext = GetFileExtension(start);
        for (size_t i = 0; i < lists.saveCount; ++i)
            if (EqualsNoCase(lists.save[i].extension, ext)) {
                first = i;
                break;
            }
    }
    std::u16string filter = lists.save[first].filter;
    lists.save[first].filterIndex = 1;
    int32_t next = 2;
    for (size_t i = 0; i < lists.saveCount; ++i)
        if (i != first) {
            lists.save[i].filterIndex = next++;
            filter += lists.save[i].filter;
        }

    std::u16string folder = EngineGlobals().lastFolder;
    std::u16string chosen = start;
    int filterIndex = 1;
    if (!ShowSaveFileDialog(parent, EngineLangTable().Lookup(u"DG_SAVEFILE"), filter, u"", folder, chosen,
                            &filterIndex))
        return false;
    RememberFolderOf(chosen);
    // A name without one of the save types' extensions gets the chosen type's.
    if (!InSaveList(lists, GetFileExtension(chosen))) {
        const VzFileType* type = &lists.save[first];
        for (size_t i = 0; i < lists.saveCount; ++i)
            if (lists.save[i].filterIndex == filterIndex)
                type = &lists.save[i];
        chosen += u'.';
        chosen += type->extension;
    }
    path = chosen;
    return true;
}
