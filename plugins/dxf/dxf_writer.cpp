#include "dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dxf_block_names.h"
#include "dxf_drawn.h"
#include "dxf_export_report.h"
#include "dxf_fill_pieces.h"
#include "dxf_ltscale.h"
#include "dxf_output.h"
#include "dxf_text.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/polygon_trapezoids.h"
#include "foundation/object_id.h"
#include "foundation/safe_file.h"

namespace {

using namespace vzapi;

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kTwoPi = 6.283185307179586;
// Added to the drawing's next object id to form the handle seed of the file, so that the handles given to
// vertices and sequence ends lie between the engine's ids and the seed.
constexpr uint64_t kHandleSeedGap = 1000000;
constexpr int kEllipseSegments = 128;

// Property ids of the radial and diametric dimensions (the engine's own numbers; the API header does not
// name them).
constexpr int kDimDiaCentreX = 6071, kDimDiaCentreY = 6072, kDimDiaPointX = 6073, kDimDiaPointY = 6074;
constexpr int kDimDiaFarX = 6075, kDimDiaFarY = 6076, kDimDiaTextX = 6077, kDimDiaTextY = 6078;
constexpr int kDimRadCentreX = 6086, kDimRadCentreY = 6087, kDimRadPointX = 6088, kDimRadPointY = 6089;
constexpr int kDimRadTextX = 6090, kDimRadTextY = 6091;

// How an entity goes into the file.
enum class Way {
    Record,     // a record of the file's own for its kind
    Hatch,      // its lines or its filled area, in a block of its own placed by an INSERT
    Dimension,  // a DIMENSION whose block holds what it draws
    Drawn,      // what it draws: one chain as a record of its own, several in a block placed by an INSERT
    Skipped,    // no part of the drawing: a clip rectangle marks what a view or a piece save shows
    LeftOut,    // the file cannot hold it: told in the export's report
};

Way WayOf(int type) {
    switch (type) {
    case VZ_ENT_LINE:
    case VZ_ENT_POLYLINE:
    case VZ_ENT_CIRCLE:
    case VZ_ENT_ARC:
    case VZ_ENT_BLOCKREF:
    case VZ_ENT_POINT:
    case VZ_ENT_ELLIPSE:
    case VZ_ENT_TEXT:
    case VZ_ENT_TEXTWIN:
    case VZ_ENT_RECT:
    case VZ_ENT_FACE:
        return Way::Record;
    case VZ_ENT_HATCH:
        return Way::Hatch;
    // A release 10 file knows linear, aligned, angular, diametric and radial dimensions; ordinate
    // dimensions came later and go in as what they draw.
    case VZ_ENT_DIMLIN:
    case VZ_ENT_DIMALI:
    case VZ_ENT_DIMANG:
    case VZ_ENT_DIMDIA:
    case VZ_ENT_DIMRAD:
        return Way::Dimension;
    case VZ_ENT_CLIPRECT:
        return Way::Skipped;
    case VZ_ENT_XLINE:
    case VZ_ENT_IMAGEREF:
    case VZ_ENT_ECW:
    case VZ_ENT_ATTDEF:
        return Way::LeftOut;
    default:
        return Way::Drawn;
    }
}

// What the report names an entity left out as.
DxfLeftOut LeftOutKind(int type) {
    switch (type) {
    case VZ_ENT_XLINE: return DxfLeftOut::ConstructionLine;
    case VZ_ENT_IMAGEREF:
    case VZ_ENT_ECW: return DxfLeftOut::Image;
    case VZ_ENT_ATTDEF: return DxfLeftOut::AttributeDefinition;
    default: return DxfLeftOut::Undrawn;
    }
}

std::string LowerHex(uint64_t value) {
    char digits[20];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
    return std::string(digits, static_cast<size_t>(result.ptr - digits));
}

class DxfWriter {
public:
    DxfWriter(const VzEngineCalls& engine, void* drawing, DxfOutput& out, DxfExportReport& report)
        : vz_(engine), drawing_(drawing), out_(out), report_(report) {}

    void Run() {
        const DxfWholeEntities whole(vz_, drawing_);
        NameRecords();
        WriteHeader();
        WriteTables();
        WriteBlocks();
        WriteEntities(vz_.propGetHandle(drawing_, VZ_PROP_DRW_BLOCK_MODEL), true);
        out_.Text(0, "EOF");
        ReportLayouts();
    }

private:
    struct LinetypeInfo {
        std::string name;
        bool byLayer = false;
    };
    struct StyleInfo {
        std::string name;
        bool standard = false;
    };

    // An engine text converted at once (the engine's text buffer lasts only until its next call).
    std::string Str(void* object, int prop, DxfTextKind kind) {
        const char16_t* text = vz_.propGetStr(object, prop);
        return DxfText(text ? std::u16string_view(text) : std::u16string_view(), kind);
    }
    double Float(void* object, int prop) { return vz_.propGetFloat(object, prop); }
    bool Bool(void* object, int prop) { return vz_.propGetBool(object, prop) != 0; }

    std::vector<void*> Records(int kind) {
        std::vector<void*> records;
        for (void* r = vz_.drwGetFirstObject(drawing_, kind); r; r = vz_.drwGetNextObject(drawing_, r))
            records.push_back(r);
        return records;
    }

    // Names of table records, as NameRecords gave them (a record it did not meet is named on first use).
    const std::string& LayerName(void* layer) {
        auto it = layers_.find(layer);
        if (it == layers_.end())
            it = layers_.emplace(layer, Str(layer, VZ_PROP_TREC_NAME, DxfTextKind::Layer)).first;
        return it->second;
    }
    const LinetypeInfo& Linetype(void* linetype) {
        auto it = linetypes_.find(linetype);
        if (it == linetypes_.end()) {
            LinetypeInfo info = DescribeLinetype(linetype, Str(linetype, VZ_PROP_TREC_NAME, DxfTextKind::Name));
            it = linetypes_.emplace(linetype, std::move(info)).first;
        }
        return it->second;
    }
    LinetypeInfo DescribeLinetype(void* linetype, std::string name) {
        LinetypeInfo info;
        info.name = std::move(name);
        info.byLayer = Bool(linetype, VZ_PROP_LTYPE_ISBYLAYER);
        return info;
    }
    const StyleInfo& Style(void* style) {
        auto it = styles_.find(style);
        if (it == styles_.end()) {
            StyleInfo info;
            info.name = Str(style, VZ_PROP_TREC_NAME, DxfTextKind::Name);
            info.standard = Bool(style, VZ_PROP_TSTYLE_ISSTANDARD);
            it = styles_.emplace(style, std::move(info)).first;
        }
        return it->second;
    }
    const std::string& BlockName(void* block) {
        auto it = blocks_.find(block);
        if (it == blocks_.end())
            it = blocks_.emplace(block, Str(block, VZ_PROP_TREC_NAME, DxfTextKind::Block)).first;
        return it->second;
    }

    // The key under which other programs compare names: without regard to the case of ASCII letters and of
    // the accented letters of Windows-1252.
    static std::string NameKey(const std::string& name) {
        std::string key = name;
        for (char& ch : key) {
            const auto c = static_cast<unsigned char>(ch);
            if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
                ch = static_cast<char>(c - 0x20);
        }
        return key;
    }

    // `name`, or when a record of the table already has it, the name with "_2", "_3" ... at its end (cut
    // so that it keeps the longest length of a name).
    static std::string UniqueName(const std::string& name, std::unordered_set<std::string>& used,
                                  size_t limit = DxfTextLimit(DxfTextKind::Name)) {
        if (used.insert(NameKey(name)).second)
            return name;
        for (int n = 2;; ++n) {
            const std::string suffix = "_" + std::to_string(n);
            const std::string candidate = name.substr(0, DxfTextHead(name, limit - suffix.size())) + suffix;
            if (used.insert(NameKey(candidate)).second)
                return candidate;
        }
    }

    // Every record of the tables gets its name in the file before anything is written, so that a record and
    // everything that refers to it (entities, layers, block references met before the block) use the same
    // name. Two records whose names become one in the file (names differing only by case or by the
    // characters that turn into '_') would be taken for one record by the reading program: the later ones
    // get a suffix.
    void NameRecords() {
        std::unordered_set<std::string> used;
        for (void* lt : Records(VZ_TABLE_LINETYPE)) {
            std::string name = UniqueName(Str(lt, VZ_PROP_TREC_NAME, DxfTextKind::Name), used);
            linetypes_[lt] = DescribeLinetype(lt, std::move(name));
        }
        used.clear();
        for (void* layer : Records(VZ_TABLE_LAYER))
            layers_[layer] = UniqueName(Str(layer, VZ_PROP_TREC_NAME, DxfTextKind::Layer), used);
        used.clear();
        for (void* style : Records(VZ_TABLE_TEXTSTYLE)) {
            StyleInfo info;
            info.name = UniqueName(Str(style, VZ_PROP_TREC_NAME, DxfTextKind::Name), used);
            info.standard = Bool(style, VZ_PROP_TSTYLE_ISSTANDARD);
            styles_[style] = std::move(info);
        }
        // An anonymous block read from another file (a dimension's picture "*D12", a group "*U3") is placed
        // by an ordinary reference here, which readers do not draw for an anonymous block: it is written under
        // a name of its own, given once the named blocks have theirs, so that it takes none of their names.
        std::vector<std::pair<void*, std::string>> anonymous;
        for (void* block : Records(VZ_TABLE_BLOCK)) {
            if (!IsWrittenBlock(block))
                continue;
            std::string name = Str(block, VZ_PROP_TREC_NAME, DxfTextKind::Block);
            if (IsAnonymousBlockName(name))
                anonymous.emplace_back(block, std::move(name));
            else
                blocks_[block] = UniqueName(name, blockKeys_);
        }
        for (const auto& [block, name] : anonymous)
            blocks_[block] = UniqueName(DrawableBlockName(name), blockKeys_, kDxfR10NameLength);
    }

    // Only ordinary blocks: the model space and the layouts are no blocks of the file. A paper space read
    // from another file is a block of the engine named "*Paper_Space..."; a release 10 file has no paper
    // space, and readers take such a block for a layout without its records, so it is left out.
    bool IsWrittenBlock(void* block) {
        return Bool(block, VZ_PROP_BLOCK_ISBLOCK) && !Bool(block, VZ_PROP_TREC_DELETED) &&
               !IsPaperSpaceName(Str(block, VZ_PROP_TREC_NAME, DxfTextKind::Block));
    }
    static bool IsPaperSpaceName(const std::string& name) { return name.rfind("*PAPER_SPACE", 0) == 0; }

    // The layouts the file cannot hold, with the user's entities on them: the drawing's own, and the paper
    // spaces read from other files (blocks "*Paper_Space..."). A layout without any is nothing lost.
    void ReportLayouts() {
        for (void* layout : Records(VZ_TABLE_LAYOUT))
            if (!Bool(layout, VZ_PROP_BLOCK_ISMODEL) && !Bool(layout, VZ_PROP_TREC_DELETED))
                ReportLayout(layout, VZ_PROP_BLOCK_LAYOUTNAME);
        for (void* block : Records(VZ_TABLE_BLOCK))
            if (Bool(block, VZ_PROP_BLOCK_ISBLOCK) && !Bool(block, VZ_PROP_TREC_DELETED) &&
                IsPaperSpaceName(Str(block, VZ_PROP_TREC_NAME, DxfTextKind::Block)))
                ReportLayout(block, VZ_PROP_TREC_NAME);
    }
    void ReportLayout(void* layout, int nameProp) {
        uint64_t entities = 0;
        for (void* e = vz_.blockGetFirstEnt(layout); e; e = vz_.blockGetNextEnt(layout, e))
            entities += Bool(e, VZ_PROP_ENT_NOERASE) ? 0 : 1;
        if (entities == 0)
            return;
        const char16_t* name = vz_.propGetStr(layout, nameProp);
        report_.AddLayout(name ? name : u"", entities);
    }

    void WriteHeader() {
        out_.Text(0, "SECTION");
        out_.Text(2, "HEADER");
        out_.Text(9, "$ACADVER");
        out_.Text(1, "AC1006");
        out_.Text(9, "$PDMODE");
        out_.Int(70, vz_.propGetInt(drawing_, VZ_PROP_DRW_PDMODE));
        out_.Text(9, "$PDSIZE");
        out_.Real(40, Float(drawing_, VZ_PROP_DRW_PDSIZE));
        // The drawing's linetype scale, that of the lines drawn next, is the file's (the value the file it was
        // read from gave, when the engine holds it at a bound): the entities' own scales are written against it.
        const double ltScale = Float(drawing_, VZ_PROP_DRW_LTSCALE);
        if (ltScale > 0.0 && std::isfinite(ltScale)) {
            const char16_t* id = vz_.propGetStr(drawing_, VZ_PROP_DRW_UID);
            ltScale_ = FileLtScale(id ? id : u"", ltScale);
        }
        out_.Text(9, "$LTSCALE");
        out_.Real(40, ltScale_);
        const char16_t* seedText = vz_.propGetStr(drawing_, VZ_PROP_DRW_HANDSEED);
        const uint64_t nextId = ParseHexHandle(seedText);
        out_.Text(9, "$HANDSEED");
        out_.Text(5, LowerHex(nextId + kHandleSeedGap));
        counter_ = nextId + 1;
        out_.Text(0, "ENDSEC");
    }

    void OpenTable(const char* name, size_t count) {
        out_.Text(0, "TABLE");
        out_.Text(2, name);
        out_.Int(70, static_cast<int64_t>(count));
    }

    void WriteTables() {
        out_.Text(0, "SECTION");
        out_.Text(2, "TABLES");

        // The count written is the number of records that follow.
        const std::vector<void*> linetypes = Records(VZ_TABLE_LINETYPE);
        OpenTable("LTYPE", linetypes.size());
        for (void* lt : linetypes)
            if (WriteLinetype(lt)) {
                const char16_t* name = vz_.propGetStr(lt, VZ_PROP_TREC_NAME);
                report_.AddLinetypeWithoutShapes(name ? name : u"");
            }
        out_.Text(0, "ENDTAB");

        const std::vector<void*> layers = Records(VZ_TABLE_LAYER);
        OpenTable("LAYER", layers.size());
        for (void* layer : layers) {
            out_.Text(0, "LAYER");
            out_.Text(2, LayerName(layer));
            out_.Int(70, Bool(layer, VZ_PROP_LAYER_LOCKED) ? 4 : 0);
            const char16_t* color = vz_.propGetStr(layer, VZ_PROP_LAYER_COLOR);
            const int index = vz_.colorGetIndex(color ? color : u"", 0);
            // A layer that is off has its colour negative.
            out_.Int(62, Bool(layer, VZ_PROP_LAYER_VISIBLE) ? index : -index);
            out_.Text(6, Linetype(vz_.propGetHandle(layer, VZ_PROP_LAYER_LINETYPE)).name);
        }
        out_.Text(0, "ENDTAB");

        const std::vector<void*> styles = Records(VZ_TABLE_TEXTSTYLE);
        OpenTable("STYLE", styles.size());
        for (void* style : styles) {
            out_.Text(0, "STYLE");
            out_.Text(2, Style(style).name);
            out_.Int(70, 0);
            out_.Text(40, "0.0");
            out_.Real(41, Float(style, VZ_PROP_TSTYLE_WSCALE));
            out_.Real(50, Float(style, VZ_PROP_TSTYLE_OBLIQUE) * kDegreesPerRadian);
            out_.Int(71, (Bool(style, VZ_PROP_TSTYLE_BACKWARD) ? 2 : 0) |
                             (Bool(style, VZ_PROP_TSTYLE_UPSIDEDOWN) ? 4 : 0));
            out_.Real(42, Float(style, VZ_PROP_TSTYLE_HEIGHT));
            out_.Text(3, Str(style, VZ_PROP_TSTYLE_FONT, DxfTextKind::FontFile));
            out_.Text(4, "");
        }
        out_.Text(0, "ENDTAB");

        for (const char* empty : {"VIEW", "UCS"}) {
            OpenTable(empty, 0);
            out_.Text(0, "ENDTAB");
        }
        out_.Text(0, "ENDSEC");
    }

    // A LTYPE record of the linetype's dashes at its own scale; whether the linetype has elements that draw a
    // shape or a text, which release 10 cannot hold (their dashes are kept).
    bool WriteLinetype(void* lt) {
        out_.Text(0, "LTYPE");
        out_.Text(2, Linetype(lt).name);
        out_.Int(70, 0);
        out_.Text(3, Str(lt, VZ_PROP_TREC_DESCR, DxfTextKind::Description));
        out_.Int(72, 65);
        const int n = vz_.propGetInt(lt, VZ_PROP_LTYPE_NELEMS);
        out_.Int(73, n);
        // The pattern length the engine gives is at the linetype's scale already, its elements are not.
        out_.Real(40, Float(lt, VZ_PROP_LTYPE_PATLEN));
        const double scale = Float(lt, VZ_PROP_LTYPE_SCALE);
        bool shapes = false;
        for (int i = 0; i < n; ++i) {
            vz_.propPutInt(lt, VZ_PROP_LTYPE_IELEM, i);
            out_.Real(49, Float(lt, VZ_PROP_LTYPE_ELEM_LEN) * scale);
            shapes = shapes || Bool(lt, VZ_PROP_LTYPE_ELEM_COMPLEX);
        }
        return shapes;
    }

    void WriteBlocks() {
        out_.Text(0, "SECTION");
        out_.Text(2, "BLOCKS");
        WriteDrawnBlocks();
        for (void* block : Records(VZ_TABLE_BLOCK)) {
            if (!IsWrittenBlock(block))
                continue;
            const std::string& name = BlockName(block);
            out_.Text(0, "BLOCK");
            out_.Text(8, "0");
            out_.Text(2, name);
            out_.Int(70, 0);
            out_.Real(10, Float(block, VZ_PROP_BLOCK_XBASE));
            out_.Real(20, Float(block, VZ_PROP_BLOCK_YBASE));
            out_.Real(30, 0.0);
            out_.Text(3, name);
            out_.Text(1, "");
            WriteEntities(block, false);
            out_.Text(0, "ENDBLK");
            out_.Text(8, "0");
        }
        out_.Text(0, "ENDSEC");
    }

    void WriteEntities(void* block, bool section) {
        if (section) {
            out_.Text(0, "SECTION");
            out_.Text(2, "ENTITIES");
        }
        if (block) {
            for (void* e = vz_.blockGetFirstEnt(block); e; e = vz_.blockGetNextEnt(block, e))
                WriteEntity(e);
        }
        if (section)
            out_.Text(0, "ENDSEC");
    }

    // ---- what the file has no record for, in blocks of their own ----

    // The anonymous blocks of the entities that go in as what they draw, before any block or entity that
    // places them: a hatch's block (named "*X" as release 10 files name them), a dimension's ("*D"), and the
    // block of any other entity that draws several chains ("*U").
    void WriteDrawnBlocks() {
        for (void* block : BlocksWithEntities())
            for (void* e = vz_.blockGetFirstEnt(block); e; e = vz_.blockGetNextEnt(block, e))
                WriteDrawnBlock(e);
    }

    // The blocks whose entities the file gets: the ordinary blocks, then the model space.
    std::vector<void*> BlocksWithEntities() {
        std::vector<void*> blocks;
        for (void* block : Records(VZ_TABLE_BLOCK))
            if (IsWrittenBlock(block))
                blocks.push_back(block);
        if (void* model = vz_.propGetHandle(drawing_, VZ_PROP_DRW_BLOCK_MODEL))
            blocks.push_back(model);
        return blocks;
    }

    // How the entity goes into the file. A polyline fitted to a curve goes in as the curve the engine draws:
    // the file's polylines would show its vertices joined by straight lines.
    Way WayOfEntity(void* e, int type) {
        if (type == VZ_ENT_POLYLINE && vz_.propGetInt(e, VZ_PROP_PLINE_FIT) != 0 &&
            vz_.propGetInt(e, VZ_PROP_PLINE_NVERS) >= 2)
            return Way::Drawn;
        return WayOf(type);
    }

    void WriteDrawnBlock(void* e) {
        const int type = vz_.propGetInt(e, VZ_PROP_ENT_TYPE);
        const Way way = WayOfEntity(e, type);
        if (way == Way::Hatch) {
            const bool solid = Bool(e, VZ_PROP_HATCH_SOLID);
            const std::vector<DxfChain> chains = DrawnChains(vz_, e);
            const DxfHatchDrawing hatch = HatchDrawing(chains, solid);
            if (!hatch.lines.empty()) {
                drawnBlocks_[e] = OpenAnonymousBlock("*X");
                for (const DxfChain& line : hatch.lines)
                    WriteChain(e, line, false);
                CloseAnonymousBlock();
                return;
            }
            if (std::string block = WriteFillBlock(e, hatch.fill); !block.empty()) {
                drawnBlocks_[e] = std::move(block);
                return;
            }
            // A solid hatch that fills nothing, its loops as thin as points or lines one way while its box is
            // not: the file's decimals could not hold it either.
            if (solid && !lostFills_.count(e) && ThinBox(e))
                lostFills_[e] = DxfLeftOut::ThinFill;
            if (lostFills_.count(e)) {
                // A fill the file does not get: its boundary, as the file's hatch block draws it.
                drawnBlocks_[e] = OpenAnonymousBlock("*X");
                for (const DxfChain& chain : chains)
                    WriteChain(e, chain, false);
                CloseAnonymousBlock();
            }
            return;
        }
        if (way == Way::Dimension || way == Way::Drawn) {
            const std::vector<DxfChain> chains = DrawnChains(vz_, e);
            // One chain needs no block: it is written as the entity itself.
            if (!chains.empty() && (way == Way::Dimension || chains.size() > 1)) {
                drawnBlocks_[e] = OpenAnonymousBlock(way == Way::Dimension ? "*D" : "*U");
                for (const DxfChain& chain : chains)
                    WriteChain(e, chain, false);
                CloseAnonymousBlock();
            }
        }
        // The fill of a filled entity, apart from its outline.
        if (WritesFillApart(e, type))
            if (std::string block = WriteFillBlock(e, ClosedLoops(DrawnChains(vz_, e)), FillColor(e)); !block.empty())
                fillBlocks_[e] = std::move(block);
    }

    // The area the loops enclose (by the even-odd rule, as views fill a hatch's loops and a filled outline) as
    // SOLID pieces in an anonymous block of their own, named "*X" as release 10 files name the blocks of
    // hatches, on the entity's layer, in its linetype and in its colour or `color`; the block's name, empty
    // when the area has no piece. What of the fill the file does not get is kept with its reason among the
    // lost fills: an area of more pieces than its boundary is given (DxfFillPieceLimit), pieces thinner than
    // the file's decimals, an area rounded away.
    std::string WriteFillBlock(void* e, std::span<const std::vector<CGePoint>> loops, int color = kEntityColor) {
        if (loops.empty())
            return {};
        size_t points = 0;
        for (const std::vector<CGePoint>& loop : loops)
            points += loop.size();
        const DxfFillPieces fill = FillPieces(loops, DxfFillPieceLimit(points), out_.Precision());
        if (fill.lost != DxfLeftOut::Count)
            lostFills_[e] = fill.lost;
        const std::vector<CGeTrapezoid>& pieces = fill.pieces;
        if (pieces.empty())
            return {};
        std::string name = OpenAnonymousBlock("*X");
        const double z = Float(e, VZ_PROP_ENT_Z);
        for (const CGeTrapezoid& t : pieces) {
            const CGePoint corners[4] = {{t.bottomLeft, t.bottom}, {t.bottomRight, t.bottom}, {t.topLeft, t.top}, {t.topRight, t.top}};
            WriteSolid(e, corners, z, false, color);
        }
        CloseAnonymousBlock();
        return name;
    }

    // The closed chains of at least three points: the outlines a filled entity fills.
    static std::vector<std::vector<CGePoint>> ClosedLoops(std::vector<DxfChain> chains) {
        std::vector<std::vector<CGePoint>> loops;
        for (DxfChain& chain : chains)
            if (chain.closed && chain.points.size() >= 3)
                loops.push_back(std::move(chain.points));
        return loops;
    }

    std::string OpenAnonymousBlock(const char* prefix) {
        // The first free name of the prefix and a number, among the names of the file's blocks.
        std::string name;
        for (int& n = anonymousNumbers_[prefix[1]];;) {
            name = prefix + std::to_string(++n);
            if (blockKeys_.insert(NameKey(name)).second)
                break;
        }
        out_.Text(0, "BLOCK");
        out_.Text(8, "0");
        out_.Text(2, name);
        out_.Int(70, 1);  // anonymous
        out_.Real(10, 0.0);
        out_.Real(20, 0.0);
        out_.Real(30, 0.0);
        out_.Text(3, name);
        out_.Text(1, "");
        return name;
    }

    void CloseAnonymousBlock() {
        out_.Text(0, "ENDBLK");
        out_.Text(8, "0");
    }

    // A chain as a point, a line or a polyline at the entity's elevation, on its layer, in its linetype and
    // colour; with the entity's handle (`own`), or with the next free one as a part of its block.
    void WriteChain(void* e, const DxfChain& chain, bool own) {
        const double z = Float(e, VZ_PROP_ENT_Z);
        const std::vector<CGePoint>& p = chain.points;
        if (p.size() == 1) {
            EntityHeader(e, "POINT", own);
            out_.Real(10, p[0].x);
            out_.Real(20, p[0].y);
            out_.Real(30, z);
        } else if (p.size() == 2 && !chain.closed) {
            EntityHeader(e, "LINE", own);
            out_.Real(10, p[0].x);
            out_.Real(20, p[0].y);
            out_.Real(30, z);
            out_.Real(11, p[1].x);
            out_.Real(21, p[1].y);
            out_.Real(31, z);
        } else if (p.size() >= 2) {
            WritePointPolyline(e, p.data(), p.size(), chain.closed, own);
        }
    }

    // A SOLID of the entity: its third and fourth corners follow the second side's ends (a triangle has the
    // last two equal); with the entity's handle (`own`), or the next free one as a piece of its fill.
    void WriteSolid(void* e, const CGePoint (&corners)[4], double z, bool own, int color = kEntityColor) {
        EntityHeader(e, "SOLID", own, color);
        for (int i = 0; i < 4; ++i) {
            out_.Real(10 + i, corners[i].x);
            out_.Real(20 + i, corners[i].y);
            out_.Real(30 + i, z);
        }
    }

    // The INSERT of a block of the entity's at the origin, with the entity's properties; with its handle
    // (`own`), or the next free one for the block of its fill.
    void WriteDrawnInsert(void* e, const std::string& block, bool own = true) {
        EntityHeader(e, "INSERT", own);
        out_.Text(2, block);
        out_.Real(10, 0.0);
        out_.Real(20, 0.0);
        out_.Real(30, Float(e, VZ_PROP_ENT_Z));
    }

    // An entity with no record of its kind: its block, else its one chain. An entity that gives no chain
    // though the drawing shows it somewhere (its extents are not empty) is told in the report; an empty one
    // (a hatch without boundary, a multi-line without vertices) has nothing to lose. A pattern hatch
    // without lines (its pattern's name is one the engine does not know) draws nothing: it is told apart.
    void WriteDrawn(void* e, Way way, bool users) {
        const auto block = drawnBlocks_.find(e);
        if (block != drawnBlocks_.end()) {
            if (way == Way::Dimension)
                WriteDimension(e, block->second);
            else
                WriteDrawnInsert(e, block->second);
            return;
        }
        if (way == Way::Hatch) {
            if (users && !Bool(e, VZ_PROP_HATCH_SOLID) && vz_.propGetInt(e, VZ_PROP_HATCH_NPATLINES) == 0 &&
                HasExtents(e))
                report_.Add(DxfLeftOut::UnknownPattern);
            return;
        }
        if (way != Way::Drawn)
            return;
        const std::vector<DxfChain> chains = DrawnChains(vz_, e);
        if (chains.size() == 1)
            WriteChain(e, chains[0], true);
        else if (chains.empty() && HasExtents(e) && users)
            report_.Add(DxfLeftOut::Undrawn);
    }

    // An entity whose box has a width and a height, one of which prints as 0 in the file.
    bool ThinBox(void* e) {
        const double x0 = Float(e, VZ_PROP_ENT_XMIN), y0 = Float(e, VZ_PROP_ENT_YMIN);
        const double x1 = Float(e, VZ_PROP_ENT_XMAX), y1 = Float(e, VZ_PROP_ENT_YMAX);
        return x1 > x0 && y1 > y0 &&
               (!DxfPrintsApart(x0, x1, out_.Precision()) || !DxfPrintsApart(y0, y1, out_.Precision()));
    }

    bool HasExtents(void* e) {
        return Float(e, VZ_PROP_ENT_XMIN) != 0.0 || Float(e, VZ_PROP_ENT_YMIN) != 0.0 ||
               Float(e, VZ_PROP_ENT_XMAX) != 0.0 || Float(e, VZ_PROP_ENT_YMAX) != 0.0;
    }

    // ---- dimensions ----

    CGePoint Point(void* e, int xProp, int yProp) { return {Float(e, xProp), Float(e, yProp)}; }

    void Point(int code, const CGePoint& p, double z) {
        out_.Real(code, p.x);
        out_.Real(code + 10, p.y);
        out_.Real(code + 20, z);
    }

    // `p` moved onto the line through `on` in the direction `angle`.
    static CGePoint OntoLine(const CGePoint& p, const CGePoint& on, double angle) {
        const double ux = std::cos(angle), uy = std::sin(angle);
        const double t = (p.x - on.x) * ux + (p.y - on.y) * uy;
        return {on.x + t * ux, on.y + t * uy};
    }

    // A DIMENSION whose block holds what the dimension draws, with the definition points of its kind, so
    // that a program reading the file keeps it as one dimension with its measurement.
    void WriteDimension(void* e, const std::string& block) {
        const int type = vz_.propGetInt(e, VZ_PROP_ENT_TYPE);
        const double z = Float(e, VZ_PROP_ENT_Z);
        EntityHeader(e, "DIMENSION");
        out_.Text(2, block);
        CGePoint definition, text;
        int kind = 0;
        switch (type) {
        case VZ_ENT_DIMLIN:
        case VZ_ENT_DIMALI: {
            const bool linear = type == VZ_ENT_DIMLIN;
            const CGePoint p1 = linear ? Point(e, VZ_PROP_DIMLIN_DP1X, VZ_PROP_DIMLIN_DP1Y)
                                       : Point(e, VZ_PROP_DIMALI_DP1X, VZ_PROP_DIMALI_DP1Y);
            const CGePoint p2 = linear ? Point(e, VZ_PROP_DIMLIN_DP2X, VZ_PROP_DIMLIN_DP2Y)
                                       : Point(e, VZ_PROP_DIMALI_DP2X, VZ_PROP_DIMALI_DP2Y);
            text = linear ? Point(e, VZ_PROP_DIMLIN_TPX, VZ_PROP_DIMLIN_TPY)
                          : Point(e, VZ_PROP_DIMALI_TPX, VZ_PROP_DIMALI_TPY);
            const double angle = linear ? Float(e, VZ_PROP_DIMLIN_ANGLE) : std::atan2(p2.y - p1.y, p2.x - p1.x);
            // Where the dimension line meets the second extension line.
            definition = OntoLine(p2, text, angle);
            kind = linear ? 0 : 1;
            Point(10, definition, z);
            Point(11, text, z);
            out_.Int(70, kind);
            DimensionText(e);
            Point(13, p1, z);
            Point(14, p2, z);
            // The direction measured along: given for a linear dimension, that of its points for an
            // aligned one (readers that measure along group 50 would otherwise measure it level).
            out_.Real(50, angle * kDegreesPerRadian);
            return;
        }
        case VZ_ENT_DIMDIA:
        case VZ_ENT_DIMRAD: {
            const bool diameter = type == VZ_ENT_DIMDIA;
            const CGePoint centre = diameter ? Point(e, kDimDiaCentreX, kDimDiaCentreY) : Point(e, kDimRadCentreX, kDimRadCentreY);
            const CGePoint onCurve = diameter ? Point(e, kDimDiaPointX, kDimDiaPointY) : Point(e, kDimRadPointX, kDimRadPointY);
            text = diameter ? Point(e, kDimDiaTextX, kDimDiaTextY) : Point(e, kDimRadTextX, kDimRadTextY);
            // A diameter runs from the far end of the diameter (group 10) to the point on the curve; a
            // radius from the centre.
            definition = diameter ? Point(e, kDimDiaFarX, kDimDiaFarY) : centre;
            Point(10, definition, z);
            Point(11, text, z);
            out_.Int(70, diameter ? 3 : 4);
            DimensionText(e);
            Point(15, onCurve, z);
            out_.Real(40, std::hypot(text.x - onCurve.x, text.y - onCurve.y));
            return;
        }
        default: {  // angular
            const CGePoint arc = Point(e, VZ_PROP_DIMANG_APX, VZ_PROP_DIMANG_APY);
            const AngleLegs legs = AngularLegs(e, arc);
            Point(10, legs.second.to, z);
            Point(11, arc, z);
            out_.Int(70, 2);
            DimensionText(e);
            Point(13, legs.first.from, z);
            Point(14, legs.first.to, z);
            Point(15, legs.second.from, z);
            Point(16, arc, z);
            return;
        }
        }
    }

    struct Leg {
        CGePoint from, to;
    };
    struct AngleLegs {
        Leg first, second;
    };

    // The two lines of an angular dimension as the file gives them: the angle runs counter-clockwise
    // from the direction of the first (13 to 14) to that of the second (15 to 10), and it is the one that
    // holds the arc point. A three-point dimension's legs run from its vertex through its two points; a
    // two-lines dimension keeps its lines' own points, each line written towards the side of the
    // measured angle.
    AngleLegs AngularLegs(void* e, const CGePoint& arc) {
        const CGePoint vertex = Point(e, VZ_PROP_DIMANG_CPX, VZ_PROP_DIMANG_CPY);
        const CGePoint p1 = Point(e, VZ_PROP_DIMANG_V11X, VZ_PROP_DIMANG_V11Y);
        const CGePoint p2 = Point(e, VZ_PROP_DIMANG_V21X, VZ_PROP_DIMANG_V21Y);
        auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
        Leg a, b;
        if (Bool(e, VZ_PROP_DIMANG_TWOLINES)) {
            a = {p1, Point(e, VZ_PROP_DIMANG_V12X, VZ_PROP_DIMANG_V12Y)};
            b = {p2, Point(e, VZ_PROP_DIMANG_V22X, VZ_PROP_DIMANG_V22Y)};
            // Each line points to the side of the other line where the arc point lies.
            const double ax = a.to.x - a.from.x, ay = a.to.y - a.from.y;
            const double bx = b.to.x - b.from.x, by = b.to.y - b.from.y;
            const double rx = arc.x - vertex.x, ry = arc.y - vertex.y;
            if (cross(bx, by, ax, ay) * cross(bx, by, rx, ry) < 0)
                std::swap(a.from, a.to);
            if (cross(ax, ay, bx, by) * cross(ax, ay, rx, ry) < 0)
                std::swap(b.from, b.to);
        } else {
            a = {vertex, p1};
            b = {vertex, p2};
        }
        // Counter-clockwise from a to b, the arc point must come before b; otherwise the angle runs from b
        // to a.
        auto direction = [](const Leg& leg) { return std::atan2(leg.to.y - leg.from.y, leg.to.x - leg.from.x); };
        auto turn = [](double from, double to) {
            const double t = std::fmod(to - from, kTwoPi);
            return t < 0 ? t + kTwoPi : t;
        };
        const double start = direction(a);
        const double toArc = turn(start, std::atan2(arc.y - vertex.y, arc.x - vertex.x));
        if (toArc <= turn(start, direction(b)))
            return {a, b};
        return {b, a};
    }

    // The user's text, when the dimension has one ("<>" in it stands for the measurement, as in the file).
    void DimensionText(void* e) {
        const std::string text = Str(e, VZ_PROP_DIM_TEXT, DxfTextKind::Text);
        if (!text.empty())
            out_.Text(1, text);
    }

    // ---- records ----

    // The groups every entity record starts with: the entity's handle (`own`), or the next free one for a
    // record that is a part of the entity's block; in the entity's colour, or in `color` (a palette index, 0
    // by block, 256 by layer) when given; returns its layer's name.
    const std::string& EntityHeader(void* e, const char* record, bool own = true, int color = kEntityColor) {
        out_.Text(0, record);
        if (own)
            out_.Text(5, Str(e, VZ_PROP_ENT_ID, DxfTextKind::Handle));
        else
            NextHandle();
        const std::string& layer = LayerName(vz_.propGetHandle(e, VZ_PROP_ENT_LAYER));
        out_.Text(8, layer);
        const LinetypeInfo& lt = Linetype(vz_.propGetHandle(e, VZ_PROP_ENT_LINETYPE));
        if (!lt.byLayer)
            out_.Text(6, lt.name);
        if (color == kEntityColor)
            color = EntityColor(e);
        if (color != kByLayer)
            out_.Int(62, color);
        LinetypeScale(e);
        return layer;
    }

    static constexpr int kEntityColor = -1;
    static constexpr int kByLayer = 256;

    // The entity's own linetype scale, group 48: readers draw its dashes at it times the file's ($LTSCALE,
    // the drawing's), as the drawing draws them at the entity's. Readers that draw only by the file's scale
    // still draw the linetype of the entity's name. Left out when it is 1. The engine holds the scale in
    // single precision: it is written with the digits that give that value back, not the noise of its
    // double ("0.3", not "0.30000001192").
    void LinetypeScale(void* e) {
        const float own = static_cast<float>(Float(e, VZ_PROP_ENT_LTSCALE) / ltScale_);
        if (own == 1.0f || !(own > 0.0f) || !std::isfinite(own))
            return;
        char digits[64];
        const auto result = std::to_chars(digits, digits + sizeof digits, own, std::chars_format::fixed);
        if (result.ec == std::errc())
            out_.Text(48, std::string(digits, static_cast<size_t>(result.ptr - digits)));
    }

    // The entity's colour as the file gives it: a palette index (by-block 0, an RGB colour the nearest
    // entry), 256 by layer.
    int EntityColor(void* e) {
        if (Bool(e, VZ_PROP_ENT_COLORBYLAYER))
            return kByLayer;
        const char16_t* color = vz_.propGetStr(e, VZ_PROP_ENT_COLOR);
        return vz_.colorGetIndex(color ? color : u"", 1);
    }

    // The colour the entity's fill is drawn in, as the file gives it; kEntityColor for the entity's own
    // colour (a fill in the colour of its outline has no colour of its own to name).
    int FillColor(void* e) {
        if (Bool(e, VZ_PROP_ENT_FCOLORBYLAYER))
            return kByLayer;
        const char16_t* color = vz_.propGetStr(e, VZ_PROP_ENT_FCOLOR);
        if (!color || !*color)
            return kEntityColor;
        return vz_.colorGetIndex(color, 1);
    }

    void NextHandle() { out_.Text(5, LowerHex(counter_++)); }

    void SeqEnd(const std::string& layer) {
        out_.Text(0, "SEQEND");
        NextHandle();
        out_.Text(8, layer);
    }

    // The groups of a POLYLINE after its header: a 2D polyline (its linetype generated along the whole
    // outline), or a 3D one (flag 8).
    void PolylineHead(double z, bool closed, bool threeD = false) {
        out_.Text(66, "1");
        out_.Text(10, "0.0");
        out_.Text(20, "0.0");
        out_.Real(30, z);
        out_.Int(70, (threeD ? 8 : 128) | (closed ? 1 : 0));
    }

    void WriteEntity(void* e) {
        const int type = vz_.propGetInt(e, VZ_PROP_ENT_TYPE);
        const Way way = WayOfEntity(e, type);
        // The report tells what the user would miss: an element the host protects from erasing is the
        // host's own (a frame or a guide it draws for its work), not the user's, and nothing of it counts.
        const bool users = !Bool(e, VZ_PROP_ENT_NOERASE);
        switch (way) {
        case Way::Record:
            WriteRecord(e, type);
            break;
        case Way::Skipped:
            return;
        case Way::LeftOut:
            if (users)
                report_.Add(LeftOutKind(type));
            return;
        default:
            WriteDrawn(e, way, users);
            break;
        }
        // The fill of a filled entity, beside its outline: the block of its SOLID pieces.
        const auto fill = fillBlocks_.find(e);
        if (fill != fillBlocks_.end())
            WriteDrawnInsert(e, fill->second, false);
        if (!users)
            return;
        // A fill the file gets in part or not at all (too many pieces, thinner than its decimals, rounded
        // away): the entity keeps its outline.
        if (const auto lost = lostFills_.find(e); lost != lostFills_.end())
            report_.Add(lost->second);
        // A fill the file cannot hold as SOLID pieces (that of a wide polyline, whose widths the file holds):
        // the entity keeps its outline only.
        else if (fill == fillBlocks_.end() && ShowsFill(e, type) && !IsSolidShape(e, type))
            report_.Add(DxfLeftOut::Fill);
        if (type == VZ_ENT_POLYLINE && HeightsOf(e) == Heights::Lost)
            report_.AddFlatPolyline();
        // A text holds more characters than the file's texts do: its start is written.
        if (type == VZ_ENT_TEXT || type == VZ_ENT_TEXTWIN) {
            const char16_t* text =
                vz_.propGetStr(e, type == VZ_ENT_TEXT ? VZ_PROP_TEXT_TEXT : VZ_PROP_TEXTWIN_DISPTEXT);
            if (text && std::u16string_view(text).size() > DxfTextLimit(DxfTextKind::Text))
                report_.AddCutText();
        }
        // Nor does the file hold the attribute values a reference carries.
        if (type == VZ_ENT_BLOCKREF)
            for (void* a = vz_.blkRefGetFirstAtt(e); a; a = vz_.blkRefGetNextAtt(e, a))
                report_.Add(DxfLeftOut::AttributeValue);
    }

    // Whether the file gets the entity's fill: a fill the drawing shows of the user's. The host's own filled
    // elements (a translucent frame it lays over the picture it works on) keep their outlines only: the file's
    // fills are opaque, and would hide the user's drawing.
    bool WritesFill(void* e, int type) { return ShowsFill(e, type) && !Bool(e, VZ_PROP_ENT_NOERASE); }

    // Whether the entity's fill goes into the file as SOLID pieces beside its outline: a fill the file gets,
    // but for a polyline that is one SOLID (written as that SOLID alone) and a polyline with widths (the
    // file draws the band its widths give, and the engine draws no more of it).
    bool WritesFillApart(void* e, int type) {
        if (!WritesFill(e, type) || IsSolidShape(e, type))
            return false;
        return type != VZ_ENT_POLYLINE || !HasWidths(e);
    }

    // How a polyline's heights go into the file: its vertices all at its elevation (a 2D polyline holds it,
    // and readers give its vertices that height), at heights of their own along straight sides without
    // widths (a 3D polyline holds them), or at heights of their own on a shape that only a 2D polyline holds
    // (widths, arcs, a fitted curve): written flat.
    enum class Heights { Level, Kept, Lost };
    Heights HeightsOf(void* e) {
        const double z = Float(e, VZ_PROP_ENT_Z);
        bool heights = false;
        bool flatShape = vz_.propGetInt(e, VZ_PROP_PLINE_FIT) != 0 || Float(e, VZ_PROP_PLINE_W) != 0.0;
        for (void* v = vz_.plineGetFirstVer(e); v && !(heights && flatShape); v = vz_.plineGetNextVer(e, v)) {
            heights = heights || Float(v, VZ_PROP_VER_Z) != z;
            flatShape = flatShape || Float(v, VZ_PROP_VER_BULGE) != 0.0 || Float(v, VZ_PROP_VER_WSTA) != 0.0 ||
                        Float(v, VZ_PROP_VER_WEND) != 0.0;
        }
        return !heights ? Heights::Level : flatShape ? Heights::Lost : Heights::Kept;
    }

    bool HasWidths(void* e) {
        if (Float(e, VZ_PROP_PLINE_W) != 0.0)
            return true;
        for (void* v = vz_.plineGetFirstVer(e); v; v = vz_.plineGetNextVer(e, v))
            if (Float(v, VZ_PROP_VER_WSTA) != 0.0 || Float(v, VZ_PROP_VER_WEND) != 0.0)
                return true;
        return false;
    }

    // A filled polyline of three or four straight sides in one plane, filled in the colour of its outline,
    // is what a SOLID is: it is written as that SOLID, its edges being those of the area, so that a SOLID
    // read from a file goes out as one again, however many times the drawing travels.
    bool IsSolidShape(void* e, int type) {
        if (type != VZ_ENT_POLYLINE || !WritesFill(e, type) || vz_.propGetInt(e, VZ_PROP_PLINE_FIT) != 0 ||
            Float(e, VZ_PROP_PLINE_W) != 0.0)
            return false;
        const int fill = FillColor(e);
        if (fill != kEntityColor && fill != EntityColor(e))
            return false;
        const int n = vz_.propGetInt(e, VZ_PROP_PLINE_NVERS);
        if (n != 3 && n != 4)
            return false;
        void* first = vz_.plineGetFirstVer(e);
        for (void* v = first; v; v = vz_.plineGetNextVer(e, v))
            if (Float(v, VZ_PROP_VER_BULGE) != 0.0 || Float(v, VZ_PROP_VER_WSTA) != 0.0 ||
                Float(v, VZ_PROP_VER_WEND) != 0.0 || Float(v, VZ_PROP_VER_Z) != Float(first, VZ_PROP_VER_Z))
                return false;
        return true;
    }

    // The SOLID of a polyline that is one: its corners in the crosswise order of the file (the first two
    // vertices, then the last and the third), a triangle with its third corner twice.
    void WriteSolidShape(void* e) {
        CGePoint points[4];
        double z = 0.0;
        int n = 0;
        for (void* v = vz_.plineGetFirstVer(e); v && n < 4; v = vz_.plineGetNextVer(e, v)) {
            points[n++] = {Float(v, VZ_PROP_VER_X), Float(v, VZ_PROP_VER_Y)};
            z = Float(v, VZ_PROP_VER_Z);
        }
        const CGePoint corners[4] = {points[0], points[1], n == 4 ? points[3] : points[2], points[2]};
        WriteSolid(e, corners, z, true);
    }

    // Whether the drawing shows the entity filled: the fill flag counts on an outline that is closed and
    // encloses something. An open polyline keeps the flag it was given (a host may give it to every
    // polyline it dresses, lines included) but draws no fill; texts are written as texts, which readers
    // draw with their own fonts.
    bool ShowsFill(void* e, int type) {
        if (!Bool(e, VZ_PROP_ENT_FILLED))
            return false;
        switch (type) {
        case VZ_ENT_POLYLINE:
            return Bool(e, VZ_PROP_PLINE_CLOSED) &&
                   (vz_.propGetInt(e, VZ_PROP_PLINE_NVERS) >= 3 || Float(e, VZ_PROP_PLINE_AREA) != 0.0);
        case VZ_ENT_CIRCLE:
            return Float(e, VZ_PROP_CIRCLE_RADIUS) > 0.0;
        case VZ_ENT_ARC:
            return Bool(e, VZ_PROP_ARC_SECTOR);
        case VZ_ENT_ELLIPSE:
            return Bool(e, VZ_PROP_ELL_FULL) || Bool(e, VZ_PROP_ELL_SECTOR);
        case VZ_ENT_RECT:
            return Float(e, VZ_PROP_RECT_WIDTH) != 0.0 && Float(e, VZ_PROP_RECT_HEIGHT) != 0.0;
        case VZ_ENT_FACE:
        case VZ_ENT_ARROW:
            return true;
        case VZ_ENT_MLINE:
            return Bool(e, VZ_PROP_MLINE_CLOSED);
        case VZ_ENT_SPIRAL:
            return Bool(e, VZ_PROP_SPIR_CLOSED);
        default:
            return false;
        }
    }

    void WriteRecord(void* e, int type) {
        switch (type) {
        case VZ_ENT_LINE:
            EntityHeader(e, "LINE");
            out_.Real(10, Float(e, VZ_PROP_LINE_XSTA));
            out_.Real(20, Float(e, VZ_PROP_LINE_YSTA));
            out_.Real(30, Float(e, VZ_PROP_LINE_ZSTA));
            out_.Real(11, Float(e, VZ_PROP_LINE_XEND));
            out_.Real(21, Float(e, VZ_PROP_LINE_YEND));
            out_.Real(31, Float(e, VZ_PROP_LINE_ZEND));
            break;
        case VZ_ENT_POLYLINE:
            if (IsSolidShape(e, type))
                WriteSolidShape(e);
            else
                WritePolyline(e);
            break;
        case VZ_ENT_CIRCLE:
            EntityHeader(e, "CIRCLE");
            out_.Real(10, Float(e, VZ_PROP_CIRCLE_XCEN));
            out_.Real(20, Float(e, VZ_PROP_CIRCLE_YCEN));
            out_.Real(30, Float(e, VZ_PROP_ENT_Z));
            out_.Real(40, Float(e, VZ_PROP_CIRCLE_RADIUS));
            break;
        case VZ_ENT_ARC: {
            EntityHeader(e, "ARC");
            out_.Real(10, Float(e, VZ_PROP_ARC_XCEN));
            out_.Real(20, Float(e, VZ_PROP_ARC_YCEN));
            out_.Real(30, Float(e, VZ_PROP_ENT_Z));
            out_.Real(40, Float(e, VZ_PROP_ARC_RADIUS));
            const double start = Float(e, VZ_PROP_ARC_ANGSTA);
            const double end = Float(e, VZ_PROP_ARC_ANGEND);
            // The file's arcs run counter-clockwise: a clockwise arc is written from its end to its start.
            const bool counterClockwise = Float(e, VZ_PROP_ARC_ANGARC) > 0.0;
            out_.Real(50, (counterClockwise ? start : end) * kDegreesPerRadian);
            out_.Real(51, (counterClockwise ? end : start) * kDegreesPerRadian);
            break;
        }
        case VZ_ENT_BLOCKREF: {
            if (!blocks_.count(vz_.propGetHandle(e, VZ_PROP_BLKREF_NAME)))
                break;  // a reference to a block the file does not hold
            EntityHeader(e, "INSERT");
            out_.Text(2, BlockName(vz_.propGetHandle(e, VZ_PROP_BLKREF_NAME)));
            out_.Real(10, Float(e, VZ_PROP_BLKREF_POSX));
            out_.Real(20, Float(e, VZ_PROP_BLKREF_POSY));
            out_.Real(30, Float(e, VZ_PROP_ENT_Z));
            const double sx = Float(e, VZ_PROP_BLKREF_SCX);
            const double sy = Float(e, VZ_PROP_BLKREF_SCY);
            const double rotation = Float(e, VZ_PROP_BLKREF_ROTATION);
            if (sx != 1.0)
                out_.Real(41, sx);
            if (sy != 1.0)
                out_.Real(42, sy);
            if (rotation != 0.0)
                out_.Real(50, rotation * kDegreesPerRadian);
            break;
        }
        case VZ_ENT_POINT:
            EntityHeader(e, "POINT");
            out_.Real(10, Float(e, VZ_PROP_POINT_POSX));
            out_.Real(20, Float(e, VZ_PROP_POINT_POSY));
            out_.Real(30, Float(e, VZ_PROP_ENT_Z));
            break;
        case VZ_ENT_ELLIPSE:
            WriteEllipse(e);
            break;
        case VZ_ENT_TEXT:
            WriteText(e);
            break;
        case VZ_ENT_TEXTWIN:
            WriteWindowText(e);
            break;
        case VZ_ENT_RECT:
            WriteRectangle(e);
            break;
        case VZ_ENT_FACE:
            WriteFace(e);
            break;
        default:
            break;
        }
    }

    void WriteFace(void* e) {
        EntityHeader(e, "3DFACE");
        for (int corner = 0; corner < 4; ++corner)
            for (int axis = 0; axis < 3; ++axis)
                out_.Real(10 + corner + 10 * axis, Float(e, VZ_PROP_FACE_X0 + 3 * corner + axis));
        const int hidden = vz_.propGetInt(e, VZ_PROP_FACE_HIDDEN) & 0x0F;
        if (hidden != 0)
            out_.Int(70, hidden);
    }

    void WritePolyline(void* e) {
        if (vz_.propGetInt(e, VZ_PROP_PLINE_NVERS) < 2)
            return;
        const bool threeD = HeightsOf(e) == Heights::Kept;
        const std::string& layer = EntityHeader(e, "POLYLINE");
        PolylineHead(Float(e, VZ_PROP_ENT_Z), Bool(e, VZ_PROP_PLINE_CLOSED), threeD);
        for (void* v = vz_.plineGetFirstVer(e); v; v = vz_.plineGetNextVer(e, v)) {
            out_.Text(0, "VERTEX");
            NextHandle();
            out_.Text(8, layer);
            out_.Real(10, Float(v, VZ_PROP_VER_X));
            out_.Real(20, Float(v, VZ_PROP_VER_Y));
            out_.Real(30, Float(v, VZ_PROP_VER_Z));
            if (threeD) {
                out_.Int(70, 32);  // a vertex of a 3D polyline: it has neither widths nor bulge
                continue;
            }
            const double startWidth = Float(v, VZ_PROP_VER_WSTA);
            const double endWidth = Float(v, VZ_PROP_VER_WEND);
            const double bulge = Float(v, VZ_PROP_VER_BULGE);
            if (startWidth != 0.0)
                out_.Real(40, startWidth);
            if (endWidth != 0.0)
                out_.Real(41, endWidth);
            if (bulge != 0.0)
                out_.Real(42, bulge);
        }
        SeqEnd(layer);
    }

    // A polyline of points without widths or bulges, at the entity's elevation; with the entity's handle
    // (`own`), or the next free one as a part of the entity's block.
    void WritePointPolyline(void* e, const CGePoint* points, size_t count, bool closed, bool own = true) {
        const double z = Float(e, VZ_PROP_ENT_Z);
        const std::string& layer = EntityHeader(e, "POLYLINE", own);
        PolylineHead(z, closed);
        for (size_t i = 0; i < count; ++i) {
            out_.Text(0, "VERTEX");
            NextHandle();
            out_.Text(8, layer);
            out_.Real(10, points[i].x);
            out_.Real(20, points[i].y);
            out_.Real(30, z);
        }
        SeqEnd(layer);
    }

    void WriteEllipse(void* e) {
        CGeEllipse ellipse;
        ellipse.cx = Float(e, VZ_PROP_ELL_XCEN);
        ellipse.cy = Float(e, VZ_PROP_ELL_YCEN);
        const double r1 = Float(e, VZ_PROP_ELL_R1);
        const double r2 = Float(e, VZ_PROP_ELL_R2);
        if (r1 > 0.0) {
            ellipse.r1 = r1;
            if (r2 > 0.0)
                ellipse.r2 = r2;
        }
        ellipse.SetRotation(Float(e, VZ_PROP_ELL_ROTATION));
        double start = Float(e, VZ_PROP_ELL_ANGSTA);
        double sweep = Float(e, VZ_PROP_ELL_ANGARC);
        if (std::fabs(sweep) > kTwoPi)
            sweep = std::fmod(sweep, kTwoPi);  // whole turns dropped, the sign kept
        if (!std::isfinite(sweep) || !std::isfinite(start) || std::fabs(sweep) < 1e-6 ||
            std::fabs(sweep) > kTwoPi - 1e-6) {
            start = 0.0;
            sweep = 0.0;
        }
        ellipse.SetStartAngle(start);
        ellipse.sweep = sweep;
        CGePoint computed[CGeEllipse::kMaxPoints];
        const int n = ellipse.ComputePoints(computed, kEllipseSegments);
        if (n < 2)
            return;
        std::vector<CGePoint> points(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            points[static_cast<size_t>(i)] = {computed[i].x, computed[i].y};
        WritePointPolyline(e, points.data(), points.size(), n > 2 && sweep == 0.0);
    }

    void WriteRectangle(void* e) {
        const double cx = Float(e, VZ_PROP_RECT_XCEN);
        const double cy = Float(e, VZ_PROP_RECT_YCEN);
        const double w = Float(e, VZ_PROP_RECT_WIDTH);
        const double h = Float(e, VZ_PROP_RECT_HEIGHT);
        const double a = Float(e, VZ_PROP_RECT_ANGLE);
        const CGePoint corners[4] = {
            {cx - w / 2, cy - h / 2}, {cx - w / 2, cy + h / 2}, {cx + w / 2, cy + h / 2}, {cx + w / 2, cy - h / 2}};
        const double c = std::cos(a), s = std::sin(a);
        CGePoint points[4];
        size_t n = 0;
        const CGePoint* previous = nullptr;
        for (const CGePoint& p : corners) {
            // A corner on the one before it (a rectangle of no width or height) is dropped.
            if (previous && std::fabs(p.x - previous->x) <= 1e-7 && std::fabs(p.y - previous->y) <= 1e-7)
                continue;
            previous = &p;
            points[n++] = {(p.x - cx) * c - (p.y - cy) * s + cx, (p.y - cy) * c + (p.x - cx) * s + cy};
        }
        WritePointPolyline(e, points, n, true);
    }

    // The alignment groups of a text: 72, the second point, 73.
    void TextAlignment(int align, double x, double y, double z) {
        if (align < 1 || align > 8)
            return;
        static constexpr int kHorizontal[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
        static constexpr int kVertical[9] = {0, 0, 0, 2, 2, 2, 3, 3, 3};
        if (kHorizontal[align])
            out_.Int(72, kHorizontal[align]);
        out_.Real(11, x);
        out_.Real(21, y);
        out_.Real(31, z);
        if (kVertical[align])
            out_.Int(73, kVertical[align]);
    }

    void TextStyle(void* style) {
        const StyleInfo& info = Style(style);
        if (!info.standard)
            out_.Text(7, info.name);
    }

    void WriteText(void* e) {
        EntityHeader(e, "TEXT");
        TextStyle(vz_.propGetHandle(e, VZ_PROP_TEXT_TEXTSTYLE));
        const double z = Float(e, VZ_PROP_ENT_Z);
        out_.Real(10, Float(e, VZ_PROP_TEXT_INSX));
        out_.Real(20, Float(e, VZ_PROP_TEXT_INSY));
        out_.Real(30, z);
        out_.Real(40, Float(e, VZ_PROP_TEXT_HEIGHT));
        out_.Text(1, Str(e, VZ_PROP_TEXT_TEXT, DxfTextKind::Text));
        const double rotation = Float(e, VZ_PROP_TEXT_ROTATION);
        const double width = Float(e, VZ_PROP_TEXT_W);
        const double oblique = Float(e, VZ_PROP_TEXT_OBL);
        const int flags = (Bool(e, VZ_PROP_TEXT_BACKWARD) ? 2 : 0) | (Bool(e, VZ_PROP_TEXT_UPDOWN) ? 4 : 0);
        if (rotation != 0.0)
            out_.Real(50, rotation * kDegreesPerRadian);
        if (width != 0.0 && width != 1.0)
            out_.Real(41, width);
        if (oblique != 0.0)
            out_.Real(51, oblique * kDegreesPerRadian);
        if (flags != 0)
            out_.Int(71, flags);
        TextAlignment(vz_.propGetInt(e, VZ_PROP_TEXT_ALIGN), Float(e, VZ_PROP_TEXT_POSX),
                      Float(e, VZ_PROP_TEXT_POSY), z);
    }

    void WriteWindowText(void* e) {
        EntityHeader(e, "TEXT");
        TextStyle(vz_.propGetHandle(e, VZ_PROP_TEXTWIN_TEXTSTYLE));
        const double z = Float(e, VZ_PROP_ENT_Z);
        const double x = Float(e, VZ_PROP_TEXTWIN_POSX);
        const double y = Float(e, VZ_PROP_TEXTWIN_POSY);
        out_.Real(10, x);
        out_.Real(20, y);
        out_.Real(30, z);
        out_.Real(40, Float(e, VZ_PROP_TEXTWIN_HEIGHT));
        out_.Text(1, Str(e, VZ_PROP_TEXTWIN_DISPTEXT, DxfTextKind::Text));
        const double rotation = Float(e, VZ_PROP_TEXTWIN_ROTATION);
        const double width = Float(e, VZ_PROP_TEXTWIN_W);
        if (rotation != 0.0)
            out_.Real(50, rotation * kDegreesPerRadian);
        if (width != 0.0 && width != 1.0)
            out_.Real(41, width);
        TextAlignment(vz_.propGetInt(e, VZ_PROP_TEXTWIN_ALIGN), x, y, z);
    }

    const VzEngineCalls& vz_;
    void* drawing_;
    DxfOutput& out_;
    DxfExportReport& report_;
    uint64_t counter_ = 0;  // handle of the next vertex, sequence end or part of an entity's block
    std::unordered_set<std::string> blockKeys_;             // the file's block names, as NameKey gives them
    std::unordered_map<void*, std::string> drawnBlocks_;    // the entities placed through blocks of their own
    std::unordered_map<void*, std::string> fillBlocks_;     // the blocks of the fills written beside outlines
    std::unordered_map<void*, DxfLeftOut> lostFills_;  // the entities whose fills the file gets in part or not at all, and why
    std::unordered_map<char, int> anonymousNumbers_;        // last number given after each prefix
    std::unordered_map<void*, std::string> layers_;
    std::unordered_map<void*, LinetypeInfo> linetypes_;
    double ltScale_ = 1.0;  // the drawing's, written as the file's ($LTSCALE)
    std::unordered_map<void*, StyleInfo> styles_;
    std::unordered_map<void*, std::string> blocks_;
};

}  // namespace

namespace {

// The engine can be asked, and the handle is a drawing it knows (anything else has no model space).
bool CanWrite(const VzEngineCalls& engine, void* drawing) {
    return engine.Complete() && drawing && engine.propGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
}

}  // namespace

bool WriteDxf(const VzEngineCalls& engine, void* drawing, DxfOutput& out, DxfExportReport* report) {
    if (!CanWrite(engine, drawing))
        return false;
    DxfExportReport ignored;
    DxfWriter(engine, drawing, out, report ? *report : ignored).Run();
    return true;
}

bool ExportDxfFile(const VzEngineCalls& engine, void* drawing, std::u16string_view path, int precision,
                   DxfExportReport* report) {
    if (!CanWrite(engine, drawing))
        return false;
    SafeFileWriter file;
    if (!file.Open(path, true))
        return false;
    DxfOutput out(&file, precision);
    DxfExportReport ignored;
    DxfWriter(engine, drawing, out, report ? *report : ignored).Run();
    if (!out.Flush()) {
        file.Discard();
        return false;
    }
    return file.Commit();
}
