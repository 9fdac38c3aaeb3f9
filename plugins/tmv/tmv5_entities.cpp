// The entity section of a 5.x drawing: each record's header says where the entity goes (a block through
// the blocks' member lists, else its layout or the model), on which layer and linetype, and with which
// colours; the record itself is created at once through the engine's exports.

#include <cmath>
#include <string>
#include <vector>

#include "api/vizenta_ids.h"
#include "tmv5_reader.h"
#include "tmv_import.h"
#include "tmv_stream.h"

namespace {

using namespace vzapi;

// Bits of the header's flags word. The three own-value bits choose between the record's own
// colour, fill or weight and the layer's or default one; a member bit sends the owner lookup to
// the blocks' lists instead of the header's owner id.
enum Tmv5Flags : uint32_t {
    kTmv5BlockMember = 0x10, kTmv5OwnColor = 0x20, kTmv5OwnFill = 0x40, kTmv5OwnWeight = 0x80,
    kTmv5Filled = 0x4000, kTmv5KeepWeight = 0x8000, kTmv5Closed = 0x10000,
};

// The header of the record being read, resolved against the tables.
struct Tmv5EntityHeader {
    uint32_t id = 0, key = 0, flags = 0, color = 0, fillColor = 0;
    uint16_t ownerId = 0, layerId = 0, linetypeId = 0;
    float lineWeight = 0;
    // Null means that the record is still read to its end, so that the next one starts at the
    // right byte, but no entity is made from it.
    void* owner = nullptr;
    // Position in the block's member list for a block member, else the order number of the
    // record's layer.
    int sort = 0;
};

// Reads one record per ReadOne call and creates its entity straight away. ReadHeader fills h_
// first, the method for the record's code then reads the body and creates the entity in h_.owner,
// and Apply puts the shared properties on it. The load state and its engine pointer must be set
// before construction and outlive the reader, which holds references to them.
class Tmv5EntityReader {
public:
    Tmv5EntityReader(Tmv5LoadState& st, CTmvStream& s) : st_(st), e_(*st.engine), s_(s) {}

    // True means that the record was consumed, not that an entity exists: a record without an
    // owner, or one the engine returned null for, mostly still counts as read. False ends the
    // whole load.
    bool ReadOne() {
        uint8_t code = 0;
        if (!s_.Read(code) || !ReadHeader())
            return false;
        // Records carry no length that could be used to step over an unknown one, so a code
        // outside this list has to stop the reading.
        switch (code) {
        case 21: return Point();
        case 22: return Line();
        case 23: return Polyline();
        case 24: return Circle();
        case 26: return Arc();
        case 28: return Text();
        case 30: return BlockRef();
        // Nothing is created for this code; its 16 bytes are passed over to reach the next record.
        case 31: return s_.Skip(2 + 4 + 4 + 2 + 4);
        case 34: return Rect();
        case 35: return Skipped35();
        case 41: return Xref();
        default: return false;
        }
    }

private:
    bool ReadHeader() {
        // Cleared for each record, or a block member absent from the member lists would inherit
        // the owner and sort number of the record before it.
        h_ = Tmv5EntityHeader{};
        std::string unused;
        // The chain follows the order of the fields in the stream, so no operand may be moved.
        // Version 537 alone has an extra text between the key and the flags.
        if (!s_.Read(h_.id) || !s_.Read(h_.key) || (st_.version == 537 && !s_.ReadText(unused, 41)) ||
            !s_.Read(h_.flags) || !s_.Read(h_.ownerId) || !s_.Read(h_.layerId) || !s_.Read(h_.linetypeId) ||
            !s_.Skip(1) || !s_.Read(h_.color) || !s_.Read(h_.fillColor) || !s_.Read(h_.lineWeight))
            return false;
        if (h_.flags & kTmv5BlockMember) {
            const auto it = st_.members.find(h_.id);
            // Block members are found by entity id, not by the header's owner id. An id that no
            // created block lists leaves the owner null.
            if (it != st_.members.end()) {
                h_.owner = it->second.block;
                h_.sort = it->second.position;
            }
        } else {
            // Layouts carry their file ids unshifted, while blocks are numbered above them, so the
            // raw owner id is used here. An id that finds nothing falls back to the model.
            h_.owner = e_.drwGetObjectByID(st_.drawing, kTmvEngineBlocks, h_.ownerId);
            if (!h_.owner)
                h_.owner = st_.model;
        }
        void* lt = e_.drwGetObjectByID(st_.drawing, kTmvEngineLinetypes, h_.linetypeId);
        if (!lt)
            lt = e_.drwGetFirstObject(st_.drawing, kTmvEngineLinetypes);
        // The linetype and layer are set on the drawing before the entity is created, because
        // Apply puts neither on the entity itself. LoadTmv5Drawing sets the drawing's own current
        // ones again after the last record.
        if (lt)
            e_.propPutHandle(st_.drawing, VZ_PROP_DRW_LINETYPE, lt);
        void* layer = e_.drwGetObjectByID(st_.drawing, kTmvEngineLayers, h_.layerId);
        if (!layer)
            layer = e_.drwGetFirstObject(st_.drawing, kTmvEngineLayers);
        if (layer)
            e_.propPutHandle(st_.drawing, VZ_PROP_DRW_LAYER, layer);
        // Layer orders run downwards from the table's count: of 5 layers the first has 5 and the
        // last has 1. A block member keeps its list position instead.
        if (!(h_.flags & kTmv5BlockMember) && layer)
            h_.sort = e_.propGetInt(layer, VZ_PROP_TREC_ORDER);
        return true;
    }

    // Accepts null, so callers can hand over the result of a creating call unchecked.
    void Apply(void* ent) const {
        if (!ent)
            return;
        e_.propPutInt(ent, VZ_PROP_ENT_ID, static_cast<int>(h_.id));
        e_.propPutInt(ent, VZ_PROP_ENT_KEY, static_cast<int>(h_.key));
        e_.propPutInt(ent, VZ_PROP_ENT_SORT, h_.sort);
        // A record without a weight of its own gets -1 rather than a converted value.
        e_.propPutInt(ent, VZ_PROP_ENT_LWIDTH,
                      (h_.flags & kTmv5OwnWeight) ? Tmv5LineWeight(h_.lineWeight) : -1);
        if (h_.flags & kTmv5OwnColor)
            e_.propPutInt(ent, VZ_PROP_ENT_COLOR, static_cast<int>(h_.color));
        else
            e_.propPutBool(ent, VZ_PROP_ENT_COLORBYLAYER, 1);
        if (h_.flags & kTmv5OwnFill)
            e_.propPutInt(ent, VZ_PROP_ENT_FCOLOR, static_cast<int>(h_.fillColor));
        else
            e_.propPutBool(ent, VZ_PROP_ENT_FCOLORBYLAYER, 1);
        // Has to come after the weight above, since it overwrites it: flags 0x4080 give a filled
        // entity the width 0 even though it has its own weight, while 0xC080 keep that weight.
        if (h_.flags & kTmv5Filled) {
            e_.propPutBool(ent, VZ_PROP_ENT_FILLED, 1);
            if (!(h_.flags & kTmv5KeepWeight))
                e_.propPutInt(ent, VZ_PROP_ENT_LWIDTH, 0);
        }
    }

    bool Point() {
        double x = 0, y = 0;
        std::string unused;
        if (!s_.Read(x) || !s_.Read(y) || !s_.Skip(4) || !s_.ReadText(unused, 64) || !s_.Skip(16))
            return false;
        // The body has been read in full by now, so a missing owner costs only this one entity.
        if (h_.owner)
            Apply(e_.blockAddPoint(h_.owner, x, y));
        return true;
    }

    bool Line() {
        double c[4] = {};
        uint8_t arrows[2] = {};
        for (double& v : c)
            if (!s_.Read(v))
                return false;
        if (!s_.Read(arrows[0]) || !s_.Read(arrows[1]))
            return false;
        if (!h_.owner)
            return true;
        void* line = e_.blockAddLine(h_.owner, c[0], c[1], c[2], c[3]);
        Apply(line);
        if (!line)
            return true;
        // Each end names a dimension style by its file id; 255 is not looked up, and an id without
        // a style leaves that end as the engine made it.
        for (int k = 0; k < 2; ++k)
            if (arrows[k] < 255)
                if (void* dim = e_.drwGetObjectByID(st_.drawing, kTmvEngineDimStyles, arrows[k]))
                    e_.propPutHandle(line, k == 0 ? VZ_PROP_LINE_DSARROW0 : VZ_PROP_LINE_DSARROW1, dim);
        return true;
    }

    bool Polyline() {
        uint8_t kind = 0;
        uint32_t n = 0;
        // The count is checked against 16 bytes a vertex, two doubles, before it sizes the vector,
        // so a damaged count does not lead to a huge allocation.
        if (!s_.Skip(2) || !s_.Read(kind) || !s_.Skip(16) || !s_.Read(n) || !s_.Fits(n, 16))
            return false;
        std::vector<double> xy(size_t{n} * 2);
        if (!s_.ReadBytes(xy.data(), xy.size() * sizeof(double)))
            return false;
        std::vector<double> values;
        double radius = 0;
        // What follows the coordinates depends on the kind: one byte per vertex for 4, a single
        // radius shared by the vertices for 7, one double per vertex for 8 and 9, and nothing for
        // the rest. Taking the wrong branch would put the next record out of step.
        if (kind == 4) {
            std::vector<uint8_t> bytes(n);
            if (!s_.ReadBytes(bytes.data(), n))
                return false;
            values.assign(bytes.begin(), bytes.end());
        } else if (kind == 7) {
            if (!s_.Read(radius))
                return false;
        } else if (kind == 8 || kind == 9) {
            if (!s_.Fits(n, 8))
                return false;
            values.resize(n);
            if (!s_.ReadBytes(values.data(), size_t{n} * 8))
                return false;
        }
        if (!h_.owner)
            return true;
        void* pl = e_.blockAddPolyline(h_.owner, 0, 0, 0);
        if (!pl)
            return true;
        // Stays -1 for kinds without an entry below, and the property is then not written. Kind 9
        // is one of these, although its vertices do carry values.
        int fit = -1;
        switch (kind) {
        case 1: fit = 5; break;
        case 2: fit = 6; break;
        case 3: fit = 99; break;
        case 4: fit = 102; break;
        case 7: case 8: fit = 101; break;
        default: break;
        }
        if (fit >= 0)
            e_.propPutInt(pl, VZ_PROP_PLINE_FIT, fit);
        for (uint32_t i = 0; i < n; ++i) {
            const double x = xy[2 * i], y = xy[2 * i + 1];
            // values holds n entries for exactly these three kinds, so the index is valid; for the
            // other kinds it is empty.
            if (kind == 4 || kind == 8 || kind == 9)
                e_.plineAddVer2(pl, nullptr, x, y, values[i], 0, 0);
            else if (kind == 7)
                e_.plineAddVer2(pl, nullptr, x, y, radius, 0, 0);
            else
                e_.plineAddVer(pl, nullptr, x, y);
        }
        // The closed flag is ignored for a polyline of fewer than two vertices.
        if ((h_.flags & kTmv5Closed) && n >= 2)
            e_.propPutBool(pl, VZ_PROP_PLINE_CLOSED, 1);
        e_.plineEnd(pl);
        Apply(pl);
        return true;
    }

    bool Circle() {
        double x = 0, y = 0, r = 0;
        if (!s_.Read(x) || !s_.Read(y) || !s_.Read(r))
            return false;
        if (h_.owner)
            Apply(e_.blockAddCircle(h_.owner, x, y, r, 0));
        return true;
    }

    // Equal radii give a circle or an arc, different ones an ellipse. Kind 2 marks the result as a
    // sector, except where a full circle is made.
    bool Arc() {
        uint8_t kind = 0;
        double x = 0, y = 0, r1 = 0, r2 = 0;
        float start = 0, sweep = 0, rotation = 0;
        if (!s_.Read(kind) || !s_.Read(x) || !s_.Read(y) || !s_.Read(r1) || !s_.Read(r2) || !s_.Read(start) ||
            !s_.Read(sweep) || !s_.Read(rotation) || !s_.Skip(2))
            return false;
        if (!h_.owner)
            return true;
        void* ent = nullptr;
        if (r1 == r2) {
            const double full = 2 * M_PI;
            // The sweep is a float, so a full turn is stored as about 6.2831855 and does not equal
            // the double 2 * M_PI; the margin of 0.0001 catches it. A sweep of exactly 0 also
            // counts as a full circle.
            if (sweep == 0.0f || (sweep > full - 0.0001 && sweep < full + 0.0001)) {
                ent = e_.blockAddCircle(h_.owner, x, y, r1, 0);
            } else {
                ent = e_.blockAddArc(h_.owner, x, y, r1, start, sweep);
                if (ent && kind == 2)
                    e_.propPutBool(ent, VZ_PROP_ARC_SECTOR, 1);
            }
        } else {
            ent = e_.blockAddEllipse(h_.owner, x, y, r1, r2, rotation, start, sweep);
            if (ent && kind == 2)
                e_.propPutBool(ent, VZ_PROP_ELLIPSE_SECTOR, 1);
        }
        Apply(ent);
        return true;
    }

    // A text with a line feed becomes a multi-line text, one without it a single-line text. The
    // style is looked up by file id once the entity exists.
    bool Text() {
        constexpr size_t kMaxText = 3071;
        uint16_t styleId = 0, count = 0;
        double x = 0, y = 0;
        float height = 0, widthFactor = 0, rotation = 0;
        uint8_t align = 0, textFlags = 0;
        if (!s_.Read(styleId) || !s_.Read(x) || !s_.Read(y) || !s_.Read(height) || !s_.Read(widthFactor) ||
            !s_.Read(rotation) || !s_.Read(align) || !s_.Skip(16 + 1) || !s_.Read(textFlags) || !s_.Read(count) ||
            !s_.Fits(count, 2))
            return false;
        std::u16string units(count, u'\0');
        // The characters are followed by a second run of the same length, which is passed over: a
        // count of 10 means 20 bytes read and 20 skipped. Bit 0 of the text flags adds 12 more
        // bytes.
        if (!s_.ReadBytes(units.data(), size_t{count} * 2) || !s_.Skip(size_t{count} * 2) ||
            ((textFlags & 1) && !s_.Skip(12)))
            return false;
        std::u16string text;
        bool lineFeed = false;
        for (char16_t c : units) {
            // A line feed becomes the three units \p; and is added whole or not at all, so the
            // limit cannot cut it in two.
            const std::u16string_view piece = c == u'\n' ? std::u16string_view(u"\\p;") : std::u16string_view(&c, 1);
            lineFeed = lineFeed || c == u'\n';
            // A piece that does not fit is dropped, but the loop goes on: at 3070 units a line
            // feed is left out, since 3073 is over the limit, while a single character after it
            // still fits.
            if (text.size() + piece.size() <= kMaxText)
                text += piece;
        }
        if (!h_.owner)
            return true;
        void* ent = nullptr;
        if (lineFeed) {
            ent = e_.blockAddMText(h_.owner, text.c_str(), x, y, 0, align, rotation, height, widthFactor);
            if (ent)
                e_.propPutFloat(ent, VZ_PROP_MTEXT_LINESPACE, 0.8);
        } else {
            ent = e_.blockAddText2(h_.owner, text.c_str(), x, y, align, height, widthFactor, rotation, 0);
        }
        Apply(ent);
        if (ent)
            if (void* style = e_.drwGetObjectByID(st_.drawing, kTmvEngineTextStyles, styleId))
                e_.propPutHandle(ent, VZ_PROP_TEXT_TEXTSTYLE, style);
        return true;
    }

    // The reference needs its definition to exist already, which holds because the block table is
    // read before the entities.
    bool BlockRef() {
        uint16_t blockId = 0;
        double x = 0, y = 0;
        float angle = 0, sx = 1, sy = 1;
        if (!s_.Read(blockId) || !s_.Read(x) || !s_.Read(y) || !s_.Read(angle) || !s_.Read(sx) || !s_.Read(sy))
            return false;
        if (!h_.owner)
            return true;
        // Blocks were given the id blockIdOffset plus their file id, so the same sum is needed
        // here: with an offset of 103, file block 5 is engine block 108. A block that is not found
        // fails the load, unlike a missing owner.
        void* def = e_.drwGetObjectByID(st_.drawing, kTmvEngineBlocks, st_.blockIdOffset + blockId);
        if (!def)
            return false;
        void* ref = e_.blockAddBlockRef(h_.owner, def, x, y, sx, angle);
        Apply(ref);
        // The creating call takes one scale, sx, so the pair is written only when the two differ,
        // as with 2 and 1.
        if (ref && sx != sy) {
            e_.propPutFloat(ref, VZ_PROP_BLKREF_SCX, sx);
            e_.propPutFloat(ref, VZ_PROP_BLKREF_SCY, sy);
        }
        return true;
    }

    bool Rect() {
        double x = 0, y = 0;
        float w = 0, h = 0, angle = 0, radius = 0;
        if (!s_.Read(x) || !s_.Read(y) || !s_.Read(w) || !s_.Read(h) || !s_.Read(angle) || !s_.Read(radius))
            return false;
        if (!h_.owner)
            return true;
        void* rect = e_.blockAddRect(h_.owner, x, y, w, h, angle, 0);
        Apply(rect);
        // A radius of zero or less leaves the corners as the engine made them.
        if (rect && radius > 0)
            e_.propPutFloat(rect, VZ_PROP_RECT_RAD, radius);
        return true;
    }

    // Steps over a record of variable length: bit 0 of the sub byte tells whether a text stands
    // before the last 36 bytes.
    bool Skipped35() {
        uint8_t sub = 0;
        std::string unused;
        return s_.Skip(2 + 16) && s_.Read(sub) && s_.Skip(1) && (!(sub & 1) || s_.ReadText(unused, 20)) &&
               s_.Skip(32 + 4);
    }

    // Stricter than the other records: a missing owner or a reference that the engine does not
    // create returns false and ends the load. From version 533 on the record has two more bytes.
    bool Xref() {
        std::string file;
        double x = 0, y = 0, sx = 1, sy = 1, angle = 0;
        if (!s_.ReadText(file, 255) || !s_.Read(x) || !s_.Read(y) || !s_.Read(sx) || !s_.Read(sy) ||
            !s_.Read(angle) || !s_.Skip(1) || (st_.version >= 533 && !s_.Skip(2)))
            return false;
        if (!h_.owner)
            return false;
        void* ref = e_.blockAddXref(h_.owner, TmvText(file).c_str(), x, y, sx, sy, angle);
        Apply(ref);
        return ref != nullptr;
    }

    Tmv5LoadState& st_;
    const VzEngineCalls& e_;
    CTmvStream& s_;
    // Valid from a successful ReadHeader until the next ReadOne call.
    Tmv5EntityHeader h_;
};

}  // namespace

// Reports the number of records once with code 2, then code 3 before each record. On failure the
// entities created so far stay in the drawing, and the caller gets false.
bool ReadTmv5Entities(Tmv5LoadState& st, CTmvStream& s, TmvProgressProc progress) {
    uint32_t count = 0;
    if (!s.Read(count))
        return false;
    // The total is passed as an int, so larger counts are reported as 0x7FFFFFFF; the loop below
    // still uses the full count.
    if (progress)
        progress(2, count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(count), st.drawing);
    Tmv5EntityReader reader(st, s);
    for (uint32_t i = 0; i < count; ++i) {
        if (progress)
            progress(3, 0, st.drawing);
        if (!reader.ReadOne())
            return false;
    }
    return true;
}
