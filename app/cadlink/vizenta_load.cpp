/*
 * Binds the engine library with a callback that hands the name of a missing export to one
 * replaceable box function; that function pointer is never null, because a null replacement
 * restores the default box.
 */
#include "cadlink/vizenta_load.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cstdio>

namespace {

NotFoundBox gNotFoundBox = ShowNotFoundBox;

void ReportMissingExport(const char* szFuncName) { gNotFoundBox(szFuncName); }

}  // namespace

NotFoundBox SetNotFoundBox(NotFoundBox box) {
    NotFoundBox previous = gNotFoundBox;
    gNotFoundBox = box != nullptr ? box : ShowNotFoundBox;
    return previous;
}

void ShowNotFoundBox(const char* szFuncName) {
    const QString name = QString::fromLatin1(szFuncName != nullptr ? szFuncName : "");
    // A plain QCoreApplication fails this cast too, since message boxes need the widgets
    // application.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "Not found: %s\n", name.toLatin1().constData());
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Introuvable"), name, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

BOOL LoadEngineLibrary() { return vzLoadLib64(ReportMissingExport); }

BOOL LoadEngineLibraryFrom(const char* szPath) { return VzLoadLibFrom(szPath, ReportMissingExport); }
