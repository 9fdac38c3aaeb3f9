#pragma once

// The file list of the toolkit's file dialogs as a French user reads it: column titles, kinds, sizes and
// dates in French, each column as wide as its texts. Shared by the engine's file dialogs and the program's
// own (which compiles this one source into itself, as it reaches nothing else of the engine but its
// exports).

#include <QString>
#include <QStringList>

class QFileDialog;

// A file's size: octets, then Ko, Mo, Go, To of 1024, with one decimal below ten ("7.4 Ko", "12 Ko"); the
// toolkit's own says KiB and MiB.
QString FrenchFileSizeText(qint64 bytes);

// Shows the dialog's list in detail with the French texts, in a dialog with room for its columns.
void ShowFrenchFileList(QFileDialog& dialog);

// The lines a user reads in the dialog's list as it stands: the column titles, then each entry's cells
// separated by '|'; a cell whose text does not fit its column ends with "…". Empty without a list.
QStringList FileListLines(const QFileDialog& dialog);
