#pragma once

// Writes 5.x Tolmar drawings (.tmv, versions 531 to 537) field by field for the tests: the drawing header,
// the twelve tables, the settings record and the entity section with every record kind.

#include <cstdint>
#include <string>
#include <vector>

#include "tmv_test_writer.h"

namespace tmv_test {

struct Layout5 {
    uint16_t id = 1;
    std::string name = "Model";
    int16_t paper = 0;
    uint8_t orientation = 0;
    uint16_t width = 0, height = 0;
};
struct Layer5 {
    uint16_t id = 1;
    std::string name = "0";
    uint32_t color = 0xFFFFFF, fill = 0;
    float lineWeight = 0.25f;
    uint16_t flags = 0x30;
};
struct LtElement5 {
    uint8_t kind = 1;
    float length = 0;
};
struct Linetype5 {
    uint16_t id = 1;
    std::string name;
    std::vector<LtElement5> elements;
};
struct TextStyle5 {
    uint16_t id = 1;
    std::string name, font;
    float widthFactor = 1.0f;
};
struct DimStyle5 {
    uint16_t id = 1;
    std::string name, prefix;
    uint8_t arrow = 0, precision = 2, centreMode = 0;
    uint16_t textStyleId = 0;
    float arrowSize = 2.5f, centreSize = 0.1f;
};
struct Block5 {
    uint16_t id = 1;
    std::string name;
    double baseX = 0, baseY = 0;
    std::vector<uint32_t> members;
};

// The header of an entity record.
struct Ent5 {
    uint32_t id = 0, key = 0, flags = 0;
    uint16_t ownerId = 0, layerId = 1, linetypeId = 0;
    uint32_t color = 0xFF, fillColor = 0xFF00;
    float lineWeight = 0.35f;
};

// Each returns the type code and the record.
std::string Point5(int v, const Ent5& h, double x, double y);
std::string Line5(int v, const Ent5& h, double x1, double y1, double x2, double y2, uint8_t a0 = 255,
                  uint8_t a1 = 255);
// Vertex values: kind 4 bytes, kind 7 one radius, kinds 8 and 9 one double per vertex.
std::string Polyline5(int v, const Ent5& h, uint8_t kind, const std::vector<std::pair<double, double>>& pts,
                      const std::vector<double>& values = {});
std::string Circle5(int v, const Ent5& h, double x, double y, double r);
std::string Arc5(int v, const Ent5& h, uint8_t kind, double x, double y, double r1, double r2, float start, float sweep,
                 float rotation = 0);
std::string Text5(int v, const Ent5& h, const std::u16string& text, uint16_t styleId = 0, uint8_t textFlags = 0);
std::string BlockRef5(int v, const Ent5& h, uint16_t blockId, double x, double y, float sx, float sy);
std::string Skipped31(int v, const Ent5& h);
std::string Rect5(int v, const Ent5& h, double x, double y, float w, float hgt, float radius);
std::string Skipped35(int v, const Ent5& h, bool withText);
std::string Xref5(int v, const Ent5& h, const std::string& file);

struct Drawing5 {
    int version = 537;
    float area[4] = {0, 0, 200, 100};
    float view[4] = {-10, -5, 210, 105};
    uint32_t background = 0;
    std::vector<Layout5> layouts{Layout5{}};
    uint16_t currentLayout = 0;
    std::vector<Layer5> layers{Layer5{}};
    uint16_t currentLayer = 0;
    std::vector<Linetype5> linetypes;
    std::vector<TextStyle5> textStyles;
    std::vector<DimStyle5> dimStyles;
    uint8_t hatchDashes = 2;  // dashes of the one hatch pattern line
    std::vector<Block5> blocks;
    std::vector<std::string> entities;
};

std::string WriteDrawing5(const Drawing5& d);

}  // namespace tmv_test
