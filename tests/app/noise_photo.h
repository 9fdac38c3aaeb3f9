#pragma once

// A photo whose every pixel has its own colour, from a fixed sequence started at `seed`, in the given format:
// any pixel read from a wrong place shows in a picture made from it.

#include <QImage>

#include <cstdint>

inline QImage NoisePhoto(int w, int h, QImage::Format format, uint32_t seed) {
    QImage img(w, h, QImage::Format_RGB32);
    uint32_t v = seed;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            v = v * 1664525u + 1013904223u;
            img.setPixel(c, r, qRgb((v >> 24) & 255, (v >> 14) & 255, (v >> 4) & 255));
        }
    return img.convertToFormat(format);
}
