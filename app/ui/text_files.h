#pragma once

// The program's small text files as Windows programs of the product wrote them: lines ended by CR LF in the
// Windows-1252 code page. Written whole through a temporary file, so a failed write leaves the former file
// as it was.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text of a file's bytes: a byte-order mark selects UTF-8 or UTF-16; otherwise UTF-8 when the bytes
// are valid UTF-8, else Windows-1252 (the five bytes the code page leaves undefined keep their Latin-1
// value).
QString DecodeTexte(const QByteArray& bytes);
// Windows-1252 bytes as text.
QString DepuisWindows1252(const QByteArray& bytes);
// The lines joined, each followed by CR LF; a text split at CR LF, CR or LF (a final line break makes no
// empty last line).
QString TexteLignes(const QStringList& lines);
QStringList LignesTexte(const QString& text);
// Largest text file read.
inline constexpr qint64 kTailleMaxTexte = 16 * 1024 * 1024;

// The lines of a text file as DecodeTexte reads it. False when the file cannot be read, is not a regular
// file or holds more than kTailleMaxTexte bytes (lines left empty).
bool ChargeLignes(const QString& fileName, QStringList& lines);

// The text in Windows-1252; a character the code page lacks becomes '?'.
QByteArray EncodeAnsi(const QString& text);
// Writes the lines, each followed by CR LF, in Windows-1252. False when the file could not be written (the
// former one is then kept).
bool SauveLignesAnsi(const QString& fileName, const QStringList& lines);
