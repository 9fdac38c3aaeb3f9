#pragma once

// A small modal dialog with a confirm and a cancel button that borrows a control of another window (as a
// rule a panel of fields) while it is open: the control moves into the dialog and fills it, and goes back
// to its own window, in its former place, size and layout position, when the dialog closes, whichever
// button ended it, or when the dialog is destroyed without closing. The dialog never destroys the control.
//
// Modal result: 1 when the user confirmed ("bOk"), 2 when they cancelled ("bAnnule", Escape or the close
// box). Controls by object name: "Panel1" (the 35-pixel button strip at the bottom), "bOk", "bAnnule",
// "Panel2" (the control's host).

#include <QDialog>
#include <QPointer>

class QLayout;
class QPushButton;
class QWidget;

class TFDiagStandard : public QDialog {
public:
    TFDiagStandard(QWidget* AOwner, QWidget* Ctrl, const QString& Titre);
    ~TFDiagStandard() override;

    QWidget* Panel1 = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bAnnule = nullptr;
    QWidget* Panel2 = nullptr;

    int OldLeft = 0, OldTop = 0, OldWidth = 0, OldHeight = 0;
    QPointer<QWidget> Control;    // the hosted control (not owned)
    QPointer<QWidget> OldParent;  // its parent before (not owned)

    // Cancelling (Escape, the close box, bAnnule) ends with the modal result 2.
    void reject() override;
    // Every way out hands the control back first.
    void done(int r) override;

    // The control becomes visible (it may have been hidden where it came from).
    void FormShow();
    // The control goes back to its parent, place, size and layout position.
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Where the control stood in its parent's layout (the counterpart of a docked alignment).
    QPointer<QLayout> OldLayout;
    int OldIndex = -1;          // index in a box layout
    int OldStretch = 0;
    Qt::Alignment OldAlign;     // the layout item's alignment
    int OldRow = -1, OldColumn = -1, OldRowSpan = 1, OldColumnSpan = 1;  // cell of a grid layout
    bool Emprunte = false;      // the control is in the dialog
};
