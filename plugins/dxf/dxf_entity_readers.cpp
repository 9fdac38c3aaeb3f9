// The entity readers: each turns the groups of one entity of the BLOCKS or ENTITIES section into its record
// and stores it. A reader starts on the first group after the entity's group 0 and ends, true, on the group
// before the next group 0; when the groups run out first it returns false with the cursor null and keeps
// nothing of the entity.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "dxf_entities.h"
#include "dxf_entity_read_loop.h"
#include "dxf_reader.h"

namespace dxf_entity_readers {

// Degrees to radians, the factor the files' angles are read with.
constexpr double kDegree = 0.0174532925199433;
constexpr double kPi = 3.14159265358979323846;

// Longest MTEXT text kept, in characters; what its groups hold beyond it is dropped.
constexpr size_t kMaxMTextLength = 32001;
// The bytes of a multi-line text kept for decoding: enough for its longest text in UTF-8.
constexpr size_t kMaxMTextBytes = 3 * kMaxMTextLength;

// Sets x, y or z of `p` from a group of code `first`, `first` + 10 or `first` + 20; false for other codes.
bool TakeCoord(const CDxfGroup& g, int first, DxfPoint& p) {
    const int64_t offset = int64_t{g.m_code} - first;
    if (offset != 0 && offset != 10 && offset != 20)
        return false;
    p[static_cast<size_t>(offset / 10)] = g.Real();
    return true;
}

// A record name of the file (layer, linetype, style, block), cut to the length the records keep so that a
// long name finds the record that was made from it.
std::u16string NameOf(const CDxfReader& r, const CDxfGroup& g) {
    std::u16string name = r.GroupText(g);
    if (name.size() > kDxfMaxName)
        name.resize(kDxfMaxName);
    return name;
}

// Turns on flags[i] for each bit bits[i] set in `value`; flags already on stay on.
template <size_t N>
void TurnOnBits(int value, const int (&bits)[N], bool (&flags)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (value & bits[i])
            flags[i] = true;
}

// Number of groups after `g` up to the end of its entity (the next group 0 or the end of the store); `end`
// remembers where the entity ends, so that an entity is looked through once whatever its counts.
size_t GroupsLeftInEntity(const CDxfReader& r, const CDxfGroup& g, const CDxfGroup*& end) {
    if (!end) {
        end = &g;
        while (end && end->m_code != 0)
            end = r.NextGroup(end);
    }
    const size_t last = end ? static_cast<size_t>(end - r.m_groups.First()) : r.m_groups.Count();
    return last - static_cast<size_t>(&g - r.m_groups.First()) - 1;
}

// An array length read from the file: none for zero or less, and never more than the entity's groups still
// to come can fill (each element takes at least one group), so a damaged count allocates no more than the
// entity holds.
size_t ArrayLength(const CDxfReader& r, const CDxfGroup& g, const CDxfGroup*& entityEnd) {
    const int count = g.Int();
    if (count <= 0)
        return 0;
    return std::min(static_cast<size_t>(count), GroupsLeftInEntity(r, g, entityEnd));
}

// Reads the groups of `record` with its own groups taken by `own`, then stores it; the reader's result.
template <typename Record, typename Own>
bool ReadAndStore(CDxfReader& r, std::unique_ptr<Record> record, Own&& own) {
    if (!ReadGroups(r, record.get(), own))
        return false;
    r.StoreEntity(std::move(record));
    return true;
}

// The first text style of the reader, the style of a TEXT, ATTRIB or ATTDEF that names none it knows.
CDxfStyle* DefaultStyle(const CDxfReader& r) { return r.m_styles.empty() ? nullptr : r.m_styles.front().get(); }

// The current POLYLINE or INSERT when it is still the last entity of the block that received it, else null.
template <typename Record>
Record* StillCurrent(Record* record, const CDxfBlock* block) {
    if (!record || !block)
        return record;
    return !block->m_entities.empty() && block->m_entities.back().get() == record ? record : nullptr;
}

// The groups TEXT, ATTRIB and ATTDEF share; `vAlignCode` is the code of their vertical justification.
template <typename Record>
bool TakeTextGroup(CDxfReader& r, const CDxfGroup& g, Record& t, int vAlignCode) {
    if (TakeCoord(g, 10, t.m_pos) || TakeCoord(g, 11, t.m_alignPos))
        return true;
    if (g.m_code == vAlignCode) {
        t.m_vAlign = g.Int();
        return true;
    }
    switch (g.m_code) {
        case 7:
            t.m_style = r.FindStyle(NameOf(r, g));
            return true;
        case 40:
            t.m_height = g.Real();
            return true;
        case 41:
            t.m_widthFactor = g.Real();
            return true;
        case 50:
            t.m_rotation = g.Real() * kDegree;
            return true;
        case 51:
            t.m_oblique = g.Real() * kDegree;
            return true;
        case 71: {
            const int flags = g.Int();
            t.m_backward = (flags & 2) != 0;
            t.m_upsideDown = (flags & 4) != 0;
            return true;
        }
        case 72:
            t.m_hAlign = g.Int();
            return true;
        default:
            return false;
    }
}

// ATTRIB and ATTDEF: the text groups, the tag, the value and the flags; ATTDEF also its prompt (3).
template <typename Record>
void TakeAttribGroup(CDxfReader& r, const CDxfGroup& g, Record& a, std::u16string* prompt) {
    if (TakeTextGroup(r, g, a, 74))
        return;
    switch (g.m_code) {
        case 1:
            a.m_value = r.GroupText(g);
            break;
        case 2:
            a.m_tag = r.GroupText(g);
            break;
        case 3:
            if (prompt)
                *prompt = r.GroupText(g);
            break;
        case 70:
            a.m_flags = g.Int();
            break;
        default:
            break;
    }
}

// The MTEXT rotation given by its x-axis direction, in [0, 2 pi); `dir` has a component other than 0.
double DirectionAngle(const DxfPoint& dir) {
    const double x = dir[0];
    const double y = dir[1];
    if (x != 0.0) {
        if (y == 0.0)
            return x > 0.0 ? 0.0 : kPi;
        const double a = std::atan(y / x);
        if (x < 0.0)
            return a + kPi;
        return y < 0.0 ? a + 2.0 * kPi : a;
    }
    if (y > 0.0)
        return kPi / 2.0;
    if (y < 0.0)
        return 3.0 * kPi / 2.0;
    return 0.0;  // only z given
}

// SOLID, TRACE and 3DFACE: four corners; without any of 13, 23, 33 the fourth corner repeats the third
// when `copyFourth`.
template <typename Record>
bool ReadCorners(CDxfReader& r, bool copyFourth) {
    auto record = Start<Record>(r);
    bool fourthGiven = false;
    auto own = [&](const CDxfGroup& g) {
        for (int corner = 0; corner < 4; ++corner)
            if (TakeCoord(g, 10 + corner, record->m_corners[corner])) {
                fourthGiven |= corner == 3;
                return;
            }
        if constexpr (std::is_same_v<Record, CDxfEnt3dFace>) {
            if (g.m_code == 70)
                record->m_edgeFlags = g.Int();
        }
    };
    if (!ReadGroups(r, record.get(), own))
        return false;
    if (copyFourth && !fourthGiven)
        record->m_corners[3] = record->m_corners[2];
    r.StoreEntity(std::move(record));
    return true;
}

// RAY and XLINE: base point and direction.
template <typename Record>
bool ReadRayLike(CDxfReader& r) {
    auto record = Start<Record>(r);
    Record& e = *record;
    return ReadAndStore(r, std::move(record),
                        [&](const CDxfGroup& g) { TakeCoord(g, 10, e.m_base) || TakeCoord(g, 11, e.m_dir); });
}

}  // namespace dxf_entity_readers

bool CDxfReader::ReadCommonGroup(CDxfEntity& record) {
    if (!m_cursor)
        return false;
    const CDxfGroup& g = *m_cursor;
    switch (g.m_code) {
        case 5:
            record.m_handle = g.Handle();
            SeeHandle(record.m_handle);
            break;
        case 6:
            if (CDxfLtype* ltype = FindLtype(dxf_entity_readers::NameOf(*this, g)))
                record.m_ltype = ltype;
            break;
        case 8: {
            const std::u16string name = dxf_entity_readers::NameOf(*this, g);
            CDxfLayer* layer = FindLayer(name);
            record.m_layer = layer ? layer : AddLayer(name);
            break;
        }
        case 39:
            record.m_thickness = g.Real();
            break;
        case 48: {
            // Any scale the file gives: the import holds it as near as the engine can.
            const double scale = g.Real();
            if (scale > 0.0 && std::isfinite(scale))
                record.m_ltScale = scale;
            break;
        }
        case 60:
            record.m_invisible = g.Int() != 0;
            break;
        case 62: {
            const int color = g.Int();
            if (color >= 0 && color <= 256)
                record.m_color = color;
            break;
        }
        case 67:
        case 430:
        case 440:
            break;
        case 210:
        case 220:
        case 230:
            record.m_extrusion[static_cast<size_t>((g.m_code - 210) / 10)] = g.Real();
            break;
        case 330:
            record.m_owner = FindBlockByHandle(g.Handle());
            break;
        case 370: {
            const int weight = g.Int();
            if (weight >= -3 && weight <= 9999)
                record.m_lineWeight = weight;
            break;
        }
        case 420: {
            const uint32_t rgb = static_cast<uint32_t>(g.Int());
            record.m_trueColor = static_cast<int>(((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu));
            break;
        }
        default:
            return false;
    }
    if (record.m_handle == 0)
        record.m_handle = TakeHandle();
    return true;
}

bool CDxfReader::ReadLine() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntLine>(*this);
    CDxfEntLine& e = *record;
    return ReadAndStore(*this, std::move(record),
                        [&](const CDxfGroup& g) { TakeCoord(g, 10, e.m_start) || TakeCoord(g, 11, e.m_end); });
}

bool CDxfReader::ReadRay() { return dxf_entity_readers::ReadRayLike<CDxfEntRay>(*this); }
bool CDxfReader::ReadXline() { return dxf_entity_readers::ReadRayLike<CDxfEntXline>(*this); }

bool CDxfReader::ReadPoint() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntPoint>(*this);
    CDxfEntPoint& e = *record;
    return ReadAndStore(*this, std::move(record), [&](const CDxfGroup& g) { TakeCoord(g, 10, e.m_pos); });
}

bool CDxfReader::ReadCircle() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntCircle>(*this);
    CDxfEntCircle& e = *record;
    return ReadAndStore(*this, std::move(record), [&](const CDxfGroup& g) {
        if (!TakeCoord(g, 10, e.m_center) && g.m_code == 40)
            e.m_radius = g.Real();
    });
}

bool CDxfReader::ReadArc() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntArc>(*this);
    CDxfEntArc& e = *record;
    return ReadAndStore(*this, std::move(record), [&](const CDxfGroup& g) {
        if (TakeCoord(g, 10, e.m_center))
            return;
        if (g.m_code == 40)
            e.m_radius = g.Real();
        else if (g.m_code == 50)
            e.m_startAngle = g.Real() * kDegree;
        else if (g.m_code == 51)
            e.m_endAngle = g.Real() * kDegree;
    });
}

bool CDxfReader::ReadEllipse() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntEllipse>(*this);
    CDxfEntEllipse& e = *record;
    return ReadAndStore(*this, std::move(record), [&](const CDxfGroup& g) {
        if (TakeCoord(g, 10, e.m_center) || TakeCoord(g, 11, e.m_majorAxis))
            return;
        if (g.m_code == 40)
            e.m_ratio = g.Real();
        else if (g.m_code == 41)
            e.m_startParam = g.Real();
        else if (g.m_code == 42)
            e.m_endParam = g.Real();
    });
}

bool CDxfReader::ReadViewport() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntViewport>(*this);
    CDxfEntViewport& e = *record;
    return ReadAndStore(*this, std::move(record), [&](const CDxfGroup& g) {
        if (TakeCoord(g, 10, e.m_center))
            return;
        if (g.m_code == 40)
            e.m_width = g.Real();
        else if (g.m_code == 41)
            e.m_height = g.Real();
    });
}

bool CDxfReader::ReadSolid() { return dxf_entity_readers::ReadCorners<CDxfEntSolid>(*this, true); }
bool CDxfReader::Read3dFace() { return dxf_entity_readers::ReadCorners<CDxfEnt3dFace>(*this, true); }
bool CDxfReader::ReadTrace() { return dxf_entity_readers::ReadCorners<CDxfEntTrace>(*this, false); }

bool CDxfReader::ReadText() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntText>(*this);
    CDxfEntText& e = *record;
    const bool ended = ReadGroups(*this, record.get(), [&](const CDxfGroup& g) {
        if (!TakeTextGroup(*this, g, e, 73) && g.m_code == 1)
            e.m_text = GroupText(g);
    });
    if (!ended)
        return false;
    if (!e.m_style)
        e.m_style = DefaultStyle(*this);
    StoreEntity(std::move(record));
    return true;
}

bool CDxfReader::ReadAttrib() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntAttrib>(*this);
    CDxfEntAttrib& e = *record;
    if (!ReadGroups(*this, record.get(), [&](const CDxfGroup& g) { TakeAttribGroup(*this, g, e, nullptr); }))
        return false;
    if (!e.m_style)
        e.m_style = DefaultStyle(*this);
    // An attribute belongs to the INSERT before it; without one it is dropped.
    if (CDxfEntInsert* insert = StillCurrent(m_curInsert, m_curInsertBlock))
        insert->m_attribs.push_back(std::move(e));
    return true;
}

bool CDxfReader::ReadAttdef() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntAttdef>(*this);
    CDxfEntAttdef& e = *record;
    if (!ReadGroups(*this, record.get(), [&](const CDxfGroup& g) { TakeAttribGroup(*this, g, e, &e.m_prompt); }))
        return false;
    if (!e.m_style)
        e.m_style = DefaultStyle(*this);
    StoreEntity(std::move(record));
    return true;
}

bool CDxfReader::ReadMText() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntMText>(*this);
    CDxfEntMText& e = *record;
    DxfPoint direction{};  // the x-axis direction, 11, 21, 31
    std::string bytes;     // the text's pieces as the file gives them
    // Group 48 is the linetype scale among the common groups and the column width among MTEXT's own ones,
    // which follow the subclass marker "AcDbMText".
    bool ownGroups = false;
    auto columnWidth = [&](const CDxfGroup& g) {
        if (g.m_code == 100)
            ownGroups = g.Text() == "AcDbMText";
        if (g.m_code != 48 || !ownGroups)
            return false;
        e.m_columnWidth = g.Real();
        return true;
    };
    const bool ended = ReadGroupsFirst(*this, record.get(), columnWidth, [&](const CDxfGroup& g) {
        if (TakeCoord(g, 10, e.m_pos) || TakeCoord(g, 11, direction))
            return;
        switch (g.m_code) {
            case 1:
            case 3:
                // The text comes in pieces of groups 3 and a last group 1, joined in file order before it
                // is decoded: writers cut the pieces anywhere, inside an escape or a character's bytes.
                if (bytes.size() < kMaxMTextBytes)
                    bytes.append(g.Text().substr(0, kMaxMTextBytes - bytes.size()));
                break;
            case 7: e.m_style = FindStyle(NameOf(*this, g)); break;
            case 40: e.m_height = g.Real(); break;
            case 41: e.m_refWidth = g.Real(); break;
            case 42: e.m_charWidth = g.Real(); break;
            case 43: e.m_boxHeight = g.Real(); break;
            case 44: e.m_spacing = g.Real(); break;
            case 45: e.m_fillScale = g.Real(); break;
            case 49: e.m_columnGutter = g.Real(); break;
            case 50: e.m_rotation = g.Real(); break;  // radians
            case 63: e.m_bgColor = g.Int(); break;
            case 71: e.m_attach = g.Int(); break;
            case 72: e.m_direction = g.Int(); break;
            case 73: e.m_spacingStyle = g.Int(); break;
            case 75: e.m_columnType = g.Int(); break;
            case 76: e.m_columnCount = g.Int(); break;
            case 78: e.m_columnFlowReversed = g.Int(); break;
            case 79: e.m_columnAutoHeight = g.Int(); break;
            case 90: e.m_bgFill = g.Int(); break;
            default: break;
        }
    });
    if (!ended)
        return false;
    e.m_text = m_decoder.Decode(bytes, kMaxMTextLength);
    // The x-axis direction, when given, says the rotation whatever group 50 said.
    if (direction[0] != 0.0 || direction[1] != 0.0 || direction[2] != 0.0)
        e.m_rotation = DirectionAngle(direction);
    StoreEntity(std::move(record));
    return true;
}

bool CDxfReader::ReadInsert() {
    using namespace dxf_entity_readers;
    m_curInsert = nullptr;
    auto record = Start<CDxfEntInsert>(*this);
    CDxfEntInsert& e = *record;
    bool attributesFollow = false;
    const bool ended = ReadGroups(*this, record.get(), [&](const CDxfGroup& g) {
        if (TakeCoord(g, 10, e.m_pos))
            return;
        switch (g.m_code) {
            case 2: e.m_blockName = NameOf(*this, g); break;
            case 41: e.m_scale[0] = g.Real(); break;
            case 42: e.m_scale[1] = g.Real(); break;
            case 43: e.m_scale[2] = g.Real(); break;
            case 44: e.m_colSpacing = g.Real(); break;
            case 45: e.m_rowSpacing = g.Real(); break;
            case 50: e.m_rotation = g.Real() * kDegree; break;
            case 66: attributesFollow = g.Int() != 0; break;
            case 70: e.m_columns = g.Int(); break;
            case 71: e.m_rows = g.Int(); break;
            default: break;
        }
    });
    if (!ended)
        return false;
    CDxfEntity* stored = StoreEntity(std::move(record));
    if (stored && attributesFollow) {
        m_curInsert = static_cast<CDxfEntInsert*>(stored);
        m_curInsertBlock = stored->m_owner;
    }
    return true;
}

bool CDxfReader::ReadDimension() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntDim>(*this);
    CDxfEntDim& e = *record;
    return ReadAndStore(*this, std::move(record), [&](const CDxfGroup& g) {
        switch (g.m_code) {
            case 2:
                e.m_blockName = NameOf(*this, g);
                e.m_hasBlockName = true;
                break;
            case 70: e.m_dimType = g.Int(); break;
            case 71: e.m_attach = g.Int(); break;
            case 72: e.m_spacingStyle = g.Int(); break;
            case 1: e.m_text = GroupText(g); break;
            case 3: e.m_styleName = NameOf(*this, g); break;
            case 50: e.m_angle = g.Real() * kDegree; break;
            default:
                TakeCoord(g, 10, e.m_defPoint) || TakeCoord(g, 11, e.m_textPoint) ||
                    TakeCoord(g, 13, e.m_point13) || TakeCoord(g, 14, e.m_point14) ||
                    TakeCoord(g, 15, e.m_point15) || TakeCoord(g, 16, e.m_arcPoint);
                break;
        }
    });
}

bool CDxfReader::ReadPolyline() {
    using namespace dxf_entity_readers;
    m_curPolyline = nullptr;
    auto record = Start<CDxfEntPolyline>(*this);
    CDxfEntPolyline& e = *record;
    static constexpr int kBits[8] = {1, 2, 4, 8, 16, 32, 64, 128};
    const bool ended = ReadGroups(*this, record.get(), [&](const CDxfGroup& g) {
        switch (g.m_code) {
            case 30: e.m_elevation = g.Real(); break;
            case 40: e.m_startWidth = g.Real(); break;
            case 41: e.m_endWidth = g.Real(); break;
            case 70: TurnOnBits(g.Int(), kBits, e.m_flagBits); break;
            case 71: e.m_meshM = g.Int(); break;
            case 72: e.m_meshN = g.Int(); break;
            case 73: e.m_smoothM = g.Int(); break;
            case 74: e.m_smoothN = g.Int(); break;
            case 75: e.m_smoothType = g.Int(); break;
            default: break;
        }
    });
    if (!ended)
        return false;
    CDxfEntity* stored = StoreEntity(std::move(record));
    m_curPolyline = static_cast<CDxfEntPolyline*>(stored);
    m_curPolylineBlock = stored ? stored->m_owner : nullptr;
    return true;
}

bool CDxfReader::ReadVertex() {
    using namespace dxf_entity_readers;
    static constexpr int kBits[7] = {1, 2, 8, 16, 32, 64, 128};
    CVertex v;
    // A vertex without widths of its own takes the polyline's default widths (its 40 and 41).
    CDxfEntPolyline* polyline = StillCurrent(m_curPolyline, m_curPolylineBlock);
    if (polyline) {
        v.m_startWidth = polyline->m_startWidth;
        v.m_endWidth = polyline->m_endWidth;
    }
    // A vertex has no common groups of its own: its handle, layer and colour are the polyline's.
    const bool ended = ReadGroups(*this, nullptr, [&](const CDxfGroup& g) {
        if (TakeCoord(g, 10, v.m_pos))
            return;
        switch (g.m_code) {
            case 40: v.m_startWidth = g.Real(); break;
            case 41: v.m_endWidth = g.Real(); break;
            case 42: v.m_bulge = g.Real(); break;
            case 50: v.m_tangent = g.Real(); break;
            case 70: TurnOnBits(g.Int(), kBits, v.m_flagBits); break;
            case 71:
            case 72:
            case 73:
            case 74: v.m_faceIndex[g.m_code - 71] = g.Int(); break;
            case 91: v.m_id = g.Int(); break;
            default: break;
        }
    });
    if (!ended)
        return false;
    if (polyline)
        polyline->m_vertices.push_back(v);
    return true;
}

bool CDxfReader::ReadLWPolyline() {
    using namespace dxf_entity_readers;
    auto record = Start<CDxfEntLWPolyline>(*this);
    CDxfEntLWPolyline& e = *record;
    return ReadAndStore(*this, std::move(record), [&](const CDxfGroup& g) {
        if (g.m_code == 10) {
            e.m_vertices.emplace_back();
            e.m_vertices.back().m_pos[0] = g.Real();
            return;
        }
        switch (g.m_code) {
            case 20:
            case 40:
            case 41:
            case 42: {
                if (e.m_vertices.empty())
                    break;  // a vertex value before the first vertex
                CVertex& v = e.m_vertices.back();
                const double value = g.Real();
                if (g.m_code == 20)
                    v.m_pos[1] = value;
                else if (g.m_code == 40)
                    v.m_startWidth = value;
                else if (g.m_code == 41)
                    v.m_endWidth = value;
                else {
                    v.m_bulge = value;
                    if (value != 0.0)
                        ++e.m_bulgeCount;
                }
                break;
            }
            case 38: e.m_elevation = g.Real(); break;
            case 43: e.m_width = g.Real(); break;
            case 70: e.m_closed = (g.Int() & 1) != 0; break;
            case 90: e.m_count = static_cast<uint32_t>(g.Int()); break;
            default: break;
        }
    });
}

bool CDxfReader::ReadSpline() {
    using namespace dxf_entity_readers;
    static constexpr int kBits[5] = {1, 2, 4, 8, 16};
    auto record = Start<CDxfEntSpline>(*this);
    CDxfEntSpline& e = *record;
    // Running positions in the three arrays; each starts before the first position and is never reset, so
    // values that come before their count are lost and shift the ones after it.
    int64_t knot = -1;
    int64_t ctrl = -1;
    int64_t fit = -1;
    const CDxfGroup* entityEnd = nullptr;
    auto at = [](int64_t index, size_t count) { return index >= 0 && static_cast<uint64_t>(index) < count; };
    auto takePoint = [&](const CDxfGroup& g, int first, std::vector<DxfPoint>& points, int64_t& index) {
        const int64_t offset = int64_t{g.m_code} - first;
        if (offset == 0)
            ++index;
        if (at(index, points.size()))
            points[static_cast<size_t>(index)][static_cast<size_t>(offset / 10)] = g.Real();
    };
    return ReadAndStore(*this, std::move(record), [&](const CDxfGroup& g) {
        if (TakeCoord(g, 12, e.m_startTangent) || TakeCoord(g, 13, e.m_endTangent))
            return;
        switch (g.m_code) {
            case 72:
                e.m_knots.assign(ArrayLength(*this, g, entityEnd), 0.0);
                e.m_knotCount = static_cast<uint32_t>(e.m_knots.size());
                break;
            case 73:
                e.m_ctrlPoints.assign(ArrayLength(*this, g, entityEnd), DxfPoint{});
                e.m_ctrlCount = static_cast<uint32_t>(e.m_ctrlPoints.size());
                break;
            case 74:
                e.m_fitPoints.assign(ArrayLength(*this, g, entityEnd), DxfPoint{});
                e.m_fitCount = static_cast<uint32_t>(e.m_fitPoints.size());
                break;
            case 40:
                ++knot;
                if (at(knot, e.m_knots.size()))
                    e.m_knots[static_cast<size_t>(knot)] = g.Real();
                break;
            case 10:
            case 20:
            case 30: takePoint(g, 10, e.m_ctrlPoints, ctrl); break;
            case 11:
            case 21:
            case 31: takePoint(g, 11, e.m_fitPoints, fit); break;
            case 41:
                e.m_weight = g.Real();
                e.m_weights.push_back(e.m_weight);
                break;
            case 42: e.m_knotTol = g.Real(); break;
            case 43: e.m_ctrlTol = g.Real(); break;
            case 44: e.m_fitTol = g.Real(); break;
            case 70: TurnOnBits(g.Int(), kBits, e.m_flagBits); break;
            case 71: e.m_degree = g.Int(); break;
            default: break;
        }
    });
}

bool CDxfReader::ReadWipeout() {
    using namespace dxf_entity_readers;
    static constexpr int kBits[4] = {1, 2, 4, 8};
    auto record = Start<CDxfEntWipeout>(*this);
    CDxfEntWipeout& e = *record;
    return ReadAndStore(*this, std::move(record), [&](const CDxfGroup& g) {
        if (TakeCoord(g, 10, e.m_insPoint) || TakeCoord(g, 11, e.m_uVector) || TakeCoord(g, 12, e.m_vVector))
            return;
        switch (g.m_code) {
            case 14:
                e.m_clipVertices.emplace_back();
                e.m_clipVertices.back().m_pos[0] = g.Real();
                break;
            case 24:
                if (!e.m_clipVertices.empty())
                    e.m_clipVertices.back().m_pos[1] = g.Real();
                break;
            case 13: e.m_imageSize[0] = g.Real(); break;
            case 23: e.m_imageSize[1] = g.Real(); break;
            case 70: TurnOnBits(g.Int(), kBits, e.m_displayBits); break;
            case 71: e.m_clipType = g.Int(); break;
            case 91: e.m_clipCount = g.Int(); break;
            case 280: e.m_clipping = g.Int(); break;
            case 281: e.m_brightness = g.Int(); break;
            case 282: e.m_contrast = g.Int(); break;
            case 283: e.m_fade = g.Int(); break;
            default: break;
        }
    });
}
