/*
 * Stacks a caption label and a client widget in a frame, and leaves the client's own layout empty
 * for the panel's content. Caption text and colour are stored only in the label, so the getters
 * read back what the setters last put there.
 */
#include "ui/caption_panel.h"

#include <QLabel>
#include <QVBoxLayout>

TPanneauTitre::TPanneauTitre(const QString& caption, QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    caption_ = new QLabel(caption, this);
    caption_->setObjectName(QStringLiteral("Caption"));
    QFont font = caption_->font();
    font.setBold(true);
    font.setPointSize(10);
    caption_->setFont(font);
    caption_->setContentsMargins(6, 3, 6, 3);
    // A label paints no background of its own accord; without this the Window colour that
    // SetCaptionColor puts in the palette would not show.
    caption_->setAutoFillBackground(true);
    caption_->setTextFormat(Qt::PlainText);
    caption_->setMinimumWidth(1);  // a long caption is cut, it never widens the panel
    SetCaptionColor(kCaptionOther);
    layout->addWidget(caption_);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Client"));
    auto* clientLayout = new QVBoxLayout(client_);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    layout->addWidget(client_, 1);
}

void TPanneauTitre::SetCaption(const QString& text) { caption_->setText(text); }

QString TPanneauTitre::Caption() const { return caption_->text(); }

void TPanneauTitre::SetCaptionColor(const QColor& color) {
    QPalette pal = caption_->palette();
    pal.setColor(QPalette::Window, color);
    // The text colour is fixed so that a light strip stays readable under a dark desktop theme.
    pal.setColor(QPalette::WindowText, Qt::black);
    caption_->setPalette(pal);
}

QColor TPanneauTitre::CaptionColor() const { return caption_->palette().color(QPalette::Window); }
