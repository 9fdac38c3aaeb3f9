#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fonts/system_fonts.h"

// The process-wide cache of system faces. Every text style of every drawing load opens its face by name;
// asking the font configuration and opening the file through FreeType each time would cost more than the
// rest of the load. The cache remembers which installed face the configuration picks for a name, weight and
// slant, and keeps the opened faces, by file and face index, shared among all the fonts that use them.
//
// Both are bounded (the least recently used goes first) and emptied at engine shutdown. A face leaves the
// cache only: the fonts that hold it keep it open until the last of them closes. Safe to use from several
// threads.

struct SharedFontFace;  // the FreeType objects of one opened face (truetype_face.h)

// Faces the cache keeps open for fonts to come; remembered configuration answers.
inline constexpr size_t kFontFaceCacheLimit = 32;
inline constexpr size_t kFontMatchCacheLimit = 256;

// The installed face the configuration picks for a face name, weight and slant (MatchSystemFont), asked of
// the configuration once and remembered. False when nothing can be matched.
bool FindSystemFace(std::u16string_view faceName, bool bold, bool italic, SystemFontFace& out);

// The opened face of a font file (the face `faceIndex` of a collection), shared with every other user of
// the same file and index. A file changed on disk since it was opened (size or modification time) is opened
// afresh. Null when the file cannot be opened or holds no scalable face.
std::shared_ptr<SharedFontFace> OpenSharedFontFace(const std::string& path, int faceIndex);

// Forgets the remembered configuration answers (after the installed fonts were listed again, the
// configuration may answer otherwise).
void ForgetSystemFaceMatches();

// Empties the cache: answers and faces. Faces still held by fonts stay open for them.
void ClearFontFaceCache();

// What the cache holds and how often it had to go to the configuration or FreeType, for tests.
struct FontFaceCacheCounts {
    size_t faces = 0;          // opened faces kept
    size_t matches = 0;        // configuration answers kept
    uint64_t facesOpened = 0;  // files opened through FreeType since the process started
    uint64_t matchesAsked = 0; // questions put to the configuration since the process started
};
FontFaceCacheCounts GetFontFaceCacheCounts();
