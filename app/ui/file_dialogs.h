#pragma once

// The program's open-file and save-file dialogs: Qt's own file dialog (the same on every desktop and under xvfb), fed
// with the program's filter texts "Description|*.a;*.b|Description 2|*.c". Tests answer it through a
// replaceable handler, as they answer the message boxes; with no handler under the offscreen platform
// nobody can answer, so the dialog is not shown and counts as cancelled.

#include <QString>
#include <QStringList>

#include <functional>

class QColor;
class QFileDialog;
class QWidget;

// What the program asks of an open-file dialog.
struct OpenFileRequest {
    QString title;
    QString filter;       // "Description|patterns|..." with patterns separated by ';'
    int filterIndex = 1;  // the filter selected first, from 1
    QString folder;       // the folder shown first; empty: the dialog's own choice
};

// True (and said on the error output) when no modal dialog can be shown: no QApplication, or a platform
// where nobody sees windows (offscreen, minimal). Such a dialog counts as cancelled.
bool CannotAsk(const QString& title);

// Colours as the engine and the program's files keep them (0x00BBGGRR) and as Qt shows them.
QColor CouleurQt(int bgr);
int CouleurBgr(const QColor& colour);
// The standard colour dialog opened on bgr: the colour chosen (0x00BBGGRR), -1 when the user cancels or
// nobody can answer (CannotAsk).
int ChoisitCouleur(QWidget* parent, int bgr);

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

// What the program asks of a save-file dialog: the request of an open dialog with the name proposed.
struct SaveFileRequest {
    QString title;
    QString filter;       // as OpenFileRequest::filter
    int filterIndex = 1;  // the filter selected first, from 1
    QString fileName;     // the name proposed (a full path: its folder is shown first); may be empty
    bool confirmOverwrite = false;  // the dialog itself asks before an existing file is chosen
};

// What the user chose in a save-file dialog: the name (empty when cancelled) and the filter selected
// when the dialog closed, from 1 (the request's filterIndex when the dialog has no filters).
struct SaveFileAnswer {
    QString fileName;
    int filterIndex = 1;
};

// A file dialog set up for the save request (title, filters, first filter, proposed name), not shown yet.
// It asks about replacing an existing file only when the request says so (else the program asks itself).
void SetUpSaveFileDialog(QFileDialog& dialog, const SaveFileRequest& request);

using SaveFileHandler = std::function<SaveFileAnswer(const SaveFileRequest& request)>;

// Installs handler (the standard dialog when empty) and returns the one it replaces.
SaveFileHandler SetSaveFileHandler(SaveFileHandler handler);

// Asks for the name of a file to write: the installed handler's answer, or the standard dialog's.
// An empty name when the user cancels or the program has no QApplication.
SaveFileAnswer QrnSaveFile(QWidget* parent, const SaveFileRequest& request);

// The standard save dialog itself, shown for the request and waited for (whoever can see it): the name
// accepted and the type the dialog showed then; an empty name when it was cancelled.
SaveFileAnswer QrnSaveFileDialog(QWidget* parent, const SaveFileRequest& request);

// The extension of the filter's type filterIndex (from 1; the first type when out of range): its first
// pattern's, in lower case (".bmp" for "*.BMP"); empty when that pattern is no plain "*.ext".
QString ExtensionDuType(const QString& filter, int filterIndex);

// The name the user typed with the extension of the chosen type added when it has none: the first pattern
// of the filter's type filterIndex (from 1; the first type when out of range), in lower case ("*.BMP"
// gives "photo.bmp"; trailing dots go). A name with an extension, or an empty one, is returned as it is.
QString AvecExtensionDuType(const QString& name, const QString& filter, int filterIndex);

// The type of the filter (from 1) whose patterns take the name's extension, compared without case; 1 when
// none does.
int TypeDuNom(const QString& name, const QString& filter);
