#pragma once

// The program's open-file and save-file dialogs: Qt's own file dialog (the same on every desktop and under xvfb), fed
// with the program's filter texts "Description|*.a;*.b|Description 2|*.c". Tests answer it through a
// replaceable handler, as they answer the message boxes; with no handler under the offscreen platform
// nobody can answer, so the dialog is not shown and counts as cancelled.

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

// What the program asks of an open-file dialog.
struct OpenFileRequest {
    QString title;
    QString filter;       // "Description|patterns|..." with patterns separated by ';'
    int filterIndex = 1;  // the filter selected first, from 1
    QString folder;       // the folder shown first; empty: the dialog's own choice
};

// The filter text as Qt's name filters "Description (*.a *.b)", one per description/patterns pair; a pair
// without patterns is left out, a description left empty is replaced by its patterns.
QStringList OpenFileNameFilters(const QString& filter);

// A file dialog set up for the request (title, filters, first filter, folder), not shown yet.
void SetUpOpenFileDialog(QFileDialog& dialog, const OpenFileRequest& request);

// Answers an open-file request: the chosen path, empty when cancelled.
using OpenFileHandler = std::function<QString(const OpenFileRequest& request)>;

// Installs handler (the standard dialog when empty) and returns the one it replaces.
OpenFileHandler SetOpenFileHandler(OpenFileHandler handler);

// Asks for an existing file: the installed handler's answer, or the standard dialog's. Empty when the
// user cancels or the program has no QApplication.
QString QrnOpenFile(QWidget* parent, const OpenFileRequest& request);

// What the program asks of a save-file dialog. Qt's dialog asks before replacing an existing file.
struct SaveFileRequest {
    QString title;
    QString filter;       // as for OpenFileRequest
    int filterIndex = 1;  // the filter selected first, from 1
    QString folder;       // the folder shown first; empty: the dialog's own choice
    QString fileName;     // the name proposed first; empty: none
    QString defaultSuffix;  // added to a name typed without extension; empty: none (the name stays as typed)
};

// Answers a save-file request: the chosen path, empty when cancelled.
using SaveFileHandler = std::function<QString(const SaveFileRequest& request)>;

// Installs handler (the standard dialog when empty) and returns the one it replaces.
SaveFileHandler SetSaveFileHandler(SaveFileHandler handler);

// Asks for the name of a file to write: the installed handler's answer, or the standard dialog's. Empty
// when the user cancels or the program has no QApplication.
QString QrnSaveFile(QWidget* parent, const SaveFileRequest& request);
