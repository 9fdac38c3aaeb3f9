// Table text files: decoding of files from either platform, atomic writes.

#include "ui/param_files.h"
#include "ui/text_files.h"
#include "base/regular_files.h"



bool LitLignesTable(const QString& fileName, QStringList& Lines) {
    Lines.clear();
    QByteArray bytes;
    if (fileName.isEmpty() || !LitFichierRegulier(fileName, kTailleMaxTable, bytes))
        return false;
    const QString text = DecodeTexte(bytes);
    Lines = text.split(u'\n');
    // Splitting "a\r\nb\r\n" at LF gives "a\r", "b\r" and an empty piece after the final LF, which
    // is dropped here. An empty text therefore returns true with no lines at all, a case
    // ChargeProto has to test for itself.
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
    QByteArray bytes;
    for (const QString& l : Lines) {
        bytes += l.toUtf8();
        bytes += "\r\n";
    }
    return EcritFichierSur(fileName, bytes);
}
