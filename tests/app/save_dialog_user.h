#pragma once

// The user of the toolkit's own save dialog, as the program shows it: chooses a type in its type list,
// types a name into its name field and presses Enter, each once the dialog shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <utility>

#include "cadlink_fixture.h"

namespace save_dialog_user {

// Installed, it acts on every save dialog that shows while it lives (type: the place in the list, from 0).
class SaveDialogUser : public QObject {
public:
    SaveDialogUser(int type, QString name) : type_(type), name_(std::move(name)) { qApp->installEventFilter(this); }
    ~SaveDialogUser() override { qApp->removeEventFilter(this); }
    QStringList typesShown;  // the dialog's type list as the user read it
    QString typeChosen;      // the type the user chose, as the list showed it
    int dialogs = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* dialog = qobject_cast<QFileDialog*>(o);
        if (e->type() != QEvent::Show || dialog == nullptr)
            return false;
        ++dialogs;
        QPointer<QFileDialog> shown(dialog);
        QTimer::singleShot(0, [this, shown] {
            if (shown.isNull())
                return;
            auto* types = shown->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (types == nullptr || name == nullptr) {
                ADD_FAILURE() << "the save dialog has no type list or no name field";
                shown->reject();
                return;
            }
            for (int i = 0; i < types->count(); ++i)
                typesShown << types->itemText(i);
            types->setCurrentIndex(type_);
            emit types->activated(type_);  // as the user's choice in the list
            typeChosen = types->currentText();
            name->setFocus();
            name->selectAll();
            for (QChar c : name_) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(name, &press);
            }
            Picture(*shown, typeChosen);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(name, &enter);
        });
        return false;
    }

private:
    // On a display, with VZ_SCREENSHOT_DIR set: the screen as the user sees the dialog before accepting.
    static void Picture(QWidget& dialog, const QString& type) {
        QString name = QStringLiteral("save_dialog_") + dialog.windowTitle().left(12) + u'_' + type.left(14);
        name.replace(u' ', u'_');
        cadlink_fixture::SaveScreenAsShown(dialog, name);
    }

    int type_;
    QString name_;
};

}  // namespace save_dialog_user
