#pragma once

// What the orthophoto's windows are answered with in the window tests: the user who stops its computation
// one way or another, confirms its preview and answers its boxes.

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace ortho_responder {

// How the user asks the orthophoto's computation to stop: its "Arrêter" button, Escape, its close box.
enum class Arret { Aucun, Bouton, Echap, Fermeture };

// Answers the windows the orthophoto shows while it is computed, each as it shows: its progress window
// (pictured, its bar's first position kept, and the stop asked for when told), the preview (confirmed) and
// the message boxes (the stop question answered as told, any other question Yes, any other box closed by
// its default button). The window each opens over is kept too.
class OrthoResponder : public QObject {
public:
    OrthoResponder() { qApp->installEventFilter(this); }
    ~OrthoResponder() override { qApp->removeEventFilter(this); }
    Arret arret = Arret::Aucun;  // how to ask to stop once the progress window shows
    bool stopYes = true;         // the answer to "On arrete le Calcul ?"
    int progressShown = 0;
    int firstPosition = -1;      // the bar's position when the progress window showed
    QString progressTitle;
    QStringList progressTexts;  // its labels' and buttons' texts
    QImage progressPicture;
    QStringList boxes;
    QStringList previews;  // the previews' captions
    QList<QWidget*> over;  // the window each of them opened over

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() != QEvent::Show || w == nullptr || !w->isWindow())
            return false;
        if (w->objectName() == QStringLiteral("FProgressStop")) {
            ++progressShown;
            progressTitle = w->windowTitle();
            over << (w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr);
            if (auto* bar = w->findChild<QProgressBar*>())
                firstPosition = bar->value();
            for (QLabel* l : w->findChildren<QLabel*>())
                progressTexts << l->text();
            for (QPushButton* b : w->findChildren<QPushButton*>())
                progressTexts << b->text();
            QPointer<QWidget> window(w);
            QTimer::singleShot(0, [this, window] {
                if (window.isNull())
                    return;
                progressPicture = window->grab().toImage();
                switch (arret) {
                case Arret::Bouton:
                    window->findChild<QPushButton*>(QStringLiteral("bArreter"))->click();
                    break;
                case Arret::Echap: {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(window, &escape);
                    break;
                }
                case Arret::Fermeture:
                    window->close();
                    break;
                case Arret::Aucun:
                    break;
                }
            });
        } else if (w->windowTitle() == QStringLiteral("Visualisation  Image")) {
            // The preview: looked at, then confirmed.
            if (auto* caption = w->findChild<QLabel*>(QStringLiteral("Dimensions")))
                previews << caption->text();
            over << (w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr);
            QPointer<QWidget> window(w);
            QTimer::singleShot(0, [window] {
                if (!window.isNull())
                    window->findChild<QPushButton*>(QStringLiteral("1"))->click();
            });
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxes << box->text();
            over << (box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr);
            const bool stop = box->text() == QStringLiteral("On arrete le Calcul ?");
            QAbstractButton* b = box->button(stop && !stopYes ? QMessageBox::No : QMessageBox::Yes);
            if (b == nullptr)
                b = box->defaultButton();
            QPointer<QAbstractButton> button(b);
            QTimer::singleShot(0, [button] {
                if (!button.isNull())
                    button->click();
            });
        }
        return false;
    }
};

}  // namespace ortho_responder
