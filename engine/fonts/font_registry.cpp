#include "fonts/font_registry.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "fonts/font_face_cache.h"
#include "fonts/system_fonts.h"
#include "foundation/path_text.h"
#include "foundation/text_case.h"
#include "foundation/utf_convert.h"

namespace {

// Made on first use and freed by FreeFontRegistry. A plain pointer: a registry still alive at exit is left
// alone rather than destroyed after the objects its fonts report to.
VzFontRegistry* g_engineFonts = nullptr;

// The folder and the file name joined with one '/'.
std::u16string JoinFolder(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (!path.empty() && !IsPathSeparator(path.back()))
        path.push_back(u'/');
    path.append(name);
    return path;
}

VzAvaFont* AppendRecord(VzFontRegistry& reg, uint8_t kind, std::u16string_view name, std::u16string_view fileName,
                        int32_t size) {
    auto* record = new VzAvaFont(++reg.recordCounter, kind, name, fileName, size);
    reg.available.Append(record);
    return record;
}

int32_t LowSize(uintmax_t size) { return static_cast<int32_t>(static_cast<uint32_t>(size & 0xFFFFFFFFu)); }

// How plainly a face shows its family: 0 for the regular face ("Regular", "Book", "Normal", "Roman"), 1 for
// another upright face of about normal weight (light, medium ...), 2 for a heavier, slanted or narrower
// one. A family's record takes its plainest face, whatever order the configuration lists the faces in.
int FacePlainness(const SystemFontFace& face) {
    if (face.bold || face.italic)
        return 2;
    for (std::u16string_view regular : {u"Regular", u"Book", u"Normal", u"Roman"})
        if (EqualsNoCase(face.style, regular))
            return 0;
    const std::u16string style = ToLowerText(face.style);
    for (std::u16string_view marked : {u"bold", u"demi", u"semi", u"black", u"heavy", u"oblique", u"italic",
                                       u"condensed", u"narrow"})
        if (style.find(marked) != std::u16string::npos)
            return 2;
    return 1;
}

}  // namespace

// ---- records ----

VzAvaFont::VzAvaFont(uint64_t number, uint8_t kind, std::u16string_view name, std::u16string_view fileName,
                     int32_t fileSize)
    : CQyObject(number, 0, kQyTagAvaFont), kind(kind), name(name), fileName(fileName), fileSize(fileSize) {}

VzAvaFont::~VzAvaFont() = default;

bool VzAvaFont::IsAvaFont(const void* handle) {
    // Every engine object registered as VzLiveKind::Other is a CQyObject, so its tag can be read.
    return LiveObjects().IsLive(handle, VzLiveKind::Other) &&
           static_cast<const CQyObject*>(handle)->tag == kQyTagAvaFont;
}

VzRepFont::VzRepFont(std::u16string_view fontName, std::u16string_view replacement)
    : fontName(fontName), replacement(replacement) {}

VzRepFont::~VzRepFont() = default;

// ---- the registry ----

VzFontRegistry::VzFontRegistry() = default;

VzFontRegistry::~VzFontRegistry() = default;

void VzFontRegistry::Reset() {
    for (auto& slot : loaded.fonts)
        slot.reset();
    loaded.count = 0;
    defaultFace = nullptr;
    available.Clear();
    recordCounter = 0;
    replacements.Clear();
    fontMapFile.clear();
}

VzFontRegistry& EngineFonts() {
    if (!g_engineFonts)
        g_engineFonts = new VzFontRegistry();
    return *g_engineFonts;
}

void InitFontRegistry() { EngineFonts().Reset(); }

void FreeFontRegistry() {
    delete g_engineFonts;
    g_engineFonts = nullptr;
}

// ---- available fonts ----

std::u16string NormalizeFaceName(std::u16string_view face) {
    const size_t blank = face.find(u' ');
    if (blank == std::u16string_view::npos)
        return std::u16string(face);
    std::u16string text(face);
    for (std::u16string_view word : {std::u16string_view(u"Extra Bold"), std::u16string_view(u"Bold"),
                                     std::u16string_view(u"Italic")}) {
        const size_t at = text.find(word, blank + 1);
        if (at != std::u16string::npos)
            text.replace(at, word.size(), word.size(), u' ');
    }
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u' ' && (i + 1 == text.size() || text[i + 1] == u' '))
            continue;
        out.push_back(text[i]);
    }
    return out;
}

VzAvaFont* AddTrueTypeFaces(VzFontRegistry& reg, std::u16string_view valueName, std::u16string_view fileName,
                            int32_t fileSize, std::u16string_view path, int faceIndex) {
    // A value name of the system's list ends with the format in brackets.
    std::u16string_view names = valueName.substr(0, valueName.find(u"(TrueType)"));
    while (!names.empty() && names.back() == u' ')
        names.remove_suffix(1);
    VzAvaFont* last = nullptr;
    while (true) {
        const size_t join = names.find(u" & ");
        const std::u16string face = NormalizeFaceName(names.substr(0, join));
        if (!face.empty() && !FindAvailableFont(reg, face, kFindTrueType)) {
            last = AppendRecord(reg, kAvaFontTrueType, face, fileName, fileSize);
            last->path.assign(path);
            last->faceIndex = faceIndex;
        }
        if (join == std::u16string_view::npos)
            break;
        names.remove_prefix(join + 3);
    }
    return last;
}

int ScanVectorFonts(VzFontRegistry& reg) {
    reg.available.Clear();
    reg.defaultFace = nullptr;
    reg.recordCounter = 0;

    // Vector font files of the font folder, in name order.
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!reg.fontFolder.empty()) {
        for (std::filesystem::directory_iterator it(ToNativePath(reg.fontFolder), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_regular_file(ec) && GetFileExtension(FromUtf8(it->path().filename().string())) == u"vzf")
                files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::u16string fileName = FromUtf8(file.filename().string());
        const std::u16string path = FromUtf8(file.string());
        std::u16string name;
        if (!ReadFontFileName(path, name))
            name = GetFileTitle(fileName, false);
        AppendRecord(reg, kAvaFontVector, name, fileName, LowSize(std::filesystem::file_size(file, ec)));
    }

    // The system's faces, one record per family (the regular face's file). The configuration may now
    // answer names otherwise than it did before.
    ForgetSystemFaceMatches();
    std::vector<SystemFontFace> faces = ListSystemFonts();
    std::stable_sort(faces.begin(), faces.end(), [](const SystemFontFace& a, const SystemFontFace& b) {
        return FacePlainness(a) < FacePlainness(b);
    });
    for (const SystemFontFace& face : faces) {
        const std::u16string path = FromUtf8(face.path);
        const std::u16string fileName = ToLowerText(GetFileTitle(path, true));
        const std::u16string ext = GetFileExtension(fileName);
        if (fileName.size() < 5 || (ext != u"ttf" && ext != u"ttc" && ext != u"otf"))
            continue;
        VzAvaFont* added = AddTrueTypeFaces(reg, face.family, fileName,
                                            LowSize(std::filesystem::file_size(face.path, ec)), path, face.index);
        if (added && (EqualsNoCase(added->name, u"Arial") || !reg.defaultFace))
            reg.defaultFace = added;
    }
    // Without an installed Arial, the face the system configuration puts in its place.
    if (reg.defaultFace && !EqualsNoCase(reg.defaultFace->name, u"Arial")) {
        SystemFontFace arial;
        if (FindSystemFace(u"Arial", false, false, arial)) {
            if (VzAvaFont* stand = FindAvailableFont(reg, arial.family, kFindTrueType))
                reg.defaultFace = stand;
        }
    }
    return static_cast<int>(reg.available.Count());
}

VzAvaFont* FindAvailableFont(const VzFontRegistry& reg, std::u16string_view name, int kind) {
    const std::u16string ext = GetFileExtension(name);
    if (ext.empty()) {
        for (CQyObject* item = reg.available.GetFirst(); item; item = item->GetNextItem()) {
            auto* record = static_cast<VzAvaFont*>(item);
            const bool kindFits = kind == kFindAnyFont || (kind == kFindTrueType && record->kind == kAvaFontTrueType) ||
                                  (kind == kFindVector && record->kind == kAvaFontVector);
            if (kindFits && EqualsNoCase(record->name, name))
                return record;
        }
        return nullptr;
    }
    std::u16string wanted = GetFileTitle(name, false);
    if (ext == u"shx" || ext == u"shp")
        wanted += u".vzf";
    else if (ext == u"ttf" || ext == u"ttc")
        wanted += u"." + ext;
    // File names are compared without case: the system faces' names are kept in lower case.
    for (CQyObject* item = reg.available.GetFirst(); item; item = item->GetNextItem()) {
        auto* record = static_cast<VzAvaFont*>(item);
        if (EqualsNoCase(record->fileName, wanted))
            return record;
    }
    return nullptr;
}

int OpenFontByName(const VzFontRegistry& reg, CQyFont& font, std::u16string_view name, bool windowsFont) {
    if (!windowsFont) {
        for (int i = 0; i < reg.loaded.count; ++i) {
            if (EqualsNoCase(reg.loaded.fonts[i]->name, name) && font.CopyFrom(*reg.loaded.fonts[i]))
                return kFontOpened;
        }
    }
    const VzAvaFont* record = FindAvailableFont(reg, name, windowsFont ? kFindTrueType : kFindVector);
    if (!record)
        record = FindAvailableFont(reg, name, windowsFont ? kFindVector : kFindTrueType);
    if (record) {
        if (record->kind == kAvaFontTrueType) {
            // A bold or italic face is looked up by family; the listed file holds the regular one.
            const std::u16string_view file = font.bold || font.italic ? std::u16string_view() : record->path;
            if (font.OpenTT(record->name, file))
                return kFontOpened;
        } else if (font.Open(JoinFolder(reg.fontFolder, record->fileName), false)) {
            return kFontOpened;
        }
    }
    if (windowsFont) {
        // A face that is not installed under its name ("Arial", "Tahoma" ...) opens the face the system
        // configuration puts in its place.
        if (font.OpenTT(name, {}))
            return kFontDefaultFace;
        if (reg.defaultFace && font.OpenTT(reg.defaultFace->name, reg.defaultFace->path))
            return kFontDefaultFace;
    }
    if (reg.loaded.count > 0)
        font.CopyFrom(*reg.loaded.fonts[0]);
    else
        font.Close();
    return kFontFallback;
}

const VzAvaFont* GetFirstAvailableFont(const VzFontRegistry& reg) {
    return static_cast<const VzAvaFont*>(reg.available.GetFirst());
}

const VzAvaFont* GetNextAvailableFont(const VzFontRegistry& reg, const VzAvaFont* record) {
    if (!record || !reg.available.Contains(record))
        return nullptr;
    return static_cast<const VzAvaFont*>(record->GetNextItem());
}

// ---- loaded fonts ----

namespace {

// The slot for a font of this name: the one already named so, else the next free one (slot 0 with
// `replaceFirst`). -1 when the table is full: slot 0 holds the fallback font and is not given up.
int ChooseSlot(const VzFontRegistry& reg, std::u16string_view name, bool replaceFirst) {
    for (int i = 0; i < reg.loaded.count; ++i) {
        if (reg.loaded.fonts[i]->name == name)
            return i;
    }
    if (replaceFirst)
        return 0;
    return reg.loaded.count < kLoadedFontSlots ? reg.loaded.count : -1;
}

// Opens the font aside with `open` and, when it opened, moves it into its slot.
template <class OpenFn>
CQyFont* AddLoadedFont(VzFontRegistry& reg, std::u16string_view name, bool replaceFirst, OpenFn open) {
    const int slot = ChooseSlot(reg, name, replaceFirst);
    if (slot < 0)
        return nullptr;
    CQyFont fresh;
    if (!open(fresh))
        return nullptr;
    fresh.SetName(name);
    // The slot's font object stays the same, so a host's handle to it stays valid.
    if (!reg.loaded.fonts[slot])
        reg.loaded.fonts[slot] = std::make_unique<CQyFont>();
    CQyFont& target = *reg.loaded.fonts[slot];
    target.TakeFrom(fresh);
    if (slot >= reg.loaded.count)
        reg.loaded.count = slot + 1;
    return &target;
}

}  // namespace

CQyFont* AddFontFromMemory(VzFontRegistry& reg, std::u16string_view name, const void* data, size_t size) {
    return AddLoadedFont(reg, name, false, [&](CQyFont& f) { return f.OpenMem(data, size); });
}

CQyFont* AddFontFromFile(VzFontRegistry& reg, std::u16string_view name, std::u16string_view path) {
    return AddLoadedFont(reg, name, false, [&](CQyFont& f) { return f.Open(path, true); });
}

std::u16string BuiltinFontFile(int resourceId) {
    switch (resourceId) {
    case kBuiltinFontSimplex:
        return u"simplex.vzf";
    case kBuiltinFontComplex:
        return u"complex.vzf";
    case kBuiltinFontMonotxt:
        return u"monotxt.vzf";
    default:
        return {};
    }
}

CQyFont* AddFontFromResource(VzFontRegistry& reg, std::u16string_view name, std::u16string_view resourceFolder,
                             int resourceId, bool replaceFirst) {
    const std::u16string file = BuiltinFontFile(resourceId);
    if (file.empty())
        return nullptr;
    const std::u16string path = JoinFolder(resourceFolder, file);
    return AddLoadedFont(reg, name, replaceFirst, [&](CQyFont& f) { return f.Open(path, true); });
}

int LoadBuiltinFonts(VzFontRegistry& reg, std::u16string_view folder) {
    int loaded = 0;
    loaded += AddFontFromResource(reg, u"simplex", folder, kBuiltinFontSimplex, true) ? 1 : 0;
    loaded += AddFontFromResource(reg, u"complex", folder, kBuiltinFontComplex, false) ? 1 : 0;
    loaded += AddFontFromResource(reg, u"monotxt", folder, kBuiltinFontMonotxt, false) ? 1 : 0;
    return loaded;
}

CQyFont* GetLoadedFont(const VzFontRegistry& reg, int index) {
    if (index < 0)
        index = reg.loaded.count - 1;
    if (index < 0 || index >= reg.loaded.count)
        return nullptr;
    return reg.loaded.fonts[index].get();
}

CQyFont* FindLoadedFont(const VzFontRegistry& reg, std::u16string_view name) {
    for (int i = 0; i < reg.loaded.count; ++i) {
        if (reg.loaded.fonts[i]->name == name)
            return reg.loaded.fonts[i].get();
    }
    return nullptr;
}
