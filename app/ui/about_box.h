#pragma once

// The about box ("Aide" / "A Propos"): the product name, its version and the publisher's identification
// (name and year, web address, e-mail address) on a raised panel with the program's icon, and one OK
// button that closes the box with the modal result 1. A fixed 298 x 215 dialog centred on the screen.
//
// Controls by object name: "ProgramIcon", "ProductName", "Version", "Copyright", "WebLabel", "Web",
// "EMailLabel", "EMail" on the panel "Panel1", and the button "1".

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TAboutBox1 : public QDialog {
public:
    explicit TAboutBox1(QWidget* owner = nullptr);

    // The publisher's identification lines.
    static QString Editeur();     // name and year
    static QString SiteWeb();     // web address
    static QString AdresseMail(); // e-mail address

    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLineEdit* Web = nullptr;
    QLineEdit* EMail = nullptr;
    QPushButton* OKButton = nullptr;
};
