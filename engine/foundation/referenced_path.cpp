#include "foundation/referenced_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "foundation/path_text.h"
#include "foundation/text_case.h"
#include "foundation/utf_convert.h"

namespace {

// Whether the operating system's path names a file that is not a folder.
bool IsFileNative(const std::string& native) {
    if (native.empty() || native.find('\0') != std::string::npos)
        return false;
    struct stat st {};
    return ::stat(native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The path with '\' turned into '/'.
std::u16string WithSlashes(std::u16string_view path) {
    std::u16string out(path);
    for (char16_t& c : out)
        if (c == u'\\')
            c = u'/';
    return out;
}

// The folder and a name joined with one '/'.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string out = WithSlashes(folder);
    if (!out.empty() && out.back() != u'/')
        out += u'/';
    out += name;
    return out;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

bool IsExistingFile(std::u16string_view path) { return IsFileNative(ToNativePath(path)); }

bool ResolveReferencedPath(std::u16string_view path, std::u16string_view referringFolder, std::u16string& out) {
    out.clear();
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos)
        return false;

    // 1. As given: a Linux file name may hold a '\' of its own.
    if (IsFileNative(ToUtf8(path))) {
        out.assign(path);
        return true;
    }
    // 2. Written on Windows: '\' is the separator.
    const std::u16string slashed = WithSlashes(path);
    if (IsFileNative(ToUtf8(slashed))) {
        out = slashed;
        return true;
    }
    if (referringFolder.empty())
        return false;

    // 3. The file name in the referring drawing's folder.
    const std::u16string name = GetFileTitle(path, true);
    if (name.empty() || name == u"." || name == u"..")
        return false;
    const std::u16string beside = JoinPath(referringFolder, name);
    if (IsFileNative(ToUtf8(beside))) {
        out = beside;
        return true;
    }

    // 4. The same name in another letter case (a drawing made on a system whose file names ignore case).
    const std::string folderNative = ToNativePath(referringFolder);
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folderNative.empty() ? "." : folderNative.c_str()));
    if (!dir)
        return false;
    // The folder's order is the file system's: of several matches the smallest name is taken, so that the
    // answer does not depend on it.
    std::u16string best;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view entryName(entry->d_name);
        if (!IsValidUtf8(entryName))
            continue;  // a name the engine's text cannot carry back to the system
        const std::u16string candidate = FromUtf8(entryName);
        if (!EqualsNoCase(candidate, name) || (!best.empty() && candidate >= best))
            continue;
        if (IsFileNative(ToUtf8(JoinPath(referringFolder, candidate))))
            best = candidate;
    }
    if (best.empty())
        return false;
    out = JoinPath(referringFolder, best);
    return true;
}
