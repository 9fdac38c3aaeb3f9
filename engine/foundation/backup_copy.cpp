/*
 * Copies a file to a neighbour with the extension bak, reading it in chunks into a writer whose
 * file takes effect only through the final Commit.
 */
#include "foundation/backup_copy.h"
#include "foundation/regular_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "foundation/safe_file.h"
#include "foundation/utf_convert.h"

namespace {

constexpr size_t kCopyChunk = 64 * 1024;

}  // namespace

std::u16string BackupCopyName(std::u16string_view fileName) {
    const size_t slash = fileName.find_last_of(u"/\\");
    const size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
    const size_t dot = fileName.rfind(u'.');
    std::u16string copy(fileName);
    // The last dot may lie in a folder ("a.b/plan") or start the name (".cfg"); both then keep
    // their full text and become "a.b/plan.bak" and ".cfg.bak".
    if (dot != std::u16string_view::npos && dot > nameStart)
        copy.resize(dot);
    copy += u".bak";
    return copy;
}

bool MakeBackupCopy(std::u16string_view fileName) {
    if (fileName.empty() || fileName.find(u'\0') != std::u16string_view::npos)
        return false;
    // The copy goes beside the file found, whichever way its name was taken ('\' as given or as '/').
    const std::string native = ToNativePath(fileName);
    std::FILE* in = OpenRegularFileStreamNative(native);
    if (!in)
        return false;

    SafeFileWriter writer;
    bool ok = writer.OpenNative(ToUtf8(BackupCopyName(FromUtf8(native))));
    std::string buffer(kCopyChunk, '\0');
    while (ok) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        if (got > 0)
            ok = writer.Write(buffer.data(), got);
        // A short read means the end or an error, and ferror tells which. A file of exactly 64 KiB
        // needs a second read, which gives 0 bytes.
        if (got < buffer.size()) {
            ok = ok && !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    if (!ok)
        return false;  // the writer discards its file
    return writer.Commit();
}
