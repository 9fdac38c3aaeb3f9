#pragma once

// What the orthophoto's windows are answered with in the window tests: the user who stops its computation
// one way or another, confirms its preview and answers its boxes.

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "cadlink_fixture.h"

namespace ortho_responder {

// How the user asks the orthophoto's computation to stop: its "Arrêter" button, Escape, its close box, the
// right-arrow key, or the keys of `premieres` (both typed as the user's own: into the window the display
// gives the keyboard to).
enum class Arret { Aucun, Bouton, Echap, Fermeture, FlecheDroite, Touches };

// A key going down or up, as the window system tells it (repeat: sent by the key held down).
struct Touche {
    Qt::Key key;
    bool press;
    bool repeat = false;
};

// The keys typed as the user's own, into the window the display gives the keyboard to.
inline void Tape(const QList<Touche>& touches) {
    for (const Touche& t : touches)
        if (QWindow* clavier = QGuiApplication::focusWindow())
            QTest::simulateEvent(clavier, t.press, t.key, Qt::NoModifier, QString(), t.repeat);
}

// Waits, a few seconds at most, for the display to give the keyboard to a widget's window.
inline void AttendClavier(const QPointer<QWidget>& window) {
    QElapsedTimer waited;
    waited.start();
    while (!window.isNull() && QGuiApplication::focusWindow() != window->windowHandle() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Answers the windows the orthophoto shows while it is computed, each as it shows: its progress window
// (pictured, its bar's first position kept, and the stop asked for when told: as it shows, or at the first
// turn of the event loop that finds its text on the step named by arretEtape), the preview (confirmed) and
// the message boxes (the stop questions answered as told, any other question Yes, any other box closed by
// its default button). The window each opens over is kept too.
class OrthoResponder : public QObject {
public:
    OrthoResponder() { qApp->installEventFilter(this); }
    ~OrthoResponder() override { qApp->removeEventFilter(this); }
    Arret arret = Arret::Aucun;  // how to ask to stop once the progress window shows
    bool stopYes = true;         // the answer to "On arrete le Calcul ?" and "On arrête l'enregistrement ?"
    QList<Touche> premieres;     // with Arret::Touches, the keys that ask to stop
    // When set, the stop questions are answered with the keys instead: these, then Enter, typed once the
    // question has the keyboard; the focused button's text before and after them is kept.
    QList<Touche> secondes;
    QStringList focusQuestion;
    QString ecranQuestion;  // with secondes, the screen's name as the question shows and after the keys
    QString arretEtape;          // when set, the stop is asked in that step only (the window text's last line)
    QStringList etapesArret;     // the steps in which the stop was asked
    int paints = 0;              // paint events the progress windows and their controls received
    int peintAvantArret = -1;    // those received before the stop was asked
    QStringList etapesQuestion;  // the step the progress window showed as each stop question was asked
    QString toucheVers;          // the window, then the widget, that had the keyboard as the right arrow was typed
    int progressShown = 0;
    int firstPosition = -1;      // the bar's position when the progress window showed
    QStringList progressTitles;  // the progress windows' titles, in order
    QList<int> progressWidths;   // their widths as they showed
    QList<QFont> progressFonts;  // their fonts
    QList<QImage> progressScreens;  // on a display, the screen as each showed (its frame and title bar too)
    QStringList progressTexts;  // its labels' and buttons' texts
    QImage progressPicture;
    QStringList boxes;
    QStringList previews;  // the previews' captions
    QList<QWidget*> over;  // the window each of them opened over

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Paint && w != nullptr && w->window()->objectName() == QStringLiteral("FProgressStop"))
            ++paints;
        if (e->type() != QEvent::Show || w == nullptr || !w->isWindow())
            return false;
        if (w->objectName() == QStringLiteral("FProgressStop")) {
            ++progressShown;
            progressTitles << w->windowTitle();
            progressWidths << w->width();
            progressFonts << w->font();
            over << (w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr);
            if (auto* bar = w->findChild<QProgressBar*>())
                firstPosition = bar->value();
            for (QLabel* l : w->findChildren<QLabel*>())
                progressTexts << l->text();
            for (QPushButton* b : w->findChildren<QPushButton*>())
                progressTexts << b->text();
            QPointer<QWidget> window(w);
            if (!arretEtape.isEmpty()) {
                // Looked at, at every turn of the event loop while it shows.
                auto* watch = new QTimer(w);
                QObject::connect(watch, &QTimer::timeout, w, [this, window, watch] {
                    // As a user would: once it is painted.
                    if (window.isNull() || !window->isVisible() || paints == 0 || Etape(window) != arretEtape)
                        return;
                    watch->stop();
                    Arrete(window);
                });
                watch->start(0);
            } else {
                QTimer::singleShot(0, [this, window] {
                    if (!window.isNull())
                        Arrete(window);
                });
            }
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
            const bool stop = box->text() == QStringLiteral("On arrete le Calcul ?") ||
                              box->text() == QStringLiteral("On arrête l'enregistrement ?");
            if (stop)
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t->objectName() == QStringLiteral("FProgressStop") && t->isVisible())
                        etapesQuestion << Etape(t);
            if (stop && !secondes.isEmpty()) {
                QPointer<QMessageBox> question(box);
                QTimer::singleShot(0, [this, question] {
                    AttendClavier(QPointer<QWidget>(question.data()));
                    const auto focused = [] {
                        auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
                        return b != nullptr ? b->text() : QStringLiteral("aucun bouton");
                    };
                    focusQuestion << focused();
                    if (!ecranQuestion.isEmpty())
                        cadlink_fixture::SaveScreenAsShown(*question, ecranQuestion + QStringLiteral("_1"));
                    Tape(secondes);
                    if (question.isNull() || !question->isVisible())
                        return;
                    focusQuestion << focused();
                    if (!ecranQuestion.isEmpty())
                        cadlink_fixture::SaveScreenAsShown(*question, ecranQuestion + QStringLiteral("_2"));
                    Tape({{Qt::Key_Return, true}, {Qt::Key_Return, false}});
                });
                return false;
            }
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

private:
    // The step the progress window shows: its text's last line.
    static QString Etape(QWidget* window) {
        auto* texte = window->findChild<QLabel*>(QStringLiteral("Texte"));
        return texte != nullptr ? texte->text().section(u'\n', -1) : QString();
    }

    // Pictures the progress window and asks it to stop as told.
    void Arrete(QPointer<QWidget> window) {
        if (const QImage screen = cadlink_fixture::ScreenAsShown(*window); !screen.isNull())
            progressScreens << screen;
        if (arret != Arret::Aucun) {
            etapesArret << Etape(window);
            peintAvantArret = paints;
        }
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
        case Arret::Touches:
            AttendClavier(window);
            Tape(premieres);
            break;
        case Arret::FlecheDroite: {
            // Once the display has given the window the keyboard.
            AttendClavier(window);
            QWindow* clavier = QGuiApplication::focusWindow();
            QWidget* focus = QApplication::focusWidget();
            toucheVers = (clavier != nullptr ? clavier->title() : QStringLiteral("aucune fenêtre")) + u'/' +
                         (focus != nullptr ? focus->objectName() : QString());
            if (clavier != nullptr)
                QTest::keyClick(clavier, Qt::Key_Right);
            break;
        }
        case Arret::Aucun:
            break;
        }
    }
};

}  // namespace ortho_responder
