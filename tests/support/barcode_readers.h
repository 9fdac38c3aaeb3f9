#pragma once

// Barcode polygons painted into a picture, and the picture read back by independent barcode readers (zbar's
// zbarimg and the zxing-cpp python binding), for the tests of the barcode encoder and entity.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/qy_list.h"

struct BarcodePicture {
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> pixels;  // 255 white, 0 black; row 0 at the top
    bool Dark(int x, int y) const { return pixels[static_cast<size_t>(y) * columns + x] == 0; }
};

// Paints the even-odd fill of every polygon of the list, the drawing box (x1, y1) - (x2, y2) mapped onto
// the picture at `scale` pixels per unit with a white margin of `margin` pixels (y upwards). A pixel is dark
// when its centre lies inside.
inline BarcodePicture PaintBarcodePolygons(const CQyList& list, const CGeLine& box, double scale, int margin) {
    BarcodePicture pic;
    pic.columns = static_cast<int>(std::ceil((box.x2 - box.x1) * scale)) + 2 * margin;
    pic.rows = static_cast<int>(std::ceil((box.y2 - box.y1) * scale)) + 2 * margin;
    pic.pixels.assign(static_cast<size_t>(pic.columns) * pic.rows, 255);
    struct Edge { double x0, y0, x1, y1; };
    std::vector<Edge> edges;
    for (CQyObject* item = list.GetFirst(); item; item = list.GetNext(item)) {
        if (item->tag != kPolygonItemTag)
            continue;
        const auto* p = static_cast<const CItemPline*>(item);
        std::vector<CGePoint> pts;
        for (const CGeVertex* v = p->First(); v; v = v->Next())
            pts.push_back({(v->x - box.x1) * scale + margin, (box.y2 - v->y) * scale + margin});
        for (size_t i = 0; i < pts.size(); ++i) {
            const CGePoint& a = pts[i];
            const CGePoint& b = pts[(i + 1) % pts.size()];
            edges.push_back({a.x, a.y, b.x, b.y});
        }
    }
    std::vector<double> crossings;
    for (int y = 0; y < pic.rows; ++y) {
        const double cy = y + 0.5;
        crossings.clear();
        for (const Edge& e : edges) {
            if ((e.y0 <= cy) != (e.y1 <= cy))
                crossings.push_back(e.x0 + (cy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[k] - 0.5)));
            const int to = std::min(pic.columns - 1, static_cast<int>(std::floor(crossings[k + 1] - 0.5)));
            for (int x = from; x <= to; ++x)
                pic.pixels[static_cast<size_t>(y) * pic.columns + x] = 0;
        }
    }
    return pic;
}

inline bool WriteBarcodePgm(const std::string& path, const BarcodePicture& pic) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << pic.columns << " " << pic.rows << "\n255\n";
    out.write(reinterpret_cast<const char*>(pic.pixels.data()), static_cast<std::streamsize>(pic.pixels.size()));
    return static_cast<bool>(out);
}

inline std::string RunBarcodeCommand(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Whether zbarimg and the zxing-cpp binding of the system python are at hand.
inline bool HaveBarcodeReaders() {
    return RunBarcodeCommand("command -v zbarimg >/dev/null && /usr/bin/python3 -c 'import zxingcpp, cv2; print(1)' "
                             "2>/dev/null") == "1\n";
}

// What each reader found in each picture: the decoded bytes as hexadecimal text ("-" when nothing was read).
struct BarcodeReadings {
    std::vector<std::string> zbar;
    std::vector<std::string> zxing;
};

inline std::string HexOfText(const std::string& utf8) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : utf8) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex.empty() ? "-" : hex;
}

// Reads every picture with both readers, in one python run.
inline BarcodeReadings ReadBarcodePictures(const std::vector<std::string>& paths, const std::string& scriptPath) {
    std::ofstream script(scriptPath);
    script << "import sys, subprocess, cv2, zxingcpp\n"
              "for f in sys.argv[1:]:\n"
              "    r = subprocess.run(['zbarimg', '--raw', '-q', '-Sbinary', f], capture_output=True)\n"
              "    z = r.stdout\n"
              "    if z.endswith(b'\\n'): z = z[:-1]\n"
              "    img = cv2.imread(f, cv2.IMREAD_GRAYSCALE)\n"
              "    res = zxingcpp.read_barcodes(img)\n"
              "    x = res[0].text.encode('utf-8') if res else b''\n"
              "    print((z.hex() or '-') + ' ' + (x.hex() or '-'))\n";
    script.close();
    std::string command = "/usr/bin/python3 " + scriptPath;
    for (const std::string& p : paths)
        command += " '" + p + "'";
    const std::string out = RunBarcodeCommand(command);
    BarcodeReadings readings;
    size_t start = 0;
    while (start < out.size()) {
        const size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t space = line.find(' ');
        readings.zbar.push_back(line.substr(0, space));
        readings.zxing.push_back(space == std::string::npos ? "-" : line.substr(space + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return readings;
}
