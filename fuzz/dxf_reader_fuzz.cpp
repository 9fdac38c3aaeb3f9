// Fuzz target of the DXF reader: the input is the bytes of a DXF file. Whatever they hold, the reader must
// not crash, hang or read past them; every record it builds, accepted file or not, must be whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dxf_entities.h"
#include "dxf_reader.h"

namespace {

// Touches every record and every link, so that a dangling pointer or a record left half built shows.
size_t WalkRecords(CDxfReader& reader) {
    size_t sum = 0;
    for (const auto& ltype : reader.m_ltypes) {
        sum += ltype->Name().size() + static_cast<size_t>(ltype->Count());
        for (const CDxfLtypeElement& e : ltype->m_elements)
            if (e.m_style)
                sum += e.m_style->Name().size();
        std::u16string pattern;
        ltype->PatternText(pattern);
        if (pattern.size() > CDxfLtype::kMaxPatternText)
            std::abort();
        sum += pattern.size();
    }
    for (const auto& layer : reader.m_layers) {
        sum += layer->Name().size();
        if (layer->m_ltype)
            sum += layer->m_ltype->Name().size();
        if (layer->m_color < 1 || layer->m_color > 255)
            std::abort();
    }
    for (const auto& style : reader.m_styles)
        sum += style->Name().size() + style->m_font.size();
    for (const auto& block : reader.m_blocks) {
        sum += block->Name().size();
        for (const auto& entity : block->m_entities) {
            if (entity->m_owner != block.get())
                std::abort();
            if (entity->m_layer)
                sum += entity->m_layer->Name().size();
            if (entity->m_ltype)
                sum += entity->m_ltype->Name().size();
            if (entity->m_kind == kDxfInsert) {
                const auto& insert = static_cast<const CDxfEntInsert&>(*entity);
                if (insert.m_block)
                    sum += insert.m_block->Name().size();
                sum += insert.m_attribs.size();
            } else if (entity->m_kind == kDxfDimension) {
                const auto& dim = static_cast<const CDxfEntDim&>(*entity);
                if (dim.m_block)
                    sum += dim.m_block->Name().size();
            }
        }
    }
    if (reader.m_curPolyline)
        sum += reader.m_curPolyline->m_vertices.size();
    if (reader.m_curInsert)
        sum += reader.m_curInsert->m_attribs.size();
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDxfReader reader;
    reader.LoadBytes(std::string(reinterpret_cast<const char*>(data), size));
    volatile size_t sink = WalkRecords(reader);
    (void)sink;
    // A second load on the same reader starts anew.
    reader.LoadBytes("0\nEOF\n");
    if (reader.m_layers.size() != 1 || reader.m_decoder.version != 0)
        std::abort();
    return 0;
}
