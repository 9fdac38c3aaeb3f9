#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Taking file paths apart and putting them together. The engine writes paths with '/', but paths that come
// from drawings or settings made on Windows use '\'; both count as separators everywhere here.

// True for '/' and '\'.
bool IsPathSeparator(char16_t c);

// True when both paths have the same length and are equal without regard to case, a separator matching
// either separator ("C:/A/b.vzd" equals "c:\a\B.VZD").
bool PathsEqual(std::u16string_view a, std::u16string_view b);

// The folder that holds `path`: one trailing separator is dropped, then the text before the last separator
// is the parent ("C:\a\b\" gives "C:\a", "C:\a" gives "C:", "/home" gives the empty head of the root, just
// as "C:" is the head of "C:\"). False, with `out` set to the path unchanged, for a path of 0 or 1 character
// or one without a separator.
bool GetParentFolder(std::u16string_view path, std::u16string& out);

// The text before the last separator, with the separator when `keepSeparator` is set; empty for a path of
// fewer than 2 characters or without a separator.
std::u16string GetFileFolder(std::u16string_view path, bool keepSeparator);

// The file name: the text after the last separator, or the whole path when it has none. Without
// `withExtension` the extension is removed: after a separator from the name's last '.', in a path without
// separator only a point among the last five characters counts ("data.backup" stays whole).
std::u16string GetFileTitle(std::u16string_view path, bool withExtension);

// The extension of the file name in lower case: the text after the name's last '.', at most 5 characters
// of it. Empty when the path has 2 characters or fewer or its file name has no point.
std::u16string GetFileExtension(std::u16string_view path);

// Replaces the extension of the file name in `path` by `extension` (given without its dot) when the result
// is at most `capacity` characters long ("plan.vzd" to "bak" needs 8). When it does not fit, the cut is
// tried at the name's next point to the left. False, with the path unchanged, for a path of 2 characters
// or fewer, a file name without a point after the path's first character, or a result that never fits.
bool ReplaceFileExtension(std::u16string& path, size_t capacity, std::u16string_view extension);

// Resolves `path` against the folder `base`:
// - "." or "./rest" gives base followed by the rest; ".." or "../rest" the parent folder of base followed
//   by the rest (one parent step only; fails when base has no parent); any other text beginning with a
//   point fails;
// - a path with a separator is taken as it is;
// - a bare name gives base, '/' unless base is empty or ends in a separator, and the name.
// An empty path fails.
bool MakeAbsolutePath(std::u16string_view path, std::u16string_view base, std::u16string& out);

// A path cut to about `maxLength` characters for display, keeping the file name whole: "head/.../name",
// where head is the longest leading part of the folders, ending before a separator past the fourth
// character, for which the whole fits ("C:\Program Files\Suite\Data\plan.vzd" with 30 gives
// "C:\Program Files/.../plan.vzd"). When no head fits, the shortest one is used even though the result is
// longer. A path with no separator to cut at (its folder part is the first four characters or less) is
// returned whole, as nothing shorter keeps the file name.
std::u16string ShortenPath(std::u16string_view path, size_t maxLength);
