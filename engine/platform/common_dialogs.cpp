// The system's file, folder and colour dialogs (the toolkit's own dialogs, which also work without a
// native desktop), with the engine's additions: Windows filter lists, a remembered position, a preview
// pane.

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "platform/common_dialogs.h"
#include "platform/file_dialog_filters.h"
#include "platform/french_file_list.h"
#include "platform/gui_app.h"
#include "platform/modal_script.h"
#include "platform/window_impl.h"

namespace {

// "desc|*.a;*.b|desc2|*.c|" as the toolkit's filters "desc (*.a *.b)"; the toolkit shows the description
// alone (its patterns are hidden).
QStringList NameFilters(std::u16string_view filter) { return ToolkitNameFilters(ToQt(filter)); }

// Uses the position only when both coordinates are zero or more; with either one negative the
// dialog is centred on the primary screen. On a free area of 1920 x 1040 at (0, 0), a dialog
// hinting 800 x 600 goes to ((1920 - 800) / 2, (1040 - 600) / 2) = (560, 220).
void PlaceDialog(QWidget* dialog, const VzPoint& position) {
    if (position.x >= 0 && position.y >= 0) {
        dialog->move(position.x, position.y);
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out task bars and may not start at (0, 0), hence its origin is
    // added below.
    const QRect area = screen->availableGeometry();
    const QSize size = dialog->sizeHint();
    dialog->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

QWidget* OwnerWidget(HWND owner) {
    return WidgetFromHandle(owner);
}

// The toolkit's file dialog made for a request, not shown yet.
void SetUpFileDialog(QFileDialog& dialog, const VzFileDialogRequest& request, const QStringList& filters) {
    dialog.setWindowTitle(ToQt(request.title));
    // The preview pane, the lookup of the name field and the reading of the list work on the
    // widgets of the toolkit's own dialog; a native one would not offer them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving ignores fileMustExist, since a new name has to be accepted there.
    dialog.setFileMode(!request.save && request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The toolkit's option is the negative one, so the flag is inverted.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The index counts from 1: 2 selects filters[1]. An index outside 1 ... size is passed
        // over and leaves the toolkit's own selection.
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
    }
    if (!request.defaultExt.empty())
        dialog.setDefaultSuffix(ToQt(request.defaultExt));
    // The folder is set before the file: a path that carries its own folder then moves the dialog
    // there, while the reverse order would let request.folder win.
    if (!request.folder.empty())
        dialog.setDirectory(ToQt(request.folder));
    if (!request.path.empty())
        dialog.selectFile(ToQt(request.path));
    ShowFrenchFileList(dialog);
}

// The preview pane of the open dialog: the caller's picture of the selected file, fitted and centred on
// a square of the button face colour.
class PreviewPane : public QWidget {
public:
    // The pane and its labels belong to their parent widgets, so nothing here is deleted by hand.
    // It starts as an empty square through Show(nullptr).
    PreviewPane(const std::u16string& title, QWidget* parent) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 0, 0, 0);
        auto* caption = new QLabel(ToQt(title), this);
        picture_ = new QLabel(this);
        picture_->setObjectName(QStringLiteral("preview"));
        picture_->setFixedSize(kSide, kSide);
        picture_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        layout->addWidget(caption);
        layout->addWidget(picture_);
        layout->addStretch(1);
        Show(nullptr);
    }

    // Repaints the whole square each time, so nothing of the last picture remains; null or an
    // empty bitmap leaves the plain button colour. Small pictures are enlarged as well as large
    // ones reduced: 400 x 200 becomes 178 x 89 and is drawn at (0, 44).
    void Show(const VzBitmap* bitmap) {
        // The sunken frame takes one pixel on each side of the label: 180 - 2 = 178.
        QPixmap square(kSide - 2, kSide - 2);
        square.fill(palette().color(QPalette::Button));
        if (bitmap && !bitmap->IsEmpty()) {
            const QImage fitted = ImageOfBitmap(*bitmap, true).scaled(square.size(), Qt::KeepAspectRatio,
                                                                       Qt::SmoothTransformation);
            QPainter painter(&square);
            painter.drawImage((square.width() - fitted.width()) / 2, (square.height() - fitted.height()) / 2, fitted);
        }
        picture_->setPixmap(square);
    }

private:
    static constexpr int kSide = 180;
    QLabel* picture_;
};

}  // namespace

// When the dialog is shown, request is written only after the user accepts, so cancelling leaves
// it as it was.
bool RunFileDialog(HWND owner, VzFileDialogRequest& request) {
    if (!EnsureGuiApplication())
        return false;
    VzModal modal;
    modal.kind = VzModalKind::FileDialog;
    modal.caption = request.title;
    // An answer given without a user returns before the code that fills request, so any result has
    // to be written through this pointer.
    modal.file = &request;
    if (const std::optional<intptr_t> answer = AnswerWithoutUser(modal))
        return *answer != 0;

    EnsureToolkitFrench();
    QFileDialog dialog(OwnerWidget(owner));
    const QStringList filters = NameFilters(request.filter);
    SetUpFileDialog(dialog, request, filters);
    if (request.preview) {
        auto* pane = new PreviewPane(request.previewLabel, &dialog);
        // The column count is read before the pane is added, which makes the pane a new last
        // column over the full height: in a grid of 4 rows and 3 columns it goes to column 3 and
        // spans 4 rows.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
        const auto showPreview = [pane, &request](const QString& path) {
            VzBitmap picture;
            // The file test comes first, so the caller's preview function is not run for folders
            // or half-typed names.
            const bool shown = QFileInfo(path).isFile() && request.preview(FromQt(path), picture);
            pane->Show(shown ? &picture : nullptr);
        };
        // The pane is the context object of the connection, which therefore ends when the pane is
        // destroyed. The captured request belongs to the caller and lasts through exec().
        QObject::connect(&dialog, &QFileDialog::currentChanged, pane, showPreview);
        // A name typed into the file name field shows its picture too, once it names a file.
        if (auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            // textEdited reports only the user's typing, not text the dialog puts into the field
            // itself, so selecting a file does not load its picture a second time through here.
            QObject::connect(nameEdit, &QLineEdit::textEdited, pane, [&dialog, showPreview](const QString& name) {
                // A bare name is taken from the folder on display (b.png in /a gives /a/b.png); a
                // full path stays as typed.
                showPreview(QDir(dialog.directory()).absoluteFilePath(name));
            });
        }
    }
    // Placed after the pane is added, so that the size used for centring includes it.
    PlaceDialog(&dialog, request.position);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString chosen = dialog.selectedFiles().front();
    request.path = FromQt(chosen);
    request.folder = FromQt(QFileInfo(chosen).absolutePath() + u'/');
    // The chosen filter is counted from 0 here and from 1 in the request; a negative result keeps
    // the caller's index.
    if (const int filterAt = ChosenNameFilter(dialog); filterAt >= 0)
        request.filterIndex = filterAt + 1;
    request.position = VzPoint{dialog.pos().x(), dialog.pos().y()};
    return true;
}

namespace {

// The lines a user reads in a shown file dialog once its folder is read (see TestFileDialogList); none when
// the folder was not read.
std::vector<std::u16string> ListedLines(QFileDialog& dialog, FileListReading& reading, const std::string& picture) {
    std::vector<std::u16string> lines;
    if (!reading.Wait())
        return lines;
    for (const QString& line : FileListLines(dialog))
        lines.push_back(FromQt(line));
    // Grabbed after the wait, so the picture shows the filled list.
    if (!picture.empty())
        dialog.grab().save(QString::fromStdString(picture));
    return lines;
}

// The toolkit's folder dialog, opening on folder, not shown yet.
void SetUpFolderDialog(QFileDialog& dialog, std::u16string_view title, const std::u16string& folder) {
    dialog.setWindowTitle(ToQt(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    // Has an effect only together with the Directory mode set above.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!folder.empty())
        dialog.setDirectory(ToQt(folder));
    ShowFrenchFileList(dialog);
}

}  // namespace

// Uses the same set-up as RunFileDialog but show() instead of exec(), so it does not block for an
// answer; the preview pane and the placing are left out.
std::vector<std::u16string> TestFileDialogList(const VzFileDialogRequest& request, const std::string& picture) {
    if (!EnsureGuiApplication())
        return {};
    EnsureToolkitFrench();
    QFileDialog dialog;
    // Made before the set-up gives the dialog its folder, so that it is already there when the
    // reading of that folder starts.
    FileListReading reading(dialog);
    SetUpFileDialog(dialog, request, NameFilters(request.filter));
    dialog.show();
    std::vector<std::u16string> lines = ListedLines(dialog, reading, picture);
    dialog.hide();
    return lines;
}

std::vector<std::u16string> TestFolderDialogList(const std::u16string& folder, const std::string& picture) {
    if (!EnsureGuiApplication())
        return {};
    EnsureToolkitFrench();
    QFileDialog dialog;
    FileListReading reading(dialog);
    SetUpFolderDialog(dialog, u"Dossier", folder);
    dialog.show();
    std::vector<std::u16string> lines = ListedLines(dialog, reading, picture);
    dialog.hide();
    return lines;
}

// As with the file dialog, folder changes only on acceptance once the dialog is shown, and an
// answer without a user has to fill it through modal.folder.
bool RunFolderDialog(HWND owner, std::u16string_view title, std::u16string& folder) {
    if (!EnsureGuiApplication())
        return false;
    VzModal modal;
    modal.kind = VzModalKind::FolderDialog;
    modal.caption = std::u16string(title);
    modal.folder = &folder;
    if (const std::optional<intptr_t> answer = AnswerWithoutUser(modal))
        return *answer != 0;

    EnsureToolkitFrench();
    QFileDialog dialog(OwnerWidget(owner));
    SetUpFolderDialog(dialog, title, folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString chosen = dialog.selectedFiles().front();
    // Takes off every final slash but keeps a lone one: "/a/b//" becomes "/a/b", while the root
    // "/" stays because its size is 1.
    while (chosen.size() > 1 && chosen.endsWith(u'/'))
        chosen.chop(1);
    folder = FromQt(chosen);
    return true;
}

bool RunColorChooser(HWND owner, COLORREF& color, std::array<COLORREF, 16>& customColors, const VzPoint* position) {
    if (!EnsureGuiApplication())
        return false;
    VzModal modal;
    modal.kind = VzModalKind::ColorChooser;
    modal.color = &color;
    modal.customColors = &customColors;
    if (const std::optional<intptr_t> answer = AnswerWithoutUser(modal))
        return *answer != 0;

    // The toolkit keeps its custom colours for the whole process, not per dialog, so the caller's
    // 16 are loaded before the dialog is built.
    for (int i = 0; i < 16; ++i) {
        const COLORREF c = customColors[static_cast<size_t>(i)];
        QColorDialog::setCustomColor(i, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    QColorDialog dialog(QColor(GetRValue(color), GetGValue(color), GetBValue(color)), OwnerWidget(owner));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // A null position becomes (-1, -1), which PlaceDialog takes as a request to centre.
    PlaceDialog(&dialog, position ? *position : VzPoint{-1, -1});
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Custom colours are copied back even when the user cancels; only the chosen colour depends on
    // acceptance.
    for (int i = 0; i < 16; ++i) {
        const QColor c = QColorDialog::customColor(i);
        customColors[static_cast<size_t>(i)] = RGB(c.red(), c.green(), c.blue());
    }
    if (!accepted)
        return false;
    const QColor chosen = dialog.selectedColor();
    color = RGB(chosen.red(), chosen.green(), chosen.blue());
    return true;
}
