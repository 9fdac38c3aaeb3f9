/*
 * Takes paths apart, joins and compares them purely as text; the file system is never consulted,
 * so a result need not exist. The functions that cut a path find the place with LastSeparator,
 * which relies on IsPathSeparator to treat both slashes alike. MakeAbsolutePath builds on
 * GetParentFolder and JoinAtSeparator to resolve a leading "." or "..".
 */
#include "foundation/path_text.h"

#include "foundation/text_case.h"

namespace {

constexpr size_t npos = std::u16string_view::npos;

size_t LastSeparator(std::u16string_view path) {
    // The counter stays one above the index examined, so the unsigned loop can end at 0; an empty
    // path falls through to npos.
    for (size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1]))
            return i - 1;
    return npos;
}

// Index where the file name begins (0 for a path without separator).
size_t NameStart(std::u16string_view path) {
    const size_t sep = LastSeparator(path);
    return sep == npos ? 0 : sep + 1;
}

// `head` followed by `rest`, which begins with a separator; a separator ending `head` is not doubled.
std::u16string JoinAtSeparator(std::u16string_view head, std::u16string_view rest) {
    std::u16string out(head);
    // "C:/" with "/a" gives "C:/a", as does "C:" with "/a". An empty rest leaves the head as it
    // is, including its final separator.
    if (!out.empty() && IsPathSeparator(out.back()) && !rest.empty())
        rest.remove_prefix(1);
    out += rest;
    return out;
}

}  // namespace

bool IsPathSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

bool PathsEqual(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t ca = ToLowerChar(a[i]);
        const char16_t cb = ToLowerChar(b[i]);
        if (ca != cb && !(IsPathSeparator(ca) && IsPathSeparator(cb)))
            return false;
    }
    return true;
}

bool GetParentFolder(std::u16string_view path, std::u16string& out) {
    std::u16string_view work = path;
    if (work.size() > 1) {
        // Without this, the last separator of "C:/a/b/" would be the trailing one and the result
        // would be "C:/a/b", the folder itself.
        if (IsPathSeparator(work.back()))
            work.remove_suffix(1);
        const size_t sep = LastSeparator(work);
        if (sep != npos) {
            out.assign(work.substr(0, sep));
            return true;
        }
    }
    out.assign(path);
    return false;
}

std::u16string GetFileFolder(std::u16string_view path, bool keepSeparator) {
    if (path.size() < 2)
        return {};
    const size_t sep = LastSeparator(path);
    if (sep == npos)
        return {};
    return std::u16string(path.substr(0, keepSeparator ? sep + 1 : sep));
}

std::u16string GetFileTitle(std::u16string_view path, bool withExtension) {
    const size_t sep = LastSeparator(path);
    std::u16string_view name = sep == npos ? path : path.substr(sep + 1);
    if (!withExtension) {
        const size_t point = name.rfind(u'.');
        // Without a folder part only a short extension counts, so that "data.backup" is not cut.
        const bool cut = point != npos && (sep != npos || point + 5 >= name.size());
        if (cut)
            name = name.substr(0, point);
    }
    return std::u16string(name);
}

std::u16string GetFileExtension(std::u16string_view path) {
    if (path.size() <= 2)
        return {};
    const std::u16string_view name = path.substr(NameStart(path));
    const size_t point = name.rfind(u'.');
    if (point == npos)
        return {};
    // For a name ending in a point, point + 1 equals the size, which substr accepts, giving an
    // empty extension.
    return ToLowerText(name.substr(point + 1, 5));
}

bool ReplaceFileExtension(std::u16string& path, size_t capacity, std::u16string_view extension) {
    if (path.size() <= 2)
        return false;
    // Points of the file name, after the path's first character.
    const size_t first = NameStart(path) > 1 ? NameStart(path) : 1;
    // The path is changed only once a result fits. With "bak" and a capacity of 8, "plan.old.vzd"
    // would need 9 + 3 at its last point, so the next one is tried: 5 + 3 fits and gives
    // "plan.bak".
    for (size_t i = path.size(); i > first; --i) {
        if (path[i - 1] != u'.')
            continue;
        if (i + extension.size() <= capacity) {
            path.resize(i);
            path += extension;
            return true;
        }
    }
    return false;
}

bool MakeAbsolutePath(std::u16string_view path, std::u16string_view base, std::u16string& out) {
    if (path.empty())
        return false;
    if (path[0] == u'.') {
        // The size test comes first so that path[1] exists, here and in the ".." case below. What
        // is passed on as the rest is empty or begins with a separator, as JoinAtSeparator
        // expects.
        if (path.size() == 1 || IsPathSeparator(path[1])) {
            out = JoinAtSeparator(base, path.substr(1));
            return true;
        }
        if (path[1] == u'.' && (path.size() == 2 || IsPathSeparator(path[2]))) {
            std::u16string parent;
            // "../x" against "C:/a/b" takes the parent "C:/a" and gives "C:/a/x".
            if (!GetParentFolder(base, parent))
                return false;
            out = JoinAtSeparator(parent, path.substr(2));
            return true;
        }
        return false;
    }
    // This includes relative paths such as "sub/plan.vzd", which are returned without the base.
    if (LastSeparator(path) != npos) {
        out.assign(path);
        return true;
    }
    out.assign(base);
    if (!out.empty() && !IsPathSeparator(out.back()))
        out += u'/';
    out += path;
    return true;
}

std::u16string ShortenPath(std::u16string_view path, size_t maxLength) {
    if (path.size() <= maxLength)
        return std::u16string(path);
    const size_t nameSep = LastSeparator(path);
    if (nameSep == npos)
        return std::u16string(path);
    const std::u16string_view name = path.substr(nameSep + 1);
    constexpr std::u16string_view kEllipsis = u"/.../";

    // Heads end before a separator past the fourth character and leave out at least one folder.
    size_t shortest = npos;
    // Starting at nameSep passes over the separator before the name itself. Heads get shorter as i
    // falls, so the first that fits is the longest. For "C:/Program Files/Suite/Data/plan.vzd" and
    // 30, head 22 needs 22 + 5 + 8 = 35, and head 16 needs 29 and is taken.
    for (size_t i = nameSep; i > 4; --i) {
        if (!IsPathSeparator(path[i - 1]))
            continue;
        const size_t head = i - 1;
        // Recorded before the length test, so the shortest head remains when none fits.
        shortest = head;
        if (head + kEllipsis.size() + name.size() <= maxLength)
            break;
    }
    if (shortest == npos)
        return std::u16string(path);
    std::u16string out(path.substr(0, shortest));
    out += kEllipsis;
    out += name;
    return out;
}
