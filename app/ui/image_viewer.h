#pragma once

// The image viewer: a picture computed in memory (an orthophoto before it is saved) shown in an engine
// view of its own, with a cancel button ("2") and a confirmation button ("1") that close the window with
// the program's modal results mrCancel (2) and mrOk (1). Each viewer owns its own drawing, emptied at construction and deleted with the viewer, so
// a picture of hundreds of megabytes does not outlive its preview. A resizable window, 784 x 561 at first.
//
// Controls by object name: the strips "panTop" (showing the picture's size in "Dimensions"), "panCad" (the
// engine view's host) and "panBottom" (the two buttons).

#include <QByteArray>
#include <QDialog>

#include <memory>

#include "api/vizenta.h"

class cCad;
class QImage;
class QLabel;
class QPushButton;

class TVisuImage : public QDialog {
public:
    explicit TVisuImage(QWidget* owner = nullptr);
    ~TVisuImage() override;

    // Shows a width x height picture of 24 bits a pixel from the caller's buffer, laid out as a bottom-up
    // bitmap: rows from the bottom one up, each row blue, green, red for every pixel and padded with zeros
    // to a multiple of 4 bytes (RowBytes(width) x height bytes in all). The engine copies the pixels: the
    // buffer stays the caller's. The picture is named "Ortophoto", placed with its lower-left corner at
    // (0, 0), one drawing unit a pixel, framed, and the view zoomed to it. 1 when shown; 0, with the view
    // left empty, when there are no pixels, when the size is not a picture the engine can hold (at least
    // 2 x 2), or when the viewer already shows a picture.
    int Image(const void* pixels, int width, int height);
    // The same from a picture in memory (any format Qt converts; transparency is dropped).
    int Image(const QImage& picture);
    // A scaled copy of a width x height picture (the preview of a picture too large to show whole): placed
    // over width x height drawing units, so that the view and the caption give the picture's own size.
    int Image(const QImage& copy, int width, int height);

    // Bytes of one row of a 24-bit bottom-up bitmap width pixels wide (0 when width is not positive).
    static qsizetype RowBytes(int width);
    // The picture as such a bitmap's pixels; empty for a null picture.
    static QByteArray PixelsBitmap24(const QImage& picture);

    // Closing the window, Escape and the cancel button end it with mrCancel (2), the program's cancel result.
    void reject() override;

    cCad* Cad() const { return cad_.get(); }
    HANDLE GetImage() const { return hImage; }
    HANDLE GetImageRef() const { return hImageRef; }

    QWidget* panTop = nullptr;
    QWidget* panCad = nullptr;
    QWidget* panBottom = nullptr;
    QLabel* Dimensions = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnAnnuler = nullptr;

private:
    // Places pixelsWide x pixelsHigh pixels over width x height drawing units.
    int Place(const void* pixels, int pixelsWide, int pixelsHigh, int width, int height);

    std::unique_ptr<cCad> cad_;
    HANDLE hImage = nullptr;     // the picture's image definition in the viewer's drawing
    HANDLE hImageRef = nullptr;  // its placed reference in the model space
};
