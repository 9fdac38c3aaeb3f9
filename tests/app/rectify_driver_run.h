#pragma once

// The rectification program without a window, run as a child process on a photo and a calibration text.

#include <sys/resource.h>

#include <QFile>
#include <QProcess>
#include <QString>

#include <csignal>

#include "test_paths.h"

namespace rectify_driver_run {

struct DriverRun {
    int status = -1;  // -1: it did not end in time
    QString out, err;
};

// Runs the driver on photo and the calibration file into outFolder. fileSizeLimit, when not negative, is
// the largest file the driver may write, as on a disk that is full: a write beyond it fails.
inline DriverRun RunDriverOn(const QString& photo, const QString& calibrationFile, const QString& outFolder,
                             long fileSizeLimit = -1, int timeoutMs = 120000) {
    DriverRun r;
    QProcess p;
    if (fileSizeLimit >= 0)
        p.setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    p.start(QString::fromUtf8(kVzTestRectifyDriver), {photo, calibrationFile, outFolder});
    if (!p.waitForFinished(timeoutMs))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Writes the calibration text into calibrationFile, then runs the driver on photo into outFolder.
inline DriverRun RunDriver(const QString& photo, const QString& calibration, const QString& calibrationFile,
                           const QString& outFolder, long fileSizeLimit = -1) {
    QFile f(calibrationFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(calibration.toUtf8()) < 0)
        return DriverRun();
    f.close();
    return RunDriverOn(photo, calibrationFile, outFolder, fileSizeLimit);
}

}  // namespace rectify_driver_run
