#pragma once

// The rectification program without a window, run as a child process on a photo and a calibration text.

#include <QFile>
#include <QProcess>
#include <QString>

#include "test_paths.h"

namespace rectify_driver_run {

struct DriverRun {
    int status = -1;  // -1: it did not end within two minutes
    QString out, err;
};

// Writes the calibration text into calibrationFile, then runs the driver on photo into outFolder.
inline DriverRun RunDriver(const QString& photo, const QString& calibration, const QString& calibrationFile,
                           const QString& outFolder) {
    DriverRun r;
    QFile f(calibrationFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(calibration.toUtf8()) < 0)
        return r;
    f.close();
    QProcess p;
    p.start(QString::fromUtf8(kVzTestRectifyDriver), {photo, calibrationFile, outFolder});
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace rectify_driver_run
