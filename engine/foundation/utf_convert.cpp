/*
 * Converts text between UTF-16 and UTF-8, cuts it without splitting characters, and turns engine
 * paths into native ones. One sequence decoder serves decoding, validation and name cutting, so
 * they agree on what counts as a sequence. The path functions query the file system, so their
 * result for a path with a backslash can change as files and folders come and go.
 */
#include "foundation/utf_convert.h"

#include <sys/stat.h>

#include <cstdint>

namespace {

// The size of the code point picks the length: 0x20AC takes three bytes, E2 82 AC. Surrogate
// values are not refused, which is how a lone one gets its three-byte form.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one sequence at `i`; returns its length, 0 when the bytes there do not form one.
size_t DecodeOne(std::string_view s, size_t i, uint32_t& cp) {
    // The caller must keep i below the size, since the first byte is read unchecked.
    const auto b0 = static_cast<unsigned char>(s[i]);
    const size_t left = s.size() - i;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // The length test stands first so that s[i + 1] is read only where it exists.
    if ((b0 & 0xE0) == 0xC0 && left >= 2 && IsContinuation(s[i + 1])) {
        // Masking with 0x3F also removes the sign extension of a negative char.
        cp = ((b0 & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
        // Refuses overlong forms: C1 BF would give 0x7F, which belongs in one byte.
        return cp >= 0x80 ? 2 : 0;
    }
    if ((b0 & 0xF0) == 0xE0 && left >= 3 && IsContinuation(s[i + 1]) && IsContinuation(s[i + 2])) {
        cp = ((b0 & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
        return cp >= 0x800 ? 3 : 0;
    }
    if ((b0 & 0xF8) == 0xF0 && left >= 4 && IsContinuation(s[i + 1]) && IsContinuation(s[i + 2]) &&
        IsContinuation(s[i + 3])) {
        cp = ((b0 & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) |
             (s[i + 3] & 0x3Fu);
        // Four bytes can reach past Unicode's end: F4 90 80 80 would give 0x110000.
        return (cp >= 0x10000 && cp <= 0x10FFFF) ? 4 : 0;
    }
    return 0;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (IsSurrogatePairAt(text, i)) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The second half is then stepped
            // over, or it would be written again as a lone surrogate.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::u16string FromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        uint32_t cp = 0;
        const size_t n = DecodeOne(bytes, i, cp);
        if (n == 0) {
            // Moving on by a single byte lets decoding resume at the next good one: E2 41 still
            // yields 'A'.
            ++i;  // a byte that begins no sequence is dropped
            continue;
        }
        i += n;
        if (cp >= 0x10000) {
            // The remaining 20 bits are split in two tens: 0x1F600 leaves 0xF600, which gives D83D
            // and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        uint32_t cp = 0;
        const size_t n = DecodeOne(bytes, i, cp);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

bool IsSurrogatePairAt(std::u16string_view text, size_t i) {
    return i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

size_t SurrogateSafeLength(std::u16string_view text, size_t limit) {
    size_t n = limit < text.size() ? limit : text.size();
    // Only a shortened text loses its last unit; one that fits whole keeps a lone high surrogate
    // at its end.
    if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    return n;
}

std::u16string_view CutText(std::u16string_view text, size_t limit) {
    return text.substr(0, SurrogateSafeLength(text, limit));
}

std::u16string_view UpToTerminator(std::u16string_view text) {
    const size_t end = text.find(u'\0');
    return end == std::u16string_view::npos ? text : text.substr(0, end);
}

std::u16string_view CutCText(std::u16string_view text, size_t limit) {
    // The terminator is applied first, so units behind it cannot make the text count as shortened.
    return CutText(UpToTerminator(text), limit);
}

namespace {

// The path with every '\' turned into '/'.
std::string WithSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

bool Exists(const std::string& native) {
    struct stat st {};
    // A zero inside the name would make the system test a shorter path, so such a name counts as
    // absent. Because lstat does not follow links, a link whose target is gone still counts as
    // existing.
    return !native.empty() && native.find('\0') == std::string::npos && ::lstat(native.c_str(), &st) == 0;
}

// Whether the folder of the path (the current one for a bare name) exists.
bool FolderExists(const std::string& native) {
    const size_t slash = native.rfind('/');
    if (slash == std::string::npos)
        return true;
    // For a file directly under the root the part before the slash is empty, so the root is named
    // explicitly.
    const std::string folder = slash == 0 ? std::string("/") : native.substr(0, slash);
    struct stat st {};
    // Unlike the test above, stat follows links, so a link to a folder passes.
    return folder.find('\0') == std::string::npos && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string ToNativePath(std::u16string_view path) {
    std::string given = ToUtf8(path);
    if (given.find('\\') == std::string::npos || Exists(given))
        return given;
    return WithSlashes(std::move(given));
}

std::string ToNativeWritePath(std::u16string_view path) {
    std::string given = ToUtf8(path);
    // A name without '/' is kept, since its folder is the current one. "a\b/c" becomes "a/b/c"
    // only when neither that name nor a folder "a\b" exists.
    if (given.find('\\') == std::string::npos || Exists(given) || FolderExists(given))
        return given;
    return WithSlashes(std::move(given));
}

std::string Utf8NamePart(std::string_view bytes, size_t limit) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        uint32_t cp = 0;
        const size_t n = DecodeOne(bytes, i, cp);
        // Two halves of a pair written apart would come back as one four-byte character: not kept apart.
        const bool surrogate = n == 3 && cp >= 0xD800 && cp <= 0xDFFF;
        if (n == 0 || surrogate) {
            if (out.size() + 1 > limit)
                break;
            out.push_back('_');
            // A bad byte costs one '_' each, a surrogate's three bytes one '_' together.
            i += n == 0 ? 1 : n;
            continue;
        }
        // Stopping here, rather than trying shorter characters further on, keeps the result a
        // prefix: with limit 4, two letters and a three-byte character give just the letters.
        if (out.size() + n > limit)
            break;
        out.append(bytes.substr(i, n));
        i += n;
    }
    return out;
}
