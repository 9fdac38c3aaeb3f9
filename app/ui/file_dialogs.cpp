#include "ui/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>

#include <cstdio>

namespace {

OpenFileHandler& InstalledHandler() {
    static OpenFileHandler handler;
    return handler;
}

SaveFileHandler& InstalledSaveHandler() {
    static SaveFileHandler handler;
    return handler;
}

// Under the offscreen platform (tests, servers) nobody sees a window, so nobody can answer one.
bool NobodyCanAnswer() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

QStringList OpenFileNameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (patterns.isEmpty())
            continue;
        patterns.replace(u';', u' ');
        // Qt reads the patterns from the last parentheses and, with its details hidden, shows the rest.
        filters << (description.isEmpty() ? patterns : description) + QStringLiteral(" (") + patterns +
                       QLatin1Char(')');
    }
    return filters;
}

void SetUpOpenFileDialog(QFileDialog& dialog, const OpenFileRequest& request) {
    dialog.setWindowTitle(request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = OpenFileNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
    }
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
}

OpenFileHandler SetOpenFileHandler(OpenFileHandler handler) {
    OpenFileHandler previous = InstalledHandler();
    InstalledHandler() = std::move(handler);
    return previous;
}

// Whether a standard dialog can be shown at all; says why not on the error output.
bool DialogPossible(const QString& title) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    if (NobodyCanAnswer()) {
        std::fprintf(stderr, "Zorvix: the file dialog \"%s\" cannot wait for a user under the %s platform; "
                             "answered as cancelled\n",
                     qPrintable(title), qPrintable(QGuiApplication::platformName()));
        return false;
    }
    return true;
}

QString QrnOpenFile(QWidget* parent, const OpenFileRequest& request) {
    if (const OpenFileHandler& handler = InstalledHandler())
        return handler(request);
    if (!DialogPossible(request.title))
        return {};
    QFileDialog dialog(parent);
    SetUpOpenFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

SaveFileHandler SetSaveFileHandler(SaveFileHandler handler) {
    SaveFileHandler previous = InstalledSaveHandler();
    InstalledSaveHandler() = std::move(handler);
    return previous;
}

QString QrnSaveFile(QWidget* parent, const SaveFileRequest& request) {
    if (const SaveFileHandler& handler = InstalledSaveHandler())
        return handler(request);
    if (!DialogPossible(request.title))
        return {};
    QFileDialog dialog(parent);
    dialog.setWindowTitle(request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = OpenFileNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
    }
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}
