#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/geometry/ge_point.h"

// Reading the main file (.shp) of an ESRI shapefile for VzDbBlock::LoadShapefile. The whole file is checked
// before anything enters a drawing: every record length, count and part start is compared with the bytes
// that are really there, so a damaged file is refused as a whole and a file cut short gives the records
// that were complete before the cut. Only the index and the accessors live here; the entities are made in
// shapefile_import.cpp.

inline constexpr int32_t kShpFileCode = 9994;
inline constexpr size_t kShpHeaderSize = 100;
inline constexpr size_t kShpRecordHeaderSize = 8;
// Coordinates of the file are multiplied by this before they enter the drawing.
inline constexpr double kShpCoordScale = 1000.0;
// A part with more points becomes a chain of polylines of at most this many of the part's points each.
inline constexpr size_t kShpMaxPolylinePoints = 15000;
// The largest file the header can describe (its length field counts 16-bit words in a signed 32-bit value).
inline constexpr uint64_t kShpMaxFileBytes = uint64_t{0x7FFFFFFF} * 2;

// The record shape types the import turns into entities; records of every other type are skipped.
enum : int32_t {
    kShpPoint = 1,
    kShpPolyLine = 3,
    kShpPolygon = 5,
    kShpMultiPoint = 8,
};

enum class VzShpResult {
    Ok,            // the records are listed (possibly only those before a cut, see VzShpIndex::cutShort)
    NotShapefile,  // shorter than a header, wrong file code or an impossible file length
    Damaged,       // a record whose length, counts, part starts or coordinates do not fit the file
};

// One record of a type the import uses, checked against the file.
struct VzShpRecord {
    int32_t number = 0;      // record number of the file (from 1), becomes the entity key
    int32_t type = 0;        // kShpPoint, kShpPolyLine, kShpPolygon or kShpMultiPoint
    size_t content = 0;      // offset of the record's content (its shape type) in the file bytes
    int32_t partCount = 0;   // polyline and polygon records
    int32_t pointCount = 0;  // 1 for a point record
};

struct VzShpIndex {
    int32_t fileShapeType = 0;         // shape type of the header
    bool cutShort = false;             // the file ends inside a record (the records before it are listed)
    std::vector<VzShpRecord> records;  // records of the used types, in file order
};

// Checks the file bytes and lists their records. `out` is cleared first; on a result other than Ok it
// holds no records.
VzShpResult IndexShapefile(std::span<const uint8_t> bytes, VzShpIndex& out);

// Whether a header shape type is one of the point types (point, multipoint and their Z and M variants),
// for which the import sets up a point style.
bool IsShpPointFileType(int32_t type);

// The point at the index (0 .. pointCount - 1) of a listed record, unscaled.
CGePoint ShpRecordPoint(std::span<const uint8_t> bytes, const VzShpRecord& record, int32_t index);
// The stored start index of the part (0 .. partCount - 1) of a listed polyline or polygon record.
int32_t ShpRecordPartStart(std::span<const uint8_t> bytes, const VzShpRecord& record, int32_t part);
