/*
 * Puts French texts into the toolkit's file dialog and reads its list back as lines of text.
 * FrenchFileList sits between the dialog's file model and its view and replaces what is displayed,
 * while ShowFrenchFileList installs it and sets the column widths. FileListReading records the
 * folders the model reports as loaded, so that Wait can tell when the list is complete; it must be
 * made before the dialog gets its folder. FileListLines reads the list as it stands and does no
 * waiting.
 */
#include "platform/french_file_list.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <iterator>

namespace {

// The file list's titles, kinds, sizes and dates in French: the toolkit's are English without its
// catalogue, and even with it its sizes say KiB and its dates follow the process's (C) locale.
class FrenchFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const titles[] = {"Nom", "Taille", "Type", "Modifié le"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(titles[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Other roles, such as icons and alignment, pass through unchanged, as does everything
        // when the source is not a file system model.
        if (!files || role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1:
            return files->isDir(source) ? QString() : FrenchFileSizeText(files->size(source));
        case 2: {
            if (files->isDir(source))
                return QStringLiteral("Dossier");
            // The kind comes from what follows the last dot: "a.tar.gz" shows "Fichier GZ".
            const QString suffix = files->fileInfo(source).suffix().toUpper();
            return suffix.isEmpty() ? QStringLiteral("Fichier") : QStringLiteral("Fichier ") + suffix;
        }
        case 3:
            return files->lastModified(source).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

}  // namespace

QString FrenchFileSizeText(qint64 bytes) {
    // Negative sizes show as 0, and both 0 and 1 take the singular, as French does.
    if (bytes < 1024)
        return QString::number(std::max<qint64>(bytes, 0)) + (bytes > 1 ? QStringLiteral(" octets") : QStringLiteral(" octet"));
    static const char* const units[] = {" Ko", " Mo", " Go", " To"};
    double value = static_cast<double>(bytes) / 1024;
    size_t u = 0;
    // Moves up at 1023.5 because the rounded text would otherwise read "1024 Ko": 1048064 bytes
    // become "1.0 Mo". Beyond the last unit the number simply grows.
    while (u + 1 < std::size(units) && value >= 1023.5) {
        value /= 1024;
        ++u;
    }
    // From 9.95 on, one decimal would round to "10.0", so the decimal is dropped there.
    return QString::number(value, 'f', value < 9.95 ? 1 : 0) + QLatin1String(units[u]);
}

// The list in detail with the French texts, each column as wide as its texts (the name takes the rest), in
// a dialog with room for them.
void ShowFrenchFileList(QFileDialog& dialog) {
    // The dialog is the proxy's parent and deletes it.
    dialog.setProxyModel(new FrenchFileList(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    // The view and the splitter are found by the names the toolkit gives them inside its own
    // dialog; if one is absent, its layout step is skipped.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setMinimumSectionSize(60);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < 4; ++c)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    dialog.resize(std::max(dialog.width(), 860), std::max(dialog.height(), 500));
    // The two widths add up to 860, the least width set above; in a wider dialog the splitter
    // shares out the rest in proportion.
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({170, 690});
}

QStringList FileListLines(const QFileDialog& dialog) {
    const auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list || !list->model())
        return {};
    const QHeaderView* header = list->header();
    const QAbstractItemModel* model = list->model();
    QStringList lines, titles;
    // Hidden columns are left out here and in the rows below alike, so that titles and cells stay
    // in step.
    for (int c = 0; c < model->columnCount(list->rootIndex()); ++c)
        if (!header->isSectionHidden(c))
            titles << model->headerData(c, Qt::Horizontal).toString();
    lines << titles.join(u'|');
    for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(list->rootIndex()); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QModelIndex index = model->index(r, c, list->rootIndex());
            QString text = model->data(index).toString();
            // A cell that needs more width than its column has is shown cut short, and the added
            // "…" records that.
            if (list->sizeHintForIndex(index).width() > header->sectionSize(c))
                text += QChar(0x2026);
            cells << text;
        }
        lines << cells.join(u'|');
    }
    return lines;
}

FileListReading::FileListReading(QFileDialog& dialog) : dialog_(dialog), read_(std::make_shared<QStringList>()) {
    // The list is the toolkit's own dialog's (which makes it, and the model it shows, at once).
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    files_ = dialog.findChild<QFileSystemModel*>();
    // The handler holds its own share of the list of folders, not a pointer to this object. The
    // connection is kept so that the destructor can end it.
    if (files_)
        heard_ = QObject::connect(files_, &QFileSystemModel::directoryLoaded, files_,
                                  [read = read_](const QString& folder) { read->push_back(folder); });
}

FileListReading::~FileListReading() { QObject::disconnect(heard_); }

bool FileListReading::Wait(int seconds) {
    if (!files_)
        return false;
    const QFileInfo folder(dialog_.directory().absolutePath());
    const auto isRead = [this, &folder] {
        // Compares as files rather than as text, so two spellings of the same folder match.
        return std::any_of(read_->begin(), read_->end(), [&folder](const QString& f) { return QFileInfo(f) == folder; });
    };
    // The folder may have been reported before this call, and waiting for another signal would
    // then last until the time limit.
    if (!isRead()) {
        QEventLoop loop;
        // The constructor's handler was connected earlier and so runs first: the folder is already
        // recorded when this one looks. The loop is the receiver, so the connection ends with it
        // and the captured locals are not used afterwards.
        QObject::connect(files_, &QFileSystemModel::directoryLoaded, &loop, [&loop, &isRead] {
            if (isRead())
                loop.quit();
        });
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        // The loop also ends when the time runs out, so the folder is looked for once more.
        if (!isRead())
            return false;
    }
    // The entries are in; the list sorts them and sizes its columns on the turns of the event loop that
    // follow, at once.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    return true;
}
