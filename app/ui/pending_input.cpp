#include "ui/pending_input.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Eats the user's input as it is delivered (the window system's, and what was posted as such: the toolkit
// no longer tells them apart once they are delivered).
class MangeSaisie : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

void JetteSaisieEnAttente() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    MangeSaisie filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    // Everything the window system has sent so far is received and delivered, the input to the filter.
    QGuiApplication::sync();
    QCoreApplication::instance()->removeEventFilter(&filter);
}

bool DemandeOuiNon(QWidget* parent, const QString& text) {
    JetteSaisieEnAttente();
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
    // Texts without an accelerator: a message box takes a plain letter as the answer whose accelerator it is.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Oui"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Non"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
