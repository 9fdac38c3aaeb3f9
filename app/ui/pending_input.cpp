#include "ui/pending_input.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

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

namespace {

// Keeps the stop keys and the arrow keys (which move the focus between a box's buttons) from a question's box.
class TouchesArretIgnorees : public QObject {
public:
    explicit TouchesArretIgnorees(QWidget* box) : box_(box) { QCoreApplication::instance()->installEventFilter(this); }
    ~TouchesArretIgnorees() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
            event->type() != QEvent::ShortcutOverride)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || w->window() != box_)
            return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Right:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Escape:
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* box_;
};

// A Yes/No box over parent with an empty caption, once the input waiting is thrown away: "Oui" the default
// button, no letter answering either, the close box answering "Non"; true for Oui.
bool Demande(QWidget* parent, const QString& text, bool stopKeysIgnored) {
    JetteSaisieEnAttente();
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
    // Texts without an accelerator: a message box takes a plain letter as the answer whose accelerator it is.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Oui"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Non"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    std::optional<TouchesArretIgnorees> ignored;
    if (stopKeysIgnored)
        ignored.emplace(&box);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

bool DemandeOuiNon(QWidget* parent, const QString& text) { return Demande(parent, text, false); }

bool DemandeArret(QWidget* parent, const QString& text) { return Demande(parent, text, true); }
