#pragma once

// The user's documents folder (MesDoc), where the program keeps its settings files, set for a test as the
// program's start sets it (without one the program would write them to the current folder), and put back
// as it was afterwards.

#include <QDir>
#include <QString>

#include "ui/startup.h"

class DocumentsFolderScope {
public:
    explicit DocumentsFolderScope(const QString& folder) : previous_(MesDoc) {
        QDir().mkpath(folder);
        MesDoc = folder;
    }
    ~DocumentsFolderScope() { MesDoc = previous_; }
    DocumentsFolderScope(const DocumentsFolderScope&) = delete;
    DocumentsFolderScope& operator=(const DocumentsFolderScope&) = delete;

private:
    QString previous_;
};
