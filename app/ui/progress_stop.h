#pragma once

// A progress window for long work that the user can stop: a caption, a line of text, a bar and an
// "Arrêter" button. The button, the window's close box, Escape and the right-arrow key raise the stop flag
// (StopProcess), which the work reads between its steps; the window stays until its owner deletes it. It is
// application modal while shown, so that nothing else is started or changed while the work pumps the event
// loop.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TFProgressStop : public QDialog {
public:
    // A window for a work of `total` steps; not shown yet.
    TFProgressStop(QWidget* owner, const QString& caption, const QString& text, int total);

    // The steps done so far.
    void Position(int done);

    QLabel* Texte = nullptr;
    QProgressBar* Barre = nullptr;
    QPushButton* bArreter = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
};
