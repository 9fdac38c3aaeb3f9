#pragma once

// Whole-file reading and writing of the program's small tab-separated text tables (the parameter tables
// and their prototypes). Files made on Windows read the same as the program's own: a UTF-8 or UTF-16
// byte-order mark chooses that encoding, text that is valid UTF-8 reads as UTF-8, anything else as
// Windows-1252; a CR before LF is dropped. Writes are UTF-8 with CR LF line ends, into a temporary file
// beside the target that replaces it only once complete, so a failed write leaves the old file as it was.

#include <QString>
#include <QStringList>

// The largest table file read; a larger one is refused rather than loaded into memory.
inline constexpr qint64 kTailleMaxTable = 16 * 1024 * 1024;


// The lines of a text file (without their ends; a last line without an end counts, a final line end adds
// no empty line). False when the file cannot be read or exceeds kTailleMaxTable; Lines is then empty.
bool LitLignesTable(const QString& fileName, QStringList& Lines);

// Writes the lines, each followed by CR LF, replacing the file atomically. False when the file could not
// be written (the previous file, if any, is intact).
bool EcritLignesTable(const QString& fileName, const QStringList& Lines);
