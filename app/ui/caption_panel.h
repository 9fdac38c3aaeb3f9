#pragma once

// A panel with a caption strip on top (bold text on a coloured strip) and a client area below it that
// holds the panel's content in a vertical layout. The main window shows the tools column and the two
// drawing frames in such panels; the document writes the source panel's caption and colours the captions
// by which frame has the focus.

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

class TPanneauTitre : public QFrame {
public:
    explicit TPanneauTitre(const QString& caption, QWidget* parent = nullptr);

    void SetCaption(const QString& text);
    QString Caption() const;
    void SetCaptionColor(const QColor& color);
    QColor CaptionColor() const;

    // The client area below the caption strip and its layout.
    QWidget* Client() const { return client_; }
    QLabel* CaptionLabel() const { return caption_; }

private:
    QLabel* caption_ = nullptr;
    QWidget* client_ = nullptr;
};

// The caption colours of the frame with the focus and of the other one.
inline const QColor kCaptionFocus(192, 220, 192);  // money green
inline const QColor kCaptionOther(192, 192, 192);  // silver
