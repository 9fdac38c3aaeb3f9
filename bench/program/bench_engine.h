#pragma once

// The engine library beside the benchmark program, loaded and started once for all the program's
// benchmarks; false when it could not be.

#include <QByteArray>
#include <QFile>
#include <QString>

#include "api/vizenta.h"
#include "cadlink/vizenta_load.h"

namespace zorvix_bench {

inline bool StartEngine() {
    static const bool started = [] {
        QString dir = QStringLiteral(".");
        if (QFile::exists(QStringLiteral("/proc/self/exe")))
            dir = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).section(u'/', 0, -2);
        const QByteArray lib = QFile::encodeName(dir + QStringLiteral("/libVizenta64.so"));
        return LoadEngineLibraryFrom(lib.constData()) && vzInitialize();
    }();
    return started;
}

}  // namespace zorvix_bench
