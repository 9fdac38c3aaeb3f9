#pragma once

// What the program's window benchmarks share: the offscreen application with the program's own start-up
// done once per process, and a 24-megapixel JPEG photo made once per run in the temporary folder.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdlib>

#include "ui/startup.h"

namespace zorvix_bench {

inline void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "zorvix_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the benchmark program
    DemarrageProgramme();
}

// A 6000 × 4000 photo: gradients, a grid of coloured blocks and fine lines, so that the JPEG holds about
// what a real facade photo holds per pixel (quality 90).
inline QString MakePhoto24() {
    static const QString file = [] {
        const QString path = QDir::temp().filePath(QStringLiteral("zorvix_bench_photo_24mp.jpg"));
        QImage img(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb((x * 255) / 6000, (y * 255) / 4000, ((x / 37) ^ (y / 53)) & 0xFF);
        }
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 2));
        for (int i = 0; i < 6000; i += 150)
            p.drawLine(i, 0, 6000 - i, 4000);
        p.end();
        img.save(path, "JPG", 90);
        return path;
    }();
    return file;
}

}  // namespace zorvix_bench
