#pragma once

// Paths of an exact length in characters, for the tests of paths longer than the engine's image record
// keeps.

#include <QDir>
#include <QString>

namespace long_paths {

// base + '/' + folders + '/' + name, `length` characters in all; the folders are made. Empty when base and
// name leave no room for a folder.
inline QString PathOfLength(const QString& base, int length, const QString& name) {
    int left = length - static_cast<int>(base.size()) - 2 - static_cast<int>(name.size());
    if (left < 1)
        return QString();
    QString folders;
    while (left > 201) {
        folders += QString(199, u'd') + u'/';
        left -= 200;
    }
    folders += QString(left, u'e');
    const QString folder = base + u'/' + folders;
    if (!QDir().mkpath(folder))
        return QString();
    return folder + u'/' + name;
}

}  // namespace long_paths
