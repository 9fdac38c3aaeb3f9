#pragma once

// A one-line edit of a decimal number shown with a fixed number of decimals, '.' as the point whatever the
// locale. Confirming the value (Return, or the optional confirm button at its right) raises OnValide; every
// change of the value, typed or set, raises OnChange. Text that is not a number reads as 0.

#include <QAction>
#include <QLineEdit>
#include <QStyle>

#include <functional>

#include "base/tools.h"

class TFloatEdit : public QLineEdit {
public:
    TFloatEdit(int decimals, QWidget* parent = nullptr) : QLineEdit(parent), decimals_(decimals) {
        setText(FloatToStrPoint(0.0, decimals_));
        connect(this, &QLineEdit::returnPressed, this, [this] {
            if (OnValide)
                OnValide();
        });
        connect(this, &QLineEdit::textChanged, this, [this](const QString&) {
            if (OnChange)
                OnChange();
        });
    }

    std::function<void()> OnValide;  // the value was confirmed
    std::function<void()> OnChange;  // the text changed
    std::function<void()> OnBouton;  // the confirm button was pressed

    int Decimales() const { return decimals_; }
    double Value() const { return StrToDouble(text().trimmed(), 0.0); }
    // Writes the value with the edit's decimals; OnChange runs only when the text changes.
    void SetValue(double v) { setText(FloatToStrPoint(v, decimals_)); }

    // Adds the confirm button at the edit's right end.
    QAction* AjouteBouton(const QString& hint) {
        auto* a = addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), QLineEdit::TrailingPosition);
        a->setToolTip(hint);
        a->setText(QStringLiteral("Valider"));
        connect(a, &QAction::triggered, this, [this] {
            if (OnBouton)
                OnBouton();
        });
        return a;
    }

private:
    int decimals_;
};
