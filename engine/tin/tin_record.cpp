// The binary record of a surface: the body of a .tin file and the surface part of a TIN entity in a
// drawing. Version 21 is written; versions 1 to 21 are read, older layouts mapped onto the current model.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "foundation/geometry/item_list.h"
#include "foundation/vz_stream.h"
#include "tin/qy_tin.h"

namespace {

// The highest version ReadRecord accepts. The tag in WriteStream spells the same number as text,
// so both change together, and a new layout needs its own branch in ReadRecord so that older
// records still read.
constexpr int kRecordVersion = 21;
// Both directions keep to this limit: WriteStream fails on a longer outline, because ReadRecord
// would refuse the whole record for it.
constexpr int32_t kMaxOutlineVertices = 333000;

void WriteBool(VzStream& s, bool v) {
    const uint8_t b = v ? 1 : 0;
    StreamWrite(s, &b, 1);
}
void WriteI8(VzStream& s, int8_t v) { StreamWrite(s, &v, 1); }
void WriteI16(VzStream& s, int16_t v) { StreamWrite(s, &v, 2); }
void WriteI32(VzStream& s, int32_t v) { StreamWrite(s, &v, 4); }
void WriteF64(VzStream& s, double v) { StreamWrite(s, &v, 8); }
// Texts are written no longer than the reader takes them back (a longer one would fail the whole record,
// and with it the drawing that holds the surface).
constexpr size_t kTinNameChars = 1024;
// These limits match the capacities ReadRecord passes when it reads the same fields; raising one
// here alone would write texts that the reader does not take.
constexpr size_t kTinItemChars = 510;
constexpr size_t kTinNoteChars = 65535;
void WriteText(VzStream& s, std::u16string_view text, size_t capacity) {
    StreamWriteString(s, text.substr(0, capacity));
}
// A presence byte comes first and the text follows only when there is one; ReadOptional relies on
// that order.
void WriteOptional(VzStream& s, const TinText& text, size_t capacity) {
    WriteBool(s, text != nullptr);
    if (text) WriteText(s, *text, capacity);
}

bool ReadBool(VzStream& s) { return s.ReadByte() != 0; }
// An optional string of at most `capacity` characters; an empty one counts as none.
TinText ReadOptional(VzStream& s, size_t capacity) {
    // Without the flag no text follows, so nothing more may be read. A failed read and an empty
    // text both come back as null.
    if (!ReadBool(s)) return nullptr;
    std::u16string text;
    if (!StreamReadString(s, text, capacity) || text.empty()) return nullptr;
    return std::make_unique<std::u16string>(std::move(text));
}

// Whether `count` items of at least `size` bytes each can remain in the stream.
bool CountFits(const VzStream& s, int32_t count, uint64_t size) {
    if (count < 0 || s.error) return false;
    const std::optional<uint64_t> left = StreamBytesLeft(s);
    // Dividing the bytes left avoids an overflow in count * size. With 2799 bytes left and 28 per
    // item the quotient is 99, so a count of 100 is refused. A stream that cannot tell its length
    // passes, and the read loops then stop on s.error.
    return !left || static_cast<uint64_t>(count) <= *left / size;
}

// The number of vertices is not written here; the caller puts it in front, together with the
// fields that belong to its kind of outline.
void WriteOutline(VzStream& s, const CItemPline& p) {
    for (auto* v = p.First(); v; v = v->Next()) {
        WriteF64(s, v->x);
        WriteF64(s, v->y);
    }
}

// n vertices appended as they stand (a repeated vertex is kept, so that what was written reads back).
bool ReadOutline(VzStream& s, CItemPline& p, int32_t n) {
    for (int32_t i = 0; i < n && !s.error; ++i) {
        const double x = StreamReadDouble(s);
        const double y = StreamReadDouble(s);
        // The vertex goes straight into the list, so the count the outline keeps beside it has to
        // be raised by hand to stay in step.
        p.vertices.Append(new CGeVertex(x, y));
        ++p.count;
    }
    return !s.error;
}

}  // namespace

void CQyTIN::Progress(int code, int value) const {
    if (progress) progress(code, value, progressUser1, progressUser2);
}

// Fields go out in the order and width in which ReadRecord takes them for version 21. Nothing in
// the record names a field, so one added, dropped or moved here shifts everything after it. The
// call also renumbers the points and triangles of the surface, because the record refers to them
// by number.
bool CQyTIN::WriteStream(VzStream& s) {
    Progress(101, 10);
    char tag[9];
    // The array has a ninth character, but the tag on the stream is eight bytes without a
    // terminator.
    std::memcpy(tag, "QYTIN021", 8);
    StreamWrite(s, tag, 8);
    WriteOptional(s, name, kTinNameChars);
    WriteOptional(s, comment, kTinNameChars);
    // The folder is a plain string here but an optional text to the reader, hence the constant
    // presence byte. An empty folder comes back as null and is turned into an empty string again.
    WriteBool(s, true);
    WriteText(s, imagesFolder, kTinNameChars);
    for (double v : storedRect) WriteF64(s, v);
    for (int i = 0; i < 13; ++i) WriteBool(s, show[static_cast<size_t>(i)]);
    WriteI32(s, static_cast<int32_t>(countSetting));
    WriteF64(s, vectorScale);
    WriteF64(s, isoStep);
    WriteF64(s, isoBase);
    // One signed byte holds this value, so 0 to 127 read back unchanged.
    WriteI8(s, static_cast<int8_t>(majorEvery));
    WriteF64(s, isoZFrom);
    WriteF64(s, isoZTo);
    // These three bytes carry no state of the surface. ReadRecord skips exactly three at this
    // place, so they have to stay for fillZStep to be found.
    WriteI8(s, 0);
    WriteI8(s, 1);
    WriteI8(s, 1);
    WriteF64(s, fillZStep);
    WriteF64(s, fillCellSize);
    WriteBool(s, smoothIsolines);
    for (uint32_t c : colours) WriteI32(s, static_cast<int32_t>(c));
    for (double v : {xmin, ymin, xmax, ymax, zmin, zmax}) WriteF64(s, v);

    // Types marked for deletion are left out of the record. The count precedes them, so this loop
    // and the writing loop below have to apply the same test.
    int32_t types = 0;
    for (auto* o = ptypes.GetFirst(); o; o = o->GetNextItem()) types += static_cast<CTinPtype*>(o)->deleteMark ? 0 : 1;
    WriteI32(s, types);
    for (auto* o = ptypes.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinPtype*>(o);
        if (t->deleteMark) continue;
        WriteObjectId(t->key, s);
        WriteText(s, t->name, kTinItemChars);
        WriteText(s, t->drawText, kTinItemChars);
        WriteOptional(s, t->description, kTinItemChars);
        WriteI32(s, static_cast<int32_t>(t->refs));
        WriteI16(s, static_cast<int16_t>(t->spare1));
        WriteI16(s, static_cast<int16_t>(t->spare2));
        WriteI32(s, static_cast<int32_t>(t->colour));
        WriteBool(s, t->visible);
        WriteBool(s, t->triangulation);
    }

    // The triangles below name their corners by point number, and ReadRecord takes those as
    // zero-based positions in the point list. The numbers therefore have to follow the list order
    // before the first point is written.
    RenumberPoints();
    WriteI32(s, static_cast<int32_t>(points.Count()));
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        // A point without a type is written with id 0. When the reader finds no type for an id, as
        // also happens when the type was left out above, the point gets the first type of the
        // list.
        WriteObjectId(p->ptype ? p->ptype->key : 0, s);
        WriteI32(s, static_cast<int32_t>(p->number));
        WriteF64(s, p->x);
        WriteF64(s, p->y);
        WriteF64(s, p->z);
        WriteOptional(s, p->name, kTinItemChars);
        WriteOptional(s, p->extraText, kTinNoteChars);
        WriteOptional(s, p->imageFile, kTinNoteChars);
        WriteOptional(s, p->note, kTinNoteChars);
    }

    // The grid cells at the end list triangles by number, which the reader uses as positions in
    // this list, so the numbers have to be in order before either is written.
    RenumberTriangles();
    WriteI32(s, static_cast<int32_t>(triangles.Count()));
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        WriteI32(s, t->number);
        WriteI32(s, static_cast<int32_t>(t->p1->number));
        WriteI32(s, static_cast<int32_t>(t->p2->number));
        WriteI32(s, static_cast<int32_t>(t->p3->number));
    }

    WriteI32(s, static_cast<int32_t>(isolines.Count()));
    for (auto* o = isolines.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CItemPline*>(o);
        // An outline with no vertex or too many would make the whole record unreadable, so the
        // write fails instead. The count is already on the stream by then, but s.error makes the
        // function return false.
        if (p->Count() < 1 || p->Count() > kMaxOutlineVertices) {
            s.error = true;
            break;
        }
        WriteI32(s, static_cast<int32_t>(p->Count()));
        WriteF64(s, p->carriedValue);
        WriteBool(s, p->IsClosed());
        WriteBool(s, p->carriedFlag != 0);
        WriteOutline(s, *p);
    }
    // Unlike the isolines, these carry no closed flag, since the reader closes each one.
    WriteI32(s, static_cast<int32_t>(fillOutlines.Count()));
    for (auto* o = fillOutlines.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CItemPline*>(o);
        if (p->Count() < 1 || p->Count() > kMaxOutlineVertices) {
            s.error = true;
            break;
        }
        WriteI32(s, static_cast<int32_t>(p->Count()));
        WriteI32(s, static_cast<int32_t>(p->userValue));
        WriteF64(s, p->carriedValue);
        WriteOutline(s, *p);
    }

    WriteF64(s, boundarySearchDistance);
    // A boundary that is not defined is written as a count of zero, even if boundaryCount still
    // holds a value.
    const uint64_t boundaryWritten = boundaryDefined ? boundaryCount : 0;
    WriteI32(s, static_cast<int32_t>(boundaryWritten));
    for (uint64_t i = 0; i < boundaryWritten; ++i) WriteI32(s, static_cast<int32_t>(boundary[i]->number));

    WriteF64(s, grid.cell);
    WriteI32(s, static_cast<int32_t>(grid.columns));
    WriteI32(s, static_cast<int32_t>(grid.rows));
    // The reader insists that columns * rows equals this count and then reads that many cells, so
    // it has to agree with grid.cells.size().
    WriteI32(s, static_cast<int32_t>(grid.count));
    for (const TinGridCell& c : grid.cells) {
        for (double v : {c.xmin, c.ymin, c.xmax, c.ymax}) WriteF64(s, v);
        WriteI32(s, static_cast<int32_t>(c.triangles.size()));
        for (const CTinTrian* t : c.triangles) WriteI32(s, t->number);
    }
    Progress(102, 10);
    Progress(103, 0);
    return !s.error;
}

bool CQyTIN::ReadStream(VzStream& s) {
    // Clear keeps the isolines and fill outlines, and the record appends those it holds: a record read into
    // a surface that has some would double them.
    isolines.Clear();
    fillOutlines.Clear();
    Clear();
    if (!ReadRecord(s)) {
        // A refused record may have left some of its points and triangles behind. The surface is
        // emptied again, gets a default point type if it has none, and loses the names taken from
        // the record, so the caller is not left with half of one.
        Clear();
        if (ptypes.IsEmpty()) AddDefaultPtype();
        fileName.clear();
        name.reset();
        comment.reset();
        RenumberPoints();
        RenumberTriangles();
        return false;
    }
    // Renumbering waits until the record is complete, because the boundary is looked up by the
    // point numbers stored in it.
    RenumberPoints();
    RenumberTriangles();
    return true;
}

// Reads one record front to back and returns false at the first value that cannot be right,
// leaving the clean-up to ReadStream. New items are appended to their list as soon as they are
// made, so an early return leaves none without an owner. Fields a version lacks get a default or a
// value derived from a neighbour, and fields no longer used are still read to keep the position.
bool CQyTIN::ReadRecord(VzStream& s) {
    const int32_t drawingVersion = s.version;
    int v = 0;
    // Drawings of these versions hold the layout of version 5 without a tag or a name, so reading
    // goes straight on to the comment.
    if (drawingVersion >= 65 && drawingVersion <= 75) {
        v = 5;
    } else {
        char tag[8];
        if (!StreamRead(s, tag, 8)) return false;
        for (int i = 5; i < 8; ++i)
            if (tag[i] < '0' || tag[i] > '9') return false;
        // The last three characters are the version: "021" gives 0 * 100 + 2 * 10 + 1 = 21.
        const int digits = (tag[5] - '0') * 100 + (tag[6] - '0') * 10 + (tag[7] - '0');
        if (std::memcmp(tag, "VZTIN", 5) == 0 && digits >= 1 && digits <= 4) {
            v = digits;
            std::u16string text;
            // In these early records the name has no presence byte in front, so ReadOptional would
            // take the start of the text for the flag.
            if (!StreamReadString(s, text, 255)) return false;
            if (!text.empty()) name = std::make_unique<std::u16string>(std::move(text));
        } else if (std::memcmp(tag, "QYTIN", 5) == 0 && digits >= 5 && digits <= kRecordVersion) {
            v = digits;
            name = ReadOptional(s, 1024);
        } else {
            return false;
        }
    }
    recordVersion = static_cast<uint32_t>(v);
    Progress(200, 0);
    Progress(201, 10);
    comment = ReadOptional(s, 1024);
    if (v >= 10) {
        TinText folder = ReadOptional(s, 1024);
        imagesFolder = folder ? folder->substr(0, 255) : std::u16string();
    }
    auto readBox = [&](double& x0, double& y0, double& x1, double& y1) {
        // Four separate variables fix the order of the reads. The corners may come in either
        // order: 10, 5, 0, 20 gives x from 0 to 10 and y from 5 to 20.
        const double a = StreamReadDouble(s), b = StreamReadDouble(s), c = StreamReadDouble(s), d = StreamReadDouble(s);
        x0 = std::min(a, c), x1 = std::max(a, c), y0 = std::min(b, d), y1 = std::max(b, d);
    };
    readBox(storedRect[0], storedRect[1], storedRect[2], storedRect[3]);

    show[0] = ReadBool(s);
    show[1] = ReadBool(s);
    // Switches that an older version does not hold take a fixed value without reading a byte: off
    // for 2 and 10, on for 11 and 12.
    show[2] = v >= 6 ? ReadBool(s) : false;
    for (int i = 3; i <= 9; ++i) show[static_cast<size_t>(i)] = ReadBool(s);
    show[10] = v >= 12 ? ReadBool(s) : false;
    show[11] = v >= 7 ? ReadBool(s) : true;
    show[12] = v >= 9 ? ReadBool(s) : true;

    // The value was written as 32 bits and is widened with its sign, so a setting with all 64 bits
    // set goes out as -1 and comes back as it was.
    countSetting = static_cast<uint64_t>(static_cast<int64_t>(s.ReadInt32()));
    vectorScale = StreamReadDouble(s);
    isoStep = StreamReadDouble(s);
    if (v < 8) {
        isoBase = 0;
        majorEvery = 5;
        isoZFrom = isoZTo = 0;
        fillZStep = fillCellSize = 1.0;
        smoothIsolines = false;
    } else {
        isoBase = StreamReadDouble(s);
        majorEvery = static_cast<uint32_t>(static_cast<int8_t>(s.ReadByte()));
        if (v >= 17) {
            isoZFrom = StreamReadDouble(s);
            isoZTo = StreamReadDouble(s);
        }
        fillZStep = fillCellSize = 1.0;
        if (v >= 13) {
            uint8_t skip[3];
            StreamRead(s, skip, 3);
            fillZStep = StreamReadDouble(s);
        }
        if (v >= 16) fillCellSize = StreamReadDouble(s);
        smoothIsolines = v >= 14 ? ReadBool(s) : false;
    }

    auto readColour = [&]() { return static_cast<uint32_t>(s.ReadInt32()); };
    if (v >= 11) {
        if (v < 21) {
            // Versions 11 to 20 put a counted run of integers before the colours. They are read
            // only to reach the colours; a negative count reads none.
            const int n = static_cast<int8_t>(s.ReadByte());
            for (int i = 0; i < n && !s.error; ++i) s.ReadInt32();
        }
        for (int i = 0; i < 6; ++i) colours[static_cast<size_t>(i)] = readColour();
        colours[kTinColFillOutline] = v >= 19 ? readColour() : 0xFF0064;
        for (int i = 7; i < 11; ++i) colours[static_cast<size_t>(i)] = readColour();
    } else {
        // Before version 11 the colours come in an order of their own, so each is assigned by
        // name. A missing major isoline colour follows the isolines, and a missing boundary vertex
        // colour follows the boundary.
        colours[kTinColTriangle] = readColour();
        colours[kTinColStepFill] = v >= 7 ? readColour() : 0x646464;
        colours[kTinColTriangleNumber] = readColour();
        colours[kTinColFlow] = readColour();
        colours[kTinColIsoline] = readColour();
        colours[kTinColMajorIsoline] = v >= 8 ? readColour() : colours[kTinColIsoline];
        if (v >= 7) {
            colours[kTinColBoundary] = readColour();
            colours[kTinColBoundaryVertex] = v >= 9 ? readColour() : colours[kTinColBoundary];
        } else {
            colours[kTinColBoundary] = colours[kTinColBoundaryVertex] = 0x00FFFF;
        }
    }
    readBox(xmin, ymin, xmax, ymax);
    zmin = StreamReadDouble(s);
    zmax = StreamReadDouble(s);
    if (s.error) return false;

    // Point types.
    if (v <= 2) {
        // The types of versions 1 and 2 are read only to get past them; the points of these
        // records take the first type of the list.
        const int32_t n = s.ReadInt32();
        if (!CountFits(s, n, 21)) return false;
        std::u16string skip;
        for (int32_t i = 0; i < n && !s.error; ++i) {
            uint64_t id;
            ReadObjectId(id, s);
            StreamReadString(s, skip, 510);
            ReadOptional(s, 510);
            s.ReadInt32();
            s.ReadUInt16();
            s.ReadUInt16();
            s.ReadInt32();
        }
    } else if (v <= 20) {
        // Versions 3 to 20 hold no types, and the points below need at least one, so the default
        // type is fetched before they are read.
        GetDefaultPtype();
    } else {
        const int32_t n = s.ReadInt32();
        if (!CountFits(s, n, 25)) return false;
        for (int32_t i = 0; i < n && !s.error; ++i) {
            uint64_t id = 0;
            ReadObjectId(id, s);
            auto* t = new CTinPtype(this, id);
            ptypes.Append(t);
            StreamReadString(s, t->name, 510);
            StreamReadString(s, t->drawText, 510);
            // The same limit of 15 characters that SetDrawText keeps.
            t->drawText.resize(std::min<size_t>(t->drawText.size(), 15));
            t->description = ReadOptional(s, 510);
            t->refs = static_cast<uint32_t>(s.ReadInt32());
            t->spare1 = s.ReadUInt16();
            t->spare2 = s.ReadUInt16();
            t->colour = static_cast<uint32_t>(s.ReadInt32());
            t->visible = ReadBool(s);
            t->triangulation = ReadBool(s);
            nextPtypeId = std::max(nextPtypeId, id);
        }
    }
    if (s.error) return false;
    Progress(202, 1);

    // Points, remembered by position for the triangles and by number for the boundary.
    const int32_t pointCount = s.ReadInt32();
    // The least a point takes is 28 bytes, 4 for its number and 3 * 8 for the coordinates.
    // Checking first keeps a damaged count from reserving a huge vector.
    if (!CountFits(s, pointCount, 28)) return false;
    std::vector<CTinPoint*> byPosition;
    byPosition.reserve(static_cast<size_t>(pointCount));
    // Point types by id (the first of an id wins, as a walk of the list would find it).
    std::unordered_map<uint64_t, CTinPtype*> typeById;
    for (auto* o = ptypes.GetFirst(); o; o = o->GetNextItem())
        typeById.emplace(o->key, static_cast<CTinPtype*>(o));
    for (int32_t i = 0; i < pointCount && !s.error; ++i) {
        CTinPtype* type = nullptr;
        // Versions up to 3 and from 21 on store a type id with each point. The old id is read only
        // to keep the position, because the types it refers to were not kept.
        if (v <= 3 || v >= 21) {
            uint64_t id = 0;
            ReadObjectId(id, s);
            if (v >= 21)
                if (const auto it = typeById.find(id); it != typeById.end()) type = it->second;
        }
        if (!type) type = static_cast<CTinPtype*>(ptypes.GetFirst());
        if (!type) return false;
        const int32_t number = s.ReadInt32();
        const double x = StreamReadDouble(s), y = StreamReadDouble(s), z = StreamReadDouble(s);
        // A point the surface would refuse to add refuses the record.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
        auto* p = new CTinPoint(type, x, y, z);
        points.Append(p);
        byPosition.push_back(p);
        // The sign is extended in the same way as in the boundary lookup below; a different
        // conversion would make negative numbers miss each other.
        p->number = static_cast<uint64_t>(static_cast<int64_t>(number));
        if (v >= 4 && v <= 10) s.ReadInt32();
        if (v >= 11 && v <= 20) s.ReadByte();
        p->name = ReadOptional(s, 510);
        // SetName keeps at most 127 characters and clears a longer name, and the reader does the
        // same.
        if (p->name && p->name->size() > 127) p->name.reset();
        p->extraText = ReadOptional(s, 65535);
        if (v >= 10) {
            p->imageFile = ReadOptional(s, 65535);
            p->note = ReadOptional(s, 65535);
            if (p->note && p->note->size() < 2) p->note.reset();
        }
        nextPointNumber = std::max(nextPointNumber, p->number + 1);
    }
    if (s.error) return false;
    CountPointsPerType();
    Progress(202, 4);

    const int32_t triangleCount = s.ReadInt32();
    if (!CountFits(s, triangleCount, 16)) return false;
    std::vector<CTinTrian*> trianglesByPosition;
    trianglesByPosition.reserve(static_cast<size_t>(triangleCount));
    for (int32_t i = 0; i < triangleCount && !s.error; ++i) {
        const int32_t number = s.ReadInt32();
        int32_t corner[3];
        for (int32_t& c : corner) c = s.ReadInt32();
        if (s.error) return false;
        // Corners are positions in the order of reading, so with 10 points 0 to 9 are valid.
        // Anything else refuses the record before it can index past the vector.
        for (int32_t c : corner)
            if (c < 0 || c >= static_cast<int32_t>(byPosition.size())) return false;
        auto* t = new CTinTrian(byPosition[static_cast<size_t>(corner[0])], byPosition[static_cast<size_t>(corner[1])],
                                byPosition[static_cast<size_t>(corner[2])]);
        t->number = number;
        // The record holds only the corners; extents and plane are computed from them here.
        t->Update();
        triangles.Append(t);
        trianglesByPosition.push_back(t);
        nextTriangleNumber = std::max<uint64_t>(nextTriangleNumber, static_cast<uint64_t>(static_cast<int64_t>(number) + 1));
    }
    if (s.error) return false;
    Progress(202, 7);

    if (v >= 15) {
        const int32_t n = s.ReadInt32();
        if (!CountFits(s, n, 22)) return false;
        for (int32_t i = 0; i < n && !s.error; ++i) {
            const int32_t vertices = s.ReadInt32();
            if (vertices < 1 || vertices > kMaxOutlineVertices || !CountFits(s, vertices, 16)) return false;
            auto* p = new CItemPline();
            isolines.Append(p);
            p->carriedValue = StreamReadDouble(s);
            // Versions 15 to 17 have no closed flag. The version is tested first so that no byte
            // is read for them, and their isolines come in as open.
            p->closed = (v >= 18 && ReadBool(s)) ? 1 : 0;
            p->carriedFlag = ReadBool(s) ? 1 : 0;
            if (!ReadOutline(s, *p, vertices)) return false;
        }
    }
    if (v >= 19) {
        const int32_t n = s.ReadInt32();
        // 28 bytes is the least for version 19, which has no band number: 4 for the count, 8 for
        // the height and 16 for one vertex.
        if (!CountFits(s, n, 28)) return false;
        for (int32_t i = 0; i < n && !s.error; ++i) {
            const int32_t vertices = s.ReadInt32();
            if (vertices < 1 || vertices > kMaxOutlineVertices || !CountFits(s, vertices, 16)) return false;
            auto* p = new CItemPline();
            fillOutlines.Append(p);
            p->userValue = v >= 20 ? static_cast<uint64_t>(static_cast<uint32_t>(s.ReadInt32())) : 0;
            p->carriedValue = StreamReadDouble(s);
            p->closed = 1;
            if (!ReadOutline(s, *p, vertices)) return false;
        }
        // Outlines of records before 20 carry no band number: a drawing of before 20 drops those.
        if (v < 20 && drawingVersion < 20) {
            // The walk only sets the key, and one pass afterwards deletes. Removing an outline
            // inside the loop would take away the item from which the next one is reached.
            for (auto* o = fillOutlines.GetFirst(); o; o = o->GetNextItem())
                if (static_cast<CItemPline*>(o)->userValue == 0) o->key = kTinDeleteMark;
            fillOutlines.RemoveById(kTinDeleteMark);
        }
    }
    if (s.error) return false;
    Progress(202, 8);

    if (v >= 7) {
        boundarySearchDistance = StreamReadDouble(s);
        const int32_t n = s.ReadInt32();
        // The capacity is checked before the loop stores into boundary by index.
        if (n < 0 || static_cast<uint64_t>(n) > kBoundaryCapacity || !CountFits(s, n, 4)) return false;
        if (n > 0) {
            std::unordered_map<uint64_t, CTinPoint*> byNumber;
            // Going backwards, a later assignment overwrites an earlier one, so the first point in
            // the list wins when a number occurs twice. If positions 3 and 8 both hold number 5,
            // the entry ends as position 3.
            for (auto it = byPosition.rbegin(); it != byPosition.rend(); ++it) byNumber[(*it)->number] = *it;
            for (int32_t i = 0; i < n; ++i) {
                const int32_t number = s.ReadInt32();
                auto found = byNumber.find(static_cast<uint64_t>(static_cast<int64_t>(number)));
                if (s.error || found == byNumber.end()) return false;
                boundary[static_cast<size_t>(i)] = found->second;
            }
            // The boundary counts as defined only after every number has found its point.
            boundaryCount = static_cast<uint64_t>(n);
            boundaryDefined = true;
        }
    }
    if (s.error) return false;
    Progress(202, 9);

    DropGrid();
    if (v >= 16) {
        const double cell = StreamReadDouble(s);
        const int32_t columns = s.ReadInt32(), rows = s.ReadInt32(), count = s.ReadInt32();
        // The product is taken in 64 bits: 70000 columns by 70000 rows is 4.9e9, which would
        // overflow 32 bits and might then match a wrong count.
        if (s.error || columns < 0 || rows < 0 || count < 0 ||
            static_cast<int64_t>(columns) * rows != count || !CountFits(s, count, 36))
            return false;
        if (count > 0) {
            // Written as a negation so that NaN is refused along with zero and negative sizes.
            if (!(cell > 0)) return false;
            grid.cell = cell;
            grid.columns = static_cast<uint64_t>(columns);
            grid.rows = static_cast<uint64_t>(rows);
            grid.count = static_cast<uint64_t>(count);
            grid.cells.resize(grid.count);
            for (TinGridCell& c : grid.cells) {
                c.xmin = StreamReadDouble(s);
                c.ymin = StreamReadDouble(s);
                c.xmax = StreamReadDouble(s);
                c.ymax = StreamReadDouble(s);
                const int32_t listed = s.ReadInt32();
                if (!CountFits(s, listed, 4)) return false;
                c.triangles.reserve(static_cast<size_t>(listed));
                for (int32_t i = 0; i < listed; ++i) {
                    const int32_t position = s.ReadInt32();
                    if (s.error || position < 0 || position >= static_cast<int32_t>(trianglesByPosition.size()))
                        return false;
                    // Cells keep pointers to the triangles made above, not numbers, so the grid is
                    // usable only while those triangles exist.
                    c.triangles.push_back(trianglesByPosition[static_cast<size_t>(position)]);
                }
            }
            // The index starts at its first cell, whose box is widened by a thousandth of the cell.
            grid.x0 = grid.cells[0].xmin + cell / 1000;
            // Adding the thousandth back undoes the widening: with a cell of 10 and a stored lower
            // edge of -0.01 the start is 0.
            grid.y0 = grid.cells[0].ymin + cell / 1000;
        }
    }
    // The last cell may have been cut short without a check of its own, so the stream is tested
    // once more before the grid is kept.
    if (s.error) {
        DropGrid();
        return false;
    }
    Progress(202, 10);
    Progress(203, 0);
    return true;
}
