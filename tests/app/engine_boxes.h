#pragma once

// The engine's own message boxes (and other modal windows it opens), answered by a test. Under the
// offscreen platform the engine answers them itself (cancelled, noted on the error output); under an X
// server they are real windows that would wait for a user: while an EngineBoxes lives, each one that opens
// is cancelled in the same way, and what it said is kept. (A test that answers a window of its own in
// another way does it at once, before this looks.)

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class EngineBoxes {
public:
    EngineBoxes() {
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    EngineBoxes(const EngineBoxes&) = delete;
    EngineBoxes& operator=(const EngineBoxes&) = delete;

    // The texts of the boxes answered so far (labels of each box joined by a line feed), in order.
    QStringList texts;

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == last_)
            return;
        last_ = modal;
        QStringList said;
        for (const QLabel* label : modal->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                said << label->text();
        texts << said.join(u'\n');
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    }

    QTimer timer_;
    QPointer<QWidget> last_;
};
