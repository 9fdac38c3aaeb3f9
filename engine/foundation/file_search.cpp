/*
 * Finds a support file by trying folders in a fixed order and stopping at the first hit. The name
 * is turned into a native path and tested whole; after that only its last part is joined to the
 * current folder, the program's folder, the extra folder, the program's sub-folders and the PATH
 * entries in turn. A hit goes through one helper, which hands back the path in UTF-16 together
 * with the code of the step that succeeded. Nothing is remembered between calls.
 */
#include "foundation/file_search.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/utf_convert.h"

namespace fs = std::filesystem;

namespace {

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // The error-code form does not throw, so a path that cannot be examined counts as absent and
    // the search goes on.
    return !path.empty() && fs::exists(fs::path(path), ec);
}

// The sub-folders of `folder`, sorted by name so that the search is the same on every run.
std::vector<std::string> SubFolders(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec), end;
    // A folder that cannot be opened sets ec and skips the loop; an error while advancing ends it
    // with the names gathered so far.
    for (; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so that one entry of unreadable type is left out without ending the
        // listing.
        std::error_code typeError;
        if (it->is_directory(typeError))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int Found(int result, const std::string& path, std::u16string* out) {
    if (out)
        *out = FromUtf8(path);
    return result;
}

}  // namespace

std::u16string ProgramFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return FromUtf8(program.parent_path().string());
}

int FindFileOnSearchPath(std::u16string_view name, std::u16string* out, std::u16string_view extraFolder) {
    return FindFileOnSearchPath(name, out, extraFolder, ProgramFolder());
}

int FindFileOnSearchPath(std::u16string_view name, std::u16string* out, std::u16string_view extraFolder,
                         std::u16string_view programFolder) {
    if (out)
        out->clear();
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos)
        return kFileNotFound;

    const std::string given = ToNativePath(name);
    if (Exists(given))
        return Found(kFoundAsGiven, given, out);

    const size_t slash = given.rfind('/');
    const std::string bare = slash == std::string::npos ? given : given.substr(slash + 1);
    if (bare.empty())
        return kFileNotFound;

    auto tryIn = [&](const std::string& folder, int result) {
        const std::string path = JoinPath(folder, bare);
        // With an empty folder the joined path is just the bare name, which would be looked up in
        // the current folder; the test prevents that, also for empty PATH entries.
        return !folder.empty() && Exists(path) ? Found(result, path, out) : kFileNotFound;
    };

    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    if (!ec)
        if (int r = tryIn(current.string(), kFoundInCurrentFolder); r != kFileNotFound)
            return r;

    const std::string program = ToNativePath(programFolder);
    if (int r = tryIn(program, kFoundInProgramFolder); r != kFileNotFound)
        return r;

    if (int r = tryIn(ToNativePath(extraFolder), kFoundInExtraFolder); r != kFileNotFound)
        return r;

    if (!program.empty())
        for (const std::string& sub : SubFolders(program))
            if (int r = tryIn(JoinPath(program, sub), kFoundInProgramSubFolder); r != kFileNotFound)
                return r;

    if (const char* pathVariable = std::getenv("PATH")) {
        std::string_view rest(pathVariable);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string folder(rest.substr(0, colon));
            // The last entry has no colon after it: substr(0, npos) has taken all of it, and the
            // empty rest ends the loop.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            if (int r = tryIn(folder, kFoundOnPath); r != kFileNotFound)
                return r;
        }
    }
    return kFileNotFound;
}
