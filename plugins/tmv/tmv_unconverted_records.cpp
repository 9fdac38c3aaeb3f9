// The records of the 6.x entity kinds that stay out of the engine drawing (shapes, faces, solids,
// dimensions, hatches, leaders, multilines, viewports, custom entities). Entities follow each other without
// lengths, so each record is read in step, field by field, though nothing of it is kept.

#include "tmv_entities.h"
#include "tmv_stream.h"

namespace {

// Passes over `count` items of `size` bytes, refusing a count the file cannot hold.
bool SkipTmvItems(CTmvStream& s, uint64_t count, uint64_t size) {
    return s.Fits(count, size) && s.Skip(static_cast<size_t>(count * size));
}

bool SkipTmvHatch(CTmvStream& s) {
    std::string pattern;
    const size_t kSettings = 1 + 1 + 2 + 2 + 8 + 8 + 1 + 8;
    if (s.version >= 631) {
        int32_t na = 0, nb = 0;
        uint32_t nc = 0;
        uint16_t nd = 0;
        if (!s.ReadText(pattern, 64) || !s.Skip(kSettings) || !s.Read(na) || !s.Read(nb) || !s.Read(nc) ||
            !s.Read(nd) || na < 0 || nb < 0)
            return false;
        return SkipTmvItems(s, static_cast<uint32_t>(na), 16) && SkipTmvItems(s, static_cast<uint32_t>(nb), 4) &&
               SkipTmvItems(s, nc, 16) && SkipTmvItems(s, nd, 114);
    }
    uint32_t nb = 0, nl = 0, nc = 0;
    uint16_t nd = 0;
    (void)nb;
    if (!s.Skip(24) || !s.ReadText(pattern, 64) || !s.Skip(kSettings) || !s.Read(nb) || !s.Read(nl) ||
        !s.Read(nc) || !s.Read(nd))
        return false;
    return SkipTmvItems(s, nl, 1) && SkipTmvItems(s, nc, 24) && SkipTmvItems(s, nd, 114) &&
           (s.version < 628 || s.Skip(16));
}

bool SkipTmvLeader(CTmvStream& s) {
    uint32_t n = 0;
    if (s.version >= 625) {
        // The text is read in step; it was held in 100 units, and is not used here at all.
        if (!s.Skip(1 + 4) || !s.Read(n) || !SkipTmvItems(s, n, 2))
            return false;
        if (s.version >= 642 && !s.Skip(8 + 2 + 8 + 2 + 1 + 8 + 1 + 8 + 4 + 4))
            return false;
    } else if (!s.Skip(1 + 3 + 4 + 88 + 4 + 4)) {
        return false;
    }
    return s.Read(n) && SkipTmvItems(s, n, 24);
}

}  // namespace

bool CEntSkipped::Read(CTmvStream& s) {
    if (!ReadHeader(s))
        return false;
    const int v = s.version;
    std::string text;
    uint32_t n = 0;
    switch (kind) {
    case kTmvShape:
        return s.Skip(24 + 2 + 8 * 4 + 4) && (v < 649 || s.Skip(1));
    case kTmvFace: {
        uint8_t corners = 0;
        return s.Skip(2) && s.Read(corners) && (corners == 3 || corners == 4) && s.Skip(size_t{corners} * 24);
    }
    case kTmvSolid:
        return s.Skip(1 + 96);
    case kTmvDim:
        return s.Skip(2 + 26 * 8 + 4 + 8 + 8 + 8 + 8) && s.ReadText(text, 32) && (v < 626 || s.Skip(1)) &&
               (v < 644 || s.Skip(16));
    case kTmvHatch:
        return SkipTmvHatch(s);
    case kTmvLeader:
        return SkipTmvLeader(s);
    case kTmvMline:
        return s.Skip(8 + 2 + 4 + 24 + 4) && s.Read(n) && SkipTmvItems(s, n, 24);
    case kTmvVport:
        return s.Skip(40);
    case kTmvCustom:
        return s.Skip(4) && s.Read(n) && SkipTmvItems(s, n, 1);
    default:
        return false;
    }
}
