/*
 * Answers the folder questions of the attach step and of saving: where the engine's code lies,
 * where the user's settings belong, and whether a folder can be used, written to or made. Paths
 * arrive as UTF-16 and are turned into native text before the system calls. MakeFolders alone
 * changes the disk; the others only look.
 */
#include "service/engine_folders.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "foundation/file_search.h"
#include "foundation/path_text.h"
#include "foundation/utf_convert.h"

namespace {

// The name of the last part of a path, trailing separators ignored.
std::u16string_view LastName(std::u16string_view path) {
    // Stopping at one character keeps "/" from becoming empty; "/a/.b//" is cut to "/a/.b" and
    // gives ".b".
    while (path.size() > 1 && IsPathSeparator(path.back()))
        path.remove_suffix(1);
    const size_t cut = path.find_last_of(u"/\\");
    return cut == std::u16string_view::npos ? path : path.substr(cut + 1);
}

bool IsFolderNative(const std::string& native) {
    struct stat st {};
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Any address inside the engine's code, for the loader to name the file that holds it.
void EngineCodeAnchor() {}

}  // namespace

bool IsUsableFolder(std::u16string_view path) {
    if (path.empty() || !IsFolderNative(ToNativePath(path)))
        return false;
    const std::u16string_view name = LastName(path);
    // "." and ".." are not hidden names: the length test lets the first through, the comparison
    // the second.
    return !(name.size() > 1 && name[0] == u'.' && name != u"..");
}

bool IsWritableFolder(std::u16string_view path) {
    const std::string native = ToNativePath(path);
    // Adding an entry to a folder takes search permission as well as write permission.
    return IsFolderNative(native) && ::access(native.c_str(), W_OK | X_OK) == 0;
}

std::u16string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Testing the first character rejects an empty value along with a relative one; both fall
    // through to HOME.
    if (xdg && xdg[0] == '/')
        return JoinPath(FromUtf8(xdg), u"vizenta");
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return JoinPath(JoinPath(FromUtf8(home), u".config"), u"vizenta");
    return {};
}

bool CanHoldFolder(std::u16string_view path) {
    std::string native = ToNativePath(path);
    if (native.empty() || native[0] != '/')
        return false;
    struct stat st {};
    // The hidden-name rule covers only the folder itself; the parents tried below may be hidden,
    // as ".config" is.
    if (::stat(native.c_str(), &st) == 0)
        return IsUsableFolder(path) && IsWritableFolder(path);
    // Up to the nearest part of the path that exists.
    while (native.size() > 1) {
        const size_t cut = native.find_last_of('/');
        // With "/home/u/.config/vizenta" and no ".config", the walk tries "/home/u/.config", then
        // decides by "/home/u". A cut at 0 leaves "/", which ends the loop.
        native.resize(cut == 0 ? 1 : cut);
        if (::stat(native.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) && ::access(native.c_str(), W_OK | X_OK) == 0;
    }
    return false;
}

bool MakeFolders(std::u16string_view path) {
    const std::string native = ToNativePath(path);
    if (native.empty())
        return false;
    // Starting at 1 skips a leading separator: "/a/b" makes "/a" at position 2 and "/a/b" at 4,
    // the end of the text.
    for (size_t pos = 1; pos <= native.size(); ++pos) {
        if (pos != native.size() && native[pos] != '/')
            continue;
        const std::string part = native.substr(0, pos);
        // Parents that exist already are no failure, but a plain file gives EEXIST too, hence the
        // folder check at the end.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return IsFolderNative(native);
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (!path.empty() && !IsPathSeparator(path.back()))
        path.push_back(u'/');
    path.append(name);
    return path;
}

std::u16string EngineModuleFile() {
    Dl_info info{};
    // The loader names the main program with an empty text: the process's own file then.
    if (::dladdr(reinterpret_cast<void*>(&EngineCodeAnchor), &info) == 0 || !info.dli_fname ||
        info.dli_fname[0] == '\0') {
        // With the error code passed in, an unreadable link gives an empty result instead of an
        // exception.
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::u16string() : FromUtf8(program.string());
    }
    std::string file = info.dli_fname;
    // A program started by a relative path is named relative to the current folder.
    if (!file.empty() && file[0] != '/') {
        char* resolved = ::realpath(file.c_str(), nullptr);
        if (!resolved)
            return {};
        // realpath allocated this text, so it is copied before being freed.
        file = resolved;
        std::free(resolved);
    }
    return FromUtf8(file);
}

std::u16string EngineModuleFolder() {
    const std::u16string file = EngineModuleFile();
    return file.empty() ? std::u16string() : GetFileFolder(file, false);
}
