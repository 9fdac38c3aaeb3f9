#pragma once

// Photo tests: the engine loaded by path and started as the program starts it (settings in a fresh
// temporary folder), a fresh drawing per test, test photos written with Qt and tagged with exiftool.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#define VZ_API_CONSTANTS_GLOBAL
#include "api/vizenta_binding.h"
#include "api/vizenta_ids.h"
#include "app_engine.h"
#include "rectify/photo.h"

// The ids in the global namespace, whichever file of a batch included their header first.
using namespace vzapi;

namespace photo_test {

// Runs exiftool with the arguments; its standard output, trimmed. Fails the test when it does not run.
inline QString RunExiftool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/exiftool"), args);
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "exiftool did not finish";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Writes tags into a photo file in place ("-Make=Canon" ...).
inline void WriteTags(const QString& file, QStringList tags) {
    tags << QStringLiteral("-q") << QStringLiteral("-overwrite_original") << file;
    RunExiftool(tags);
}

// One tag's numeric value as exiftool reads it (-n: no print conversion).
inline QString ExifNumber(const QString& file, const QString& tag) {
    return RunExiftool({QStringLiteral("-n"), QStringLiteral("-s3"), QStringLiteral("-") + tag, file});
}

// Several tags' numeric values in one run, in the order asked; "-" for a missing tag.
inline QStringList ExifNumbers(const QString& file, const QStringList& tags) {
    QStringList args{QStringLiteral("-n"), QStringLiteral("-s3"), QStringLiteral("-f")};
    for (const QString& tag : tags)
        args << QStringLiteral("-") + tag;
    args << file;
    QStringList values = RunExiftool(args).split(QLatin1Char('\n'));
    while (values.size() < tags.size())
        values << QString();
    return values;
}

// A plain JPEG photo of w × h pixels (a gradient, no metadata).
inline QString MakeJpeg(const QString& file, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    EXPECT_TRUE(image.save(file, "JPG", 90)) << file.toStdString();
    return file;
}

class PhotoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app_engine::EnsureOffscreenApplication();
        app_engine::StartEngineOnce();
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        drawing = vzCreateDrawing();
        ASSERT_NE(drawing, nullptr);
    }

    void TearDown() override {
        if (drawing)
            vzDeleteDrawing(drawing);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    HANDLE drawing = nullptr;
};

}  // namespace photo_test
