// The confirm dialog that borrows a control of another window.

#include "ui/confirm_dialog.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

#include "ui/title_width.h"

namespace {

constexpr int kBandeBoutons = 35;  // height of the button strip
constexpr int kLargeurMin = 175;

}  // namespace

TFDiagStandard::TFDiagStandard(QWidget* AOwner, QWidget* Ctrl, const QString& Titre) : QDialog(AOwner) {
    setWindowTitle(QStringLiteral("Dialogue"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumWidth(kLargeurMin);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* hote = new QVBoxLayout(Panel2);
    hote->setContentsMargins(0, 0, 0, 0);
    hote->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kBandeBoutons);
    auto* bande = new QHBoxLayout(Panel1);
    bande->setContentsMargins(5, 4, 8, 7);
    bande->setSpacing(6);
    bande->addStretch(1);
    bAnnule = new QPushButton(QStringLiteral("Annuler"), Panel1);
    bAnnule->setObjectName(QStringLiteral("bAnnule"));
    bOk = new QPushButton(QStringLiteral("OK"), Panel1);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setDefault(true);
    for (QPushButton* b : {bAnnule, bOk}) {
        b->setFixedSize(75, 24);
        bande->addWidget(b);
    }
    connect(bOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(bAnnule, &QPushButton::clicked, this, [this] { done(2); });

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    principal->addWidget(Panel2, 1);
    principal->addWidget(Panel1);

    Control = Ctrl;
    if (Ctrl != nullptr) {
        OldLeft = Ctrl->x();
        OldTop = Ctrl->y();
        OldWidth = Ctrl->width();
        OldHeight = Ctrl->height();
        OldParent = Ctrl->parentWidget();
        if (OldParent != nullptr && OldParent->layout() != nullptr) {
            QLayout* layout = OldParent->layout();
            const int index = layout->indexOf(Ctrl);
            if (index >= 0) {
                OldLayout = layout;
                OldIndex = index;
                OldAlign = layout->itemAt(index)->alignment();
                if (auto* box = qobject_cast<QBoxLayout*>(layout))
                    OldStretch = box->stretch(index);
                else if (auto* grid = qobject_cast<QGridLayout*>(layout))
                    grid->getItemPosition(index, &OldRow, &OldColumn, &OldRowSpan, &OldColumnSpan);
            }
        }
        // What the control asks of its layout counts as much as its size where it stood: a panel that
        // was never shown there has only the toolkit's default size.
        QSize taille(OldWidth, OldHeight);
        if (const QSize voulu = Ctrl->sizeHint(); voulu.isValid())
            taille = taille.expandedTo(voulu);
        int largeurMin = kLargeurMin;
        if (const QSize mini = Ctrl->minimumSizeHint(); mini.isValid())
            largeurMin = std::max(largeurMin, mini.width());
        // The whole title stays readable in the title bar.
        largeurMin = std::max(largeurMin, LargeurTitre(*this, Titre));
        setMinimumWidth(largeurMin);
        hote->addWidget(Ctrl);  // takes it out of its former layout and parent
        Emprunte = true;
        resize(std::max(largeurMin, taille.width()), taille.height() + kBandeBoutons);
    } else {
        setMinimumWidth(std::max(kLargeurMin, LargeurTitre(*this, Titre)));
        resize(std::max(169, minimumWidth()), 102);
    }
    setWindowTitle(Titre);
}

TFDiagStandard::~TFDiagStandard() { FormClose(); }

void TFDiagStandard::reject() { done(2); }

void TFDiagStandard::done(int r) {
    FormClose();
    QDialog::done(r);
}

void TFDiagStandard::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFDiagStandard::FormShow() {
    if (Control != nullptr && Emprunte)
        Control->setVisible(true);
}

void TFDiagStandard::FormClose() {
    if (!Emprunte)
        return;
    Emprunte = false;
    QWidget* ctrl = Control;
    if (ctrl == nullptr)
        return;
    if (Panel2->layout() != nullptr)
        Panel2->layout()->removeWidget(ctrl);
    // The control keeps its visibility through the change of parent.
    const bool visible = !ctrl->isHidden();
    // A former parent that is gone takes the control out of the dialog all the same: the dialog never
    // destroys what it borrowed.
    ctrl->setParent(OldParent);
    if (OldLayout != nullptr && OldLayout->parentWidget() == OldParent.data()) {
        if (auto* box = qobject_cast<QBoxLayout*>(OldLayout.data()))
            box->insertWidget(std::min(OldIndex, box->count()), ctrl, OldStretch, OldAlign);
        else if (auto* grid = qobject_cast<QGridLayout*>(OldLayout.data()))
            grid->addWidget(ctrl, OldRow, OldColumn, OldRowSpan, OldColumnSpan, OldAlign);
        else
            OldLayout->addWidget(ctrl);
    }
    ctrl->setGeometry(OldLeft, OldTop, OldWidth, OldHeight);
    ctrl->setVisible(visible);
}
