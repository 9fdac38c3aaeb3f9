// The 6.x tables into the engine drawing: linetypes, layers, text styles and blocks. Every record keeps its
// Tolmar id (blocks the id plus 100), by which the entities find them again. The standard records are
// matched onto the records the emptied engine drawing already holds.

#include <cmath>

#include "api/vizenta_ids.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"
#include "tmv_drawing.h"
#include "tmv_import.h"

namespace {

using namespace vzapi;

// Longest linetype definition text the engine is handed.
constexpr size_t kMaxLinetypeDefinition = 1023;

std::u16string TmvLengthText(double value) { return FormatDecimal(value, 5, true); }

// The UTF-16 text of a text element (at most 15 units, up to its first zero).
std::u16string TmvElementText(const TmvLinetypeElement& e) {
    std::u16string text;
    for (size_t i = 0; i + 1 < sizeof e.textOrShape; i += 2) {
        // Low byte first: 0x41 0x00 is "A".
        const char16_t c = static_cast<char16_t>(e.textOrShape[i] | (e.textOrShape[i + 1] << 8));
        if (!c)
            break;
        text += c;
    }
    return text;
}

}  // namespace

// Every element adds its length and a comma, and one that carries a shape or text adds a bracket
// after it; the comma left at the end is removed last. Elements 0.5 and -0.25 thus give
// "0.5,-0.25".
std::u16string TmvLinetypeDefinition(const CLinetype& linetype) {
    std::u16string text;
    for (const TmvLinetypeElement& e : linetype.elements) {
        std::u16string item = TmvLengthText(e.length) + u",";
        // The first two bytes are either a shape number or the first character of a text, so both
        // being zero marks an element with a length alone.
        if (e.textOrShape[0] || e.textOrShape[1]) {
            if (e.flags & 4) {
                // Bytes 0x84 0x00 make shape 132, and the shape file loses its extension, so
                // ltypeshp.shx is written as ltypeshp.
                const unsigned shape = e.textOrShape[0] | (e.textOrShape[1] << 8);
                std::u16string file = TmvText(e.shapeFile);
                const size_t dot = file.rfind(u'.');
                if (dot != std::u16string::npos)
                    file.erase(dot);
                item += u"[" + FormatDecimal(shape, 0, false) + u"," + file;
            } else {
                // No element layout carries the text style of a text element: its name stays empty.
                item += u"[\"" + TmvElementText(e) + u"\",";
            }
            // A scale of zero is written as 1.0; a negative one or a NaN fails both tests and
            // leaves the part out.
            if (e.scale > 0.0 || e.scale == 0.0)
                item += u",S=" + TmvLengthText(e.scale == 0.0 ? 1.0 : e.scale);
            const struct {
                const char16_t* key;
                double value;
            } kParts[3] = {{u",R=", e.rotation}, {u",X=", e.x}, {u",Y=", e.y}};
            // Zero rotation and offsets are left out, and each part brings its own leading comma.
            for (const auto& part : kParts)
                if (part.value != 0.0)
                    item += part.key + TmvLengthText(part.value);
            item += u"],";
        }
        // A definition the engine would not take whole is cut after its last whole element.
        if (text.size() + item.size() > kMaxLinetypeDefinition + 1)
            break;
        text += item;
    }
    // Each item ends in a comma, which is why the check above lets the text reach 1024 units:
    // without the last comma 1023 remain.
    if (!text.empty() && text.back() == u',')
        text.pop_back();
    return text;
}

// Has to run before AddTmvLayers, which looks its linetypes up in `made`.
void AddTmvLinetypes(const VzEngineCalls& engine, void* drawing, const CTmvDrawing& tmv, TmvEngineRecords& made) {
    for (const auto& rec : tmv.linetypes.records) {
        void* lt = nullptr;
        if (rec->kind >= CLinetype::kByLayer && rec->kind <= CLinetype::kContinuous) {
            // The kind serves as the index, so the enumerators have to match the order of these
            // names.
            static constexpr const char16_t* kNames[4] = {nullptr, u"ByLayer", u"ByBlock", u"Continuous"};
            lt = engine.drwGetObjectByName(drawing, kTmvEngineLinetypes, kNames[rec->kind]);
            if (!lt)
                continue;
        } else {
            lt = engine.drwAddLinetype(drawing, TmvText(rec->name).c_str(), u"");
            if (!lt)
                continue;
            engine.propPutFloat(lt, VZ_PROP_LTYPE_SCALE, rec->patternScale);
            engine.propPutStr(lt, VZ_PROP_TREC_DESCR, TmvText(rec->description).c_str());
        }
        engine.propPutInt(lt, VZ_PROP_TREC_ID, static_cast<int>(rec->id));
        made.linetypes.emplace(rec->id, lt);
        const std::u16string definition = TmvLinetypeDefinition(*rec);
        // A linetype without elements gives an empty text and keeps the definition it already has.
        if (definition.size() > 1)
            engine.propPutStr(lt, VZ_PROP_LTYPE_DEFTEXT, definition.c_str());
    }
}

void AddTmvLayers(const VzEngineCalls& engine, void* drawing, const CTmvDrawing& tmv, TmvEngineRecords& made) {
    for (const auto& rec : tmv.layers.records) {
        // A standard record takes over the engine's own layer "0" instead of adding one. The
        // properties below are put on both alike, replacing what the layer was created with.
        void* layer = (rec->flags & CLayer::kStandard)
                          ? engine.drwGetObjectByName(drawing, kTmvEngineLayers, u"0")
                          : engine.drwAddLayer(drawing, TmvText(rec->name).c_str(), u"Foreground", nullptr, -3);
        if (!layer)
            continue;
        engine.propPutInt(layer, VZ_PROP_TREC_ID, static_cast<int>(rec->id));
        made.layers.emplace(rec->id, layer);
        engine.propPutStr(layer, VZ_PROP_LAYER_COLOR, IntToText(rec->color).c_str());
        // A linetype id with no engine record falls back to the drawing's continuous linetype.
        void* lt = TmvEngineRecords::Find(made.linetypes, rec->linetypeId);
        if (!lt)
            lt = engine.propGetHandle(drawing, VZ_PROP_DRW_LTYPE_CONTINUOUS);
        engine.propPutHandle(layer, VZ_PROP_LAYER_LINETYPE, lt);
        engine.propPutInt(layer, VZ_PROP_LAYER_LWIDTH, rec->lineWeight);
        // The bit of value 8 hides the layer, so its test is reversed: flags 6 mean locked,
        // printed and visible.
        engine.propPutBool(layer, VZ_PROP_LAYER_LOCKED, (rec->flags & 2) != 0);
        engine.propPutBool(layer, VZ_PROP_LAYER_VISIBLE, (rec->flags & 8) == 0);
        engine.propPutBool(layer, VZ_PROP_LAYER_PRINT, (rec->flags & 4) != 0);
    }
}

void AddTmvTextStyles(const VzEngineCalls& engine, void* drawing, const CTmvDrawing& tmv,
                      TmvEngineRecords& made) {
    for (const auto& rec : tmv.textStyles.records) {
        const std::u16string font = TmvText(rec->font);
        void* style = (rec->flags & CTextStyle::kStandard)
                          ? engine.drwGetObjectByName(drawing, kTmvEngineTextStyles, u"Standard")
                          : engine.drwAddTextStyle(drawing, TmvText(rec->name).c_str(), u"simplex", 0);
        if (!style)
            continue;
        engine.propPutInt(style, VZ_PROP_TREC_ID, static_cast<int>(rec->id));
        made.textStyles.emplace(rec->id, style);
        engine.propPutBool(style, VZ_PROP_TSTYLE_WINFONT, 1);
        engine.propPutStr(style, VZ_PROP_TSTYLE_FONT, font.c_str());
        engine.propPutBool(style, VZ_PROP_TSTYLE_BACKWARD, (rec->flags & 4) != 0);
        engine.propPutBool(style, VZ_PROP_TSTYLE_UPSIDEDOWN, (rec->flags & 2) != 0);
        // A stored height of zero is replaced by 2.5; any other goes over unchanged.
        engine.propPutFloat(style, VZ_PROP_TSTYLE_HEIGHT, rec->height == 0.0 ? 2.5 : rec->height);
        engine.propPutFloat(style, VZ_PROP_TSTYLE_WSCALE, rec->widthFactor);
        engine.propPutFloat(style, VZ_PROP_TSTYLE_OBLIQUE, rec->oblique);
        engine.propPutBool(style, VZ_PROP_TSTYLE_SOLID, 1);
        engine.propPutStr(style, VZ_PROP_TREC_DESCR, TmvText(rec->font + " + " + rec->secondFont).c_str());
    }
}

// Makes the blocks empty, so that they exist before the first insert is converted;
// ConvertTmvEntities fills them. A kXref block or one without members gets no record in `made`,
// and AddInsert drops its inserts for that reason.
void AddTmvBlocks(const VzEngineCalls& engine, void* drawing, const CTmvDrawing& tmv, TmvEngineRecords& made) {
    for (const auto& rec : tmv.blocks.records) {
        if ((rec->flags & CBlock::kXref) || rec->memberIds.empty())
            continue;
        if (void* block = engine.drwAddBlock(drawing, TmvText(rec->name).c_str(), rec->baseX, rec->baseY)) {
            // A file id of 1 becomes 101, clear of the ids 1 to 10 a new drawing uses itself;
            // `made` stays keyed by the file's id.
            engine.propPutInt(block, VZ_PROP_TREC_ID, static_cast<int>(rec->id + 100));
            made.blocks.emplace(rec->id, block);
        }
    }
}
