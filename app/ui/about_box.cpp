/*
 * Builds a modal dialog of fixed size, entirely in its constructor and from absolute coordinates.
 * Small helpers make the labels and the link-like fields and give each an object name, by which a
 * control can be found later. The identification texts come from three static functions, so other
 * code can read them without opening the box. Qt's parent ownership frees the controls with the
 * dialog, so the member pointers must not be deleted by hand.
 */
#include "ui/about_box.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include "ui/program_icon.h"
#include "ui/startup.h"

namespace about_box_detail {

// A read-only field showing an address as a link: blue underlined text on the panel's own colour, with no
// frame. The text can still be selected and copied.
QLineEdit* ChampLien(QWidget* parent, const QString& name, const QString& text) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFrame(false);
    field->setCursorPosition(0);
    // Focus only by a click (to select the text): the keyboard's first stop is the OK button.
    field->setFocusPolicy(Qt::ClickFocus);
    // font() and palette() give values to copy: a change reaches the field only through setFont
    // and setPalette.
    QFont font = field->font();
    font.setUnderline(true);
    field->setFont(font);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Text, QColor(0, 0, 0xcc));
    field->setPalette(palette);
    field->setAutoFillBackground(false);
    return field;
}

QLabel* Etiquette(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace about_box_detail

QString TAboutBox1::Editeur() { return QStringLiteral("© 2026 Zorvix"); }
QString TAboutBox1::SiteWeb() { return QStringLiteral("www.zorvix.fr"); }
QString TAboutBox1::AdresseMail() { return QStringLiteral("contact@zorvix.fr"); }

TAboutBox1::TAboutBox1(QWidget* owner) : QDialog(owner) {
    using namespace about_box_detail;
    setWindowTitle(QStringLiteral("A propos"));
    setFixedSize(298, 215);
    setModal(true);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(8, 8, 282, 161);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(12, 12, 64, 64);
    ProgramIcon->setScaledContents(true);
    // The label scales its contents, so the pixmap is fitted into the 64 x 64 square whatever its
    // own size.
    ProgramIcon->setPixmap(IconeProgrammePixmap(128));

    ProductName = Etiquette(panel, QStringLiteral("ProductName"), NOM_SOFT);
    QFont bold = ProductName->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    ProductName->setFont(bold);
    ProductName->setGeometry(92, 14, 180, 26);

    Version = Etiquette(panel, QStringLiteral("Version"), QStringLiteral("Version  ") + ProgVersion);
    Version->setGeometry(92, 42, 180, 18);

    Copyright = Etiquette(panel, QStringLiteral("Copyright"), Editeur());
    Copyright->setGeometry(92, 62, 180, 18);

    Etiquette(panel, QStringLiteral("WebLabel"), QStringLiteral("WEB :"))->setGeometry(12, 100, 60, 20);
    Web = ChampLien(panel, QStringLiteral("Web"), SiteWeb());
    Web->setGeometry(76, 100, 194, 20);

    Etiquette(panel, QStringLiteral("EMailLabel"), QStringLiteral("E-Mail :"))->setGeometry(12, 126, 60, 20);
    EMail = ChampLien(panel, QStringLiteral("EMail"), AdresseMail());
    EMail->setGeometry(76, 126, 194, 20);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("1"));
    OKButton->setGeometry(111, 178, 75, 27);
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    // accept() ends the box with QDialog::Accepted, which is 1, the same number the button carries
    // as its object name.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Centred on the screen the box opens on.
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // The size is already fixed here, so the position can be worked out before the box is
        // shown. On a free area of 1920 x 1040 at the origin the centre is (959, 519) and the top
        // left corner becomes (811, 412). Without a screen the placing is left to the window
        // system.
        QRect area(QPoint(0, 0), size());
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
}
