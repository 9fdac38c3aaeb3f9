/*
 * Shows the progress of a long calculation and turns each way of dismissing the window into a
 * request to stop. The button, the right-arrow shortcut, reject and closeEvent all just set the
 * shared StopProcess flag; none of them closes the window or interrupts the work. The flag is not
 * reset here, so the caller has to clear it before starting.
 */
#include "ui/progress_stop.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/startup.h"
#include "ui/title_width.h"

TFProgressStop::TFProgressStop(QWidget* owner, const QString& caption, const QString& text, int total)
    : QDialog(owner) {
    setObjectName(QStringLiteral("FProgressStop"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    auto* l = new QVBoxLayout(this);
    Texte = new QLabel(text, this);
    Texte->setObjectName(QStringLiteral("Texte"));
    Texte->setAlignment(Qt::AlignCenter);
    l->addWidget(Texte);
    Barre = new QProgressBar(this);
    Barre->setObjectName(QStringLiteral("Barre"));
    // A range of 0 to 0 would turn the bar into a busy indicator, so a total of 0 or less becomes
    // 0 to 1.
    Barre->setRange(0, std::max(1, total));
    Barre->setValue(0);
    l->addWidget(Barre);
    bArreter = new QPushButton(QStringLiteral("Arrêter"), this);
    bArreter->setObjectName(QStringLiteral("bArreter"));
    bArreter->setToolTip(QStringLiteral("Arrête le calcul"));
    bArreter->setAutoDefault(false);
    l->addWidget(bArreter, 0, Qt::AlignHCenter);
    connect(bArreter, &QPushButton::clicked, this, [] { StopProcess = 1; });
    // The right-arrow key, the stop key of the main window's "Orthophoto" button, stops here too: while the
    // work runs this window holds the keyboard.
    auto* fleche = new QShortcut(QKeySequence(Qt::Key_Right), this);
    connect(fleche, &QShortcut::activated, this, [] { StopProcess = 1; });
    // Wide enough for its whole title.
    setMinimumWidth(std::max(320, LargeurTitre(*this, caption)));
}

// QProgressBar ignores a value outside its range; clamping makes 12 steps out of 10 show a full
// bar instead.
void TFProgressStop::Position(int done) { Barre->setValue(std::clamp(done, Barre->minimum(), Barre->maximum())); }

void TFProgressStop::reject() { StopProcess = 1; }

void TFProgressStop::closeEvent(QCloseEvent* event) {
    StopProcess = 1;
    event->ignore();
}
