// The 5.x drawing loader: the drawing header and the twelve tables, read and turned into engine layouts,
// layers, linetypes, text styles, dimension styles and blocks as they come; then the entity section
// (tmv5_entities.cpp) and the drawing's closing settings.

#include "tmv5_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "api/vizenta_ids.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"
#include "tmv_import.h"
#include "tmv_stream.h"

namespace {

using namespace vzapi;

// Marks the records whose file ids the engine's renumbering keeps.
constexpr int kTmv5KeepIdMark = 349000349;

// Values from the start of the file that are needed at different times: the area when the model's
// layout record is read, the view and the background only after the entities are in place.
struct Tmv5Header {
    float area[4] = {};  // first corner x, y, second corner x, y
    float view[4] = {};  // x1, y1, x2, y2
    uint32_t background = 0;
};

// The current entry is a position in the table, not a record id: the readers compare it with the
// loop index.
struct Tmv5TableHead {
    uint16_t count = 0, current = 0;
};

bool ReadTmv5TableHead(CTmvStream& s, Tmv5TableHead& head) { return s.Read(head.count) && s.Read(head.current); }

// Reads one table: its head, then each record with `readRecord(index, head)`, which is false when the
// record cannot be read. False at the first failure.
template <typename ReadRecord>
bool ReadTmv5Table(CTmvStream& s, ReadRecord readRecord) {
    Tmv5TableHead head;
    if (!ReadTmv5TableHead(s, head))
        return false;
    for (unsigned i = 0; i < head.count; ++i)
        if (!readRecord(i, head))
            return false;
    return true;
}

// Consumes a fixed run of 8 + 32 + 4 + 204 = 248 bytes, then three texts and 16 bytes more. Only
// the area, view and background are kept, but the rest must be passed exactly for the layout table
// to start at the right byte.
bool ReadTmv5Header(CTmvStream& s, Tmv5Header& h) {
    std::string unused;
    if (!s.Skip(8))
        return false;
    for (float& f : h.area)
        if (!s.Read(f))
            return false;
    for (float& f : h.view)
        if (!s.Read(f))
            return false;
    if (!s.Read(h.background) || !s.Skip(256 - 52))
        return false;
    return s.ReadText(unused, 500) && s.ReadText(unused, 500) && s.ReadText(unused, 500) && s.Skip(16);
}


// The id lets dimension styles, linetypes, layers and text styles be found later by the number
// that entity records use; the mark goes with it so that this number survives.
void MarkTmv5Record(const VzEngineCalls& e, void* record, uint16_t id) {
    e.propPutInt(record, VZ_PROP_TREC_ID, id);
    e.propPutInt(record, VZ_PROP_TREC_INT4, kTmv5KeepIdMark);
}

// The drawing's record of the table with the file record's name, else the one `add` makes of the name;
// marked with the file record's id. Null when there is neither.
template <typename Add>
void* FindOrAddTmv5Record(const Tmv5LoadState& st, int table, const std::string& name, uint16_t id, Add add) {
    const VzEngineCalls& e = *st.engine;
    const std::u16string wide = TmvText(name);
    // The name is tried first, so a record that the new drawing already has is reused instead of
    // added twice. If two file records lead to the same engine record, the later id replaces the
    // earlier one.
    void* record = e.drwGetObjectByName(st.drawing, table, wide.c_str());
    if (!record)
        record = add(wide.c_str());
    if (record)
        MarkTmv5Record(e, record, id);
    return record;
}

// Creates the paper layouts and ties the file's model record to the drawing's existing model
// block. It also collects the highest layout id in blockIdOffset, from which the blocks are
// numbered later.
bool ReadTmv5Layouts(Tmv5LoadState& st, CTmvStream& s, const Tmv5Header& h) {
    const VzEngineCalls& e = *st.engine;
    bool modelSeen = false;
    const bool read = ReadTmv5Table(s, [&](unsigned i, const Tmv5TableHead& head) {
        uint16_t id = 0, width = 0, height = 0;
        std::string name;
        int16_t code = 0;
        uint8_t orientation = 0;
        if (!s.Read(id) || !s.ReadText(name, 120) || !s.Read(code) || !s.Read(orientation) || !s.Read(width) ||
            !s.Read(height) || !s.Skip(1))
            return false;
        void* block = nullptr;
        // Only the very first record can be the model, and only with paper code 0; a later record
        // with code 0 becomes a paper layout.
        if (i == 0 && code == 0) {
            block = st.model;
            if (block) {
                // The base point is the middle of the header's area: corners at 10 and 30 give 20.
                // The first term is widened to double so that the sum is not rounded to float.
                e.propPutFloat(block, VZ_PROP_BLOCK_XBASE, (double{h.area[0]} + h.area[2]) / 2);
                e.propPutFloat(block, VZ_PROP_BLOCK_YBASE, (double{h.area[1]} + h.area[3]) / 2);
            }
            modelSeen = true;
        } else {
            block = e.drwAddBlockPaper(st.drawing, TmvText(name).c_str(), Tmv5PaperSize(code), orientation == 1 ? 0 : 1,
                                       width, height);
        }
        if (block)
            e.propPutInt(block, VZ_PROP_TREC_ID, id);
        // Taken even when the engine made no block, so that the id of a failed layout is not
        // reused for a block either.
        st.blockIdOffset = std::max<int>(st.blockIdOffset, id);
        if (i == head.current)
            st.currentLayout = block;
        if (block)
            e.blockSetViewRect(block, 0, 0, 0, 0);
        return true;
    });
    if (!read)
        return false;
    // Without a model record the model still needs an id that no layout has, so it gets the next
    // one: if the highest layout id is 3, the model gets 4 and the blocks start above 104.
    if (!modelSeen) {
        ++st.blockIdOffset;
        if (st.model)
            e.propPutInt(st.model, VZ_PROP_TREC_ID, st.blockIdOffset);
    }
    return true;
}

// Layers other than "0" are added without a search by name. Each gets its file id, colours, weight
// and an order number that entities outside blocks later use for sorting.
bool ReadTmv5Layers(Tmv5LoadState& st, CTmvStream& s) {
    const VzEngineCalls& e = *st.engine;
    return ReadTmv5Table(s, [&](unsigned i, const Tmv5TableHead& head) {
        uint16_t id = 0, flags = 0;
        std::string name;
        uint32_t color = 0, fill = 0;
        float weight = 0;
        if (!s.Read(id) || !s.ReadText(name, 120) || !s.Read(color) || !s.Read(fill) || !s.Read(weight) ||
            !s.Read(flags) || !s.Skip(2))
            return false;
        void* layer = name == "0" ? e.drwGetObjectByName(st.drawing, kTmvEngineLayers, u"0")
                                  : e.drwAddLayer(st.drawing, TmvText(name).c_str(), u"Foreground", nullptr, -3);
        // The record has been consumed, so the table can go on without this layer.
        if (!layer)
            return true;
        MarkTmv5Record(e, layer, id);
        if (flags & 0x08)
            e.propPutBool(layer, VZ_PROP_LAYER_LOCKED, 1);
        if (flags & 0x10)
            e.propPutBool(layer, VZ_PROP_LAYER_PRINT, 1);
        e.propPutBool(layer, VZ_PROP_LAYER_VISIBLE, (flags & 0x20) != 0);
        e.propPutInt(layer, VZ_PROP_LAYER_COLORT, static_cast<int>(color));
        e.propPutInt(layer, VZ_PROP_LAYER_FCOLORT, static_cast<int>(fill));
        // Counts down through the table: with 5 layers, index 0 gets 5 and index 4 gets 1.
        e.propPutInt(layer, VZ_PROP_TREC_ORDER, head.count - static_cast<int>(i));
        e.propPutInt(layer, VZ_PROP_LAYER_LWIDTH, Tmv5LineWeight(weight));
        if (i == head.current)
            st.currentLayer = layer;
        return true;
    });
}

// Builds the definition as a comma-separated list of the lengths of the kind 1 elements and gives
// it to a found or newly added linetype.
bool ReadTmv5Linetypes(Tmv5LoadState& st, CTmvStream& s) {
    const VzEngineCalls& e = *st.engine;
    constexpr size_t kMaxDefinition = 511;
    return ReadTmv5Table(s, [&](unsigned i, const Tmv5TableHead& head) {
        uint16_t id = 0;
        std::string name;
        uint8_t count = 0;
        if (!s.Read(id) || !s.ReadText(name, 120) || !s.Skip(1) || !s.Read(count))
            return false;
        std::u16string definition;
        for (unsigned k = 0; k < count; ++k) {
            uint8_t kind = 0;
            float length = 0;
            if (!s.Read(kind) || !s.Read(length) || !s.Skip(16))
                return false;
            // The check comes after the element's bytes are read, so other kinds are left out of
            // the definition without disturbing the position in the stream.
            if (kind != 1)
                continue;
            const std::u16string item = FormatDecimal(length, 5, true);
            // Counts the comma as well: at 505 units a 5-unit item gives 511 and is added, a
            // 6-unit item gives 512 and is not.
            const size_t grown = definition.size() + (definition.empty() ? 0 : 1) + item.size();
            if (grown > kMaxDefinition)
                continue;  // a length that no longer fits is left out
            if (!definition.empty())
                definition += u',';
            definition += item;
        }
        void* lt = FindOrAddTmv5Record(st, kTmvEngineLinetypes, name, id, [&](const char16_t* wide) {
            return e.drwAddLinetype(st.drawing, wide, u"");
        });
        if (!lt)
            return true;
        // An empty list does not wipe the definition of a linetype that was already in the
        // drawing, and linetypes the engine reports as special keep theirs.
        if (!definition.empty() && !e.propGetBool(lt, VZ_PROP_LTYPE_SPECIAL))
            e.propPutStr(lt, VZ_PROP_LTYPE_DEFTEXT, definition.c_str());
        if (i == head.current)
            st.currentLinetype = lt;
        return true;
    });
}

// Its records vary in length: after the name comes a byte m, followed by m groups of 6 bytes.
bool SkipTmv5Table4(CTmvStream& s) {
    std::string name;
    return ReadTmv5Table(s, [&](unsigned, const Tmv5TableHead&) {
        uint8_t m = 0;
        return s.Skip(2) && s.ReadText(name, 120) && s.Skip(2) && s.Read(m) && s.Skip(size_t{m} * 6);
    });
}

// Must run before the dimension styles, which find their text style in st.textStyles by file id.
bool ReadTmv5TextStyles(Tmv5LoadState& st, CTmvStream& s) {
    const VzEngineCalls& e = *st.engine;
    return ReadTmv5Table(s, [&](unsigned i, const Tmv5TableHead& head) {
        uint16_t id = 0;
        std::string name, font;
        float widthFactor = 1;
        if (!s.Read(id) || !s.ReadText(name, 120) || !s.ReadText(font, 255) || !s.Skip(4) || !s.Read(widthFactor) ||
            !s.Skip(4 + 1))
            return false;
        void* style = FindOrAddTmv5Record(st, kTmvEngineTextStyles, name, id, [&](const char16_t* wide) {
            return e.drwAddTextStyle(st.drawing, wide, nullptr, 0);
        });
        if (!style)
            return true;
        // emplace keeps the first style when a file id is repeated.
        st.textStyles.emplace(id, style);
        e.propPutStr(style, VZ_PROP_TSTYLE_FONT, GetFileTitle(TmvText(font), false).c_str());
        if (e.propGetBool(style, VZ_PROP_TSTYLE_WINFONT))
            e.propPutBool(style, VZ_PROP_TSTYLE_SOLID, 1);
        e.propPutFloat(style, VZ_PROP_TSTYLE_WSCALE, widthFactor);
        if (i == head.current)
            st.currentTextStyle = style;
        return true;
    });
}

// Nothing is kept, but each pattern line has to be walked, as its length depends on its dash
// count: 3 dashes make 40 + 1 + 24 = 65 bytes.
bool SkipTmv5HatchPatterns(CTmvStream& s) {
    std::string name;
    return ReadTmv5Table(s, [&](unsigned, const Tmv5TableHead&) {
        uint8_t lines = 0;
        if (!s.Skip(2) || !s.ReadText(name, 120) || !s.Skip(1) || !s.Read(lines))
            return false;
        for (unsigned k = 0; k < lines; ++k) {
            uint8_t dashes = 0;
            // More than 6 dashes is treated as a damaged file and ends the load.
            if (!s.Skip(5 * 8) || !s.Read(dashes) || dashes > 6 || !s.Skip(size_t{dashes} * 8))
                return false;
        }
        return true;
    });
}

// Translates the file's arrow kind into the engine's number. Kinds 2 and 4 share one arrow, and
// kinds without an entry, such as 3 or 5, give 0.
int Tmv5Arrow(uint8_t kind) {
    switch (kind) {
    case 0: return 19;
    case 1: return 6;
    case 2: case 4: return 1;
    case 6: return 5;
    case 7: return 12;
    case 8: return 3;
    default: return 0;
    }
}

// The file's single arrow kind and single precision are each written to two engine properties. The
// table's current entry is not used here.
bool ReadTmv5DimStyles(Tmv5LoadState& st, CTmvStream& s) {
    const VzEngineCalls& e = *st.engine;
    return ReadTmv5Table(s, [&](unsigned, const Tmv5TableHead&) {
        uint16_t id = 0, styleId = 0;
        std::string name, prefix;
        uint8_t arrow = 0, precision = 0, centreMode = 0;
        float arrowSize = 0, extOffset = 0, extExtension = 0, textHeight = 0, textOffset = 0, scale = 0,
              centreSize = 0, roundOff = 0;
        uint32_t a = 0, b = 0, c = 0;
        if (!s.Read(id) || !s.ReadText(name, 120) || !s.Skip(2) || !s.Read(arrow) || !s.Read(arrowSize) ||
            !s.Skip(4) || !s.Read(extOffset) || !s.Read(extExtension) || !s.ReadText(prefix, 120) ||
            !s.Read(styleId) || !s.Skip(1) || !s.Read(textHeight) || !s.Read(precision) || !s.Read(textOffset) ||
            !s.Read(scale) || !s.Skip(8) || !s.Read(a) || !s.Read(b) || !s.Read(c) || !s.Read(centreMode) ||
            !s.Read(centreSize) || !s.Read(roundOff))
            return false;
        void* dim = FindOrAddTmv5Record(st, kTmvEngineDimStyles, name, id,
                                        [&](const char16_t* wide) { return e.drwAddDimStyle(st.drawing, wide); });
        if (!dim)
            return true;
        e.propPutInt(dim, VZ_PROP_DIMSTYLE_ARROW1, Tmv5Arrow(arrow));
        e.propPutInt(dim, VZ_PROP_DIMSTYLE_ARROW2, Tmv5Arrow(arrow));
        e.propPutFloat(dim, VZ_PROP_DIMSTYLE_ARRSIZE, arrowSize);
        e.propPutFloat(dim, VZ_PROP_DIMSTYLE_EXTOFF, extOffset);
        e.propPutFloat(dim, VZ_PROP_DIMSTYLE_EXTEXT, extExtension);
        e.propPutFloat(dim, VZ_PROP_DIMSTYLE_TH, textHeight);
        e.propPutFloat(dim, VZ_PROP_DIMSTYLE_TOFF, textOffset);
        e.propPutFloat(dim, VZ_PROP_DIMSTYLE_SCALE, scale);
        e.propPutInt(dim, VZ_PROP_DIMSTYLE_LUPREC, precision);
        e.propPutInt(dim, VZ_PROP_DIMSTYLE_AUPREC, precision);
        e.propPutInt(dim, VZ_PROP_DIMSTYLE_SETTING_A, static_cast<int>(a));
        e.propPutInt(dim, VZ_PROP_DIMSTYLE_SETTING_B, static_cast<int>(b));
        e.propPutInt(dim, VZ_PROP_DIMSTYLE_SETTING_C, static_cast<int>(c));
        e.propPutFloat(dim, VZ_PROP_DIMSTYLE_ROUND, roundOff);
        // The mode is folded into the sign of one number: with a size of 2.5, mode 0 gives 0, mode
        // 1 gives 2.5 and other modes give -2.5.
        e.propPutFloat(dim, VZ_PROP_DIMSTYLE_CMARK, centreMode == 0 ? 0.0 : centreMode == 1 ? centreSize : -centreSize);
        e.propPutStr(dim, VZ_PROP_DIMSTYLE_PREFIX, TmvText(prefix).c_str());
        // An unknown text style id leaves the dimension style with the text style it already had.
        const auto style = st.textStyles.find(styleId);
        if (style != st.textStyles.end())
            e.propPutHandle(dim, VZ_PROP_DIMSTYLE_TSTYLE, style->second);
        return true;
    });
}

// Tables 8 to 11 and the settings record, read in step.
bool SkipTmv5OtherTables(CTmvStream& s) {
    std::string text;
    // Each table's records: bytes before the name, the name, bytes after it.
    auto skipTable = [&](size_t before, size_t after) {
        return ReadTmv5Table(s, [&](unsigned, const Tmv5TableHead&) {
            return s.Skip(before) && s.ReadText(text, 120) && s.Skip(after);
        });
    };
    // The four tables differ only in the bytes around the name, for example 2 before and 20 after
    // it in the first. Their order is that of the stream.
    if (!skipTable(2, 2 + 12 + 6) || !skipTable(2, 1) || !skipTable(0, 16 + 12) || !skipTable(4, 2 + 16))
        return false;
    uint32_t items = 0;
    // The settings record ends with a counted list; the count has to pass the check at 6 bytes an
    // item before the loop starts.
    if (!s.Skip(2) || !s.ReadText(text, 64) || !s.ReadText(text, 240) || !s.Skip(24 + 2 + 2 + 4 + 1) ||
        !s.Read(items) || !s.Fits(items, 6))
        return false;
    for (uint32_t i = 0; i < items; ++i)
        if (!s.ReadText(text, 16) || !s.Skip(4))
            return false;
    return true;
}

// Creates the blocks empty and records which entity ids belong to them. The entities arrive later
// and find their block through st.members.
bool ReadTmv5Blocks(Tmv5LoadState& st, CTmvStream& s) {
    const VzEngineCalls& e = *st.engine;
    return ReadTmv5Table(s, [&](unsigned, const Tmv5TableHead&) {
        uint16_t id = 0;
        double baseX = 0, baseY = 0;
        std::string name;
        uint32_t count = 0;
        // The count is checked at 4 bytes an id before the vector is sized from it.
        if (!s.Read(id) || !s.Read(baseX) || !s.Read(baseY) || !s.ReadText(name, 120) || !s.Skip(1) ||
            !s.Read(count) || !s.Fits(count, 4))
            return false;
        std::vector<uint32_t> ids(count);
        if (!s.ReadBytes(ids.data(), size_t{count} * 4))
            return false;
        void* block = e.drwAddBlock(st.drawing, TmvText(name).c_str(), baseX, baseY);
        // Its ids are not entered as members, so entities listed by this block alone are read
        // later but not created.
        if (!block)
            return true;
        // The offset keeps block ids clear of the layouts' ids; BlockRef adds the same offset when
        // it looks a block up.
        e.propPutInt(block, VZ_PROP_TREC_ID, st.blockIdOffset + id);
        e.blockSetViewRect(block, 0, 0, 0, 0);
        // The member lists are kept here, looked up by entity id as the entities come: the first block that
        // lists an id owns it, at the id's first position in that block's list.
        for (uint32_t k = 0; k < count; ++k)
            st.members.emplace(ids[k], Tmv5Member{block, static_cast<int>(k)});
        return true;
    });
}

// Runs after the entities have been read, when their sort numbers are set. Ordinary blocks are
// sorted in the first pass, the model and the layouts in the second.
void SortTmv5Blocks(const VzEngineCalls& e, void* drawing) {
    for (int pass = 0; pass < 2; ++pass)
        for (void* b = e.drwGetFirstObject(drawing, kTmvEngineBlocks); b; b = e.drwGetNextObject(drawing, b)) {
            const bool ordinary = e.propGetBool(b, VZ_PROP_BLOCK_ISBLOCK);
            const bool space = e.propGetBool(b, VZ_PROP_BLOCK_ISMODEL) || e.propGetBool(b, VZ_PROP_BLOCK_ISLAYOUT);
            if (pass == 0 ? ordinary : space)
                e.blockSortEnts(b, 0, nullptr);
        }
}

}  // namespace

// Codes within the listed ranges pass unchanged, 0 becomes 100 and 255 becomes 0. Codes in the
// gaps or outside, such as 8, 28, 40 or a negative one, become 1.
int Tmv5PaperSize(int16_t code) {
    if (code == 0)
        return 100;
    if (code == 255)
        return 0;
    if ((code >= 2 && code <= 7) || (code >= 11 && code <= 17) || (code >= 21 && code <= 27) ||
        (code >= 31 && code <= 39))
        return code;
    return 1;
}

// Resets the drawing, then reads the stream strictly from front to back. A false result leaves the
// drawing with whatever was created up to that point, and without the closing settings.
bool LoadTmv5Drawing(const VzEngineCalls& engine, void* drawing, CTmvStream& stream, std::u16string_view fileName,
                     TmvProgressProc progress) {
    const VzEngineCalls& e = engine;
    e.drwNew(drawing, u"", nullptr);
    // A string view need not end with a terminator, which the engine call expects, so the name is
    // copied first.
    const std::u16string name(fileName);
    e.propPutStr(drawing, VZ_PROP_DRW_FILENAME, name.c_str());
    Tmv5LoadState st;
    st.engine = &engine;
    st.drawing = drawing;
    st.version = stream.version;
    // Taken right after the reset, before any layout or block is added, so that the first block is
    // the model.
    st.model = e.drwGetFirstObject(drawing, kTmvEngineBlocks);
    Tmv5Header header;
    // The calls stand in the order of the tables in the stream, and the first failure stops the
    // chain. Skipped tables belong in it too, since they move the stream on.
    if (!ReadTmv5Header(stream, header) || !ReadTmv5Layouts(st, stream, header) || !ReadTmv5Layers(st, stream) ||
        !ReadTmv5Linetypes(st, stream) || !SkipTmv5Table4(stream) || !ReadTmv5TextStyles(st, stream) ||
        !SkipTmv5HatchPatterns(stream) || !ReadTmv5DimStyles(st, stream) || !SkipTmv5OtherTables(stream))
        return false;
    // Placed between the layouts and the blocks: the highest layout id must be final, and both the
    // blocks and the references to them need the same offset. A highest id of 3 gives 103.
    st.blockIdOffset += 100;
    if (!ReadTmv5Blocks(st, stream))
        return false;
    // The result is not used. The call passes the mark that MarkTmv5Record set, once the tables
    // are complete and before entities look records up by their file ids.
    e.drwGetObjectByID(drawing, -1, kTmv5KeepIdMark);
    if (!ReadTmv5Entities(st, stream, progress))
        return false;
    SortTmv5Blocks(e, drawing);
    e.drwClearXData(drawing, kTmvEngineBlocks);
    e.drwClearXData(drawing, kTmvEngineLayers);
    if (st.model)
        e.blockSetViewRect2(st.model, header.view[0], header.view[1], header.view[2], header.view[3]);
    // Background 0 selects light foreground and cursor colours on black. Other values select a
    // white background with black foreground; the file's colour itself is not carried over.
    if (header.background == 0) {
        e.propPutInt(drawing, VZ_PROP_DRW_COLORCURSORM, 0xFFFFFF);
        e.propPutInt(drawing, VZ_PROP_DRW_COLORFOREM, 0xFFFFFF);
        e.propPutInt(drawing, VZ_PROP_DRW_COLORBACKM, 0);
    } else {
        e.propPutInt(drawing, VZ_PROP_DRW_COLORCURSORP, 0x1482B4);
        e.propPutInt(drawing, VZ_PROP_DRW_COLORCURSORM, 0x1482B4);
        e.propPutInt(drawing, VZ_PROP_DRW_COLORFOREM, 0);
        e.propPutInt(drawing, VZ_PROP_DRW_COLORBACKM, 0xFFFFFF);
    }
    e.propPutStr(drawing, VZ_PROP_DRW_DESCR, u"Imported from Tolmar ver.5.2 drawing");
    // Reading the entities changed the drawing's linetype and layer with each record, so the
    // file's current ones can only be set now. An entry that was not found or created is left
    // alone.
    if (st.currentLinetype)
        e.propPutHandle(drawing, VZ_PROP_DRW_LINETYPE, st.currentLinetype);
    if (st.currentLayer)
        e.propPutHandle(drawing, VZ_PROP_DRW_LAYER, st.currentLayer);
    if (st.currentTextStyle)
        e.propPutHandle(drawing, VZ_PROP_DRW_TEXTSTYLE, st.currentTextStyle);
    if (st.currentLayout)
        e.propPutHandle(drawing, VZ_PROP_DRW_LAYOUT, st.currentLayout);
    return true;
}
