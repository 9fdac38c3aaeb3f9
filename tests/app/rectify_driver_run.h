#pragma once

// The rectification program without a window, run as a child process on a photo and a calibration text.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QString>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "test_paths.h"

namespace rectify_driver_run {

struct DriverRun {
    int status = -1;  // -1: it did not end of itself in time
    bool crashed = false;  // it was ended by a signal
    QString out, err;
};

// How the driver's process is limited.
struct DriverLimits {
    long fileSizeLimit = -1;  // when not negative, the largest file the driver may write
    bool killedAtLimit = false;  // a write past it ends the process at once (else it fails, as on a full disk)
    long long user = -1;         // when not negative, the user it runs as (the tests running as the superuser)
};

// Runs the driver on photo and the calibration file into outFolder under the limits; status -1 when it did
// not end of itself in time.
inline DriverRun RunDriverLimited(const QString& photo, const QString& calibrationFile, const QString& outFolder,
                                  const DriverLimits& limits, int timeoutMs = 120000) {
    DriverRun r;
    QProcess p;
    p.setChildProcessModifier([limits] {
        if (limits.fileSizeLimit >= 0) {
            // Past the limit a write fails, or the process ends there, without a core file.
            std::signal(SIGXFSZ, limits.killedAtLimit ? SIG_DFL : SIG_IGN);
            rlimit none{0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(limits.fileSizeLimit);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (limits.user >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(limits.user)) != 0 ||
                                 ::setuid(uid_t(limits.user)) != 0))
            ::_exit(120);
    });
    p.start(QString::fromUtf8(kVzTestRectifyDriver), {photo, calibrationFile, outFolder});
    if (!p.waitForFinished(timeoutMs))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Runs the driver on photo and the calibration file into outFolder. fileSizeLimit, when not negative, is
// the largest file the driver may write, as on a disk that is full: a write beyond it fails.
inline DriverRun RunDriverOn(const QString& photo, const QString& calibrationFile, const QString& outFolder,
                             long fileSizeLimit = -1, int timeoutMs = 120000) {
    return RunDriverLimited(photo, calibrationFile, outFolder, DriverLimits{fileSizeLimit}, timeoutMs);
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

// Runs the driver in the folder `workDir` with the arguments as bytes, exactly as given (a name that is not
// UTF-8 reaches it as it stands, which a QProcess argument cannot do). Its outputs go through files of that
// folder, read back and removed.
inline DriverRun RunDriverWithBytes(const std::string& workDir, const std::vector<std::string>& args,
                                    int timeoutMs = 120000) {
    DriverRun r;
    const std::string program = kVzTestRectifyDriver;
    const std::string outFile = workDir + "/.driver-out", errFile = workDir + "/.driver-err";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return r;
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::chdir(workDir.c_str()) != 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; (ended = ::waitpid(pid, &status, WNOHANG)) == 0 && waited < timeoutMs; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    } else if (ended == pid && WIFEXITED(status)) {
        r.status = WEXITSTATUS(status);
    }
    const auto take = [](const std::string& name) {
        QFile f(QFile::decodeName(QByteArray::fromStdString(name)));
        const QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        f.remove();
        return text;
    };
    r.out = take(outFile);
    r.err = take(errFile);
    return r;
}

}  // namespace rectify_driver_run
