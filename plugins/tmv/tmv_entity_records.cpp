// The records of the 6.x entity kinds the import converts, after the common header every record begins
// with, field by field and by format version.

#include "tmv_entities.h"
#include "tmv_stream.h"

namespace {

// Decodes one entity record at a time by chaining reads so that the first failed one ends the
// record with false and leaves the fields before it filled. CreateTmvEntity picks the object for a
// kind code, and its Read takes the common header and then its own fields in file order. An insert
// also creates and reads its attributes, which come without that header. The stream's version
// decides which bytes exist, so a skip of the wrong length would shift every read after it.
bool ReadTmvPoint3(CTmvStream& s, TmvPoint3& p) { return s.Read(p.x) && s.Read(p.y) && s.Read(p.z); }

}  // namespace

// An attribute met as a record of its own is a definition, hence the true; those inside an insert
// are made with false by CEntInsBlock::Read. A code outside the list, such as 16, gives null.
std::unique_ptr<CEntity> CreateTmvEntity(uint8_t kind) {
    switch (kind) {
    case kTmvPoint: return std::make_unique<CEntPoint>();
    case kTmvLine: return std::make_unique<CEntLine>();
    case kTmvPolyline: return std::make_unique<CEntPolyline>();
    case kTmvArc: return std::make_unique<CEntArc>();
    case kTmvText: return std::make_unique<CEntText>();
    case kTmvInsBlock: return std::make_unique<CEntInsBlock>();
    case kTmvImage: return std::make_unique<CEntImage>();
    case kTmvAttrib: return std::make_unique<CEntAttrib>(true);
    case kTmvRect: return std::make_unique<CEntRect>();
    case kTmvMText: return std::make_unique<CEntMText>();
    case kTmvWinText: return std::make_unique<CEntWinText>();
    // One class stands for these nine kinds, so the code is passed on to keep them apart.
    case kTmvShape: case kTmvFace: case kTmvSolid: case kTmvDim: case kTmvHatch: case kTmvLeader:
    case kTmvMline: case kTmvVport: case kTmvCustom:
        return std::make_unique<CEntSkipped>(kind);
    default: return nullptr;
    }
}

// Alignments are numbered in rows of three: hAlign picks the column and vAlign the row, with 0 and
// 1 sharing the first. For example hAlign 2 with vAlign 3 gives 8. A value out of range on either
// side falls back to 0.
int TmvTextAlign(uint8_t hAlign, uint8_t vAlign) {
    if (hAlign > 2)
        return 0;
    switch (vAlign) {
    case 0: case 1: return hAlign;
    case 2: return 3 + hAlign;
    case 3: return 6 + hAlign;
    default: return 0;
    }
}

bool CEntity::ReadHeader(CTmvStream& s) {
    const int v = s.version;
    extData.clear();
    if (!s.Read(id) || !s.Read(layerId) || !s.Read(linetypeId) || !s.Read(pageId) || !s.Read(color))
        return false;
    if (v >= 622) {
        if (!s.Read(fillColor))
            return false;
    } else {
        // Older records have no fill color, so the member's initial 256 is replaced by 7 here.
        fillColor = 7;
    }
    if (!s.Skip(3 * 4 + 4) || !s.Read(ltScale))
        return false;
    // The flags take one byte before 643 and two from then on; reading the wrong width would
    // misplace the line weight and everything after it.
    if (v < 643) {
        uint8_t narrow = 0;
        if (!s.Read(narrow))
            return false;
        flags = narrow;
    } else if (!s.Read(flags)) {
        return false;
    }
    if (!s.Read(lineWeight) || !s.Read(key))
        return false;
    if (v >= 641) {
        uint32_t n = 0;
        // The length comes from the file, so it is checked before the resize: a refused count
        // allocates nothing.
        if (!s.Read(n) || !s.Fits(n, 1))
            return false;
        extData.resize(n);
        return s.ReadBytes(extData.data(), n);
    }
    return true;
}

bool CEntPoint::Read(CTmvStream& s) {
    uint32_t hasExtras = 0;
    if (!ReadHeader(s) || !ReadTmvPoint3(s, position) || !s.Read(hasExtras))
        return false;
    // Without extras the record ends here and the label stays empty.
    if (!hasExtras)
        return true;
    uint8_t n = 0;
    if (!s.Skip(4 + 12) || (s.version >= 637 && !s.Skip(4)) || !s.Read(n) || !s.Fits(n, 2))
        return false;
    // The count is one byte of UTF-16 units, so a label has at most 255 units, or 510 bytes.
    label.resize(n);
    return s.ReadBytes(label.data(), size_t{n} * 2);
}

bool CEntLine::Read(CTmvStream& s) {
    return ReadHeader(s) && s.Read(lineKind) && ReadTmvPoint3(s, p1) && ReadTmvPoint3(s, p2);
}

bool CEntPolyline::Read(CTmvStream& s) {
    uint32_t nv = 0, nd = 0, ni = 0;
    if (!ReadHeader(s) || !s.Read(plineKind) || !s.Read(fitType) || !s.Read(closed) || !s.Skip(1 + 4 + 1 + 8) ||
        !s.Read(constWidth) || !s.Read(hasConstWidth) || !s.Skip(1 + 16 + 24 + 24 + 8 + 1) || !s.Read(nv) ||
        !s.Read(nd) || !s.Read(ni))
        return false;
    // A vertex takes 40 bytes in the file: four doubles and two floats. The check must precede the
    // resize, since nv is whatever the file says.
    if (!s.Fits(nv, 40))
        return false;
    vertices.resize(nv);
    for (TmvVertex& p : vertices)
        if (!s.Read(p.x) || !s.Read(p.y) || !s.Read(p.z) || !s.Read(p.bulge) || !s.Read(p.startWidth) ||
            !s.Read(p.endWidth))
            return false;
    // The Bezier handles, values and items are not used by the import.
    if (s.version >= 627 && fitType == 8 && !s.Skip(size_t{nv} * 16))
        return false;
    // Unused data still has to be passed, or the next record would start in the middle of it. With
    // nd 3 and ni 2 that is 24 + 18 = 42 bytes.
    return s.Fits(nd, 8) && s.Skip(size_t{nd} * 8) && s.Fits(ni, 9) && s.Skip(size_t{ni} * 9);
}

bool CEntArc::Read(CTmvStream& s) {
    return ReadHeader(s) && s.Read(arcKind) && ReadTmvPoint3(s, center) && s.Read(radius) && s.Read(minorRadius) &&
           s.Read(startAngle) && s.Read(arcAngle) && s.Read(rotation) && s.Skip(1) &&
           (s.version < 645 || s.Skip(1 + 16));
}

bool CEntText::Read(CTmvStream& s) {
    if (!ReadHeader(s) || !s.Read(textKind) || !s.Skip(24) || !ReadTmvPoint3(s, position) || !s.ReadWideChars(text) ||
        !s.Read(height) || !s.Read(rotation) || !s.Read(widthFactor) || !s.Read(oblique) || !s.Read(textFlags) ||
        !s.Read(hAlign) || !s.Read(vAlign) || !s.Skip(16) || !s.Read(textStyleId) || !s.Read(wrapWidth) ||
        !s.Skip(8) || !s.Read(attachment) || !s.Read(arcRadius) || !s.Read(arcAngle) || !s.Skip(8) ||
        !s.Read(clockwise) || !s.Skip(8) || (s.version >= 649 && !s.Skip(1)))
        return false;
    // Vertical alignments 0 and 1 give the same align, so folding 1 into 0 afterwards loses
    // nothing and leaves one value for that row.
    align = static_cast<uint8_t>(TmvTextAlign(hAlign, vAlign));
    if (vAlign == 1)
        vAlign = 0;
    return true;
}

void CEntAttrib::SetTag(std::u16string_view text) {
    tag.assign(text);
    for (char16_t& c : tag) {
        // Letters outside ASCII move down by 0x20, so 0xE9 becomes 0xC9. The division sign 0xF7
        // lies within that range but is no letter and is left alone.
        if (c == u' ')
            c = u'_';
        else if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            c = static_cast<char16_t>(c - 0x20);  // the accented Latin-1 letters the earlier product wrote
    }
}

// Two layouts share the body below. A definition starts with the common header; an insert's
// attribute has only a few of those fields, and its id only from 634, so before that the id stays
// 0 and flags and fill color keep their initial values.
bool CEntAttrib::Read(CTmvStream& s) {
    if (isDefinition) {
        if (!ReadHeader(s))
            return false;
    } else if ((s.version >= 634 && !s.Read(id)) || !s.Read(layerId) || !s.Read(linetypeId) || !s.Read(color) ||
               !s.Read(lineWeight)) {
        return false;
    }
    std::u16string rawTag;
    if (!s.Skip(24) || !ReadTmvPoint3(s, position) || !s.Skip(1) || !s.Read(height) || !s.Read(rotation) ||
        !s.Read(widthFactor) || !s.Read(oblique) || !s.Read(textFlags) || !s.Read(hAlign) || !s.Read(vAlign) ||
        !s.Skip(16) || !s.Read(textStyleId) || !s.ReadWideText(rawTag, 64) || !s.ReadWideText(prompt, 256) ||
        !s.ReadWideText(value, 1024) || !s.ReadWideText(defaultValue, 1024))
        return false;
    SetTag(rawTag);
    align = static_cast<uint8_t>(TmvTextAlign(hAlign, vAlign));
    if (vAlign == 1)
        vAlign = 0;
    return true;
}

bool CEntInsBlock::Read(CTmvStream& s) {
    const int v = s.version;
    if (!ReadHeader(s) || !s.Read(blockId) || !ReadTmvPoint3(s, position) || !ReadTmvPoint3(s, scale) ||
        !s.Read(rotation) || !s.Skip(16 + 4))
        return false;
    // Versions 615 to 638 carry an extra text here that must be empty; any content fails the
    // record.
    if (v >= 615 && v < 639) {
        std::string obsoleteName;
        if (!s.ReadText(obsoleteName, 256) || !obsoleteName.empty())
            return false;
    }
    if (v < 633)
        return true;
    uint16_t count = 0;
    if (!s.Read(count))
        return false;
    for (unsigned i = 0; i < count; ++i) {
        // The attribute joins the list before it is read, so one that fails remains there partly
        // filled.
        attributes.push_back(std::make_unique<CEntAttrib>(false));
        if (!attributes.back()->Read(s))
            return false;
    }
    return true;
}

bool CEntImage::Read(CTmvStream& s) {
    imageFlags = 0;
    uint32_t np = 0;
    if (!ReadHeader(s) || !s.ReadText(path, 256) || !ReadTmvPoint3(s, position) || !s.Read(width) ||
        !s.Read(height) || !s.Read(scaleX) || !s.Read(scaleY) || !s.Skip(1) || (s.version >= 647 && !s.Skip(4)) ||
        !s.Skip(2) || !s.Read(np) || !s.Fits(np, 16) || !s.Skip(size_t{np} * 16))
        return false;
    // One scale that is zero or negative makes both count as absent, and the size is then taken as
    // absolute: width 50 with scaleX 0 is 50 wide, with both scales 2 it is 100.
    if (scaleX <= 0.0 || scaleY <= 0.0) {
        imageFlags |= kAbsoluteSize;
        scaleX = scaleY = 0.0;
    }
    // kEcw is 3 and so includes the kPlaceholder bit; telling the two apart needs both bits
    // compared.
    if (path.compare(0, 7, "plchldr") == 0) {
        imageFlags |= kPlaceholder;
    } else if (path.compare(0, 7, "ecw$tmv") == 0) {
        // Removes the seven-character prefix and the one character after it; the min covers a path
        // that ends right after the prefix.
        path.erase(0, std::min<size_t>(8, path.size()));
        imageFlags |= kEcw;
    }
    return true;
}

bool CEntRect::Read(CTmvStream& s) {
    // Only moves the stream past a text that records have from 650 on.
    std::string unused;
    return ReadHeader(s) && ReadTmvPoint3(s, center) && s.Read(width) && s.Read(height) && s.Read(rotation) &&
           s.Read(cornerRadius) && (s.version < 650 || (s.Skip(1) && s.ReadText(unused, 15)));
}

bool CEntMText::Read(CTmvStream& s) {
    if (!ReadHeader(s) || !ReadTmvPoint3(s, position) || !s.ReadWideChars(text))
        return false;
    // Before 640 the wrap width comes near the end and no alignment is read, so align stays 0;
    // from 640 the wrap width leads and align is stored.
    if (s.version < 640)
        return s.Read(height) && s.Read(rotation) && s.Read(widthFactor) && s.Skip(8 + 3 + 16) &&
               s.Read(textStyleId) && s.Read(wrapWidth) && s.Read(lineSpacing);
    return s.Read(wrapWidth) && s.Read(height) && s.Read(rotation) && s.Read(widthFactor) && s.Skip(8) &&
           s.Read(align) && s.Read(textStyleId) && s.Read(lineSpacing) && s.Skip(8);
}

bool CEntWinText::Read(CTmvStream& s) {
    return ReadHeader(s) && ReadTmvPoint3(s, position) && s.ReadWideChars(text) && s.Read(textStyleId) &&
           s.Read(height) && s.Read(rotation) && s.Read(placement) && s.Skip(3);
}
