/*
 * Asks the user for a file to open, a file to write or a colour, and reads the
 * "Description|patterns" filter texts these dialogs use. Open and save requests take the same
 * path: an installed handler answers first, then CannotAsk may answer as cancelled, and only then
 * is a QFileDialog set up and run. The handlers are state shared by the whole process, exchanged
 * through the two setters. The functions at the end work on strings alone, so they need no dialog
 * or QApplication.
 */
#include "ui/file_dialogs.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cstdio>

#include "base/tools.h"
#include "platform/file_dialog_filters.h"
#include "platform/french_file_list.h"

namespace {

// Returned by reference so that the setter can assign to it in place. The static is built at the
// first call, and an empty std::function tests false, which leads to the standard dialog.
OpenFileHandler& InstalledHandler() {
    static OpenFileHandler handler;
    return handler;
}

SaveFileHandler& InstalledSaveHandler() {
    static SaveFileHandler handler;
    return handler;
}

// The dialog's own texts in French; the side bar offers the user's home and the folder shown first.
void FrenchTexts(QFileDialog& dialog, bool save, const QString& folder) {
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Dossier :"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Type de fichier :"));
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Enregistrer") : QStringLiteral("Ouvrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    QList<QUrl> places{QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::HomeLocation))};
    if (!folder.isEmpty() && QDir(folder).exists())
        places << QUrl::fromLocalFile(QDir(folder).absolutePath());
    dialog.setSidebarUrls(places);
    // The list in detail with its French titles, kinds, sizes and dates, as the engine's dialogs show it.
    ShowFrenchFileList(dialog);
}

void SetUpFilters(QFileDialog& dialog, const QString& filter, int filterIndex) {
    const QStringList filters = OpenFileNameFilters(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dialog.selectNameFilter(filters[filterIndex - 1]);
    }
}

}  // namespace

bool CannotAsk(const QString& title) {
    // The cast gives null both without an application object and with a plain QCoreApplication,
    // which cannot show widgets.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return true;
    // Under the offscreen platform (tests, servers) nobody sees a window, so nobody can answer one.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        return false;
    std::fprintf(stderr, "Zorvix: the dialog \"%s\" cannot wait for a user under the %s platform; "
                         "answered as cancelled\n",
                 qPrintable(title), qPrintable(platform));
    return true;
}

// Red is in the low byte: 0x0080FF gives red 255, green 128, blue 0. Bits above the 24th are
// ignored.
QColor CouleurQt(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

int CouleurBgr(const QColor& colour) { return colour.red() | colour.green() << 8 | colour.blue() << 16; }

int ChoisitCouleur(QWidget* parent, int bgr) {
    if (CannotAsk(QStringLiteral("Couleur")))
        return -1;
    const QColor chosen = QColorDialog::getColor(CouleurQt(bgr), parent);
    // A cancelled dialog returns an invalid colour. -1 cannot be mistaken for a choice, since
    // CouleurBgr stays within 0 to 0xFFFFFF.
    return chosen.isValid() ? CouleurBgr(chosen) : -1;
}

QStringList OpenFileNameFilters(const QString& filter) { return ToolkitNameFilters(filter); }

void SetUpOpenFileDialog(QFileDialog& dialog, const OpenFileRequest& request) {
    dialog.setWindowTitle(request.title);
    // Comes before the other settings because the side bar and the list changed by FrenchTexts
    // belong to Qt's own dialog, not to a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    SetUpFilters(dialog, request.filter, request.filterIndex);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    FrenchTexts(dialog, false, request.folder);
}

OpenFileHandler SetOpenFileHandler(OpenFileHandler handler) {
    // Copied before the assignment below overwrites it; a caller restores the earlier behaviour by
    // passing this value back.
    OpenFileHandler previous = InstalledHandler();
    InstalledHandler() = std::move(handler);
    return previous;
}

QString QrnOpenFile(QWidget* parent, const OpenFileRequest& request) {
    // Tested before CannotAsk, so a handler still answers under the offscreen platform.
    if (const OpenFileHandler& handler = InstalledHandler())
        return handler(request);
    if (CannotAsk(request.title))
        return {};
    QFileDialog dialog(parent);
    SetUpOpenFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void SetUpSaveFileDialog(QFileDialog& dialog, const SaveFileRequest& request) {
    dialog.setWindowTitle(request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The option is a negative: confirmOverwrite false turns it on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    SetUpFilters(dialog, request.filter, request.filterIndex);
    QString folder;
    if (!request.fileName.isEmpty()) {
        const QFileInfo info(request.fileName);
        if (info.dir().exists()) {
            folder = info.absolutePath();
            dialog.setDirectory(folder);
        }
        // Only the name is passed, so it is still proposed when its folder no longer exists; the
        // dialog then keeps its own folder.
        dialog.selectFile(info.fileName());
    }
    FrenchTexts(dialog, true, folder);
}

SaveFileHandler SetSaveFileHandler(SaveFileHandler handler) {
    SaveFileHandler previous = InstalledSaveHandler();
    InstalledSaveHandler() = std::move(handler);
    return previous;
}

SaveFileAnswer QrnSaveFile(QWidget* parent, const SaveFileRequest& request) {
    if (const SaveFileHandler& handler = InstalledSaveHandler())
        return handler(request);
    if (CannotAsk(request.title))
        return {QString(), request.filterIndex};
    return QrnSaveFileDialog(parent, request);
}

// Consults neither the handler nor CannotAsk: a direct call opens the dialog and blocks until it
// closes.
SaveFileAnswer QrnSaveFileDialog(QWidget* parent, const SaveFileRequest& request) {
    SaveFileAnswer answer;
    // Set first, so a cancelled dialog, or one with no chosen filter, hands back the requested
    // type.
    answer.filterIndex = request.filterIndex;
    QFileDialog dialog(parent);
    SetUpSaveFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    answer.fileName = dialog.selectedFiles().front();
    // The type shown when the user accepted, however the toolkit names it.
    if (const int chosen = ChosenNameFilter(dialog); chosen >= 0)
        answer.filterIndex = chosen + 1;
    return answer;
}

QString ExtensionDuType(const QString& filter, int filterIndex) {
    const QStringList parts = filter.split(u'|');
    // With "A|*.a|B|*.b" (4 parts), type 2 passes as 4 <= 4 and gives pair 1, whose patterns are
    // parts[3]; type 3 needs 6 parts and falls back to pair 0. Widening before doubling avoids int
    // overflow.
    const qsizetype pair = filterIndex >= 1 && 2 * qsizetype(filterIndex) <= parts.size() ? filterIndex - 1 : 0;
    // value() gives an empty string past the end, so a filter without patterns yields no
    // extension.
    const QString pattern = parts.value(2 * pair + 1).section(u';', 0, 0).trimmed();
    // Only a plain "*.ext" gives an extension ("*.*" or "*" give none).
    if (!pattern.startsWith(QLatin1String("*.")) || pattern.size() < 3 || pattern.indexOf(u'*', 1) >= 0)
        return {};
    return pattern.mid(1).toLower();
}

QString AvecExtensionDuType(const QString& name, const QString& filter, int filterIndex) {
    // The suffix is what follows the last dot: "plan.v2" counts as having one, "photo." does not.
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    const QString ext = ExtensionDuType(filter, filterIndex);
    if (ext.isEmpty())
        return name;
    QString base = name;
    while (base.endsWith(u'.'))
        base.chop(1);
    return base + ext;
}

int TypeDuNom(const QString& name, const QString& filter) {
    const QString ext = QFileInfo(name).suffix();
    if (ext.isEmpty())
        return 1;
    const QStringList parts = filter.split(u'|');
    // Patterns sit at odd positions: for "photo.BMP" in "JPEG|*.jpg|BMP|*.bmp" the match at i = 3
    // returns 3 / 2 + 1 = 2. The first matching type wins, and "*.*" matches no ordinary extension
    // here.
    for (qsizetype i = 1; i < parts.size(); i += 2)
        for (const QString& pattern : parts[i].split(u';'))
            if (pattern.trimmed().compare(QStringLiteral("*.") + ext, Qt::CaseInsensitive) == 0)
                return int(i / 2) + 1;
    return 1;
}
