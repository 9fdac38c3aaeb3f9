// The fields of the 6.x table records after their id and name, by format version, and the rules that mark
// each table's standard record.

#include "tmv_drawing.h"
#include "tmv_stream.h"

namespace {

// The font fields of text and point styles, whose layout changed twice.
bool ReadTmvStyleFont(CTmvStream& s, std::string& font) {
    const int v = s.version;
    std::string unused;
    if (v <= 616) {
        font = "Arial";
        return s.Skip(4);
    }
    if (v <= 618 && (!s.ReadText(unused, 47) || !s.ReadText(unused, 15)))
        return false;
    return s.ReadText(font, 31);
}

}  // namespace

bool CPage::Read(CTmvStream& s) {
    const int v = s.version;
    if (v >= 616 && !s.Read(flags))
        return false;
    if (v >= 620 && !s.Skip(2))
        return false;
    if (!s.Read(paperWidth) || !s.Read(paperHeight))
        return false;
    if (v >= 617) {
        if (!s.Skip(4 * 8))
            return false;
        flags |= 1;  // the page window was read
    }
    if (v >= 616) {
        if (flags & kModel)
            name = "Model";
    } else if (name == "Model Space") {
        MakeModel();
    }
    return true;
}

bool CLayer::Read(CTmvStream& s) {
    const int v = s.version;
    if (!s.Read(flags) || !s.Read(color) || (v >= 622 && !s.Skip(2)) || !s.Read(lineWeight) ||
        !s.Read(linetypeId) || !s.Skip(4))
        return false;
    if (linetypeId >= 2000000001u && linetypeId <= 2099999999u)
        linetypeId += 2000000000u;
    if (v >= 624) {
        uint32_t n = 0;
        if (!s.Read(n) || !s.Skip(n))
            return false;
    }
    uint32_t count = 0;
    if (!s.Read(count))
        return false;
    // Every entity takes at least its kind byte: a count beyond the bytes left is damage, not memory to set aside.
    if (s.Fits(count, 1))
        entities.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t code = 0;
        if (!s.Read(code))
            return false;
        std::unique_ptr<CEntity> e = CreateTmvEntity(code);
        if (!e)
            return false;
        e->layerId = id;
        e->ownerLayer = this;
        // A record cut short is left out: half its fields would stand at their defaults (a line ending at
        // the origin, a text without its characters).
        if (!e->Read(s))
            return false;
        entities.push_back(std::move(e));
    }
    if (v >= 616) {
        if (flags & kStandard)
            name = "0";
    } else if (name == "0") {
        flags |= kStandard;
    }
    return true;
}

bool CLinetype::Read(CTmvStream& s) {
    const int v = s.version;
    std::string unused;
    uint8_t count = 0;
    if (!s.Skip(1) || !s.ReadText(description, 64))
        return false;
    if (v <= 631 && (!s.ReadText(unused, 64) || !s.ReadText(unused, 256)))
        return false;
    if (!s.Skip(16) || !s.Read(patternScale) || !s.Read(kind) || !s.Read(count))
        return false;
    // More elements than the 15 of a linetype are read in step and dropped.
    for (unsigned i = 0; i < count; ++i) {
        TmvLinetypeElement e;
        bool ok;
        if (v >= 638) {
            ok = s.Read(e.length) && s.ReadBytes(e.textOrShape, 30) && s.ReadText(e.shapeFile, 128) && s.Read(e.x) &&
                 s.Read(e.y) && s.Read(e.scale) && s.Read(e.rotation) && s.Read(e.flags);
        } else if (v >= 632) {
            ok = s.Read(e.length) && s.ReadBytes(e.textOrShape, 30) && s.Skip(4) && s.Read(e.x) && s.Read(e.y) &&
                 s.Read(e.scale) && s.Read(e.rotation) && s.Read(e.flags);
        } else {
            ok = s.Read(e.length) && s.ReadBytes(e.textOrShape, 2) && s.Read(e.scale) && s.Read(e.rotation) &&
                 s.Read(e.x) && s.Read(e.y) && s.Skip(4 + 2 + 1);
        }
        if (!ok)
            return false;
        if (elements.size() < kMaxElements)
            elements.push_back(e);
    }
    if (v < 616) {
        if (name == "ByLayer")
            kind = kByLayer;
        else if (name == "ByBlock")
            kind = kByBlock;
        else if (name == "Continuous")
            kind = kContinuous;
    }
    return true;
}

bool CTextStyle::Read(CTmvStream& s) {
    const int v = s.version;
    if (!s.Read(flags) || !ReadTmvStyleFont(s, font))
        return false;
    if (v >= 646 && !s.ReadText(secondFont, 31))
        return false;
    if (!s.Read(oblique) || !s.Read(height) || !s.Read(widthFactor) || !s.Skip(8))
        return false;
    if (v >= 616) {
        if (flags & kStandard)
            name = "Standard";
    } else if (name == "Standard") {
        flags |= kStandard;
    }
    return true;
}

bool CPntStyle::Read(CTmvStream& s) {
    std::string font;
    return s.Skip(1 + 4 + 8) && ReadTmvStyleFont(s, font) && s.Skip(8 + 8 + 1);
}

bool CDimStyle::Read(CTmvStream& s) {
    // 260 bytes of fields, the flag byte third after a u16; none reaches the engine.
    if (!s.Skip(2) || !s.Read(flags) || !s.Skip(260 - 3))
        return false;
    if (s.version >= 616) {
        if (flags & 0x80)
            name = "Standard";
    } else if (name == "Standard") {
        flags |= 0x80;
    }
    return true;
}

bool CBlock::Read(CTmvStream& s) {
    std::string description;
    if (!s.Read(flags) || !s.ReadText(description, 192) || !s.Read(baseX) || !s.Read(baseY) || !s.Skip(8))
        return false;
    if (s.version >= 648) {
        uint32_t n = 0;
        if (!s.Read(n) || !s.Skip(n))
            return false;
    }
    if (flags & kXref) {
        if (!s.ReadText(referencePath, 510))
            return false;
        if (referencePath.size() < 2) {
            flags &= static_cast<uint8_t>(~kXref);
            referencePath.clear();
        }
        return true;
    }
    uint32_t count = 0;
    if (!s.Read(count) || !s.Fits(count, 4))
        return false;
    memberIds.resize(count);
    return s.ReadBytes(memberIds.data(), size_t{count} * 4);
}

bool CMlineStyle::Read(CTmvStream& s) {
    std::string description;
    uint8_t count = 0;
    if (!s.Read(flags) || !s.ReadText(description, 64) || !s.Skip(2 + 16) || !s.Read(count))
        return false;
    // Every element is read; those past the 10 of a style would be dropped, and none is used.
    if (!s.Skip(size_t{count} * (2 + 4 + 8)))
        return false;
    if (s.version < 616 && name == "Standard")
        flags |= 0x8000;
    return true;
}
