#pragma once

// The program's small text files as Windows programs of the product wrote them: lines ended by CR LF in the
// Windows-1252 code page. Written whole through a temporary file, so a failed write leaves the former file
// as it was.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text in Windows-1252; a character the code page lacks becomes '?'.
QByteArray EncodeAnsi(const QString& text);
// Writes the lines, each followed by CR LF, in Windows-1252. False when the file could not be written (the
// former one is then kept).
bool SauveLignesAnsi(const QString& fileName, const QStringList& lines);
