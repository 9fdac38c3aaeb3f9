#pragma once

// The import plug-ins as a host sees them: files opened through the engine (vzDrwLoad), which finds the
// plug-ins beside itself, and the drawing read back entity by entity through the engine's exports.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/host/host_fixture.h"

namespace vector_test {

namespace fs = std::filesystem;

inline std::u16string U16(const fs::path& p) {
    std::u16string out;
    for (char c : p.string())
        out += static_cast<char16_t>(static_cast<unsigned char>(c));  // the test folders are ASCII
    return out;
}

// One entity of the drawing as the exports give it. `points` holds a point's position, a line's two ends,
// a polyline's vertices, a circle's centre or a text's insertion point.
struct EngineEntity {
    int type = 0;
    int color = 0;
    int colorIndex = 0;
    int fit = -1;
    bool closed = false;
    std::vector<std::pair<double, double>> vertices;
    double radius = 0.0;
    std::u16string text;
    double height = 0.0;
    double rotation = 0.0;  // radians, as the engine keeps it
    double widthFactor = 0.0;
    double textWidth = 0.0;  // along the baseline, as the engine lays the text out
};

class VectorPluginsTest : public HostTest {
protected:
    fs::path Write(const char* name, const std::string& bytes) {
        const fs::path path = TempDir() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Opens the file through the engine: true when it was read.
    bool Load(const fs::path& file) { return vzDrwLoad(drawing, U16(file).c_str(), nullptr) == 1; }

    std::vector<EngineEntity> Entities(HANDLE block = nullptr) {
        if (!block)
            block = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        std::vector<EngineEntity> out;
        for (HANDLE e = vzBlockGetFirstEnt(block); e; e = vzBlockGetNextEnt(block, e)) {
            EngineEntity x;
            x.type = vzPropGetInt(e, VZ_PROP_ENT_TYPE);
            x.color = vzPropGetInt(e, VZ_PROP_ENT_COLORT);
            x.colorIndex = vzPropGetInt(e, VZ_PROP_ENT_COLORI);
            auto at = [&](int px, int py) { x.vertices.emplace_back(vzPropGetFloat(e, px), vzPropGetFloat(e, py)); };
            switch (x.type) {
                case VZ_ENT_POINT: at(VZ_PROP_POINT_POSX, VZ_PROP_POINT_POSY); break;
                case VZ_ENT_LINE:
                    at(VZ_PROP_LINE_XSTA, VZ_PROP_LINE_YSTA);
                    at(VZ_PROP_LINE_XEND, VZ_PROP_LINE_YEND);
                    break;
                case VZ_ENT_POLYLINE:
                    x.fit = vzPropGetInt(e, VZ_PROP_PLINE_FIT);
                    x.closed = vzPropGetBool(e, VZ_PROP_PLINE_CLOSED);
                    for (HANDLE v = vzPlineGetFirstVer(e); v; v = vzPlineGetNextVer(e, v))
                        x.vertices.emplace_back(vzPropGetFloat(v, VZ_PROP_VER_X), vzPropGetFloat(v, VZ_PROP_VER_Y));
                    break;
                case VZ_ENT_CIRCLE:
                    at(VZ_PROP_CIRCLE_XCEN, VZ_PROP_CIRCLE_YCEN);
                    x.radius = vzPropGetFloat(e, VZ_PROP_CIRCLE_RADIUS);
                    break;
                case VZ_ENT_TEXT:
                    at(VZ_PROP_TEXT_POSX, VZ_PROP_TEXT_POSY);
                    x.text = Text(vzPropGetStr(e, VZ_PROP_TEXT_TEXT));
                    x.height = vzPropGetFloat(e, VZ_PROP_TEXT_HEIGHT);
                    x.rotation = vzPropGetFloat(e, VZ_PROP_TEXT_ROTATION);
                    x.widthFactor = vzPropGetFloat(e, VZ_PROP_TEXT_W);
                    x.textWidth = vzPropGetFloat(e, VZ_PROP_TEXT_WIDTH);
                    break;
                default: break;
            }
            out.push_back(std::move(x));
        }
        return out;
    }
};

}  // namespace vector_test
