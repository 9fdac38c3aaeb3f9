#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Conversions between the engine's UTF-16 text and UTF-8, the form file names take on their way to the
// operating system. Surrogate pairs become four-byte sequences and back; a lone surrogate is kept as its
// three-byte form so that every UTF-16 text survives the round trip. Invalid UTF-8 bytes are dropped.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (lone surrogate forms excepted).
bool IsValidUtf8(std::string_view bytes);

// True when text[i] and text[i + 1] form a surrogate pair (one character above U+FFFF).
bool IsSurrogatePairAt(std::u16string_view text, size_t i);
// The length up to `limit` at which the text can be cut without ending on the first half of a surrogate
// pair: min(limit, size), one less when that would leave a high surrogate at the end of a shortened text.
size_t SurrogateSafeLength(std::u16string_view text, size_t limit);
// The first `limit` code units of the text, cut where SurrogateSafeLength says.
std::u16string_view CutText(std::u16string_view text, size_t limit);
// The text up to a terminator inside it, as the C string it stands for.
std::u16string_view UpToTerminator(std::u16string_view text);
// CutText of the text up to a terminator inside it: what a fixed field of `limit` characters keeps of a
// host's or a file's C string.
std::u16string_view CutCText(std::u16string_view text, size_t limit);

// A path as the operating system takes it, in UTF-8. A Linux file name may hold a '\' of its own, so a path
// that names something as given is taken as given; otherwise every '\' is a separator of a path written on
// Windows and becomes '/'.
std::string ToNativePath(std::u16string_view path);
// The same for a file about to be written: taken as given also when the folder it names as given exists
// (a save of "x\y.vzd" makes that file, not "y.vzd" in a folder "x"); '\' becomes '/' only when the name
// as given cannot be meant.
std::string ToNativeWritePath(std::u16string_view path);

// At most `limit` bytes of a file name, to make part of another name: cut between characters, and every
// byte that begins no UTF-8 sequence replaced by '_', so that the part survives the trip through the
// engine's text (FromUtf8, then ToUtf8) unchanged.
std::string Utf8NamePart(std::string_view bytes, size_t limit);
