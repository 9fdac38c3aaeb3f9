#pragma once

// Image files read back by Pillow, a reader independent of the engine: the format, the pixel mode, the
// size, the resolution, the box of the pixels that differ from the top-left one, and the grey levels of
// chosen pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/command_output.h"
#include "support/scratch_path.h"

struct PilImage {
    std::string format, mode;
    int width = 0, height = 0;
    double dpiX = 0, dpiY = 0;
    // The box of the pixels that differ from the top-left one (right and bottom exclusive).
    bool anyDrawn = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::vector<int> grey;  // 0..255 at each point asked for, in order
};

inline PilImage ReadWithPil(const std::filesystem::path& file, const std::vector<std::pair<int, int>>& points = {}) {
    const std::string script =
        "import sys\n"
        "from PIL import Image, ImageChops\n"
        "im = Image.open(sys.argv[1])\n"
        "dpi = im.info.get('dpi', (0, 0))\n"
        "rgb = im.convert('RGB')\n"
        "box = ImageChops.difference(rgb, Image.new('RGB', rgb.size, rgb.getpixel((0, 0)))).getbbox()\n"
        "grey = im.convert('L')\n"
        "pts = [int(v) for v in sys.argv[2:]]\n"
        "values = [grey.getpixel((pts[i], pts[i + 1])) for i in range(0, len(pts), 2)]\n"
        "print(im.format, im.mode, im.size[0], im.size[1], round(float(dpi[0]), 2), round(float(dpi[1]), 2),\n"
        "      ' '.join(map(str, box)) if box else 'none none none none', ' '.join(map(str, values)))\n";
    const std::filesystem::path py = ScratchPath("read_with_pil.py");
    std::ofstream(py) << script;
    std::string command = "/usr/bin/python3 '" + py.string() + "' '" + file.string() + "'";
    for (const auto& [x, y] : points)
        command += " " + std::to_string(x) + " " + std::to_string(y);
    int status = -1;
    const std::string out = CommandOutput(command + " 2>&1", &status);
    std::filesystem::remove(py);
    EXPECT_EQ(status, 0) << out;
    PilImage r;
    std::istringstream in(out);
    in >> r.format >> r.mode >> r.width >> r.height >> r.dpiX >> r.dpiY;
    std::string first, top, right, bottom;
    in >> first >> top >> right >> bottom;
    if (first != "none" && !first.empty()) {
        r.anyDrawn = true;
        r.left = std::stoi(first);
        r.top = std::stoi(top);
        r.right = std::stoi(right);
        r.bottom = std::stoi(bottom);
    }
    for (int v = 0; in >> v;)
        r.grey.push_back(v);
    return r;
}
