// The sections of a DXF file read into the reader's records: HEADER variables, the LTYPE, LAYER, STYLE and
// BLOCK_RECORD tables, the block definitions, and the dispatch of every entity to its reader. Every loop
// walks the shared cursor and stops where the groups end: nothing reads past the last group.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dxf_entities.h"
#include "dxf_reader.h"
#include "foundation/object_id.h"

namespace dxf_sections {

constexpr double kDegree = 0.0174532925199433;
constexpr double kPi = 3.14159265358979323846;

bool Is(const CDxfGroup* g, int code, std::string_view value) {
    return g && g->m_code == code && g->Text() == value;
}
bool IsCode0(const CDxfGroup* g, std::string_view value) { return Is(g, 0, value); }

// A wide text of the file as a record keeps it: at most `limit` characters.
std::u16string Cut(std::u16string text, size_t limit = kDxfMaxName) {
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Moves the cursor to the next code-0 group of that value; false (the cursor null) when the groups end.
bool SkipTo(CDxfReader& r, std::string_view value) {
    while (r.m_cursor && !IsCode0(r.m_cursor, value)) {
        r.ReportGroup(*r.m_cursor);
        r.StepNext();
    }
    return r.m_cursor != nullptr;
}

// Number of groups after the cursor: the most any count read there can describe.
uint64_t GroupsLeft(const CDxfReader& r) {
    if (!r.m_cursor)
        return 0;
    return r.m_groups.Count() - r.m_groups.IndexOf(r.m_cursor) - 1;
}

// ---- HEADER ----

enum class Var { kAcadVer, kAngBase, kAngDir, kAUnits, kAuPrec, kCeColor, kCeltScale, kCelType, kCelWeight,
                 kCLayer, kComments, kCodePage, kExtMax, kExtMin, kInsBase, kPExtMax, kPExtMin, kPInsBase,
                 kHandSeed, kInsUnits, kLtScale, kLUnits, kLuPrec, kLwDisplay, kPdMode, kPdSize, kPLimCheck,
                 kPLimMax, kPLimMin, kPLineGen, kPLineWid, kTextSize, kTextStyle };

struct VarInfo {
    Var var;
    int values;  // number of value groups
};

const std::unordered_map<std::string_view, VarInfo>& HeaderVariables() {
    static const std::unordered_map<std::string_view, VarInfo> table = {
        {"$ACADVER", {Var::kAcadVer, 1}},     {"$ANGBASE", {Var::kAngBase, 1}},
        {"$ANGDIR", {Var::kAngDir, 1}},       {"$AUNITS", {Var::kAUnits, 1}},
        {"$AUPREC", {Var::kAuPrec, 1}},       {"$CECOLOR", {Var::kCeColor, 1}},
        {"$CELTSCALE", {Var::kCeltScale, 1}}, {"$CELTYPE", {Var::kCelType, 1}},
        {"$CELWEIGHT", {Var::kCelWeight, 1}}, {"$CLAYER", {Var::kCLayer, 1}},
        {"$COMMENTS", {Var::kComments, 1}},   {"$DWGCODEPAGE", {Var::kCodePage, 1}},
        {"$EXTMAX", {Var::kExtMax, 3}},       {"$EXTMIN", {Var::kExtMin, 3}},
        {"$INSBASE", {Var::kInsBase, 3}},     {"$PEXTMAX", {Var::kPExtMax, 3}},
        {"$PEXTMIN", {Var::kPExtMin, 3}},     {"$PINSBASE", {Var::kPInsBase, 3}},
        {"$HANDSEED", {Var::kHandSeed, 1}},   {"$INSUNITS", {Var::kInsUnits, 1}},
        {"$LTSCALE", {Var::kLtScale, 1}},     {"$LUNITS", {Var::kLUnits, 1}},
        {"$LUPREC", {Var::kLuPrec, 1}},       {"$LWDISPLAY", {Var::kLwDisplay, 1}},
        {"$PDMODE", {Var::kPdMode, 1}},       {"$PDSIZE", {Var::kPdSize, 1}},
        {"$PLIMCHECK", {Var::kPLimCheck, 1}}, {"$PLIMMAX", {Var::kPLimMax, 2}},
        {"$PLIMMIN", {Var::kPLimMin, 2}},     {"$PLINEGEN", {Var::kPLineGen, 1}},
        {"$PLINEWID", {Var::kPLineWid, 1}},   {"$TEXTSIZE", {Var::kTextSize, 1}},
        {"$TEXTSTYLE", {Var::kTextStyle, 1}},
    };
    return table;
}

// The number of a version text "AC" and four digits (AC1009, AC1032 ...), 0 for any other text. Every
// release has its own number, those after the last one known here included: from AC1021 on, texts are
// UTF-8 whatever the number.
int VersionOf(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.size() != 6 || text[0] != 'A' || text[1] != 'C')
        return 0;
    int number = 0;
    for (char c : text.substr(2)) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

// Stores one variable from its value groups (values[0..count-1], count as the table says).
void StoreVariable(CDxfReader& r, Var var, const CDxfGroup* const* values) {
    CDxfHeader& h = r.m_header;
    const CDxfGroup& v = *values[0];
    auto inRange = [](int value, unsigned high) { return static_cast<unsigned>(value) <= high; };
    auto point3 = [&](DxfPoint& p) { p = {values[0]->Real(), values[1]->Real(), values[2]->Real()}; };
    auto point2 = [&](DxfPoint& p) { p = {values[0]->Real(), values[1]->Real(), 0.0}; };
    switch (var) {
        case Var::kAcadVer:
            if (const int version = VersionOf(v.Text())) {
                h.m_version = version;
                r.m_decoder.version = version;
            }
            break;
        case Var::kAngBase: h.m_angBase = v.Real() * kDegree; break;
        case Var::kAngDir: h.m_angDir = v.Int() != 0 ? 1 : 0; break;
        case Var::kAUnits:
            if (inRange(v.Int(), 4))
                h.m_aUnits = v.Int();
            break;
        case Var::kAuPrec:
            if (inRange(v.Int(), 8))
                h.m_auPrec = v.Int();
            break;
        case Var::kCeColor: h.m_ceColor = v.Int(); break;
        case Var::kCeltScale: h.m_celtScale = v.Real(); break;
        case Var::kCelType: h.m_celType = r.GroupText(v); break;
        case Var::kCelWeight: h.m_celWeight = v.Int(); break;
        case Var::kCLayer: h.m_cLayer = r.GroupText(v); break;
        case Var::kComments: h.m_comments = r.GroupText(v); break;
        case Var::kCodePage: r.m_decoder.codePage = h.SetCodePage(r.GroupText(v)); break;
        case Var::kExtMax: point3(h.m_extMax); break;
        case Var::kExtMin: point3(h.m_extMin); break;
        case Var::kInsBase: point3(h.m_insBase); break;
        case Var::kPExtMax: point3(h.m_pExtMax); break;
        case Var::kPExtMin: point3(h.m_pExtMin); break;
        case Var::kPInsBase: point3(h.m_pInsBase); break;
        case Var::kHandSeed: h.m_handSeed = v.Handle(); break;
        case Var::kInsUnits:
            if (inRange(v.Int(), 20))
                h.m_insUnits = v.Int();
            break;
        case Var::kLtScale:
            if (v.Real() > 0.0)
                h.m_ltScale = v.Real();
            break;
        case Var::kLUnits:
            if (inRange(v.Int(), 20))
                h.m_lUnits = v.Int();
            break;
        case Var::kLuPrec:
            if (inRange(v.Int(), 8))
                h.m_luPrec = v.Int();
            break;
        case Var::kLwDisplay: h.m_lwDisplay = v.Int() != 0 ? 1 : 0; break;
        case Var::kPdMode: h.m_pdMode = v.Int(); break;
        case Var::kPdSize: h.m_pdSize = v.Real(); break;
        case Var::kPLimCheck: h.m_pLimCheck = v.Int(); break;
        case Var::kPLimMax: point2(h.m_pLimMax); break;
        case Var::kPLimMin: point2(h.m_pLimMin); break;
        case Var::kPLineGen: h.m_pLineGen = v.Int(); break;
        case Var::kPLineWid: h.m_pLineWid = v.Real(); break;
        case Var::kTextSize: h.m_textSize = v.Real(); break;
        case Var::kTextStyle: h.m_textStyle = r.GroupText(v); break;
    }
}

// ---- tables ----

// The loop the four table readers share. `open` starts a working record, `store` takes one of its groups,
// `merge` hands the finished record to its list. Starts on the table's name group; true on the ENDTAB group.
template <typename Open, typename Store, typename Merge>
bool ReadTableRecords(CDxfReader& r, std::string_view recordType, Open open, Store store, Merge merge) {
    bool recordOpen = false;
    for (; r.m_cursor; r.StepNext()) {
        const CDxfGroup& g = *r.m_cursor;
        r.ReportGroup(g);
        if (g.m_code == 0) {
            if (g.Text() == "ENDTAB") {
                if (recordOpen)
                    merge();
                return true;
            }
            if (g.Text() == recordType) {
                if (recordOpen)
                    merge();
                open();
                recordOpen = true;
            }
            continue;
        }
        if (recordOpen)
            store(g);
    }
    return false;  // cut off: the open record is not merged
}

// ---- blocks ----

struct BlockHeader {
    std::u16string xrefPath;
    std::u16string name;
    std::u16string description;
    uint64_t handle = 0;
    uint64_t ownerHandle = 0;
    DxfPoint base{};
    int flags = 0;
};

}  // namespace dxf_sections

using dxf_sections::IsCode0;

bool CDxfReader::Parse() {
    // Largest handle of the file first, so that records without a handle are numbered above all others.
    for (const CDxfGroup* g = FirstGroup(); g; g = NextGroup(g))
        if (g->m_code == 5)
            SeeHandle(g->Handle());

    m_cursor = FirstGroup();
    while (m_cursor) {
        ReportGroup(*m_cursor);
        if (IsCode0(m_cursor, "SECTION")) {
            StepNext();
            if (!m_cursor)
                return false;
            if (m_cursor->m_code != 2) {
                StepBack();  // no name: the group after SECTION is walked like any other
            } else {
                const std::string_view name = m_cursor->Text();
                bool ok = true;
                if (name == "HEADER") {
                    ok = ReadHeader();
                } else if (name == "CLASSES" || name == "OBJECTS") {
                    ok = dxf_sections::SkipTo(*this, "ENDSEC");
                } else if (name == "TABLES") {
                    // A TABLES section that runs into the end of the groups is cut off like any other.
                    ok = ReadTables() && m_cursor;
                } else if (name == "BLOCKS") {
                    ok = ReadBlocks();
                } else if (name == "ENTITIES") {
                    for (; m_cursor; StepNext()) {
                        ReportGroup(*m_cursor);
                        if (m_cursor->m_code != 0)
                            continue;
                        if (m_cursor->Text() == "ENDSEC")
                            break;
                        if (!ReadEntities())
                            return false;
                        if (!m_cursor)
                            break;
                    }
                    ok = m_cursor != nullptr;
                }
                if (!ok)
                    return false;
            }
        }
        StepNext();
    }
    return true;
}

bool CDxfReader::ReadHeader() {
    const auto& variables = dxf_sections::HeaderVariables();
    for (; m_cursor; StepNext()) {
        ReportGroup(*m_cursor);
        if (IsCode0(m_cursor, "ENDSEC"))
            return true;
        if (m_cursor->m_code != 9)
            continue;
        const auto it = variables.find(m_cursor->Text());
        if (it == variables.end())
            continue;
        // The value groups follow the name. A group of code 0 or 9 is never taken as a value: it starts
        // the next variable or ends the section, so a variable short of values is passed over whole.
        const CDxfGroup* values[3] = {};
        int taken = 0;
        while (taken < it->second.values) {
            const CDxfGroup* next = NextGroup(m_cursor);
            if (!next)
                return false;
            if (next->m_code == 0 || next->m_code == 9)
                break;
            m_cursor = next;
            values[taken++] = next;
        }
        if (taken == it->second.values)
            dxf_sections::StoreVariable(*this, it->second.var, values);
    }
    return false;
}

bool CDxfReader::ReadTables() {
    for (; m_cursor; StepNext()) {
        ReportGroup(*m_cursor);
        if (m_cursor->m_code != 0)
            continue;
        if (m_cursor->Text() == "ENDSEC")
            return true;
        if (m_cursor->Text() != "TABLE")
            continue;
        StepNext();
        if (!m_cursor)
            return false;
        if (m_cursor->m_code != 2) {
            StepBack();  // no name: the group after TABLE is walked like any other
            continue;
        }
        const std::string_view name = m_cursor->Text();
        bool ok = true;
        if (name == "LTYPE")
            ok = ReadLtypeTable();
        else if (name == "LAYER")
            ok = ReadLayerTable();
        else if (name == "STYLE")
            ok = ReadStyleTable();
        else if (name == "BLOCK_RECORD")
            ok = ReadBlockRecordTable();
        else if (name == "DIMSTYLE")
            ok = ReadDimStyleTable();
        else if (name == "VPORT" || name == "VIEW" || name == "UCS" || name == "APPID")
            ok = dxf_sections::SkipTo(*this, "ENDTAB");
        if (!ok)
            return false;
    }
    return true;  // the groups ended between tables
}

bool CDxfReader::ReadLtypeTable() {
    CDxfLtype record;
    auto element = [&]() -> CDxfLtypeElement* {
        if (m_ltypeElement < 0 || m_ltypeElement >= record.Count())
            return nullptr;
        return &record.m_elements[static_cast<size_t>(m_ltypeElement)];
    };
    auto open = [&] {
        record = CDxfLtype();
        record.m_owner = this;
        m_ltypeElement = -1;
    };
    auto store = [&](const CDxfGroup& g) {
        switch (g.m_code) {
            case 2: record.SetName(GroupText(g)); break;
            case 3: record.m_description = dxf_sections::Cut(GroupText(g)); break;
            case 5: record.m_handle = g.Handle(); break;
            case 40: record.m_patternLength = g.Real(); break;
            case 70: record.m_flags = g.Int(); break;
            case 73: {
                // Each element needs at least its length group: a count beyond the groups left is absurd.
                const int64_t count = std::min<int64_t>(g.Int(), static_cast<int64_t>(dxf_sections::GroupsLeft(*this)));
                record.SetElementCount(static_cast<int>(count));
                m_ltypeElement = -1;
                break;
            }
            case 49:
                ++m_ltypeElement;
                if (m_ltypeElement >= record.Count())
                    m_ltypeElement = 0;
                if (CDxfLtypeElement* e = element())
                    e->m_length = g.Real();
                break;
            case 9:
                if (CDxfLtypeElement* e = element())
                    e->m_text = dxf_sections::Cut(GroupText(g), 15);
                break;
            case 44:
                if (CDxfLtypeElement* e = element())
                    e->m_offsetX = g.Real();
                break;
            case 45:
                if (CDxfLtypeElement* e = element())
                    e->m_offsetY = g.Real();
                break;
            case 46:
                if (CDxfLtypeElement* e = element())
                    e->m_scale = g.Real();
                break;
            case 50:
                if (CDxfLtypeElement* e = element())
                    e->m_rotation = g.Real();
                break;
            case 74:
                if (CDxfLtypeElement* e = element())
                    e->m_absRotation = (g.Int() & 1) != 0;
                break;
            case 75:
                if (CDxfLtypeElement* e = element())
                    e->m_shape = g.Int();
                break;
            case 340:
                if (CDxfLtypeElement* e = element())
                    e->m_styleHandle = g.Handle();
                break;
            default: break;
        }
    };
    auto merge = [&] { MergeLtype(record); };
    return dxf_sections::ReadTableRecords(*this, "LTYPE", open, store, merge);
}

bool CDxfReader::ReadLayerTable() {
    CDxfLayer record;
    auto open = [&] {
        record = CDxfLayer();
        record.m_owner = this;
    };
    auto store = [&](const CDxfGroup& g) {
        switch (g.m_code) {
            case 2: record.SetName(GroupText(g)); break;
            case 5: record.m_handle = g.Handle(); break;
            case 6: record.SetLtypeName(GroupText(g)); break;
            case 62: {
                const int64_t v = g.Int();
                record.m_off = v < 0;
                const int64_t color = v < 0 ? -v : v;
                if (color >= 1 && color <= 255)
                    record.SetColor(static_cast<int>(color));
                break;
            }
            case 70: {
                const int flags = g.Int();
                record.m_frozen = (flags & 1) != 0;
                record.m_frozenNewVp = (flags & 2) != 0;
                record.m_locked = (flags & 4) != 0;
                break;
            }
            case 290: record.m_plot = g.Int() != 0; break;
            case 370: record.SetLineWeight(g.Int()); break;
            case 420: {
                // 0xRRGGBB in the file, 0x00BBGGRR in the record.
                const auto rgb = static_cast<uint32_t>(g.Int());
                record.SetTrueColor(static_cast<int>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF)));
                break;
            }
            default: break;
        }
    };
    auto merge = [&] { MergeLayer(record); };
    return dxf_sections::ReadTableRecords(*this, "LAYER", open, store, merge);
}

bool CDxfReader::ReadDimStyleTable() {
    CDxfDimStyle record;
    auto open = [&] { record = CDxfDimStyle(); };
    auto store = [&](const CDxfGroup& g) {
        switch (g.m_code) {
            case 2: record.m_name = dxf_sections::Cut(GroupText(g)); break;
            case 5:
            case 105: record.m_handle = g.Handle(); break;
            case 40:
                if (g.Real() > 0.0)
                    record.m_scale = g.Real();
                break;
            case 41: record.m_arrowSize = g.Real(); break;
            case 42: record.m_extOffset = g.Real(); break;
            case 44: record.m_extBeyond = g.Real(); break;
            case 140:
                if (g.Real() > 0.0)
                    record.m_textHeight = g.Real();
                break;
            case 144:
                if (g.Real() != 0.0)
                    record.m_measureScale = g.Real();
                break;
            case 147: record.m_textGap = g.Real(); break;
            case 271:
                if (g.Int() >= 0 && g.Int() <= 8)
                    record.m_decimals = g.Int();
                break;
            case 77: record.m_textAbove = g.Int() != 0 ? 1 : 0; break;
            case 340: record.m_textStyle = g.Handle(); break;
            default: break;
        }
    };
    // A later record of a name replaces the earlier one.
    auto merge = [&] {
        const size_t known = m_lookup.dimStyles.Find(m_dimStyles, record.m_name);
        if (known == SIZE_MAX)
            m_dimStyles.push_back(record);
        else
            m_dimStyles[known] = record;
    };
    return dxf_sections::ReadTableRecords(*this, "DIMSTYLE", open, store, merge);
}

bool CDxfReader::ReadStyleTable() {
    CDxfStyle record;
    auto open = [&] {
        record = CDxfStyle();
        record.m_owner = this;
    };
    auto store = [&](const CDxfGroup& g) {
        switch (g.m_code) {
            case 2: record.SetName(GroupText(g)); break;
            case 3:
            case 1000: record.m_font = dxf_sections::Cut(GroupText(g)); break;
            case 4: record.m_bigFont = dxf_sections::Cut(GroupText(g)); break;
            case 5: record.m_handle = g.Handle(); break;
            case 40: record.m_height = g.Real(); break;
            case 41: record.m_widthFactor = g.Real(); break;
            case 42: record.m_lastHeight = g.Real(); break;
            case 50: record.m_oblique = g.Real() * dxf_sections::kPi / 180.0; break;
            case 70:
                record.m_shapeFile = (g.Int() & 1) != 0;
                record.m_vertical = (g.Int() & 4) != 0;
                break;
            case 71:
                record.m_backward = (g.Int() & 2) != 0;
                record.m_upsideDown = (g.Int() & 4) != 0;
                break;
            case 1071: record.m_fontFlags = g.Int(); break;
            default: break;
        }
    };
    auto merge = [&] { MergeStyle(record); };
    return dxf_sections::ReadTableRecords(*this, "STYLE", open, store, merge);
}

bool CDxfReader::ReadBlockRecordTable() {
    CDxfBlock record;
    auto open = [&] {
        record.SetName(u"");
        record.m_owner = this;
        record.m_handle = 0;
        record.m_recordFlags = 0;
        record.m_explodable = 1;
        record.m_scalable = 0;
    };
    auto store = [&](const CDxfGroup& g) {
        switch (g.m_code) {
            case 2: record.SetName(GroupText(g)); break;
            case 5: record.m_handle = g.Handle(); break;
            case 70: record.m_recordFlags = g.Int(); break;
            case 280: record.m_explodable = g.Int(); break;
            case 281: record.m_scalable = g.Int(); break;
            default: break;
        }
    };
    auto merge = [&] { MergeBlockRecord(record); };
    return dxf_sections::ReadTableRecords(*this, "BLOCK_RECORD", open, store, merge);
}

bool CDxfReader::ReadBlocks() {
    m_curBlock = nullptr;
    for (; m_cursor; StepNext()) {
        ReportGroup(*m_cursor);
        if (m_cursor->m_code != 0)
            continue;
        const std::string_view value = m_cursor->Text();
        if (value == "ENDSEC") {
            m_curBlock = nullptr;
            // R12 files name the paper space "$PAPER_SPACE".
            if (CDxfBlock* paper = FindBlock(u"$Paper_Space"))
                RenameBlock(*paper, u"*Paper_Space");
            return true;
        }
        if (value == "BLOCK") {
            StepNext();
            if (!m_cursor || !ReadBlockHeader()) {
                m_curBlock = nullptr;
                return false;
            }
        } else if (value == "ENDBLK") {
            m_curBlock = nullptr;
        } else if (m_curBlock) {
            if (!ReadEntities()) {
                m_curBlock = nullptr;
                return false;
            }
            if (!m_cursor)
                break;
        }
    }
    m_curBlock = nullptr;
    return false;
}

bool CDxfReader::ReadBlockHeader() {
    dxf_sections::BlockHeader b;
    for (; m_cursor; StepNext()) {
        const CDxfGroup& g = *m_cursor;
        if (g.m_code == 0)
            break;
        switch (g.m_code) {
            case 1: b.xrefPath = dxf_sections::Cut(GroupText(g)); break;
            case 2: b.name = dxf_sections::Cut(GroupText(g)); break;
            case 4: b.description = dxf_sections::Cut(GroupText(g)); break;
            case 5: b.handle = g.Handle(); break;
            case 10: b.base[0] = g.Real(); break;
            case 20: b.base[1] = g.Real(); break;
            case 30: b.base[2] = g.Real(); break;
            case 70: b.flags = g.Int(); break;
            case 330: b.ownerHandle = g.Handle(); break;
            default: break;  // 8, the layer, is not kept
        }
    }
    if (!m_cursor)
        return false;
    StepBack();

    // Files with a BLOCK_RECORD table name the record by its handle; older files only by the name.
    CDxfBlock* block = b.ownerHandle == 0 ? FindBlock(b.name) : FindBlockByHandle(b.ownerHandle);
    if (!block) {
        block = FindBlock(b.name);
        if (!block)
            block = AddBlock(b.name);
        if (b.handle != 0)
            SetBlockHandle(*block, b.handle);
    }
    m_curBlock = block;
    block->m_description = b.description;
    block->m_xrefPath = b.xrefPath;
    block->m_base = b.base;
    block->m_flags = b.flags;
    return true;
}

CDxfReader::EntityReader CDxfReader::EntityReaderOf(std::string_view name) {
    static const std::unordered_map<std::string_view, EntityReader> readers = {
        {"3DFACE", &CDxfReader::Read3dFace},     {"ARC", &CDxfReader::ReadArc},
        {"ATTDEF", &CDxfReader::ReadAttdef},     {"ATTRIB", &CDxfReader::ReadAttrib},
        {"CIRCLE", &CDxfReader::ReadCircle},     {"DIMENSION", &CDxfReader::ReadDimension},
        {"ELLIPSE", &CDxfReader::ReadEllipse},   {"HATCH", &CDxfReader::ReadHatch},
        {"INSERT", &CDxfReader::ReadInsert},     {"LINE", &CDxfReader::ReadLine},
        {"LWPOLYLINE", &CDxfReader::ReadLWPolyline}, {"MTEXT", &CDxfReader::ReadMText},
        {"POINT", &CDxfReader::ReadPoint},       {"POLYLINE", &CDxfReader::ReadPolyline},
        {"RAY", &CDxfReader::ReadRay},           {"SOLID", &CDxfReader::ReadSolid},
        {"SPLINE", &CDxfReader::ReadSpline},     {"TEXT", &CDxfReader::ReadText},
        {"TRACE", &CDxfReader::ReadTrace},       {"VERTEX", &CDxfReader::ReadVertex},
        {"VIEWPORT", &CDxfReader::ReadViewport}, {"WIPEOUT", &CDxfReader::ReadWipeout},
        {"XLINE", &CDxfReader::ReadXline},
    };
    const auto it = readers.find(name);
    return it == readers.end() ? nullptr : it->second;
}

bool CDxfReader::ReadEntities() {
    const CDxfGroup* start = m_cursor;
    while (m_cursor) {
        ReportGroup(*m_cursor);
        if (m_cursor->m_code != 0) {
            StepNext();
            continue;
        }
        const std::string_view value = m_cursor->Text();
        if (value == "ENDBLK" || value == "ENDSEC") {
            // The cursor goes back to the last group before the end, so that the caller steps onto it;
            // an end met at once (an ENDBLK among the ENTITIES) stays where it is and is passed over.
            if (m_cursor != start)
                StepBack();
            return true;
        }
        if (value == "SEQEND" || value == "IMAGE") {
            if (value == "SEQEND") {
                m_curPolyline = nullptr;
                m_curInsert = nullptr;
            }
            // Passed over up to the next entity, where the walk goes on.
            StepNext();
            while (m_cursor && m_cursor->m_code != 0)
                StepNext();
            if (!m_cursor)
                return false;
            continue;
        }
        const EntityReader read = EntityReaderOf(value);
        if (!read) {
            StepNext();  // an entity kind not read: its groups are passed over one by one
            continue;
        }
        const CDxfGroup* entity = m_cursor;
        StepNext();
        if (!m_cursor)
            return true;  // the entity has no groups: the groups ended
        if (!(this->*read)())
            return false;
        // A reader leaves the cursor on its entity's last group; never let the walk go backwards.
        if (m_cursor && m_cursor < entity)
            m_cursor = entity;
        StepNext();
    }
    return true;
}

void CDxfReader::LinkRecords() {
    for (const auto& layer : m_layers)
        layer->m_ltype = FindLtype(layer->m_ltypeName);

    for (const auto& ltype : m_ltypes) {
        for (m_ltypeElement = 0; m_ltypeElement < ltype->Count(); ++m_ltypeElement) {
            CDxfLtypeElement& e = ltype->m_elements[static_cast<size_t>(m_ltypeElement)];
            if (e.m_styleHandle == 0)
                continue;
            for (const auto& style : m_styles) {
                if (style->m_handle == e.m_styleHandle) {
                    e.m_style = style.get();
                    break;
                }
            }
        }
    }

    // Block references by name: one map of the folded names instead of a search for every reference.
    std::unordered_map<std::u16string, CDxfBlock*> blocks;
    blocks.reserve(m_blocks.size());
    for (const auto& block : m_blocks)
        blocks.emplace(DxfFoldedName(block->Name()), block.get());  // the first of a name wins
    auto find = [&](const std::u16string& name) -> CDxfBlock* {
        const auto it = blocks.find(DxfFoldedName(name));
        return it == blocks.end() ? nullptr : it->second;
    };
    for (const auto& block : m_blocks) {
        for (const auto& entity : block->m_entities) {
            if (entity->m_kind == kDxfInsert) {
                auto& insert = static_cast<CDxfEntInsert&>(*entity);
                if (!insert.m_blockName.empty())
                    if (CDxfBlock* target = find(insert.m_blockName))
                        insert.m_block = target;
            } else if (entity->m_kind == kDxfDimension) {
                auto& dim = static_cast<CDxfEntDim&>(*entity);
                if (!dim.m_blockName.empty())
                    if (CDxfBlock* target = find(dim.m_blockName))
                        dim.m_block = target;
            }
        }
    }
    GiveDuplicateHandlesNewOnes();
}

void CDxfReader::GiveDuplicateHandlesNewOnes() {
    // A handle names one entity: the first entity of a handle keeps it, a later one (a damaged or merged
    // file, or a handle taken before a larger one was read) gets a new handle above every handle read.
    std::unordered_set<uint64_t> taken;
    taken.reserve(static_cast<size_t>(EntityCount()));
    for (const auto& block : m_blocks)
        for (const auto& entity : block->m_entities)
            if (!taken.insert(entity->m_handle).second) {
                entity->m_handle = TakeHandle();
                taken.insert(entity->m_handle);
            }
}
