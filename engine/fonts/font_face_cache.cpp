/*
 * Answers two separate questions from memory where it can: which installed face matches a name,
 * weight and slant, and which opened FreeType face belongs to a file and face index. Each has its
 * own least-recently-used map, and one mutex covers both maps and the counters. The public
 * functions take that mutex once and hold it through any slow work, while the helpers take no lock
 * and rely on their caller. A remembered match is used as it stands, but an opened face is reused
 * only if the file's stamp on disk still agrees.
 */
#include "fonts/font_face_cache.h"

#include <sys/stat.h>

#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "fonts/truetype_face.h"

namespace {

// A map that keeps at most `limit` entries, giving up the one used longest ago to make room.
template <class Key, class Value>
class LruMap {
public:
    explicit LruMap(size_t limit) : limit_(limit) {}

    // The value of a key, now the most recently used; null when absent.
    Value* Find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end())
            return nullptr;
        // Splicing relinks the list node without moving it, so the iterators in index_ stay valid.
        // The returned pointer holds until the entry is erased, evicted or cleared.
        order_.splice(order_.begin(), order_, found->second);
        return &found->second->second;
    }
    void Put(const Key& key, Value value) {
        // Replacing goes through Find, so an overwritten entry also becomes the most recently used
        // and the size does not change.
        if (Value* old = Find(key)) {
            *old = std::move(value);
            return;
        }
        order_.emplace_front(key, std::move(value));
        index_.emplace(key, order_.begin());
        // One insertion can exceed the limit by one at most, so a single eviction suffices: with a
        // limit of 32, the 33rd key pushes out the last in the list.
        if (order_.size() > limit_) {
            // The index entry goes first because the key used to find it lives in the list node
            // that is popped next.
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }
    void Erase(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end())
            return;
        // The list node must go before the index entry, which holds the iterator to it.
        order_.erase(found->second);
        index_.erase(found);
    }
    void Clear() {
        index_.clear();
        order_.clear();
    }
    size_t Size() const { return order_.size(); }

private:
    using Entry = std::pair<Key, Value>;
    size_t limit_;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator> index_;
};

// What tells one version of a font file from another.
struct FileStamp {
    // Device and inode reveal a file replaced by another of equal size and time.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};

    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

bool StampOf(const std::string& path, FileStamp& out) {
    struct stat info {};
    // stat follows symbolic links, so the stamp describes the target; directories and other
    // non-regular files are refused.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    out.device = info.st_dev;
    out.inode = info.st_ino;
    out.size = info.st_size;
    out.modified = info.st_mtim;
    return true;
}

struct CachedFace {
    FileStamp stamp;
    std::shared_ptr<SharedFontFace> face;
};

struct CachedMatch {
    // Failures are remembered too, so a missing font name is not asked for again on every use.
    bool found = false;
    SystemFontFace face;
};

struct FontFaceCache {
    std::mutex lock;
    LruMap<std::string, CachedFace> faces{kFontFaceCacheLimit};
    LruMap<std::u16string, CachedMatch> matches{kFontMatchCacheLimit};
    uint64_t facesOpened = 0;
    uint64_t matchesAsked = 0;
};

// Made on first use and never destroyed: fonts freed by other objects' destructors at exit may still let
// go of their faces after this point.
FontFaceCache& Cache() {
    static FontFaceCache* cache = new FontFaceCache();
    return *cache;
}

std::string FaceKey(const std::string& path, int faceIndex) {
    std::string key = path;
    // The zero character cannot occur in a path, so it keeps path and index apart: without it
    // "/f/a1" with index 2 and "/f/a" with index 12 would both become "/f/a12".
    key.push_back('\0');
    key += std::to_string(faceIndex);
    return key;
}

std::u16string MatchKey(std::u16string_view faceName, bool bold, bool italic) {
    std::u16string key(faceName);
    key.push_back(u'\0');
    key.push_back(bold ? u'b' : u'-');
    key.push_back(italic ? u'i' : u'-');
    return key;
}

// Opens a face through FreeType, with the Unicode character map selected; null when the file cannot be
// read or its face is not a scalable one.
std::shared_ptr<SharedFontFace> OpenFace(const std::string& path, int faceIndex) {
    auto opened = std::make_shared<SharedFontFace>();
    // The order of the tests matters: the face may be inspected only after FT_New_Face has
    // succeeded.
    if (FT_Init_FreeType(&opened->library) != 0 ||
        FT_New_Face(opened->library, path.c_str(), faceIndex, &opened->face) != 0 ||
        !FT_IS_SCALABLE(opened->face) || opened->face->units_per_EM == 0)
        return nullptr;
    FT_Select_Charmap(opened->face, FT_ENCODING_UNICODE);
    return opened;
}

}  // namespace

bool FindSystemFace(std::u16string_view faceName, bool bold, bool italic, SystemFontFace& out) {
    FontFaceCache& cache = Cache();
    const std::lock_guard<std::mutex> hold(cache.lock);
    const std::u16string key = MatchKey(faceName, bold, italic);
    if (const CachedMatch* known = cache.matches.Find(key)) {
        if (known->found)
            out = known->face;
        return known->found;
    }
    ++cache.matchesAsked;
    CachedMatch answer;
    answer.found = MatchSystemFont(faceName, bold, italic, answer.face);
    // `out` and `found` are taken before the answer is moved into the map. When nothing matches,
    // `out` is left untouched.
    if (answer.found)
        out = answer.face;
    const bool found = answer.found;
    cache.matches.Put(key, std::move(answer));
    return found;
}

std::shared_ptr<SharedFontFace> OpenSharedFontFace(const std::string& path, int faceIndex) {
    FileStamp stamp;
    // The stamp is taken before the file is opened. If the file changes in between, the older
    // stamp is stored, the next call sees a difference and opens it again.
    if (!StampOf(path, stamp))
        return nullptr;
    FontFaceCache& cache = Cache();
    const std::lock_guard<std::mutex> hold(cache.lock);
    const std::string key = FaceKey(path, faceIndex);
    if (const CachedFace* known = cache.faces.Find(key); known && known->stamp == stamp)
        return known->face;
    // Counts attempts, including those that fail.
    ++cache.facesOpened;
    std::shared_ptr<SharedFontFace> face = OpenFace(path, faceIndex);
    if (face)
        cache.faces.Put(key, CachedFace{stamp, face});
    else
        cache.faces.Erase(key);
    // After a failed opening the outdated entry has been erased, so a later call tries the file
    // again.
    return face;
}

void ForgetSystemFaceMatches() {
    FontFaceCache& cache = Cache();
    const std::lock_guard<std::mutex> hold(cache.lock);
    // Opened faces stay, since they are checked against their files and do not depend on the
    // configuration's answers.
    cache.matches.Clear();
}

void ClearFontFaceCache() {
    FontFaceCache& cache = Cache();
    const std::lock_guard<std::mutex> hold(cache.lock);
    // The two running counters are not reset here; only the maps are emptied.
    cache.matches.Clear();
    cache.faces.Clear();
}

FontFaceCacheCounts GetFontFaceCacheCounts() {
    FontFaceCache& cache = Cache();
    const std::lock_guard<std::mutex> hold(cache.lock);
    return FontFaceCacheCounts{cache.faces.Size(), cache.matches.Size(), cache.facesOpened, cache.matchesAsked};
}
