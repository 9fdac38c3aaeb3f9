// Table text files: decoding of files from either platform, atomic writes.

#include "ui/param_files.h"
#include "ui/text_files.h"

#include <QFile>
#include <QSaveFile>


bool LitLignesTable(const QString& fileName, QStringList& Lines) {
    Lines.clear();
    QFile f(fileName);
    if (fileName.isEmpty() || !f.open(QIODevice::ReadOnly) || f.size() > kTailleMaxTable)
        return false;
    const QByteArray bytes = f.read(kTailleMaxTable + 1);
    if (bytes.size() > kTailleMaxTable)
        return false;
    const QString text = DecodeTexte(bytes);
    Lines = text.split(u'\n');
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
    for (QString& l : Lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return true;
}

bool EcritLignesTable(const QString& fileName, const QStringList& Lines) {
    if (fileName.isEmpty())
        return false;
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& l : Lines) {
        bytes += l.toUtf8();
        bytes += "\r\n";
    }
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
