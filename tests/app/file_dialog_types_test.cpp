// The type chosen in the program's save dialogs, the toolkit's own dialog as the program sets it up (the
// patterns of each type hidden): whichever type the user leaves shown when accepting is the type the
// program is told of, and a name typed without an extension gets that type's extension; types whose
// description holds parentheses of its own (the grid's) included.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "app_engine.h"
#include "save_dialog_user.h"
#include "ui/file_dialogs.h"
#include "ui/metre_export.h"
#include "ui/metre_window.h"

namespace file_dialog_types_test {

TEST(FileDialogTypesTest, EachTypeShownWhenTheUserAcceptsIsTheTypeChosen) {
    app_engine::EnsureOffscreenApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        QString filter;
        QStringList extensions;  // of each type, in order
    } filters[] = {
        {QStringLiteral("Fichier Image JPEG|*.jpg;*.JPG|Fichier Bitmap|*.bmp;*.BMP|Fichier TIF|*.tif;*.TIF"),
         {QStringLiteral(".jpg"), QStringLiteral(".bmp"), QStringLiteral(".tif")}},
        {QString::fromUtf16(kFiltreMetre),
         {QStringLiteral(".txt"), QStringLiteral(".csv"), QStringLiteral(".xls"), QStringLiteral(".doc"),
          QStringLiteral(".asc")}},
        {QStringLiteral("Fichier DXF|*.DXF|Dessin SVG (*.SVG) (non disponible)|*.SVG"),
         {QStringLiteral(".dxf"), QStringLiteral(".svg")}},
    };
    for (const auto& f : filters) {
        for (int type = 0; type < f.extensions.size(); ++type) {
            SCOPED_TRACE(f.filter.toStdString() + " type " + std::to_string(type));
            SaveFileRequest request;
            request.title = QStringLiteral("Sauvegarde");
            request.filter = f.filter;
            request.fileName = dir.filePath(QStringLiteral("propose") + f.extensions[0]);
            request.filterIndex = 1;
            save_dialog_user::SaveDialogUser user(type, QStringLiteral("nom"));
            const SaveFileAnswer answer = QrnSaveFileDialog(nullptr, request);
            ASSERT_EQ(user.dialogs, 1);
            EXPECT_EQ(answer.fileName, dir.filePath(QStringLiteral("nom")));
            EXPECT_EQ(answer.filterIndex, type + 1) << user.typeChosen.toStdString();
            EXPECT_EQ(AvecExtensionDuType(answer.fileName, f.filter, answer.filterIndex),
                      dir.filePath(QStringLiteral("nom") + f.extensions[type]));
            if (f.filter == QString::fromUtf16(kFiltreMetre))
                EXPECT_EQ(NomFichierMetre(answer.fileName, f.filter, answer.filterIndex),
                          dir.filePath(QStringLiteral("nom") + f.extensions[type]));
        }
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace file_dialog_types_test
