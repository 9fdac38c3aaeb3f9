#pragma once

// The file list of the toolkit's file dialogs as a French user reads it: column titles, kinds, sizes and
// dates in French, each column as wide as its texts. Shared by the engine's file dialogs and the program's
// own (which compiles this one source into itself, as it reaches nothing else of the engine but its
// exports).

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;
class QFileSystemModel;

// A file's size: octets, then Ko, Mo, Go, To of 1024, with one decimal below ten ("7.4 Ko", "12 Ko"); the
// toolkit's own says KiB and MiB.
QString FrenchFileSizeText(qint64 bytes);

// Shows the dialog's list in detail with the French texts, in a dialog with room for its columns.
void ShowFrenchFileList(QFileDialog& dialog);

// The lines a user reads in the dialog's list as it stands: the column titles, then each entry's cells
// separated by '|'; a cell whose text does not fit its column ends with "…". Empty without a list.
QStringList FileListLines(const QFileDialog& dialog);

// The reading of the folder of a file dialog (the toolkit's own), watched from before the folder is set. The toolkit reads the folder
// in a thread of its own and hands its entries to the list in batches as they come, a batch a second at
// most: a list that has not grown for a while may still be short of entries on a busy machine. The list is
// whole once that thread has said the folder is read, which it says once, through the event loop: the watch
// is made before the dialog is given its folder (and before the events are run).
class FileListReading {
public:
    explicit FileListReading(QFileDialog& dialog);
    ~FileListReading();
    FileListReading(const FileListReading&) = delete;
    FileListReading& operator=(const FileListReading&) = delete;

    // Runs the event loop until the dialog's folder is read and its list laid out, or `seconds` passed (a
    // limit only a hang reaches); whether it was read.
    bool Wait(int seconds = 120);

private:
    QFileDialog& dialog_;
    QFileSystemModel* files_;
    std::shared_ptr<QStringList> read_;  // the folders the reading thread said it read
    QMetaObject::Connection heard_;
};
